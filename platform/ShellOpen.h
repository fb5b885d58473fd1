#pragma once
// The shell's "open" of a web page or file: the ".htm" open command that HKEY_CLASSES_ROOT
// registers, cut at its placeholder, split by the Windows command-line rules and started without
// a shell, with the target as one more argument (a path becomes a file:// URL that keeps its
// "#anchor").

#include "platform/WinTypes.h"

// Above 32 when the program was started; else the start's error (0 when nothing is registered
// or the command line would be too long).
LONG_PTR OpenWithHtmlCommand(const char* target);

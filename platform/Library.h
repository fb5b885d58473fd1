#pragma once
// Loading shared libraries at run time (dlopen); the path text is mapped like every path.

#include "platform/WinTypes.h"

typedef struct VhModule* HMODULE;
typedef void (*FARPROC)();

HMODULE LoadLibraryA(LPCSTR windowsPath);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

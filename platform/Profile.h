#pragma once
// Profile (.ini) files. A write changes only its own entry and keeps every other section, key,
// comment and the file's line endings; it holds the lock file "<file>.lock" while it reads and
// replaces the file, so that concurrent writers lose nothing.

#include "platform/WinTypes.h"

// value null: deletes the key; key null: deletes the section. Creates the file when missing.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR windowsPath);
// Returns the length copied (cut to size - 1); the default when the entry is missing.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR out,
                               DWORD size, LPCSTR windowsPath);

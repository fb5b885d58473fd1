#pragma once
// The registry functions the program calls, over hive files in the registry export format:
// HKLM.reg and HKCR.reg in the system root, HKCU.reg in the user root.

#include "platform/WinTypes.h"

#include <string>

LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM sam, HKEY* result);
LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                     void* security, HKEY* result, DWORD* disposition);
// A null or empty name is the key's default value ("@" in the file).
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
LONG RegCloseKey(HKEY key);

// The file behind a root key (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT); ""
// for any other key.
std::string GetHiveFile(HKEY root);

// "" when the hives read last parsed, else "<path>: line <N>: <reason>" of the hive that failed
// to parse most recently. A damaged hive answers ERROR_BADDB and is never rewritten; it is
// parsed again only once its file changed.
std::string GetHiveParseError();

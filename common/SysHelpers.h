#pragma once
// The program's system helpers: registry, profile files, files and paths, processes, time and
// the program's own random numbers.

#include "common/VhcString.h"
#include "platform/Com.h"
#include "platform/WinTypes.h"

#include <cstdint>

// Registry. Keys are opened in the 64-bit view; when that is refused with "access denied" they
// are opened once more without naming a view.

// 1 when the key exists afterwards, else 0.
int EnsureRegKey(HKEY root, const char* keyPath);
// The text value, or the default when the key or value is missing or longer than 510
// characters.
CVhcString& RegReadText(HKEY root, const char* keyPath, const char* valueName,
                        const char* defaultText, CVhcString& result);
// Writes into an existing key only; 0, or -1 on failure.
int RegWriteText(HKEY root, const char* keyPath, const char* valueName, const char* text);
// A 4-byte value as a number; the default when the key or value is missing or not 4 bytes.
LONG RegReadNumber(HKEY root, const char* keyPath, const char* valueName, LONG defaultNumber);
int RegWriteNumber(HKEY root, const char* keyPath, const char* valueName, LONG number);

// Profile files: writes the number as "%d"; non-zero on success.
int WriteProfileNumber(const char* section, const char* key, int number, const char* filePath);

// Files and paths.
int FileExists(const char* path);
int GetFileSize32(const char* path, DWORD& size);
// The whole file as text, CR LF turned into LF, up to its first NUL; 0, or -1 with "".
int ReadTextFile(const char* path, CVhcString& result);
// Deletes the entries that match a wildcard pattern ("folder\stem*.res"), skipping failures.
void DeleteFiles(const char* pattern);
// The running program's file name without its folder.
CVhcString& GetProgramFileName(CVhcString& result);
int IsUncPath(const char* path);
CVhcString& GetUncServer(const char* path, CVhcString& result);

// Processes, by executable file name compared ignoring case.
int IsProcessRunning(const char* exeName);
// Terminates every such process without waiting for it to end.
void KillProcesses(const char* exeName);

// Seconds since 1 January 1970.
int64_t GetTimeNow();

// The program's pseudo-random generator (values 0 to 32767).
void Randomize(); // seeds it with the tick count
int RandomNumber(int minimum, int maximum);
void SeedRandom(DWORD seed);
int NextRandom();

// Releases a wide text handed out by the configuration component and clears the holder; an
// empty holder is left alone.
void FreeWideText(BSTR& text);

#pragma once
// File access by Windows path texts (mapped at the system call).

#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// fopen of the mapped path; modes "rt", "at", "wt", "rb", "wb". Text mode turns CR LF into LF
// on read, as on Windows.
FILE* OpenFile(LPCSTR windowsPath, LPCSTR mode);

// INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributesA(LPCSTR windowsPath);
// "" when the path exists and this process may read it (and write it when asked; folders also
// enter), else why not ("No such file or directory", "Permission denied", ...).
std::string DescribeAccessProblem(LPCSTR windowsPath, bool forWriting);
// False when the path does not exist or is a folder.
bool GetFileSizeOf(LPCSTR windowsPath, uint64_t& size);
BOOL DeleteFileA(LPCSTR windowsPath);
BOOL CreateDirectoryA(LPCSTR windowsPath, void* security);
// Names (without folder) of the entries of the pattern's folder that match its last part
// ('*' and '?', letters compared ignoring case); "." and ".." are left out.
std::vector<std::string> FindFileNames(LPCSTR windowsPattern);

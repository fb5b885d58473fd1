#pragma once
// The system calls of the control program: files, folders and running nginx without a shell.
// Functions answer 0 or an errno value.

#include <string>
#include <vector>

std::string ErrnoText(int error);
bool IsAccessError(int error);

int ReadWholeFile(const std::string& path, std::string& text);
// Creates a file that must not exist yet (O_EXCL), mode 0644.
int CreateNewFile(const std::string& path, const std::string& text);
// Writes a file so that readers see it whole or not at all; makes its folder when missing.
int WriteFileAtomically(const std::string& path, const std::string& text);
// Creates the folder when missing; 0 when it is writable afterwards.
int CheckWritableFolder(const std::string& path);
int ListFolder(const std::string& path, std::vector<std::string>& names);
int MakeSymbolicLink(const std::string& target, const std::string& linkPath);
void RemoveFile(const std::string& path);

bool PathExists(const std::string& path); // the entry itself, links not followed
bool IsFolder(const std::string& path);
bool IsReadableFile(const std::string& path);
// An executable file, or a program name found on PATH.
bool IsProgramAvailable(const std::string& program);

// Runs a program without a shell, stdout and stderr collected; its exit status, or -1 when it
// could not be started or did not end in time (output then says why).
int RunProgram(const std::vector<std::string>& arguments, std::string& output, int timeoutMs);

#pragma once
// The system calls of the control program besides its folders (TrustedFolder.h): checking
// files and running nginx without a shell.

#include <string>
#include <vector>

std::string ErrnoText(int error);
bool IsAccessError(int error);

bool IsFolder(const std::string& path);
bool IsReadableFile(const std::string& path);
// An executable file, or a program name found on PATH.
bool IsProgramAvailable(const std::string& program);

// Runs a program without a shell, stdout and stderr collected; its exit status, or -1 when it
// could not be started or did not end in time (output then says why).
int RunProgram(const std::vector<std::string>& arguments, std::string& output, int timeoutMs);
// "exit status 1", "killed by signal 9": how a program run ended.
std::string DescribeExitStatus(int status);

#pragma once
// Processes: snapshot and termination from /proc, the computer name, starting programs without
// a shell, the running program's own path.

#include "platform/WinTypes.h"

#include <string>
#include <vector>

struct VhProcessEntry
{
    DWORD pid;
    std::string exeName; // last part of the executable's path, exact case
};

// False when /proc cannot be read.
bool GetProcessSnapshot(std::vector<VhProcessEntry>& processes);
// SIGKILL; false when the process does not exist or may not be signalled.
BOOL TerminateProcessById(DWORD pid);

// Win32 shape: size in = buffer size, out = length without NUL (or the size needed).
BOOL GetComputerNameA(LPSTR buffer, DWORD* size);

// The shell's "open" of a program: started directly, the parameter text as one argument.
// Result above 32: started; 2 not found; 3 path not found; 5 access denied; 8 out of memory.
LONG_PTR ShellExecuteA(void* window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                       LPCSTR directory, int showCommand);
// Starts arguments[0] (a Windows path text, mapped) with the other arguments, no shell.
// Same results as ShellExecuteA.
LONG_PTR StartProgram(const std::vector<std::string>& arguments, LPCSTR directory);

// Full POSIX path of the running program.
std::string GetOwnProgramPath();

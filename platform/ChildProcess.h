#pragma once
// Running a program to its end: without a shell, its input given, its output collected.

#include <string>
#include <vector>

struct SChildRun
{
    // The exit status, 128 + the signal when it was killed; -1 when it could not start or did
    // not end in time (the output then says why).
    int exitCode = -1;
    std::string out; // standard output, with standard error too when merged
    std::string err;
};

// Runs the program (argv[0], searched on PATH when it holds no '/') and waits for it to end.
// The output goes through files in a fresh folder below /tmp, not pipes, so that a daemon it
// leaves behind holding them does not keep the caller waiting. A time-out of 0 waits without end;
// at the time-out the program is killed.
SChildRun RunChild(const std::vector<std::string>& arguments, const std::string& input = "",
                   int timeoutMs = 0, bool mergeErrors = false);

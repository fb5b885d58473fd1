#pragma once
// A program's parameter text from its command line.

#include <string>

// The arguments after the program name joined by blanks: the tool passes one parameter text,
// which a command typed in a shell may have split at its blanks.
std::string JoinArguments(int argc, char** argv);

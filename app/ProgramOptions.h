#pragma once
// The program's own command-line options, answered before any window or registry work.

// True when the command line asks for the help or the version: the text is then written to
// standard output and exitCode says how the program ends.
bool AnswerInformationOptions(int argc, char** argv, int& exitCode);

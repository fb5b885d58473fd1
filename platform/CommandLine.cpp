/*
 * Rebuilds one parameter text from the arguments after the program name.
 */
#include "platform/CommandLine.h"

std::string JoinArguments(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

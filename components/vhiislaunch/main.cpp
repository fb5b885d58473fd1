// The control program's launcher, installed as Program/VhIisControl.exe where the configuration
// tool starts it. The tool is an ordinary user's program; creating a site needs root. Run by
// root, the launcher hands over to the control program directly; otherwise through pkexec (whose
// action the package ships), or sudo -n where pkexec is missing. Only the control program's path
// and the tool's one parameter text are passed on; nothing of the environment.

#include "platform/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const char kControlProgram[] = VH_CONTROL_PROGRAM_PATH;

// Help and the version need no rights: the control program answers them as this user.
bool AsksForInformation(int argc, char** argv)
{
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                         std::strcmp(argv[1], "--version") == 0);
}

int Exec(const std::vector<std::string>& arguments, bool searchPath)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (searchPath)
        ::execvp(argv[0], argv.data());
    else
        ::execv(argv[0], argv.data());
    return errno;
}

int Fail(const std::string& what, int error)
{
    std::fprintf(stderr, "VhIisControl.exe: cannot start %s: %s\n", what.c_str(),
                 std::strerror(error));
    return 127;
}
} // namespace

int main(int argc, char** argv)
{
    if (::geteuid() == 0 || AsksForInformation(argc, argv))
    {
        std::vector<std::string> arguments(argv, argv + argc);
        arguments[0] = kControlProgram;
        return Fail(kControlProgram, Exec(arguments, false));
    }
    const std::string text = JoinArguments(argc, argv);
    int error = Exec({"pkexec", kControlProgram, text}, true);
    if (error != ENOENT)
        return Fail("pkexec", error);
    // Where polkit is missing: a sudo rule for the control program, never a password prompt.
    error = Exec({"sudo", "-n", "-H", kControlProgram, text}, true);
    return Fail(error == ENOENT ? "pkexec or sudo" : "sudo", error);
}

/*
 * Answers --help, -h and --version by printing to standard output before any window is opened, and
 * tells main which exit status to return. The first of these options on the command line wins, and
 * any other argument is ignored here.
 */
#include "app/ProgramOptions.h"

#include "platform/ProgramVersion.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const char kUsage[] =
    "Usage: VhWeb20Cfg [--help | --version]\n"
    "\n"
    "The Web Access configuration tool of Kestravue: switch Web Access on or off, set how often\n"
    "the engine refreshes the web data, host the web root on a web server and manage the Web\n"
    "Views. Changes are saved to the configuration store when the main dialog is closed.\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Environment:\n"
    "  VH_SYSTEM_ROOT   folder of the machine hives HKLM.reg and HKCR.reg (default /etc/kestravue\n"
    "                   where it exists, else ~/.local/share/varnholt-system)\n"
    "  VH_USER_ROOT     folder of the user hive HKCU.reg (default $XDG_CONFIG_HOME/varnholt,\n"
    "                   else ~/.config/varnholt)\n"
    "  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM   where the dialogs are shown\n"
    "\n"
    "Exit status: 0 when the program ran, 1 when no display could be opened.\n";

bool IsOption(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

// Returns the exit status. It is 1, after a note on standard error, when the text cannot be
// written or flushed (for example when standard output is closed), and 0 otherwise.
int Print(const char* text)
{
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0)
    {
        std::fprintf(stderr, "VhWeb20Cfg: cannot write to standard output\n");
        return 1;
    }
    return 0;
}
} // namespace

bool AnswerInformationOptions(int argc, char** argv, int& exitCode)
{
    // The loop starts at 1 to skip the program name. For "VhWeb20Cfg --version --help" only the
    // version is printed, because the scan stops at the first match.
    for (int i = 1; i < argc; ++i)
    {
        if (IsOption(argv[i], "--help") || IsOption(argv[i], "-h"))
        {
            exitCode = Print(kUsage);
            return true;
        }
        if (IsOption(argv[i], "--version"))
        {
            std::string line = std::string("VhWeb20Cfg ") + GetProgramVersion() + "\n";
            exitCode = Print(line.c_str());
            return true;
        }
    }
    return false;
}

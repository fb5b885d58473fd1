// The programs' --help and --version answer on standard output before any window, registry or
// store work; the program without a display says so in one line.

#include "platform/ChildProcess.h"
#include "platform/ProgramVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
std::string BinDir()
{
    // An unset VH_BIN_DIR gives an empty folder, so the programs are then looked for at the file
    // system root.
    const char* folder = std::getenv("VH_BIN_DIR");
    return folder != nullptr ? folder : "";
}

// Without a display and without a registry: nothing but the option can answer.
SChildRun RunBare(const std::string& program, const std::vector<std::string>& arguments)
{
    // env drops the display variables and points both roots at paths that do not exist, so a
    // program that tried to open a window, the registry or the store would fail instead of
    // answering.
    std::vector<std::string> command = {"/usr/bin/env",
                                        "-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "-u",
                                        "QT_QPA_PLATFORM",
                                        "VH_SYSTEM_ROOT=/nonexistent/system",
                                        "VH_USER_ROOT=/nonexistent/user",
                                        BinDir() + "/" + program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // 30000 is the time limit handed to RunChild, and the empty text is what the child gets on
    // standard input.
    return RunChild(command, "", 30000);
}

TEST(ProgramOptionsTest, HelpAndVersionAnswerOnStandardOutputWithoutDisplayOrRegistry)
{
    const std::string version = GetProgramVersion();
    const struct
    {
        const char* program;
        const char* option;
        std::string start;
    } cases[] = {
        {"VhWeb20Cfg", "--version", "VhWeb20Cfg " + version + "\n"},
        {"VhWeb20Cfg", "--help", "Usage: VhWeb20Cfg [--help | --version]\n"},
        {"VhWeb20Cfg", "-h", "Usage: VhWeb20Cfg [--help | --version]\n"},
        {"VhIisControl.exe", "--version", "VhIisControl.exe " + version + "\n"},
        {"VhIisControl.exe", "--help", "Usage: VhIisControl.exe \" HOST||list||||RESULT FILE\"\n"},
        {"kvcfg", "--version", "kvcfg " + version + "\n"},
        {"kvcfg", "--help", "usage: kvcfg [--data-folder PATH] COMMAND [ARGUMENTS]\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.program) + " " + c.option);
        const SChildRun run = RunBare(c.program, {c.option});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Only the start is compared, so the help and version texts may go on after their first
        // line.
        EXPECT_EQ(run.out.substr(0, c.start.size()), c.start);
        // Anything written to standard error fails the case, even when the exit code is 0.
        EXPECT_EQ(run.err, "");
    }
}

TEST(ProgramOptionsTest, WithoutADisplayTheProgramSaysSoInOneLineAndEndsWithOne)
{
    const struct
    {
        std::vector<std::string> environment;
        std::string variables;
    } cases[] = {
        {{}, "(DISPLAY unset, WAYLAND_DISPLAY unset)"},
        {{"DISPLAY=:987"}, "(DISPLAY=:987, WAYLAND_DISPLAY unset)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variables);
        std::vector<std::string> command = {"/usr/bin/env",    "-u", "DISPLAY",        "-u",
                                            "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
        // The second case sets DISPLAY to a display number that nothing is expected to serve, so
        // connecting fails just as with no DISPLAY, and the message must name the value it saw.
        command.insert(command.end(), c.environment.begin(), c.environment.end());
        command.push_back(BinDir() + "/VhWeb20Cfg");
        const SChildRun run = RunChild(command, "", 30000);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // rfind from position 0 can only match at the start, so this checks that standard error
        // begins with the message naming the display variables that were seen.
        EXPECT_EQ(run.err.rfind("VhWeb20Cfg: no display to show the dialogs on " + c.variables +
                                    ": could not connect to display",
                                0),
                  0u)
            << run.err;
        // Exactly one newline means the whole report is that one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace

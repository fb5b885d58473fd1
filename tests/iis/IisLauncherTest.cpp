// The launcher that the tool starts as Program/VhIisControl.exe: root's runs go straight to the
// control program; anybody else's through pkexec, or sudo -n where pkexec is missing, with
// exactly the control program and the tool's one parameter text.

#include "platform/ChildProcess.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

const char kParameters[] = " localhost||list||||/x/VhIisControl.1.res";

// A folder of stand-ins for pkexec and sudo that print how they were called.
class CStandIns
{
public:
    CStandIns()
    {
        char pattern[] = "/tmp/vh-launcher.XXXXXX";
        m_folder = ::mkdtemp(pattern);
        ::chmod(m_folder.c_str(), 0755); // the unprivileged account runs them
    }
    ~CStandIns() { fs::remove_all(m_folder); }
    CStandIns(const CStandIns&) = delete;
    CStandIns& operator=(const CStandIns&) = delete;

    void Add(const std::string& name)
    {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nprintf '" << name
                            << "\\n'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n";
        ::chmod(path.c_str(), 0755);
    }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

std::string Recorded(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program + "\n";
    for (const std::string& argument : arguments)
        text += "[" + argument + "]\n";
    return text;
}

// Runs the launcher with only the stand-ins on PATH, as an account without root's rights.
int RunUnprivileged(const CStandIns& standIns, const std::vector<std::string>& arguments,
                    std::string& output)
{
    std::vector<std::string> command = {"/usr/bin/env", "PATH=" + standIns.Folder(),
                                        VH_IIS_LAUNCHER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return CTempRoots::RunUnprivileged(command, output);
}

TEST(IisLauncherTest, AnybodyButRootGoesThroughPkexecWithOnlyTheProgramAndTheText)
{
    CStandIns standIns;
    standIns.Add("pkexec");
    standIns.Add("sudo");
    std::string output;
    EXPECT_EQ(RunUnprivileged(standIns, {kParameters}, output), 0);
    EXPECT_EQ(output, Recorded("pkexec", {VH_CONTROL_PROGRAM, kParameters}));

    // A parameter text split at its blanks by a shell arrives as one text again.
    EXPECT_EQ(RunUnprivileged(standIns, {"", "localhost||list||||/x/VhIisControl.1.res"}, output),
              0);
    EXPECT_EQ(output, Recorded("pkexec", {VH_CONTROL_PROGRAM, kParameters}));
}

TEST(IisLauncherTest, WithoutPkexecSudoIsAskedNeverToPrompt)
{
    CStandIns standIns;
    standIns.Add("sudo");
    std::string output;
    EXPECT_EQ(RunUnprivileged(standIns, {kParameters}, output), 0);
    EXPECT_EQ(output, Recorded("sudo", {"-n", "-H", VH_CONTROL_PROGRAM, kParameters}));

    CStandIns none;
    const SChildRun run =
        RunChild({"/usr/bin/env", "PATH=" + none.Folder(), "/usr/bin/setpriv", "--reuid=nobody",
                  "--regid=nogroup", "--clear-groups", VH_IIS_LAUNCHER, kParameters},
                 "", 0, true);
    if (geteuid() == 0)
    {
        EXPECT_EQ(run.exitCode, 127);
        EXPECT_EQ(run.out, "VhIisControl.exe: cannot start pkexec or sudo: No such file or "
                           "directory\n");
    }
}

TEST(IisLauncherTest, RootAndRequestsForHelpGoStraightToTheControlProgram)
{
    CStandIns standIns;
    standIns.Add("pkexec");
    // Help and the version need no rights, whoever asks.
    std::string output;
    EXPECT_EQ(RunUnprivileged(standIns, {"--version"}, output), 0);
    EXPECT_EQ(output.rfind("VhIisControl.exe ", 0), 0u) << output;

    // The control program itself answers into the result file.
    CTempRoots roots;
    const std::string result = standIns.Folder() + "/VhIisControl.1.res";
    const std::string parameters = " localhost||list||||" + result;
    const SChildRun run = RunChild(
        {"/usr/bin/env", "PATH=" + standIns.Folder(), VH_IIS_LAUNCHER, parameters}, "", 0, true);
    if (geteuid() == 0)
    {
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("pkexec"), std::string::npos) << run.out;
        EXPECT_TRUE(fs::exists(result)) << run.out;
    }
    else
    {
        EXPECT_EQ(run.out, Recorded("pkexec", {VH_CONTROL_PROGRAM, parameters}));
    }
}

} // namespace

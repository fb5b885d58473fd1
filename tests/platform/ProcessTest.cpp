/*
 * Exercises the process functions against child programs: the snapshot of running processes,
 * starting a program with ShellExecuteA and StartProgram, the result codes of a start, ending a
 * process by its id and the computer name. Children are watched only through what they leave
 * behind, such as the files they write or their entries in the snapshot. WaitFor therefore polls
 * for those instead of sleeping for a fixed time.
 */
#include "platform/Process.h"

#include "tests/platform/ChildProgram.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

// Waits for a condition that a child process brings about (not a timing check: the limit
// only keeps a broken child from hanging the suite).
template <typename Condition> bool WaitFor(Condition condition)
{
    // 6000 rounds of 10 ms allow about a minute before giving up; the check after the loop still
    // counts a condition that turned true during the last sleep.
    for (int i = 0; i < 6000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Compares exeName whole with the given name, which every caller takes from the part of a path
// after its last slash.
std::vector<DWORD> FindByName(const std::string& name)
{
    std::vector<VhProcessEntry> processes;
    EXPECT_TRUE(GetProcessSnapshot(processes));
    std::vector<DWORD> ids;
    for (const VhProcessEntry& process : processes)
    {
        if (process.exeName == name)
            ids.push_back(process.pid);
    }
    return ids;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(ProcessTest, SnapshotFindsThisTestByItsExecutableName)
{
    std::string own = GetOwnProgramPath();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ('/', own[0]);
    std::string name = own.substr(own.find_last_of('/') + 1);
    // The test relies on its own executable being built under this name.
    EXPECT_EQ("platform_tests", name);
    std::vector<DWORD> ids = FindByName(name);
    // The snapshot must list this very process under that name.
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), static_cast<DWORD>(getpid())));
}

TEST(ProcessTest, StartsWithoutShellAndPassesTheParametersAsOneArgument)
{
    CTempRoots roots;
    std::string output = roots.GetSystemRoot() + "/args.txt";
    setenv("VH_CHILD_ARGS_FILE", output.c_str(), 1);
    // The parameters hold quotes, a command substitution, backticks, a pipe, a redirection, an
    // ampersand and backslashes. The child must get them as one argument, unchanged, and the touch
    // inside them would create the file checked at the end if a shell had read them.
    const std::string parameters = " WEBSRV||create||\"quoted name\" ; $(touch " +
                                   roots.GetSystemRoot() +
                                   "/hacked) `id` | cat > x & 'single' \\back\\slash";
    LONG_PTR result = ShellExecuteA(nullptr, "open", GetChildProgramPath().c_str(),
                                    parameters.c_str(), roots.GetUserRoot().c_str(), 0);
    // The child inherits the environment when it is started, so the variable is needed only during
    // the call.
    unsetenv("VH_CHILD_ARGS_FILE");
    // As with the Windows function, a start succeeded when the result is above 32.
    EXPECT_GT(result, 32);
    // The file appears before the child has written both lines.
    ASSERT_TRUE(WaitFor([&] { return ReadLines(output).size() >= 2; }));
    std::vector<std::string> lines = ReadLines(output);
    ASSERT_EQ(2u, lines.size());
    // The child writes its working folder first, and that must be the folder passed as the fifth
    // argument.
    EXPECT_EQ(roots.GetUserRoot(), lines[0]) << "the working folder";
    EXPECT_EQ(parameters, lines[1]);
    EXPECT_NE(0, access((roots.GetSystemRoot() + "/hacked").c_str(), F_OK)) << "no shell ran";
}

TEST(ProcessTest, StartResultsFollowTheWindowsConvention)
{
    CTempRoots roots;
    std::string plain = roots.GetSystemRoot() + "/not-executable";
    std::ofstream(plain) << "data";
    chmod(plain.c_str(), 0644);
    // A missing file answers 2, a missing folder on the path 3 and a folder in place of a program
    // 5: the Windows codes for file not found, path not found and access denied.
    const struct
    {
        const char* label;
        std::string file;
        LONG_PTR expected;
    } cases[] = {
        {"missing file", roots.GetSystemRoot() + "/VhIisControl.exe", 2},
        {"missing folder", roots.GetSystemRoot() + "/file/below", 3},
        {"folder", roots.GetSystemRoot(), 5},
    };
    // The plain file named file makes file/below fail because a part of its path is no folder,
    // which must answer 3 and not 2.
    std::ofstream(roots.GetSystemRoot() + "/file") << "x";
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ShellExecuteA(nullptr, "open", c.file.c_str(), "", nullptr, 0))
            << c.label;
    // Without any execute bit not even root may run it.
    EXPECT_EQ(5, ShellExecuteA(nullptr, "open", plain.c_str(), "", nullptr, 0));
    // An empty file name counts as a missing file.
    EXPECT_EQ(2, ShellExecuteA(nullptr, "open", "", "", nullptr, 0));
    // Any verb other than open fails with a result of 32 or less.
    EXPECT_LE(ShellExecuteA(nullptr, "print", GetChildProgramPath().c_str(), "", nullptr, 0), 32);
}

TEST(ProcessTest, TerminatesAStartedProgramFoundByName)
{
    // A name of its own: other tests' children run at the same time and must not be ended.
    CTempRoots roots;
    // Copying the child under a name of its own keeps the name search from finding children of
    // other tests.
    const std::string program = CopyChildProgram(roots.GetSystemRoot(), "vh_terminate_child");
    const std::string name = program.substr(program.find_last_of('/') + 1);
    // The sleep keeps the child alive long enough to be found and ended.
    setenv("VH_CHILD_SLEEP", "120", 1);
    LONG_PTR result = StartProgram({program}, nullptr);
    unsetenv("VH_CHILD_SLEEP");
    ASSERT_GT(result, 32);
    std::vector<DWORD> ids;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            ids = FindByName(name);
            return !ids.empty();
        }));
    for (DWORD pid : ids)
        EXPECT_TRUE(TerminateProcessById(pid));
    // An ended child must drop out of the snapshot, which happens only once it has been reaped.
    EXPECT_TRUE(WaitFor([&] { return FindByName(name).empty(); }))
        << "ended children are reaped, not left as zombies under their name";
    // An id of 0 must answer false.
    EXPECT_FALSE(TerminateProcessById(0));
}

TEST(ProcessTest, ComputerNameFollowsTheWin32Shape)
{
    char name[2048];
    // size goes in as the buffer's capacity and comes back as the length of the name without its
    // NUL.
    DWORD size = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &size));
    char expected[256] = {};
    gethostname(expected, sizeof expected - 1);
    EXPECT_STREQ(expected, name);
    EXPECT_EQ(strlen(expected), size);
    // A size of 1 leaves no room for any name, so the call fails and sets the size to the length
    // plus one for the NUL.
    DWORD tiny = 1;
    EXPECT_FALSE(GetComputerNameA(name, &tiny));
    EXPECT_EQ(strlen(expected) + 1, tiny) << "the size needed";
}

} // namespace

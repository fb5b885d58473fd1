/*
 * Tests the system helpers against temporary roots: registry keys and values kept in hive files,
 * profile writes, file existence, size, reading and wildcard deletion, UNC path parsing, finding
 * and killing processes, and the program's own random generator. The fixture's CTempRoots gives
 * each test fresh system and user roots, so what one test stores never reaches another, and
 * WriteFile places test files under the system root. Registry writes succeed only once the key
 * exists, so tests call EnsureRegKey before writing. Time and tick values are pinned with
 * CFakeClock; its first argument sets the tick count and its second the time.
 */
#include "common/SysHelpers.h"

#include "platform/FakeClock.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "tests/platform/ChildProgram.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

// Registry key shared by the registry tests, written with backslash separators as a Windows key
// path.
const char kKey[] = "Software\\Varnholt\\Kestravue";

class SysHelpersTest : public ::testing::Test
{
protected:
    // Writes in binary mode so CR LF pairs and embedded NUL bytes reach the file unchanged, and
    // returns the full path for the helper under test.
    std::string WriteFile(const std::string& name, const std::string& content) const
    {
        std::string path = m_roots.GetSystemRoot() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Fresh system root, user root and hives for each test.
    CTempRoots m_roots;
};

TEST_F(SysHelpersTest, RegistryTextsUpTo510CharactersAreRead)
{
    ASSERT_EQ(1, EnsureRegKey(HKEY_LOCAL_MACHINE, kKey));
    // Each case names a value, what is stored, whether anything is stored and what the read must
    // return; 510 characters is the longest text read back, so 511 or more falls back to the
    // default.
    const struct
    {
        const char* label;
        const char* name;
        std::string stored; // "" and written == false: not stored at all
        bool written;
        std::string expected;
    } cases[] = {
        {"short", "Short", "C:\\Data\\", true, "C:\\Data\\"},
        {"510 characters", "Fits", std::string(510, 'a'), true, std::string(510, 'a')},
        {"511 characters", "TooLong", std::string(511, 'b'), true, "default"},
        {"600 characters", "Long", std::string(600, 'c'), true, "default"},
        {"empty", "Empty", "", true, ""},
        {"missing value", "Missing", "", false, "default"},
    };
    // Every read fills a result prefilled with "previous", so a passing case also shows the read
    // replaces earlier contents rather than appending to them.
    for (const auto& c : cases)
    {
        if (c.written)
        {
            ASSERT_EQ(0, RegWriteText(HKEY_LOCAL_MACHINE, kKey, c.name, c.stored.c_str()))
                << c.label;
        }
        CVhcString result("previous");
        EXPECT_STREQ(c.expected.c_str(),
                     RegReadText(HKEY_LOCAL_MACHINE, kKey, c.name, "default", result).GetText())
            << c.label;
    }
    // A key that is absent gives the default even though a value of the same name exists under
    // another key.
    CVhcString result;
    EXPECT_STREQ(
        "x", RegReadText(HKEY_LOCAL_MACHINE, "Software\\Missing", "Short", "x", result).GetText());
}

TEST_F(SysHelpersTest, WritesGoOnlyIntoExistingKeys)
{
    const char missing[] = "Software\\Varnholt\\Kestravue\\Server\\Trace";
    EXPECT_EQ(-1, RegWriteText(HKEY_LOCAL_MACHINE, missing, "Configuration", "c:\\trace.txt"));
    EXPECT_EQ(-1, RegWriteNumber(HKEY_CURRENT_USER, missing, "Number", 1));
    // The failed writes must not create any part of the missing key path in the hive file.
    EXPECT_EQ("", m_roots.ReadHive("HKLM")) << "nothing created";
    EXPECT_EQ(1, EnsureRegKey(HKEY_LOCAL_MACHINE, missing));
    // EnsureRegKey returns 1 both when it creates the key and when the key is already there.
    EXPECT_EQ(1, EnsureRegKey(HKEY_LOCAL_MACHINE, missing)) << "an existing key";
    EXPECT_EQ(0, RegWriteText(HKEY_LOCAL_MACHINE, missing, "Configuration", "c:\\trace.txt"));
    CVhcString result;
    EXPECT_STREQ("c:\\trace.txt",
                 RegReadText(HKEY_LOCAL_MACHINE, missing, "Configuration", "", result).GetText());
}

TEST_F(SysHelpersTest, NumbersAreFourByteValues)
{
    ASSERT_EQ(1, EnsureRegKey(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(0, RegWriteNumber(HKEY_CURRENT_USER, kKey, "ClientRID", 709));
    EXPECT_EQ(0, RegWriteNumber(HKEY_CURRENT_USER, kKey, "Negative", -5));
    EXPECT_EQ(0, RegWriteText(HKEY_CURRENT_USER, kKey, "Text", "a longer text"));
    // The value was written as "ClientRID" and is read as "clientrid", so value names match
    // ignoring case.
    EXPECT_EQ(709, RegReadNumber(HKEY_CURRENT_USER, kKey, "clientrid", 0));
    EXPECT_EQ(-5, RegReadNumber(HKEY_CURRENT_USER, kKey, "Negative", 0));
    EXPECT_EQ(33, RegReadNumber(HKEY_CURRENT_USER, kKey, "Missing", 33));
    // A text value is not read as a number; the default comes back instead.
    EXPECT_EQ(33, RegReadNumber(HKEY_CURRENT_USER, kKey, "Text", 33)) << "not a 4-byte value";
    EXPECT_EQ(33, RegReadNumber(HKEY_CURRENT_USER, "Software\\None", "ClientRID", 33));
    // The hive keeps a number as eight hex digits: 709 = 2*256 + 12*16 + 5 = 0x2c5.
    EXPECT_NE(std::string::npos, m_roots.ReadHive("HKCU").find("\"ClientRID\"=dword:000002c5"));
}

TEST_F(SysHelpersTest, ReadOnlyHiveFallsBackAndRefusesWrites)
{
    ASSERT_EQ(1, EnsureRegKey(HKEY_LOCAL_MACHINE, kKey));
    ASSERT_EQ(0, RegWriteText(HKEY_LOCAL_MACHINE, kKey, "Name", "original"));
    ASSERT_EQ(0, RegWriteNumber(HKEY_LOCAL_MACHINE, kKey, "Count", 42));
    ASSERT_EQ(1, EnsureRegKey(HKEY_CURRENT_USER, kKey));
    // With both hive files and the user root made read-only, writes must fail while reads keep
    // working.
    ASSERT_EQ(0, chmod(m_roots.GetHivePath("HKLM").c_str(), 0444));
    ASSERT_EQ(0, chmod(m_roots.GetHivePath("HKCU").c_str(), 0444));
    ASSERT_EQ(0, chmod(m_roots.GetUserRoot().c_str(), 0555));
    const std::string machine = m_roots.ReadHive("HKLM");
    const std::string user = m_roots.ReadHive("HKCU");
    // The child program takes the key to use from this variable; it is removed at once so later
    // children never see it.
    setenv("VH_CHILD_HELPERS", kKey, 1);
    std::string output;
    // The child performs the ensure, read and write calls itself and prints one result per name,
    // parsed below by ParseChildReport.
    int exitCode = CTempRoots::RunUnprivileged({GetChildProgramPath()}, output);
    unsetenv("VH_CHILD_HELPERS");
    // The user root is made writable again before any assertion can end the test, so the fixture
    // can still remove it.
    chmod(m_roots.GetUserRoot().c_str(), 0755);
    ASSERT_EQ(0, exitCode) << output;
    std::map<std::string, std::string> report = ParseChildReport(output);
    // Ensuring a key that exists reports 1, a missing key cannot be created and reports 0, reads
    // return the stored values and every write returns -1.
    const std::map<std::string, std::string> expected = {
        {"ensure-existing", "1"},  {"ensure-missing", "0"},     {"ensure-user", "1"},
        {"read-text", "original"}, {"write-text", "-1"},        {"read-number", "42"},
        {"write-number", "-1"},    {"write-user-number", "-1"},
    };
    for (const auto& [what, result] : expected)
        EXPECT_EQ(result, report[what]) << what << "\n" << output;
    // Both hives must be byte for byte as before the child ran.
    EXPECT_EQ(machine, m_roots.ReadHive("HKLM"));
    EXPECT_EQ(user, m_roots.ReadHive("HKCU"));
}

TEST_F(SysHelpersTest, WritesProfileNumbersAsDecimalText)
{
    // The file starts with a section Other holding A=1, with CR LF line ends.
    std::string path = WriteFile("control.log", "[Other]\r\nA=1\r\n");
    // Nonzero means success; 2147483647, the largest int, is written as its full decimal text.
    EXPECT_NE(0, WriteProfileNumber("Updates", "GlobalSettings", 2147483647, path.c_str()));
    EXPECT_NE(0, WriteProfileNumber("Other", "B", -12, path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A key for an existing section goes after that section's last line, and a new section is
    // added at the end, all with CR LF.
    EXPECT_EQ("[Other]\r\nA=1\r\nB=-12\r\n[Updates]\r\nGlobalSettings=2147483647\r\n", content);
    // The folder Ipc/Ctrl does not exist, so the write returns 0.
    EXPECT_EQ(0, WriteProfileNumber("Updates", "GlobalSettings", 1,
                                    (m_roots.GetSystemRoot() + "/Ipc/Ctrl/control.log").c_str()));
}

TEST_F(SysHelpersTest, FilesFoldersAndSizes)
{
    std::string file = WriteFile("VhIisControl.0012ABCD.res", "0||");
    std::string folder = m_roots.GetSystemRoot() + "/Folder";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    EXPECT_EQ(1, FileExists(file.c_str()));
    EXPECT_EQ(0, FileExists(folder.c_str()));
    // A folder given with a trailing backslash still counts as no file.
    EXPECT_EQ(0, FileExists((folder + "\\").c_str()));
    EXPECT_EQ(0, FileExists((m_roots.GetSystemRoot() + "/none.res").c_str()));
    EXPECT_EQ(0, FileExists(nullptr));
    // A wildcard pattern with backslash separators reports 1 when its first match is a file.
    EXPECT_EQ(1, FileExists((m_roots.GetSystemRoot() + "\\VhIisControl*.res").c_str()));
    EXPECT_EQ(0, FileExists((m_roots.GetSystemRoot() + "\\Fold*").c_str()))
        << "first match is a folder";
    // size starts at 99 to show the call overwrites it; "0||" is three bytes.
    DWORD size = 99;
    EXPECT_EQ(0, GetFileSize32(file.c_str(), size));
    EXPECT_EQ(3u, size);
    EXPECT_EQ(-1, GetFileSize32((m_roots.GetSystemRoot() + "/none.res").c_str(), size));
}

TEST_F(SysHelpersTest, ReadTextFileTurnsCrLfIntoLfAndEndsAtNul)
{
    // Each case writes content and names the text ReadTextFile must return.
    const struct
    {
        const char* label;
        std::string content;
        const char* expected;
    } cases[] = {
        {"CR LF", "a\r\nb", "a\nb"},
        {"lone CR kept", "a\rb\r", "a\rb\r"},
        {"ends at NUL", std::string("0||x\0hidden", 11), "0||x"},
        {"empty", "", ""},
        {"result file", " 3 ||message\r\n", " 3 ||message\n"},
    };
    // The same file name is rewritten for each case, so each read sees only that case's content.
    for (const auto& c : cases)
    {
        std::string path = WriteFile("text.res", c.content);
        // The result is prefilled so each case also proves it is replaced.
        CVhcString result("previous");
        EXPECT_EQ(0, ReadTextFile(path.c_str(), result)) << c.label;
        EXPECT_STREQ(c.expected, result.GetText()) << c.label;
    }
    CVhcString result("previous");
    EXPECT_EQ(-1, ReadTextFile((m_roots.GetSystemRoot() + "/none.res").c_str(), result));
    // A failed read leaves the result empty, not holding "previous".
    EXPECT_STREQ("", result.GetText());
    EXPECT_EQ(-1, ReadTextFile(m_roots.GetSystemRoot().c_str(), result)) << "a folder";
}

TEST_F(SysHelpersTest, DeleteFilesRemovesOnlyMatchingFiles)
{
    const std::string tmp = m_roots.GetSystemRoot() + "/Ipc/Tmp";
    ASSERT_EQ(0, mkdir((m_roots.GetSystemRoot() + "/Ipc").c_str(), 0755));
    ASSERT_EQ(0, mkdir(tmp.c_str(), 0755));
    // Two files match VhIisControl*.res; the .txt file and Other.res differ in name or extension.
    for (const char* name : {"VhIisControl.00000001.res", "VhIisControl.0012ABCD.res",
                             "VhIisControl.txt", "Other.res"})
        std::ofstream(tmp + "/" + name) << "x";
    // A folder whose name matches the pattern, to show only files are removed.
    ASSERT_EQ(0, mkdir((tmp + "/VhIisControl.dir.res").c_str(), 0755));
    DeleteFiles((m_roots.GetSystemRoot() + "\\Ipc\\Tmp\\VhIisControl*.res").c_str());
    std::set<std::string> left;
    for (const char* name : {"VhIisControl.00000001.res", "VhIisControl.0012ABCD.res",
                             "VhIisControl.txt", "Other.res", "VhIisControl.dir.res"})
    {
        if (access((tmp + "/" + name).c_str(), F_OK) == 0)
            left.insert(name);
    }
    EXPECT_EQ((std::set<std::string>{"VhIisControl.txt", "Other.res", "VhIisControl.dir.res"}),
              left);
    // A null, empty or nonexistent-folder pattern must return without effect or crash.
    DeleteFiles(nullptr);
    DeleteFiles("");
    DeleteFiles((m_roots.GetSystemRoot() + "\\Missing\\*").c_str());
}

TEST(SysHelpersPathTest, UncPathsAndServers)
{
    // UNC means two backslashes, a server and a share; a third leading backslash gives no server,
    // a doubled backslash later makes the path not UNC though the server is still read, and blanks
    // around the server are dropped.
    const struct
    {
        const char* path;
        int unc;
        const char* server;
    } cases[] = {
        {"\\\\srv\\share", 1, "srv"},
        {"\\\\srv\\share\\dir", 1, "srv"},
        {"\\\\srv", 0, "srv"},
        {"\\\\\\srv\\x", 0, ""},
        {"\\\\a\\b", 1, "a"},
        {"\\\\ab\\", 1, "ab"},
        {"\\\\srv\\share\\\\x", 0, "srv"},
        {"\\\\ s \\share", 1, "s"},
        {"C:\\x", 0, ""},
        {"\\x\\y\\z", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.unc, IsUncPath(c.path)) << c.path;
        // Prefilled so that an empty expected server also proves the result is cleared.
        CVhcString server("previous");
        EXPECT_STREQ(c.server, GetUncServer(c.path, server).GetText()) << c.path;
    }
    EXPECT_EQ(0, IsUncPath(nullptr));
}

TEST(SysHelpersProgramTest, ProgramFileNameAndTime)
{
    CVhcString name;
    // The name of the running test binary is reported without a folder.
    EXPECT_STREQ("common_tests", GetProgramFileName(name).GetText());
    // The time is set to 1765000000 so GetTimeNow can be compared exactly.
    CFakeClock clock(0, 1765000000);
    EXPECT_EQ(1765000000, GetTimeNow());
}

TEST(SysHelpersProcessTest, FindsAndKillsProcessesByNameIgnoringCase)
{
    // The test's own process is found by its name in upper case.
    EXPECT_EQ(1, IsProcessRunning("COMMON_TESTS"));
    EXPECT_EQ(0, IsProcessRunning(""));
    EXPECT_EQ(0, IsProcessRunning(nullptr));
    CTempRoots roots;
    // The copy's file name, taken after the last slash, is what the snapshot and the kill calls
    // search for.
    std::string program = CopyChildProgram(roots.GetSystemRoot(), "VhIisControl");
    CVhcString name(program.substr(program.find_last_of('/') + 1).c_str());
    CVhcString upper(name);
    upper.MakeUpper();
    // Set only around the two starts so both children inherit it and keep running for the whole
    // test.
    setenv("VH_CHILD_SLEEP", "120", 1);
    // A result above 32 means the program was started.
    ASSERT_GT(StartProgram({program, "first"}, nullptr), 32);
    ASSERT_GT(StartProgram({program, "second"}, nullptr), 32);
    unsetenv("VH_CHILD_SLEEP");
    // Counts snapshot entries whose name equals the copy's name exactly, as given.
    auto countRunning = [&]()
    {
        std::vector<VhProcessEntry> processes;
        GetProcessSnapshot(processes);
        return std::count_if(processes.begin(), processes.end(),
                             [&](const VhProcessEntry& p) { return p.exeName == name.GetText(); });
    };
    // Polls every 10 ms for at most 6000 rounds until both children appear.
    for (int i = 0; i < 6000 && countRunning() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(2, countRunning());
    EXPECT_EQ(1, IsProcessRunning(upper));
    // Unknown, empty and null names must kill nothing.
    KillProcesses("NoSuchProgram.exe");
    KillProcesses("");
    KillProcesses(nullptr);
    EXPECT_EQ(2, countRunning()) << "an unknown name kills nothing";
    // The test process itself must survive the kill calls.
    EXPECT_EQ(1, IsProcessRunning("common_tests"));
    // The upper-case name must end both copies; the loop below waits up to 6000 rounds of 10 ms
    // for them to go.
    KillProcesses(upper);
    for (int i = 0; i < 6000 && IsProcessRunning(name) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(0, IsProcessRunning(name)) << "both ended";
}

TEST(SysHelpersRandomTest, TheProgramsOwnGenerator)
{
    // Seed 1 fixes the first five draws listed below.
    SeedRandom(1);
    const int first[] = {41, 18467, 6334, 26500, 19169};
    for (int expected : first)
        EXPECT_EQ(expected, NextRandom());
    {
        CFakeClock clock(1, 0);
        // The fake tick count is 1, so Randomize gives the same first draw 41 as SeedRandom(1).
        Randomize(); // seeded from the tick count
        EXPECT_EQ(41, NextRandom());
    }
    SeedRandom(1);
    // RandomNumber(lo, hi) returns lo + draw * (hi - lo + 1) / 32768, so 41 * 10 / 32768 = 0.01
    // truncates to 0.
    EXPECT_EQ(0, RandomNumber(0, 9)) << "41 * 10 / 32768";
    EXPECT_EQ(5, RandomNumber(0, 9)) << "18467 * 10 / 32768";
    // 6334 * 3 / 32768 = 0.58 truncates to 0, and 100 + 0 = 100.
    EXPECT_EQ(100, RandomNumber(100, 102)) << "6334 * 3 / 32768";
    EXPECT_EQ(2, RandomNumber(0, 2)) << "26500 * 3 / 32768";
}

TEST(SysHelpersRandomTest, RandomNumbersStayInTheirRange)
{
    SeedRandom(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        // A range of one value always returns it.
        ASSERT_EQ(1, RandomNumber(1, 1));
        int digit = RandomNumber(0, 9);
        ASSERT_TRUE(digit >= 0 && digit <= 9) << digit;
        seen.insert(digit);
        // The span 2000001 times a draw near 32767 does not fit in a 32-bit int, so this range
        // catches arithmetic that wraps.
        int wide = RandomNumber(-1000000, 1000000);
        ASSERT_TRUE(wide >= -1000000 && wide <= 1000000) << wide;
    }
    // 2000 draws from 0 to 9 must include each of the ten digits.
    EXPECT_EQ(10u, seen.size()) << "every value from 0 to 9 comes up";
}

} // namespace

/*
 * Tests the private profile functions on control.log below the system root. They write one entry
 * and keep the rest of the file byte for byte, and they read values as well as lists of keys or
 * sections. A write replaces the file: the replaced file stays behind as control.log.spare and
 * takes the content of the next write, so the tests follow inodes and look for stray names in the
 * folder. A spare that is not a plain file of its own is passed over, and the last test lets two
 * child processes write the same file at once.
 */
#include "platform/Profile.h"

#include "tests/platform/ChildProgram.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Every helper works on control.log below the roots that the fixture holds for the test.
class ProfileTest : public ::testing::Test
{
protected:
    std::string Path() const { return m_roots.GetSystemRoot() + "/control.log"; }
    void WriteFile(const std::string& content) const
    {
        std::ofstream(Path(), std::ios::binary) << content;
    }
    std::string ReadFile() const
    {
        std::ifstream file(Path(), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }
    std::string Get(const char* section, const char* key) const
    {
        char out[256];
        GetPrivateProfileStringA(section, key, "<none>", out, sizeof out, Path().c_str());
        return out;
    }

    CTempRoots m_roots;
};

TEST_F(ProfileTest, WriteChangesOnlyItsEntry)
{
    // Sections and keys are matched ignoring case and the spaces around the equals sign, and a
    // rewritten key takes the caller's spelling. A new key goes after the last entry of its
    // section, before any blank line. Line ends follow the file: a last line without an end, or
    // ending in CR alone, gets the file's own line end when a line is added after it, CRLF where
    // the file has no LF. It is left as it is when that line is only replaced. A null value
    // deletes the key and a null key deletes the whole section.
    const struct
    {
        const char* label;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"new file", "", "Updates", "GlobalSettings", "12", "[Updates]\nGlobalSettings=12\n"},
        {"replace, CRLF and comments kept",
         "; control file\r\n[Other]\r\nA=1\r\n\r\n[updates]\r\nglobalsettings = 5\r\nNext=x\r\n",
         "Updates", "GlobalSettings", "77",
         "; control file\r\n[Other]\r\nA=1\r\n\r\n[updates]\r\nGlobalSettings=77\r\nNext=x\r\n"},
        {"new key at the end of its section, before the blank line",
         "[Updates]\r\nA=1\r\n\r\n[Later]\r\nB=2\r\n", "Updates", "GlobalSettings", "3",
         "[Updates]\r\nA=1\r\nGlobalSettings=3\r\n\r\n[Later]\r\nB=2\r\n"},
        {"new section after a last line without ending", "[Other]\nA=1", "Updates", "K", "v",
         "[Other]\nA=1\n[Updates]\nK=v\n"},
        {"same key in another section untouched", "[A]\nK=1\n[B]\nK=2\n", "B", "K", "9",
         "[A]\nK=1\n[B]\nK=9\n"},
        {"comment that looks like the key", "[B]\n;K=old\n", "B", "K", "1", "[B]\n;K=old\nK=1\n"},
        {"delete key", "[A]\nK=1\nL=2\n", "A", "K", nullptr, "[A]\nL=2\n"},
        {"delete section", "[A]\nK=1\n[B]\nL=2\n", "A", nullptr, nullptr, "[B]\nL=2\n"},
        {"new key after a last line that ends in CR alone", "[Updates]\r\nA=1\r", "Updates", "B",
         "2", "[Updates]\r\nA=1\r\nB=2\r\n"},
        {"replaced key on a last line that ends in CR alone", "[Updates]\nA=1\r", "Updates", "a",
         "2", "[Updates]\na=2\r"},
        {"new section after a last line that ends in CR alone, LF file", "[A]\nK=1\r", "B", "K",
         "v", "[A]\nK=1\n[B]\nK=v\n"},
        {"CR alone as the only line end", "[A]\r", "A", "K", "v", "[A]\r\nK=v\r\n"},
    };
    for (const auto& c : cases)
    {
        // An empty before stands for no file at all, so the write has to create it.
        if (!c.before.empty())
            WriteFile(c.before);
        else
            std::remove(Path().c_str());
        EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, Path().c_str()))
            << c.label;
        EXPECT_EQ(c.after, ReadFile()) << c.label;
    }
}

TEST_F(ProfileTest, ALastLineEndingInCrAloneKeepsNoCrInItsValue)
{
    const struct
    {
        const char* label;
        std::string content;
        const char* expected;
    } cases[] = {
        {"value", "[Updates]\r\nGlobalSettings=5\r", "5"},
        {"quoted value", "[Updates]\r\nGlobalSettings=\"5 6\"\r", "5 6"},
        {"CR inside a line stays", "[Updates]\r\nGlobalSettings=5\r6\r\n", "5\r6"},
    };
    for (const auto& c : cases)
    {
        WriteFile(c.content);
        EXPECT_EQ(c.expected, Get("Updates", "GlobalSettings")) << c.label;
    }
    // A lone CR also ends the last section header, so the list holds Second without a CR.
    WriteFile("[Updates]\r\nGlobalSettings=5\r\n[Second]\r");
    char out[64];
    DWORD length = GetPrivateProfileStringA(nullptr, nullptr, "", out, sizeof out, Path().c_str());
    // The list is each name followed by its NUL: Updates takes 7 plus 1 and Second 6 plus 1, which
    // makes 15 bytes.
    EXPECT_EQ(std::string("Updates\0Second\0", 15), std::string(out, length));
}

TEST_F(ProfileTest, ReadsValuesAndLists)
{
    // The spaces around the value are dropped, quotes are taken off, and the section and key match
    // in any case.
    WriteFile("[Updates]\r\nGlobalSettings = 2147483647 \r\nQuoted=\"a b\"\r\n[Second]\r\nX=1\r\n");
    EXPECT_EQ("2147483647", Get("updates", "GLOBALSETTINGS"));
    EXPECT_EQ("a b", Get("Updates", "Quoted"));
    EXPECT_EQ("<none>", Get("Updates", "Missing"));
    EXPECT_EQ("<none>", Get("Missing", "X"));
    char out[64];
    DWORD length =
        GetPrivateProfileStringA("Updates", nullptr, "", out, sizeof out, Path().c_str());
    // The keys come in file order, each with its NUL: GlobalSettings takes 14 plus 1 and Quoted 6
    // plus 1, which makes 22.
    EXPECT_EQ(std::string("GlobalSettings\0Quoted\0", 22), std::string(out, length));
    length = GetPrivateProfileStringA(nullptr, nullptr, "", out, sizeof out, Path().c_str());
    EXPECT_EQ(std::string("Updates\0Second\0", 15), std::string(out, length));
    char tiny[5];
    // With five bytes only four characters fit before the NUL, so the value is cut to 2147 and the
    // length returned counts those four.
    EXPECT_EQ(4u, GetPrivateProfileStringA("Updates", "GlobalSettings", "", tiny, sizeof tiny,
                                           Path().c_str()));
    EXPECT_STREQ("2147", tiny);
}

TEST_F(ProfileTest, WriteFailsWithoutItsFolderAndKeepsTheFileMode)
{
    std::string missing = m_roots.GetSystemRoot() + "/Ipc/Ctrl/control.log";
    // No folder is created on the way, so the write fails and leaves no file.
    EXPECT_FALSE(WritePrivateProfileStringA("Updates", "GlobalSettings", "1", missing.c_str()));
    struct stat info;
    EXPECT_NE(0, stat(missing.c_str(), &info));

    WriteFile("[Updates]\n");
    chmod(Path().c_str(), 0640);
    EXPECT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "1", Path().c_str()));
    ASSERT_EQ(0, stat(Path().c_str(), &info));
    // The file's mode survives the write even though the write replaces the file.
    EXPECT_EQ(0640u, info.st_mode & 0777);
}

TEST_F(ProfileTest, WindowsPathsAreMapped)
{
    // D: maps to drives/d below the system root, and those folders must exist before the write.
    mkdir((m_roots.GetSystemRoot() + "/drives").c_str(), 0755);
    mkdir((m_roots.GetSystemRoot() + "/drives/d").c_str(), 0755);
    EXPECT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "5", "D:\\control.log"));
    std::ifstream file(m_roots.GetSystemRoot() + "/drives/d/control.log");
    std::string line;
    std::getline(file, line);
    EXPECT_EQ("[Updates]", line);
}

// Returns 0 for a path that cannot be looked at; lstat looks at a link itself, so a link answers
// with its own inode and not with its target's.
ino_t InodeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The folder's names other than the file, its lock and its spare: left-over temporary files.
std::vector<std::string> StrayNames(const std::string& folder)
{
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name != "control.log" && name != "control.log.lock" && name != "control.log.spare")
            stray.push_back(name);
    }
    return stray;
}

TEST_F(ProfileTest, TheReplacedFileIsKeptAsTheSpareThatTakesTheNextContent)
{
    WriteFile("[Updates]\nGlobalSettings=1\n");
    chmod(Path().c_str(), 0640);
    // The first write turns this inode into the spare and gives the file a new inode.
    const ino_t first = InodeOf(Path());
    ASSERT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "22", Path().c_str()));
    EXPECT_EQ(first, InodeOf(Path() + ".spare"));
    const ino_t second = InodeOf(Path());
    EXPECT_NE(first, second);

    // Shorter than what the spare held: nothing of the old content is left behind it.
    ASSERT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "3", Path().c_str()));
    // The second write goes into the spare and swaps the names back, so the two inodes trade
    // places.
    EXPECT_EQ(first, InodeOf(Path()));
    EXPECT_EQ(second, InodeOf(Path() + ".spare"));
    EXPECT_EQ("[Updates]\nGlobalSettings=3\n", ReadFile());
    struct stat info;
    ASSERT_EQ(0, stat(Path().c_str(), &info));
    // The mode is compared with the special bits included, so the inode taken back from the spare
    // must carry exactly 0640.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_TRUE(StrayNames(m_roots.GetSystemRoot()).empty());
}

TEST_F(ProfileTest, AReaderThatHoldsTheFileOpenKeepsReadingWhatItOpened)
{
    const std::string opened = "[Updates]\nGlobalSettings=1\n";
    WriteFile(opened);
    // The reader's file becomes the spare at the first write; the second must not write into it.
    const int reader = open(Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "2", Path().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "3", Path().c_str()));
    char held[64] = {};
    // pread at offset 0 reads what this descriptor opened, whatever name that file carries now.
    const ssize_t length = pread(reader, held, sizeof held - 1, 0);
    close(reader);
    EXPECT_EQ(opened, std::string(held, length > 0 ? static_cast<size_t>(length) : 0));
    EXPECT_EQ("[Updates]\nGlobalSettings=3\n", ReadFile());
    EXPECT_TRUE(StrayNames(m_roots.GetSystemRoot()).empty());
}

TEST_F(ProfileTest, ASpareThatIsNotAPlainFileOfItsOwnIsNeverWrittenThrough)
{
    const std::string outside = m_roots.GetSystemRoot() + "/outside";
    const std::string spare = Path() + ".spare";
    // If the write took any of these as its spare, the content would land in outside, in a folder
    // or a pipe, or in a file of mode 0600. The write must still succeed, leave outside as it was
    // and give control.log the new content.
    const struct
    {
        const char* label;
        std::function<void()> plant;
    } cases[] = {
        {"a link to another file", [&] { symlink(outside.c_str(), spare.c_str()); }},
        {"a second name of another file", [&] { link(outside.c_str(), spare.c_str()); }},
        {"a folder", [&] { mkdir(spare.c_str(), 0755); }},
        {"a pipe", [&] { mkfifo(spare.c_str(), 0644); }},
        {"a file of another mode",
         [&]
         {
             std::ofstream(spare) << "spare";
             chmod(spare.c_str(), 0600);
         }},
    };
    for (const auto& c : cases)
    {
        // remove_all clears whatever the case before planted, a folder included.
        std::filesystem::remove_all(spare);
        std::ofstream(outside) << "not to be written";
        WriteFile("[Updates]\n");
        // 0644 differs from the 0600 of the last case, so that planted spare does not match the
        // file's mode.
        chmod(Path().c_str(), 0644);
        c.plant();
        ASSERT_TRUE(WritePrivateProfileStringA("Updates", "GlobalSettings", "4", Path().c_str()))
            << c.label;
        EXPECT_EQ("[Updates]\nGlobalSettings=4\n", ReadFile()) << c.label;
        std::ifstream kept(outside);
        std::string content;
        std::getline(kept, content);
        EXPECT_EQ("not to be written", content) << c.label;
        // Besides the expected names only outside may remain, so no temporary file is left behind
        // in any case.
        EXPECT_TRUE(StrayNames(m_roots.GetSystemRoot()) == std::vector<std::string>{"outside"})
            << c.label;
    }
}

// Starts the child program writing its own key of the profile, released when the write end of
// the pipe closes; its report goes to a file.
pid_t StartProfileWriter(const std::string& key, int release, const std::string& reportPath)
{
    // The program path and the count are built before fork, so that after fork the child only
    // opens, duplicates and execs. The child gets 1000 as its count, and the test later expects
    // its key to hold 1000.
    const std::string program = GetChildProgramPath();
    const std::string count = "1000";
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int report = open(reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The read end of the release pipe becomes the child's standard input and its report file its
    // standard output; the child exits with 126 when that setup fails and with 127 when exec
    // fails.
    if (report < 0 || dup2(release, STDIN_FILENO) < 0 || dup2(report, STDOUT_FILENO) < 0)
        _exit(126);
    execl(program.c_str(), program.c_str(), key.c_str(), count.c_str(), nullptr);
    _exit(127);
}

TEST_F(ProfileTest, TwoProcessesWritingTheSameFileLoseNoUpdate)
{
    WriteFile("; control file\r\n[Updates]\r\n");
    // With O_CLOEXEC each child keeps only the read end that dup2 put on its standard input, so
    // once the parent closes its own ends both children see end of file together.
    int release[2];
    ASSERT_EQ(0, pipe2(release, O_CLOEXEC)); // no writer keeps the write end open
    // Set before the forks so that both writers inherit the profile's path, and removed once they
    // exist.
    setenv("VH_CHILD_PROFILE", Path().c_str(), 1);
    const std::string keys[] = {"GlobalSettings", "EngineSettings"};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w] = StartProfileWriter(keys[w], release[0], Path() + "." + keys[w] + ".report");
    unsetenv("VH_CHILD_PROFILE");
    close(release[0]);
    close(release[1]); // both writers start at once
    for (int w = 0; w < 2; ++w)
    {
        // Checked only after the pipe is closed, so a failed fork cannot leave the other writer
        // waiting to be released.
        ASSERT_GT(writers[w], 0);
        int status = -1;
        ASSERT_EQ(writers[w], waitpid(writers[w], &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
        std::ifstream file(Path() + "." + keys[w] + ".report");
        std::ostringstream output;
        output << file.rdbuf();
        std::map<std::string, std::string> report = ParseChildReport(output.str());
        // Both counts that the child reports must be 0, and its key must end at the value of its
        // last write.
        EXPECT_EQ("0", report["failed"]) << keys[w] << "\n" << output.str();
        EXPECT_EQ("0", report["lost"]) << keys[w] << "\n" << output.str();
        EXPECT_EQ("1000", Get("Updates", keys[w].c_str()));
    }
    // The replacements made by the other process must keep the comment and the section header at
    // the start of the file.
    EXPECT_EQ(0u, ReadFile().find("; control file\r\n[Updates]\r\n"));
}

} // namespace

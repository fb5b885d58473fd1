// kvcfg end to end: every command on real stores, its messages and exit codes.

#include "tests/components/ComponentTestBase.h"

#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

class Kvcfg : public ::testing::Test
{
protected:
    SProgramRun Run(const std::vector<std::string>& arguments)
    {
        return m_Fixture.RunKvcfg(arguments);
    }
    std::string NodeFile(const std::string& text)
    {
        std::string path =
            m_Fixture.GetRoots().GetSystemRoot() + "/nodes" + std::to_string(++m_Files) + ".txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    CStoreFixture m_Fixture;
    int m_Files = 0;
};

TEST_F(Kvcfg, CreateMakesAStoreForOwnerAndGroupOnly)
{
    SProgramRun run = Run({"create"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    struct stat info;
    ASSERT_EQ(0, stat(m_Fixture.GetStorePath().c_str(), &info));
    EXPECT_EQ(0660u, info.st_mode & 0777);
    ASSERT_EQ(0, stat(m_Fixture.GetDataFolder().c_str(), &info));
    EXPECT_EQ(0770u, info.st_mode & 0777);
    ASSERT_EQ(0, stat((m_Fixture.GetDataFolder() + "/Configuration").c_str(), &info));
    EXPECT_EQ(0770u, info.st_mode & 0777);
    EXPECT_EQ("ConfigVersion=861 Text2=\"\" Number=0 Text3=0\n", Run({"show-meta"}).out);

    run = Run({"create", "--version", "860"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.err.find("a store exists already")) << run.err;
    EXPECT_EQ("ConfigVersion=861 Text2=\"\" Number=0 Text3=0\n", Run({"show-meta"}).out);
}

TEST_F(Kvcfg, CreateTakesAnyVersionText)
{
    ASSERT_EQ(0, Run({"create", "--version", "860"}).exitCode);
    EXPECT_EQ("ConfigVersion=860 Text2=\"\" Number=0 Text3=0\n", Run({"show-meta"}).out);
}

TEST_F(Kvcfg, SlotsAndTreeTextAreSetVerbatim)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    const std::string text = "Enabled:=1;;URL:=http://h\xC3\xB6st/;; spaced ";
    ASSERT_EQ(0, Run({"set-slot", "10", text}).exitCode);
    EXPECT_EQ(text + "\n", Run({"get-slot", "10"}).out);
    EXPECT_EQ("\n", Run({"get-slot", "1"}).out);
    ASSERT_EQ(0, Run({"set-tree", "1=2;;3=4"}).exitCode);
    EXPECT_EQ("1=2;;3=4\n", Run({"get-tree"}).out);
}

TEST_F(Kvcfg, ImportWritesNodesAndTheFlatTreeText)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    std::string file = NodeFile("# the monitored tree\n"
                                "id=1 kind=1 name=\"All checks\" parent=0\n"
                                "\n"
                                "id=2 kind=1 name=Servers parent=1 Description=\"a||b\"\n"
                                "id=3 kind=7 name=\"Ping \\\"gw\\\"\" parent=2 DependsOn=2;5 "
                                "Switch3=1 Parameter16=\"\\x01\\t\\n\"\n"
                                "id=4 kind=7 name=Disk parent=2 ScanFrequency1=-60\n"
                                "id=5 kind=1 name=Web parent=1\n"
                                "id=6 kind=3 name=\"\xE2\x82\xAC\" parent=5\n");
    SProgramRun run = Run({"import", file});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("imported 6 nodes\n", run.out);
    EXPECT_EQ("1=2;2=3,5;3=0,4;5=6\n", Run({"get-tree"}).out);

    SProgramRun dump = Run({"dump-nodes"});
    EXPECT_EQ(6, std::count(dump.out.begin(), dump.out.end(), '\n'));
    EXPECT_NE(std::string::npos,
              dump.out.find("Id=3 Kind=7 Name=\"Ping \\\"gw\\\"\" parent=2 Description=\"\" "))
        << dump.out;
    EXPECT_NE(std::string::npos, dump.out.find(" DependsOn=2;5 "));
    EXPECT_NE(std::string::npos, dump.out.find(" Parameter16=\"\\x01\\t\\n\""));
    EXPECT_NE(std::string::npos, dump.out.find(" ScanFrequency1=-60 "));

    // A dump imports again into the same nodes.
    CStoreFixture other;
    ASSERT_TRUE(other.CreateStore());
    std::string again = NodeFile(dump.out);
    ASSERT_EQ(0, other.RunKvcfg({"import", again}).exitCode);
    EXPECT_EQ(dump.out, other.RunKvcfg({"dump-nodes"}).out);
    EXPECT_EQ("1=2;2=3,5;3=0,4;5=6\n", other.RunKvcfg({"get-tree"}).out);
}

TEST_F(Kvcfg, ImportRefusesMalformedLinesAndKeepsTheStore)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    ASSERT_EQ(0, Run({"import", NodeFile("id=1 kind=1 name=Root parent=0\n")}).exitCode);
    struct SCase
    {
        const char* text;
        const char* message;
    };
    const SCase cases[] = {
        {"id=1 kind=1 name=R parent=0 Colour=red\n", "line 1: unknown property Colour"},
        {"id=1 kind=1 parent=0\n", "line 1: property Name is missing"},
        {"id=1 kind=1 name=R\n", "line 1: property parent is missing"},
        {"id=1 kind=1 name=R parent=0 Kind=2\n", "line 1: property Kind given twice"},
        {"id=1 kind=x name=R parent=0\n", "line 1: property kind needs a whole number"},
        {"id=1 kind=1 name=\"R parent=0\n", "line 1: missing closing quote"},
        {"id=1 kind=1 name=R parent=0 junk\n", "line 1: expected name=value"},
    };
    for (const SCase& c : cases)
    {
        SProgramRun run = Run({"import", NodeFile(c.text)});
        EXPECT_EQ(1, run.exitCode) << c.text;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << c.text << run.err;
        EXPECT_NE(std::string::npos, run.err.find("nothing imported")) << c.text;
    }
    SProgramRun dump = Run({"dump-nodes"});
    EXPECT_EQ(0u, dump.out.find("Id=1 Kind=1 Name=Root parent=0 "));
    EXPECT_EQ(1, std::count(dump.out.begin(), dump.out.end(), '\n'));
}

TEST_F(Kvcfg, ListsAll128WebViewRecords)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    SProgramRun run = Run({"list-webviews"});
    ASSERT_EQ(0, run.exitCode);
    EXPECT_EQ(128, std::count(run.out.begin(), run.out.end(), '\n'));
    EXPECT_EQ(0u, run.out.find("number=0 Enabled=0 ShowInIndex=0 Name=\"\" AuxText1=\"\" "
                               "FolderId=0 FiltersText=\"\" ClientRefreshSecs=0 AuxText2=\"\"\n"));
}

TEST_F(Kvcfg, UsesTheRegistryDataFolderWithoutTheOption)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    std::string kvcfg = CStoreFixture::GetBinDir() + "/kvcfg";
    ASSERT_EQ(0,
              CStoreFixture::RunProgram({kvcfg, "set-slot", "7", "PowerShellCmd:=pwsh"}).exitCode);
    EXPECT_EQ("PowerShellCmd:=pwsh\n", Run({"get-slot", "7"}).out);

    m_Fixture.SetDataFolderValue("");
    SProgramRun run = CStoreFixture::RunProgram({kvcfg, "get-slot", "7"});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos, run.err.find("no data folder")) << run.err;

    // A machine hive that cannot be read is named with its line and reason.
    const std::string hive = m_Fixture.GetRoots().GetHivePath("HKLM");
    std::ofstream(hive, std::ios::trunc) << "Windows Registry Editor Version 5.00\n\n"
                                            "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                                            "\"Broken\"=dword:xyz\n";
    run = CStoreFixture::RunProgram({kvcfg, "get-slot", "7"});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_NE(std::string::npos,
              run.err.find("no data folder: the registry file cannot be read: " + hive +
                           ": line 4: a dword that is not 1 to 8 hex digits"))
        << run.err;
}

TEST_F(Kvcfg, ReportsErrorsWithExitCodes)
{
    struct SCase
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const SCase cases[] = {
        {{"get-slot", "1"}, 1, "error 25007: the store"},
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "unknown command frobnicate"},
        {{"get-slot", "11"}, 2, "slot number 1-10"},
        {{"set-slot", "1"}, 2, "slot number 1-10 and a text"},
        {{"import"}, 2, "one node file"},
        {{"import", "/nonexistent/nodes.txt"}, 1, "cannot read /nonexistent/nodes.txt"},
        {{"create", "--colour", "red"}, 2, "only --version"},
    };
    for (const SCase& c : cases)
    {
        SProgramRun run = Run(c.arguments);
        std::string label = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(c.exitCode, run.exitCode) << label;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << label << run.err;
    }
    ASSERT_EQ(0, Run({"create"}).exitCode);
    std::ofstream(m_Fixture.GetStorePath(), std::ios::trunc) << "not a store";
    SProgramRun run = Run({"get-tree"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.err.find("error 25004")) << run.err;
}

// A refusal names what really went wrong, not only the code's general text.
TEST_F(Kvcfg, StoreFailuresNameTheirCause)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    const std::string store = m_Fixture.GetStorePath();
    const std::string kvcfg = CStoreFixture::GetBinDir() + "/kvcfg";
    {
        // Another program holds the store for itself past the wait.
        sqlite3* other = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(store.c_str(), &other));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        SProgramRun run = CStoreFixture::RunProgram(
            {"/usr/bin/env", "VH_KVCFG_BUSY_TIMEOUT_MS=100", kvcfg, "--data-folder",
             m_Fixture.GetDataFolder(), "set-slot", "1", "x"});
        sqlite3_close(other);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_NE(std::string::npos, run.err.find("error 25004: the store ")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("cannot be used: database is locked")) << run.err;
    }
    struct SCase
    {
        const char* label;
        std::function<void()> breakIt;
        const char* cause;
    };
    const SCase cases[] = {
        {"a link to itself",
         [&]
         {
             std::filesystem::remove(store);
             std::filesystem::create_symlink(store, store);
         },
         "cannot be used: Too many levels of symbolic links"},
        {"not a database", [&] { std::ofstream(store, std::ios::trunc) << "not a store"; },
         "cannot be used: file is not a database"},
    };
    for (const SCase& c : cases)
    {
        std::filesystem::remove(store);
        ASSERT_EQ(0, Run({"create"}).exitCode) << c.label;
        c.breakIt();
        SProgramRun run = Run({"get-slot", "1"});
        EXPECT_EQ(1, run.exitCode) << c.label;
        EXPECT_NE(std::string::npos, run.err.find(c.cause)) << c.label << run.err;
    }
}

// A listing that cannot be written in full fails instead of passing for a whole one.
TEST_F(Kvcfg, OutputThatCannotBeWrittenFails)
{
    ASSERT_EQ(0, Run({"create"}).exitCode);
    ASSERT_EQ(0, Run({"import", NodeFile("id=1 kind=1 name=R parent=0\n")}).exitCode);
    const std::string kvcfg = CStoreFixture::GetBinDir() + "/kvcfg";
    for (const char* command : {"dump-nodes", "list-webviews", "get-tree", "--help", "--version"})
    {
        SProgramRun run = CStoreFixture::RunProgram(
            {"/bin/sh", "-c", "\"$0\" --data-folder \"$1\" \"$2\" >/dev/full", kvcfg,
             m_Fixture.GetDataFolder(), command});
        EXPECT_EQ(1, run.exitCode) << command;
        EXPECT_NE(std::string::npos, run.err.find("cannot write to standard output"))
            << command << run.err;
    }
}

// Help and the version answer on standard output before any registry or store is looked at.
TEST(KvcfgHelp, PrintsOnStandardOutputWithoutTouchingRegistryOrStore)
{
    CTempRoots roots;
    const std::string kvcfg = CStoreFixture::GetBinDir() + "/kvcfg";
    const std::string folder = roots.GetSystemRoot() + "/ProgData";
    struct SCase
    {
        std::vector<std::string> arguments;
        const char* start;
    };
    const SCase cases[] = {
        {{"--help"}, "usage: kvcfg [--data-folder PATH] COMMAND"},
        {{"help"}, "usage: kvcfg [--data-folder PATH] COMMAND"},
        {{"-h"}, "usage: kvcfg [--data-folder PATH] COMMAND"},
        {{"--data-folder", folder, "help"}, "usage: kvcfg [--data-folder PATH] COMMAND"},
        {{"--version"}, "kvcfg "},
        {{"--data-folder", folder, "--version"}, "kvcfg "},
    };
    for (const SCase& c : cases)
    {
        std::vector<std::string> command = {kvcfg};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        SProgramRun run = CStoreFixture::RunProgram(command);
        std::string label = c.arguments.back();
        EXPECT_EQ(0, run.exitCode) << label << run.err;
        EXPECT_EQ(0u, run.out.find(c.start)) << label << run.out;
        EXPECT_EQ("", run.err) << label;
    }
    EXPECT_TRUE(std::filesystem::is_empty(roots.GetSystemRoot()));
    EXPECT_TRUE(std::filesystem::is_empty(roots.GetUserRoot()));

    // Usage errors stay on standard error.
    SProgramRun run = CStoreFixture::RunProgram({kvcfg, "--data-folder"});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("--data-folder needs a path")) << run.err;
}

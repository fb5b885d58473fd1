// Opening the connection on real stores: versions, the component's registration, the trace
// file binding.

#include "common/SysHelpers.h"
#include "tests/store/KvCfgStoreFixture.h"
#include "tests/support/PrivatePostgres.h"

#include <algorithm>
#include <cstdlib>

using KvCfgOpenStoreTest = CKvCfgBackendStoreTest;
using KvCfgOpenStoreFileTest = CKvCfgStoreTest;

// Fixture on the Postgres backend, where a connection file names the database that holds the
// store.
class KvCfgOpenDatabaseTest : public CKvCfgStoreTest
{
protected:
    KvCfgOpenDatabaseTest() : CKvCfgStoreTest(EStoreBackend::Postgres) {}

    void WriteConnectionFile(const std::string& text)
    {
        // Removing first replaces whatever sits at the path, so a symbolic link there is dropped
        // instead of written through.
        std::filesystem::remove(m_Fixture.GetConnectionFilePath());
        WriteFile(m_Fixture.GetConnectionFilePath(), text);
    }
};

namespace
{
// Registry key whose Configuration value names the trace file.
constexpr const char* TRACE_KEY = "Software\\Varnholt\\Kestravue\\Server\\Trace";
}

TEST_P(KvCfgOpenStoreTest, OnlyVersion861OpensAndEveryOtherGivesItsCode)
{
    struct Case
    {
        const char* version;
        LONG code;
    };
    const Case cases[] = {{"861", 0},  {"861 ", 0},     {"860", 25207}, {"862", 25206},
                          {"", 25205}, {"-861", 25205}, {"x", 25205}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("version '") + c.version + "'");
        // Each case wipes the data folder and builds a fresh store with the given version text.
        // Only a text that reads as 861, trailing blank included, opens; every other case leaves
        // the connection closed.
        std::filesystem::remove_all(m_Fixture.GetDataFolder());
        ASSERT_TRUE(m_Fixture.CreateStore(c.version));
        EXPECT_EQ(c.code, m_Cfg.Open());
        EXPECT_EQ(c.code == 0 ? 1 : 0, m_Cfg.IsOpen());
        m_Cfg.Close();
    }
}

TEST_P(KvCfgOpenStoreTest, NoDataFolderGives25200)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    // An empty data folder value gives 25200, and the connection keeps no folder.
    ASSERT_TRUE(m_Fixture.SetDataFolderValue(""));
    EXPECT_EQ(25200, m_Cfg.Open());
    EXPECT_STREQ("", m_Cfg.GetDataFolder());
}

TEST_P(KvCfgOpenStoreTest, ComponentThatCannotBeCreatedGives25209)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    // With no registration, or with one that points at a file that does not exist, creation fails
    // with 25209. Restoring the real registration lets Open succeed again.
    ASSERT_TRUE(m_Fixture.UnregisterComponent());
    EXPECT_EQ(25209, m_Cfg.Open());
    ASSERT_TRUE(m_Fixture.RegisterComponent(m_Fixture.GetDataFolder() + "/missing/VhKvCfg.dll"));
    EXPECT_EQ(25209, m_Cfg.Open());
    EXPECT_EQ(0, m_Cfg.IsOpen());
    ASSERT_TRUE(m_Fixture.RegisterComponent());
    EXPECT_EQ(0, m_Cfg.Open());
}

TEST_F(KvCfgOpenStoreFileTest, MissingOrDamagedStoreGivesTheComponentsCode)
{
    // On the file backend, an empty Configuration folder is a missing store and gives 25007. A
    // file of 4096 'x' bytes is a damaged one and gives 25004, and Open must leave its bytes
    // untouched.
    std::filesystem::create_directories(m_Fixture.GetDataFolder() + "/Configuration");
    EXPECT_EQ(25007, m_Cfg.Open());
    WriteFile(m_Fixture.GetStorePath(), std::string(4096, 'x'));
    EXPECT_EQ(25004, m_Cfg.Open());
    EXPECT_EQ(std::string(4096, 'x'), ReadFile(m_Fixture.GetStorePath()));
}

TEST_P(KvCfgOpenStoreTest, OpenCreatesTheTraceValueEmpty)
{
    // With no trace value present, Open creates it empty and binds no trace file.
    MakeStoreAndOpen();
    CVhcString value;
    EXPECT_STREQ("",
                 RegReadText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", "<missing>", value));
    EXPECT_STREQ("", m_Cfg.GetTraceFilePath());
}

TEST_P(KvCfgOpenStoreTest, TraceLinesGoToTheFileTheValueNames)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    std::string traceFile = m_Fixture.GetDataFolder() + "/trace.log";
    EnsureRegKey(HKEY_LOCAL_MACHINE, TRACE_KEY);
    // The path is written with blanks around it; Open trims them and writes the trimmed path back
    // to the value.
    RegWriteText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", ("  " + traceFile + " ").c_str());
    ASSERT_EQ(0, m_Cfg.Open());
    CVhcString value;
    EXPECT_EQ(traceFile,
              RegReadText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", "", value).GetText());
    // A traced line lands in that file after a prefix that ends in "] ".
    m_Cfg.Trace(1, "Load all nodes: starting...\n");
    std::string lines = ReadFile(traceFile);
    EXPECT_NE(std::string::npos, lines.find("] Load all nodes: starting...")) << lines;
}

TEST_P(KvCfgOpenStoreTest, DataFolderAndServerName)
{
    MakeStoreAndOpen();
    // The data folder is reported with a trailing backslash.
    EXPECT_EQ(m_Fixture.GetDataFolder() + "\\", m_Cfg.GetDataFolder().GetText());
    EXPECT_FALSE(m_Cfg.GetServerName().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgOpenStoreTest, AllStoreBackends(), StoreBackendName);

// For each connection file text, Open gives 0 or the component's 25004. A kvcfg get-slot run on
// the same file must name the cause in its error output, never repeat the password text, and leave
// the file as written.
TEST_F(KvCfgOpenDatabaseTest, UnusableDatabaseOrConnectionFileGivesTheComponentsCode)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    const std::string good = m_Fixture.GetConnection();
    std::string emptyDatabase, error;
    const std::string withoutTables = CPrivatePostgres::Get().CreateDatabase(emptyDatabase, error);
    ASSERT_NE("", withoutTables) << error;
    struct SCase
    {
        const char* label;
        std::string content;
        LONG code;
        const char* cause; // what kvcfg tells about it
    };
    // The good line is accepted with a trailing newline, surrounding blanks, comments and empty
    // lines. A password, a second line, no database, more than 4 KiB or an unparsable text are
    // refused, even when the named database itself is reachable.
    const SCase cases[] = {
        {"the store's database", good + "\n", 0, ""},
        {"comments and empty lines", "# the store\n\n  " + good + "  \n", 0, ""},
        {"no server", "host=/nonexistent-vh-socket user=vh dbname=x", 25004, "/nonexistent-vh"},
        {"no such database", CPrivatePostgres::Get().GetConnection("vh_missing"), 25004,
         "vh_missing"},
        {"a database without the tables", withoutTables, 25004, "holds no store"},
        {"an unknown role", good + " user=vh_nobody", 25004, "vh_nobody"},
        {"a password", good + " password=secret", 25004, "holds a password"},
        {"a password in a URI", "postgresql://vh:secret@/x", 25004, "holds a password"},
        {"two lines", good + "\n" + good + "\n", 25004, "more than one line"},
        {"nothing", "# only a comment\n", 25004, "names no database"},
        {"too large", "#" + std::string(5000, 'x') + "\n" + good, 25004, "larger than 4 KiB"},
        {"not a connection text", "host='unterminated", 25004, "cannot be read"},
        {"a service name that no service file defines", "vh_noservice", 25004, "vh_noservice"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        WriteConnectionFile(c.content);
        EXPECT_EQ(c.code, m_Cfg.Open());
        m_Cfg.Close();
        const SProgramRun run = m_Fixture.RunKvcfg({"get-slot", "1"});
        // kvcfg exits with 0 when Open succeeds and with 1 otherwise.
        EXPECT_EQ(c.code == 0 ? 0 : 1, run.exitCode);
        EXPECT_NE(std::string::npos, run.err.find(c.cause)) << run.err;
        EXPECT_EQ(std::string::npos, run.err.find("secret")) << run.err;
        EXPECT_EQ(c.content, ReadFile(m_Fixture.GetConnectionFilePath()));
    }
}

TEST_F(KvCfgOpenDatabaseTest, ConnectionFileMustBeARegularFile)
{
    // The connection file must be a plain file: a symbolic link to a valid file and a folder are
    // both refused with 25004. With no file at all, Open falls back to the store file, which is
    // missing here, so it gives 25007.
    ASSERT_TRUE(m_Fixture.CreateStore());
    const std::string file = m_Fixture.GetConnectionFilePath();
    const std::string target = m_Fixture.GetDataFolder() + "/elsewhere.pgservice";
    WriteFile(target, m_Fixture.GetConnection());
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
    EXPECT_EQ(25004, m_Cfg.Open()) << "a symbolic link is not followed";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(25004, m_Cfg.Open()) << "a folder";
    std::filesystem::remove(file);
    EXPECT_EQ(25007, m_Cfg.Open()) << "without the file the store file is used, and it is missing";
}

TEST_F(KvCfgOpenDatabaseTest, ServiceNameFromTheServiceFile)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    const std::string services = m_Fixture.GetDataFolder() + "/pg_service.conf";
    std::string settings = m_Fixture.GetConnection();
    // Puts each connection setting on its own line, as a service file section holds them.
    std::replace(settings.begin(), settings.end(), ' ', '\n');
    WriteFile(services, "[vhstore]\n" + settings + "\n");
    // PGSERVICEFILE is the libpq variable that names the service file to search.
    setenv("PGSERVICEFILE", services.c_str(), 1);
    // The service named alone or as service=NAME; an unknown one is refused.
    for (const char* text : {"service=vhstore\n", "vhstore\n"})
    {
        WriteConnectionFile(text);
        EXPECT_EQ(0, m_Cfg.Open()) << text;
        m_Cfg.Close();
    }
    for (const char* text : {"service=vhother\n", "vhother\n"})
    {
        WriteConnectionFile(text);
        EXPECT_EQ(25004, m_Cfg.Open()) << text;
    }
    // Unset so that later tests do not resolve service names through this file.
    unsetenv("PGSERVICEFILE");
}

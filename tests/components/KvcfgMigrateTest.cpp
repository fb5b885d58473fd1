// kvcfg create --postgres and migrate: every table crosses from the store file to a database of
// the private PostgreSQL server and back, checked by comparing kvcfg's dumps of both sides.

#include "tests/components/ComponentTestBase.h"
#include "tests/support/PrivatePostgres.h"

#include <filesystem>

namespace
{
// More nodes than one batch of the database's node walk.
constexpr int NODE_COUNT = 2500;

// Each test starts without a store. FillStoreFile creates and fills one in the data folder.
class KvcfgMigrate : public CComponentTest
{
protected:
    // Everything kvcfg can print of the store the data folder uses.
    std::string Dump()
    {
        // The same commands are run against whichever store the data folder points to. Equal dumps
        // before and after a migration therefore show that every table crossed. Each output is
        // prefixed with its command, so a difference shows where it lies.
        std::string dump;
        std::vector<std::vector<std::string>> commands = {
            {"show-meta"}, {"get-tree"}, {"list-webviews"}, {"dump-nodes"}};
        for (int slot = 1; slot <= 10; ++slot)
            commands.push_back({"get-slot", std::to_string(slot)});
        for (const std::vector<std::string>& command : commands)
        {
            const SProgramRun run = m_Fixture.RunKvcfg(command);
            EXPECT_EQ(0, run.exitCode) << command[0] << ": " << run.err;
            dump += command[0] + ":\n" + run.out;
        }
        return dump;
    }

    std::string NewDatabase()
    {
        std::string name, error;
        // The database name is not needed. An empty connection is reported as a failure but is
        // still returned.
        const std::string connection = CPrivatePostgres::Get().CreateDatabase(name, error);
        EXPECT_NE("", connection) << error;
        return connection;
    }

    // A store file with something in every table.
    void FillStoreFile()
    {
        ASSERT_TRUE(m_Fixture.CreateStore("861 migrated"));
        std::string nodes = "id=1 kind=1 name=Root parent=0\n";
        // Names carry UTF-8 bytes beyond ASCII, and Parameter3 holds ";;". Both must cross
        // unchanged.
        for (int id = 2; id <= NODE_COUNT; ++id)
            nodes += "id=" + std::to_string(id) + " kind=7 name=\"N\xC3\xA4 " + std::to_string(id) +
                     "\" parent=1 Parameter3=\"a;;b\"\n";
        const std::string path = m_Fixture.GetRoots().GetSystemRoot() + "/nodes.txt";
        WriteFile(path, nodes);
        ASSERT_EQ(0, m_Fixture.RunKvcfg({"import", path}).exitCode);
        // The slot value holds a 0xFF byte, a control byte and SQL text. If any byte were lost, or
        // the text ran as SQL, the dump comparison would fail.
        ASSERT_EQ(
            0, m_Fixture.RunKvcfg({"set-slot", "4", "x\xFFy\x01 '; DROP TABLE Tree; --"}).exitCode);
        // Slot 10 is the Web Access slot. kvcfg setting it raises the change count to 1.
        ASSERT_EQ(0,
                  m_Fixture.RunKvcfg({"set-slot", "10", "Enabled:=1;;RefreshSecs:=60"}).exitCode);
        MakeComponent();
        ASSERT_EQ(0, ConnectCode());
        // Three records are changed, including the last. FolderId is set to -number, so 0, -5 and
        // -127 are all written.
        for (LONG number : {0, 5, 127})
        {
            CComVariant record;
            m_Store->GetWebViewRecord(number, record.Receive());
            auto* webView = record.GetDispatch<IKvWebViewRecord>();
            ASSERT_NE(nullptr, webView);
            webView->put_Enabled(VARIANT_TRUE);
            webView->put_Name(
                CComBstr::FromUtf8("View \xE2\x82\xAC" + std::to_string(number)).Get());
            webView->put_FolderId(-number);
            webView->put_FiltersText(CComBstr::FromUtf8("0##All######||1##F######2;;3").Get());
            m_Store->PutWebViewRecord(&record.Get());
            ASSERT_EQ(0, LastCode());
        }
        // Two saves counted after kvcfg's, so that the change count has something to carry.
        for (LONGLONG seen : {1, 2})
        {
            LONGLONG claimed = 0;
            m_Store->ClaimWebAccessChange(seen, &claimed);
            ASSERT_EQ(0, LastCode());
        }
        m_Store->Disconnect();
        ASSERT_EQ(0, LastCode());
    }

    // The change count of the store the data folder now uses.
    LONGLONG ChangeCount()
    {
        // Connects the component to whichever store the data folder now uses.
        LONGLONG change = -1;
        EXPECT_EQ(0, ConnectCode());
        m_Store->GetWebAccessChange(&change);
        EXPECT_EQ(0, LastCode());
        m_Store->Disconnect();
        return change;
    }
};
} // namespace

TEST_F(KvcfgMigrate, EveryTableCrossesToTheDatabaseAndBackUnchanged)
{
    FillStoreFile();
    const std::string onFile = Dump();
    // The last imported node appears in the file dump, so all 2,500 nodes are present before they
    // are migrated.
    ASSERT_NE(std::string::npos, onFile.find("Id=2500 "));
    const std::string database = NewDatabase();

    SProgramRun run = m_Fixture.RunKvcfg({"migrate", "--to-postgres", database});
    ASSERT_EQ(0, run.exitCode) << run.err;
    // The connection file holds the connection string and points the data folder at the database.
    EXPECT_EQ(database + "\n", ReadFile(m_Fixture.GetConnectionFilePath()));
    EXPECT_EQ(onFile, Dump()) << "the dumps now come from the database";
    EXPECT_EQ(3, ChangeCount());

    // A change made on the database travels back.
    ASSERT_EQ(0, m_Fixture.RunKvcfg({"set-slot", "2", "changed on the database"}).exitCode);
    const std::string onDatabase = Dump();
    // A difference must exist, or the return trip could pass without carrying anything.
    ASSERT_NE(onFile, onDatabase);
    run = m_Fixture.RunKvcfg({"migrate", "--from-postgres", database});
    // Without --replace the existing store file is kept. The connection file also stays, so the
    // folder still uses the database.
    EXPECT_EQ(1, run.exitCode) << "the store file exists: only --replace overwrites it";
    EXPECT_NE(std::string::npos, run.err.find("exists")) << run.err;
    EXPECT_TRUE(std::filesystem::exists(m_Fixture.GetConnectionFilePath()));

    run = m_Fixture.RunKvcfg({"migrate", "--from-postgres", database, "--replace"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_Fixture.GetConnectionFilePath()));
    EXPECT_EQ(onDatabase, Dump()) << "the dumps come from the store file again";
    EXPECT_EQ(3, ChangeCount());
}

TEST_F(KvcfgMigrate, RefusalsChangeNothing)
{
    FillStoreFile();
    const std::string onFile = Dump();
    const std::string database = NewDatabase();
    // These two migrations leave the database holding store tables while the folder uses the store
    // file again, which is the state the first refusal needs.
    ASSERT_EQ(0, m_Fixture.RunKvcfg({"migrate", "--to-postgres", database}).exitCode);
    ASSERT_EQ(0,
              m_Fixture.RunKvcfg({"migrate", "--from-postgres", database, "--replace"}).exitCode);
    struct SCase
    {
        const char* label;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Refusals of a valid command exit with 1. Malformed command lines exit with 2 and print
    // usage.
    const SCase cases[] = {
        {"a database that holds a store",
         {"migrate", "--to-postgres", database},
         1,
         "holds store tables already"},
        {"a password",
         {"migrate", "--to-postgres", database + " password=secret"},
         1,
         "holds a password"},
        {"create with a password",
         {"create", "--postgres", "postgresql://vh:secret@/x"},
         1,
         "holds a password"},
        {"no server",
         {"migrate", "--from-postgres", "host=/nonexistent-vh user=vh"},
         1,
         "/nonexistent-vh"},
        {"no direction", {"migrate"}, 2, "usage"},
        {"no connection", {"migrate", "--to-postgres"}, 2, "usage"},
        {"both directions",
         {"migrate", "--to-postgres", database, "--from-postgres", database},
         2,
         "usage"},
        {"unknown option", {"migrate", "--to-postgres", database, "--force"}, 2, "usage"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const SProgramRun run = m_Fixture.RunKvcfg(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        // No message may repeat the password given in a connection.
        EXPECT_EQ(std::string::npos, run.err.find("secret")) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_Fixture.GetConnectionFilePath()));
    }
    // After every refusal the store file still dumps exactly as it did before the migrations.
    EXPECT_EQ(onFile, Dump());
}

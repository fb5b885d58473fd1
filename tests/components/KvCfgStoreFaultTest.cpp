// The component's failures: missing, foreign, damaged, locked and read-only stores, calls outside
// a bracket, and the one-transaction bracket under errors, release and a crash.

#include "tests/components/ComponentTestBase.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// Sets an environment variable for one scope.
class CScopedVariable
{
public:
    // Overwrites any value already in the environment; the destructor unsets the name whatever it
    // held before the scope, and only the pointer is kept, so the name must outlive the object.
    CScopedVariable(const char* name, const std::string& value) : m_Name(name)
    {
        setenv(name, value.c_str(), 1);
    }
    ~CScopedVariable() { unsetenv(m_Name); }

private:
    const char* m_Name;
};

// Another connection to the store file, as the engine would hold one.
class COtherConnection
{
public:
    // The handle lives as long as the object, so tests scope it with braces when the component
    // must open the file after it is closed.
    explicit COtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &m_Db); }
    ~COtherConnection() { sqlite3_close(m_Db); }
    // Success means sqlite3_exec returned 0; calls run one after another on the same connection,
    // so a BEGIN in one call keeps its lock through later calls until COMMIT or destruction.
    bool Run(const char* sql) { return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == 0; }

private:
    sqlite3* m_Db = nullptr;
};

// Lets no file of the process grow past a few bytes for one scope, so that the commit's write
// fails as on a full disk.
class CFileSizeLimit
{
public:
    CFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the test process.
        m_OldHandler = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 1024 bytes; the hard limit stays as it was, which is what
        // lets the destructor raise the soft limit back.
        const rlimit tiny = {1024, m_Old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~CFileSizeLimit()
    {
        // Both saved settings go back, so writes after the scope may grow files again without a
        // signal.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        signal(SIGXFSZ, m_OldHandler);
    }
    // Copies are deleted so that exactly one object restores the saved limit and handler.
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};
} // namespace

class KvCfgStoreFault : public CComponentTest
{
protected:
    // Writes through the component without checking; callers read LastCode afterwards, and outside
    // a Connect/Disconnect bracket the call only yields the not-connected code.
    void SetSlotInBracket(LONG slot, const std::string& text)
    {
        m_Store->SetAdvancedSetting(slot, CComBstr::FromUtf8(text).Get());
    }
    // Cuts the quoted Name field out of kvcfg's line for one record. For number 0 the key is
    // "number=0 ", and a line "number=0 Enabled=0 ShowInIndex=0 Name=\"\" AuxText1=..." yields the
    // two quote characters. The trailing space keeps "number=1 " from matching "number=12 ".
    std::string WebViewName(int number)
    {
        SProgramRun run = m_Fixture.RunKvcfg({"list-webviews"});
        std::string key = "number=" + std::to_string(number) + " ";
        size_t line = run.out.find(key);
        size_t name = run.out.find("Name=", line);
        size_t end = run.out.find(" AuxText1=", name);
        // Skipping 5 characters passes "Name="; a record with no line gives "?".
        return line == std::string::npos ? "?" : run.out.substr(name + 5, end - name - 5);
    }
};

// No store is created, so Connect must fail, and stat failing shows the component did not create
// the file either.
TEST_F(KvCfgStoreFault, MissingStoreFileGives25007AndStaysMissing)
{
    MakeComponent();
    EXPECT_EQ(25007, ConnectCode());
    struct stat info;
    EXPECT_NE(0, stat(m_Fixture.GetStorePath().c_str(), &info));
}

// Each content replaces the store file in turn, including a zero-length file and one shorter than
// a database header; Connect must refuse it and leave the bytes as written.
TEST_F(KvCfgStoreFault, FileThatIsNoStoreGives25004AndIsNotRewritten)
{
    MakeStoreAndComponent();
    struct SCase
    {
        const char* label;
        std::string content;
    };
    const SCase cases[] = {
        {"text", std::string(5000, 'x') + "\nnot a database\n"},
        {"empty file", ""},
        {"short file", "SQLite"},
    };
    for (const SCase& c : cases)
    {
        WriteFile(m_Fixture.GetStorePath(), c.content);
        EXPECT_EQ(25004, ConnectCode()) << c.label;
        // Disconnect runs before the file is read back, so the comparison sees the file after the
        // component has let go of it.
        m_Store->Disconnect();
        EXPECT_EQ(c.content, ReadFile(m_Fixture.GetStorePath())) << c.label;
    }
}

TEST_F(KvCfgStoreFault, ForeignDatabaseGives25004)
{
    MakeComponent();
    ASSERT_TRUE(m_Fixture.CreateStore());
    {
        // A valid store loses its Tree table through a second connection, closed by the braces
        // before the component connects.
        COtherConnection other(m_Fixture.GetStorePath());
        ASSERT_TRUE(other.Run("DROP TABLE Tree"));
    }
    std::string before = ReadFile(m_Fixture.GetStorePath());
    EXPECT_EQ(25004, ConnectCode());
    EXPECT_EQ(before, ReadFile(m_Fixture.GetStorePath()));
}

TEST_F(KvCfgStoreFault, DamagedStoreGivesCodesNotCrashes)
{
    MakeStoreAndComponent();
    const std::string good = ReadFile(m_Fixture.GetStorePath());
    // At least two 4096-byte pages, so each damage case has bytes to overwrite.
    ASSERT_GT(good.size(), 8192u);
    constexpr size_t PAGE = 4096;

    // The first page holds the schema: the store cannot be opened.
    std::string damaged = good;
    // The 100-byte database header stays intact while the rest of page 1 becomes 0xFF.
    std::fill(damaged.begin() + 100, damaged.begin() + PAGE, '\xFF');
    WriteFile(m_Fixture.GetStorePath(), damaged);
    EXPECT_EQ(25004, ConnectCode());
    m_Store->Disconnect();
    EXPECT_EQ(damaged, ReadFile(m_Fixture.GetStorePath()));

    // The table pages: the store opens, every table answers its query code.
    damaged = good;
    // Page 1 stays whole and every later page becomes 0xFF, so Connect succeeds and each read and
    // write call meets the damage itself.
    std::fill(damaged.begin() + PAGE, damaged.end(), '\xFF');
    WriteFile(m_Fixture.GetStorePath(), damaged);
    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    CComBstr text;
    m_Store->GetMetaRecord(record.Receive());
    EXPECT_EQ(25110, LastCode());
    m_Store->GetAdvancedSetting(1, text.Receive());
    EXPECT_EQ(25194, LastCode());
    m_Store->GetWebViewRecord(0, record.Receive());
    EXPECT_EQ(25145, LastCode());
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    EXPECT_EQ(25020, LastCode());
    m_Store->GetTreeConfig(text.Receive());
    EXPECT_EQ(25060, LastCode());
    m_Store->SetAdvancedSetting(1, nullptr);
    EXPECT_EQ(25196, LastCode());
    m_Store->Disconnect();
    // None of the failing calls may change the file.
    EXPECT_EQ(damaged, ReadFile(m_Fixture.GetStorePath()));
}

TEST_F(KvCfgStoreFault, WriteLockedPastTheBusyTimeoutGivesUpdateCodes)
{
    MakeStoreAndComponent();
    CScopedVariable timeout("VH_KVCFG_BUSY_TIMEOUT_MS", "100");
    COtherConnection other(m_Fixture.GetStorePath());
    // BEGIN IMMEDIATE takes the write lock at once, and the UPDATE leaves an uncommitted change,
    // so the component can read but every write has to wait on the lock.
    ASSERT_TRUE(other.Run("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.Run("UPDATE AdvancedSettings SET Value = 'engine' WHERE Slot = 2"));

    ASSERT_EQ(0, ConnectCode()) << "reading goes on while another connection writes";
    // The uncommitted 'engine' value is invisible to the component.
    EXPECT_EQ("", GetSlot(2));
    EXPECT_EQ(0, LastCode());
    SetSlotInBracket(1, "tool");
    EXPECT_EQ(25196, LastCode());
    CComVariant record;
    m_Store->GetWebViewRecord(0, record.Receive());
    // The record read goes back unchanged; only the attempt to write is under test.
    m_Store->PutWebViewRecord(&record.Get());
    EXPECT_EQ(25147, LastCode());
    m_Store->UpdateParents();
    EXPECT_EQ(25022, LastCode());
    m_Store->Disconnect();

    // The other connection commits only after the component's bracket has ended: slot 1 holds none
    // of the component's write, slot 2 the other connection's.
    ASSERT_TRUE(other.Run("COMMIT"));
    EXPECT_EQ("", KvcfgSlot(1));
    EXPECT_EQ("engine", KvcfgSlot(2));
}

TEST_F(KvCfgStoreFault, ExclusivelyLockedStoreGives25004)
{
    MakeStoreAndComponent();
    CScopedVariable timeout("VH_KVCFG_BUSY_TIMEOUT_MS", "100");
    COtherConnection other(m_Fixture.GetStorePath());
    // With exclusive locking mode and a written exclusive transaction the file is shut to readers
    // too, so Connect itself fails.
    ASSERT_TRUE(other.Run("PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other.Run("UPDATE AdvancedSettings SET Value = 'engine' WHERE Slot = 2"));
    EXPECT_EQ(25004, ConnectCode());
    m_Store->Disconnect();
}

TEST_F(KvCfgStoreFault, StoreWithoutWriteAccessGives25201)
{
    // CI runs as root, who may write anything: the probe runs as an unprivileged account.
    MakeStoreAndComponent();
    // The hive files become readable for every account, so the unprivileged probe can look up its
    // settings and registration.
    for (const char* hive : {"HKCU", "HKCR", "HKLM"})
        chmod(m_Fixture.GetRoots().GetHivePath(hive).c_str(), 0644);
    // The probe and the component it loads, where the account can reach them wherever the
    // build folder lies.
    const std::string bin = m_Fixture.GetRoots().GetSystemRoot() + "/bin";
    std::filesystem::create_directories(bin);
    for (const char* file : {"kvstore_probe", "VhKvCfg.dll"})
        std::filesystem::copy_file(CStoreFixture::GetBinDir() + "/" + file, bin + "/" + file);
    // The component is registered at the copied path; HKCR is opened up again afterwards so its
    // mode is 0644 whatever the registration left.
    ASSERT_TRUE(m_Fixture.RegisterComponent(bin + "/VhKvCfg.dll"));
    chmod(m_Fixture.GetRoots().GetHivePath("HKCR").c_str(), 0644);
    std::string folder = m_Fixture.GetDataFolder();
    struct SCase
    {
        const char* label;
        mode_t folderMode;
        mode_t fileMode;
    };
    // In the first case folder and file are readable but writable only by the owner; in the second
    // only owner and group have bits, so account 65534 cannot enter at all.
    const SCase cases[] = {
        {"readable only", 0755, 0644},
        {"no access at all", 0770, 0660},
    };
    const std::string before = ReadFile(m_Fixture.GetStorePath());
    for (const SCase& c : cases)
    {
        chmod(folder.c_str(), c.folderMode);
        chmod((folder + "/Configuration").c_str(), c.folderMode);
        chmod(m_Fixture.GetStorePath().c_str(), c.fileMode);
        // setpriv sets real and effective user and group to 65534 and drops supplementary groups
        // before starting the probe, which runs connect, set-slot 1 "x" and disconnect and prints
        // each call's code.
        SProgramRun run = CStoreFixture::RunProgram(
            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", bin + "/kvstore_probe",
             "connect", "set-slot", "1", "x", "disconnect"});
        EXPECT_EQ(0, run.exitCode) << c.label << run.err;
        // After the refused Connect, set-slot gets the not-connected code and Disconnect without a
        // bracket answers 0.
        EXPECT_EQ("connect=25201\nset-slot=25005\ndisconnect=0\n", run.out) << c.label;
        EXPECT_EQ(before, ReadFile(m_Fixture.GetStorePath())) << c.label;
    }
}

TEST_F(KvCfgStoreFault, AFailedCommitNamesTheTableWrittenLast)
{
    MakeStoreAndComponent();
    // Two folders whose stored parents the tree text contradicts: the parents update writes.
    const std::string nodes = m_Fixture.GetRoots().GetSystemRoot() + "/nodes.txt";
    std::ofstream(nodes) << "id=1 kind=1 name=Root parent=0\nid=2 kind=1 name=A parent=1\n"
                            "id=3 kind=1 name=B parent=1\n";
    ASSERT_EQ(0, m_Fixture.RunKvcfg({"import", nodes}).exitCode);
    // "1=3;3=2" makes node 3 the first child of node 1 and node 2 the first child of node 3, so
    // node 2's stored parent 1 disagrees and UpdateParents has a row to write.
    ASSERT_EQ(0, m_Fixture.RunKvcfg({"set-tree", "1=3;3=2"}).exitCode);
    const std::string treeBefore = m_Fixture.RunKvcfg({"dump-nodes"}).out;
    struct SCase
    {
        const char* label;
        std::function<void()> write;
        LONG code;
    };
    const SCase cases[] = {
        {"a slot", [this] { SetSlotInBracket(3, "lost"); }, 25196},
        {"a Web View record",
         [this]
         {
             CComVariant record;
             m_Store->GetWebViewRecord(0, record.Receive());
             auto* webView = record.GetDispatch<IKvWebViewRecord>();
             webView->put_Name(CComBstr::FromUtf8("lost").Get());
             m_Store->PutWebViewRecord(&record.Get());
         },
         25147},
        {"the parents", [this] { m_Store->UpdateParents(); }, 25022},
    };
    // Each case opens a bracket and makes one write that succeeds; the commit in Disconnect then
    // meets the 1 KiB limit, and the code returned is the write code of that case's table.
    for (const SCase& c : cases)
    {
        ASSERT_EQ(0, ConnectCode()) << c.label;
        c.write();
        ASSERT_EQ(0, LastCode()) << c.label;
        {
            // The limit covers only Disconnect, so the kvcfg runs that check the result are not
            // held by it.
            const CFileSizeLimit full;
            m_Store->Disconnect();
        }
        EXPECT_EQ(c.code, LastCode()) << c.label;
    }
    // The slot, the Web View name and the node dump all show none of the three writes.
    EXPECT_EQ("", KvcfgSlot(3));
    EXPECT_EQ(std::string::npos, WebViewName(0).find("lost"));
    EXPECT_EQ(treeBefore, m_Fixture.RunKvcfg({"dump-nodes"}).out);
}

TEST_F(KvCfgStoreFault, WritesReachOthersOnlyAtDisconnect)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    SetSlotInBracket(3, "new");
    ASSERT_EQ(0, LastCode());
    EXPECT_EQ("new", GetSlot(3)) << "the bracket sees its own writes";
    EXPECT_EQ("", KvcfgSlot(3)) << "another process does not, yet";
    // The commit happens in Disconnect; only after it does kvcfg see the value.
    m_Store->Disconnect();
    EXPECT_EQ(0, LastCode());
    EXPECT_EQ("new", KvcfgSlot(3));
}

TEST_F(KvCfgStoreFault, AFailedWriteStoresNothingOfItsBracket)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    SetSlotInBracket(1, "first");
    // A null VARIANT is refused as an argument, which leaves the transaction open, so slot 2 can
    // still be written.
    m_Store->PutWebViewRecord(nullptr);
    EXPECT_EQ(25001, LastCode()) << "refused before writing: the bracket goes on";
    SetSlotInBracket(2, "second");
    EXPECT_EQ(0, LastCode());
    // Slot 11 is out of range; this failure, unlike the argument refusal, ends the bracket's
    // writing: later writes fail too and Disconnect commits nothing, not even slots 1 and 2.
    SetSlotInBracket(11, "refused");
    EXPECT_EQ(25196, LastCode());
    SetSlotInBracket(3, "after");
    EXPECT_EQ(25196, LastCode()) << "the bracket stores nothing more";
    m_Store->Disconnect();
    EXPECT_EQ(25196, LastCode());
    for (int slot : {1, 2, 3})
        EXPECT_EQ("", KvcfgSlot(slot)) << slot;

    // The next bracket starts afresh.
    ASSERT_EQ(0, ConnectCode());
    // A new Connect after the failed bracket writes and commits normally.
    SetSlotInBracket(1, "again");
    m_Store->Disconnect();
    EXPECT_EQ(0, LastCode());
    EXPECT_EQ("again", KvcfgSlot(1));
}

TEST_F(KvCfgStoreFault, ReleaseWithoutDisconnectStoresNothing)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    SetSlotInBracket(1, "lost");
    // The component loses its last reference without Disconnect, and its pending write must not
    // reach the file.
    m_Store.Release();
    EXPECT_EQ("", KvcfgSlot(1));
}

TEST_F(KvCfgStoreFault, CrashInsideTheBracketLeavesTheStoreAsItWas)
{
    MakeStoreAndComponent();
    // The probe's command line: connect, set-slot 1 new1, put-webview 0 NewView, set-slot 2 new2,
    // update-parents and disconnect, four write calls in all.
    const std::vector<std::string> steps = {CStoreFixture::GetBinDir() + "/kvstore_probe",
                                            "connect",
                                            "set-slot",
                                            "1",
                                            "new1",
                                            "put-webview",
                                            "0",
                                            "NewView",
                                            "set-slot",
                                            "2",
                                            "new2",
                                            "update-parents",
                                            "disconnect"};
    // Four write calls: a crash after any of them commits nothing.
    for (int abortAfter = 1; abortAfter <= 4; ++abortAfter)
    {
        // env sets VH_KVCFG_ABORT_AFTER_WRITES to 1 through 4 for the probe; the expected exit
        // code is 128 plus SIGABRT.
        std::vector<std::string> command = {"env", "VH_KVCFG_ABORT_AFTER_WRITES=" +
                                                       std::to_string(abortAfter)};
        command.insert(command.end(), steps.begin(), steps.end());
        SProgramRun run = CStoreFixture::RunProgram(command);
        EXPECT_EQ(128 + SIGABRT, run.exitCode) << abortAfter << run.out << run.err;
        EXPECT_EQ("", KvcfgSlot(1)) << abortAfter;
        EXPECT_EQ("", KvcfgSlot(2)) << abortAfter;
        // WebViewName keeps the quotes, so an unchanged empty name reads as two quote characters.
        EXPECT_EQ("\"\"", WebViewName(0)) << abortAfter;
    }
    // Without the variable the same steps reach Disconnect, and all three written values land.
    SProgramRun run = CStoreFixture::RunProgram(steps);
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
    EXPECT_EQ("new1", KvcfgSlot(1));
    EXPECT_EQ("new2", KvcfgSlot(2));
    EXPECT_EQ("NewView", WebViewName(0));
}

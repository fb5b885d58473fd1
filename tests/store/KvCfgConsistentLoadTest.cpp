// The engine writes the store while the tool runs. A load must see one committed state of it:
// a mix of two states would be shown, and a later save would store it.

#include "components/vhkvcfg/KvCfgAdmin.h"
#include "components/vhkvcfg/KvNodeFields.h"
#include "model/KvNode.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
// 20 Web Views, 200 nodes with node 1 as their parent, and 300 loads, each of which reads both the
// Web Views and the node tree.
constexpr int kWebViews = 20;
constexpr int kNodes = 200;
constexpr int kLoads = 300;

// The statements that switch the store to a state in one transaction; text is how the
// database writes a text value from an SQL text expression.
std::string MakeSwitchSql(const std::string& state, const char* text)
{
    // RefreshSecs 30 marks state A and 40 state B, so a load can tell the state from the Web
    // Access slot as well as from the names.
    const std::string refresh = state == "A" ? "30" : "40";
    // Puts the SQL expression in place of the first '@' of text: with "convert_to(@, 'UTF8')" and
    // "'A ' || Number" it gives convert_to('A ' || Number, 'UTF8'); with "@" it gives the
    // expression alone.
    auto value = [text](const std::string& expression)
    {
        std::string sql = text;
        return sql.replace(sql.find('@'), 1, expression);
    };
    // Every name starts with the state letter and a space, so a name's first character tells which
    // state wrote it.
    return "UPDATE WebViews20 SET Name = " + value("'" + state + " ' || Number") +
           " WHERE Number < " + std::to_string(kWebViews) +
           ";"
           "UPDATE AdvancedSettings SET Value = " +
           value("'Enabled:=1;;RefreshSecs:=" + refresh + ";;URL:=;;DefHtmlFile:='") +
           " WHERE Slot = 10;"
           "UPDATE Nodes SET Name = " +
           value("'" + state + " ' || Id") + ";";
}

// Another connection that switches the store between two complete states, "A" and "B", as
// fast as it can: Web View names, the Web Access slot and the node names change together.
class CStateSwitcher
{
public:
    // Opens its own connection to the same store, Postgres or SQLite, so its writes compete with
    // the loads of m_Cfg; only one of m_pg and m_db is opened.
    explicit CStateSwitcher(const CStoreFixture& fixture)
    {
        if (fixture.GetBackend() == EStoreBackend::Postgres)
        {
            m_pg = PQconnectdb(fixture.GetConnection().c_str());
            return;
        }
        sqlite3_open(fixture.GetStorePath().c_str(), &m_db);
        // Waits up to 5000 ms on a lock rather than failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 5000);
    }
    // Stop joins the writer thread before the connections are closed, so no write runs on a closed
    // handle.
    ~CStateSwitcher()
    {
        Stop();
        sqlite3_close(m_db);
        PQfinish(m_pg);
    }
    CStateSwitcher(const CStateSwitcher&) = delete;
    CStateSwitcher& operator=(const CStateSwitcher&) = delete;

    // Runs all three updates in one transaction and returns whether it committed; a failed write
    // is not counted.
    bool Write(const std::string& state)
    {
        if (m_pg != nullptr)
        {
            // The database keeps texts as bytes.
            const std::string sql =
                "BEGIN;" + MakeSwitchSql(state, "convert_to(@, 'UTF8')") + "COMMIT;";
            PGresult* result = PQexec(m_pg, sql.c_str());
            const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
            PQclear(result);
            return done;
        }
        // BEGIN IMMEDIATE takes the write lock at the start of the transaction instead of at its
        // first update.
        const std::string sql = "BEGIN IMMEDIATE;" + MakeSwitchSql(state, "@") + "COMMIT;";
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Writes B, A, B, ... until Stop, starting with B because the test has already written A.
    void Start()
    {
        m_thread = std::thread(
            [this]
            {
                for (int round = 0; !m_stop; ++round)
                    if (Write(round % 2 == 0 ? "B" : "A"))
                        ++m_switches;
            });
    }
    // The loop checks m_stop before each write, so Stop waits for at most the write under way.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int GetSwitches() const { return m_switches; }

private:
    sqlite3* m_db = nullptr;
    PGconn* m_pg = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_switches{0};
};

// The state a load saw: "A", "B", or "mixed".
std::string StateOfWebViews(const CKvWebView20Settings& settings)
{
    std::set<std::string> states;
    states.insert(settings.RefreshSecs == 30 ? "A" : settings.RefreshSecs == 40 ? "B" : "?");
    // GetFirst and GetNext move the list's cursor, which needs a non-const list.
    CVhcList& webViews = const_cast<CVhcList&>(settings.WebViews);
    for (CVhcBase* item = webViews.GetFirst(); item != nullptr; item = webViews.GetNext())
        states.insert(std::string(static_cast<CKvWebView20*>(item)->Name.GetText(), 1));
    if (webViews.GetCount() != kWebViews)
        states.insert("?");
    return states.size() == 1 ? *states.begin() : "mixed";
}

// Every node but the root hangs under node 1, so a whole tree has kNodes - 1 children; a child
// with Kind 0 counts as "?".
std::string StateOfTree(const CKvNode* root)
{
    std::set<std::string> states;
    int count = 0;
    for (const CKvNode* node = root->Cfg.Child.Node; node != nullptr; node = node->Cfg.Next.Node)
    {
        states.insert(node->Cfg.Function.Kind == 0 ? "?" : std::string(node->Cfg.Name, 1));
        ++count;
    }
    states.insert(std::string(root->Cfg.Name, 1));
    if (count != kNodes - 1)
        states.insert("?");
    return states.size() == 1 ? *states.begin() : "mixed";
}

class KvCfgConsistentLoadTest : public CKvCfgBackendStoreTest
{
protected:
    // Builds node 1 with parent 0 and nodes 2 to 200 under it, and adds the ids from 3 on to the
    // tree text.
    void SetUp() override
    {
        MakeStoreAndOpen();
        std::vector<SKvNodeRow> rows;
        std::string tree = "1=2;2=0";
        for (int id = 1; id <= kNodes; ++id)
        {
            SKvNodeRow row;
            row.values[KV_NODE_ID] = std::to_string(id);
            row.values[KV_NODE_KIND] = "1";
            row.parentId = id == 1 ? 0 : 1;
            rows.push_back(row);
            if (id > 2)
                tree += "," + std::to_string(id);
        }
        CKvCfgAdmin admin;
        // A separate admin connection replaces the nodes before any load or switch runs.
        ASSERT_EQ(admin.OpenStore(m_Fixture.GetDataFolder()), 0);
        ASSERT_EQ(admin.ReplaceNodes(rows, tree), 0);
    }
};

TEST_P(KvCfgConsistentLoadTest, EveryLoadSeesOneCommittedState)
{
    CStateSwitcher switcher(m_Fixture);
    // Puts the store in one whole state before the switching starts, so every load can only see A
    // or B.
    ASSERT_TRUE(switcher.Write("A"));
    switcher.Start();
    std::map<std::string, int> webViewStates;
    std::map<std::string, int> treeStates;
    for (int load = 0; load < kLoads; ++load)
    {
        CKvWebView20Settings settings;
        ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
        ++webViewStates[StateOfWebViews(settings)];
        CKvNode* root = nullptr;
        ASSERT_EQ(0, m_Cfg.LoadNodeTree(root, 1, 0));
        ++treeStates[StateOfTree(root)];
        m_Cfg.ReleaseTree(root, 0);
    }
    switcher.Stop();
    // The streamed count uses operator[] only when the expectation fails.
    EXPECT_EQ(webViewStates.count("mixed"), 0u) << webViewStates["mixed"];
    EXPECT_EQ(treeStates.count("mixed"), 0u) << treeStates["mixed"];
    // With too few switches during the loads, the absence of "mixed" would show nothing, so at
    // least kLoads / 10, here 30, commits are required.
    EXPECT_GT(switcher.GetSwitches(), kLoads / 10) << "the store changed during the loads";
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgConsistentLoadTest, AllStoreBackends(), StoreBackendName);
} // namespace

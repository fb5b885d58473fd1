// The administration interface: what it writes verbatim reaches the program's side unchanged.

#include "tests/components/ComponentTestBase.h"

#include "components/vhkvcfg/KvCfgAdmin.h"
#include "tests/support/PrivatePostgres.h"

// Every case runs on a store file and on a PostgreSQL database.
class KvCfgAdmin : public testing::WithParamInterface<EStoreBackend>, public CComponentTest
{
protected:
    // GetParam gives the backend the suite was instantiated with, and the base fixture is built
    // for it.
    KvCfgAdmin() : CComponentTest(GetParam()) {}

    void SetUp() override
    {
        CComponentTest::SetUp();
        if (GetParam() == EStoreBackend::Postgres)
        {
            std::string name, error;
            // Each PostgreSQL case gets a fresh database; an empty connection text means it could
            // not be made.
            m_Connection = CPrivatePostgres::Get().CreateDatabase(name, error);
            ASSERT_NE("", m_Connection) << error;
        }
        // The store must exist before the component is created. CreateStore relies on m_Connection
        // already being set.
        ASSERT_EQ(0, CreateStore());
        MakeComponent();
    }

    // The store of the data folder, in a file or in the test's database.
    int CreateStore()
    {
        // An empty connection selects a store file in the data folder; otherwise the store goes
        // into the test's database. Both use configuration version 861.
        return m_Connection.empty()
                   ? m_Admin.CreateStore(m_Fixture.GetDataFolder(), "861")
                   : m_Admin.CreateDatabaseStore(m_Fixture.GetDataFolder(), m_Connection, "861");
    }

    static SKvNodeRow Node(const std::string& id, const std::string& name)
    {
        // Only the id and the name are set; every other value keeps its default.
        SKvNodeRow row;
        row.values[KV_NODE_ID] = id;
        row.values[KV_NODE_NAME] = name;
        return row;
    }

    CKvCfgAdmin m_Admin;
    std::string m_Connection;
};

TEST_P(KvCfgAdmin, NodesAreWrittenAsGivenAndInOrder)
{
    ASSERT_EQ(0, m_Admin.AddNode(Node("7", "first")));
    // A repeated id is accepted and kept as a second row.
    ASSERT_EQ(0, m_Admin.AddNode(Node("7", "repeated id")));
    SKvNodeRow bad = Node("8", "bad");
    bad.values[KV_NODE_KIND] = "folder";
    // A node of kind folder is rejected with 25024 and not written, so two rows remain.
    EXPECT_EQ(25024, m_Admin.AddNode(bad));

    std::vector<SKvNodeRow> rows;
    ASSERT_EQ(0, m_Admin.ReadNodes(rows));
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("repeated id", rows[1].values[KV_NODE_NAME]);

    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    // The component walks the same nodes in the order they were added.
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    for (const char* expected : {"first", "repeated id"})
    {
        auto* node = record.GetDispatch<IKvNodeRecord>();
        ASSERT_NE(nullptr, node) << expected;
        CComBstr name;
        node->get_Name(name.Receive());
        EXPECT_EQ(expected, name.ToUtf8());
        // Each step replaces the record. The step after the last node sets the code 25021 checked
        // below.
        m_Store->GetNextNode(record.Receive());
    }
    EXPECT_EQ(25021, LastCode());
    m_Store->Disconnect();
}

TEST_P(KvCfgAdmin, WebViewRecordsKeepStoredBooleans)
{
    SKvWebViewRow row;
    row.number = 3;
    // Booleans are kept as stored: 5 reads back as 5, and -1 reads as VARIANT_TRUE.
    row.enabled = 5;
    row.showInIndex = -1;
    row.name = "Stored by the engine";
    ASSERT_EQ(0, m_Admin.WriteWebView(row));
    row.number = 128;
    // Record numbers run from 0 to 127, so 128 is rejected with 25147.
    EXPECT_EQ(25147, m_Admin.WriteWebView(row));

    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    m_Store->GetWebViewRecord(3, record.Receive());
    auto* webView = record.GetDispatch<IKvWebViewRecord>();
    ASSERT_NE(nullptr, webView);
    VARIANT_BOOL enabled = 0, shown = 0;
    webView->get_Enabled(&enabled);
    webView->get_ShowInIndex(&shown);
    EXPECT_EQ(5, enabled);
    EXPECT_EQ(VARIANT_TRUE, shown);
    m_Store->Disconnect();

    std::vector<SKvWebViewRow> rows;
    ASSERT_EQ(0, m_Admin.ReadWebViews(rows));
    // ReadWebViews returns all 128 records indexed by number, so rows[3] is record 3.
    ASSERT_EQ(128u, rows.size());
    EXPECT_EQ("Stored by the engine", rows[3].name);
}

TEST_P(KvCfgAdmin, ReadingWebViewsNeedsAll128Records)
{
    // Removing record 5 leaves 127 records. ReadWebViews reports this as 25146 rather than
    // returning a short list.
    const char* sql = "DELETE FROM WebViews20 WHERE Number = 5";
    std::string error;
    if (GetParam() == EStoreBackend::Postgres)
        ASSERT_TRUE(CPrivatePostgres::Get().RunSql(m_Connection, sql, error)) << error;
    else
        ASSERT_TRUE(RunStoreSql(sql));
    std::vector<SKvWebViewRow> rows;
    EXPECT_EQ(25146, m_Admin.ReadWebViews(rows));
}

TEST_P(KvCfgAdmin, WebViewRecordsAreWrittenAllOrNone)
{
    SKvWebViewRow first;
    first.number = 3;
    first.name = "first";
    SKvWebViewRow outside = first;
    outside.number = 128;
    // One out-of-range record fails the whole batch, so record 3 is still unnamed afterwards.
    EXPECT_EQ(25147, m_Admin.WriteWebViews({first, outside}));
    std::vector<SKvWebViewRow> rows;
    ASSERT_EQ(0, m_Admin.ReadWebViews(rows));
    EXPECT_EQ("", rows[3].name);

    SKvWebViewRow second = first;
    second.number = 127;
    second.name = "second";
    ASSERT_EQ(0, m_Admin.WriteWebViews({first, second}));
    ASSERT_EQ(0, m_Admin.ReadWebViews(rows));
    EXPECT_EQ("first", rows[3].name);
    EXPECT_EQ("second", rows[127].name);
}

// The walk keeps the state it started in while another connection replaces every node.
TEST_P(KvCfgAdmin, NodeWalkSeesOneStateAndStopsWhenAsked)
{
    ASSERT_EQ(0, m_Admin.ReplaceNodes({Node("1", "old 1"), Node("2", "old 2"), Node("3", "old 3")},
                                      "1=2,3"));
    CKvCfgAdmin other;
    // A second admin object opens the same store as a separate connection.
    ASSERT_EQ(0, other.OpenStore(m_Fixture.GetDataFolder()));
    std::vector<std::string> names;
    EXPECT_EQ(0, m_Admin.WalkNodes(
                     [&](const SKvNodeRow& row)
                     {
                         if (names.empty())
                         {
                             // While the walk is on its first node, the other connection replaces
                             // all the nodes with one new node.
                             EXPECT_EQ(0, other.ReplaceNodes({Node("5", "new 5")}, "5=0"));
                         }
                         names.push_back(row.values[KV_NODE_NAME]);
                         return true;
                     }));
    // The walk still yields the three nodes it started with.
    EXPECT_EQ((std::vector<std::string>{"old 1", "old 2", "old 3"}), names);

    std::vector<SKvNodeRow> rows;
    ASSERT_EQ(0, m_Admin.ReadNodes(rows));
    // A fresh read after the walk sees only the replacement.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("new 5", rows[0].values[KV_NODE_NAME]);

    ASSERT_EQ(0, other.ReplaceNodes({Node("1", "a"), Node("2", "b"), Node("3", "c")}, ""));
    names.clear();
    EXPECT_EQ(0, m_Admin.WalkNodes(
                     [&](const SKvNodeRow& row)
                     {
                         names.push_back(row.values[KV_NODE_NAME]);
                         // Returning false stops the walk, here after the second name.
                         return names.size() < 2;
                     }));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), names);
    // The stopped walk left no read open: a write of this connection goes through.
    EXPECT_EQ(0, m_Admin.SetTreeText("1=2"));
}

TEST_P(KvCfgAdmin, NeedsAnOpenStore)
{
    // After CloseStore every operation returns 25005 until a store is opened again.
    m_Admin.CloseStore();
    std::string text;
    std::vector<SKvNodeRow> nodes;
    SKvMetaRow meta;
    EXPECT_EQ(25005, m_Admin.GetSlot(1, text));
    EXPECT_EQ(25005, m_Admin.SetSlot(1, "x"));
    EXPECT_EQ(25005, m_Admin.ReadNodes(nodes));
    EXPECT_EQ(25005, m_Admin.WalkNodes([](const SKvNodeRow&) { return true; }));
    std::vector<SKvWebViewRow> webViews;
    EXPECT_EQ(25005, m_Admin.ReadWebViews(webViews));
    EXPECT_EQ(25005, m_Admin.WriteWebViews(webViews));
    EXPECT_EQ(25005, m_Admin.ReadMeta(meta));
    EXPECT_EQ(25005, m_Admin.GetTreeText(text));
    EXPECT_EQ(25005, m_Admin.SetTreeText("1=2"));
    // Opening a folder that holds no store gives 25007.
    EXPECT_EQ(25007, m_Admin.OpenStore(m_Fixture.GetDataFolder() + "/none"));
    EXPECT_EQ(25004, CreateStore()) << "an existing store is never replaced";
    ASSERT_EQ(0, m_Admin.OpenStore(m_Fixture.GetDataFolder()));
    ASSERT_EQ(0, m_Admin.ReadMeta(meta));
    // The reopened store still reports version 861, as it was created in SetUp.
    EXPECT_EQ("861", meta.configVersion);
}

// Each test runs once per backend from AllStoreBackends, named by StoreBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, KvCfgAdmin, AllStoreBackends(), StoreBackendName);

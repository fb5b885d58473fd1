// The component's operations through CoCreateInstance and the interfaces, on stores made by
// kvcfg.

#include "tests/components/ComponentTestBase.h"
#include "tests/components/NodeGetters.h"

#include "platform/Registry.h"

#include <algorithm>
#include <functional>

namespace
{
// A node line in kvcfg's import format that sets every property to a value of its own.
std::string FullNodeLine(int id, int parent, std::vector<std::string>& values)
{
    // values starts from the defaults of every field, then each field gets a distinct value that
    // is both appended to the line and stored at its index, so the caller knows exactly what
    // import should give back. Numbers are -1000 * id - field, e.g. -7012 for id 7 and field 12;
    // flags are "1" on odd field indices; texts join the field name, a two-byte UTF-8 character
    // and the id.
    values = MakeDefaultNodeValues();
    // The parent comes first; every field follows, so none is left at its default by the import.
    std::string line = "parent=" + std::to_string(parent);
    for (int field = 0; field < KV_NODE_FIELD_COUNT; ++field)
    {
        const SKvNodeField& info = GetNodeField(field);
        std::string value;
        // Id and kind are fixed: the id must match the number the caller passes, and every node is
        // made kind 1.
        if (field == KV_NODE_ID)
            value = std::to_string(id);
        else if (field == KV_NODE_KIND)
            value = "1";
        else if (info.kind == EKvFieldKind::Number)
            value = std::to_string(-1000 * id - field);
        else if (info.kind == EKvFieldKind::Flag)
            value = field % 2 ? "1" : "0";
        else
            value = std::string(info.name) + "-\xC3\xA4-" + std::to_string(id);
        values[field] = value;
        line += std::string(" ") + info.name + "=" + value;
    }
    return line + "\n";
}

void ExpectEveryProperty(IKvNodeRecord& node, const std::vector<std::string>& expected)
{
    // Each getter table entry pairs a member pointer with its field index; numbers compare as
    // their decimal text, flags as VARIANT_TRUE exactly when the expected text is "1", texts after
    // conversion to UTF-8.
    for (const auto& getter : g_numberGetters)
    {
        LONG value = 0;
        (node.*getter.get)(&value);
        EXPECT_EQ(expected[getter.field], std::to_string(value)) << GetNodeField(getter.field).name;
    }
    for (const auto& getter : g_flagGetters)
    {
        VARIANT_BOOL value = 0;
        (node.*getter.get)(&value);
        EXPECT_EQ(expected[getter.field] == "1" ? VARIANT_TRUE : VARIANT_FALSE, value)
            << GetNodeField(getter.field).name;
    }
    for (const auto& getter : g_textGetters)
    {
        CComBstr value;
        (node.*getter.get)(value.Receive());
        EXPECT_EQ(expected[getter.field], value.ToUtf8()) << GetNodeField(getter.field).name;
    }
}
} // namespace

// Every case runs on a store file and on a PostgreSQL database.
class KvCfgStore : public testing::WithParamInterface<EStoreBackend>, public CComponentTest
{
protected:
    // GetParam picks the backend the base fixture builds the store on.
    KvCfgStore() : CComponentTest(GetParam()) {}

    // Writes the text to nodes.txt under the system root and runs kvcfg import on it; an ASSERT
    // inside a void helper returns only from the helper, so the calling test goes on.
    void Import(const std::string& nodeText)
    {
        std::string path = m_Fixture.GetRoots().GetSystemRoot() + "/nodes.txt";
        WriteFile(path, nodeText);
        SProgramRun run = m_Fixture.RunKvcfg({"import", path});
        ASSERT_EQ(0, run.exitCode) << run.err;
    }
    // The record's name, or the code of reading it.
    std::string WebViewName(LONG number)
    {
        CComVariant record;
        m_Store->GetWebViewRecord(number, record.Receive());
        auto* webView = record.GetDispatch<IKvWebViewRecord>();
        if (LastCode() != 0 || webView == nullptr)
            return "code " + std::to_string(LastCode());
        CComBstr name;
        webView->get_Name(name.Receive());
        return name.ToUtf8();
    }
    // How the store file holds the parents of nodes 4 and 9.
    std::string StoredParentTypes()
    {
        // Opens the store file directly and gives typeof(ParentId) for nodes 4 and 9 in Id order
        // joined by a space, such as "integer integer"; it stays empty if any step fails.
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        std::string types;
        if (sqlite3_open(m_Fixture.GetStorePath().c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT group_concat(typeof(ParentId), ' ') FROM "
                               "(SELECT ParentId FROM Nodes WHERE Id IN (4, 9) ORDER BY Id)",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            types = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // sqlite3_finalize and sqlite3_close accept null, so cleanup runs whichever step failed.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return types;
    }
    // Reads, renames and writes back one record; it needs an open bracket and asserts success.
    void PutWebViewName(LONG number, const std::string& name)
    {
        CComVariant record;
        m_Store->GetWebViewRecord(number, record.Receive());
        auto* webView = record.GetDispatch<IKvWebViewRecord>();
        ASSERT_NE(nullptr, webView);
        webView->put_Name(CComBstr::FromUtf8(name).Get());
        m_Store->PutWebViewRecord(&record.Get());
        ASSERT_EQ(0, LastCode());
    }
};

TEST_P(KvCfgStore, MetaRecordCarriesTheVersionText)
{
    // Each version text gets its own fixture and component, and the meta record must carry it
    // unchanged, including empty, negative and trailing-space texts, with the other three fields
    // at "", 0 and "0".
    for (const std::string version : {"861", "860", "", "-5", "861 "})
    {
        CStoreFixture fixture(GetParam());
        ASSERT_TRUE(fixture.CreateStore(version)) << version;
        CComPtr<IKvCfgStore> store;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IKvCfgStore, store.ReceiveVoid()));
        store->Connect();
        CComVariant record;
        store->GetMetaRecord(record.Receive());
        // Starts at -1 so that an output the call never set would show.
        LONG code = -1;
        store->GetLastErrorCode(&code);
        EXPECT_EQ(0, code) << version;
        auto* meta = record.GetDispatch<IKvMetaRecord>();
        ASSERT_NE(nullptr, meta) << version;
        CComBstr text, text2, text3;
        LONG number = -1;
        meta->get_ConfigVersion(text.Receive());
        meta->get_Text2(text2.Receive());
        meta->get_Number(&number);
        meta->get_Text3(text3.Receive());
        EXPECT_EQ(version, text.ToUtf8());
        EXPECT_EQ("", text2.ToUtf8());
        EXPECT_EQ(0, number);
        EXPECT_EQ("0", text3.ToUtf8());
        store->Disconnect();
    }
}

TEST_P(KvCfgStore, SlotsRoundTripAnyText)
{
    MakeStoreAndComponent();
    // Ten texts for slots 1 to 10: an embedded NUL kept by the length-8 constructor, a four-byte
    // UTF-8 sequence, CR LF and tab, 200000 characters and SQL-like text. The literal is split so
    // the "e" after \x9F is not read as another hex digit.
    const std::string texts[] = {
        "UncertainAsError:=1;;UncertainAsSuccess:=0",
        "HttpLib:=c:\\lib\\http.dll",
        "",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD",
        std::string("with\0nul", 8),
        "line\r\nbreak\ttab",
        std::string(200000, 'z'),
        "'; DROP TABLE AdvancedSettings; --",
        "Enabled:=1;;RefreshSecs:=60;;URL:=http://x/;;DefHtmlFile:=index.htm",
        "last",
    };
    ASSERT_EQ(0, ConnectCode());
    for (int slot = 1; slot <= 10; ++slot)
    {
        m_Store->SetAdvancedSetting(slot, CComBstr::FromUtf8(texts[slot - 1]).Get());
        EXPECT_EQ(0, LastCode()) << slot;
    }
    m_Store->Disconnect();
    EXPECT_EQ(0, LastCode());
    // A new bracket reads them back, so the texts come from the committed store, not from the
    // bracket that wrote them.
    ASSERT_EQ(0, ConnectCode());
    for (int slot = 1; slot <= 10; ++slot)
    {
        EXPECT_EQ(texts[slot - 1], GetSlot(slot)) << slot;
        EXPECT_EQ(0, LastCode()) << slot;
    }
    m_Store->Disconnect();
    EXPECT_EQ(texts[1], KvcfgSlot(2)) << "kvcfg reads the same bytes";
}

TEST_P(KvCfgStore, SlotNumbersOutsideOneToTenAreRefused)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    // For 0, 11 and -1 reading answers 25195 and leaves the output null, writing answers 25196.
    for (LONG slot : {0, 11, -1})
    {
        CComBstr text;
        m_Store->GetAdvancedSetting(slot, text.Receive());
        EXPECT_EQ(25195, LastCode()) << slot;
        EXPECT_EQ(nullptr, text.Get()) << slot;
        m_Store->SetAdvancedSetting(slot, CComBstr::FromUtf8("x").Get());
        EXPECT_EQ(25196, LastCode()) << slot;
    }
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, BadBytesStoredByOthersArriveReplaced)
{
    MakeStoreAndComponent();
    // kvcfg stores "a" followed by byte 0xFF, which is not valid UTF-8; the component hands back
    // two UTF-16 units, the second U+FFFD.
    SProgramRun run = m_Fixture.RunKvcfg({"set-slot", "4", "a\xFF"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    ASSERT_EQ(0, ConnectCode());
    CComBstr text;
    m_Store->GetAdvancedSetting(4, text.Receive());
    ASSERT_EQ(2u, text.Length());
    EXPECT_EQ(0xFFFD, text.Get()[1]);
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, HoldsExactly128WebViewRecords)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    // Numbers 0 to 127 each read and write back; 128, -1 and 1000 answer 25146 and leave the
    // record VT_EMPTY.
    for (LONG number = 0; number < 128; ++number)
    {
        CComVariant record;
        m_Store->GetWebViewRecord(number, record.Receive());
        ASSERT_EQ(0, LastCode()) << number;
        auto* webView = record.GetDispatch<IKvWebViewRecord>();
        ASSERT_NE(nullptr, webView) << number;
        webView->put_Name(CComBstr::FromUtf8("View " + std::to_string(number)).Get());
        m_Store->PutWebViewRecord(&record.Get());
        ASSERT_EQ(0, LastCode()) << number;
    }
    for (LONG number : {128, -1, 1000})
    {
        CComVariant record;
        m_Store->GetWebViewRecord(number, record.Receive());
        EXPECT_EQ(25146, LastCode()) << number;
        EXPECT_EQ(VT_EMPTY, record.Get().vt) << number;
    }
    m_Store->Disconnect();
    SProgramRun run = m_Fixture.RunKvcfg({"list-webviews"});
    ASSERT_EQ(0, run.exitCode);
    // kvcfg lists one line per record, so 128 newlines mean exactly 128 records.
    EXPECT_EQ(128, std::count(run.out.begin(), run.out.end(), '\n'));
    EXPECT_NE(std::string::npos,
              run.out.find("number=127 Enabled=0 ShowInIndex=0 Name=\"View 127\""));
}

// The records come from one read per transaction; each read must still show what the bracket
// sees: its own writes, and another program's once the bracket writes or a new one begins.
TEST_P(KvCfgStore, WebViewRecordsShowWhatTheBracketSees)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    EXPECT_EQ("", WebViewName(7));
    // The row changes from outside the component while its bracket is open.
    ASSERT_TRUE(RunStoreSql("UPDATE WebViews20 SET Name = 'other' WHERE Number = 7"));
    EXPECT_EQ("", WebViewName(7)); // the reads up to the first write see one state
    PutWebViewName(3, "mine");
    EXPECT_EQ("mine", WebViewName(3));
    EXPECT_EQ("other", WebViewName(7)); // the write started from the newest state
    PutWebViewName(3, "mine again");
    EXPECT_EQ("mine again", WebViewName(3));
    m_Store->Disconnect();
    // A change made between brackets shows in the next bracket, alongside the record this bracket
    // committed.
    ASSERT_TRUE(RunStoreSql("UPDATE WebViews20 SET Name = 'later' WHERE Number = 9"));
    ASSERT_EQ(0, ConnectCode());
    EXPECT_EQ("later", WebViewName(9));
    EXPECT_EQ("mine again", WebViewName(3));
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, AMissingWebViewRecordFailsAloneAndItsNeighboursRead)
{
    MakeStoreAndComponent();
    for (const char* name : {"n0", "n4", "n5", "n6", "n127"})
    {
        const std::string sql =
            std::string("UPDATE WebViews20 SET Name = '") + name + "' WHERE Number = " + (name + 1);
        ASSERT_TRUE(RunStoreSql(sql.c_str())) << sql;
    }
    // Record 5 is deleted, leaving its neighbours 4 and 6 in place.
    ASSERT_TRUE(RunStoreSql("DELETE FROM WebViews20 WHERE Number = 5"));
    ASSERT_EQ(0, ConnectCode());
    EXPECT_EQ("n127", WebViewName(127));
    EXPECT_EQ("n4", WebViewName(4));
    EXPECT_EQ("code 25146", WebViewName(5));
    EXPECT_EQ("n6", WebViewName(6));
    EXPECT_EQ("n0", WebViewName(0));
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, WebViewPropertiesRoundTrip)
{
    MakeStoreAndComponent();
    const std::string filters = "0##All######||1##Failed######2;;3;;6;;7";
    const std::string longText(100000, '\xC3');
    ASSERT_EQ(0, ConnectCode());
    {
        CComVariant record;
        m_Store->GetWebViewRecord(5, record.Receive());
        auto* webView = record.GetDispatch<IKvWebViewRecord>();
        ASSERT_NE(nullptr, webView);
        webView->put_Enabled(VARIANT_TRUE);
        webView->put_ShowInIndex(VARIANT_FALSE);
        webView->put_Name(CComBstr::FromUtf8(" Servers \xE2\x82\xAC ").Get());
        webView->put_AuxText1(CComBstr::FromUtf8("aux1").Get());
        webView->put_FolderId(-42);
        webView->put_FiltersText(CComBstr::FromUtf8(filters).Get());
        // Edge values: INT_MAX for the refresh, a negative folder id, a name with leading and
        // trailing spaces and a 100000-character text; all must survive a commit and a new
        // bracket.
        webView->put_ClientRefreshSecs(2147483647);
        webView->put_AuxText2(CComBstr::FromUtf8(std::string(100000, 'q')).Get());
        m_Store->PutWebViewRecord(&record.Get());
        ASSERT_EQ(0, LastCode());
    }
    m_Store->Disconnect();
    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    m_Store->GetWebViewRecord(5, record.Receive());
    auto* webView = record.GetDispatch<IKvWebViewRecord>();
    ASSERT_NE(nullptr, webView);
    VARIANT_BOOL enabled = 0, shown = 1;
    LONG folder = 0, refresh = 0;
    CComBstr name, aux1, filterText, aux2;
    webView->get_Enabled(&enabled);
    webView->get_ShowInIndex(&shown);
    webView->get_Name(name.Receive());
    webView->get_AuxText1(aux1.Receive());
    webView->get_FolderId(&folder);
    webView->get_FiltersText(filterText.Receive());
    webView->get_ClientRefreshSecs(&refresh);
    webView->get_AuxText2(aux2.Receive());
    EXPECT_EQ(VARIANT_TRUE, enabled);
    EXPECT_EQ(VARIANT_FALSE, shown);
    EXPECT_EQ(" Servers \xE2\x82\xAC ", name.ToUtf8());
    EXPECT_EQ("aux1", aux1.ToUtf8());
    EXPECT_EQ(-42, folder);
    EXPECT_EQ(filters, filterText.ToUtf8());
    EXPECT_EQ(2147483647, refresh);
    EXPECT_EQ(std::string(100000, 'q'), aux2.ToUtf8());
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, PutWebViewRecordNeedsOneOfItsRecords)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    CComVariant meta;
    m_Store->GetMetaRecord(meta.Receive());
    CComVariant empty, number, nullObject;
    number.GetPointer()->vt = VT_I4;
    number.GetPointer()->lVal = 3;
    nullObject.GetPointer()->vt = VT_DISPATCH;
    // Five inputs refused with 25001: VT_EMPTY, a VT_I4, a VT_DISPATCH with a null pointer, a meta
    // record, which is an object but not a Web View record, and a null pointer.
    const VARIANT* cases[] = {&empty.Get(), &number.Get(), &nullObject.Get(), &meta.Get(), nullptr};
    for (const VARIANT* value : cases)
    {
        m_Store->PutWebViewRecord(value);
        // Labels each case by its vt, or -1 for the null pointer.
        EXPECT_EQ(25001, LastCode()) << (value ? value->vt : -1);
    }
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, NodesArriveInStoredOrderWithEveryProperty)
{
    MakeStoreAndComponent();
    std::vector<std::string> root, child;
    Import(FullNodeLine(1, 0, root) + FullNodeLine(7, 1, child));
    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    // An empty filter text and mode 0 are served like a null filter.
    m_Store->GetFirstNode(CComBstr::FromUtf8("").Get(), 0, record.Receive());
    ASSERT_EQ(0, LastCode());
    for (const std::vector<std::string>* expected : {&root, &child})
    {
        auto* node = record.GetDispatch<IKvNodeRecord>();
        ASSERT_NE(nullptr, node);
        ExpectEveryProperty(*node, *expected);
        m_Store->GetNextNode(record.Receive());
    }
    // The step past the last node answers 25021 and leaves the record VT_EMPTY.
    EXPECT_EQ(25021, LastCode());
    EXPECT_EQ(VT_EMPTY, record.Get().vt);
    m_Store->Disconnect();
}

// A record that its caller keeps reads its own node whatever the walk does next: moves on, pauses
// for a write of the bracket, reaches the end, ends with the bracket or goes with the component.
TEST_P(KvCfgStore, AKeptRecordReadsItsOwnNodeWhateverTheWalkDoesNext)
{
    MakeStoreAndComponent();
    std::vector<std::string> expected[4];
    // Imported as ids 1, 5, 6, 3; stored order is the order of the lines, so expected[i] matches
    // the i-th node the walk gives.
    Import(FullNodeLine(1, 0, expected[0]) + FullNodeLine(5, 1, expected[1]) +
           FullNodeLine(6, 1, expected[2]) + FullNodeLine(3, 1, expected[3]));
    ASSERT_EQ(0, ConnectCode());
    CComVariant kept[4];
    m_Store->GetFirstNode(nullptr, 0, kept[0].Receive());
    m_Store->GetNextNode(kept[1].Receive());
    m_Store->UpdateParents();
    EXPECT_EQ(0, LastCode());
    m_Store->GetNextNode(kept[2].Receive());
    // The walk to its end and again from the start; the last record stays with the caller.
    for (int step = 0; step < 2; ++step)
        m_Store->GetNextNode(kept[3].Receive());
    EXPECT_EQ(25021, LastCode());
    // The walk restarts at node 1, and three steps bring kept[3] back to node 3, fourth in stored
    // order.
    m_Store->GetFirstNode(nullptr, 0, kept[3].Receive());
    for (int step = 0; step < 3; ++step)
        m_Store->GetNextNode(kept[3].Receive());
    m_Store->Disconnect();
    // After Disconnect and Release the kept records have no component behind them and must still
    // give every property.
    m_Store.Release();

    for (int index = 0; index < 4; ++index)
    {
        auto* node = kept[index].GetDispatch<IKvNodeRecord>();
        ASSERT_NE(nullptr, node) << "record " << index;
        ExpectEveryProperty(*node, expected[index]);
    }
}

TEST_P(KvCfgStore, NodeSequenceEdges)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    m_Store->GetNextNode(record.Receive());
    EXPECT_EQ(25021, LastCode()) << "next before first";
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    EXPECT_EQ(25021, LastCode()) << "no nodes";
    // A filter text and mode 3 are each refused with 25020.
    m_Store->GetFirstNode(CComBstr::FromUtf8("Kind=1").Get(), 0, record.Receive());
    EXPECT_EQ(25020, LastCode()) << "filters are not served";
    m_Store->GetFirstNode(nullptr, 3, record.Receive());
    EXPECT_EQ(25020, LastCode()) << "modes are not served";
    m_Store->Disconnect();
}

TEST_P(KvCfgStore, NodeWalkGoesOnAcrossTheBracketsWrites)
{
    MakeStoreAndComponent();
    Import("id=1 kind=1 name=Root parent=0\n"
           "id=2 kind=1 name=A parent=1\n"
           "id=4 kind=7 name=B parent=2\n");
    ASSERT_EQ(0, ConnectCode());
    CComVariant record;
    auto expectNode = [&](LONG id, const char* name, const char* label)
    {
        EXPECT_EQ(0, LastCode()) << label;
        auto* node = record.GetDispatch<IKvNodeRecord>();
        ASSERT_NE(nullptr, node) << label;
        LONG value = 0;
        node->get_Id(&value);
        EXPECT_EQ(id, value) << label;
        CComBstr text;
        node->get_Name(text.Receive());
        EXPECT_EQ(name, text.ToUtf8()) << label;
    };
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    expectNode(1, "Root", "first");
    // UpdateParents and then a slot write come between steps, and the walk must still go on to
    // nodes 2 and 4.
    m_Store->UpdateParents();
    EXPECT_EQ(0, LastCode());
    m_Store->GetNextNode(record.Receive());
    expectNode(2, "A", "after the parents update");
    m_Store->SetAdvancedSetting(3, CComBstr::FromUtf8("x").Get());
    m_Store->GetNextNode(record.Receive());
    expectNode(4, "B", "after a slot write");
    for (const char* label : {"end", "past the end"})
    {
        m_Store->GetNextNode(record.Receive());
        EXPECT_EQ(25021, LastCode()) << label;
    }
    // GetFirstNode after the end starts the walk over at node 1.
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    expectNode(1, "Root", "first again");
    m_Store->Disconnect();
}

// More nodes than the database hands out in one batch, and a write of the bracket in the middle.
TEST_P(KvCfgStore, LongNodeWalkKeepsStoredOrderAcrossBatchesAndWrites)
{
    constexpr LONG count = 2500;
    MakeStoreAndComponent();
    std::string nodes = "id=1 kind=1 name=Root parent=0\n";
    for (LONG id = 2; id <= count; ++id)
        nodes += "id=" + std::to_string(count + 2 - id) + " kind=7 name=N parent=1\n";
    Import(nodes);
    ASSERT_EQ(0, ConnectCode());
    std::vector<LONG> ids;
    CComVariant record;
    m_Store->GetFirstNode(nullptr, 0, record.Receive());
    while (LastCode() == 0)
    {
        auto* node = record.GetDispatch<IKvNodeRecord>();
        ASSERT_NE(nullptr, node);
        LONG id = 0;
        node->get_Id(&id);
        ids.push_back(id);
        // The slot write comes after 1200 nodes, inside the walk; it must not reorder or cut it,
        // and it commits at Disconnect.
        if (ids.size() == 1200)
            m_Store->SetAdvancedSetting(2, CComBstr::FromUtf8("written mid-walk").Get());
        m_Store->GetNextNode(record.Receive());
    }
    EXPECT_EQ(25021, LastCode());
    ASSERT_EQ(static_cast<size_t>(count), ids.size());
    EXPECT_EQ(1, ids[0]);
    for (LONG at = 1; at < count; ++at)
        ASSERT_EQ(count + 1 - at, ids[static_cast<size_t>(at)]) << "position " << at;
    m_Store->Disconnect();
    EXPECT_EQ(0, LastCode());
    EXPECT_EQ("written mid-walk", KvcfgSlot(2));
}

TEST_P(KvCfgStore, TreeTextAndParents)
{
    MakeStoreAndComponent();
    Import("id=1 kind=1 name=Root parent=0\n"
           "id=2 kind=1 name=A parent=1\n"
           "id=4 kind=7 name=B parent=2\n"
           "id=9 kind=7 name=C parent=2\n");
    ASSERT_EQ(0, ConnectCode());
    CComBstr tree;
    m_Store->GetTreeConfig(tree.Receive());
    EXPECT_EQ(0, LastCode());
    // With node 2 under 1 and nodes 4 and 9 under 2, the text reads "1=2;2=4;4=0,9".
    EXPECT_EQ("1=2;2=4;4=0,9", tree.ToUtf8());
    m_Store->Disconnect();

    // A tree text set verbatim moves node 4 beside node 2 and leaves node 9 out; UpdateParents
    // follows it, and node 9, which the text no longer reaches, keeps the parent it had.
    ASSERT_EQ(0, m_Fixture.RunKvcfg({"set-tree", "1=2;2=0,4;4=0"}).exitCode);
    ASSERT_EQ(0, ConnectCode());
    m_Store->GetTreeConfig(tree.Receive());
    EXPECT_EQ("1=2;2=0,4;4=0", tree.ToUtf8());
    m_Store->UpdateParents();
    EXPECT_EQ(0, LastCode());
    m_Store->Disconnect();
    SProgramRun dump = m_Fixture.RunKvcfg({"dump-nodes"});
    // Node 2 stays under 1, node 4 moves to 1, node 9 keeps parent 2.
    EXPECT_NE(std::string::npos, dump.out.find("Id=2 Kind=1 Name=A parent=1 "));
    EXPECT_NE(std::string::npos, dump.out.find("Id=4 Kind=7 Name=B parent=1 "));
    EXPECT_NE(std::string::npos, dump.out.find("Id=9 Kind=7 Name=C parent=2 "));
}

// After a walk over every node the parents update compares with what the walk read, so it must
// notice what the walk could not see: a change that another program committed after the walk,
// the rows of a walk that stopped early, and a parent stored as a text.
TEST_P(KvCfgStore, TheParentsUpdateAfterAWalkFixesWhatTheWalkDidNotSee)
{
    const bool sqlite = GetParam() == EStoreBackend::Sqlite;
    const struct
    {
        const char* label;
        const char* storedWrong; // run on the store before the bracket
        int nodesWalked;         // -1: to the end
        const char* meanwhile;   // run by another program between the walk and the update
    } cases[] = {
        {"a wrong parent, whole walk", "UPDATE Nodes SET ParentId = 9 WHERE Id = 4", -1, nullptr},
        {"changed by another program after the walk", nullptr, -1,
         "UPDATE Nodes SET ParentId = 9 WHERE Id = 4"},
        {"a walk that stopped before the wrong parent",
         "UPDATE Nodes SET ParentId = 1 WHERE Id = 9", 2, nullptr},
        // Read as a number it is the right parent; stored as a text it must still be replaced.
        {"a parent that is a text",
         sqlite ? "UPDATE Nodes SET ParentId = '2x' WHERE Id = 4"
                : "UPDATE Nodes SET ParentId = 9 WHERE Id = 4",
         -1, nullptr},
    };
    MakeStoreAndComponent();
    Import("id=1 kind=1 name=Root parent=0\n"
           "id=2 kind=1 name=A parent=1\n"
           "id=4 kind=7 name=B parent=2\n"
           "id=9 kind=7 name=C parent=2\n");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case starts from the right parents for nodes 4 and 9, so one case leaves nothing
        // behind for the next.
        ASSERT_TRUE(RunStoreSql("UPDATE Nodes SET ParentId = 2 WHERE Id IN (4, 9)"));
        if (c.storedWrong != nullptr)
        {
            ASSERT_TRUE(RunStoreSql(c.storedWrong));
        }
        ASSERT_EQ(0, ConnectCode());
        CComVariant record;
        m_Store->GetFirstNode(nullptr, 0, record.Receive());
        // walked counts nodes read; the value 2 stops after nodes 1 and 2, before node 9, and -1
        // never matches, so the walk runs to the end code.
        for (int walked = 1; LastCode() == 0 && walked != c.nodesWalked; ++walked)
            m_Store->GetNextNode(record.Receive());
        if (c.meanwhile != nullptr)
        {
            ASSERT_TRUE(RunStoreSql(c.meanwhile));
        }
        m_Store->UpdateParents();
        EXPECT_EQ(0, LastCode());
        m_Store->Disconnect();
        ASSERT_EQ(0, LastCode());
        SProgramRun dump = m_Fixture.RunKvcfg({"dump-nodes"});
        EXPECT_NE(std::string::npos, dump.out.find("Id=4 Kind=7 Name=B parent=2 ")) << dump.out;
        EXPECT_NE(std::string::npos, dump.out.find("Id=9 Kind=7 Name=C parent=2 ")) << dump.out;
        if (sqlite)
        {
            // The value '2x' would leave a text in the column; after the update both parents must
            // be stored as integers.
            EXPECT_EQ("integer integer", StoredParentTypes());
        }
    }
}

TEST_P(KvCfgStore, EveryCallNeedsConnect)
{
    MakeStoreAndComponent();
    struct SCase
    {
        const char* label;
        std::function<void()> call;
    };
    CComBstr text;
    CComVariant record;
    const SCase cases[] = {
        {"GetMetaRecord", [&] { m_Store->GetMetaRecord(record.Receive()); }},
        {"GetTreeConfig", [&] { m_Store->GetTreeConfig(text.Receive()); }},
        {"UpdateParents", [&] { m_Store->UpdateParents(); }},
        {"GetFirstNode", [&] { m_Store->GetFirstNode(nullptr, 0, record.Receive()); }},
        {"GetNextNode", [&] { m_Store->GetNextNode(record.Receive()); }},
        {"GetAdvancedSetting", [&] { m_Store->GetAdvancedSetting(1, text.Receive()); }},
        {"SetAdvancedSetting", [&] { m_Store->SetAdvancedSetting(1, nullptr); }},
        {"GetWebViewRecord", [&] { m_Store->GetWebViewRecord(0, record.Receive()); }},
        {"PutWebViewRecord", [&] { m_Store->PutWebViewRecord(&record.Get()); }},
    };
    // Every call answers 25005 before the first Connect and again after a finished bracket.
    for (int round = 0; round < 2; ++round)
    {
        for (const SCase& c : cases)
        {
            c.call();
            EXPECT_EQ(25005, LastCode()) << c.label << " round " << round;
        }
        // After a finished bracket the store is closed again.
        ASSERT_EQ(0, ConnectCode());
        m_Store->Disconnect();
    }
    // A Disconnect with no bracket open answers 0.
    m_Store->Disconnect();
    EXPECT_EQ(0, LastCode()) << "Disconnect without Connect is harmless";
}

TEST_P(KvCfgStore, ConnectFindsTheDataFolderLikeTheProgram)
{
    MakeStoreAndComponent();
    ASSERT_EQ(0, ConnectCode());
    // A second Connect inside an open bracket is refused and leaves the bracket open for the
    // Disconnect below.
    EXPECT_EQ(25006, ConnectCode()) << "a second Connect is refused";
    m_Store->Disconnect();

    // An empty current-user value falls back to the local machine's.
    ASSERT_TRUE(m_Fixture.SetDataFolderValue(""));
    // While the local machine has no value either, the empty current-user value gives 25003.
    EXPECT_EQ(25003, ConnectCode());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Kestravue", 0,
                                             nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    // Surrounded by two spaces and a tab; Connect succeeding shows the whitespace is trimmed.
    std::string folder = "  " + m_Fixture.GetDataFolder() + "\t";
    RegSetValueExA(key, "ProgDataFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
    EXPECT_EQ(0, ConnectCode());
    m_Store->Disconnect();

    // A current-user value longer than 510 characters reads as missing, like in the program.
    ASSERT_TRUE(m_Fixture.SetDataFolderValue("/" + std::string(520, 'x')));
    EXPECT_EQ(0, ConnectCode());
    m_Store->Disconnect();

    // A current-user value wins, also when it names a folder without a store.
    ASSERT_TRUE(m_Fixture.SetDataFolderValue(m_Fixture.GetDataFolder() + "\\elsewhere\\"));
    // A current-user folder without a store gives 25007 instead of falling back to the local
    // machine's folder.
    EXPECT_EQ(25007, ConnectCode());
}

// Runs every case once per backend from AllStoreBackends, with test names from StoreBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, KvCfgStore, AllStoreBackends(), StoreBackendName);

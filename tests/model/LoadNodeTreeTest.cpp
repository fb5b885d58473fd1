/*
 * Checks how CKvCfg::LoadNodeTree turns the store's node records and tree text into a tree of
 * CKvNode linked through Cfg.Child and Cfg.Next. The LoadNodeTree fixture writes records and text
 * through CModelStore. It then loads them through a freshly opened CKvCfg into its CTestTree and
 * compares the result with DescribeTree's text, in which "1(2(3)),4" is node 1 with child 2,
 * grandchild 3 and next sibling 4. The fake-store tests put CFakeKvCfgStore in place of the store
 * to inject a failure or an odd answer, and they check the order of store calls. Other tests check
 * record contents, dependee marks, the folder list and the trace file.
 */
#include "model/FolderList.h"
#include "model/KvNode.h"
#include "platform/ComPtr.h"
#include "platform/Registry.h"
#include "store/KvCfg.h"
#include "tests/model/ModelStore.h"
#include "tests/model/NodeTreeHelpers.h"
#include "tests/support/FakeKvCfgStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Kind values written into the rows; in the folder-list tests only kFolder records get entries.
constexpr LONG kFolder = 1;
constexpr LONG kCheck = 10;

// Folders 1 to 9 named "N<id>".
std::vector<SKvNodeRow> MakeFolderRows()
{
    std::vector<SKvNodeRow> rows;
    for (LONG id = 1; id <= 9; ++id)
        rows.push_back(CModelStore::MakeRow(id, kFolder, "N" + std::to_string(id)));
    return rows;
}

class LoadNodeTree : public ::testing::Test
{
protected:
    // Loads the tree of the store through a fresh connection into the test's tree.
    LONG Load(LONG rootId = 1, int updateParents = 1)
    {
        CKvCfg cfg("CKvCfg");
        // A failed Open returns its code before LoadNodeTree runs, so m_tree.Root is left
        // untouched.
        const LONG code = cfg.Open();
        if (code != 0)
            return code;
        // With updateParents 0 the parents step is skipped, as the trace test shows by six lines
        // instead of eight.
        return cfg.LoadNodeTree(m_tree.Root, rootId, updateParents);
    }

    CModelStore m_store;
    CTestTree m_tree;
};

TEST_F(LoadNodeTree, TreeTexts)
{
    struct Case
    {
        const char* text;
        LONG rootId;
        const char* tree;
    };
    // Entries are split by ';' and read as id=fields. The first field is the child of id, and the
    // fields after it are the siblings that follow id in order. A 0 or empty field ends the list,
    // and an id already being built stops it as well: "5=6,7,5,8" gives 5(6),7 and drops 8. Fields
    // are trimmed and clamped to LONG. For an id written twice only its first entry counts. Ids
    // without an entry or record still become nodes, such as 99 and -5.
    const Case cases[] = {
        {"1=2,0;2=3;3=0", 1, "1(2(3))"},
        {"1=2;2=0,4;4=0", 1, "1(2,4)"},
        {"1=2,3", 1, "1(2),3"},
        {"5=5", 5, "5"},
        {"5=6,5", 5, "5(6)"},
        {"5=6,7,5,8", 5, "5(6),7"},
        {"1=2;;2=3", 1, "1(2)"},
        {"7=8;7=9", 7, "7(8)"},
        {"0=3;x=3;-1=3;1=2", 1, "1(2)"},
        {"1=2;2=0,,4", 1, "1(2)"},
        {"1= 2 ,0;2=0, 3", 1, "1(2,3)"},
        {"", 1, "1"},
        {" \t\r\n", 1, "1"},
        {"abc", 1, "1"},
        {"1=99", 1, "1(99)"},
        {"1=-5", 1, "1(-5)"},
        {"1=99999999999", 1, "1(2147483647)"},
        // Re-linking: 3's own sibling 5 gives way to 4 of 2's entry.
        {"1=2;2=0,3,4;3=0,5", 1, "1(2,3,4)"},
        // Cycles: an id being built further up is not built again.
        {"2=3;3=2", 2, "2(3)"},
        {"2=0,3;3=0,2", 2, "2,3"},
        {"1=2;2=3;3=1", 1, "1(2(3))"},
        {"1=2;2=0,3;3=0,2,4", 1, "1(2,3)"},
        {"1=1", 1, "1"},
    };
    ASSERT_TRUE(m_store.IsReady());
    for (const Case& c : cases)
    {
        // Each case refills every record and the text, so no case sees the entries of the one
        // before.
        ASSERT_TRUE(m_store.Fill(MakeFolderRows(), c.text)) << c.text;
        EXPECT_EQ(0, Load(c.rootId)) << c.text;
        EXPECT_EQ(c.tree, DescribeTree(m_tree.Root)) << c.text;
        // Frees the loaded tree before the next case fills the store and loads again.
        CKvNode::ReleaseTree(m_tree.Root, 0);
    }
}

TEST_F(LoadNodeTree, AStoreWithoutRecordsGivesTheWholePlaceholderTree)
{
    struct Case
    {
        const char* text;
        const char* tree;
    };
    // In the last case the siblings chain through their own entries: 2's entry puts 4 after 2, and
    // 4's puts 8 after 4, giving 1(2,4,8) at the top level.
    const Case cases[] = {
        {"1=0,2,3,4,5,6,7,8,9,10,11,12", "1,2,3,4,5,6,7,8,9,10,11,12"},
        {"1=2;2=0,3,4,5,6,7,8,9,10,11,12", "1(2,3,4,5,6,7,8,9,10,11,12)"},
        {"1=2;2=3;3=4;4=5;5=6;6=7;7=8;8=9;9=10;10=11;11=12",
         "1(2(3(4(5(6(7(8(9(10(11(12)))))))))))"},
        {"1=2;2=3,4;3=5,6;4=7,8;5=0,9;7=10;10=11,12", "1(2(3(5,9),6),4(7(10(11),12)),8)"},
    };
    ASSERT_TRUE(m_store.IsReady());
    for (const Case& c : cases)
    {
        // With no rows every node, the root included, stands for a missing record, yet the shape
        // still follows the text alone.
        ASSERT_TRUE(m_store.Fill({}, c.text)) << c.text;
        EXPECT_EQ(0, Load(1, 0)) << c.text;
        EXPECT_EQ(c.tree, DescribeTree(m_tree.Root)) << c.text;
        CKvNode::ReleaseTree(m_tree.Root, 0);
    }
}

TEST_F(LoadNodeTree, NodesCarryTheirRecordsAndPlaceholdersTheirIds)
{
    // Record 2 is a check with DependsOn "7" and a first parameter; ids 1 and 99 have no record.
    std::vector<SKvNodeRow> rows = {CModelStore::MakeRow(2, kCheck, "Disk", "7")};
    rows[0].values[KV_NODE_PARAMETER1] = "C:";
    ASSERT_TRUE(m_store.Fill(rows, "1=2;2=0,99"));
    ASSERT_EQ(0, Load());
    ASSERT_EQ("1(2,99)", DescribeTree(m_tree.Root));

    const CKvNode* root = m_tree.Root;
    // A node without a record gets this name with its id and Kind 0, whether it is the root or
    // below it.
    EXPECT_STREQ("<Check [1] does not exist in the configuration database>",
                 root->Cfg.Name.GetText());
    EXPECT_EQ(0, root->Cfg.Function.Kind);
    const CKvNode* disk = root->Cfg.Child.Node;
    EXPECT_STREQ("Disk", disk->Cfg.Name.GetText());
    EXPECT_EQ(kCheck, disk->Cfg.Function.Kind);
    EXPECT_STREQ("7", disk->Cfg.Action.DependsOn.GetText());
    EXPECT_STREQ("C:", disk->Cfg.Function.Parameters[0].GetText());
    // Result.Text2 holds the node's default text and is not filled from the record.
    EXPECT_STREQ("Not monitored", disk->Result.Text2.GetText());
    const CKvNode* missing = disk->Cfg.Next.Node;
    EXPECT_EQ(99, missing->Cfg.Id);
    EXPECT_STREQ("<Check [99] does not exist in the configuration database>",
                 missing->Cfg.Name.GetText());
}

TEST_F(LoadNodeTree, AStoreWithoutRecordsGivesPlaceholders)
{
    ASSERT_TRUE(m_store.Fill({}, "1=2,0;2=3;3=0"));
    ASSERT_EQ(0, Load());
    EXPECT_EQ("1(2(3))", DescribeTree(m_tree.Root));
    // Kind 0 marks the child 2 as a placeholder too.
    EXPECT_EQ(0, m_tree.Root->Cfg.Child.Node->Cfg.Function.Kind);
}

TEST_F(LoadNodeTree, TheFirstOfTwoRecordsWithOneIdCounts)
{
    // Two rows share id 2; the node takes the name and Kind of the row written first.
    ASSERT_TRUE(m_store.Fill({CModelStore::MakeRow(1, kFolder, "Root"),
                              CModelStore::MakeRow(2, kFolder, "first"),
                              CModelStore::MakeRow(2, kCheck, "second")},
                             "1=2"));
    ASSERT_EQ(0, Load());
    ASSERT_EQ("1(2)", DescribeTree(m_tree.Root));
    EXPECT_STREQ("first", m_tree.Root->Cfg.Child.Node->Cfg.Name.GetText());
    EXPECT_EQ(kFolder, m_tree.Root->Cfg.Child.Node->Cfg.Function.Kind);
}

TEST_F(LoadNodeTree, FoldersNamedInDependsOnFieldsAreDependees)
{
    // Check 40's DependsOn "12;40" names folder 12, and check 50's "412" names no folder that
    // exists.
    ASSERT_TRUE(m_store.Fill({CModelStore::MakeRow(1, kFolder, "Root"),
                              CModelStore::MakeRow(12, kFolder, "Named"),
                              CModelStore::MakeRow(41, kFolder, "Inside 412"),
                              CModelStore::MakeRow(40, kCheck, "Ping", "12;40"),
                              CModelStore::MakeRow(50, kCheck, "Web", "412")},
                             "1=12;12=0,41,40,50"));
    ASSERT_EQ(0, Load());
    ASSERT_EQ("1(12,41,40,50)", DescribeTree(m_tree.Root));
    const CKvNode* named = m_tree.Root->Cfg.Child.Node;
    // 12 is a whole item of "12;40", so folder 12 is a dependee.
    EXPECT_EQ(1, named->Manager.Dependee);
    // Folder 41 is not a dependee, although "412" begins with 41: items match only as whole ids.
    EXPECT_EQ(0, named->Cfg.Next.Node->Manager.Dependee);
    // Root 1 is named in no DependsOn field.
    EXPECT_EQ(0, m_tree.Root->Manager.Dependee);
}

TEST_F(LoadNodeTree, DoublingTextsEndWithAFiniteTree)
{
    // Each entry names its child twice: without a bound the tree would double per level.
    const int levels = 40;
    std::string text;
    std::vector<SKvNodeRow> rows;
    // Ids 2 to 41 each get a folder row and an entry such as "2=3,3", which names 3 as the child
    // and again as the sibling after 2.
    for (int id = 2; id < 2 + levels; ++id)
    {
        rows.push_back(CModelStore::MakeRow(id, kFolder, "F"));
        text +=
            std::to_string(id) + "=" + std::to_string(id + 1) + "," + std::to_string(id + 1) + ";";
    }
    ASSERT_TRUE(m_store.Fill(rows, text));
    ASSERT_EQ(0, Load(2));
    // Four times the records, the entries and their two link fields each.
    const std::size_t budget = 4 * (rows.size() + levels + 2 * levels);
    // The chain 2 to 42 has 41 nodes; 42 has neither entry nor row and comes in as a placeholder.
    const std::size_t count = CountTreeNodes(m_tree.Root);
    EXPECT_LE(count, budget + 1);
    // The first chain down is built whole.
    EXPECT_GE(count, static_cast<std::size_t>(levels + 1));
    // Root 2's child is 3, the first field of "2=3,3".
    EXPECT_EQ(3, m_tree.Root->Cfg.Child.Node->Cfg.Id);
}

TEST(LoadNodeTreeFake, AFailedTreeTextLeavesTheFailureFolder)
{
    CStoreFixture installation; // the data folder that Open looks up
    CComPtr<CFakeKvCfgStore> fake(new CFakeKvCfgStore());
    // While installer exists, the fake answers the store calls of CKvCfg, including those made by
    // Open.
    CFakeKvCfgStoreInstaller installer(fake.Get());
    fake->TreeText() = "1=2";
    // The first GetTreeConfig call fails with 25031, the code LoadNodeTree then returns.
    fake->FailAt("GetTreeConfig", 1, 25031);
    CKvCfg cfg("CKvCfg");
    ASSERT_EQ(0, cfg.Open());
    // Clears the calls Open made, so GetOperations lists only those of the load.
    fake->ResetCalls();

    // The tree held before is released (the leak check would see it otherwise).
    CTestTree tree(
        LinkChildren(MakeTestNode(5, "old", kFolder), {MakeTestNode(6, "old", kFolder)}));
    EXPECT_EQ(25031, cfg.LoadNodeTree(tree.Root, 1, 1));
    ASSERT_NE(nullptr, tree.Root);
    // This failure replaces the old tree with a single folder node that has id 0 and the failure
    // text as its name.
    EXPECT_EQ("0", DescribeTree(tree.Root));
    EXPECT_STREQ("Load failed. Restart the application", tree.Root->Cfg.Name.GetText());
    EXPECT_EQ(kFolder, tree.Root->Cfg.Function.Kind);
    // Disconnect still follows the failed GetTreeConfig call.
    EXPECT_EQ((std::vector<std::string>{"Connect", "GetFirstNode", "GetTreeConfig", "Disconnect"}),
              fake->GetOperations());

    CFolderList folders;
    // The failure node is a folder, so the list holds it as its one entry with its name as the
    // path.
    folders.AddFolders(tree.Root, "", 0);
    ASSERT_EQ(1, folders.GetCount());
    const auto* entry = static_cast<CFolderListItem*>(folders.GetFirst());
    EXPECT_EQ(0, entry->GetId());
    EXPECT_STREQ("Load failed. Restart the application", entry->GetPath().GetText());
}

TEST(LoadNodeTreeFake, ARecordWithoutObjectIsLoadedWithDefaults)
{
    CStoreFixture installation; // the data folder that Open looks up
    CComPtr<CFakeKvCfgStore> fake(new CFakeKvCfgStore());
    CFakeKvCfgStoreInstaller installer(fake.Get());
    // The first GetFirstNode call answers a number instead of a record object.
    fake->AnswerVariantAt("GetFirstNode", 1, EFakeVariant::Number);
    CKvCfg cfg("CKvCfg");
    ASSERT_EQ(0, cfg.Open());
    fake->ResetCalls();

    CTestTree tree;
    // Root id 0 without the parents step; the record read with defaults carries id 0 and so
    // becomes the root.
    EXPECT_EQ(0, cfg.LoadNodeTree(tree.Root, 0, 0));
    ASSERT_EQ("0", DescribeTree(tree.Root));
    // The default node, not the placeholder of a missing record.
    EXPECT_STREQ("", tree.Root->Cfg.Name.GetText());
    // Reading goes on with GetNextNode after the odd answer.
    EXPECT_EQ((std::vector<std::string>{"Connect", "GetFirstNode", "GetNextNode", "GetTreeConfig",
                                        "Disconnect"}),
              fake->GetOperations());
}

TEST_F(LoadNodeTree, AFailedConnectLeavesTheRootAsItWas)
{
    CKvCfg cfg("CKvCfg");
    ASSERT_EQ(0, cfg.Open());
    // Deleting the store file after Open makes the connect inside LoadNodeTree fail.
    ASSERT_EQ(0, std::remove(m_store.GetFixture().GetStorePath().c_str()));
    CKvNode* before = MakeTestNode(5, "kept", kFolder);
    m_tree.Root = before;
    EXPECT_NE(0, cfg.LoadNodeTree(m_tree.Root, 1, 1));
    // Unlike the GetTreeConfig failure, a failed connect leaves the root as it was: same pointer,
    // same tree.
    EXPECT_EQ(before, m_tree.Root);
    EXPECT_EQ("5", DescribeTree(m_tree.Root));
}

TEST_F(LoadNodeTree, ALoadReplacesTheTreeThatTheRootHeld)
{
    ASSERT_TRUE(m_store.Fill(MakeFolderRows(), "1=2"));
    // The tree held before is replaced by the loaded one.
    m_tree.Root = MakeTestNode(5, "old", kFolder);
    ASSERT_EQ(0, Load());
    EXPECT_EQ("1(2)", DescribeTree(m_tree.Root));
}

TEST_F(LoadNodeTree, TheFolderListOfALoadedTree)
{
    ASSERT_TRUE(m_store.Fill(
        {CModelStore::MakeRow(1, kFolder, "Root"), CModelStore::MakeRow(2, kCheck, "Disk"),
         CModelStore::MakeRow(3, kFolder, "Logs"), CModelStore::MakeRow(4, kFolder, "mail"),
         CModelStore::MakeRow(5, kFolder, "Mail")},
        "1=2;2=3,4,5"));
    ASSERT_EQ(0, Load());
    ASSERT_EQ("1(2(3),4,5)", DescribeTree(m_tree.Root));
    CFolderList folders;
    folders.AddFolders(m_tree.Root, "", 0);
    std::vector<std::string> paths;
    for (CVhcBase* item = folders.GetFirst(); item != nullptr; item = folders.GetNext())
        paths.push_back(static_cast<CFolderListItem*>(item)->GetPath().GetText());
    // Only folders get entries, each path joining the names from the root with backslashes,
    // through check Disk as well. Folder 5 "Mail" has no entry after folder 4 "mail".
    EXPECT_EQ((std::vector<std::string>{"Root", "Root\\Disk\\Logs", "Root\\mail"}), paths);
}

std::string ReadFile(const std::string& path)
{
    // Reads the whole file in binary mode, so line endings reach the caller as written.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The messages of the trace lines, without their time stamps.
std::vector<std::string> TraceMessages(const std::string& path)
{
    std::vector<std::string> messages;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);)
        messages.push_back(line.size() > 11 ? line.substr(11) : line);
    return messages;
}

TEST_F(LoadNodeTree, TheTraceShowsTheLoadsSteps)
{
    // The trace file goes into the fixture's system root, and its path is written to the registry
    // below.
    const std::string tracePath = m_store.GetFixture().GetRoots().GetSystemRoot() + "/trace.log";
    HKEY key = nullptr;
    // The Configuration value under the server's Trace key names the file that the load traces to;
    // its size counts the terminating null.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Kestravue\\Server\\Trace", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    RegSetValueExA(key, "Configuration", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(tracePath.c_str()),
                   static_cast<DWORD>(tracePath.size() + 1));
    RegCloseKey(key);
    ASSERT_TRUE(m_store.Fill(MakeFolderRows(), "1=2"));

    // With the parents step the load writes eight lines, one starting and one finished line for
    // each of four steps.
    ASSERT_EQ(0, Load(1, 1));
    const std::vector<std::string> full = {
        "Load all nodes: starting...", "Load all nodes: finished.", "Dependencies: updating...",
        "Dependencies: updated.",      "Tree: rebuilding...",       "Tree: rebuilt.",
        "Parents: updating...",        "Parents: updated."};
    EXPECT_EQ(full, TraceMessages(tracePath));
    const std::string firstLine = ReadFile(tracePath).substr(0, 11);
    EXPECT_EQ('[', firstLine[0]);
    EXPECT_EQ("] ", firstLine.substr(9, 2));

    // Removing the file lets the second load's lines be read without the first load's.
    std::remove(tracePath.c_str());
    CKvNode::ReleaseTree(m_tree.Root, 0);
    ASSERT_EQ(0, Load(1, 0));
    // Load(1, 0) skips the parents step, so its last two lines are missing.
    EXPECT_EQ(std::vector<std::string>(full.begin(), full.begin() + 6), TraceMessages(tracePath));
}
} // namespace

// kvcfg import: every tree that the program can load is accepted and loads as the file says;
// files that describe no such tree are refused with the line at fault, and the store is kept.

#include "tests/components/ComponentTestBase.h"

#include "model/KvNode.h"
#include "store/KvCfg.h"

#include <string>
#include <vector>

namespace
{
// "1(2(3),4)": each node's id, its children in brackets, siblings joined by ",".
void DescribeChain(const CKvNode* first, std::string& text)
{
    // Walks one sibling chain through its Next links and recurses into each node's Child chain, so
    // the whole tree comes out in one pass. For root 1 with child 2, 2's child 3 and 2's next
    // sibling 4, the text is "1(2(3),4)". The recursion is as deep as the tree, which is 1,500
    // calls for the longest chain below.
    for (const CKvNode* node = first; node != nullptr; node = node->Cfg.Next.Node)
    {
        // The comma goes only between siblings, so each chain, and each bracketed child chain,
        // starts without one.
        if (node != first)
            text += ',';
        text += std::to_string(node->Cfg.Id);
        if (node->Cfg.Child.Node != nullptr)
        {
            text += '(';
            DescribeChain(node->Cfg.Child.Node, text);
            text += ')';
        }
    }
}

// Builds one line of an import file. The name is "n" followed by the id, so every node gets a
// distinct name without the cases spelling one out.
std::string NodeLine(int id, int kind, int parent)
{
    return "id=" + std::to_string(id) + " kind=" + std::to_string(kind) + " name=n" +
           std::to_string(id) + " parent=" + std::to_string(parent) + "\n";
}

// Holds three forms of one tree that must agree: the import file, the get-tree output without its
// closing newline, and DescribeChain's text of the loaded tree.
struct SShape
{
    std::string file;
    std::string treeText;
    std::string loaded; // the tree as the program loads it
};

// Folders 1 to count, each in the one before.
SShape MakeChain(int count)
{
    SShape shape;
    for (int id = 1; id <= count; ++id)
    {
        // Each folder's parent is the folder before it. Id 1 gets parent 0, which makes it the
        // root.
        shape.file += NodeLine(id, 1, id - 1);
        // Only nodes with a child get a tree-text entry, so the last folder adds none. For count 3
        // the text is "1=2;2=3".
        if (id < count)
            shape.treeText +=
                (id > 1 ? ";" : "") + std::to_string(id) + "=" + std::to_string(id + 1);
        // A bracket opens after every id but the last. For count 3 this gives "1(2(3", and the
        // count - 1 closing brackets after the loop complete it to "1(2(3))".
        shape.loaded += std::to_string(id) + (id < count ? "(" : "");
    }
    shape.loaded += std::string(count - 1, ')');
    return shape;
}

// Root 1 holding folder 2 holding checks 3 to count + 2.
SShape MakeWideFolder(int count)
{
    SShape shape;
    shape.file = NodeLine(1, 1, 0) + NodeLine(2, 1, 1);
    // Check 3 is folder 2's first child. Its entry "3=0" has no child of its own, and the later
    // checks are appended to it as siblings. For count 2 the text is "1=2;2=3;3=0,4" and the
    // loaded form is "1(2(3,4))".
    shape.treeText = "1=2;2=3;3=0";
    shape.loaded = "1(2(3";
    for (int id = 3; id <= count + 2; ++id)
    {
        shape.file += NodeLine(id, 7, 2);
        // Id 3 is already in both strings, so only the checks after it are added as ",id".
        if (id > 3)
        {
            shape.treeText += "," + std::to_string(id);
            shape.loaded += "," + std::to_string(id);
        }
    }
    shape.loaded += "))";
    return shape;
}
} // namespace

class KvcfgImportTree : public CComponentTest
{
protected:
    void SetUp() override
    {
        CComponentTest::SetUp();
        // Each test gets one store. All the cases of a test run against that same store in turn.
        ASSERT_TRUE(m_Fixture.CreateStore());
    }

    SProgramRun Import(const std::string& text)
    {
        // The file number comes from m_Files, so no import overwrites a file that an earlier
        // import or round trip wrote.
        std::string path =
            m_Fixture.GetRoots().GetSystemRoot() + "/nodes" + std::to_string(++m_Files) + ".txt";
        WriteFile(path, text);
        return m_Fixture.RunKvcfg({"import", path});
    }

    // The tree as the program loads it from the store, without updating the parents.
    static std::string LoadTree()
    {
        // Opens the store in this process rather than through kvcfg. The tree is therefore checked
        // as the program itself loads it, not only as kvcfg prints it.
        CKvCfg cfg("CKvCfg");
        if (cfg.Open() != 0)
            return "(cannot open)";
        CKvNode* root = nullptr;
        LONG code = cfg.LoadNodeTree(root, 1, 0);
        std::string text;
        DescribeChain(root, text);
        // The tree is released before the result code is looked at, so it is freed whether or not
        // the load succeeded.
        cfg.ReleaseTree(root, 0);
        return code == 0 ? text : "(load failed " + std::to_string(code) + ")";
    }

    // A dump of the store in the folder, imported into a new store, dumps the same text and gives
    // the same tree text.
    void ExpectRoundTrip(const std::string& folder, const std::string& label)
    {
        // The dump is taken with an explicit data folder, so the same helper serves both the
        // fixture's store and the demo store.
        SProgramRun dump = Kvcfg(folder, {"dump-nodes"});
        ASSERT_EQ(0, dump.exitCode) << label << ": " << dump.err;
        std::string copy =
            m_Fixture.GetRoots().GetSystemRoot() + "/copy" + std::to_string(++m_Files);
        std::string file = copy + ".txt";
        WriteFile(file, dump.out);
        // The copy folder needs a store of its own before anything can be imported into it.
        ASSERT_EQ(0, Kvcfg(copy, {"create"}).exitCode) << label;
        SProgramRun import = Kvcfg(copy, {"import", file});
        ASSERT_EQ(0, import.exitCode) << label << ": " << import.err;
        // Equal dumps show that no node field was lost. Equal get-tree output shows that parents
        // and sibling order survived.
        EXPECT_EQ(dump.out, Kvcfg(copy, {"dump-nodes"}).out) << label;
        EXPECT_EQ(Kvcfg(folder, {"get-tree"}).out, Kvcfg(copy, {"get-tree"}).out) << label;
    }

    // Runs the kvcfg binary against any data folder. m_Fixture.RunKvcfg is tied to the fixture's
    // own folder.
    static SProgramRun Kvcfg(const std::string& folder, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder",
                                            folder};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return CStoreFixture::RunProgram(command);
    }

    // Shared by Import and ExpectRoundTrip, so node files and copy folders never reuse a number.
    int m_Files = 0;
};

TEST_F(KvcfgImportTree, AcceptsEveryTreeTheProgramLoads)
{
    struct SCase
    {
        const char* label;
        SShape shape;
    };
    // "a check as the root" shows that a node's kind does not limit where it sits. In "1=5,2,4", 5
    // is the root's child, while 2 and 4 stand beside the root at the top level, giving
    // "1(5),2(3),4".
    const SCase cases[] = {
        {"a folder below a check",
         {NodeLine(1, 1, 0) + NodeLine(2, 7, 1) + NodeLine(3, 1, 2) + NodeLine(4, 7, 3) +
              NodeLine(5, 7, 1),
          "1=2;2=3,5;3=4", "1(2(3(4)),5)"}},
        {"a check as the root", {NodeLine(1, 7, 0) + NodeLine(2, 1, 1), "1=2", "1(2)"}},
        {"several nodes at the top level",
         {NodeLine(1, 1, 0) + NodeLine(2, 1, 0) + NodeLine(3, 7, 2) + NodeLine(4, 7, 0) +
              NodeLine(5, 7, 1),
          "1=5,2,4;2=3", "1(5),2(3),4"}},
        {"top-level nodes beside a root without children",
         {NodeLine(1, 1, 0) + NodeLine(6, 1, 0) + NodeLine(7, 1, 0), "1=0,6,7", "1,6,7"}},
        {"children before their parents in the file",
         {NodeLine(3, 7, 2) + NodeLine(1, 1, 0) + NodeLine(2, 1, 1) + NodeLine(4, 7, 2),
          "3=0,4;1=2;2=3", "1(2(3,4))"}},
        {"a root alone", {NodeLine(1, 1, 0), "", "1"}},
        {"1,500 nested folders", MakeChain(1500)},
        {"a folder with 2,000 checks", MakeWideFolder(2000)},
    };
    // Every case expects only its own tree. Each accepted import must therefore replace the whole
    // tree left by the case before it.
    for (const SCase& c : cases)
    {
        SProgramRun run = Import(c.shape.file);
        ASSERT_EQ(0, run.exitCode) << c.label << ": " << run.err;
        EXPECT_EQ(c.shape.treeText + "\n", m_Fixture.RunKvcfg({"get-tree"}).out) << c.label;
        EXPECT_EQ(c.shape.loaded, LoadTree()) << c.label;
        ExpectRoundTrip(m_Fixture.GetDataFolder(), c.label);
    }
}

TEST_F(KvcfgImportTree, TheDemoStoreDumpsAndImportsBackUnchanged)
{
    // The demo install script is found through VH_SOURCE_DIR. The test stops at once if that
    // variable is not set.
    const char* source = getenv("VH_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    std::string demo = m_Fixture.GetRoots().GetSystemRoot() + "/demo";
    // The source folder, bin folder and demo folder reach the script as $0, $1 and $2. They are
    // passed as arguments rather than written into the command string.
    SProgramRun install = CStoreFixture::RunProgram(
        {"/bin/bash", "-c",
         "source \"$0/scripts/lib/demo-install.sh\" && vh_demo_install \"$1\" \"$2\"", source,
         CStoreFixture::GetBinDir(), demo});
    ASSERT_EQ(0, install.exitCode) << install.out << install.err;
    std::string data = demo + "/KestravueData";
    SProgramRun views = Kvcfg(data, {"list-webviews"});
    // A web view the demo is known to hold must be present. Otherwise an empty or failed install
    // would round-trip trivially.
    ASSERT_NE(std::string::npos, views.out.find("Name=\"Head Office servers\"")) << views.out;
    ExpectRoundTrip(data, "demo");
}

TEST_F(KvcfgImportTree, RefusesOtherFilesWithTheLineAndKeepsTheStore)
{
    // This two-node tree is what every refused import below must leave in place.
    const std::string kept = NodeLine(1, 1, 0) + NodeLine(2, 1, 1);
    ASSERT_EQ(0, Import(kept).exitCode);
    // The parents run 2 -> 3 -> ... -> 11 and then back to 2, a loop of ten ids. The message shows
    // only the first eight ids, followed by "...".
    std::string longLoop = NodeLine(1, 1, 0);
    for (int id = 2; id <= 11; ++id)
        longLoop += NodeLine(id, 1, id == 11 ? 2 : id + 1);
    struct SCase
    {
        const char* label;
        std::string file;
        const char* message;
    };
    const SCase cases[] = {
        {"a loop", NodeLine(1, 1, 0) + NodeLine(2, 1, 3) + NodeLine(3, 1, 2),
         "line 2: node 2: its parents form a loop: 2 -> 3 -> 2"},
        {"a node below a loop",
         NodeLine(1, 1, 0) + NodeLine(4, 7, 3) + NodeLine(2, 1, 3) + NodeLine(3, 1, 2),
         "line 2: node 4 hangs below a loop of parents: 2 -> 3 -> 2"},
        {"its own parent", NodeLine(1, 1, 0) + NodeLine(2, 1, 2),
         "line 2: node 2: its parents form a loop: 2 -> 2"},
        {"a loop of ten", longLoop,
         "line 2: node 2: its parents form a loop: 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> ..."},
        {"only a loop", NodeLine(2, 1, 3) + NodeLine(3, 1, 2),
         "line 1: node 2: its parents form a loop: 2 -> 3 -> 2"},
        {"a missing parent", NodeLine(1, 1, 0) + "# comment\n\n" + NodeLine(2, 1, 9),
         "line 4: node 2: parent 9 does not exist"},
        {"a negative parent", NodeLine(1, 1, 0) + NodeLine(2, 1, -1),
         "line 2: node 2: parent -1 does not exist"},
        {"a repeated id", NodeLine(1, 1, 0) + NodeLine(2, 1, 1) + "\n" + NodeLine(2, 7, 1),
         "line 4: node id 2 is given twice (first on line 2)"},
        {"id 0", NodeLine(1, 1, 0) + NodeLine(0, 1, 1), "line 2: node id 0: ids must be above 0"},
        {"no root", NodeLine(2, 1, 0) + NodeLine(3, 1, 2),
         "line 1: node 2 is at the top level, but the root node 1, where the tree starts, is "
         "missing"},
        {"the root below another node", NodeLine(2, 1, 0) + NodeLine(1, 1, 2),
         "line 2: node 1 is the root: its parent must be 0, not 2"},
        {"a top-level node before the root", NodeLine(5, 1, 0) + NodeLine(1, 1, 0),
         "line 1: node 5 is at the top level before the root node 1 (line 2)"},
    };
    // Both forms are captured after the kept import and before any refused file, then compared
    // once all cases have run.
    const std::string tree = m_Fixture.RunKvcfg({"get-tree"}).out;
    const std::string dump = m_Fixture.RunKvcfg({"dump-nodes"}).out;
    for (const SCase& c : cases)
    {
        SProgramRun run = Import(c.file);
        // Every refusal must both give exit code 1 and state that nothing was imported.
        EXPECT_EQ(1, run.exitCode) << c.label;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << c.label << ": " << run.err;
        EXPECT_NE(std::string::npos, run.err.find("nothing imported")) << c.label;
    }
    EXPECT_EQ(tree, m_Fixture.RunKvcfg({"get-tree"}).out);
    EXPECT_EQ(dump, m_Fixture.RunKvcfg({"dump-nodes"}).out);
}

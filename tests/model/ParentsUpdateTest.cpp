// Loading the tree as the main dialog does (with the parents update) must leave a store whose
// stored parents are right exactly as it was: opening the tool changes nothing it was not asked
// to change.

#include "model/KvNode.h"
#include "store/KvCfg.h"
#include "tests/model/ModelStore.h"
#include "tests/model/NodeTreeHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{
// "id=... kind=... name=... parent=..." lines for kvcfg import.
std::string NestedFolders(int count)
{
    std::string lines = "id=1 kind=1 name=Root parent=0\n";
    for (int id = 2; id <= count; ++id)
        lines += "id=" + std::to_string(id) + " kind=1 name=F" + std::to_string(id) +
                 " parent=" + std::to_string(id - 1) + "\n";
    return lines;
}

std::string FolderWithChecks(int count)
{
    std::string lines = "id=1 kind=1 name=Root parent=0\nid=2 kind=1 name=Servers parent=1\n";
    for (int id = 3; id < 3 + count; ++id)
        lines += "id=" + std::to_string(id) + " kind=7 name=C" + std::to_string(id) + " parent=2\n";
    return lines;
}

struct Case
{
    const char* label;
    std::string import;
    std::string treeText; // set verbatim after the import when not empty
};

TEST(ParentsUpdate, ALoadKeepsEveryStoredParentThatIsRight)
{
    const Case cases[] = {
        {"1,500 nested folders", NestedFolders(1500), ""},
        {"a folder with 2,000 checks", FolderWithChecks(2000), ""},
        {"line breaks between the entries", NestedFolders(6), "1=2;\n2=3;\r\n3=4; \t\n4=5;\n5=6"},
    };
    for (const Case& c : cases)
    {
        CModelStore store;
        ASSERT_TRUE(store.IsReady()) << c.label;
        CStoreFixture& fixture = store.GetFixture();
        const std::string input = fixture.GetRoots().GetSystemRoot() + "/nodes.txt";
        std::ofstream(input) << c.import;
        ASSERT_EQ(fixture.RunKvcfg({"import", input}).exitCode, 0) << c.label;
        if (!c.treeText.empty())
        {
            ASSERT_EQ(fixture.RunKvcfg({"set-tree", c.treeText}).exitCode, 0) << c.label;
        }
        const SProgramRun before = fixture.RunKvcfg({"dump-nodes"});
        ASSERT_EQ(before.exitCode, 0) << c.label << before.err;

        CKvCfg cfg("CKvCfg");
        ASSERT_EQ(cfg.Open(), 0) << c.label;
        CTestTree tree;
        ASSERT_EQ(cfg.LoadNodeTree(tree.Root, 1, 1), 0) << c.label;

        const SProgramRun after = fixture.RunKvcfg({"dump-nodes"});
        EXPECT_EQ(after.out, before.out) << c.label;
    }
}
} // namespace

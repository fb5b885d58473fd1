/*
 * Loads stores with very wide and very deep node trees on a thread whose stack is only 256 KiB, so
 * a loader, folder walk or release that recursed once per node or sibling would overflow it. Each
 * test fills the model store with rows and a tree text. LoadOnSmallStack then opens the store,
 * loads and counts the tree, lists its folders and releases it, recording each step in an
 * SShapeResult that the test checks afterwards.
 */
#include "model/FolderList.h"
#include "model/KvNode.h"
#include "store/KvCfg.h"
#include "tests/model/ModelStore.h"
#include "tests/model/NodeTreeHelpers.h"
#include "tests/model/SmallStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::size_t kStackBytes = 256 * 1024;
constexpr LONG kFolder = 1;
constexpr LONG kCheck = 10;
constexpr LONG kWideCount = 100000;
constexpr LONG kNestedCount = 2000;

struct SShapeResult
{
    // -1 marks a step that never ran, because the body returns early when Open fails.
    LONG openCode = -1;
    LONG loadCode = -1;
    std::size_t treeNodes = 0;
    int folders = 0;
    std::string deepestPath;
    bool released = false;
};

// Opens the store, loads the tree, lists its folders and releases it, all on a thread with a
// small stack.
SShapeResult LoadOnSmallStack()
{
    SShapeResult result;
    const bool ran = RunOnSmallStack(
        kStackBytes,
        [&result]()
        {
            CKvCfg cfg("CKvCfg");
            result.openCode = cfg.Open();
            // After a failed open, loadCode stays -1 and the counts stay zero, so the test's
            // checks fail.
            if (result.openCode != 0)
                return;
            CKvNode* root = nullptr;
            // With the parents update, as the main dialog loads: the component walks the tree
            // text on this small stack too.
            result.loadCode = cfg.LoadNodeTree(root, 1, 1);
            // Counted before folders are listed and the tree is released, while root still points
            // at the loaded tree.
            result.treeNodes = CountTreeNodes(root);
            CFolderList folders;
            folders.AddFolders(root, "", 0);
            result.folders = folders.GetCount();
            // Keeps only the last path; folders are listed in tree order, so in the nested test
            // this is the innermost folder.
            for (CVhcBase* item = folders.GetFirst(); item != nullptr; item = folders.GetNext())
                result.deepestPath = static_cast<CFolderListItem*>(item)->GetPath().GetText();
            cfg.ReleaseTree(root, 0);
            // ReleaseTree is expected to set the caller's root pointer to null once it has freed
            // the tree.
            result.released = root == nullptr;
        });
    // false means the body never ran on the small-stack thread.
    EXPECT_TRUE(ran);
    return result;
}

// Root folder 1 and checks 2 to count + 1.
std::vector<SKvNodeRow> MakeWideRows()
{
    // Row 1 is the folder R; rows 2 to 100001 are checks named c.
    std::vector<SKvNodeRow> rows = {CModelStore::MakeRow(1, kFolder, "R")};
    for (LONG id = 2; id <= kWideCount + 1; ++id)
        rows.push_back(CModelStore::MakeRow(id, kCheck, "c"));
    return rows;
}

TEST(DeepTree, AFolderWithAHundredThousandChecksInTheFlatForm)
{
    CModelStore store;
    // The flat form: the single entry for node 2 lists 0 and then every later check id.
    std::string text = "1=2;2=0";
    for (LONG id = 3; id <= kWideCount + 1; ++id)
        text += "," + std::to_string(id);
    ASSERT_TRUE(store.Fill(MakeWideRows(), text));

    const SShapeResult result = LoadOnSmallStack();
    EXPECT_EQ(0, result.loadCode);
    // kWideCount checks plus the root folder; R is the only folder.
    EXPECT_EQ(static_cast<std::size_t>(kWideCount + 1), result.treeNodes);
    EXPECT_EQ(1, result.folders);
    EXPECT_TRUE(result.released);
}

TEST(DeepTree, AHundredThousandSiblingsChainedOneEntryEach)
{
    CModelStore store;
    std::string text = "1=2";
    // The chained form: each check has its own entry, naming the next id, so the load has to
    // follow 99999 links.
    for (LONG id = 2; id <= kWideCount; ++id)
        text += ";" + std::to_string(id) + "=0," + std::to_string(id + 1);
    ASSERT_TRUE(store.Fill(MakeWideRows(), text));

    const SShapeResult result = LoadOnSmallStack();
    EXPECT_EQ(0, result.loadCode);
    EXPECT_EQ(static_cast<std::size_t>(kWideCount + 1), result.treeNodes);
    EXPECT_EQ(1, result.folders);
    EXPECT_TRUE(result.released);
}

TEST(DeepTree, TwoThousandFoldersNestedOneInTheOther)
{
    CModelStore store;
    std::vector<SKvNodeRow> rows;
    std::string text;
    for (LONG id = 1; id <= kNestedCount; ++id)
    {
        rows.push_back(CModelStore::MakeRow(id, kFolder, "a"));
        // The last folder has no child, so it gets no entry.
        if (id < kNestedCount)
            text += (id > 1 ? ";" : "") + std::to_string(id) + "=" + std::to_string(id + 1);
    }
    ASSERT_TRUE(store.Fill(rows, text));

    // 2000 levels of folders test the recursion depth of the loader and of AddFolders.
    const SShapeResult result = LoadOnSmallStack();
    EXPECT_EQ(0, result.loadCode);
    EXPECT_EQ(static_cast<std::size_t>(kNestedCount), result.treeNodes);
    EXPECT_EQ(kNestedCount, result.folders);
    std::string deepest = "a";
    for (LONG level = 2; level <= kNestedCount; ++level)
        deepest += "\\a";
    // 2000 levels give 2000 "a" names joined by 1999 backslashes.
    EXPECT_EQ(deepest, result.deepestPath);
    EXPECT_TRUE(result.released);
}
} // namespace

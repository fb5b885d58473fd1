#include "model/KvNodeList.h"
#include "model/KvTreeBuilder.h"
#include "model/KvTreeConfig.h"
#include "tests/model/NodeTreeHelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
// Loaded nodes for the ids 1 to count.
void AddNodes(CKvNodeList& nodes, LONG count)
{
    for (LONG id = 1; id <= count; ++id)
        nodes.AddNode(MakeTestNode(id, "n", id % 3 == 0 ? 1 : 10));
}

TEST(TreeBuilder, AnyTextGivesAFiniteTree)
{
    // Short texts over the characters that matter: ids, separators, signs, blanks, letters.
    const std::string alphabet = "0123456789,,,;;==-x ";
    std::mt19937 random(4);
    for (int round = 0; round < 2000; ++round)
    {
        std::string text;
        const int length = static_cast<int>(random() % 60);
        for (int index = 0; index < length; ++index)
            text += alphabet[random() % alphabet.size()];
        CKvTreeConfig config;
        config.LoadFromText(text.c_str());
        CKvNodeList nodes;
        AddNodes(nodes, static_cast<LONG>(random() % 6));
        const std::size_t budget =
            4 * (static_cast<std::size_t>(nodes.GetCount() + config.GetCount()) +
                 config.GetLinkFieldCount());

        CTestTree tree;
        CKvTreeBuilder builder(config, nodes);
        builder.Build(tree.Root, 1 + static_cast<LONG>(random() % 3), 0);
        ASSERT_NE(nullptr, tree.Root) << text;
        EXPECT_LE(builder.GetBuiltCount(), budget + 1) << text;
        EXPECT_LE(CountTreeNodes(tree.Root), builder.GetBuiltCount()) << text;
    }
}

TEST(TreeBuilder, TheBudgetStopsADoublingText)
{
    // Each entry names its child twice: unbounded, 30 levels would build a billion nodes.
    std::string text;
    for (LONG id = 1; id <= 30; ++id)
        text +=
            std::to_string(id) + "=" + std::to_string(id + 1) + "," + std::to_string(id + 1) + ";";
    CKvTreeConfig config;
    config.LoadFromText(text.c_str());
    CKvNodeList nodes;
    AddNodes(nodes, 31);
    CTestTree tree;
    CKvTreeBuilder builder(config, nodes);
    builder.Build(tree.Root, 1, 0);
    // Four times the 31 nodes, 30 entries and 60 link fields.
    EXPECT_EQ(4u * (31 + 30 + 60) + 1, builder.GetBuiltCount());
}

TEST(TreeBuilder, TheTreeTakesOverTheLoadedNodes)
{
    CKvTreeConfig config;
    config.LoadFromText("1=2;2=0,3;3=0,2");
    CKvNodeList nodes;
    AddNodes(nodes, 3);
    const CKvNode* loaded = nodes.FindById(1);
    CTestTree tree;
    CKvTreeBuilder builder(config, nodes);
    builder.Build(tree.Root, 1, 0);
    EXPECT_EQ("1(2,3)", DescribeTree(tree.Root));
    // The loaded node itself went into the tree, and the list no longer offers it.
    EXPECT_EQ(loaded, tree.Root);
    EXPECT_EQ(nullptr, nodes.FindById(1));

    // A second build from the same text: the nodes are gone from the list, so placeholders.
    CTestTree again;
    CKvTreeBuilder second(config, nodes);
    second.Build(again.Root, 1, 0);
    EXPECT_EQ("1(2,3)", DescribeTree(again.Root));
    EXPECT_EQ(0, again.Root->Cfg.Function.Kind);
}

TEST(TreeBuilder, AnIdBuiltAgainGetsACopyOfItsRecord)
{
    CKvTreeConfig config;
    config.LoadFromText("1=2,3;2=4;3=4");
    CKvNodeList nodes;
    AddNodes(nodes, 4);
    nodes.MarkDependees();
    CTestTree tree;
    CKvTreeBuilder builder(config, nodes);
    builder.Build(tree.Root, 1, 0);
    ASSERT_EQ("1(2(4)),3(4)", DescribeTree(tree.Root));
    const CKvNode* first = tree.Root->Cfg.Child.Node->Cfg.Child.Node;
    const CKvNode* second = tree.Root->Cfg.Next.Node->Cfg.Child.Node;
    EXPECT_NE(first, second);
    EXPECT_STREQ("n", second->Cfg.Name.GetText());
    EXPECT_EQ(10, second->Cfg.Function.Kind);
}
} // namespace

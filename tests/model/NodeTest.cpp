/*
 * Tests the node record and the node list. A new or reset node must hold fixed defaults, and a
 * copy must carry every part that was filled in. Texts must keep their content through assign,
 * copy, move and reset, and equality rests on the id and the scan numbers alone. The list tests
 * add nodes made by the tree helpers, find them by id, take them out, refuse repeated reads and
 * mark folders that a node's DependsOn names.
 */
#include "model/KvNode.h"
#include "model/KvNodeList.h"
#include "tests/model/NodeTreeHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
// Samples one field or element from each part of the node: config, result, service and manager.
// The sums check three numbers at once and pass when all of them are zero. Most defaults are zero
// or empty, but both result texts read "Not monitored" and the two stats numbers read 2.
void ExpectDefaults(const CKvNode& node)
{
    EXPECT_STREQ("", node.GetName().GetText());
    const CKvNodeCfg& cfg = node.Cfg;
    EXPECT_EQ(0, cfg.Id);
    EXPECT_STREQ("", cfg.Name.GetText());
    EXPECT_STREQ("", cfg.Description.GetText());
    EXPECT_EQ(0, cfg.Switch1 + cfg.Switch2 + cfg.Switch3);
    EXPECT_EQ(0, cfg.ScanFrequency.Number1 + cfg.ScanFrequency.Number2 + cfg.ScanFrequency.Number3);
    EXPECT_STREQ("", cfg.ScanFrequency.ScheduleList.Schedule.GetText());
    EXPECT_EQ(0, cfg.Function.Kind);
    EXPECT_STREQ("", cfg.Function.Parameters[15].GetText());
    EXPECT_STREQ("", cfg.Action.DependsOn.GetText());
    EXPECT_EQ(0, cfg.Action.Maintenance.Number);
    EXPECT_EQ(0, cfg.Action.Uncertain.Flag1);
    EXPECT_EQ(0, cfg.Action.Notifications[3].Flag2);
    EXPECT_STREQ("", cfg.Action.Restart.Text3.GetText());
    EXPECT_EQ(nullptr, cfg.Next.Node);
    EXPECT_EQ(nullptr, cfg.Child.Node);
    EXPECT_STREQ("", node.Result.Text1.GetText());
    EXPECT_STREQ("Not monitored", node.Result.Text2.GetText());
    EXPECT_EQ(0, node.Result.Value2);
    EXPECT_STREQ("Not monitored", node.Srvc.Result.Text.GetText());
    EXPECT_EQ(2, node.Srvc.StatsReport.Number);
    EXPECT_EQ(2, node.Srvc.StatsGraph.Number);
    EXPECT_EQ(0, node.Srvc.ScanInfo.Number3);
    // The const_cast lets the count be read through the const reference.
    EXPECT_EQ(0, const_cast<CVhcListNum&>(node.Srvc.Numbers).GetCount());
    EXPECT_STREQ("", node.Manager.Texts[5].GetText());
    EXPECT_EQ(0, node.Manager.Dependee);
}

// Puts values that differ from the defaults into the config, result, service and manager parts.
// The copy test reads them back, and the reset test must see them gone.
void FillSomeFields(CKvNode& node)
{
    node.Cfg.Id = 12;
    node.Cfg.Name.Assign("Mail");
    node.Cfg.ScanFrequency.ScheduleList.Schedule.Assign("always");
    node.Cfg.Function.Parameters[15].Assign("p16");
    node.Cfg.Action.Programs[1].Text3.Assign("run.cmd");
    node.Result.Text2.Assign("Success");
    node.Srvc.StatsGraph.Number = 9;
    node.Srvc.Numbers.Add(5, 0);
    node.Manager.Dependee = 1;
}

TEST(Node, NewAndResetNodesHoldTheDefaults)
{
    CKvNode node;
    ExpectDefaults(node);
    FillSomeFields(node);
    // Reset has to restore the non-empty defaults too, such as "Not monitored" and the 2s, not
    // just zero the record.
    node.Reset();
    ExpectDefaults(node);
}

TEST(Node, CopyCopiesEveryPart)
{
    CKvNode node;
    FillSomeFields(node);
    const CKvNode copy(node);
    EXPECT_EQ(12, copy.Cfg.Id);
    EXPECT_STREQ("always", copy.Cfg.ScanFrequency.ScheduleList.Schedule.GetText());
    EXPECT_STREQ("p16", copy.Cfg.Function.Parameters[15].GetText());
    EXPECT_STREQ("run.cmd", copy.Cfg.Action.Programs[1].Text3.GetText());
    EXPECT_STREQ("Success", copy.Result.Text2.GetText());
    EXPECT_EQ(9, copy.Srvc.StatsGraph.Number);
    // The 5 added by FillSomeFields comes back as the first number of the copied list.
    EXPECT_EQ(5, const_cast<CVhcListNum&>(copy.Srvc.Numbers).GetFirst());
    EXPECT_EQ(1, copy.Manager.Dependee);
}

// Texts of the same content read the same whether held once for all nodes or each its own.
TEST(Node, TextsKeepTheirContentThroughAssignCopyAndReset)
{
    struct SCase
    {
        const char* label;
        const char* text;
        const char* expected;
    };
    // Assign reads a C string: nullptr gives an empty text, and the literal with an embedded NUL
    // ends at that NUL. Texts that are close to the default, by case, prefix or extension, must
    // not be mistaken for it.
    const SCase cases[] = {
        {"the default", "Not monitored", "Not monitored"},
        {"the default, other case", "not monitored", "not monitored"},
        {"the default and more", "Not monitored yet", "Not monitored yet"},
        {"a prefix of the default", "Not monitore", "Not monitore"},
        {"empty", "", ""},
        {"null", nullptr, ""},
        {"cut at the first NUL", "Not monitored\0x", "Not monitored"},
    };
    for (const SCase& c : cases)
    {
        CKvNode node;
        node.Result.Text2.Assign(c.text);
        // Node text assignment is used here, and the copy constructor on the next line, so both
        // ways of copying a text are covered.
        node.Srvc.Result.Text = node.Result.Text2;
        CKvNode copy(node);
        EXPECT_STREQ(c.expected, node.Result.Text2.GetText()) << c.label;
        EXPECT_STREQ(c.expected, node.Srvc.Result.Text.GetText()) << c.label;
        EXPECT_STREQ(c.expected, copy.Result.Text2.GetText()) << c.label;
        // Moving out of the copy's Text2 must hand over the same content.
        CKvNodeText moved(std::move(copy.Result.Text2));
        EXPECT_STREQ(c.expected, moved.GetText()) << c.label;
        node.Reset();
        // After a reset, the text reads the default whatever was assigned before.
        EXPECT_STREQ("Not monitored", node.Result.Text2.GetText()) << c.label;
        // Resetting the original node leaves the copy's texts as they were.
        EXPECT_STREQ(c.expected, copy.Srvc.Result.Text.GetText()) << c.label;
    }
}

TEST(Node, EqualWhenIdAndScanNumbersAreEqual)
{
    CKvNode a;
    CKvNode b;
    a.Cfg.Id = b.Cfg.Id = 4;
    a.Cfg.Name.Assign("one");
    b.Cfg.Name.Assign("two");
    // The names differ, yet the nodes are equal, because the name takes no part in IsEqual.
    EXPECT_EQ(1, a.IsEqual(b));
    // A difference in Number3 alone is enough to make the nodes unequal.
    b.Srvc.ScanInfo.Number3 = 1;
    EXPECT_EQ(0, a.IsEqual(b));
    b.Srvc.ScanInfo.Number3 = 0;
    b.Cfg.Id = 5;
    EXPECT_EQ(0, a.IsEqual(b));
}

TEST(Node, ReleaseTreeEmptiesTheReference)
{
    CKvNode* root = LinkChildren(MakeTestNode(1, "Root", 1),
                                 {LinkChildren(MakeTestNode(2, "A", 1), {MakeTestNode(4, "C", 5)}),
                                  MakeTestNode(3, "B", 1)});
    root->Cfg.Next.Node = MakeTestNode(9, "Next", 1);
    // Five nodes: the root, its children 2 and 3, node 2's child 4, and the root's Next sibling 9.
    EXPECT_EQ(5u, CountTreeNodes(root));
    // ReleaseTree takes the pointer by reference and leaves it null, so the second call below
    // meets a null root.
    CKvNode::ReleaseTree(root, 0);
    EXPECT_EQ(nullptr, root);
    CKvNode::ReleaseTree(root, 0);
    EXPECT_EQ(nullptr, root);
}

TEST(NodeList, RefusesASecondReadOfANodeAndFindsTheFirst)
{
    CKvNodeList list;
    CKvNode* first = MakeTestNode(3, "first", 1);
    CKvNode* second = MakeTestNode(3, "second", 1);
    // AddNode returns 1 when the node is taken in and 0 when it is refused; a node with the same
    // id and scan numbers as one already held is refused.
    EXPECT_EQ(1, list.AddNode(first));
    EXPECT_EQ(0, list.AddNode(second));
    EXPECT_EQ(first, list.FindById(3));
    EXPECT_EQ(nullptr, list.FindById(4));
    // Another scan of the same id counts as another node; the first one is still found.
    second->Srvc.ScanInfo.Number1 = 1;
    EXPECT_EQ(1, list.AddNode(second));
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(first, list.FindById(3));
    // A null node is refused and leaves the count at 2.
    EXPECT_EQ(0, list.AddNode(nullptr));
    // A third read of that other scan is refused like the second read of the first.
    CKvNode* third = MakeTestNode(3, "third", 1);
    third->Srvc.ScanInfo.Number1 = 1;
    EXPECT_EQ(0, list.AddNode(third));
    // A different Number3 makes this read distinct from both held reads of id 3, so it is taken in
    // as a third node.
    third->Srvc.ScanInfo.Number3 = 7;
    EXPECT_EQ(1, list.AddNode(third));
    EXPECT_EQ(3, list.GetCount());
}

TEST(NodeList, ATakenNodeIsFoundUntilForgottenAndItsReadStaysRefused)
{
    CKvNodeList list;
    CKvNode* node = MakeTestNode(5, "node", 1);
    ASSERT_EQ(1, list.AddNode(node));
    // TakeNode hands the node back, and the unique_ptr frees it at the end of the test.
    std::unique_ptr<CKvNode> taken(list.TakeNode(5));
    EXPECT_EQ(node, taken.get());
    EXPECT_EQ(nullptr, list.TakeNode(5));
    // A taken node can no longer be taken again, but FindById still returns it.
    EXPECT_EQ(node, list.FindById(5));
    // Only ForgetTakenNodes removes the taken node from lookup.
    list.ForgetTakenNodes();
    EXPECT_EQ(nullptr, list.FindById(5));
    EXPECT_EQ(nullptr, list.TakeNode(5));
    std::unique_ptr<CKvNode> again(MakeTestNode(5, "again", 1));
    // Even after it is forgotten, the read of id 5 stays refused, so a new node with the same id
    // and scan numbers is not added.
    EXPECT_EQ(0, list.AddNode(again.get()));
}
// Ids that share their low bits, negative ids and a run of neighbours, more than the list first
// makes room for: each is found as itself, and a second read of each is refused.
TEST(NodeList, ManyIdsAreEachFoundAsTheListGrows)
{
    // Per step: a multiple of 65536, whose low 16 bits are all zero, a negative id, and one of the
    // run 700001 to 701500. With INT32_MIN and INT32_MAX that makes 3 × 1500 + 2 = 4502 ids.
    std::vector<LONG> ids;
    for (LONG step = 1; step <= 1500; ++step)
        ids.insert(ids.end(), {step * 65536, -step, 700000 + step});
    ids.push_back(INT32_MIN);
    ids.push_back(INT32_MAX);
    CKvNodeList list;
    for (const LONG id : ids)
        ASSERT_EQ(1, list.AddNode(MakeTestNode(id, "node", 10))) << id;
    for (const LONG id : ids)
    {
        const CKvNode* found = list.FindById(id);
        ASSERT_NE(nullptr, found) << id;
        EXPECT_EQ(id, found->Cfg.Id);
        std::unique_ptr<CKvNode> again(MakeTestNode(id, "again", 10));
        EXPECT_EQ(0, list.AddNode(again.get())) << id;
    }
    // Ids that were never added: 0, and 65537, which lies between two of the multiples of 65536.
    EXPECT_EQ(nullptr, list.FindById(0));
    EXPECT_EQ(nullptr, list.FindById(65537));
    // The refused second reads add nothing, so the count stays at 4502.
    EXPECT_EQ(static_cast<int>(ids.size()), list.GetCount());
}

TEST(NodeList, MarkDependeesComparesWholeFields)
{
    struct Case
    {
        const char* dependsOn;
        int dependee;
    };
    // The cases show that fields split by ';' must match the id's text exactly; blanks, leading
    // zeros and signs spoil a match. An empty field, at the start or in the middle, keeps a later
    // 12 from counting, while a trailing ';' or an overflowing field in front of the 12 does not.
    const Case cases[] = {
        {"12;40", 1},
        {"40;12", 1},
        {"412", 0},
        {"12 ;40", 0},
        {"40;;12", 0},
        {"", 0},
        {"12", 1},
        {";12", 0},
        {"120;1", 0},
        // Only the id's own decimal text names it.
        {"012", 0},
        {"+12", 0},
        {"12;", 1},
        {"99999999999;12", 1},
    };
    for (const Case& c : cases)
    {
        CKvNodeList list;
        CKvNode* folder = MakeTestNode(12, "Folder", 1);
        // The mark starts at 1, so the cases that expect 0 show that MarkDependees also clears
        // marks.
        folder->Manager.Dependee = 1;
        CKvNode* check = MakeTestNode(40, "Check", 10);
        check->Cfg.Action.DependsOn.Assign(c.dependsOn);
        ASSERT_EQ(1, list.AddNode(folder));
        ASSERT_EQ(1, list.AddNode(check));
        list.MarkDependees();
        EXPECT_EQ(c.dependee, folder->Manager.Dependee) << c.dependsOn;
        // Only folders are marked.
        EXPECT_EQ(0, check->Manager.Dependee) << c.dependsOn;
    }
}

TEST(NodeList, AFolderDependingOnItselfIsADependee)
{
    CKvNodeList list;
    CKvNode* folder = MakeTestNode(-3, "Folder", 1);
    // A leading '-' is part of the id's own text, unlike the '+' refused above.
    folder->Cfg.Action.DependsOn.Assign("-3");
    ASSERT_EQ(1, list.AddNode(folder));
    list.MarkDependees();
    EXPECT_EQ(1, folder->Manager.Dependee);
}
} // namespace

/*
 * Tests CFolderList, which walks a node tree and lists each folder with its backslash-joined path.
 * It skips checks but still descends into them, and refuses a path already listed ignoring case.
 * Sort, CopySortedFrom and the item comparisons order paths by their bytes with only ASCII letters
 * folded to lower case. Trees are built with MakeTestNode and LinkChildren and freed by CTestTree.
 * Lists are compared through EntriesOf, which reads (id, path) pairs in list order.
 */
#include "model/FolderList.h"
#include "tests/model/NodeTreeHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr LONG kFolder = 1;
constexpr LONG kCheck = 10;

typedef std::vector<std::pair<LONG, std::string>> TEntries;

// Takes the (id, path) pairs in list order so that whole lists compare in one EXPECT_EQ.
TEntries EntriesOf(CFolderList& list)
{
    TEntries entries;
    for (CVhcBase* item = list.GetFirst(); item != nullptr; item = list.GetNext())
    {
        const auto* entry = static_cast<CFolderListItem*>(item);
        entries.emplace_back(entry->GetId(), entry->GetPath().GetText());
    }
    return entries;
}

TEST(FolderList, ListsFoldersInTreeOrderAndSortsIgnoringCase)
{
    CTestTree tree(LinkChildren(
        MakeTestNode(1, "Root", kFolder),
        {LinkChildren(MakeTestNode(2, "B", kFolder), {MakeTestNode(5, "Mail", kFolder)}),
         MakeTestNode(3, "a", kFolder), MakeTestNode(4, "c", kCheck)}));
    CFolderList list;
    EXPECT_STREQ("CFolderList", list.GetName().GetText());
    list.AddFolders(tree.Root, "", 0);
    // Pre-order: B's child Mail comes before B's sibling a, and the check c is left out.
    EXPECT_EQ((TEntries{{1, "Root"}, {2, "Root\\B"}, {5, "Root\\B\\Mail"}, {3, "Root\\a"}}),
              EntriesOf(list));
    EXPECT_STREQ("CFolderListItem", list.GetFirst()->GetName().GetText());

    // Ignoring case, "a" sorts before "B"; a plain byte order would put "B" first, since 'B' is
    // 0x42 and 'a' is 0x61.
    list.Sort();
    EXPECT_EQ((TEntries{{1, "Root"}, {3, "Root\\a"}, {2, "Root\\B"}, {5, "Root\\B\\Mail"}}),
              EntriesOf(list));
}

// The reference order: byte by byte, ASCII letters folded to lower case, the other bytes (UTF-8
// included) as unsigned values.
bool FoldedLess(const std::string& a, const std::string& b)
{
    auto fold = [](char c)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Only A to Z change, so the characters between 'Z' and 'a' sort before letters, and bytes
        // above 0x7F, such as those of UTF-8 letters, sort after all ASCII.
        return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}

TEST(FolderList, SortsTrickyNamesByTheirCaseFoldedBytes)
{
    // Names whose order depends on folding: the characters between 'Z' and 'a' ("[\]^_`"),
    // digits and blanks, prefixes, and UTF-8 letters that are not folded. No two are equal
    // ignoring case: the list keeps only the first of those.
    const std::vector<std::string> names = {"_under",
                                            "Alpha",
                                            "a_b",
                                            "Ab",
                                            "[lab]",
                                            "Zeta",
                                            "zeta2",
                                            "~tilde",
                                            "`grave",
                                            "^caret",
                                            "0num",
                                            "9",
                                            " lead",
                                            "AB c",
                                            "Z",
                                            "z[",
                                            "Z_",
                                            "{x}",
                                            "\\back",
                                            "Mu",
                                            "MU2",
                                            "m-",
                                            "m.",
                                            "@at",
                                            "M\xC3\xBCller",
                                            "\xC3\x84rger",
                                            "\xC3\xA9t\xC3\xA9"};
    // Every name becomes a sibling under Root; link always points at the Next field of the last
    // node added.
    CKvNode* root = MakeTestNode(1, "Root", kFolder);
    CKvNode** link = &root->Cfg.Child.Node;
    LONG id = 2;
    for (const std::string& name : names)
    {
        *link = MakeTestNode(id++, name.c_str(), kFolder);
        link = &(*link)->Cfg.Next.Node;
    }
    CTestTree tree(root);
    CFolderList list;
    list.AddFolders(tree.Root, "", 0);
    list.Sort();

    std::vector<std::string> expected = {"Root"};
    for (const std::string& name : names)
        expected.push_back("Root\\" + name);
    // stable_sort with FoldedLess builds the expected order without using the list's own
    // comparison; the names differ ignoring case, so stability does not matter.
    std::stable_sort(expected.begin(), expected.end(), FoldedLess);
    std::vector<std::string> sorted;
    for (const auto& [entryId, path] : EntriesOf(list))
        sorted.push_back(path);
    EXPECT_EQ(expected, sorted);
}

// Entries added one by one may repeat a path ignoring case; the list then orders them as any
// list sorts its items, and the other entries around them by their paths.
TEST(FolderList, EntriesThatRepeatAPathSortAsTheListsOwnSortOrdersThem)
{
    // MAIL, mail and Mail repeat one path ignoring case; the test expects Add to keep all three.
    const std::pair<LONG, const char*> entries[] = {{1, "Root\\b"}, {2, "Root\\MAIL"},
                                                    {3, "Root\\a"}, {4, "Root\\mail"},
                                                    {5, "Root"},    {6, "Root\\Mail"}};
    CFolderList folders;
    CFolderList reference;
    for (const auto& [id, path] : entries)
    {
        folders.Add(new CFolderListItem(id, path), 1);
        reference.Add(new CFolderListItem(id, path), 1);
    }
    folders.Sort();
    // reference is sorted through its CVhcList base, which gives the order the folder list's Sort
    // is expected to match.
    static_cast<CVhcList&>(reference).Sort();
    const TEntries sorted = EntriesOf(folders);
    EXPECT_EQ(EntriesOf(reference), sorted);
    ASSERT_EQ(6u, sorted.size());
    // Only the entries without a repeated path have fixed places; the three Mail spellings come
    // after b, in whatever order the base sort gives.
    EXPECT_EQ((std::pair<LONG, std::string>{5, "Root"}), sorted[0]);
    EXPECT_EQ((std::pair<LONG, std::string>{3, "Root\\a"}), sorted[1]);
    EXPECT_EQ((std::pair<LONG, std::string>{1, "Root\\b"}), sorted[2]);
}

typedef std::vector<std::pair<LONG, const char*>> TGiven;

void AddEntries(CFolderList& list, const TGiven& entries)
{
    for (const auto& [id, path] : entries)
        list.Add(new CFolderListItem(id, path), 1);
}

// The sorted copy is what copying entry by entry and sorting gives, whatever the list held
// before and whatever the source repeats.
TEST(FolderList, CopySortedFromGivesWhatCopyFromAndSortGive)
{
    // Each case names a source, the entries the target held before, and a label for failure
    // messages.
    const struct
    {
        const char* name;
        TGiven source;
        TGiven before;
    } cases[] = {
        {"tree order",
         {{1, "Root"}, {2, "Root\\B"}, {5, "Root\\B\\Mail"}, {3, "Root\\a"}, {6, "Root\\_x"}},
         {}},
        {"repeated paths",
         {{1, "Root\\b"}, {2, "Root\\MAIL"}, {3, "Root\\a"}, {4, "Root\\mail"}, {5, "Root"}},
         {}},
        {"earlier entries", {{2, "Root\\b"}, {1, "Root"}}, {{9, "Root\\a"}, {8, "Other"}}},
        {"empty source", {}, {{9, "Root\\a"}}},
    };
    for (const auto& c : cases)
    {
        CFolderList source;
        AddEntries(source, c.source);
        const TEntries sourceEntries = EntriesOf(source);
        CFolderList reference;
        reference.CopyFrom(source);
        reference.Sort();
        CFolderList sorted;
        AddEntries(sorted, c.before);

        // The function returns the target itself, so calls can be chained.
        EXPECT_EQ(&sorted, &sorted.CopySortedFrom(source)) << c.name;
        EXPECT_EQ(EntriesOf(reference), EntriesOf(sorted)) << c.name;
        EXPECT_EQ(sourceEntries, EntriesOf(source)) << c.name << ": the source stays as it was";
    }
    CFolderList same;
    AddEntries(same, {{2, "Root\\b"}, {1, "Root"}});
    // Copying a list onto itself must still sort it in place and not empty it.
    same.CopySortedFrom(same);
    EXPECT_EQ((TEntries{{1, "Root"}, {2, "Root\\b"}}), EntriesOf(same));
}

// A sorted copy of the unsorted list stands for a second walk of the tree and a sort; it owns
// entries of its own.
TEST(FolderList, SortedCopyOfATreesListEqualsTheTreesSortedListAndOutlivesIt)
{
    // Disk is a check, so only its Logs child is listed; ARCHIVE repeats archive ignoring case and
    // is refused, so it is missing from the result.
    CTestTree tree(LinkChildren(
        MakeTestNode(1, "Root", kFolder),
        {LinkChildren(MakeTestNode(2, "Web", kFolder), {MakeTestNode(6, "shop", kFolder)}),
         LinkChildren(MakeTestNode(3, "Disk", kCheck), {MakeTestNode(7, "Logs", kFolder)}),
         MakeTestNode(4, "archive", kFolder), MakeTestNode(5, "ARCHIVE", kFolder)}));
    CFolderList walked;
    walked.AddFolders(tree.Root, "", 0);
    walked.Sort();
    CFolderList sorted;
    {
        CFolderList folders;
        folders.AddFolders(tree.Root, "", 0);
        sorted.CopySortedFrom(folders);
        // Different first pointers show that the copy has items of its own, which is why it still
        // reads correctly after folders goes out of scope.
        EXPECT_NE(folders.GetEntries().front(), sorted.GetEntries().front());
    }
    EXPECT_EQ((TEntries{{1, "Root"},
                        {4, "Root\\archive"},
                        {7, "Root\\Disk\\Logs"},
                        {2, "Root\\Web"},
                        {6, "Root\\Web\\shop"}}),
              EntriesOf(sorted));
    EXPECT_EQ(EntriesOf(walked), EntriesOf(sorted));
}

TEST(FolderList, GetEntriesGivesTheEntriesInListOrder)
{
    CFolderList list;
    AddEntries(list, {{2, "Root\\b"}, {1, "Root"}});
    const CFolderList& reader = list;
    // The const overload gives read-only pointers to the items the list holds, in list order, and
    // an empty vector for an empty list.
    const std::vector<const CFolderListItem*> entries = reader.GetEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(list.GetFirst(), entries[0]);
    EXPECT_EQ(list.GetNext(), entries[1]);
    EXPECT_TRUE(CFolderList().GetEntries().empty());
}

TEST(FolderList, RefusesAPathListedBeforeIgnoringCase)
{
    CTestTree tree(LinkChildren(MakeTestNode(1, "Root", kFolder),
                                {MakeTestNode(2, "Mail", kFolder), MakeTestNode(3, "MAIL", kFolder),
                                 MakeTestNode(4, "mail", kFolder)}));
    CFolderList list;
    list.AddFolders(tree.Root, "", 0);
    // Only the first spelling, Mail with id 2, is kept.
    EXPECT_EQ((TEntries{{1, "Root"}, {2, "Root\\Mail"}}), EntriesOf(list));

    // A second fill refuses what the first one listed.
    list.AddFolders(tree.Root, "", 0);
    // Every path is already listed, so the second walk adds nothing.
    EXPECT_EQ(2, list.GetCount());
}

TEST(FolderList, ListsTheFoldersBelowChecksButNotTheChecks)
{
    CTestTree tree(LinkChildren(
        MakeTestNode(1, "Root", kFolder),
        {LinkChildren(MakeTestNode(2, "Disk", kCheck), {MakeTestNode(3, "Logs", kFolder)})}));
    CFolderList list;
    list.AddFolders(tree.Root, "", 0);
    EXPECT_EQ((TEntries{{1, "Root"}, {3, "Root\\Disk\\Logs"}}), EntriesOf(list));
}

TEST(FolderList, PlaceholderRootGivesTheFirstPathPart)
{
    // A root of type 0 is not listed itself, but its name still starts its children's paths.
    CTestTree tree(
        LinkChildren(MakeTestNode(1, "<missing>", 0), {MakeTestNode(2, "Web", kFolder)}));
    CFolderList list;
    list.AddFolders(tree.Root, "", 0);
    EXPECT_EQ((TEntries{{2, "<missing>\\Web"}}), EntriesOf(list));
}

TEST(FolderList, FollowsTheRootsOwnSiblingsAndAParentPath)
{
    CKvNode* first = MakeTestNode(1, "One", kFolder);
    first->Cfg.Next.Node = MakeTestNode(2, "Two", kFolder);
    CTestTree tree(first);
    CFolderList list;
    // With the parent path Top and 1, the root's sibling Two is walked as well, and each path
    // starts with Top.
    list.AddFolders(tree.Root, "Top", 1);
    EXPECT_EQ((TEntries{{1, "Top\\One"}, {2, "Top\\Two"}}), EntriesOf(list));
}

TEST(FolderList, EmptyNameAndEmptyTree)
{
    CTestTree tree(LinkChildren(MakeTestNode(1, "Root", kFolder), {MakeTestNode(2, "", kFolder)}));
    CFolderList list;
    // A null root adds nothing and does not fail.
    list.AddFolders(nullptr, "", 0);
    EXPECT_EQ(0, list.GetCount());
    list.AddFolders(tree.Root, "", 0);
    EXPECT_EQ((TEntries{{1, "Root"}, {2, "Root\\"}}), EntriesOf(list));
    CVhcString leaf("x");
    EXPECT_STREQ("", CFolderList::GetLeafName("Root\\", leaf).GetText());
}

TEST(FolderList, FindByIdGivesTheFirstEntryWithTheId)
{
    CTestTree tree(LinkChildren(MakeTestNode(1, "Root", kFolder),
                                {MakeTestNode(7, "A", kFolder), MakeTestNode(7, "B", kFolder),
                                 MakeTestNode(8, "C", kCheck)}));
    CFolderList list;
    list.AddFolders(tree.Root, "", 0);
    // Two folders share id 7; FindById returns the first one listed, A.
    ASSERT_NE(nullptr, list.FindById(7));
    EXPECT_STREQ("Root\\A", list.FindById(7)->GetPath().GetText());
    // Id 8 belongs to a check, which is never listed, and 99 is in no node.
    EXPECT_EQ(nullptr, list.FindById(8));
    EXPECT_EQ(nullptr, list.FindById(99));
}

TEST(FolderList, GetLeafName)
{
    // The leaf is the text after the last backslash, or the whole path when it contains no
    // backslash; a trailing backslash gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"Network\\Servers\\Mail", "Mail"},
        {"Root", "Root"},
        {"", ""},
        {"Root\\", ""},
        {"\\Lead", "Lead"},
    };
    for (const auto& [path, leaf] : cases)
    {
        CVhcString result("old");
        EXPECT_STREQ(leaf, CFolderList::GetLeafName(path, result).GetText()) << path;
    }
    CVhcString same("A\\B\\C");
    // The same string is passed as path and as result, so the leaf must be found before result is
    // overwritten.
    EXPECT_STREQ("C", CFolderList::GetLeafName(same, same).GetText());
}

TEST(FolderListItem, ComparesPathsIgnoringCaseOnly)
{
    CFolderListItem a(1, "Root\\abc");
    CFolderListItem b(2, "ROOT\\ABC");
    CFolderListItem c(1, "Root\\abd");
    // IsEqual ignores case and ignores ids: a and c share id 1 yet differ, while a and b differ
    // only in case.
    EXPECT_EQ(1, a.IsEqual(b));
    EXPECT_EQ(0, a.IsEqual(c));
    EXPECT_EQ(1, c.IsGreater(b));
    EXPECT_EQ(1, b.IsLess(c));
    // Paths equal ignoring case are neither greater nor less than each other.
    EXPECT_EQ(0, a.IsGreater(b));
    EXPECT_EQ(0, a.IsLess(b));
    // Folded to lower case: '_' (0x5F) sorts before 'a' (0x61) though above 'A' (0x41).
    CFolderListItem underscore(3, "_");
    CFolderListItem upper(4, "A");
    EXPECT_EQ(1, underscore.IsLess(upper));

    // Clone returns a new item, owned by the caller, that keeps the same id, path and class name.
    CVhcBase* clone = c.Clone();
    const auto* copy = static_cast<CFolderListItem*>(clone);
    EXPECT_EQ(1, copy->GetId());
    EXPECT_STREQ("Root\\abd", copy->GetPath().GetText());
    EXPECT_STREQ("CFolderListItem", copy->GetName().GetText());
    delete clone;
}
} // namespace

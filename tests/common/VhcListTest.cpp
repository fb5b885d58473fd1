/*
 * Tests CVhcList, a list of CVhcBase pointers that either owns and deletes its items or only
 * borrows them, read through one GetFirst/GetNext cursor. Items match and order themselves through
 * IsEqual and IsGreater: CNamedItem compares names without case and counts live objects, so the
 * fixture fails a test that destroys too many or too few, and CMarkedItem makes items of one key
 * neither equal nor ordered. Sort is held to ReferenceSort item by item, including where equal
 * items end up.
 */
#include "common/VhcList.h"
#include "common/VhcInt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Ordered by name ignoring case; counts the living objects.
class CNamedItem : public CVhcBase
{
public:
    explicit CNamedItem(std::string key) : CVhcBase("CNamedItem"), m_key(std::move(key))
    {
        ++s_alive;
    }
    CNamedItem(const CNamedItem& other) : CVhcBase(other), m_key(other.m_key) { ++s_alive; }
    ~CNamedItem() override { --s_alive; }

    int IsEqual(const CVhcBase& other) const override { return Compare(other) == 0; }
    int IsGreater(const CVhcBase& other) const override { return Compare(other) > 0; }
    int IsLess(const CVhcBase& other) const override { return Compare(other) < 0; }
    CVhcBase* Clone() const override { return new CNamedItem(*this); }

    const std::string& GetKey() const { return m_key; }
    static int s_alive;

private:
    // Both names are upper-cased through CVhcString before comparing, so 'a' equals 'A' and 'B'
    // sorts between 'a' and 'c'.
    int Compare(const CVhcBase& other) const
    {
        const std::string mine = Folded(m_key);
        const std::string theirs = Folded(static_cast<const CNamedItem&>(other).m_key);
        return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
    }

    static std::string Folded(std::string text)
    {
        CVhcString folded(text.c_str());
        return folded.MakeUpper().GetText();
    }

    std::string m_key;
};
int CNamedItem::s_alive = 0;

// Ordered by key, but equal only when the keys match and both are marked: items of one key
// that are not both marked count as unordered.
class CMarkedItem : public CVhcBase
{
public:
    CMarkedItem(int key, bool marked) : m_key(key), m_marked(marked) {}
    // Items of one key that are not both marked are neither equal nor greater, which the
    // quicksort's left scan treats as smaller.
    int IsEqual(const CVhcBase& other) const override
    {
        const auto& o = static_cast<const CMarkedItem&>(other);
        return m_key == o.m_key && m_marked && o.m_marked;
    }
    int IsGreater(const CVhcBase& other) const override
    {
        return m_key > static_cast<const CMarkedItem&>(other).m_key;
    }

private:
    int m_key;
    bool m_marked;
};

std::vector<std::string> Keys(CVhcList& list)
{
    std::vector<std::string> keys;
    for (CVhcBase* item = list.GetFirst(); item; item = list.GetNext())
        keys.push_back(static_cast<CNamedItem*>(item)->GetKey());
    return keys;
}

// Pointers rather than keys, so tests can tell which of several equal objects landed where.
std::vector<CVhcBase*> Items(CVhcList& list)
{
    std::vector<CVhcBase*> items;
    for (CVhcBase* item = list.GetFirst(); item; item = list.GetNext())
        items.push_back(item);
    return items;
}

// The quicksort that defines the order, as plainly as it reads.
void ReferenceSort(std::vector<CVhcBase*>& a, int l, int r)
{
    // Each pass partitions l..r around its last item, recurses into the left part and continues
    // with the right part by moving l past the pivot.
    while (r > l)
    {
        CVhcBase* pivot = a[r];
        int i = l - 1;
        int j = r;
        for (;;)
        {
            ++i;
            // Items neither greater nor equal count as smaller and are passed over; i < r stops
            // the scan at the pivot at the latest.
            while (i < r && a[i]->IsGreater(*pivot) == 0 && a[i]->IsEqual(*pivot) == 0)
                ++i;
            --j;
            while (j > l && a[j]->IsGreater(*pivot) == 1)
                --j;
            if (j > i)
                std::swap(a[i], a[j]);
            else
                break;
        }
        // Example: [c, a, b] has pivot b; c and a are swapped to give [a, c, b], the scans cross
        // at i = 1, and this swap gives [a, b, c].
        std::swap(a[i], a[r]);
        ReferenceSort(a, l, i - 1);
        l = i + 1;
    }
}

// TearDown runs after the test's locals are gone, so a nonzero count means an item was destroyed
// too often or never.
class VhcListTest : public ::testing::Test
{
protected:
    void SetUp() override { CNamedItem::s_alive = 0; }
    void TearDown() override { EXPECT_EQ(0, CNamedItem::s_alive) << "items leaked or lost"; }
};

TEST_F(VhcListTest, IterationAndAdd)
{
    CVhcList list(1, "CVhcList");
    EXPECT_STREQ("CVhcList", list.GetName());
    EXPECT_EQ(nullptr, list.GetNext());
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(0, list.GetCount());
    // A first constructor argument of 1 makes the list own its items; Add returns 1 when it takes
    // one.
    EXPECT_EQ(1, list.Add(new CNamedItem("a"), 0));
    EXPECT_EQ(1, list.Add(new CNamedItem("b"), 0));
    EXPECT_EQ("b", static_cast<CNamedItem*>(list.GetNext())->GetKey())
        << "adding restarts the iteration";
    EXPECT_EQ(nullptr, list.GetNext());
    EXPECT_EQ(nullptr, list.GetNext());
    CNamedItem duplicate("A");
    CNamedItem* refused = new CNamedItem("B");
    // 'B' equals 'b' ignoring case, so Add with 0 returns 0 and the caller keeps the item and must
    // delete it.
    EXPECT_EQ(0, list.Add(refused, 0));
    delete refused;
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(1, list.Add(new CNamedItem("B"), 1));
    EXPECT_EQ(3, list.GetCount());
    // A null item is refused even when repeats are allowed.
    EXPECT_EQ(0, list.Add(nullptr, 1));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "B"}), Keys(list));
    EXPECT_EQ(1, list.Contains(duplicate));
    // Find returns the first equal item in list order, so 'B' finds 'b' rather than 'B'.
    EXPECT_EQ("a", static_cast<CNamedItem*>(list.Find(duplicate))->GetKey());
    EXPECT_EQ("b", static_cast<CNamedItem*>(list.Find(CNamedItem("B")))->GetKey());
    EXPECT_EQ(nullptr, list.Find(CNamedItem("c")));
    EXPECT_EQ(0, list.Contains(CNamedItem("c")));
    EXPECT_EQ(0, list.RemoveAll());
    // Only the local 'duplicate' remains; the temporaries above die at the end of their
    // statements.
    EXPECT_EQ(1, CNamedItem::s_alive) << "an owning list destroys its items";
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(1, list.Add(new CNamedItem("z"), 0));
    EXPECT_EQ(1, list.GetCount());
}

TEST_F(VhcListTest, NonOwningListLeavesItemsAlive)
{
    CNamedItem a("a"), b("b");
    {
        // A list made with 0 borrows: neither RemoveAll nor its destruction deletes the stack
        // objects.
        CVhcList list(0, "shared");
        list.Add(&a, 0);
        list.Add(&b, 0);
        list.RemoveAll();
        EXPECT_EQ(2, CNamedItem::s_alive);
        list.Add(&a, 0);
    }
    EXPECT_EQ(2, CNamedItem::s_alive);
}

TEST_F(VhcListTest, ReleasedItemsLeaveInOrderAndTheListEmpty)
{
    CVhcList list(1, "owning");
    for (const char* key : {"c", "a", "b"})
        list.Add(new CNamedItem(key), 0);
    // The items leave in list order as unique_ptrs and the list is emptied with nothing destroyed.
    std::vector<std::unique_ptr<CVhcBase>> items = list.ReleaseItems();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(nullptr, list.GetFirst());
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(3, CNamedItem::s_alive) << "released, not destroyed";
    EXPECT_EQ("c", static_cast<CNamedItem&>(*items[0]).GetKey());
    EXPECT_EQ("b", static_cast<CNamedItem&>(*items[2]).GetKey());
    // The middle item goes back into the owning list, which deletes it later; the vector deletes
    // the other two.
    list.Add(items[1].release(), 0);
    EXPECT_EQ(1, list.OwnsItems()) << "the list still owns what it is given";

    CNamedItem shared("shared");
    CVhcList borrowing(0, "borrowing");
    borrowing.Add(&shared, 0);
    EXPECT_TRUE(borrowing.ReleaseItems().empty()) << "nothing to hand over";
    EXPECT_EQ(1, borrowing.GetCount());
}

TEST_F(VhcListTest, SortByName)
{
    // Equal names land where the quicksort puts them, not in input order: in ['a', 'A'] the pivot
    // 'A' stops the left scan at 'a', the scans cross, and the pivot swap gives ['A', 'a'].
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, {}},
        {{"x"}, {"x"}},
        {{"beta", "Alpha", "gamma"}, {"Alpha", "beta", "gamma"}},
        {{"c", "b", "a"}, {"a", "b", "c"}},
        {{"a", "b", "c"}, {"a", "b", "c"}},
        {{"a", "A"}, {"A", "a"}},
        {{"b", "a", "B"}, {"a", "B", "b"}},
    };
    for (const auto& [input, expected] : cases)
    {
        CVhcList list(1, "names");
        for (const std::string& key : input)
            list.Add(new CNamedItem(key), 1);
        list.Sort();
        EXPECT_EQ(expected, Keys(list)) << "input of " << input.size();
        EXPECT_EQ(static_cast<int>(expected.size()), list.GetCount());
    }
}

TEST_F(VhcListTest, SortRestartsIterationAndKeepsOwnership)
{
    CVhcList list(1, "names");
    for (const char* key : {"c", "a", "b"})
        list.Add(new CNamedItem(key), 0);
    list.GetFirst();
    list.GetNext();
    list.Sort();
    // Sort leaves the cursor on the first item, so GetNext gives the second.
    EXPECT_EQ("b", static_cast<CNamedItem*>(list.GetNext())->GetKey());
    EXPECT_EQ(3, CNamedItem::s_alive);
    // 'd' lands after 'c', so after Sort the list still appends at its real end.
    EXPECT_EQ(1, list.Add(new CNamedItem("d"), 0)) << "the last node is still known";
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), Keys(list));
}

TEST_F(VhcListTest, SortWithBaseComparisonKeepsOrder)
{
    // The vector owns these plain objects; the borrowing list must keep their insertion order,
    // compared by pointer.
    std::vector<CVhcBase> objects(5);
    CVhcList list(0, "plain");
    for (CVhcBase& object : objects)
        list.Add(&object, 1);
    list.Sort();
    std::vector<CVhcBase*> expected;
    for (CVhcBase& object : objects)
        expected.push_back(&object);
    EXPECT_EQ(expected, Items(list));
}

TEST_F(VhcListTest, SortOfLongListsFinishes)
{
    const int count = 100000;
    using Fill = std::function<LONG(int)>;
    // For a last-item pivot these shapes split badly: sorted and reversed input leave all 99999
    // other items on one side of the first pivot, and the nearly sorted shape raises every 1000th
    // value by 5000 (0 becomes 5000).
    const std::vector<std::pair<const char*, Fill>> shapes = {
        {"sorted", [](int i) { return i; }},
        {"reversed", [](int i) { return count - i; }},
        {"nearly sorted", [](int i) { return i % 1000 == 0 ? i + 5000 : i; }},
    };
    for (const auto& [name, fill] : shapes)
    {
        CVhcList list(1, "numbers");
        for (int i = 0; i < count; ++i)
            list.Add(new CVhcInt(fill(i)), 1);
        list.Sort();
        std::vector<LONG> values;
        for (CVhcBase* item = list.GetFirst(); item; item = list.GetNext())
            values.push_back(static_cast<CVhcInt*>(item)->GetValue());
        EXPECT_EQ(static_cast<std::size_t>(count), values.size()) << name;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << name;
    }
    std::vector<CVhcBase> plain(count);
    CVhcList list(0, "plain");
    for (CVhcBase& object : plain)
        list.Add(&object, 1);
    list.Sort();
    EXPECT_EQ(&plain.front(), list.GetFirst());
}

// The order of every item must be the quicksort's, whichever way it is reached.
TEST_F(VhcListTest, SortMatchesTheQuicksort)
{
    std::mt19937 random(20261216);
    using Make = std::function<CVhcBase*(std::mt19937&)>;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"distinct", [](std::mt19937& r) { return new CVhcInt(static_cast<LONG>(r() % 1000000)); }},
        {"few values", [](std::mt19937& r) { return new CVhcInt(static_cast<LONG>(r() % 4)); }},
        {"marked", [](std::mt19937& r) { return new CMarkedItem(r() % 3, r() % 2); }},
        {"unmarked", [](std::mt19937& r) { return new CMarkedItem(r() % 3, false); }},
        {"plain", [](std::mt19937&) { return new CVhcBase(); }},
    };
    for (const auto& [name, make] : kinds)
    {
        for (int round = 0; round < 400; ++round)
        {
            const int count = static_cast<int>(random() % 13);
            std::vector<CVhcBase*> expected;
            for (int i = 0; i < count; ++i)
                expected.push_back(make(random));
            // Every fourth round the input is already ascending by IsGreater.
            if (round % 4 == 0)
                std::sort(expected.begin(), expected.end(),
                          [](CVhcBase* a, CVhcBase* b) { return b->IsGreater(*a) == 1; });
            // The owning list deletes the items when the round ends; expected only shares the
            // pointers.
            CVhcList sorted(1, "items");
            for (CVhcBase* item : expected)
                sorted.Add(item, 1);
            // Both sorts rearrange the same objects, so comparing pointers checks each equal or
            // unordered item's place, not just the values.
            ReferenceSort(expected, 0, count - 1);
            sorted.Sort();
            EXPECT_EQ(expected, Items(sorted)) << name << " round " << round;
        }
    }
}

// Equal items take the quicksort itself, whose ranges wait on a stack instead of recursing.
TEST_F(VhcListTest, SortedListWithEqualItemsFollowsTheQuicksort)
{
    const int count = 5000;
    std::vector<CVhcBase*> expected;
    CVhcList list(1, "numbers");
    for (int i = 0; i < count; ++i)
    {
        // i / 2 puts each value in two objects (i = 6 and 7 both hold 3), so the input is already
        // in order and full of equal pairs.
        expected.push_back(new CVhcInt(i / 2));
        list.Add(expected.back(), 1);
    }
    ReferenceSort(expected, 0, count - 1);
    list.Sort();
    EXPECT_EQ(expected, Items(list));
}

TEST_F(VhcListTest, CopyFromClonesIntoOwningList)
{
    CVhcList source(1, "source");
    for (const char* key : {"a", "b", "A", "c"})
        source.Add(new CNamedItem(key), 1);
    CVhcList copy(1, "copy");
    copy.Add(new CNamedItem("old"), 0);
    // CopyFrom destroys 'old' and clones the source, refusing the clone of 'A' as equal to 'a'.
    copy.CopyFrom(source);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Keys(copy));
    // Four source items plus three kept clones make 7.
    EXPECT_EQ(7, CNamedItem::s_alive) << "the refused clone is destroyed";
    // Different first items show the copy holds clones, not the source's objects.
    EXPECT_NE(source.GetFirst(), copy.GetFirst());
    copy.CopyFrom(copy);
    EXPECT_EQ(3, copy.GetCount());
}

TEST_F(VhcListTest, IntItem)
{
    // A clone keeps the value but, as the last line shows, has an empty name.
    const CVhcInt five(5), minus(-5), other(5);
    EXPECT_EQ(1, five.IsEqual(other));
    EXPECT_EQ(0, five.IsEqual(minus));
    EXPECT_EQ(1, five.IsGreater(minus));
    EXPECT_EQ(0, minus.IsGreater(five));
    EXPECT_EQ(1, minus.IsLess(five));
    EXPECT_EQ(0, five.IsLess(other));
    std::unique_ptr<CVhcBase> clone(minus.Clone());
    EXPECT_EQ(-5, static_cast<CVhcInt*>(clone.get())->GetValue());
    EXPECT_STREQ("", clone->GetName());
}
} // namespace

// The Web Access model: identity and order of Web Views and filters, copies and resets.

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<CKvWebView20> MakeView(LONG folderId, const char* name)
{
    auto view = std::make_unique<CKvWebView20>();
    view->FolderId = folderId;
    view->Name.Assign(name);
    return view;
}

CKvWebView20Filter* MakeFilter(LONG index, const char* name)
{
    auto* filter = new CKvWebView20Filter;
    filter->Index = index;
    filter->Name.Assign(name);
    return filter;
}

std::vector<std::string> FilterKeys(CVhcList& filters)
{
    std::vector<std::string> keys;
    for (CVhcBase* item = filters.GetFirst(); item; item = filters.GetNext())
    {
        auto* filter = static_cast<CKvWebView20Filter*>(item);
        keys.push_back(std::to_string(filter->Index) + ":" + filter->Name.GetText());
    }
    return keys;
}

std::string Numbers(CVhcListNum& set)
{
    CVhcString text;
    return set.JoinToText(",", text).GetText();
}
} // namespace

TEST(KvWebView20Test, ComparesByFolderThenNameIgnoringCase)
{
    struct Case
    {
        LONG folder;
        const char* name;
        LONG otherFolder;
        const char* otherName;
        int equal, greater, less;
    };
    const Case cases[] = {
        {3, "Servers", 3, "sERVERS", 1, 0, 0},
        {2, "beta", 10, "alpha", 0, 0, 1}, // the folder decides before the name
        {10, "alpha", 2, "beta", 0, 1, 0},
        {-1, "z", 0, "a", 0, 0, 1},       // signed folder numbers
        {4, "Beta", 4, "alpha", 0, 1, 0}, // names compare lower-cased
        {4, "[x]", 4, "X", 0, 0, 1},      // lowered, "X" is "x", after "["
        {4, "ab", 4, "abc", 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        auto view = MakeView(c.folder, c.name);
        auto other = MakeView(c.otherFolder, c.otherName);
        SCOPED_TRACE(std::string(c.name) + " vs " + c.otherName);
        EXPECT_EQ(c.equal, view->IsEqual(*other));
        EXPECT_EQ(c.greater, view->IsGreater(*other));
        EXPECT_EQ(c.less, view->IsLess(*other));
    }
}

TEST(KvWebView20Test, NewObjectsHoldTheResetValues)
{
    CKvWebView20 view;
    EXPECT_EQ(0, view.Enabled);
    EXPECT_EQ(0, view.ShowInIndex);
    EXPECT_EQ(0, view.FolderId);
    EXPECT_EQ(0, view.ClientRefreshSecs);
    EXPECT_STREQ("", view.Name);
    EXPECT_STREQ("", view.AuxText1);
    EXPECT_STREQ("", view.AuxText2);
    EXPECT_EQ(0, view.Filters.GetCount());
    EXPECT_TRUE(view.Filters.OwnsItems());
    EXPECT_STREQ("", view.GetName());

    CKvWebView20Settings settings;
    EXPECT_EQ(0, settings.Enabled);
    EXPECT_EQ(0, settings.RefreshSecs);
    EXPECT_STREQ("", settings.URL);
    EXPECT_STREQ("", settings.DefHtmlFile);
    EXPECT_EQ(0, settings.WebViews.GetCount());
    EXPECT_TRUE(settings.WebViews.OwnsItems());
}

TEST(KvWebView20Test, DuplicateWebViewIsRefusedByFolderAndName)
{
    CKvWebView20Settings settings;
    auto first = MakeView(3, "Servers");
    auto second = MakeView(3, "SERVERS");
    auto third = MakeView(4, "Servers");
    EXPECT_EQ(1, settings.WebViews.Add(first.release(), 0));
    EXPECT_EQ(0, settings.WebViews.Add(second.get(), 0));
    EXPECT_EQ(1, settings.WebViews.Add(third.release(), 0));
    EXPECT_EQ(2, settings.WebViews.GetCount());
}

TEST(KvWebView20Test, CopyTakesEveryMemberAndDropsRepeatedFilters)
{
    auto source = MakeView(7, "Web");
    source->Enabled = 1;
    source->ShowInIndex = -1;
    source->AuxText1.Assign("aux one");
    source->ClientRefreshSecs = 30;
    source->AuxText2.Assign("aux two");
    CKvWebView20Filter* failed = MakeFilter(1, "Failed");
    failed->Results.Add(2, 0);
    failed->Results.Add(3, 0);
    failed->CheckTypes.Add(17, 0);
    failed->OtherSet.Add(9, 0);
    source->Filters.Add(MakeFilter(0, "All"), 1);
    source->Filters.Add(failed, 1);
    source->Filters.Add(MakeFilter(1, "FAILED"), 1); // repeats (1, Failed) ignoring case

    CKvWebView20 copy(*source);
    EXPECT_EQ(1, copy.Enabled);
    EXPECT_EQ(-1, copy.ShowInIndex);
    EXPECT_STREQ("Web", copy.Name);
    EXPECT_STREQ("aux one", copy.AuxText1);
    EXPECT_EQ(7, copy.FolderId);
    EXPECT_EQ(30, copy.ClientRefreshSecs);
    EXPECT_STREQ("aux two", copy.AuxText2);
    EXPECT_EQ((std::vector<std::string>{"0:All", "1:Failed"}), FilterKeys(copy.Filters));
    copy.Filters.GetFirst();
    auto* copiedFailed = static_cast<CKvWebView20Filter*>(copy.Filters.GetNext());
    ASSERT_NE(nullptr, copiedFailed);
    EXPECT_NE(failed, copiedFailed);
    EXPECT_EQ("2,3", Numbers(copiedFailed->Results));
    EXPECT_EQ("17", Numbers(copiedFailed->CheckTypes));
    EXPECT_EQ("9", Numbers(copiedFailed->OtherSet));

    // The copy owns its filters: resetting the source leaves it whole.
    source->Reset();
    EXPECT_EQ(0, source->Filters.GetCount());
    EXPECT_STREQ("", source->Name);
    EXPECT_EQ(0, source->FolderId);
    EXPECT_EQ(2, copy.Filters.GetCount());

    std::unique_ptr<CVhcBase> clone(copy.Clone());
    auto* clonedView = static_cast<CKvWebView20*>(clone.get());
    EXPECT_EQ(1, clonedView->IsEqual(copy));
    EXPECT_EQ(2, clonedView->Filters.GetCount());
}

TEST(KvWebView20Test, CopyFromReplacesEarlierContents)
{
    auto target = MakeView(1, "Old");
    target->Filters.Add(MakeFilter(5, "Old filter"), 1);
    target->AuxText2.Assign("old");
    auto source = MakeView(2, "New");
    target->CopyFrom(*source);
    EXPECT_STREQ("New", target->Name);
    EXPECT_STREQ("", target->AuxText2);
    EXPECT_EQ(0, target->Filters.GetCount());
    target->CopyFrom(*target);
    EXPECT_STREQ("New", target->Name);
}

TEST(KvWebView20FilterTest, ComparesByIndexThenName)
{
    std::unique_ptr<CKvWebView20Filter> a(MakeFilter(0, "a")), c(MakeFilter(0, "C")),
        b(MakeFilter(1, "b")), a2(MakeFilter(0, "A"));
    EXPECT_EQ(1, a->IsEqual(*a2));
    EXPECT_EQ(1, c->IsGreater(*a));
    EXPECT_EQ(1, a->IsLess(*c));
    EXPECT_EQ(1, b->IsGreater(*c));
    EXPECT_EQ(0, b->IsLess(*c));
}

TEST(KvWebView20FilterTest, SortOrdersByIndexThenName)
{
    CKvWebView20 view;
    view.Filters.Add(MakeFilter(1, "b"), 0);
    view.Filters.Add(MakeFilter(0, "c"), 0);
    view.Filters.Add(MakeFilter(0, "a"), 0);
    view.Filters.Sort();
    EXPECT_EQ((std::vector<std::string>{"0:a", "0:c", "1:b"}), FilterKeys(view.Filters));
}

TEST(KvWebView20FilterTest, CopyResetAndClone)
{
    std::unique_ptr<CKvWebView20Filter> filter(MakeFilter(-3, "Disk"));
    filter->CheckTypes.Add(4, 0);
    filter->OtherSet.Add(1, 0);
    filter->Results.Add(6, 0);
    std::unique_ptr<CVhcBase> clone(filter->Clone());
    auto* copy = static_cast<CKvWebView20Filter*>(clone.get());
    filter->Reset();
    EXPECT_EQ(0, filter->Index);
    EXPECT_STREQ("", filter->Name);
    EXPECT_EQ(0, filter->CheckTypes.GetCount() + filter->OtherSet.GetCount() +
                     filter->Results.GetCount());
    EXPECT_EQ(-3, copy->Index);
    EXPECT_STREQ("Disk", copy->Name);
    EXPECT_EQ("4", Numbers(copy->CheckTypes));
    EXPECT_EQ("1", Numbers(copy->OtherSet));
    EXPECT_EQ("6", Numbers(copy->Results));
}

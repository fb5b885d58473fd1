/*
 * Checks the catalogue name lookups and the two catalogue lists built from them. Each name
 * function writes into the string it is given and returns it. The tests compare the returned text
 * and, where they seed that string with old text, check that it is overwritten. The lists are
 * walked with GetFirst and GetNext, and every item is matched against the same lookups.
 */
#include "model/KvCatalogueNames.h"
#include "model/KvCheckTypesCollectionList.h"
#include "model/KvResultsCollectionList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
TEST(CatalogueNames, ResultNames)
{
    struct Case
    {
        LONG code;
        int processing;
        const char* name;
    };
    // A nonzero processing value gives "Processing" whatever the code, even 99. With processing 0,
    // codes outside 1 to 8, such as 9 and -1, give "n/a".
    const Case cases[] = {
        {0, 0, "n/a"},
        {1, 0, "Success"},
        {2, 0, "Error"},
        {3, 0, "Failure"},
        {4, 0, "Maintenance"},
        {5, 0, "On Hold"},
        {6, 0, "Error by Dependee"},
        {7, 0, "Failure by Dependee"},
        {8, 0, "Uncertain"},
        {9, 0, "n/a"},
        {-1, 0, "n/a"},
        {4, 1, "Processing"},
        {0, 7, "Processing"},
        {99, 1, "Processing"},
    };
    for (const Case& c : cases)
    {
        CVhcString result("old text");
        EXPECT_STREQ(c.name, GetResultName(c.code, c.processing, result).GetText())
            << c.code << "/" << c.processing;
        // The passed string must hold the same name, so the function fills result and does not
        // just return a separate text.
        EXPECT_STREQ(c.name, result.GetText());
    }
}

TEST(CatalogueNames, CategoryNames)
{
    // Indexed by category, so names[c] is the expected name for each code from 0 to 10.
    const char* names[] = {
        "Unknown",       "Virtualization",           "Internet Protocols", "Windows Server",
        "Windows",       "Windows Custom Script",    "Linux / Unix",       "Databases",
        "Environmental", "Environmental (Scripted)", "Miscellaneous"};
    CVhcString result;
    for (LONG category = 0; category <= 10; ++category)
        EXPECT_STREQ(names[category], GetCategoryName(category, result).GetText()) << category;
    // Above, below and far above the range; each must replace the old text with an empty string.
    for (LONG category : {11, -1, 1000})
    {
        result.Assign("old text");
        EXPECT_STREQ("", GetCategoryName(category, result).GetText()) << category;
    }
}

TEST(CatalogueNames, CheckTypeNames)
{
    struct Case
    {
        LONG type;
        const char* name;
    };
    // Known types from several categories and unknown ones. 370 and 999 have names although the
    // selectable list below excludes them.
    const Case cases[] = {
        {140, "Folder"},    {350, "VMware ESXi"}, {260, "Serial Device"},
        {33, "HTTP/HTTPs"}, {370, "KVM"},         {999, "Aggregate (combine multiple checks)"},
        {41, "Unknown"},    {0, "Unknown"},       {-5, "Unknown"},
    };
    CVhcString result;
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, GetCheckTypeName(c.type, result).GetText()) << c.type;
}

TEST(CatalogueLists, ResultCatalogueHoldsCodesZeroToEightInOrder)
{
    CKvResultsCollectionList list;
    // Nine items: item i must have code i and the name GetResultName gives for i with processing
    // 0.
    EXPECT_EQ(9, list.GetCount());
    LONG expected = 0;
    CVhcString name;
    for (CVhcBase* item = list.GetFirst(); item != nullptr; item = list.GetNext(), ++expected)
    {
        const auto* result = static_cast<CKvResultsCollectionItem*>(item);
        EXPECT_EQ(expected, result->Code);
        EXPECT_STREQ(GetResultName(expected, 0, name).GetText(), result->Name.GetText());
    }
    EXPECT_STREQ("n/a", static_cast<CKvResultsCollectionItem*>(list.GetFirst())->Name.GetText());
}

TEST(CatalogueLists, CheckTypeCatalogueHoldsEachSelectableTypeOnce)
{
    CKvCheckTypesCollectionList list;
    // 94 selectable types; insert returns false for a repeat, which fails the check on that type.
    EXPECT_EQ(94, list.GetCount());
    std::set<LONG> types;
    CVhcString name;
    for (CVhcBase* item = list.GetFirst(); item != nullptr; item = list.GetNext())
    {
        const auto* type = static_cast<CKvCheckTypesCollectionItem*>(item);
        EXPECT_TRUE(types.insert(type->Type).second) << type->Type;
        EXPECT_STREQ(GetCategoryName(type->Category, name).GetText(), type->CategoryName.GetText());
        EXPECT_STREQ(GetCheckTypeName(type->Type, name).GetText(), type->TypeName.GetText());
        EXPECT_STRNE("Unknown", type->TypeName.GetText()) << type->Type;
        // Every listed type must have a real type name and a category name that is not empty.
        EXPECT_STRNE("", type->CategoryName.GetText()) << type->Type;
    }
    // KVM and the aggregate type have names but are not selectable.
    EXPECT_EQ(0u, types.count(370));
    EXPECT_EQ(0u, types.count(999));

    // The selection dialog lists them in catalogue order.
    const auto* first = static_cast<CKvCheckTypesCollectionItem*>(list.GetFirst());
    // The first type (350, Virtualization) and the last (260, Miscellaneous) fix both ends of the
    // order the dialog shows.
    EXPECT_EQ(350, first->Type);
    EXPECT_EQ(1, first->Category);
    EXPECT_STREQ("Virtualization", first->CategoryName.GetText());
    const CKvCheckTypesCollectionItem* last = first;
    for (CVhcBase* item = list.GetNext(); item != nullptr; item = list.GetNext())
        last = static_cast<CKvCheckTypesCollectionItem*>(item);
    EXPECT_EQ(260, last->Type);
    EXPECT_STREQ("Miscellaneous", last->CategoryName.GetText());
    EXPECT_STREQ("Serial Device", last->TypeName.GetText());
}

TEST(CatalogueLists, CataloguesRefuseNothingAsDuplicate)
{
    CKvResultsCollectionList list;
    CKvResultsCollectionItem probe(1, "Success");
    // Contains gives 0 even for an item equal to one the list already holds.
    EXPECT_EQ(0, list.Contains(probe));
}
} // namespace

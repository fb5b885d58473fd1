/*
 * Tests how CKvTreeConfig parses "id=links;..." text into entries kept in id order, and how
 * entries are looked up and compared. EntriesOf writes the parsed list back in the same form, so
 * each case states its result as one string.
 */
#include "model/KvTreeConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// "id=links;..." of the parsed entries, in list order.
std::string EntriesOf(CKvTreeConfig& config)
{
    std::string text;
    // GetFirst and GetNext move the config's own cursor, so only one walk over the entries can run
    // at a time.
    for (CVhcBase* item = config.GetFirst(); item != nullptr; item = config.GetNext())
    {
        const auto* entry = static_cast<CKvTreeConfigItem*>(item);
        if (!text.empty())
            text += ";";
        text += std::to_string(entry->GetId()) + "=" + entry->GetLinkText().GetText();
    }
    return text;
}

TEST(TreeConfig, LoadFromText)
{
    struct Case
    {
        const char* text;
        const char* entries;
    };
    // As the expected results show, entries come out sorted by id. An empty entry or a leading ';'
    // ends the parse, and a repeated id keeps its first entry. Ids that are zero, negative, empty
    // or not numeric are dropped, while blanks and '+' around an id are allowed. An id without '='
    // gets empty links, link text ends at a second '=', and an overflowing id becomes 2147483647.
    const Case cases[] = {
        {"1=2,0;2=3;3=0", "1=2,0;2=3;3=0"},
        {"3=0;1=2;2=4,5", "1=2;2=4,5;3=0"},
        {"1=2;;3=4", "1=2"},
        {";1=2", ""},
        {"7=8;7=9", "7=8"},
        {"0=3;x=3;-4=1;=5;5=6", "5=6"},
        {"1,0", "1="},
        {" 12 =4;+13=5", "12=4;13=5"},
        {"8=1=2", "8=1"},
        {"99999999999=1;2=3", "2=3;2147483647=1"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        CKvTreeConfig config;
        config.LoadFromText(c.text);
        EXPECT_EQ(c.entries, EntriesOf(config)) << c.text;
    }
}

TEST(TreeConfig, ReloadingReplacesTheEntries)
{
    CKvTreeConfig config;
    config.LoadFromText("1=2;2=3");
    config.LoadFromText("4=5");
    EXPECT_EQ("4=5", EntriesOf(config));
    CVhcString text;
    // The reload dropped id 1 along with everything else from the first text.
    EXPECT_EQ(-1, config.GetEntryText(1, text));
}

TEST(TreeConfig, GetEntryText)
{
    CKvTreeConfig config;
    CVhcString text("old");
    // A missing id returns -1 and empties the given text, even before anything is loaded.
    EXPECT_EQ(-1, config.GetEntryText(1, text));
    EXPECT_STREQ("", text.GetText());

    // "4=" gives an entry whose link text is empty, and that is still found with 0.
    config.LoadFromText("1=2,3;4=;5=6");
    EXPECT_EQ(0, config.GetEntryText(1, text));
    EXPECT_STREQ("2,3", text.GetText());
    EXPECT_EQ(0, config.GetEntryText(4, text));
    EXPECT_STREQ("", text.GetText());
    text.Assign("old");
    EXPECT_EQ(-1, config.GetEntryText(2, text));
    EXPECT_STREQ("", text.GetText());
}

TEST(TreeConfigItem, ComparesIdsAsSignedNumbers)
{
    // Ids compare as signed numbers, so -1 orders below 1.
    CKvTreeConfigItem minus(-1, "a");
    CKvTreeConfigItem one(1, "b");
    CKvTreeConfigItem otherOne(1, "c");
    EXPECT_EQ(1, one.IsEqual(otherOne));
    EXPECT_EQ(0, one.IsEqual(minus));
    EXPECT_EQ(1, one.IsGreater(minus));
    EXPECT_EQ(1, minus.IsLess(one));
    EXPECT_EQ(0, one.IsLess(otherOne));
}
} // namespace

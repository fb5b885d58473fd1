/*
 * Tests CVhcListNum, an ordered list of LONG numbers with one read cursor that GetFirst, GetNext
 * and GetAt move and Add resets, returning NoNumber when there is no number to give. ParseFrom
 * replaces the list with numbers read from separated text, and JoinToText and AppendJoined write
 * it back, so the round-trip test ties the two formats together. Add's second argument decides
 * whether a repeat is stored.
 */
#include "common/VhcListNum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads by index so the result does not depend on where the cursor was left.
std::vector<LONG> Values(CVhcListNum& list)
{
    std::vector<LONG> values;
    for (int index = 0; index < list.GetCount(); ++index)
        values.push_back(list.GetAt(index));
    return values;
}

TEST(VhcListNum, AddAndIterate)
{
    CVhcListNum list;
    EXPECT_EQ(NoNumber, list.GetFirst());
    EXPECT_EQ(NoNumber, list.GetNext());
    EXPECT_EQ(NoNumber, list.GetAt(0));
    EXPECT_EQ(1, list.Add(4, 0));
    EXPECT_EQ(1, list.Add(-2, 0));
    EXPECT_EQ(-2, list.GetNext()) << "adding restarts the iteration at the first number";
    // A repeat is refused with 0 unless the second argument is 1, which stores 4 a second time.
    EXPECT_EQ(0, list.Add(4, 0));
    EXPECT_EQ(1, list.Add(4, 1));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(4, list.GetFirst());
    EXPECT_EQ(-2, list.GetNext());
    EXPECT_EQ(4, list.GetNext());
    EXPECT_EQ(NoNumber, list.GetNext());
    EXPECT_EQ(NoNumber, list.GetNext());
    EXPECT_EQ(1, list.Contains(-2));
    EXPECT_EQ(0, list.Contains(5));
    EXPECT_EQ(0, list.RemoveAll());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(NoNumber, list.GetFirst());
}

TEST(VhcListNum, GetAt)
{
    CVhcListNum list;
    list.Add(10, 0);
    list.Add(20, 0);
    // A negative index reads as 0, while an index at or past the count gives NoNumber.
    EXPECT_EQ(10, list.GetAt(-3));
    EXPECT_EQ(10, list.GetAt(0));
    EXPECT_EQ(20, list.GetAt(1));
    EXPECT_EQ(NoNumber, list.GetAt(2));
    list.GetAt(0);
    EXPECT_EQ(20, list.GetNext()) << "the cursor stays at the number reached";
}

TEST(VhcListNum, ParseFrom)
{
    struct Case
    {
        const char* text;
        // With 1 a repeated number is skipped and reading goes on; with 0 it fails the parse, as
        // the '1;;1' rows show.
        int allowDuplicates;
        int result;
        std::vector<LONG> values;
    };
    // Each case starts from a list holding 99, so an empty result shows the old contents are
    // cleared even on failure. An empty field stops reading but succeeds (';;1', '1;;;;2'), a
    // field worth 0 counts only if it is exactly '0' ('00' and ' 0' fail), and digits followed by
    // other text give their number ('12x' gives 12).
    const Case cases[] = {
        {"1;;5;;3", 0, 1, {1, 5, 3}},
        {"", 0, 1, {}},
        {";;1", 0, 1, {}},
        {"1;;x", 0, 0, {}},
        {"1;;1", 0, 0, {}},
        {"1;;1", 1, 1, {1}},
        {"1;;;;2", 0, 1, {1}},
        {"0;;-7", 0, 1, {0, -7}},
        {"00", 0, 0, {}},
        {" 0", 0, 0, {}},
        {"12x;;3", 0, 1, {12, 3}},
        {" 8;;+9", 0, 1, {8, 9}},
        {"1;;2;;", 0, 1, {1, 2}},
        {"2147483647;;1", 0, 1, {2147483647, 1}},
        {"abc", 1, 0, {}},
    };
    for (const Case& c : cases)
    {
        CVhcListNum list;
        list.Add(99, 0);
        EXPECT_EQ(c.result, list.ParseFrom(";;", c.text, c.allowDuplicates)) << c.text;
        EXPECT_EQ(c.values, Values(list)) << c.text;
    }
}

TEST(VhcListNum, ParseFromWithoutSeparator)
{
    CVhcListNum list;
    list.Add(1, 0);
    // An empty or null separator fails with 0 and still empties the list.
    EXPECT_EQ(0, list.ParseFrom("", "1", 0));
    EXPECT_EQ(0, list.GetCount());
    list.Add(1, 0);
    EXPECT_EQ(0, list.ParseFrom(nullptr, "1", 0));
    EXPECT_EQ(0, list.GetCount());
}

TEST(VhcListNum, JoinToText)
{
    CVhcListNum list;
    CVhcString text("old");
    EXPECT_STREQ("", list.JoinToText(";;", text).GetText());
    list.Add(1, 0);
    list.Add(5, 0);
    list.Add(-3, 0);
    EXPECT_STREQ("1;;5;;-3", list.JoinToText(";;", text).GetText());
    EXPECT_STREQ("1,5,-3", list.JoinToText(",", text).GetText());
    EXPECT_STREQ("", list.JoinToText("", text).GetText());
    EXPECT_STREQ("", list.JoinToText(nullptr, text).GetText());
    text.Assign("#");
    // Separator and target are one object, so the result shows '#' is read before the text is
    // overwritten.
    EXPECT_STREQ("1#5#-3", list.JoinToText(text, text).GetText());
}

TEST(VhcListNum, AppendJoinedAddsToTheTextAndLeavesTheCursor)
{
    CVhcListNum list;
    CVhcString text("x=");
    // AppendJoined keeps the existing text and adds nothing for an empty list or an empty or null
    // separator.
    EXPECT_STREQ("x=", list.AppendJoined(";;", text).GetText());
    list.Add(4, 0);
    list.Add(-1, 0);
    list.Add(9, 0);
    EXPECT_EQ(4, list.GetFirst());
    EXPECT_STREQ("x=4;;-1;;9", list.AppendJoined(";;", text).GetText());
    EXPECT_STREQ("x=4;;-1;;9", list.AppendJoined("", text).GetText());
    EXPECT_STREQ("x=4;;-1;;9", list.AppendJoined(nullptr, text).GetText());
    // The cursor set by GetFirst is untouched by the appends, so GetNext gives the second number.
    EXPECT_EQ(-1, list.GetNext());
}

TEST(VhcListNum, AppendJoinedOfLongListsAndSeparators)
{
    // Lists and separators longer than the join gathers at once.
    std::vector<LONG> many;
    // Steps of 40000001 from the LONG minimum reach -2147483648 + 99 * 40000001 = 1812516451,
    // giving long numbers of both signs.
    for (LONG step = 0; step < 100; ++step)
        many.push_back(static_cast<LONG>(-2147483648LL + step * 40000001LL));
    for (const std::string& separator :
         {std::string(";;"), std::string(240, 's'), std::string(300, 'x'), std::string(1000, 'y')})
    {
        for (const std::vector<LONG>& values : {std::vector<LONG>{}, std::vector<LONG>{7}, many})
        {
            CVhcListNum list;
            std::string expected = "start:";
            for (LONG value : values)
            {
                list.Add(value, 1);
                // 'start:' is 6 characters, so a separator goes in only before the second and
                // later numbers.
                expected += (expected.size() > 6 ? separator : "") + std::to_string(value);
            }
            CVhcString text("start:");
            list.AppendJoined(separator.c_str(), text);
            EXPECT_EQ(expected, text.GetText()) << separator.size() << " " << values.size();
        }
    }
}

TEST(VhcListNum, JoinThenParseGivesTheSameList)
{
    const std::vector<std::vector<LONG>> lists = {
        {}, {0}, {7}, {-2147483647 - 1, 0, 2147483646}, {3, 1, 2, 100, -5}};
    for (const auto& values : lists)
    {
        CVhcListNum list;
        for (LONG value : values)
            list.Add(value, 0);
        CVhcString text;
        list.JoinToText(";;", text);
        CVhcListNum read;
        EXPECT_EQ(1, read.ParseFrom(";;", text, 0)) << text.GetText();
        EXPECT_EQ(values, Values(read)) << text.GetText();
    }
}

TEST(VhcListNum, CopyFrom)
{
    CVhcListNum source;
    for (LONG value : {3, 2147483647, 3, 1})
        source.Add(value, 1);
    CVhcListNum copy;
    copy.Add(42, 0);
    // The source holds four numbers, since Add with 1 stored the repeated 3, but CopyFrom replaces
    // 42 with just three.
    copy.CopyFrom(source);
    EXPECT_EQ((std::vector<LONG>{3, 2147483647, 1}), Values(copy));
    copy.CopyFrom(copy);
    EXPECT_EQ(3, copy.GetCount());
}
} // namespace

/*
 * Tests field reading on CVhcString, where text is split at a separator string and fields are read
 * by index, from the end, as numbers or as key/value pairs, plus the free functions GetKeyValue,
 * ParseDecimal and IsValidFileName. Several tests require that results not depend on earlier
 * calls: reading in any order, switching separator or changing the text between reads must give
 * what a fresh scan gives. The result object may also be the source or the default.
 */
#include "common/VhcString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct FieldCase
{
    const char* text;
    const char* separator;
    int index;
    const char* expected;
};

TEST(VhcStringField, GetFieldCases)
{
    // Separators match whole from the left: 'a|||b' by '||' gives 'a' and '|b', and 'a||b' by '|'
    // gives 'a', '' and 'b'. Empty fields, missing fields and negative indexes give the default;
    // an empty separator makes the whole text field 0.
    const FieldCase cases[] = {
        {"a||b||c", "||", 0, "a"},     {"a||b||c", "||", 1, "b"},    {"a||b||c", "||", 2, "c"},
        {"a||b||c", "||", 3, "<def>"}, {"a||||c", "||", 1, "<def>"}, {"a||||c", "||", 2, "c"},
        {"", "||", 0, "<def>"},        {"", ";", 1, "<def>"},        {"a||b", "|", 1, "<def>"},
        {"a||b", "|", 2, "b"},         {"||a", "||", 0, "<def>"},    {"||a", "||", 1, "a"},
        {"a||", "||", 1, "<def>"},     {"a|||b", "||", 1, "|b"},     {" x ;; y ", ";;", 1, " y "},
        {"k:=v:=w", ":=", 1, "v"},     {"abc", "||", 0, "abc"},      {"abc", "||", 1, "<def>"},
        {"abc", "||", -1, "<def>"},    {"abc", "", 0, "abc"},        {"abc", "", 1, "<def>"},
    };
    for (const FieldCase& c : cases)
    {
        const CVhcString text(c.text);
        CVhcString result("old");
        text.GetField(c.separator, "<def>", result, c.index);
        EXPECT_STREQ(c.expected, result.GetText())
            << "'" << c.text << "' by '" << c.separator << "' index " << c.index;
    }
}

TEST(VhcStringField, NullSeparatorAndDefault)
{
    const CVhcString text("a;b");
    CVhcString result("old");
    // A null separator acts like an empty one, and a null default gives an empty result.
    EXPECT_STREQ("a;b", text.GetField(nullptr, "d", result, 0).GetText());
    EXPECT_STREQ("", text.GetField(";", nullptr, result, 5).GetText());
}

// Every order of reading must give what a scan from the start gives.
TEST(VhcStringField, ReadingOrderDoesNotChangeResults)
{
    // By ';;' the fields are 'f0', '', 'f2', 'f3', ';f5' and a last '', so indexes 1, 5 and the
    // missing 6 give '-'.
    const CVhcString text("f0;;;;f2;;f3;;;f5;;");
    const char* expected[] = {"f0", "-", "f2", "f3", ";f5", "-", "-"};
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6}, {0, 2, 3}, {3, 3, 4}, {6, 0, 1}, {4, 2, 5, 1}, {5, 6, 0, 4}};
    for (const auto& order : orders)
    {
        CVhcString result;
        for (int index : order)
        {
            text.GetField(";;", "-", result, index);
            EXPECT_STREQ(expected[index], result.GetText()) << "index " << index;
        }
    }
}

TEST(VhcStringField, SeparatorChangeRescans)
{
    // By ';;' the fields are 'a;b' and 'c'; by ';' they are 'a', 'b', '' and 'c'.
    const CVhcString text("a;b;;c");
    CVhcString result;
    EXPECT_STREQ("a;b", text.GetField(";;", "-", result, 0).GetText());
    EXPECT_STREQ("b", text.GetField(";", "-", result, 1).GetText());
    EXPECT_STREQ("c", text.GetField(";;", "-", result, 1).GetText());
    EXPECT_STREQ("-", text.GetField(";", "-", result, 2).GetText());
    EXPECT_STREQ("c", text.GetField(";", "-", result, 3).GetText());
}

TEST(VhcStringField, ChangedTextForgetsLastField)
{
    using Change = void (*)(CVhcString&);
    const std::vector<std::pair<const char*, Change>> changes = {
        {"Assign", [](CVhcString& s) { s.Assign("x||yy||z"); }},
        {"Append", [](CVhcString& s) { s.Append("||tail"); }},
        {"Trim", [](CVhcString& s) { s.Trim(); }},
        {"ReplaceAll", [](CVhcString& s) { s.ReplaceAll("a", "||", 1); }},
        {"MakeUpper", [](CVhcString& s) { s.MakeUpper(); }},
        {"RemovePrefix", [](CVhcString& s) { s.RemovePrefix(" a"); }},
        {"Format", [](CVhcString& s) { s.Format("%s||%d", "q", 7); }},
        {"PipesToLineBreaks", [](CVhcString& s) { s.PipesToLineBreaks(); }},
        {"Copy", [](CVhcString& s) { s = CVhcString("m||n"); }},
    };
    for (const auto& [name, change] : changes)
    {
        CVhcString text(" aaaa||b||c ");
        CVhcString result;
        // Field 1 is read before the change; the answers after it must match a fresh copy of the
        // changed text.
        text.GetField("||", "-", result, 1);
        change(text);
        const CVhcString fresh(text.GetText());
        for (int index : {1, 2})
        {
            CVhcString expected;
            fresh.GetField("||", "-", expected, index);
            EXPECT_STREQ(expected.GetText(), text.GetField("||", "-", result, index).GetText())
                << name << " index " << index;
        }
    }
}

TEST(VhcStringField, ResultMayBeTheStringItself)
{
    CVhcString text("a||b||c");
    text.GetField("||", "-", text, 1);
    EXPECT_STREQ("b", text.GetText());
    // Field 4 is missing, so the default, the same object, is kept and 'b' stays.
    text.GetField("||", text, text, 4);
    EXPECT_STREQ("b", text.GetText());
}

TEST(VhcStringField, FieldCount)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0}, {"a", 1}, {"a;;", 2}, {";;", 2}, {"a;;b;;c", 3}, {";;;", 2}, {";;;;", 3}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(count, CVhcString(text).GetFieldCount(";;")) << "'" << text << "'";
    EXPECT_EQ(1, CVhcString("a;b").GetFieldCount(""));
}

TEST(VhcStringField, LastField)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "-"}, {"a", "a"}, {"a||b||c", "c"}, {"a||", "-"}, {"||b", "b"}};
    for (const auto& [text, expected] : cases)
    {
        CVhcString result;
        EXPECT_STREQ(expected, CVhcString(text).GetLastField("||", "-", result).GetText())
            << "'" << text << "'";
    }
}

TEST(VhcStringField, FieldNumber)
{
    // Fields are '5', 'x', '', '12abc', '-3' and ' 4': text without digits reads as 0, while an
    // empty or missing field gives the default 7.
    const CVhcString text("5||x||||12abc||-3|| 4");
    const std::vector<std::pair<int, LONG>> cases = {{0, 5},  {1, 0}, {2, 7}, {3, 12},
                                                     {4, -3}, {5, 4}, {6, 7}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(expected, text.GetFieldNumber("||", 7, index)) << "index " << index;
    EXPECT_EQ(-2147483647 - 1, CVhcString("").GetFieldNumber("||", -2147483647 - 1, 0));
}

TEST(VhcStringField, HasField)
{
    struct Case
    {
        const char* text;
        const char* value;
        int caseSensitive;
        int expected;
    };
    // Only whole fields match, an empty field ends the search ('a;;;;b', ';;a'), an empty or null
    // value does not match, and 0 ignores case.
    const Case cases[] = {
        {"x;;y", "Y", 0, 1},  {"x;;y", "Y", 1, 0},     {"x;;y", "y", 1, 1},   {"a;;;;b", "b", 0, 0},
        {"ab;;c", "a", 0, 0}, {"", "", 0, 0},          {"a;;b", "", 0, 0},    {";;a", "a", 0, 0},
        {"abc", "ABC", 0, 1}, {"a;;b", nullptr, 0, 0}, {"a;;b;;", "b", 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CVhcString(c.text).HasField(";;", c.value, c.caseSensitive))
            << "'" << c.text << "' value '" << (c.value ? c.value : "(null)") << "' cs "
            << c.caseSensitive;
    }
}

TEST(VhcStringField, KeyValue)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* expected;
    };
    // Keys in the text are trimmed and matched without case, but the query key is used as given ('
    // A' misses). The first match wins, a blank field ends the search, a value keeps any later
    // ':=', and a field without ':=' has an empty value.
    const Case cases[] = {
        {"Enabled:=1;;RefreshSecs:=30", "refreshsecs", "30"},
        {"Enabled:=1;;RefreshSecs:=30", "URL", "<def>"},
        {" A := x ;;B:=y", "A", "x"},
        {"A:=1;;;;B:=2", "B", "<def>"},
        {"A:=1;; ;;B:=2", "B", "<def>"},
        {"URL:=;;DefHtmlFile:=index.htm", "URL", ""},
        {"URL:=;;DefHtmlFile:=index.htm", "DefHtmlFile", "index.htm"},
        {";;A:=1", "A", "<def>"},
        {"", "A", "<def>"},
        {"A:=1;;A:=2", "A", "1"},
        {"Flag;;B:=2", "flag", ""},
        {"A:=x:=y", "A", "x:=y"},
        {":=v;;B:=2", "", "v"},
        {"AB:=1;;A:=2", "A", "2"},
        {"A:=1;;B:=2", " A", "<def>"},
    };
    for (const Case& c : cases)
    {
        CVhcString result("old");
        GetKeyValue(c.text, ";;", c.key, "<def>", result, ":=");
        EXPECT_STREQ(c.expected, result.GetText()) << "'" << c.text << "' key '" << c.key << "'";
    }
}

TEST(VhcStringField, KeyValueDefaultMayBeTheResult)
{
    CVhcString result("keep");
    // A missing key copies the default onto itself, so 'keep' stays.
    GetKeyValue("A:=1", ";;", "B", result, result, ":=");
    EXPECT_STREQ("keep", result.GetText());
}

TEST(VhcStringField, ParseDecimal)
{
    // Leading whitespace and one sign are allowed, reading stops at the first non-digit, a sign
    // followed by a space gives 0, and out-of-range values clamp to the LONG limits.
    const std::vector<std::pair<const char*, LONG>> cases = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {" \t\r\n\v\f12", 12},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 1", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
        {"007", 7},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, ParseDecimal(text)) << "'" << text << "'";
    EXPECT_EQ(0, ParseDecimal(nullptr));
}

TEST(VhcStringField, IsValidFileName)
{
    // A name must be non-empty, neither start nor end with a space, and hold no backslash, slash,
    // colon, asterisk, question mark, double quote, angle bracket or bar; bytes above 127 are
    // allowed.
    const std::vector<std::pair<const char*, int>> cases = {
        {"Report 1", 1}, {" Report", 0}, {"Report ", 0}, {"a:b", 0},    {"", 0},
        {"a\\b", 0},     {"a/b", 0},     {"a*", 0},      {"a?", 0},     {"a\"b", 0},
        {"<a", 0},       {"a>", 0},      {"a|b", 0},     {"ok.htm", 1}, {"\xc3\xa4", 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, IsValidFileName(text)) << "'" << text << "'";
    EXPECT_EQ(0, IsValidFileName(nullptr));
}
} // namespace

/*
 * Checks CVhcString, a char-based string whose mutators return the string itself so calls chain
 * and each result is read back through GetText. The cases fix its edge behaviour. Null pointers
 * and a NUL character act as empty text. A source that points into the string's own buffer must
 * still give the right result. Tables of inputs and expected outputs fix the formatting, trim,
 * prefix, search and replace rules. Wide text from char16_t or WCHAR must arrive as UTF-8 of
 * exactly the right length.
 */
#include "common/VhcString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
TEST(VhcString, Construction)
{
    EXPECT_STREQ("", CVhcString().GetText());
    EXPECT_STREQ("abc", CVhcString("abc").GetText());
    // A null pointer is taken as empty text. The cast selects the narrow-text constructor, since a
    // bare nullptr would also fit the char16_t one.
    EXPECT_STREQ("", CVhcString(static_cast<const char*>(nullptr)).GetText());
    EXPECT_STREQ("-42", CVhcString(-42).GetText());
    EXPECT_STREQ("x", CVhcString('x').GetText());
    // A NUL character gives empty text, not a one-byte string holding NUL.
    EXPECT_STREQ("", CVhcString('\0').GetText());
    // IsEmpty and the other predicates here return int 1 or 0, so they are compared with integers.
    EXPECT_EQ(1, CVhcString().IsEmpty());
    EXPECT_EQ(0, CVhcString("a").IsEmpty());
    EXPECT_EQ(3, CVhcString("abc").GetLength());
}

TEST(VhcString, CopyAndMove)
{
    CVhcString a("one");
    CVhcString b(a);
    b.Append("!");
    EXPECT_STREQ("one", a.GetText());
    EXPECT_STREQ("one!", b.GetText());
    CVhcString c(std::move(b));
    EXPECT_STREQ("one!", c.GetText());
    // The moved-from string is left as empty text that GetText can still read.
    EXPECT_STREQ("", b.GetText());
    a = c;
    EXPECT_STREQ("one!", a.GetText());
    // Self-assignment, and Assign of itself below, must keep the text rather than lose it while
    // copying.
    a = a;
    EXPECT_STREQ("one!", a.GetText());
    a.Assign(a);
    EXPECT_STREQ("one!", a.GetText());
}

TEST(VhcString, AssignAndAppend)
{
    CVhcString s("x");
    EXPECT_STREQ("", s.Assign(static_cast<const char*>(nullptr)).GetText());
    EXPECT_STREQ("7", s.Assign(7).GetText());
    // The minimum int is written as -2147483647 - 1 because 2147483648 does not fit in int. All
    // its digits and the sign must come out.
    EXPECT_STREQ("-2147483648", s.Assign(-2147483647 - 1).GetText());
    EXPECT_STREQ("q", s.Assign('q').GetText());
    EXPECT_STREQ("qrs", s.Append("rs").GetText());
    EXPECT_STREQ("qrs", s.Append(static_cast<const char*>(nullptr)).GetText());
    // Appending the string to itself doubles it, even though the source is the very buffer that
    // grows.
    EXPECT_STREQ("qrsqrs", s.Append(s).GetText());
    // The source points four bytes into the string's own text, at "rs". It must be read before any
    // reallocation, giving "qrsqrs" plus "rs".
    EXPECT_STREQ("qrsqrsrs", s.Append(s.GetText() + 4).GetText());
    // Assigning from a pointer into its own buffer keeps the suffix from offset 4 of "qrsqrsrs",
    // which is "rsrs".
    EXPECT_STREQ("rsrs", s.Assign(s.GetText() + 4).GetText());
    EXPECT_STREQ("rsrs", s.Assign(s).GetText());
}

TEST(VhcString, AssignedTextIsReadFromItsFirstField)
{
    // The field read last is remembered; a text assigned in the same buffer must not reuse it.
    CVhcString text("a;b;c");
    CVhcString field;
    // Reading field 1 leaves a read position remembered inside text.
    EXPECT_STREQ("b", text.GetField(";", "", field, 1).GetText());
    text.Assign("xx;yyyy;z");
    // After Assign, field 2 of the new text must be counted from its start. Getting "z" shows that
    // no position from the old text carried over.
    EXPECT_STREQ("z", text.GetField(";", "", field, 2).GetText());
    // Assigning from another CVhcString goes through a different overload, which must also forget
    // the remembered field.
    text.Assign(CVhcString("1;2;3"));
    EXPECT_STREQ("3", text.GetField(";", "", field, 2).GetText());
}

TEST(VhcString, AppendNumber)
{
    // The long cases reach the 64-bit extremes, beyond int range. Each minimum is written as the
    // maximum minus one, since its positive value would not fit the literal's type.
    const struct
    {
        long number;
        const char* text;
    } cases[] = {{0, "x0"},
                 {-1, "x-1"},
                 {2147483647, "x2147483647"},
                 {-2147483647 - 1, "x-2147483648"},
                 {9223372036854775807L, "x9223372036854775807"},
                 {-9223372036854775807L - 1, "x-9223372036854775808"}};
    for (const auto& c : cases)
    {
        // A fresh "x" for each case shows that the number is appended after existing text rather
        // than replacing it.
        CVhcString text("x");
        EXPECT_STREQ(c.text, text.AppendNumber(c.number).GetText()) << c.number;
    }
}

TEST(VhcString, Format)
{
    CVhcString s("old");
    EXPECT_STREQ("Error #-5: x", s.Format("Error #%ld: %s", -5L, "x").GetText());
    // Both arguments point into s's own buffer, which Format overwrites. The doubled result shows
    // the old text was read before it was replaced.
    EXPECT_STREQ("Error #-5: x|Error #-5: x",
                 s.Format("%s|%s", s.GetText(), s.GetText()).GetText());
    const std::string longText(5000, 'a');
    // Format caps its output: 5000 characters of input come back as 2046.
    EXPECT_EQ(2046, s.Format("%s", longText.c_str()).GetLength());
    // FormatSized's size counts the closing NUL. So size 3 keeps two characters of "12345", and
    // size 6 keeps all five.
    EXPECT_STREQ("12", s.FormatSized(3, "%d", 12345).GetText());
    EXPECT_STREQ("12345", s.FormatSized(6, "%d", 12345).GetText());
    // The same rule at 5000: size 5000 holds 4999 characters, and size 5001 holds all 5000.
    EXPECT_EQ(4999, s.FormatSized(5000, "%s", longText.c_str()).GetLength());
    EXPECT_EQ(5000, s.FormatSized(5001, "%s", longText.c_str()).GetLength());
    // Size zero and a null format both give empty text.
    EXPECT_STREQ("", s.FormatSized(0, "%d", 1).GetText());
    EXPECT_STREQ("", s.Format(nullptr).GetText());
}

TEST(VhcString, EqualsAndDiffers)
{
    const CVhcString s("Abc");
    EXPECT_EQ(1, s.Equals("Abc"));
    // Equals compares case-sensitively.
    EXPECT_EQ(0, s.Equals("abc"));
    // A null pointer never equals non-empty text, so Differs(nullptr) below is 1.
    EXPECT_EQ(0, s.Equals(static_cast<const char*>(nullptr)));
    EXPECT_EQ(1, s.Equals(CVhcString("Abc")));
    EXPECT_EQ(0, s.Differs("Abc"));
    EXPECT_EQ(1, s.Differs("Ab"));
    EXPECT_EQ(1, s.Differs(nullptr));
}

TEST(VhcString, CaseAndTrim)
{
    CVhcString s("aBc\xc3\xa4-Z");
    // Only ASCII letters change case; the multi-byte sequence and the hyphen stay as they are.
    EXPECT_STREQ("ABC\xc3\xa4-Z", s.MakeUpper().GetText());
    EXPECT_STREQ("abc\xc3\xa4-z", s.MakeLower().GetText());
    const std::vector<std::pair<const char*, const char*>> trims = {
        {" \tx y\r\n", "x y"}, {"x", "x"},   {"   ", ""},       {"", ""},
        {"\n a", "a"},         {"a\t", "a"}, {"\va\v", "\va\v"}};
    for (const auto& [text, expected] : trims)
        EXPECT_STREQ(expected, CVhcString(text).Trim().GetText()) << "'" << text << "'";
}

TEST(VhcString, RemovePrefix)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        const char* expected;
    };
    // RemovePrefix is case-sensitive. It leaves the text alone when the prefix is longer, empty or
    // null. A prefix equal to the whole text leaves empty text.
    const Case cases[] = {{"http://x", "http://", "x"}, {"HTTP://x", "http://", "HTTP://x"},
                          {"ab", "abc", "ab"},          {"ab", "", "ab"},
                          {"ab", nullptr, "ab"},        {"ab", "ab", ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, CVhcString(c.text).RemovePrefix(c.prefix).GetText()) << c.text;
}

TEST(VhcString, StartsEndsContains)
{
    struct Case
    {
        const char* text;
        const char* probe;
        int caseSensitive;
        int starts;
        int ends;
        int contains;
    };
    // An empty or null probe counts as both start and end of any text, even empty text, but
    // Contains is 0 for it. A probe longer than the text matches nothing.
    const Case cases[] = {
        {"Hello", "he", 0, 1, 0, 1},    {"Hello", "he", 1, 0, 0, 0}, {"Hello", "LO", 0, 0, 1, 1},
        {"Hello", "LO", 1, 0, 0, 0},    {"Hello", "", 1, 1, 1, 0},   {"Hi", "Hillo", 0, 0, 0, 0},
        {"Hello", "ell", 1, 0, 0, 1},   {"", "", 0, 1, 1, 0},        {"", "a", 0, 0, 0, 0},
        {"Hello", "Hello", 1, 1, 1, 1}, {"a", nullptr, 0, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        const CVhcString s(c.text);
        const std::string label = std::string("'") + c.text + "' probe '" +
                                  (c.probe ? c.probe : "(null)") + "' cs " +
                                  std::to_string(c.caseSensitive);
        EXPECT_EQ(c.starts, s.StartsWith(c.probe, c.caseSensitive)) << label;
        EXPECT_EQ(c.ends, s.EndsWith(c.probe, c.caseSensitive)) << label;
        EXPECT_EQ(c.contains, s.Contains(c.probe, c.caseSensitive)) << label;
    }
}

TEST(VhcString, ReplaceAll)
{
    struct Case
    {
        const char* text;
        const char* find;
        const char* replacement;
        int caseSensitive;
        const char* expected;
    };
    // Replacement scans left to right without rescanning inserted text. So "0000" with "00" to "0"
    // yields "00", and replacing "abc" by "abcabc" ends after one pass. An empty or null find
    // leaves the text alone, and a null replacement deletes the matches. With caseSensitive 0,
    // "%name%" also matches "%NAME%".
    const Case cases[] = {
        {"a//b//c", "//", "/", 1, "a/b/c"},
        {"a//b", "", "x", 1, "a//b"},
        {"a//b", nullptr, "x", 1, "a//b"},
        {"0000", "00", "0", 1, "00"},
        {"aXbxc", "x", "-", 0, "a-b-c"},
        {"aXbxc", "x", "-", 1, "aXb-c"},
        {"abc", "b", nullptr, 1, "ac"},
        {"abc", "abc", "abcabc", 1, "abcabc"},
        {"", "a", "b", 1, ""},
        {"Key=%NAME%", "%name%", "v", 0, "Key=v"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(
            c.expected,
            CVhcString(c.text).ReplaceAll(c.find, c.replacement, c.caseSensitive).GetText())
            << "'" << c.text << "' find '" << (c.find ? c.find : "(null)") << "'";
    }
}

TEST(VhcString, EnsureTrailing)
{
    // A backslash is added only when the text does not already end with one; empty text gets just
    // that character.
    EXPECT_STREQ("C:\\Data\\", CVhcString("C:\\Data").EnsureTrailingBackslash().GetText());
    EXPECT_STREQ("C:\\Data\\", CVhcString("C:\\Data\\").EnsureTrailingBackslash().GetText());
    EXPECT_STREQ("\\", CVhcString("").EnsureTrailingBackslash().GetText());
    EXPECT_STREQ("a/", CVhcString("a").EnsureTrailingSlash().GetText());
    EXPECT_STREQ("a.", CVhcString("a.").EnsureTrailingDot().GetText());
    EXPECT_STREQ("a;", CVhcString("a").EnsureTrailing(';').GetText());
}

TEST(VhcString, PipesToLineBreaks)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"a||b|||c", "a\r\nb\r\n|c"}, {"|", "|"}, {"||||", "\r\n\r\n"}, {"", ""}, {"a|b", "a|b"}};
    for (const auto& [text, expected] : cases)
        EXPECT_STREQ(expected, CVhcString(text).PipesToLineBreaks().GetText()) << text;
}

TEST(VhcString, HexPairValue)
{
    // Each character is read as a hex digit from 0-9 or A-F, so '4','F' gives 4 * 16 + 15 = 79.
    EXPECT_EQ(79, CVhcString::HexPairValue('4', 'F'));
    // Lowercase letters and other characters count as 0: 'f','f' gives 0, 'A','z' gives 160, and
    // 'G','9' gives 9.
    EXPECT_EQ(0, CVhcString::HexPairValue('f', 'f'));
    EXPECT_EQ(255, CVhcString::HexPairValue('F', 'F'));
    EXPECT_EQ(160, CVhcString::HexPairValue('A', 'z'));
    EXPECT_EQ(9, CVhcString::HexPairValue('G', '9'));
}
} // namespace

namespace
{
TEST(VhcString, WideText)
{
    struct Case
    {
        const char16_t* text;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, ""},
        {u"", ""},
        {u"Web View 1", "Web View 1"},
        {u"\u00e4\u00df\u20ac", "\xc3\xa4\xc3\x9f\xe2\x82\xac"},
        {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
        {u"a\xd800z", "a\xef\xbf\xbdz"},
        {u"\xdc00", "\xef\xbf\xbd"},
    };
    for (const Case& c : cases)
    {
        CVhcString s("old");
        // Both the wide Assign and the wide constructor are checked for each case; a null pointer
        // gives empty text for both.
        EXPECT_EQ(c.expected, s.Assign(c.text).GetText()) << c.expected;
        EXPECT_EQ(c.expected, CVhcString(c.text).GetText()) << c.expected;
    }
}

// Three bytes for every unit: more than twice the number of units.
TEST(VhcString, WideTextOfThreeByteCharactersIsWhole)
{
    const std::u16string wide(1000, u'\u6f22');
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += "\xe6\xbc\xa2";
    const WCHAR* text = wide.c_str();
    CVhcString s;
    EXPECT_EQ(expected, s.Assign(text).GetText());
    // 1000 units times 3 bytes gives 3000, so the length shows that nothing was cut off.
    EXPECT_EQ(3000, s.GetLength());
}
} // namespace

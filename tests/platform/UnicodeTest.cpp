/*
 * Checks the UTF-8/UTF-16 converters, their little-endian byte-string forms, text-encoding
 * detection and the Windows-shaped MultiByteToWideChar and WideCharToMultiByte calls. Each test
 * runs a table of labelled cases and streams the label into every expectation, so a failure names
 * its case. Valid text must round-trip both ways, and malformed input must become U+FFFD and set
 * the replaced flag. Detection is chained with SkipByteOrderMark and EncodeText, so re-encoding
 * must give back the original bytes.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Asks for the needed unit count first, then converts into a buffer of exactly that size and
// expects the second call to fill it completely.
std::u16string ToWide(const std::string& text)
{
    int needed =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    int written = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                      wide.data(), needed);
    EXPECT_EQ(needed, written);
    return wide;
}

std::string LittleEndianBytes(const std::u16string& units)
{
    std::string bytes;
    for (char16_t unit : units)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(UnicodeTest, ConvertsBothWaysIncludingFourByteCharacters)
{
    const struct
    {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "Web Access", u"Web Access"},
        {"two bytes",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},
        {"three bytes", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"four bytes", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"empty", "", u""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.utf16, Utf8ToUtf16(c.utf8)) << c.label;
        EXPECT_EQ(c.utf8, Utf16ToUtf8(c.utf16)) << c.label;
        EXPECT_EQ(LittleEndianBytes(c.utf16), Utf8ToUtf16Le(c.utf8)) << c.label;
        EXPECT_EQ(c.utf8, Utf16LeToUtf8(LittleEndianBytes(c.utf16))) << c.label;
        // The empty case is left out because ToWide would pass a length of zero to both calls.
        if (!c.utf8.empty())
        {
            EXPECT_EQ(c.utf16, ToWide(c.utf8)) << c.label;
        }
    }
    // U+1F600 needs a surrogate pair (D83D DE00), and '!' adds one more unit, giving 3.
    EXPECT_EQ(3u, Utf8ToUtf16("\xF0\x9F\x98\x80!").size()) << "a surrogate pair and one unit";
}

// Invalid bytes are replaced one at a time. C0 can never lead, so "\xC0\xAF" gives two
// replacements. After E0 the next byte must be A0..BF, after ED 80..9F, and after F4 80..8F, so
// every byte of those inputs is replaced. A truncated F0 9F 98 gives a single replacement before
// the 'x'.
TEST(UnicodeTest, BadSequencesAreReplaced)
{
    const struct
    {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"lone continuation",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"cut two-byte", "a\xC3", u"a\uFFFD"},
        {"cut four-byte then ascii",
         "\xF0\x9F\x98"
         "x",
         u"\uFFFDx"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid byte", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases)
    {
        bool replaced = false;
        EXPECT_EQ(c.utf16, Utf8ToUtf16(c.utf8, &replaced)) << c.label;
        EXPECT_TRUE(replaced) << c.label;
    }
    // Only the flag and the presence of EF BF BD (U+FFFD in UTF-8) are checked, not the full
    // output.
    const std::u16string lone[] = {u"a\xD800", std::u16string(1, u'\xDC00') + u"b",
                                   u"\xD800\xD800"};
    for (const std::u16string& text : lone)
    {
        bool replaced = false;
        std::string out = Utf16ToUtf8(text, &replaced);
        EXPECT_TRUE(replaced);
        EXPECT_NE(std::string::npos, out.find("\xEF\xBF\xBD"));
    }
    BOOL usedDefault = FALSE;
    const WCHAR bad[] = {u'x', 0xD800, 0};
    char out[16];
    // The count is 5: 'x', three bytes for U+FFFD and the NUL counted because the length is -1.
    EXPECT_EQ(5, WideCharToMultiByte(CP_UTF8, 0, bad, -1, out, sizeof out, nullptr, &usedDefault));
    EXPECT_STREQ("x\xEF\xBF\xBD", out);
    EXPECT_TRUE(usedDefault);
}

// A trailing odd byte cannot form a unit, so it becomes one replacement.
TEST(UnicodeTest, UnpairedOrCutUtf16LittleEndianIsReplaced)
{
    const struct
    {
        const char* label;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"lone high surrogate", LittleEndianBytes(u"a\xD800"), "a\xEF\xBF\xBD"},
        {"lone low surrogate", LittleEndianBytes(std::u16string(1, u'\xDC00') + u"b"),
         "\xEF\xBF\xBD"
         "b"},
        {"odd last byte", LittleEndianBytes(u"ab") + "c", "ab\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        bool replaced = false;
        EXPECT_EQ(c.utf8, Utf16LeToUtf8(c.bytes, &replaced)) << c.label;
        EXPECT_TRUE(replaced) << c.label;
    }
}

// Without a BOM, little-endian UTF-16 is accepted only when the first characters have zero high
// bytes, which covers ASCII and Latin-1. Big-endian text and a character above U+00FF among the
// first give plain bytes instead.
TEST(UnicodeTest, DetectsTheEncodingOfATextFile)
{
    const struct
    {
        const char* label;
        std::string bytes;
        bool utf16le;
        bool byteOrderMark;
        std::string text; // behind the byte-order mark
    } cases[] = {
        {"empty", "", false, false, ""},
        {"UTF-8", "Windows", false, false, "Windows"},
        {"UTF-8 starting with a line end", "\r\nW", false, false, "\r\nW"},
        {"UTF-8 with BOM", "\xEF\xBB\xBFWin", false, true, "Win"},
        {"UTF-16LE with BOM", std::string("\xFF\xFEW\0", 4), true, true, std::string("W\0", 2)},
        {"UTF-16LE with BOM, nothing behind", "\xFF\xFE", true, true, ""},
        {"UTF-16LE without BOM", LittleEndianBytes(u"Windows Registry"), true, false,
         LittleEndianBytes(u"Windows Registry")},
        {"UTF-16LE without BOM, Latin-1 letters", LittleEndianBytes(u"; f\u00FCr"), true, false,
         LittleEndianBytes(u"; f\u00FCr")},
        {"UTF-16BE is no UTF-16LE", std::string("\0W\0i", 4), false, false,
         std::string("\0W\0i", 4)},
        {"a character above U+00FF among the first", LittleEndianBytes(u"W\u20AC"), false, false,
         LittleEndianBytes(u"W\u20AC")},
        {"one byte", "W", false, false, "W"},
    };
    for (const auto& c : cases)
    {
        VhTextEncoding encoding = DetectTextEncoding(c.bytes);
        EXPECT_EQ(c.utf16le, encoding.utf16le) << c.label;
        EXPECT_EQ(c.byteOrderMark, encoding.byteOrderMark) << c.label;
        EXPECT_EQ(c.text, SkipByteOrderMark(c.bytes, encoding)) << c.label;
        // UTF-16LE text is turned into UTF-8 first, because EncodeText takes UTF-8 and must add
        // back any BOM.
        EXPECT_EQ(c.bytes,
                  EncodeText(std::string(c.utf16le ? Utf16LeToUtf8(c.text) : c.text), encoding))
            << c.label;
    }
}

TEST(UnicodeTest, WinApiShapesCountTheNulAndNeverOverflow)
{
    WCHAR wide[8];
    // With length -1 the NUL is converted and counted, so "abc" gives 4.
    EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8)) << "NUL counted";
    EXPECT_EQ(u'\0', wide[3]);
    EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0)) << "size asked";

    WCHAR small[4] = {u'#', u'#', u'#', u'#'};
    // A buffer too small for the whole result gives 0, and small[3] stays '#', so nothing is
    // written past the given size.
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, small, 3));
    EXPECT_EQ(u'#', small[3]);

    char narrow[8];
    const WCHAR euro[] = {0x20AC, 0};
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, euro, -1, nullptr, 0, nullptr, nullptr));
    char tight[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, euro, -1, tight, 3, nullptr, nullptr));
    EXPECT_EQ('#', tight[3]);
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, euro, -1, narrow, 4, nullptr, nullptr));
    EXPECT_STREQ("\xE2\x82\xAC", narrow);
    // Without the NUL when the length is given.
    EXPECT_EQ(3, WideCharToMultiByte(CP_UTF8, 0, euro, 1, narrow, sizeof narrow, nullptr, nullptr));

    // A null source, a zero length and a negative length other than -1 all give 0.
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8));
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8));
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, euro, -2, narrow, 8, nullptr, nullptr));
}

} // namespace

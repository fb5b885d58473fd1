#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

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
        if (!c.utf8.empty())
        {
            EXPECT_EQ(c.utf16, ToWide(c.utf8)) << c.label;
        }
    }
    EXPECT_EQ(3u, Utf8ToUtf16("\xF0\x9F\x98\x80!").size()) << "a surrogate pair and one unit";
}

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
    EXPECT_EQ(5, WideCharToMultiByte(CP_UTF8, 0, bad, -1, out, sizeof out, nullptr, &usedDefault));
    EXPECT_STREQ("x\xEF\xBF\xBD", out);
    EXPECT_TRUE(usedDefault);
}

TEST(UnicodeTest, WinApiShapesCountTheNulAndNeverOverflow)
{
    WCHAR wide[8];
    EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8)) << "NUL counted";
    EXPECT_EQ(u'\0', wide[3]);
    EXPECT_EQ(4, MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0)) << "size asked";

    WCHAR small[4] = {u'#', u'#', u'#', u'#'};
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

    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8));
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8));
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, euro, -2, narrow, 8, nullptr, nullptr));
}

} // namespace

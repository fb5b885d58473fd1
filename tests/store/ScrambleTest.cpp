// The scrambled form of the administrators slot and the SNMP passwords.

#include "store/Scramble.h"

#include "common/SysHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
std::string Scrambled(const std::string& plain)
{
    CVhcString text(plain.c_str());
    return ScrambleText(text).GetText();
}

std::string Unscrambled(const std::string& scrambled)
{
    CVhcString text(scrambled.c_str());
    return UnscrambleText(text).GetText();
}

std::string AllBytesButZero()
{
    std::string text;
    for (int value = 1; value < 256; ++value)
        text += static_cast<char>(value);
    return text;
}
} // namespace

TEST(ScrambleTest, UnscramblingGivesTheTextBack)
{
    const std::string texts[] = {"a",
                                 "administrator",
                                 "00AA11BB22CC||1||ops;;x;;700",
                                 "\xC3\xA9t\xC3\xA9 \xE6\xBC\xA2",
                                 std::string(300, 'q'),
                                 AllBytesButZero()};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text.substr(0, 40));
        std::string scrambled = Scrambled(text);
        EXPECT_TRUE(std::all_of(scrambled.begin(), scrambled.end(),
                                [](char c) { return isdigit(c) || (c >= 'A' && c <= 'F'); }));
        EXPECT_GE(scrambled.size(), 6 + 2 * (text.size() + 1));
        EXPECT_EQ(text, Unscrambled(scrambled));
    }
}

TEST(ScrambleTest, ShortTextIsFilledToTwentyEightDigits)
{
    std::string scrambled = Scrambled("x");
    EXPECT_GE(scrambled.size(), 28u);
    EXPECT_LE(scrambled.size(), 31u); // the last filler number adds at most four digits
    EXPECT_EQ("x", Unscrambled(scrambled));
}

TEST(ScrambleTest, EqualTextsScrambleEquallyWhateverTheGeneratorDidBefore)
{
    std::string first = Scrambled("secret");
    Randomize();
    NextRandom();
    EXPECT_EQ(first, Scrambled("secret"));
    EXPECT_NE(first, Scrambled("secreT"));
}

TEST(ScrambleTest, TextsScrambledWithOtherKeysUnscramble)
{
    struct Case
    {
        const char* scrambled;
        const char* plain;
    };
    const Case cases[] = {
        // keys 10 20 30: 'H'+10, 'i'+20, NUL+30, then filler
        {"102030588930ABCDEF0123456789ABCDEF", "Hi"},
        // keys FF 01 80 wrap around 256: 'A', 'B', C3, A9 (an e with accent), NUL
        {"FF0180404343A80199", "AB\xC3\xA9"},
        // the reader stops at the first zero step and ignores what follows
        {"0000004142000000434445", "AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, Unscrambled(c.scrambled)) << c.scrambled;
}

TEST(ScrambleTest, ShortOrDamagedTextsUnscrambleToWhatTheirPairsGive)
{
    struct Case
    {
        const char* scrambled;
        const char* plain;
    };
    const Case cases[] = {
        {"", ""},
        {"1020305", ""},       // seven characters
        {"10203010", ""},      // the first step yields 0
        {"10203058895", "Hi"}, // an odd last digit is ignored
        {"000000ZZ41", ""},    // a non-hex pair counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, Unscrambled(c.scrambled)) << c.scrambled;
    EXPECT_EQ("", Scrambled(""));
}

TEST(ScrambleTest, LowerCaseDigitsDoNotReadBack)
{
    // keys A0 B0 C0: 'H' + A0 = E8, 'i' + B0 = 19, NUL + C0 = C0
    EXPECT_EQ("Hi", Unscrambled("A0B0C0E819C0"));
    EXPECT_EQ("\x08\x19", Unscrambled("a0b0c0e819c0"));
}

/*
 * Turns a text into hex digit pairs and back. The first three pairs are key bytes. Each later pair
 * is a text byte plus the key byte for its position modulo 3, all modulo 256, and the pair for the
 * terminating zero ends the text. ScrambleText pads with random pairs up to at least 28 digits;
 * the reader never gets to them because it stops at that zero. UnscrambleText takes its key from
 * the text itself, so it does not depend on the seed.
 */
#include "store/Scramble.h"

#include "common/SysHelpers.h"

#include <cstdio>
#include <string>

namespace
{
// The seed is part of the stored format only in that equal texts scramble equally; readers take
// the key bytes from the text.
constexpr DWORD SCRAMBLE_SEED = 0x4B7635u;
constexpr int KEY_COUNT = 3;
constexpr int KEY_DIGITS = 2 * KEY_COUNT;
constexpr int MIN_SCRAMBLED_LENGTH = 28;
constexpr int MIN_UNSCRAMBLE_LENGTH = 8;

void AppendHex(std::string& output, unsigned value)
{
    char digits[16];
    snprintf(digits, sizeof(digits), "%02X", value);
    output += digits;
}

unsigned PairValue(const CVhcString& text, int position)
{
    return static_cast<unsigned>(
        CVhcString::HexPairValue(text.GetText()[position], text.GetText()[position + 1]));
}
} // namespace

CVhcString& ScrambleText(CVhcString& text)
{
    if (text.IsEmpty())
        return text;
    // The generator is seeded again on each call, so equal texts get the same key bytes and the
    // same padding.
    SeedRandom(SCRAMBLE_SEED);
    unsigned key[KEY_COUNT];
    std::string output;
    for (unsigned& keyByte : key)
    {
        keyByte = static_cast<unsigned>(NextRandom()) % 256;
        AppendHex(output, keyByte);
    }
    // Example: key bytes 10, 20 and 30 with the text "A" give 0A 14 1E, then 4B for 65 + 10, then
    // 14 for the zero plus 20, then padding.
    const unsigned char* plain = reinterpret_cast<const unsigned char*>(text.GetText());
    // Index GetLength() is the terminating zero, which marks the end for the reader.
    for (int index = 0; index <= text.GetLength(); ++index)
        AppendHex(output, (plain[index] + key[index % KEY_COUNT]) % 256);
    // Pads until there are at least 28 digits; the reader stops at the scrambled zero before it
    // reaches this padding.
    while (static_cast<int>(output.size()) < MIN_SCRAMBLED_LENGTH)
        AppendHex(output, static_cast<unsigned>(NextRandom()));
    return text.Assign(output.c_str());
}

CVhcString& UnscrambleText(CVhcString& text)
{
    if (text.IsEmpty())
        return text;
    // Fewer than 8 digits cannot hold three key pairs and the one pair for the zero.
    if (text.GetLength() < MIN_UNSCRAMBLE_LENGTH)
        return text.Assign("");
    unsigned key[KEY_COUNT];
    for (int index = 0; index < KEY_COUNT; ++index)
        key[index] = PairValue(text, 2 * index);
    std::string plain;
    // The condition position + 1 < length keeps both digits of each pair inside the text, so an
    // odd last digit is ignored. If no pair decodes to zero, every pair up to the end becomes
    // text.
    for (int position = KEY_DIGITS; position + 1 < text.GetLength(); position += 2)
    {
        int step = (position - KEY_DIGITS) / 2;
        // Adding 256 before subtracting keeps the unsigned value from wrapping. Example: pair 0x05
        // with key 10 gives (5 + 256 - 10) % 256 = 251.
        unsigned character = (PairValue(text, position) + 256 - key[step % KEY_COUNT]) % 256;
        if (character == 0)
            break;
        plain += static_cast<char>(character);
    }
    return text.Assign(plain.c_str());
}

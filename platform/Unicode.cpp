/*
 * Converts between UTF-8, UTF-16 strings and UTF-16LE byte strings by decoding one code point at a
 * time and re-encoding it. DecodeUtf8 and DecodeUtf16 advance a shared index and set a shared bad
 * flag, and the Append functions write each code point out. ToUtf8 and FromUtf8 drive that loop
 * over a whole text. The public calls report the flag through SetReplaced, and the Win32-style
 * entry points add CopyOut's buffer rules on top. Detection, SkipByteOrderMark and EncodeText read
 * and restore a file's byte-order mark and width.
 */
#include "platform/Unicode.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Decodes one UTF-8 sequence at text[i]; a bad sequence yields U+FFFD and consumes its
// longest valid beginning (at least one byte).
char32_t DecodeUtf8(std::string_view text, size_t& i, bool& bad)
{
    // Precondition: i < text.size(); every caller loops only while that holds.
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra;
    unsigned char low = 0x80, high = 0xBF;
    char32_t code = 0;
    if (InRange(lead, 0xC2, 0xDF))
    {
        extra = 1;
        code = lead & 0x1F;
    }
    else if (InRange(lead, 0xE0, 0xEF))
    {
        extra = 2;
        code = lead & 0x0F;
        // The narrowed range of the first continuation byte rejects overlong forms, surrogates and
        // values past 10FFFF. After E0 it must be A0..BF, so E0 80 80 is refused, and after ED
        // only 80..9F keeps the code below D800. After F0 it must be 90..BF and after F4 80..8F.
        // Leads C0, C1 and F5..FF fall to the else branch.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (InRange(lead, 0xF0, 0xF4))
    {
        extra = 3;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        bad = true;
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k)
    {
        // A missing or out-of-range continuation byte is not consumed, so the next call decodes it
        // as a lead; for example, E2 41 gives U+FFFD and then 'A'.
        if (i >= text.size() || !InRange(static_cast<unsigned char>(text[i]), low, high))
        {
            bad = true;
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        // Only the first continuation byte gets the narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

// The UTF-16 units of little-endian bytes, read in place; an odd last byte is no unit.
struct VhLeUnits
{
    std::string_view bytes;
    size_t size() const { return bytes.size() / 2; }
    char16_t operator[](size_t i) const
    {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
};

template <typename Units> char32_t DecodeUtf16(const Units& text, size_t& i, bool& bad)
{
    char32_t unit = text[i++];
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    // A high surrogate followed by a low one combines; for example, D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. A lone or reversed surrogate becomes U+FFFD, and only that
    // one unit is consumed.
    if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    bad = true;
    return kReplacement;
}

void AppendUtf8(std::string& out, char32_t code)
{
    // Code points reach here only from the decoders or as U+FFFD, so they stay within 10FFFF and
    // the four-byte lead within F0..F4.
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

template <typename Append> void AppendUtf16Units(char32_t code, Append append)
{
    if (code < 0x10000)
        append(static_cast<char16_t>(code));
    else
    {
        // For example, 0x1F600 - 0x10000 = 0xF600 gives D800 + 0x3D = D83D and DC00 + 0x200 =
        // DE00.
        code -= 0x10000;
        append(static_cast<char16_t>(0xD800 + (code >> 10)));
        append(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}

void AppendUtf16(std::u16string& out, char32_t code)
{
    AppendUtf16Units(code, [&out](char16_t unit) { out += unit; });
}

void AppendUtf16Le(std::string& out, char32_t code)
{
    AppendUtf16Units(code,
                     [&out](char16_t unit)
                     {
                         // Low byte first, as UTF-16LE stores each unit.
                         out += static_cast<char>(unit & 0xFF);
                         out += static_cast<char>(unit >> 8);
                     });
}

// UTF-16LE without a byte-order mark: the first characters are ASCII, so every high byte is
// zero and no low byte is ("Windows Registry Editor Version 5.00", "[Section]").
bool LooksLikeUtf16Le(std::string_view bytes)
{
    // At most the first 16 units are checked, and a text under 2 bytes is never taken for
    // UTF-16LE. Any unit with a zero low byte or a nonzero high byte rejects it.
    size_t checked = std::min<size_t>(bytes.size() / 2, 16);
    if (checked == 0)
        return false;
    for (size_t i = 0; i < checked; ++i)
    {
        if (bytes[2 * i] == '\0' || bytes[2 * i + 1] != '\0')
            return false;
    }
    return true;
}

template <typename Units> std::string ToUtf8(const Units& units, size_t reserve, bool& bad)
{
    std::string out;
    out.reserve(reserve);
    for (size_t i = 0; i < units.size();)
        AppendUtf8(out, DecodeUtf16(units, i, bad));
    return out;
}

template <typename Out, typename Append>
Out FromUtf8(std::string_view text, size_t reserve, bool& bad, Append append)
{
    Out out;
    out.reserve(reserve);
    for (size_t i = 0; i < text.size();)
        append(out, DecodeUtf8(text, i, bad));
    return out;
}

void SetReplaced(bool* replaced, bool bad)
{
    if (replaced != nullptr)
        *replaced = bad;
}

// Copies a converted text into a caller's buffer the Win32 way: outCount 0 asks for the size;
// a buffer that is too small gets nothing and the result is 0.
template <typename Char>
int CopyOut(const std::basic_string<Char>& converted, Char* out, int outCount)
{
    // A size that does not fit in an int is reported as failure 0 rather than truncated.
    if (converted.size() > 0x7FFFFFFF)
        return 0;
    int needed = static_cast<int>(converted.size());
    if (outCount == 0)
        return needed;
    // The count returned is of units written; it includes a terminating NUL only when the input
    // length included one.
    if (out == nullptr || outCount < needed)
        return 0;
    std::memcpy(out, converted.data(), converted.size() * sizeof(Char));
    return needed;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text, bool* replaced)
{
    bool bad = false;
    // One unit per input byte is always enough, since no UTF-8 sequence yields more UTF-16 units
    // than it has bytes.
    std::u16string out = FromUtf8<std::u16string>(text, text.size(), bad, AppendUtf16);
    SetReplaced(replaced, bad);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text, bool* replaced)
{
    bool bad = false;
    // Three bytes per unit is always enough: a BMP unit needs at most 3 UTF-8 bytes, and a
    // surrogate pair needs 4 for two units.
    std::string out = ToUtf8(text, text.size() * 3, bad);
    SetReplaced(replaced, bad);
    return out;
}

std::string Utf16LeToUtf8(std::string_view bytes, bool* replaced)
{
    // VhLeUnits drops the odd last byte from its size, so that byte is marked bad here and becomes
    // one U+FFFD after the whole units.
    bool bad = bytes.size() % 2 != 0;
    // Exact for ASCII; other texts grow as needed.
    std::string out = ToUtf8(VhLeUnits{bytes}, bytes.size() / 2, bad);
    if (bytes.size() % 2 != 0)
        AppendUtf8(out, kReplacement);
    SetReplaced(replaced, bad);
    return out;
}

std::string Utf8ToUtf16Le(std::string_view text, bool* replaced)
{
    bool bad = false;
    // Two bytes per input byte is always enough: one UTF-8 byte gives at most one unit, and a
    // four-byte sequence gives two units, which is four bytes.
    std::string out = FromUtf8<std::string>(text, text.size() * 2, bad, AppendUtf16Le);
    SetReplaced(replaced, bad);
    return out;
}

VhTextEncoding DetectTextEncoding(std::string_view bytes)
{
    // The UTF-8 mark is checked first, then FF FE; without either, the first units decide.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return VhTextEncoding{false, true};
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return VhTextEncoding{true, true};
    return VhTextEncoding{LooksLikeUtf16Le(bytes), false};
}

std::string_view SkipByteOrderMark(std::string_view bytes, VhTextEncoding encoding)
{
    if (encoding.byteOrderMark)
        bytes.remove_prefix(encoding.utf16le ? 2 : 3);
    return bytes;
}

std::string EncodeText(std::string text, VhTextEncoding encoding)
{
    if (encoding.utf16le)
        return std::string(encoding.byteOrderMark ? "\xFF\xFE" : "") + Utf8ToUtf16Le(text);
    if (encoding.byteOrderMark)
        text.insert(0, "\xEF\xBB\xBF");
    return text;
}

int MultiByteToWideChar(unsigned, DWORD, LPCSTR text, int length, LPWSTR out, int outCount)
{
    // The code page and flags are ignored, so the input is always decoded as UTF-8; a negative
    // count other than -1 or a negative outCount answers 0.
    if (text == nullptr || length == 0 || length < -1 || outCount < 0)
        return 0;
    size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    return CopyOut(Utf8ToUtf16(std::string_view(text, size)), out, outCount);
}

int WideCharToMultiByte(unsigned, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR,
                        BOOL* usedDefault)
{
    if (text == nullptr || length == 0 || length < -1 || outSize < 0)
        return 0;
    // With -1 the terminating NUL is part of the converted text, so the result counts it.
    size_t size =
        length == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(length);
    bool replaced = false;
    std::string converted = Utf16ToUtf8(std::u16string_view(text, size), &replaced);
    // usedDefault is set when any bad unit became U+FFFD.
    if (usedDefault != nullptr)
        *usedDefault = replaced ? TRUE : FALSE;
    return CopyOut(converted, out, outSize);
}

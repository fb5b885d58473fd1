#include "platform/Unicode.h"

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
        if (i >= text.size() || !InRange(static_cast<unsigned char>(text[i]), low, high))
        {
            bad = true;
            return kReplacement;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

char32_t DecodeUtf16(std::u16string_view text, size_t& i, bool& bad)
{
    char32_t unit = text[i++];
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    bad = true;
    return kReplacement;
}

void AppendUtf8(std::string& out, char32_t code)
{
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

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000)
        out += static_cast<char16_t>(code);
    else
    {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

// Copies a converted text into a caller's buffer the Win32 way: outCount 0 asks for the size;
// a buffer that is too small gets nothing and the result is 0.
template <typename Char>
int CopyOut(const std::basic_string<Char>& converted, Char* out, int outCount)
{
    if (converted.size() > 0x7FFFFFFF)
        return 0;
    int needed = static_cast<int>(converted.size());
    if (outCount == 0)
        return needed;
    if (out == nullptr || outCount < needed)
        return 0;
    std::memcpy(out, converted.data(), converted.size() * sizeof(Char));
    return needed;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text, bool* replaced)
{
    std::u16string out;
    out.reserve(text.size());
    bool bad = false;
    for (size_t i = 0; i < text.size();)
        AppendUtf16(out, DecodeUtf8(text, i, bad));
    if (replaced != nullptr)
        *replaced = bad;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text, bool* replaced)
{
    std::string out;
    out.reserve(text.size() * 3);
    bool bad = false;
    for (size_t i = 0; i < text.size();)
        AppendUtf8(out, DecodeUtf16(text, i, bad));
    if (replaced != nullptr)
        *replaced = bad;
    return out;
}

int MultiByteToWideChar(unsigned, DWORD, LPCSTR text, int length, LPWSTR out, int outCount)
{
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
    size_t size =
        length == -1 ? std::char_traits<char16_t>::length(text) + 1 : static_cast<size_t>(length);
    bool replaced = false;
    std::string converted = Utf16ToUtf8(std::u16string_view(text, size), &replaced);
    if (usedDefault != nullptr)
        *usedDefault = replaced ? TRUE : FALSE;
    return CopyOut(converted, out, outSize);
}

/*
 * Reads and writes one value line of the registry export format. ParseValueLine reads the name,
 * quoted or @, skips blanks around '=', and ParseData picks a reader by the data's prefix;
 * AppendValueLine picks the form by type and data. Texts are held as UTF-8 and REG_DWORD as four
 * little-endian bytes, so hex(type) texts are converted from and to UTF-16LE and dword numbers to
 * and from bytes.
 */
#include "platform/RegValueText.h"

#include "platform/AsciiText.h"
#include "platform/Unicode.h"

#include <cstdio>

namespace
{

const char kHexDigits[] = "0123456789abcdef";

// Reads a quoted text at line[pos] (with '\\' and '\"' escaped); pos ends behind the quote.
bool ParseQuoted(std::string_view line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    ++pos;
    for (;;)
    {
        // Text is copied in runs up to the next quote or backslash; a line ending before the
        // closing quote fails.
        size_t special = line.find_first_of("\"\\", pos);
        if (special == std::string_view::npos)
            return false;
        out.append(line.substr(pos, special - pos));
        pos = special + 1;
        if (line[special] == '"')
            return true;
        // Only '\\' and '\"' are escapes; a backslash before any other character is kept, so
        // "C:\dir" reads as C:\dir.
        if (pos < line.size() && (line[pos] == '\\' || line[pos] == '"'))
            out += line[pos++];
        else
            out += '\\';
    }
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (;;)
    {
        // Every backslash and quote gets a backslash before it, so ParseQuoted reads the text back
        // unchanged.
        size_t special = text.find_first_of("\"\\");
        out.append(text.substr(0, special));
        if (special == std::string_view::npos)
            break;
        out += '\\';
        out += text[special];
        text.remove_prefix(special + 1);
    }
    out += '"';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Digits are checked before folding; letters A to F are accepted in either case.
    c = ToLowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseHexNumber(std::string_view text, DWORD& number)
{
    // At most 8 hex digits, so number always fits a DWORD; an empty text is rejected.
    if (text.empty() || text.size() > 8)
        return false;
    number = 0;
    for (char c : text)
    {
        int digit = HexDigit(c);
        if (digit < 0)
            return false;
        number = number * 16 + static_cast<DWORD>(digit);
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::string& bytes)
{
    bytes.clear();
    std::string_view list = TrimBlanks(text);
    // About three characters per byte, as in '01,'.
    bytes.reserve(list.size() / 3 + 1);
    // An empty list gives no bytes, so 'hex:' is a value of zero length.
    while (!list.empty())
    {
        size_t comma = list.find(',');
        // Blanks around each item are allowed and an item has one or two digits, so 'hex:1, 0a'
        // gives 01 0a; an empty item between commas fails in ParseHexNumber.
        std::string_view item = TrimBlanks(list.substr(0, comma));
        DWORD byte;
        if (item.size() > 2 || !ParseHexNumber(item, byte))
            return false;
        bytes += static_cast<char>(byte);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
        if (list.empty())
            return false; // a trailing comma
    }
    return true;
}

void AppendHexBytes(std::string& out, std::string_view bytes)
{
    // Bytes are written as lower-case pairs joined by commas on a single line, with no '\'
    // continuation.
    out.reserve(out.size() + bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0)
            out += ',';
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

std::string DwordBytes(DWORD number)
{
    // Little-endian: 0x000002c5 becomes c5 02 00 00.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return bytes;
}

DWORD BytesDword(const std::string& bytes)
{
    DWORD number = 0;
    // Reads the four bytes back starting from the highest; callers pass exactly four.
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(bytes[i]);
    return number;
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Texts of hex(type) values are UTF-16LE in the file; a single text ends at its first NUL.
std::string TextFromUtf16Le(std::string_view bytes, DWORD type)
{
    std::string text = Utf16LeToUtf8(bytes);
    if (type != REG_MULTI_SZ)
        text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

const char* ParseQuotedData(std::string_view rest, VhRegValue& value)
{
    size_t end = 0;
    value.type = REG_SZ;
    if (!ParseQuoted(rest, end, value.data))
        return "a text without its closing quote";
    // Only blanks may follow the closing quote.
    return TrimBlanks(rest.substr(end)).empty() ? nullptr : "more after the text's closing quote";
}

const char* ParseDwordData(std::string_view number, VhRegValue& value)
{
    DWORD parsed;
    value.type = REG_DWORD;
    // 'dword:2c5' and 'dword:000002c5' both give 709; more than 8 digits fail.
    if (!ParseHexNumber(TrimBlanks(number), parsed))
        return "a dword that is not 1 to 8 hex digits";
    value.data = DwordBytes(parsed);
    return nullptr;
}

const char* ParseTypedHexData(std::string_view rest, VhRegValue& value)
{
    // The type is the hex number between 'hex(' and '):'; ParseData has checked that rest starts
    // with 'hex('.
    size_t close = rest.find("):");
    if (close == std::string_view::npos || !ParseHexNumber(rest.substr(4, close - 4), value.type))
        return "a hex type that is not hex(<type>):";
    if (!ParseHexBytes(rest.substr(close + 2), value.data))
        return "hex bytes that are not two-digit pairs separated by commas";
    // Text types are stored as UTF-8, so their UTF-16LE bytes are converted; an odd count cannot
    // be UTF-16.
    if (IsTextType(value.type))
    {
        if (value.data.size() % 2 != 0)
            return "a UTF-16 text of an odd number of bytes";
        value.data = TextFromUtf16Le(value.data, value.type);
    }
    // A dword given in hex form must still be 4 bytes, the stored form.
    if (value.type == REG_DWORD && value.data.size() != 4)
        return "a dword of other than 4 bytes";
    return nullptr;
}

// The data part behind '=': "text", dword:n, hex:bytes or hex(type):bytes.
const char* ParseData(std::string_view rest, VhRegValue& value)
{
    if (!rest.empty() && rest[0] == '"')
        return ParseQuotedData(rest, value);
    // Only the first six characters are folded, enough for 'dword:', so the prefixes match in any
    // case; rfind at 0 tests for a prefix.
    std::string lower = ToLowerAscii(rest.substr(0, 6));
    if (lower.rfind("dword:", 0) == 0)
        return ParseDwordData(rest.substr(6), value);
    if (lower.rfind("hex:", 0) == 0)
    {
        value.type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), value.data)
                   ? nullptr
                   : "hex bytes that are not two-digit pairs separated by commas";
    }
    if (lower.rfind("hex(", 0) == 0)
        return ParseTypedHexData(rest, value);
    return "data that is neither a quoted text, dword: nor hex:";
}

void SkipBlanks(std::string_view line, size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

} // namespace

bool IsHexValueLine(std::string_view line)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    size_t data = line.find_first_not_of(" \t", equals + 1);
    // The data behind the first '=' starting with 'hex' in any case covers both hex: and
    // hex(type):.
    return data != std::string_view::npos && EqualsIgnoreCase(line.substr(data, 3), "hex");
}

const char* ParseValueLine(std::string_view line, VhRegValue& value)
{
    size_t pos = 0;
    // '@' names the default value, held as an empty name.
    if (!line.empty() && line[0] == '@')
    {
        value.name.clear();
        pos = 1;
    }
    else if (line.empty() || line[0] != '"')
        return "neither a [key] nor a \"value\"";
    else if (!ParseQuoted(line, pos, value.name))
        return "a value name without its closing quote";
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=')
        return "a value name without '=' behind it";
    ++pos;
    SkipBlanks(line, pos);
    // Blanks on both sides of '=' have been skipped before the data is read.
    return ParseData(line.substr(pos), value);
}

void AppendValueLine(std::string& out, const VhRegValue& value)
{
    // An empty name is written as @, the form ParseValueLine reads back as empty.
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    // A text with a line break cannot be one quoted line, so it falls through to the hex(type)
    // form.
    if (value.type == REG_SZ && value.data.find_first_of("\r\n") == std::string::npos)
    {
        AppendQuoted(out, value.data);
        return;
    }
    // A dword of other than 4 bytes falls through to the hex(type) form.
    if (value.type == REG_DWORD && value.data.size() == 4)
    {
        char number[16];
        // Eight lower-case digits: 709 gives dword:000002c5.
        std::snprintf(number, sizeof number, "dword:%08x", BytesDword(value.data));
        out += number;
        return;
    }
    if (value.type == REG_BINARY)
    {
        out += "hex:";
        AppendHexBytes(out, value.data);
        return;
    }
    // Texts with line breaks and the other types as hex, texts in UTF-16 as the export has them.
    char prefix[24];
    // The type is written in hex without padding.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    out += prefix;
    if (!IsTextType(value.type))
    {
        AppendHexBytes(out, value.data);
        return;
    }
    // Single texts get their ending NUL back before conversion, where TextFromUtf16Le cuts them on
    // reading; REG_MULTI_SZ data already holds its NULs.
    AppendHexBytes(out, Utf8ToUtf16Le(value.type == REG_MULTI_SZ ? value.data : value.data + '\0'));
}

/*
 * Reads and writes kvcfg's name=value lines. ParseKvcfgLine scans each line from left to right. It
 * skips blanks, takes a name up to '=', and reads the value either bare up to the next blank or in
 * quotes, decoded by ReadQuoted. QuoteKvcfgValue works the other way: it leaves a value bare only
 * when the value holds nothing that the parser treats specially, and otherwise writes the escapes
 * that ReadQuoted decodes.
 */
#include "tools/kvcfg/KvcfgLine.h"

#include <cctype>
#include <cstdio>

namespace
{
bool IsBlank(char c)
{
    // '\r' counts as a blank so that the line end of a CRLF file does not become part of the last
    // bare value.
    return c == ' ' || c == '\t' || c == '\r';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast to unsigned char keeps tolower defined for bytes above 0x7F.
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // For example 'B' becomes 'b' and gives 11; any other character gives -1.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads a quoted value starting after the opening quote; pos ends after the closing quote.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& value, std::string& error)
{
    while (pos < line.size())
    {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\')
        {
            value += c;
            continue;
        }
        // A backslash at the very end of the line leaves the loop and is reported as a missing
        // closing quote.
        if (pos >= line.size())
            break;
        char escape = line[pos++];
        switch (escape)
        {
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case 't':
            value += '\t';
            break;
        case '"':
        case '\\':
            value += escape;
            break;
        case 'x':
        {
            // Each digit is bounds-checked on its own: "\x4" at the end of the line gives high 4
            // and low -1, and is refused.
            int high = pos < line.size() ? HexDigit(line[pos]) : -1;
            int low = pos + 1 < line.size() ? HexDigit(line[pos + 1]) : -1;
            if (high < 0 || low < 0)
            {
                error = "\\x needs two hex digits";
                return false;
            }
            // For example \x41 gives 4*16+1 = 65.
            value += static_cast<char>(high * 16 + low);
            pos += 2;
            break;
        }
        default:
            error = std::string("unknown escape \\") + escape;
            return false;
        }
    }
    error = "missing closing quote";
    return false;
}
} // namespace

bool ParseKvcfgLine(const std::string& line, TKvcfgPairs& pairs, std::string& error)
{
    pairs.clear();
    size_t pos = 0;
    for (;;)
    {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            return true;
        // The name runs up to the first '='. The line is refused when no '=' follows, when a blank
        // comes before the '=' (as in "a b=c"), or when the name is empty ("=x").
        size_t equals = line.find('=', pos);
        size_t blank = line.find_first_of(" \t\r", pos);
        if (equals == std::string::npos || (blank != std::string::npos && blank < equals) ||
            equals == pos)
        {
            // The message shows at most the next 20 characters of the line.
            error = "expected name=value at \"" + line.substr(pos, 20) + "\"";
            return false;
        }
        std::string name = line.substr(pos, equals - pos);
        pos = equals + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"')
        {
            ++pos;
            if (!ReadQuoted(line, pos, value, error))
                return false;
            // A closing quote must be followed by a blank or by the end of the line, so name="a"b
            // is refused.
            if (pos < line.size() && !IsBlank(line[pos]))
            {
                error = "text after the closing quote of " + name;
                return false;
            }
        }
        else
        {
            size_t end = line.find_first_of(" \t\r", pos);
            // A bare value may be empty: in "a= b", end equals pos, so a gets "" and b is read as
            // the next token.
            value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? line.size() : end;
        }
        // Repeated names are all kept in order; rejecting them is left to the callers.
        pairs.emplace_back(name, value);
    }
}

std::string QuoteKvcfgValue(const std::string& value)
{
    // An empty value is written as "". A value starting with a quote is quoted as well, because
    // the parser would otherwise read it as quoted text.
    bool bare = !value.empty() && value[0] != '"';
    for (char c : value)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        // Space and control bytes would end a bare value, and a quote or backslash would be read
        // specially; bytes from 0x80 upward may stay bare.
        if (byte <= ' ' || c == '"' || c == '\\' || byte == 0x7F)
            bare = false;
    }
    if (bare)
        return value;
    std::string quoted = "\"";
    for (char c : value)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else if (c == '\t')
            quoted += "\\t";
        else if (byte < ' ' || byte == 0x7F)
        {
            // Four characters ("\x" and two hex digits) plus the terminating NUL.
            char hex[5];
            snprintf(hex, sizeof(hex), "\\x%02X", byte);
            quoted += hex;
        }
        else
            quoted += c;
    }
    return quoted + "\"";
}

#include "platform/RegHive.h"

#include "platform/AsciiText.h"
#include "platform/Unicode.h"

#include <cstdio>
#include <utility>

namespace
{

const char kHeader[] = "Windows Registry Editor Version 5.00";
const char kOldHeader[] = "REGEDIT4";

std::string_view TrimBlanks(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool IsHexValueLine(std::string_view line)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    size_t data = line.find_first_not_of(" \t", equals + 1);
    return data != std::string_view::npos && EqualsIgnoreCase(line.substr(data, 3), "hex");
}

// Hands each line without its ending to a visitor; a hex value line ending with '\' continues
// on the next one (long binary values), whose leading blanks are dropped. Stops when the
// visitor returns false.
template <typename Visitor> bool ForEachLogicalLine(std::string_view text, Visitor visit)
{
    std::string pending;
    bool continuing = false;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty())
    {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view piece = continuing ? TrimBlanks(line) : line;
        bool more = !piece.empty() && piece.back() == '\\' && (continuing || IsHexValueLine(piece));
        if (!continuing && !more)
        {
            if (!visit(piece))
                return false;
            continue;
        }
        if (!continuing)
            pending.clear();
        pending += more ? piece.substr(0, piece.size() - 1) : piece;
        continuing = more;
        if (!more && !visit(std::string_view(pending)))
            return false;
    }
    return !continuing || visit(std::string_view(pending));
}

// Reads a quoted text at line[pos] (with '\\' and '\"' escaped); pos ends behind the quote.
bool ParseQuoted(std::string_view line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    ++pos;
    for (;;)
    {
        size_t special = line.find_first_of("\"\\", pos);
        if (special == std::string_view::npos)
            return false;
        out.append(line.substr(pos, special - pos));
        pos = special + 1;
        if (line[special] == '"')
            return true;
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
    c = ToLowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseHexNumber(std::string_view text, DWORD& number)
{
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
    while (!list.empty())
    {
        size_t comma = list.find(',');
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

std::string FormatHexBytes(const std::string& bytes)
{
    std::string out;
    char item[4];
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        std::snprintf(item, sizeof item, "%s%02x", i == 0 ? "" : ",",
                      static_cast<unsigned char>(bytes[i]));
        out += item;
    }
    return out;
}

std::string DwordBytes(DWORD number)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return bytes;
}

DWORD BytesDword(const std::string& bytes)
{
    DWORD number = 0;
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | static_cast<unsigned char>(bytes[i]);
    return number;
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool Utf16LeToText(const std::string& bytes, DWORD type, std::string& text)
{
    if (bytes.size() % 2 != 0)
        return false;
    std::u16string units;
    for (size_t i = 0; i < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    text = Utf16ToUtf8(units);
    if (type != REG_MULTI_SZ)
        text = text.substr(0, text.find('\0'));
    return true;
}

std::string TextToUtf16Le(const std::string& text, DWORD type)
{
    std::u16string units = Utf8ToUtf16(type == REG_MULTI_SZ ? text : text + '\0');
    std::string bytes;
    for (char16_t unit : units)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The data part behind '=': "text", dword:n, hex:bytes or hex(type):bytes.
bool ParseData(std::string_view rest, VhRegValue& value)
{
    if (!rest.empty() && rest[0] == '"')
    {
        size_t end = 0;
        value.type = REG_SZ;
        return ParseQuoted(rest, end, value.data) && TrimBlanks(rest.substr(end)).empty();
    }
    std::string lower = ToLowerAscii(rest.substr(0, 16));
    if (lower.rfind("dword:", 0) == 0)
    {
        DWORD number;
        value.type = REG_DWORD;
        if (!ParseHexNumber(TrimBlanks(rest.substr(6)), number))
            return false;
        value.data = DwordBytes(number);
        return true;
    }
    if (lower.rfind("hex:", 0) == 0)
    {
        value.type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), value.data);
    }
    size_t close = rest.find("):");
    if (lower.rfind("hex(", 0) != 0 || close == std::string_view::npos ||
        !ParseHexNumber(rest.substr(4, close - 4), value.type) ||
        !ParseHexBytes(rest.substr(close + 2), value.data))
        return false;
    if (IsTextType(value.type))
        return Utf16LeToText(std::string(value.data), value.type, value.data);
    return value.type != REG_DWORD || value.data.size() == 4;
}

bool ParseValueLine(std::string_view line, VhRegValue& value)
{
    size_t pos = 0;
    if (line[0] == '@')
    {
        value.name.clear();
        pos = 1;
    }
    else if (!ParseQuoted(line, pos, value.name))
        return false;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    return ParseData(line.substr(pos), value);
}

void AppendValue(std::string& out, const VhRegValue& value)
{
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    if (value.type == REG_SZ && value.data.find_first_of("\r\n") == std::string::npos)
    {
        AppendQuoted(out, value.data);
        return;
    }
    if (value.type == REG_DWORD && value.data.size() == 4)
    {
        char number[16];
        std::snprintf(number, sizeof number, "dword:%08x", BytesDword(value.data));
        out += number;
        return;
    }
    if (value.type == REG_BINARY)
    {
        out += "hex:" + FormatHexBytes(value.data);
        return;
    }
    // Texts with line breaks and the other types as hex, texts in UTF-16 as the export has them.
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    out += prefix;
    out +=
        FormatHexBytes(IsTextType(value.type) ? TextToUtf16Le(value.data, value.type) : value.data);
}

bool IsSameOrBelow(const std::string& keyPath, const std::string& path)
{
    if (keyPath.size() < path.size())
        return false;
    if (!EqualsIgnoreCase(std::string_view(keyPath).substr(0, path.size()), path))
        return false;
    return keyPath.size() == path.size() || keyPath[path.size()] == '\\';
}

} // namespace

CRegHive::CRegHive(std::string rootName) : m_rootName(std::move(rootName)) {}

std::string CRegHive::NormalizePath(const std::string& path)
{
    std::string normal;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('\\', start);
        std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        if (!part.empty())
            normal += (normal.empty() ? "" : "\\") + part;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return normal;
}

bool CRegHive::ParseSection(std::string_view line, std::string& path) const
{
    if (line.size() < 2 || line.back() != ']')
        return false;
    std::string_view inner = line.substr(1, line.size() - 2);
    size_t slash = inner.find('\\');
    if (!EqualsIgnoreCase(inner.substr(0, slash), m_rootName))
        return false;
    path =
        slash == std::string_view::npos ? "" : NormalizePath(std::string(inner.substr(slash + 1)));
    return true;
}

bool CRegHive::Parse(const std::string& text)
{
    CRegHive parsed(m_rootName);
    bool seenHeader = false;
    bool inKey = false;
    std::string currentPath;
    bool parsedAll = ForEachLogicalLine(text,
                                        [&](std::string_view raw)
                                        {
                                            std::string_view line = TrimBlanks(raw);
                                            if (line.empty() || line[0] == ';')
                                                return true;
                                            if (!seenHeader)
                                            {
                                                seenHeader = true;
                                                return line == kHeader || line == kOldHeader;
                                            }
                                            if (line[0] == '[')
                                            {
                                                inKey = ParseSection(line, currentPath);
                                                if (inKey)
                                                    parsed.GetOrAddKey(currentPath);
                                                return inKey;
                                            }
                                            VhRegValue value;
                                            if (!inKey || !ParseValueLine(line, value))
                                                return false;
                                            parsed.SetValue(currentPath, std::move(value));
                                            return true;
                                        });
    if (!parsedAll)
        return false;
    m_keys = std::move(parsed.m_keys);
    return true;
}

std::string CRegHive::Format() const
{
    std::string text = std::string(kHeader) + "\n\n";
    for (const VhRegKeyEntry& key : m_keys)
    {
        text += '[';
        text += m_rootName;
        if (!key.path.empty())
            text += '\\' + key.path;
        text += "]\n";
        for (const VhRegValue& value : key.values)
        {
            AppendValue(text, value);
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

size_t CRegHive::FindKey(const std::string& path) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
    {
        if (EqualsIgnoreCase(m_keys[i].path, path))
            return i;
    }
    return kNoKey;
}

CRegHive::VhRegKeyEntry& CRegHive::GetOrAddKey(const std::string& path)
{
    size_t index = FindKey(path);
    if (index != kNoKey)
        return m_keys[index];
    m_keys.push_back(VhRegKeyEntry{path, {}, {}});
    return m_keys.back();
}

bool CRegHive::HasKey(const std::string& path) const
{
    if (path.empty())
        return true;
    for (const VhRegKeyEntry& key : m_keys)
    {
        if (IsSameOrBelow(key.path, path))
            return true;
    }
    return false;
}

bool CRegHive::CreateKey(const std::string& path)
{
    if (HasKey(path))
        return false;
    for (size_t slash = path.find('\\'); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        GetOrAddKey(path.substr(0, slash));
    GetOrAddKey(path);
    return true;
}

const VhRegValue* CRegHive::FindValue(const std::string& path, const std::string& name) const
{
    size_t index = FindKey(path);
    if (index == kNoKey)
        return nullptr;
    const VhRegKeyEntry& key = m_keys[index];
    auto found = key.index.find(ToLowerAscii(name));
    return found == key.index.end() ? nullptr : &key.values[found->second];
}

void CRegHive::SetValue(const std::string& path, VhRegValue value)
{
    VhRegKeyEntry& key = GetOrAddKey(path);
    auto [found, added] = key.index.emplace(ToLowerAscii(value.name), key.values.size());
    if (added)
    {
        key.values.push_back(std::move(value));
        return;
    }
    key.values[found->second].type = value.type;
    key.values[found->second].data = std::move(value.data);
}

bool CRegHive::DeleteValue(const std::string& path, const std::string& name)
{
    size_t index = FindKey(path);
    if (index == kNoKey)
        return false;
    VhRegKeyEntry& key = m_keys[index];
    auto found = key.index.find(ToLowerAscii(name));
    if (found == key.index.end())
        return false;
    size_t position = found->second;
    key.values.erase(key.values.begin() + static_cast<std::ptrdiff_t>(position));
    key.index.erase(found);
    for (auto& entry : key.index)
    {
        if (entry.second > position)
            --entry.second;
    }
    return true;
}

#include "platform/RegHive.h"

#include "platform/AsciiText.h"
#include "platform/Unicode.h"

#include <cstdio>
#include <utility>

namespace
{

const char kHeader[] = "Windows Registry Editor Version 5.00";
const char kOldHeader[] = "REGEDIT4";

std::string TrimBlanks(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

bool IsHexValueLine(const std::string& line)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    size_t data = line.find_first_not_of(" \t", equals + 1);
    return data != std::string::npos && ToLowerAscii(line.substr(data, 3)) == "hex";
}

// Splits the text into lines without their endings; a line ending with '\' continues on the
// next one (long binary values), whose leading blanks are dropped.
std::vector<std::string> SplitLogicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string pending;
    bool continuing = false;
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (continuing)
            line = TrimBlanks(line);
        pending += line;
        continuing = !pending.empty() && pending.back() == '\\' && IsHexValueLine(pending);
        if (continuing)
            pending.pop_back();
        else
        {
            lines.push_back(pending);
            pending.clear();
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (continuing)
        lines.push_back(pending);
    return lines;
}

// Reads a quoted text at line[pos] (with '\\' and '\"' escaped); pos ends behind the quote.
bool ParseQuoted(const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos)
    {
        char c = line[pos];
        if (c == '"')
        {
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < line.size() && (line[pos + 1] == '\\' || line[pos + 1] == '"'))
            c = line[++pos];
        out += c;
    }
    return false;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ToLowerAscii(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseHexNumber(const std::string& text, DWORD& number)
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

bool ParseHexBytes(const std::string& text, std::string& bytes)
{
    bytes.clear();
    std::string list = TrimBlanks(text);
    size_t start = 0;
    while (!list.empty() && start <= list.size())
    {
        size_t comma = list.find(',', start);
        std::string item =
            TrimBlanks(list.substr(start, comma == std::string::npos ? comma : comma - start));
        DWORD byte;
        if (item.size() > 2 || !ParseHexNumber(item, byte))
            return false;
        bytes += static_cast<char>(byte);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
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
bool ParseData(const std::string& line, size_t pos, VhRegValue& value)
{
    std::string rest = line.substr(pos);
    if (!rest.empty() && rest[0] == '"')
    {
        size_t end = 0;
        value.type = REG_SZ;
        return ParseQuoted(rest, end, value.data) && TrimBlanks(rest.substr(end)).empty();
    }
    std::string lower = ToLowerAscii(rest);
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
    size_t close = lower.find("):");
    if (lower.rfind("hex(", 0) != 0 || close == std::string::npos ||
        !ParseHexNumber(lower.substr(4, close - 4), value.type) ||
        !ParseHexBytes(rest.substr(close + 2), value.data))
        return false;
    if (IsTextType(value.type))
        return Utf16LeToText(std::string(value.data), value.type, value.data);
    return value.type != REG_DWORD || value.data.size() == 4;
}

bool ParseValueLine(const std::string& line, VhRegValue& value)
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
    return ParseData(line, pos, value);
}

std::string FormatValue(const VhRegValue& value)
{
    std::string line = value.name.empty() ? "@" : Quote(value.name);
    line += '=';
    bool plainText = value.type == REG_SZ && value.data.find_first_of("\r\n") == std::string::npos;
    if (plainText)
        return line + Quote(value.data);
    if (value.type == REG_DWORD && value.data.size() == 4)
    {
        char number[16];
        std::snprintf(number, sizeof number, "dword:%08x", BytesDword(value.data));
        return line + number;
    }
    if (value.type == REG_BINARY)
        return line + "hex:" + FormatHexBytes(value.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    const std::string bytes =
        IsTextType(value.type) ? TextToUtf16Le(value.data, value.type) : value.data;
    return line + prefix + FormatHexBytes(bytes);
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

bool CRegHive::ParseSection(const std::string& line, std::string& path) const
{
    if (line.size() < 2 || line.back() != ']')
        return false;
    std::string inner = line.substr(1, line.size() - 2);
    size_t slash = inner.find('\\');
    std::string root = inner.substr(0, slash);
    if (!EqualsIgnoreCase(root, m_rootName))
        return false;
    path = slash == std::string::npos ? "" : NormalizePath(inner.substr(slash + 1));
    return true;
}

bool CRegHive::Parse(const std::string& text)
{
    CRegHive parsed(m_rootName);
    bool seenHeader = false;
    bool inKey = false;
    std::string currentPath;
    for (const std::string& raw : SplitLogicalLines(text))
    {
        std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (!seenHeader)
        {
            if (line != kHeader && line != kOldHeader)
                return false;
            seenHeader = true;
            continue;
        }
        if (line[0] == '[')
        {
            if (!ParseSection(line, currentPath))
                return false;
            parsed.GetOrAddKey(currentPath);
            inKey = true;
            continue;
        }
        VhRegValue value;
        if (!inKey || !ParseValueLine(line, value))
            return false;
        parsed.SetValue(currentPath, value);
    }
    m_keys = std::move(parsed.m_keys);
    return true;
}

std::string CRegHive::Format() const
{
    std::string text = std::string(kHeader) + "\n\n";
    for (const VhRegKeyEntry& key : m_keys)
    {
        text += "[" + m_rootName + (key.path.empty() ? "" : "\\" + key.path) + "]\n";
        for (const VhRegValue& value : key.values)
            text += FormatValue(value) + "\n";
        text += "\n";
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
    m_keys.push_back(VhRegKeyEntry{path, {}});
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
    for (const VhRegValue& value : m_keys[index].values)
    {
        if (EqualsIgnoreCase(value.name, name))
            return &value;
    }
    return nullptr;
}

void CRegHive::SetValue(const std::string& path, const VhRegValue& value)
{
    VhRegKeyEntry& key = GetOrAddKey(path);
    for (VhRegValue& existing : key.values)
    {
        if (EqualsIgnoreCase(existing.name, value.name))
        {
            existing.type = value.type;
            existing.data = value.data;
            return;
        }
    }
    key.values.push_back(value);
}

bool CRegHive::DeleteValue(const std::string& path, const std::string& name)
{
    size_t index = FindKey(path);
    if (index == kNoKey)
        return false;
    std::vector<VhRegValue>& values = m_keys[index].values;
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        if (EqualsIgnoreCase(it->name, name))
        {
            values.erase(it);
            return true;
        }
    }
    return false;
}

#include "platform/Profile.h"

#include "platform/AsciiText.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// One line of the file with its own line ending ("" for a last line without one).
struct VhProfileLine
{
    std::string text;
    std::string ending;
};

std::vector<VhProfileLine> SplitLines(const std::string& content)
{
    std::vector<VhProfileLine> lines;
    size_t start = 0;
    while (start < content.size())
    {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back({content.substr(start), ""});
            break;
        }
        size_t textEnd = end > start && content[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(
            {content.substr(start, textEnd - start), content.substr(textEnd, end + 1 - textEnd)});
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<VhProfileLine>& lines)
{
    std::string content;
    for (const VhProfileLine& line : lines)
        content += line.text + line.ending;
    return content;
}

std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool GetSectionName(const std::string& text, std::string& name)
{
    std::string line = Trim(text);
    size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool GetKeyName(const std::string& text, std::string& key)
{
    std::string line = Trim(text);
    size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || equals == std::string::npos)
        return false;
    key = Trim(line.substr(0, equals));
    return true;
}

std::string GetValueText(const std::string& text)
{
    std::string value = Trim(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// The lines of a section: from its header up to the next header. Not found: both at size().
struct VhSectionRange
{
    size_t header;
    size_t end;
};

VhSectionRange FindSection(const std::vector<VhProfileLine>& lines, const std::string& section)
{
    VhSectionRange range{lines.size(), lines.size()};
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!GetSectionName(lines[i].text, name))
            continue;
        if (range.header != lines.size())
        {
            range.end = i;
            break;
        }
        if (EqualsIgnoreCase(name, section))
            range.header = i;
    }
    return range;
}

size_t FindKey(const std::vector<VhProfileLine>& lines, VhSectionRange range,
               const std::string& key)
{
    std::string name;
    for (size_t i = range.header + 1; i < range.end; ++i)
    {
        if (GetKeyName(lines[i].text, name) && EqualsIgnoreCase(name, key))
            return i;
    }
    return lines.size();
}

std::string DetectLineEnding(const std::vector<VhProfileLine>& lines)
{
    for (const VhProfileLine& line : lines)
    {
        if (!line.ending.empty())
            return line.ending;
    }
    return "\n";
}

// Inserts a line; a last line without an ending gets one first.
void InsertLine(std::vector<VhProfileLine>& lines, size_t at, const std::string& text,
                const std::string& ending)
{
    if (at > 0 && lines[at - 1].ending.empty())
        lines[at - 1].ending = ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), VhProfileLine{text, ending});
}

void SetEntry(std::vector<VhProfileLine>& lines, const std::string& section, const std::string& key,
              const std::string& value)
{
    std::string ending = DetectLineEnding(lines);
    VhSectionRange range = FindSection(lines, section);
    if (range.header == lines.size())
    {
        InsertLine(lines, lines.size(), "[" + section + "]", ending);
        InsertLine(lines, lines.size(), key + "=" + value, ending);
        return;
    }
    size_t found = FindKey(lines, range, key);
    if (found != lines.size())
    {
        lines[found].text = key + "=" + value;
        return;
    }
    // New keys go behind the section's last non-blank line, before blank lines that part it
    // from the next section.
    size_t at = range.end;
    while (at > range.header + 1 && Trim(lines[at - 1].text).empty())
        --at;
    InsertLine(lines, at, key + "=" + value, ending);
}

void RemoveEntry(std::vector<VhProfileLine>& lines, const std::string& section, LPCSTR key)
{
    VhSectionRange range = FindSection(lines, section);
    if (range.header == lines.size())
        return;
    auto first = lines.begin() + static_cast<std::ptrdiff_t>(range.header);
    if (key == nullptr)
    {
        lines.erase(first, lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        return;
    }
    size_t found = FindKey(lines, range, key);
    if (found != lines.size())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
}

// Reads the file, making an empty one (with the usual permissions) when it is missing, so that
// its mode survives the atomic replacement.
bool ReadOrCreate(const std::string& path, std::string& content)
{
    int error = ReadFileBytes(path, content);
    if (error != ENOENT)
        return error == 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Copies a double-NUL-ended list the Win32 way: cut lists end with two NULs and give size - 2.
DWORD CopyList(const std::string& list, LPSTR out, DWORD size)
{
    if (size < 2)
    {
        if (size == 1)
            out[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size)
    {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = out[size - 1] = '\0';
    return size - 2;
}

std::string ListNames(const std::vector<VhProfileLine>& lines, LPCSTR section)
{
    std::string list, name;
    if (section == nullptr)
    {
        for (const VhProfileLine& line : lines)
        {
            if (GetSectionName(line.text, name))
                list += name + '\0';
        }
        return list;
    }
    VhSectionRange range = FindSection(lines, section);
    for (size_t i = range.header + 1; i < range.end; ++i)
    {
        if (GetKeyName(lines[i].text, name))
            list += name + '\0';
    }
    return list;
}

} // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR windowsPath)
{
    if (section == nullptr || windowsPath == nullptr)
        return FALSE;
    std::string path = MapPath(windowsPath);
    std::string content;
    if (!ReadOrCreate(path, content))
        return FALSE;
    std::vector<VhProfileLine> lines = SplitLines(content);
    if (key == nullptr || value == nullptr)
        RemoveEntry(lines, section, key);
    else
        SetEntry(lines, section, key, value);
    return ReplaceFileAtomically(path, JoinLines(lines), 0644) == 0 ? TRUE : FALSE;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR out,
                               DWORD size, LPCSTR windowsPath)
{
    if (out == nullptr || size == 0)
        return 0;
    std::string content;
    if (windowsPath != nullptr)
        ReadFileBytes(MapPath(windowsPath), content);
    std::vector<VhProfileLine> lines = SplitLines(content);
    if (section == nullptr || key == nullptr)
        return CopyList(ListNames(lines, section), out, size);
    std::string value = defaultText != nullptr ? defaultText : "";
    VhSectionRange range = FindSection(lines, section);
    size_t found = range.header == lines.size() ? lines.size() : FindKey(lines, range, key);
    if (found != lines.size())
        value = GetValueText(lines[found].text);
    size_t length = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<DWORD>(length);
}

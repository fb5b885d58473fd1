/*
 * Splits profile text into lines that are views into the original content, each with its own line
 * end, and edits only the list of lines, so GetContent rebuilds the file with every untouched line
 * and ending as it was. The texts of new or replaced lines live in a deque whose elements do not
 * move when more are added, which keeps those views valid. A section lookup yields a range from
 * its header to the next header, and key lookups and edits work within that range.
 */
#include "platform/ProfileText.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{

// A header is any line whose first non-blank is '[' with a ']' later; text after the ']' is
// ignored, so "[a]x" names "a".
bool GetSectionName(std::string_view text, std::string_view& name)
{
    std::string_view line = TrimBlanks(text);
    size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string_view::npos)
        return false;
    name = TrimBlanks(line.substr(1, close - 1));
    return true;
}

bool GetKeyName(std::string_view text, std::string_view& key)
{
    std::string_view line = TrimBlanks(text);
    size_t equals = line.find('=');
    // Only lines starting with ';' count as comments; any other line without '=' is not a key
    // either.
    if (line.empty() || line[0] == ';' || equals == std::string_view::npos)
        return false;
    key = TrimBlanks(line.substr(0, equals));
    return true;
}

std::string_view GetValueText(std::string_view text)
{
    // Called only on lines that GetKeyName accepted, so an '=' is present; matching quotes of
    // either kind are stripped, so x="a b" gives a b, while a lone quote character stays.
    std::string_view value = TrimBlanks(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

bool IsComplete(const char* ending)
{
    return std::strchr(ending, '\n') != nullptr;
}

} // namespace

CProfileText::CProfileText(std::string content) : m_content(std::move(content))
{
    std::string_view rest = m_content;
    m_lines.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
    while (!rest.empty())
    {
        size_t end = rest.find('\n');
        if (end == std::string_view::npos)
        {
            // A lone CR at the very end is a line end without its LF.
            bool cr = rest.back() == '\r';
            m_lines.push_back({rest.substr(0, rest.size() - cr), cr ? "\r" : ""});
            break;
        }
        // Example: "a\r\nb\r" gives ("a", CR LF) and ("b", lone CR); text ending in LF adds no
        // empty line after it.
        bool crlf = end > 0 && rest[end - 1] == '\r';
        m_lines.push_back({rest.substr(0, end - crlf), crlf ? "\r\n" : "\n"});
        rest.remove_prefix(end + 1);
    }
}

std::string_view CProfileText::Keep(std::string text)
{
    // Deque elements keep their place when others are added, so earlier views into m_changedLines
    // stay valid.
    return m_changedLines.emplace_back(std::move(text));
}

std::string CProfileText::GetContent() const
{
    size_t size = 0;
    for (const VhProfileLine& line : m_lines)
        size += line.text.size() + 2;
    std::string content;
    content.reserve(size);
    for (const VhProfileLine& line : m_lines)
    {
        content += line.text;
        content += line.ending;
    }
    return content;
}

CProfileText::VhSectionRange CProfileText::FindSection(std::string_view section) const
{
    VhSectionRange range{m_lines.size(), m_lines.size()};
    std::string_view name;
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        if (!GetSectionName(m_lines[i].text, name))
            continue;
        // Once the section is found, the next header ends it; only the first section with that
        // name counts.
        if (range.header != m_lines.size())
        {
            range.end = i;
            break;
        }
        if (EqualsIgnoreCase(name, section))
            range.header = i;
    }
    return range;
}

size_t CProfileText::FindKey(VhSectionRange range, std::string_view key) const
{
    std::string_view name;
    for (size_t i = range.header + 1; i < range.end; ++i)
    {
        if (GetKeyName(m_lines[i].text, name) && EqualsIgnoreCase(name, key))
            return i;
    }
    return m_lines.size();
}

bool CProfileText::GetValue(std::string_view section, std::string_view key,
                            std::string& value) const
{
    VhSectionRange range = FindSection(section);
    if (range.header == m_lines.size())
        return false;
    size_t found = FindKey(range, key);
    if (found == m_lines.size())
        return false;
    value.assign(GetValueText(m_lines[found].text));
    return true;
}

std::string CProfileText::ListNames(const char* section) const
{
    std::string list;
    std::string_view name;
    if (section == nullptr)
    {
        for (const VhProfileLine& line : m_lines)
        {
            if (GetSectionName(line.text, name))
                list.append(name).append(1, '\0');
        }
        return list;
    }
    VhSectionRange range = FindSection(section);
    // A missing section gives header == size(), so the loop does not run and the list is empty.
    for (size_t i = range.header + 1; i < range.end; ++i)
    {
        if (GetKeyName(m_lines[i].text, name))
            list.append(name).append(1, '\0');
    }
    return list;
}

// The line end of the file's first complete line; a lone CR at the end stands for CR LF.
const char* CProfileText::DetectLineEnding() const
{
    for (const VhProfileLine& line : m_lines)
    {
        if (IsComplete(line.ending))
            return line.ending;
    }
    // With no complete line, a lone CR at the end picks CR LF and anything else picks LF.
    return !m_lines.empty() && *m_lines.back().ending == '\r' ? "\r\n" : "\n";
}

// Inserts a line; a last line without a complete line end gets one first.
void CProfileText::InsertLine(size_t at, std::string text, const char* ending)
{
    // Example: a file ending in "x=1" without a line end first gets the new ending on that line,
    // so the added line does not join it.
    if (at > 0 && !IsComplete(m_lines[at - 1].ending))
        m_lines[at - 1].ending = ending;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   VhProfileLine{Keep(std::move(text)), ending});
}

void CProfileText::SetValue(const std::string& section, const std::string& key,
                            const std::string& value)
{
    const char* ending = DetectLineEnding();
    VhSectionRange range = FindSection(section);
    if (range.header == m_lines.size())
    {
        InsertLine(m_lines.size(), "[" + section + "]", ending);
        InsertLine(m_lines.size(), key + "=" + value, ending);
        return;
    }
    size_t found = FindKey(range, key);
    if (found != m_lines.size())
    {
        // The whole line is rewritten as key=value, with the caller's spelling of the key and no
        // quotes or blanks kept.
        m_lines[found].text = Keep(key + "=" + value);
        return;
    }
    // New keys go behind the section's last non-blank line, before blank lines that part it
    // from the next section.
    size_t at = range.end;
    // Example: the lines "[a]", "x=1", "", "[b]" give the range 0 to 3; the blank line moves the
    // insert to 2, before it.
    while (at > range.header + 1 && TrimBlanks(m_lines[at - 1].text).empty())
        --at;
    InsertLine(at, key + "=" + value, ending);
}

void CProfileText::Remove(std::string_view section, const char* key)
{
    VhSectionRange range = FindSection(section);
    if (range.header == m_lines.size())
        return;
    auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(range.header);
    if (key == nullptr)
    {
        // Erases the header through the line before the next header, blank lines included.
        m_lines.erase(first, m_lines.begin() + static_cast<std::ptrdiff_t>(range.end));
        return;
    }
    size_t found = FindKey(range, key);
    if (found != m_lines.size())
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(found));
}

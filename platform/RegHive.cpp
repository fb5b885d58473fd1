/*
 * Keeps one hive as keys in file order, each with its values in file order and a value index, plus
 * a map from lower-cased key paths to positions in m_keys that also holds parents implied by
 * subkeys. Parse decodes the bytes, joins continued hex lines, reads them into a fresh hive and
 * swaps that in only on success. Format writes the listed keys back in the encoding that was read.
 * Stored paths keep their case, while the map uses the folded form. Value lookups, changes and
 * deletions go through the key's CRegValueIndex, which must be told of each append and removal.
 */
#include "platform/RegHive.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <utility>

namespace
{

// Format always writes this header; Parse also accepts kOldHeader.
const char kHeader[] = "Windows Registry Editor Version 5.00";
const char kOldHeader[] = "REGEDIT4";

// Hands each line without its ending to a visitor, with the number of the line it starts on; a
// hex value line ending with '\' continues on the next one (long binary values), whose leading
// blanks are dropped. Stops at the first line that the visitor answers with a reason.
template <typename Visitor>
bool ForEachLogicalLine(std::string_view text, VhHiveParseFailure& failure, Visitor visit)
{
    // Holds the joined text of a continued value; it owns its characters because the pieces come
    // from separate lines.
    std::string pending;
    bool continuing = false;
    size_t lineNumber = 0;
    size_t firstLine = 0;
    // Hands a finished logical line to the visitor and stores the first reason it gives, with the
    // line number where that logical line began.
    auto report = [&](std::string_view line, size_t number)
    {
        const char* reason = visit(line);
        if (reason != nullptr)
            failure = VhHiveParseFailure{number, reason};
        return reason == nullptr;
    };
    while (!text.empty())
    {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' takes the rest of the text; text ending in '\n' yields no empty
        // final line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // CRLF text comes out the same as LF text.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Continuation lines lose their leading blanks, so an indented '  02,03' joins as '02,03'.
        std::string_view piece = continuing ? TrimBlanks(line) : line;
        // Only a hex value line starts a continuation, so a quoted text ending in a backslash is
        // not joined; once continuing, any piece ending in '\' goes on.
        bool more = !piece.empty() && piece.back() == '\\' && (continuing || IsHexValueLine(piece));
        // An ordinary line goes straight to the visitor without being copied into pending.
        if (!continuing && !more)
        {
            if (!report(piece, lineNumber))
                return false;
            continue;
        }
        if (!continuing)
        {
            pending.clear();
            firstLine = lineNumber;
        }
        // Example: '"A"=hex:01,\' then '  02' gives '"A"=hex:01,02', reported with the first
        // line's number.
        pending += more ? piece.substr(0, piece.size() - 1) : piece;
        continuing = more;
        if (!more && !report(pending, firstLine))
            return false;
    }
    // Text that ends while a line is still continued hands over what was joined so far.
    return !continuing || report(pending, firstLine);
}

size_t CountLines(std::string_view text)
{
    // One more than the number of line breaks, so a cut UTF-16 text is reported on its last line.
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The lines that begin with '[' at most: room for every key, so that the index of a large hive
// is not rebuilt as it grows.
size_t CountKeyLines(std::string_view text)
{
    size_t count = 0;
    // The first line is never counted, as no '\n' comes before it, and neither is an indented '[';
    // the count only sizes the reserve calls, so it changes no result.
    for (size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2))
        ++count;
    return count;
}

// Same type and data; the name's case plays no part (the stored one is kept).
bool IsSameValue(const VhRegValue& held, const VhRegValue& value)
{
    return held.type == value.type && held.data == value.data;
}

} // namespace

CRegHive::CRegHive(std::string rootName) : m_rootName(std::move(rootName)) {}

// Example: '\Software\\Vendor\' becomes 'Software\Vendor'; an empty or all-backslash path becomes
// '', the root.
std::string CRegHive::NormalizePath(std::string_view path)
{
    std::string normal;
    normal.reserve(path.size());
    while (!path.empty())
    {
        size_t end = path.find('\\');
        std::string_view part = path.substr(0, end);
        if (!part.empty())
        {
            if (!normal.empty())
                normal += '\\';
            normal += part;
        }
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return normal;
}

const char* CRegHive::ParseSection(std::string_view line, std::string& path) const
{
    // Needs at least the '[' that ParseLine checked and a closing ']'.
    if (line.size() < 2 || line.back() != ']')
        return "a key name without its closing ']'";
    std::string_view inner = line.substr(1, line.size() - 2);
    size_t slash = inner.find('\\');
    // The root name matches ignoring case; with no backslash, substr takes the whole inner text.
    // Example: '[hkey_current_user\Software]' under root HKEY_CURRENT_USER gives 'Software', and
    // '[HKEY_CURRENT_USER]' gives ''.
    if (!EqualsIgnoreCase(inner.substr(0, slash), m_rootName))
        return "a key outside the hive's root";
    path = slash == std::string_view::npos ? "" : NormalizePath(inner.substr(slash + 1));
    return nullptr;
}

const char* CRegHive::ParseLine(std::string_view raw, bool& seenHeader, size_t& currentKey)
{
    // Blank lines and ';' comments are skipped anywhere, even before the header.
    std::string_view line = TrimBlanks(raw);
    if (line.empty() || line[0] == ';')
        return nullptr;
    // The first other line must be a header; either form is accepted.
    if (!seenHeader)
    {
        seenHeader = true;
        return line == kHeader || line == kOldHeader
                   ? nullptr
                   : "the first line is not \"Windows Registry Editor Version 5.00\"";
    }
    if (line[0] == '[')
    {
        std::string path;
        if (const char* reason = ParseSection(line, path))
            return reason;
        // A repeated section returns the key listed before, so its values are merged into one
        // entry.
        currentKey = GetOrAddKey(std::move(path));
        return nullptr;
    }
    // The value line is read before currentKey is checked, so a malformed line before any key
    // reports its own reason.
    VhRegValue value;
    if (const char* reason = ParseValueLine(line, value))
        return reason;
    if (currentKey == kNoKey)
        return "a value before the first [key]";
    // A name repeated in the same key replaces the earlier value's data and keeps its position.
    SetValueAt(currentKey, std::move(value));
    return nullptr;
}

bool CRegHive::Parse(std::string_view bytes, VhHiveParseFailure& failure)
{
    // Everything is read into a separate hive, so a failure leaves this one as it was; *this is
    // replaced only at the end.
    CRegHive parsed(m_rootName);
    // The encoding is kept so that Format writes the file back the same way.
    parsed.m_encoding = DetectTextEncoding(bytes);
    std::string_view text = SkipByteOrderMark(bytes, parsed.m_encoding);
    std::string converted;
    if (parsed.m_encoding.utf16le)
    {
        // converted owns the UTF-8 text that text points to for the rest of the parse.
        converted = Utf16LeToUtf8(text);
        // An odd byte count means the last UTF-16 unit is cut; the failure names the last line of
        // the converted text.
        if (text.size() % 2 != 0)
        {
            failure = VhHiveParseFailure{CountLines(converted), "UTF-16 text cut in a character"};
            return false;
        }
        text = converted;
    }
    // Reserving for the key lines up front keeps m_keys and m_keyIndex from regrowing while a
    // large hive is read.
    size_t keyLines = CountKeyLines(text);
    parsed.m_keys.reserve(keyLines);
    parsed.m_keyIndex.reserve(keyLines);
    bool seenHeader = false;
    size_t currentKey = kNoKey;
    if (!ForEachLogicalLine(text, failure,
                            [&](std::string_view line)
                            { return parsed.ParseLine(line, seenHeader, currentKey); }))
        return false;
    *this = std::move(parsed);
    return true;
}

std::string CRegHive::Format() const
{
    // UTF-16 files get CRLF, UTF-8 ones LF.
    const char* end = m_encoding.utf16le ? "\r\n" : "\n";
    std::string text = kHeader;
    text += end;
    // A blank line follows the header and each key section.
    text += end;
    // Only listed keys get a section; a parent that a subkey merely implies is implied again when
    // the file is read.
    for (const VhRegKeyEntry& key : m_keys)
    {
        text += '[';
        text += m_rootName;
        if (!key.path.empty())
        {
            text += '\\';
            text += key.path;
        }
        text += ']';
        text += end;
        for (const VhRegValue& value : key.values)
        {
            AppendValueLine(text, value);
            text += end;
        }
        text += end;
    }
    // The UTF-8 text is converted to the stored encoding only at the end.
    return EncodeText(std::move(text), m_encoding);
}

size_t CRegHive::FindKey(const std::string& path) const
{
    // Paths are folded, so 'Software' and 'SOFTWARE' find the same key; an implied parent yields
    // kNoKey just like an unknown path.
    auto found = m_keyIndex.find(ToLowerAscii(path));
    return found == m_keyIndex.end() ? kNoKey : found->second;
}

size_t CRegHive::GetOrAddKey(std::string path)
{
    // try_emplace leaves an existing entry alone: a listed key returns its position, while an
    // implied parent (kNoKey) becomes a listed one.
    auto [found, added] = m_keyIndex.try_emplace(ToLowerAscii(path), kNoKey);
    if (found->second != kNoKey)
        return found->second;
    // Set before push_back, so it equals the new entry's index.
    found->second = m_keys.size();
    // A key that was implied before has its parents listed already.
    if (added)
        AddImpliedParents(found->first);
    // The stored path keeps the caller's case; the map holds the folded one.
    m_keys.push_back(VhRegKeyEntry{std::move(path), {}, {}});
    return m_keys.size() - 1;
}

// Lists the parents of a new key up to the first one listed before, whose parents are then
// listed too, so that every parent is listed once.
void CRegHive::AddImpliedParents(std::string_view folded)
{
    // Example: adding 'a\b\c' checks 'a\b' and then 'a', stopping at the first path already in the
    // map, listed or implied. The view into the map's key stays valid when emplace rehashes, since
    // unordered_map keeps its elements in place.
    for (size_t slash = folded.rfind('\\'); slash != std::string_view::npos;
         slash = folded.rfind('\\'))
    {
        folded = folded.substr(0, slash);
        if (m_keyIndex.find(folded) != m_keyIndex.end())
            return;
        m_keyIndex.emplace(std::string(folded), kNoKey);
    }
}

bool CRegHive::HasKey(const std::string& path) const
{
    // The root always exists, and a parent that is only implied counts as an existing key.
    return path.empty() || m_keyIndex.count(ToLowerAscii(path)) != 0;
}

bool CRegHive::CreateKey(const std::string& path)
{
    // An implied parent counts as existing here, so it stays unlisted and false is returned.
    if (HasKey(path))
        return false;
    // Each prefix is listed before the key itself, so parents precede their subkeys in m_keys and
    // in the written file. Example: 'a\b\c' lists 'a', 'a\b', then 'a\b\c'; keys listed already
    // keep their place.
    for (size_t slash = path.find('\\'); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        GetOrAddKey(path.substr(0, slash));
    GetOrAddKey(path);
    return true;
}

const VhRegValue* CRegHive::FindValue(const std::string& path, const std::string& name) const
{
    size_t keyIndex = FindKey(path);
    if (keyIndex == kNoKey)
        return nullptr;
    const VhRegKeyEntry& key = m_keys[keyIndex];
    // An implied parent has no entry, so FindKey has already returned kNoKey for it.
    size_t position = key.index.Find(key.values, name);
    return position == CRegValueIndex::kNotFound ? nullptr : &key.values[position];
}

bool CRegHive::SetValue(const std::string& path, VhRegValue value)
{
    // GetOrAddKey lists the key first, so a value can be set on a key that was only implied or
    // absent.
    return SetValueAt(GetOrAddKey(path), std::move(value));
}

bool CRegHive::HoldsValue(const std::string& path, const VhRegValue& value) const
{
    const VhRegValue* held = FindValue(path, value.name);
    return held != nullptr && IsSameValue(*held, value);
}

bool CRegHive::SetValueAt(size_t keyIndex, VhRegValue value)
{
    VhRegKeyEntry& key = m_keys[keyIndex];
    size_t position = key.index.Find(key.values, value.name);
    if (position != CRegValueIndex::kNotFound)
    {
        VhRegValue& held = key.values[position];
        // Identical type and data change nothing; a name differing only in case is not updated
        // either.
        if (IsSameValue(held, value))
            return false;
        // The stored name and position stay; only type and data are replaced.
        held.type = value.type;
        held.data = std::move(value.data);
        return true;
    }
    key.values.push_back(std::move(value));
    // The index is told after push_back because AddLast reads the new value at values.back().
    key.index.AddLast(key.values);
    return true;
}

bool CRegHive::DeleteValue(const std::string& path, const std::string& name)
{
    size_t keyIndex = FindKey(path);
    if (keyIndex == kNoKey)
        return false;
    VhRegKeyEntry& key = m_keys[keyIndex];
    size_t position = key.index.Find(key.values, name);
    if (position == CRegValueIndex::kNotFound)
        return false;
    // Erasing shifts the positions of all later values, so the index is rebuilt rather than
    // patched.
    key.values.erase(key.values.begin() + static_cast<std::ptrdiff_t>(position));
    key.index.Rebuild(key.values);
    return true;
}

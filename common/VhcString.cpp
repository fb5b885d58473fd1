/*
 * Wraps a std::string with case-folding, trimming, replacing and formatting helpers that work byte
 * by byte on ASCII letters. Field reading splits the text at a separator and remembers, in mutable
 * members, where the field read last began, so reading fields 0, 1, 2 in turn scans the text once.
 * Every change to the text goes through SetText or calls ForgetLastField, which drops that memory
 * so it never points into altered text. Free functions read key:=value items, parse clamped
 * decimals and check file names.
 */
#include "common/VhcString.h"

#include "platform/Unicode.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
// Format passes one less than this to vsnprintf, leaving at most 2046 characters and the NUL.
constexpr int kFormatBufferSize = 2048;
constexpr const char* kBlanks = " \t\r\n";

// Only ASCII letters change; bytes of multibyte UTF-8 sequences are above 'z' and pass through
// unchanged.
char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToUpperCopy(const char* text)
{
    std::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    return upper;
}

// Compares count bytes, folding ASCII case unless caseSensitive is non-zero.
bool SameBytes(const char* a, const char* b, std::size_t count, int caseSensitive)
{
    if (caseSensitive)
        return std::memcmp(a, b, count) == 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
            return false;
    }
    return true;
}

// The lengths are compared first, so SameBytes never reads past either text.
bool SameText(const std::string& a, const char* b, int caseSensitive)
{
    const std::size_t length = std::strlen(b);
    return a.size() == length && SameBytes(a.data(), b, length, caseSensitive);
}

// Every public entry treats a null text as empty through this.
const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

CVhcString::CVhcString() = default;

CVhcString::CVhcString(const char* text) : m_text(OrEmpty(text)) {}

CVhcString::CVhcString(const WCHAR* text)
{
    Assign(text);
}

CVhcString::CVhcString(int number)
{
    Assign(number);
}

CVhcString::CVhcString(char character)
{
    Assign(character);
}

// Only the text is copied; the format buffers and the field memory start fresh in the copy.
CVhcString::CVhcString(const CVhcString& other) : m_text(other.m_text) {}

CVhcString::CVhcString(CVhcString&& other) noexcept : m_text(std::move(other.m_text))
{
    // A moved-from std::string is left in an unspecified state, so the source is set to empty
    // explicitly.
    other.SetText(std::string());
}

CVhcString::~CVhcString() = default;

CVhcString& CVhcString::operator=(const CVhcString& other)
{
    return Assign(other);
}

CVhcString& CVhcString::operator=(CVhcString&& other) noexcept
{
    // Without this test a self-move would take the text and then clear it.
    if (this != &other)
    {
        SetText(std::move(other.m_text));
        other.SetText(std::string());
    }
    return *this;
}

void CVhcString::SetText(std::string&& text)
{
    m_text = std::move(text);
    ForgetLastField();
}

// In place, so that a text assigned again and again keeps its buffer; the text may lie in this
// one's own.
CVhcString& CVhcString::Assign(const char* text)
{
    m_text.assign(OrEmpty(text));
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::Assign(const CVhcString& other)
{
    // Assigning a string to itself changes nothing, so the field memory stays valid.
    if (this != &other)
    {
        m_text.assign(other.m_text);
        ForgetLastField();
    }
    return *this;
}

CVhcString& CVhcString::Assign(const WCHAR* const& text)
{
    if (!text)
        return Assign("");
    std::size_t length = 0;
    while (text[length])
        ++length;
    // One UTF-16 unit takes at most 3 bytes; a text beyond the converter's int sizes is refused.
    if (length > static_cast<std::size_t>(INT_MAX - 1) / 3)
        return Assign("");
    const int units = static_cast<int>(length);
    // Two UTF-16 units give a 7-byte buffer and a limit of 6 for the converter; the spare byte
    // keeps the limit inside the buffer.
    std::string converted(length * 3 + 1, '\0');
    const int written =
        WideCharToMultiByte(CP_ACP, 0, text, units, converted.data(), units * 3, nullptr, nullptr);
    // A failed conversion returns 0, which leaves the text empty.
    converted.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    SetText(std::move(converted));
    return *this;
}

CVhcString& CVhcString::Assign(char character)
{
    // A NUL character gives the empty text.
    SetText(character ? std::string(1, character) : std::string());
    return *this;
}

CVhcString& CVhcString::Assign(int number)
{
    SetText(std::to_string(number));
    return *this;
}

CVhcString& CVhcString::Append(const char* text)
{
    m_text.append(OrEmpty(text));
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::Append(const CVhcString& other)
{
    m_text.append(other.m_text);
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::Append(const char* text, size_t length)
{
    // A null text appends nothing, yet the field memory is still dropped.
    if (text != nullptr)
        m_text.append(text, length);
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::AppendNumber(long number)
{
    // The longest 64-bit long, with its minus sign, takes 20 characters.
    char digits[24];
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::FormatInto(char* buffer, int size, const char* format, va_list values)
{
    // A null buffer comes from a failed nothrow allocation in Format or FormatSized; the text then
    // becomes empty.
    if (!buffer || !format)
        return Assign("");
    std::vsnprintf(buffer, static_cast<std::size_t>(size), format, values);
    return Assign(buffer);
}

CVhcString& CVhcString::Format(const char* format, ...)
{
    // Allocated on the first Format and kept for later calls.
    if (!m_formatBuffer)
        m_formatBuffer.reset(new (std::nothrow) char[kFormatBufferSize]);
    va_list values;
    va_start(values, format);
    FormatInto(m_formatBuffer.get(), kFormatBufferSize - 1, format, values);
    va_end(values);
    return *this;
}

CVhcString& CVhcString::FormatSized(int maxLength, const char* format, ...)
{
    m_sizedFormatBuffer.reset();
    if (maxLength < 1)
        return Assign("");
    // One byte more is allocated than is passed to FormatInto, so FormatSized(5, "%s", "hello
    // world") gives "hell".
    m_sizedFormatBuffer.reset(new (std::nothrow) char[static_cast<std::size_t>(maxLength) + 1]);
    va_list values;
    va_start(values, format);
    FormatInto(m_sizedFormatBuffer.get(), maxLength, format, values);
    va_end(values);
    return *this;
}

int CVhcString::Equals(const char* text) const
{
    // A null text never equals, not even an empty string.
    return (text && m_text == text) ? 1 : 0;
}

int CVhcString::Equals(const CVhcString& other) const
{
    return m_text == other.m_text ? 1 : 0;
}

int CVhcString::Differs(const char* text) const
{
    return Equals(text) ? 0 : 1;
}

CVhcString& CVhcString::MakeUpper()
{
    for (char& c : m_text)
        c = ToUpperAscii(c);
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::MakeLower()
{
    for (char& c : m_text)
        c = ToLowerAscii(c);
    ForgetLastField();
    return *this;
}

CVhcString& CVhcString::Trim()
{
    const std::size_t first = m_text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return Assign("");
    const std::size_t last = m_text.find_last_not_of(kBlanks);
    SetText(m_text.substr(first, last - first + 1));
    return *this;
}

CVhcString& CVhcString::RemovePrefix(const char* prefix)
{
    // Compared with case; an empty or null prefix leaves the text alone.
    if (prefix && *prefix && StartsWith(prefix, 1))
        SetText(m_text.substr(std::strlen(prefix)));
    return *this;
}

int CVhcString::StartsWith(const char* text, int caseSensitive) const
{
    // A null or empty text gives 1, since zero bytes always match.
    const std::size_t length = std::strlen(OrEmpty(text));
    if (length > m_text.size())
        return 0;
    return SameBytes(m_text.data(), OrEmpty(text), length, caseSensitive) ? 1 : 0;
}

int CVhcString::EndsWith(const char* text, int caseSensitive) const
{
    const std::size_t length = std::strlen(OrEmpty(text));
    if (length > m_text.size())
        return 0;
    const char* tail = m_text.data() + m_text.size() - length;
    return SameBytes(tail, OrEmpty(text), length, caseSensitive) ? 1 : 0;
}

int CVhcString::Contains(const char* text, int caseSensitive) const
{
    // Unlike StartsWith, an empty text is never contained.
    if (!text || !*text)
        return 0;
    if (caseSensitive)
        return m_text.find(text) != std::string::npos ? 1 : 0;
    return ToUpperCopy(m_text.c_str()).find(ToUpperCopy(text)) != std::string::npos ? 1 : 0;
}

CVhcString& CVhcString::ReplaceAll(const char* find, const char* replacement, int caseSensitive)
{
    if (!find || !*find)
        return *this;
    // Searching upper-cased copies keeps the positions of the string's own text.
    const std::string haystack = caseSensitive ? m_text : ToUpperCopy(m_text.c_str());
    const std::string needle = caseSensitive ? std::string(find) : ToUpperCopy(find);
    const std::string insert(OrEmpty(replacement));
    std::string result;
    std::size_t position = 0;
    // The search resumes after each hit, so hits never overlap: "aaa" with "aa" replaced by "b"
    // gives "ba", the last 'a' copied from position 2.
    for (std::size_t hit = haystack.find(needle); hit != std::string::npos;
         hit = haystack.find(needle, position))
    {
        result.append(m_text, position, hit - position).append(insert);
        position = hit + needle.size();
    }
    result.append(m_text, position, std::string::npos);
    SetText(std::move(result));
    return *this;
}

CVhcString& CVhcString::EnsureTrailing(char character)
{
    // An empty text gets the character.
    if (m_text.empty() || m_text.back() != character)
    {
        m_text.push_back(character);
        ForgetLastField();
    }
    return *this;
}

CVhcString& CVhcString::PipesToLineBreaks()
{
    std::string result;
    result.reserve(m_text.size());
    for (std::size_t i = 0; i < m_text.size(); ++i)
    {
        // Only a pair of pipes becomes CR LF: "a|b" is kept, and "|||" gives CR LF then one pipe.
        if (m_text[i] == '|' && i + 1 < m_text.size() && m_text[i + 1] == '|')
        {
            result.append("\r\n");
            ++i;
        }
        else
        {
            result.push_back(m_text[i]);
        }
    }
    SetText(std::move(result));
    return *this;
}

int CVhcString::HexPairValue(char high, char low)
{
    // Only digits and upper-case A to F count; any other character, lower-case letters included,
    // counts as 0, so 'F','F' gives 255 and 'f','f' gives 0.
    auto digit = [](char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return 0;
    };
    return 16 * digit(high) + digit(low);
}

// Finds where field index begins; continues from the field read last when that lies before.
// An empty separator never occurs, so the text is then one field.
int CVhcString::FindFieldStart(const std::string& separator, int index, std::size_t& start) const
{
    int field = 0;
    start = 0;
    // The memory is used only for the same separator and a field at or beyond the one read last;
    // the size check keeps a stale start inside the text.
    if (m_lastFieldIndex >= 0 && index >= m_lastFieldIndex && separator == m_lastSeparator &&
        m_lastFieldStart <= m_text.size())
    {
        field = m_lastFieldIndex;
        start = m_lastFieldStart;
    }
    for (; field < index; ++field)
    {
        const std::size_t hit =
            separator.empty() ? std::string::npos : m_text.find(separator, start);
        // Fewer separators than index means there is no such field, and GetField then gives the
        // default.
        if (hit == std::string::npos)
            return 0;
        start = hit + separator.size();
    }
    return 1;
}

CVhcString& CVhcString::GetField(const char* separator, const char* defaultText, CVhcString& result,
                                 int index) const
{
    std::string sep(OrEmpty(separator));
    // Taken before anything changes: the default may be the result's own text.
    std::string value(OrEmpty(defaultText));
    std::size_t start = 0;
    if (index >= 0 && FindFieldStart(sep, index, start))
    {
        std::size_t end = sep.empty() ? std::string::npos : m_text.find(sep, start);
        if (end == std::string::npos)
            end = m_text.size();
        // An empty field keeps the default: in "a,,b", field 1 gives the default text.
        if (end > start)
            value.assign(m_text, start, end - start);
        // The memory is updated only when the field was found; reading field 3 after field 1
        // continues from field 1's start.
        m_lastFieldIndex = index;
        m_lastFieldStart = start;
        m_lastSeparator = std::move(sep);
    }
    // When result is this same string, SetText also clears the memory just stored.
    result.SetText(std::move(value));
    return result;
}

int CVhcString::GetFieldCount(const char* separator) const
{
    if (m_text.empty())
        return 0;
    const std::string sep(OrEmpty(separator));
    if (sep.empty())
        return 1;
    // Separators plus one: "a,b," has 3 fields, the last of them empty.
    int count = 1;
    for (std::size_t hit = m_text.find(sep); hit != std::string::npos;
         hit = m_text.find(sep, hit + sep.size()))
        ++count;
    return count;
}

CVhcString& CVhcString::GetLastField(const char* separator, const char* defaultText,
                                     CVhcString& result) const
{
    const int count = GetFieldCount(separator);
    // A text with fewer than two fields reads field 0, so an empty text gives the default.
    return GetField(separator, defaultText, result, count < 2 ? 0 : count - 1);
}

LONG CVhcString::GetFieldNumber(const char* separator, LONG defaultNumber, int index) const
{
    // A missing or empty field gives the default as text, which ParseDecimal turns back into
    // defaultNumber; a non-numeric field gives 0.
    const CVhcString defaultText(static_cast<int>(defaultNumber));
    CVhcString field;
    GetField(separator, defaultText, field, index);
    return ParseDecimal(field);
}

int CVhcString::HasField(const char* separator, const char* value, int caseSensitive) const
{
    CVhcString field;
    // The search ends at the first empty field, so a value after "a,,b" is never reached.
    for (int index = 0; !GetField(separator, "", field, index).IsEmpty(); ++index)
    {
        if (SameText(field.m_text, OrEmpty(value), caseSensitive))
            return 1;
    }
    return 0;
}

CVhcString& GetKeyValue(const char* text, const char* itemSeparator, const char* key,
                        const char* defaultText, CVhcString& result, const char* keySeparator)
{
    const CVhcString items(text);
    const CVhcString keyText(key);
    const std::size_t keySeparatorLength = std::strlen(OrEmpty(keySeparator));
    CVhcString value(defaultText);
    CVhcString item;
    CVhcString itemKey;
    // Each item is trimmed, and the loop ends at the first item that is empty after trimming.
    for (int index = 0; !items.GetField(itemSeparator, "", item, index).Trim().IsEmpty(); ++index)
    {
        item.GetField(keySeparator, "", itemKey, 0).Trim();
        // Equal length plus a case-folding StartsWith means the whole key must match ignoring
        // case.
        if (itemKey.GetLength() != keyText.GetLength() || !itemKey.StartsWith(keyText, 0))
            continue;
        // The value is what follows the first key separator in the item: for "a:=1; b:=2" with
        // ";", "B" and ":=", the item "b:=2" gives "2". An item without the separator gives ""
        // rather than the default.
        const char* behind =
            keySeparatorLength ? std::strstr(item.GetText(), keySeparator) : nullptr;
        value.Assign(behind ? behind + keySeparatorLength : "").Trim();
        break;
    }
    return result.Assign(value);
}

LONG ParseDecimal(const char* text)
{
    const char* p = OrEmpty(text);
    // Blanks here are space and the control characters tab to carriage return.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = (*p == '-');
    if (*p == '-' || *p == '+')
        ++p;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        // The magnitude stops growing once it exceeds 2147483648, so the long long never
        // overflows: "99999999999" stops at 9999999999 and is clamped to INT_MAX, while
        // "-2147483648" gives INT_MIN exactly.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (*p - '0');
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<LONG>(value);
}

int IsValidFileName(const char* text)
{
    if (!text || !*text)
        return 0;
    if (text[0] == ' ' || text[std::strlen(text) - 1] == ' ')
        return 0;
    return std::strpbrk(text, "\\/*?\"<>|:") ? 0 : 1;
}

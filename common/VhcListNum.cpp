/*
 * Keeps signed numbers in a singly linked chain with first, last and cursor pointers, so Add
 * appends without walking the chain once its optional duplicate scan is done. GetFirst, GetNext
 * and GetAt move the one cursor and give NoNumber past the end, while the other readers walk the
 * nodes directly. ParseFrom reads separated decimal fields into a scratch list and takes it over
 * only when every field is well formed.
 */
#include "common/VhcListNum.h"

#include <charconv>
#include <cstring>

namespace
{
// A field that converts to 0 must be exactly "0"; 'abc', '00' and ' 0' are malformed.
int ParseNumberField(const CVhcString& field, LONG& value)
{
    value = ParseDecimal(field);
    return (value != 0 || field.Equals("0")) ? 1 : 0;
}
} // namespace

CVhcListNum::~CVhcListNum()
{
    RemoveAll();
}

int CVhcListNum::RemoveAll()
{
    while (m_first)
    {
        Node* node = m_first;
        m_first = node->next;
        delete node;
    }
    // Clearing last and cursor keeps a later Add or GetNext from touching a freed node.
    m_last = nullptr;
    m_cursor = nullptr;
    return 0;
}

int CVhcListNum::GetCount() const
{
    int count = 0;
    for (const Node* node = m_first; node; node = node->next)
        ++count;
    return count;
}

int CVhcListNum::Add(LONG value, int allowDuplicates)
{
    if (!allowDuplicates && Contains(value))
        return 0;
    Node* node = new Node{value, nullptr};
    if (m_last)
        m_last->next = node;
    else
        m_first = node;
    m_last = node;
    m_cursor = m_first;
    return 1;
}

LONG CVhcListNum::GetFirst()
{
    m_cursor = m_first;
    return m_cursor ? m_cursor->value : NoNumber;
}

LONG CVhcListNum::GetNext()
{
    // A cursor already past the end stays there, so further calls keep giving NoNumber.
    if (!m_cursor)
        return NoNumber;
    m_cursor = m_cursor->next;
    return m_cursor ? m_cursor->value : NoNumber;
}

LONG CVhcListNum::GetAt(int index)
{
    m_cursor = m_first;
    for (int step = 0; m_cursor && step < index; ++step)
        m_cursor = m_cursor->next;
    // An index at or beyond the count leaves the cursor null: GetAt(5) on three numbers gives
    // NoNumber, and so does the next GetNext.
    return m_cursor ? m_cursor->value : NoNumber;
}

int CVhcListNum::Contains(LONG value) const
{
    for (const Node* node = m_first; node; node = node->next)
    {
        if (node->value == value)
            return 1;
    }
    return 0;
}

int CVhcListNum::HasSameValues(const CVhcListNum& other) const
{
    const Node* mine = m_first;
    const Node* theirs = other.m_first;
    for (; mine && theirs; mine = mine->next, theirs = theirs->next)
    {
        if (mine->value != theirs->value)
            return 0;
    }
    // Both walks must end together: {1, 2} against {1, 2, 3} leaves theirs on 3 and gives 0.
    return !mine && !theirs ? 1 : 0;
}

// Walks the other list itself, so that a stored 2147483647 does not end the copy.
CVhcListNum& CVhcListNum::CopyFrom(const CVhcListNum& other)
{
    if (&other == this)
        return *this;
    RemoveAll();
    for (const Node* node = other.m_first; node; node = node->next)
        Add(node->value, 0);
    return *this;
}

int CVhcListNum::ParseFrom(const char* separator, const char* text, int allowDuplicates)
{
    // Emptied first, so each failing return below leaves the list empty.
    RemoveAll();
    if (!separator || !*separator)
        return 0;
    const CVhcString source(text);
    CVhcListNum gathered;
    CVhcString field;
    // The loop ends at the first missing or empty field, so "4,,5" yields only 4 and returns 1.
    for (int index = 0; !source.GetField(separator, "", field, index).IsEmpty(); ++index)
    {
        LONG value = 0;
        if (!ParseNumberField(field, value) || !gathered.Add(value, allowDuplicates))
            return 0;
    }
    CopyFrom(gathered);
    return 1;
}

CVhcString& CVhcListNum::JoinToText(const char* separator, CVhcString& result)
{
    const CVhcString between(separator); // may be the result's own text
    result.Assign("");
    AppendJoined(between, result);
    if (!between.IsEmpty() && m_last)
        m_cursor = m_last;
    return result;
}

CVhcString& CVhcListNum::AppendJoined(const char* separator, CVhcString& result) const
{
    if (separator == nullptr || *separator == '\0' || m_first == nullptr)
        return result;
    // Numbers and separators gather in a buffer that goes to the text in few pieces; each
    // piece of the loop needs room for one separator and the longest number.
    const size_t separatorLength = std::strlen(separator);
    char buffer[256];
    // Twelve bytes are held back for a number, and the longest, -2147483648, takes 11. After the
    // flush test and a separator, used is at most 244, so a number ends by byte 255 of the 256.
    const size_t room = sizeof buffer - 12;
    size_t used = 0;
    for (const Node* node = m_first; node; node = node->next)
    {
        if (used + separatorLength > room)
        {
            result.Append(buffer, used);
            used = 0;
        }
        // A separator longer than the room goes straight to the text; the flush above has already
        // run, because used plus its length exceeds the room even at 0.
        if (node != m_first && separatorLength > room)
            result.Append(separator, separatorLength);
        else if (node != m_first)
        {
            std::memcpy(buffer + used, separator, separatorLength);
            used += separatorLength;
        }
        // to_chars writes no NUL, and the final Append takes exactly used bytes.
        used = static_cast<size_t>(
            std::to_chars(buffer + used, buffer + sizeof buffer, node->value).ptr - buffer);
    }
    return result.Append(buffer, used);
}

#pragma once
// A list of signed 32-bit numbers that reads and writes itself as separated decimal text.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

// What reading operations return when there is no number.
constexpr LONG NoNumber = 0x7FFFFFFF;

class CVhcListNum
{
public:
    CVhcListNum() = default;
    CVhcListNum(const CVhcListNum&) = delete;
    CVhcListNum& operator=(const CVhcListNum&) = delete;
    virtual ~CVhcListNum();

    int RemoveAll();
    int GetCount() const;
    // 0 when a duplicate is refused; restarts an iteration like CVhcList::Add.
    int Add(LONG value, int allowDuplicates);
    LONG GetFirst();
    LONG GetNext();
    // The value at index (below 1: the first); the cursor stays at the node reached.
    LONG GetAt(int index);
    int Contains(LONG value) const;
    // 1 when both hold the same numbers in the same order.
    int HasSameValues(const CVhcListNum& other) const;
    // The other list's values, each once.
    CVhcListNum& CopyFrom(const CVhcListNum& other);
    // Reads the numbers up to the first empty field; 0 and an empty list for malformed text.
    int ParseFrom(const char* separator, const char* text, int allowDuplicates);
    CVhcString& JoinToText(const char* separator, CVhcString& result);
    // Appends the numbers as JoinToText joins them, leaving the cursor alone; the separator must
    // not lie in the result's own text.
    CVhcString& AppendJoined(const char* separator, CVhcString& result) const;
    // Each number in list order, for readers that hold the list as const; the cursor stays.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (const Node* node = m_first; node; node = node->next)
            visit(node->value);
    }

private:
    struct Node
    {
        LONG value;
        Node* next;
    };

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
};

#pragma once
// A text of a node: an owned, NUL-ended 8-bit text that takes four bytes (a slot of the node
// text table) and allocates nothing while it is empty, as most node texts are, nor when it is
// the default text that every node carries ("Not monitored"), which all nodes share; large
// configurations so stay small in memory.

#include <cstdint>
#include <string>
#include <utility>

class CKvNodeText
{
public:
    CKvNodeText() = default;
    CKvNodeText(const char* text) { Assign(text); }
    CKvNodeText(const CKvNodeText& other) { Assign(other.GetText()); }
    CKvNodeText(CKvNodeText&& other) noexcept : m_slot(std::exchange(other.m_slot, kEmpty)) {}
    CKvNodeText& operator=(const CKvNodeText& other);
    CKvNodeText& operator=(CKvNodeText&& other) noexcept;
    CKvNodeText& operator=(const char* text) { return Assign(text); }
    ~CKvNodeText() { Release(); }

    const char* GetText() const;
    operator const char*() const { return GetText(); }
    int IsEmpty() const { return m_slot == kEmpty ? 1 : 0; }

    // Copies the text up to its first NUL; null gives the empty text.
    CKvNodeText& Assign(const char* text);
    CKvNodeText& Assign(const std::string& text) { return Assign(text.c_str()); }

private:
    static constexpr uint32_t kEmpty = 0;
    // Not a slot of the table: the text shared by all nodes.
    static constexpr uint32_t kShared = UINT32_MAX;

    void Release();

    uint32_t m_slot = kEmpty;
};

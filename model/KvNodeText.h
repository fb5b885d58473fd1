#pragma once
// A text of a node: an owned, NUL-ended 8-bit text that takes one pointer and allocates nothing
// while it is empty, as most node texts are, nor when it is the default text that every node
// carries ("Not monitored"), which all nodes share; large configurations so stay small in memory.

#include <memory>
#include <string>

class CKvNodeText
{
public:
    CKvNodeText() = default;
    CKvNodeText(const char* text) { Assign(text); }
    CKvNodeText(const CKvNodeText& other) { Assign(other.GetText()); }
    CKvNodeText(CKvNodeText&& other) noexcept = default;
    CKvNodeText& operator=(const CKvNodeText& other);
    CKvNodeText& operator=(CKvNodeText&& other) noexcept = default;
    CKvNodeText& operator=(const char* text) { return Assign(text); }

    const char* GetText() const { return m_text ? m_text.get() : ""; }
    operator const char*() const { return GetText(); }
    int IsEmpty() const { return m_text ? 0 : 1; }

    // Copies the text up to its first NUL; null gives the empty text.
    CKvNodeText& Assign(const char* text);
    CKvNodeText& Assign(const std::string& text) { return Assign(text.c_str()); }

private:
    // Frees a text unless it is the shared one.
    struct SRelease
    {
        void operator()(const char* text) const;
    };

    std::unique_ptr<const char[], SRelease> m_text;
};

#include "model/KvNodeText.h"

#include <cstring>

namespace
{
// The default of two texts of every node: held once, whatever the number of nodes.
constexpr char kSharedText[] = "Not monitored";
constexpr std::size_t kSharedLength = sizeof kSharedText - 1;
} // namespace

void CKvNodeText::SRelease::operator()(const char* text) const
{
    if (text != kSharedText)
        delete[] text;
}

CKvNodeText& CKvNodeText::operator=(const CKvNodeText& other)
{
    if (this != &other)
        Assign(other.GetText());
    return *this;
}

CKvNodeText& CKvNodeText::Assign(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0)
    {
        m_text.reset();
        return *this;
    }
    if (length == kSharedLength && std::memcmp(text, kSharedText, length) == 0)
    {
        m_text.reset(kSharedText);
        return *this;
    }
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    m_text.reset(copy);
    return *this;
}

#include "model/KvNodeText.h"

#include "model/KvNodeTextTable.h"

#include <cstring>

namespace
{
// The default of two texts of every node: held once, whatever the number of nodes.
constexpr char kSharedText[] = "Not monitored";
constexpr std::size_t kSharedLength = sizeof kSharedText - 1;
} // namespace

CKvNodeText& CKvNodeText::operator=(const CKvNodeText& other)
{
    if (this != &other)
        Assign(other.GetText());
    return *this;
}

CKvNodeText& CKvNodeText::operator=(CKvNodeText&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_slot = std::exchange(other.m_slot, kEmpty);
    }
    return *this;
}

const char* CKvNodeText::GetText() const
{
    if (m_slot == kEmpty)
        return "";
    return m_slot == kShared ? kSharedText : CKvNodeTextTable::Get(m_slot);
}

CKvNodeText& CKvNodeText::Assign(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The new text is copied before the old one goes: text may point into it.
    uint32_t slot = kEmpty;
    if (length == kSharedLength && std::memcmp(text, kSharedText, length) == 0)
        slot = kShared;
    else if (length != 0)
        slot = CKvNodeTextTable::Add(text, length);
    Release();
    m_slot = slot;
    return *this;
}

void CKvNodeText::Release()
{
    if (m_slot != kEmpty && m_slot != kShared)
        CKvNodeTextTable::Release(m_slot);
    m_slot = kEmpty;
}

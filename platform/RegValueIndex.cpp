/*
 * Maps value names to their positions in a key's values vector, ignoring ASCII case. Below
 * kIndexedValues values there is no table and Find scans the vector in order. From then on m_slots
 * is a linearly probed table whose size is a power of two and at least twice the value count, so a
 * probe always reaches an empty slot. Because the slots store positions, AddLast must follow each
 * append and Rebuild each removal.
 */
#include "platform/RegValueIndex.h"

#include "platform/AsciiText.h"

namespace
{

// FNV-1a over the folded name.
size_t HashFolded(std::string_view name)
{
    // Each character is folded before hashing, so names that EqualsIgnoreCase calls equal land in
    // the same slot.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name)
    {
        hash ^= static_cast<unsigned char>(ToLowerAscii(c));
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

} // namespace

size_t CRegValueIndex::Find(const std::vector<VhRegValue>& values, std::string_view name) const
{
    // An empty table means fewer than kIndexedValues values, searched one by one.
    if (m_slots.empty())
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (EqualsIgnoreCase(values[i].name, name))
                return i;
        }
        return kNotFound;
    }
    // The size is a power of two, so masking wraps the probe; half the slots stay empty, so an
    // absent name ends at an empty slot.
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = HashFolded(name) & mask;; slot = (slot + 1) & mask)
    {
        if (m_slots[slot] == 0)
            return kNotFound;
        // Slots hold position + 1, so 0 can mark an empty slot.
        if (EqualsIgnoreCase(values[m_slots[slot] - 1].name, name))
            return m_slots[slot] - 1;
    }
}

void CRegValueIndex::AddLast(const std::vector<VhRegValue>& values)
{
    if (values.size() < kIndexedValues)
        return;
    // Example: the 16th value finds no table and builds 32 slots; the 17th makes 34 > 32 and
    // rebuilds to 64, so at most half the slots are used.
    if (values.size() * 2 > m_slots.size())
        Rebuild(values);
    else
        Insert(values.size() - 1, values.back().name);
}

void CRegValueIndex::Rebuild(const std::vector<VhRegValue>& values)
{
    m_slots.clear();
    if (values.size() < kIndexedValues)
    {
        // A key that fell below the threshold frees its table.
        m_slots.shrink_to_fit();
        return;
    }
    // Starts at 32 slots and doubles until there are at least twice as many slots as values.
    size_t size = 2 * kIndexedValues;
    while (size < values.size() * 2)
        size *= 2;
    m_slots.assign(size, 0);
    for (size_t i = 0; i < values.size(); ++i)
        Insert(i, values[i].name);
}

void CRegValueIndex::Insert(size_t position, std::string_view name)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = HashFolded(name) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = static_cast<uint32_t>(position + 1);
}

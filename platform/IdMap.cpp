/*
 * Implements the id map as open addressing with linear probing over a power-of-two array of slots.
 * Insert reserves room first, so at most half of the slots are ever used and each probe reaches a
 * free slot. Rehash rebuilds the array at a new size and reinserts every used slot. Ids are never
 * removed, so a free slot always ends a search.
 */
#include "platform/IdMap.h"

namespace
{
// The first table has 1024 slots, which holds up to 512 ids.
constexpr int kFirstBits = 10;
} // namespace

CIdMap::CIdMap(std::initializer_list<std::pair<int32_t, int32_t>> entries)
{
    Reserve(entries.size());
    for (const auto& [id, value] : entries)
        Insert(id, value);
}

std::size_t CIdMap::FindSlot(int32_t id) const
{
    // Multiplying by the golden ratio spreads ids that follow one another over the slots; at
    // most half of the slots are used, so a probe ends soon.
    const std::size_t mask = m_slots.size() - 1;
    // The unsigned product wraps at 32 bits, and its top m_bits bits pick the slot; with m_bits 10
    // the shift is 22, giving 0..1023.
    std::size_t slot = (static_cast<uint32_t>(id) * 2654435769u) >> (32 - m_bits);
    // Probing wraps through the mask; it ends because Reserve keeps at least half of the slots
    // free.
    while (m_slots[slot].used && m_slots[slot].id != id)
        slot = (slot + 1) & mask;
    return slot;
}

const int32_t* CIdMap::Find(int32_t id) const
{
    // Also covers a default map that has no slots yet, where FindSlot would index an empty vector.
    if (m_count == 0)
        return nullptr;
    const SSlot& slot = m_slots[FindSlot(id)];
    return slot.used ? &slot.value : nullptr;
}

bool CIdMap::Insert(int32_t id, int32_t value)
{
    // Reserves before looking up, because a rehash after the lookup would move the slot that was
    // found.
    Reserve(m_count + 1);
    SSlot& slot = m_slots[FindSlot(id)];
    if (slot.used)
        return false;
    slot = {id, value, true};
    ++m_count;
    return true;
}

void CIdMap::Reserve(std::size_t count)
{
    int bits = m_slots.empty() ? kFirstBits : m_bits;
    // Grows until the slots number at least twice the ids: 600 ids need 1200, so 2048 slots with
    // 11 bits. The table never shrinks.
    while ((std::size_t(1) << bits) < 2 * count)
        ++bits;
    if (m_slots.empty() || bits != m_bits)
        Rehash(bits);
}

void CIdMap::Rehash(int bits)
{
    // Builds the new array and swaps it in; the old one is then walked and its entries placed
    // using the new bits.
    std::vector<SSlot> old(std::size_t(1) << bits, SSlot{0, 0, false});
    old.swap(m_slots);
    m_bits = bits;
    for (const SSlot& slot : old)
    {
        if (slot.used)
            m_slots[FindSlot(slot.id)] = slot;
    }
}

bool CIdMap::operator==(const CIdMap& other) const
{
    // Ids are unique on both sides, so equal counts plus every id of ours found with the same
    // value prove equality.
    if (m_count != other.m_count)
        return false;
    for (const SSlot& slot : m_slots)
    {
        const int32_t* value = slot.used ? other.Find(slot.id) : nullptr;
        if (slot.used && (value == nullptr || *value != slot.value))
            return false;
    }
    return true;
}

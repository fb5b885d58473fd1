#pragma once
// A map from 32-bit ids to 32-bit values for the large id tables of a tree load: the entries sit
// in one array of slots, found by open addressing from a hash of the id, so that adding or
// finding an id costs no block of its own and reads one place in memory.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class CIdMap
{
public:
    CIdMap() = default;
    CIdMap(std::initializer_list<std::pair<int32_t, int32_t>> entries);

    // The id's value, or null; valid until the next Insert.
    const int32_t* Find(int32_t id) const;
    // Adds the id with the value and answers true; false when the id is there already, whose
    // value then stays.
    bool Insert(int32_t id, int32_t value);
    // Room for that many ids without growing.
    void Reserve(std::size_t count);
    std::size_t GetCount() const { return m_count; }

    // The same ids with the same values.
    bool operator==(const CIdMap& other) const;

private:
    struct SSlot
    {
        int32_t id;
        int32_t value;
        bool used;
    };

    // The slot holding the id, or the free slot where it goes.
    std::size_t FindSlot(int32_t id) const;
    // Makes room for bits of slots and puts every entry back.
    void Rehash(int bits);

    std::vector<SSlot> m_slots;
    int m_bits = 0;
    std::size_t m_count = 0;
};

#pragma once
// Finds a key's values by name, ignoring case. Few values are searched through; from
// kIndexedValues on, their positions are kept in an open-addressed table of at least twice as
// many slots, so that a key of many values is read and changed in constant time per value.

#include "platform/RegValueText.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CRegValueIndex
{
public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);
    static constexpr size_t kIndexedValues = 16;

    // The position of the value in values, or kNotFound.
    size_t Find(const std::vector<VhRegValue>& values, std::string_view name) const;
    // Takes in the value just appended to values, whose name was not among them.
    void AddLast(const std::vector<VhRegValue>& values);
    // Takes in values anew, after values were removed.
    void Rebuild(const std::vector<VhRegValue>& values);

private:
    void Insert(size_t position, std::string_view name);

    std::vector<uint32_t> m_slots; // position + 1, 0 for an empty slot; a power of two in size
};

#include "model/KvNodeTextTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

const char** CKvNodeTextTable::s_chunks[kChunkCount] = {};

namespace
{
constexpr std::size_t kMinFreeCapacity = 1024;

struct STableState
{
    std::mutex lock;
    // Slot 0 stands for the empty text and is never handed out.
    uint32_t nextFresh = 1;
    // Given-back slots, the last one first. A stack of its own rather than a chain through the
    // slots: taking a slot then reads no scattered memory.
    std::vector<uint32_t> freeSlots;
};

// Made on first use and never destroyed, so that a text that outlives the program's static
// objects can still give its slot back.
STableState& GetState()
{
    static STableState* const state = new STableState();
    return *state;
}
} // namespace

uint32_t CKvNodeTextTable::Add(const char* text, std::size_t length)
{
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    STableState& state = GetState();
    const std::lock_guard<std::mutex> guard(state.lock);
    uint32_t slot = 0;
    if (!state.freeSlots.empty())
    {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    }
    else
    {
        // Every slot number is taken: as full as the heap.
        if (state.nextFresh == UINT32_MAX)
            throw std::bad_alloc();
        // Room to give every slot back without allocating: Release cannot fail.
        if (state.freeSlots.capacity() < state.nextFresh)
            state.freeSlots.reserve(
                std::max<std::size_t>(kMinFreeCapacity, 2 * state.freeSlots.capacity()));
        slot = state.nextFresh++;
        const char**& chunk = s_chunks[slot >> kChunkBits];
        if (chunk == nullptr)
            chunk = new const char*[kChunkSlots]();
    }
    s_chunks[slot >> kChunkBits][slot & kChunkMask] = copy.release();
    return slot;
}

void CKvNodeTextTable::Release(uint32_t slot)
{
    const char* text = Get(slot);
    {
        STableState& state = GetState();
        const std::lock_guard<std::mutex> guard(state.lock);
        state.freeSlots.push_back(slot);
    }
    delete[] text;
}

#include "model/KvNodeTextTable.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

const char** CKvNodeTextTable::s_chunks[kChunkCount] = {};

namespace
{
std::mutex g_lock;
// Slot 0 stands for the empty text and is never handed out.
uint32_t g_nextFresh = 1;
// Given-back slots, each holding the number of the next one in its place, encoded as an odd
// value that no text address takes.
uint32_t g_firstFree = 0;

const char* EncodeFree(uint32_t next)
{
    return reinterpret_cast<const char*>((static_cast<uintptr_t>(next) << 1) | 1);
}

uint32_t DecodeFree(const char* entry)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry) >> 1);
}
} // namespace

uint32_t CKvNodeTextTable::Add(const char* text, std::size_t length)
{
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    const std::lock_guard<std::mutex> guard(g_lock);
    uint32_t slot = g_firstFree;
    if (slot != 0)
        g_firstFree = DecodeFree(Get(slot));
    else
    {
        // Every 32-bit number is taken: as full as the heap.
        if (g_nextFresh == 0)
            throw std::bad_alloc();
        slot = g_nextFresh++;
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
        const std::lock_guard<std::mutex> guard(g_lock);
        s_chunks[slot >> kChunkBits][slot & kChunkMask] = EncodeFree(g_firstFree);
        g_firstFree = slot;
    }
    delete[] text;
}

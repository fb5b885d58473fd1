#pragma once
// The process's table of node texts: each non-empty text of a node lives in a numbered slot, so
// that a node holds a 4-byte slot number per text instead of a pointer. Nodes carry about fifty
// texts, nearly all empty; at a hundred thousand nodes the smaller handle saves tens of MiB.
// Slots are taken and given back under a lock; reading a slot takes none, since its owner is the
// only one using it.

#include <cstddef>
#include <cstdint>

class CKvNodeTextTable
{
public:
    // A new slot holding a copy of the first length bytes of text and a NUL. Slot numbers run
    // from 1 to UINT32_MAX - 1: 0 and UINT32_MAX are never handed out.
    static uint32_t Add(const char* text, std::size_t length);
    // Frees the slot's text; the slot is then handed out again.
    static void Release(uint32_t slot);
    static const char* Get(uint32_t slot)
    {
        return s_chunks[slot >> kChunkBits][slot & kChunkMask];
    }

private:
    static constexpr unsigned kChunkBits = 16;
    static constexpr uint32_t kChunkSlots = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSlots - 1;
    static constexpr uint32_t kChunkCount = 1u << (32 - kChunkBits);

    // Chunks are made as slots are first needed and kept for the life of the process, so that
    // a slot never moves.
    static const char** s_chunks[kChunkCount];
};

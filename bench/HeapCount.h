#pragma once
// Heap accounting for a benchmark program: every operator new of the process is counted, so a
// benchmark can report what a step holds and its peak. Included by the program's one source
// file, since it replaces the global operator new and delete. Each block counts as the bytes the
// allocator made usable for it, and carries nothing extra: the resident memory that a benchmark
// measures is the program's own, not inflated by the accounting.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};
} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::size_t live = g_liveBytes += malloc_usable_size(block);
    std::size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live))
    {
    }
    return block;
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    g_liveBytes -= malloc_usable_size(pointer);
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace
{
// The bytes held now; starts a new peak from here.
std::size_t StartHeapPeak()
{
    const std::size_t live = g_liveBytes.load();
    g_peakBytes.store(live);
    return live;
}
} // namespace

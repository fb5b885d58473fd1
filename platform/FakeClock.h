#pragma once
// A clock for tests: replaces the tick count, the clock and sleeping while it lives. Sleeping
// advances both by the time asked for instead of waiting.

#include "platform/WinTypes.h"

#include <cstdint>
#include <mutex>

class CFakeClock
{
public:
    CFakeClock(DWORD tickCount, int64_t clockSeconds);
    ~CFakeClock();
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    // Moves both sources forward; the tick count wraps at 32 bits.
    void Advance(DWORD ms);
    void SetTickCount(DWORD tickCount);
    DWORD GetTickCount() const;
    int64_t GetClockSeconds() const;
    // The total time that Sleep was asked to wait.
    uint64_t GetSleptMs() const;

private:
    mutable std::mutex m_lock;
    DWORD m_tickCount;
    int64_t m_clockMs;
    uint64_t m_sleptMs = 0;
};

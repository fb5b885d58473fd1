/*
 * Installs this object's readers as the process's tick count, clock-seconds and sleep sources
 * while it lives. One mutex guards all three counters, so calls from several threads see
 * consistent values.
 */
#include "platform/FakeClock.h"

#include "platform/Clock.h"

CFakeClock::CFakeClock(DWORD tickCount, int64_t clockSeconds)
    : m_tickCount(tickCount), m_clockMs(clockSeconds * 1000)
{
    SetTickCountSource([this] { return GetTickCount(); });
    SetClockSecondsSource([this] { return GetClockSeconds(); });
    SetSleepFunction(
        [this](DWORD ms)
        {
            // Advance takes the lock itself and std::mutex is not recursive, so the sleep total is
            // added under a second, separate lock.
            Advance(ms);
            std::lock_guard<std::mutex> guard(m_lock);
            m_sleptMs += ms;
        });
}

CFakeClock::~CFakeClock()
{
    // Clears the three sources, whose lambdas capture this, before the object goes away.
    SetTickCountSource(nullptr);
    SetClockSecondsSource(nullptr);
    SetSleepFunction(nullptr);
}

void CFakeClock::Advance(DWORD ms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tickCount += ms;
    m_clockMs += ms;
}

void CFakeClock::SetTickCount(DWORD tickCount)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tickCount = tickCount;
}

DWORD CFakeClock::GetTickCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tickCount;
}

int64_t CFakeClock::GetClockSeconds() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clockMs / 1000;
}

uint64_t CFakeClock::GetSleptMs() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sleptMs;
}

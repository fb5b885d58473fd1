/*
 * Time sources and sleep each call a replaceable function first, and fall back to the system
 * clocks when it is empty. One mutex guards all three seams; setters swap a function in under it,
 * and callers copy it out first.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <ctime>
#include <mutex>
#include <utility>

namespace
{

std::mutex g_seamsLock;
std::function<DWORD()> g_tickCount;
std::function<int64_t()> g_clockSeconds;
std::function<void(DWORD)> g_sleep;

// Copies a seam under the lock so that it can be called without holding it.
template <typename Function> Function CopySeam(const Function& seam)
{
    std::lock_guard<std::mutex> guard(g_seamsLock);
    return seam;
}

template <typename Function> void SetSeam(Function& seam, Function replacement)
{
    std::lock_guard<std::mutex> guard(g_seamsLock);
    seam = std::move(replacement);
}

} // namespace

DWORD GetTickCount()
{
    if (auto source = CopySeam(g_tickCount))
        return source();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Truncated to 32 bits, the count wraps about every 49.7 days.
    return static_cast<DWORD>(ms);
}

int64_t GetClockSeconds()
{
    if (auto source = CopySeam(g_clockSeconds))
        return source();
    return static_cast<int64_t>(std::time(nullptr));
}

void Sleep(DWORD ms)
{
    if (auto sleeper = CopySeam(g_sleep))
        return sleeper(ms);
    // Example: 1500 ms is 1 second and 500000000 nanoseconds.
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep stores the time left in wait, so after a signal only the rest is slept.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}

void GetLocalClock(int& hour, int& minute, int& second)
{
    time_t seconds = static_cast<time_t>(GetClockSeconds());
    tm local{};
    localtime_r(&seconds, &local);
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

void SetTickCountSource(std::function<DWORD()> source)
{
    SetSeam(g_tickCount, std::move(source));
}

void SetClockSecondsSource(std::function<int64_t()> source)
{
    SetSeam(g_clockSeconds, std::move(source));
}

void SetSleepFunction(std::function<void(DWORD)> sleeper)
{
    SetSeam(g_sleep, std::move(sleeper));
}

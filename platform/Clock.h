#pragma once
// Time sources and sleeping; tests replace them so that nothing waits.

#include "platform/WinTypes.h"

#include <cstdint>
#include <functional>

// Milliseconds of CLOCK_MONOTONIC, as 32 bits (wraps around).
DWORD GetTickCount();
// Seconds since 1 January 1970.
int64_t GetClockSeconds();
void Sleep(DWORD ms);
// The local time of day of GetClockSeconds().
void GetLocalClock(int& hour, int& minute, int& second);

// Test seams: an empty function restores the real source.
void SetTickCountSource(std::function<DWORD()> source);
void SetClockSecondsSource(std::function<int64_t()> source);
void SetSleepFunction(std::function<void(DWORD)> sleeper);

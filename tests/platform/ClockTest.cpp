/*
 * Tests the clock seams: GetTickCount, GetClockSeconds, Sleep and GetLocalClock use the real
 * sources until functions are set in their place. A CFakeClock replaces them for its lifetime, and
 * each seam can also be set alone and given back with nullptr.
 */
#include "platform/Clock.h"
#include "platform/FakeClock.h"

#include <gtest/gtest.h>

namespace
{

TEST(ClockTest, RealSourcesMoveForward)
{
    DWORD before = GetTickCount();
    int64_t seconds = GetClockSeconds();
    Sleep(20);
    // The unsigned subtraction still gives the elapsed ticks if the counter wraps in between.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 20u);
    EXPECT_GE(GetClockSeconds(), seconds);
    EXPECT_GT(seconds, 1700000000) << "seconds since 1970";
    int hour = -1, minute = -1, second = -1;
    GetLocalClock(hour, minute, second);
    EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 61);
}

TEST(ClockTest, FakeClockReplacesTicksClockAndSleepingWithoutWaiting)
{
    DWORD realStart = 0;
    {
        // Starting just below 0x80000000 makes the hour of ticks cross that value.
        CFakeClock clock(0x7FFFFF00u, 1000);
        realStart = clock.GetTickCount();
        EXPECT_EQ(0x7FFFFF00u, GetTickCount());
        EXPECT_EQ(1000, GetClockSeconds());
        // The fake Sleep moves the ticks and the seconds forward at once instead of waiting.
        Sleep(3600 * 1000); // an hour passes at once
        EXPECT_EQ(0x7FFFFF00u + 3600u * 1000u, GetTickCount());
        EXPECT_EQ(1000 + 3600, GetClockSeconds());
        EXPECT_EQ(3600u * 1000u, clock.GetSleptMs());
        Sleep(400);
        Sleep(700);
        // 400 + 700 ms makes 1100 ms more, so the 3,601,100 ms slept in all count as 3601 whole
        // seconds.
        EXPECT_EQ(1000 + 3601, GetClockSeconds()) << "whole seconds of the milliseconds slept";
        clock.SetTickCount(0xFFFFFFF0u);
        clock.Advance(0x20);
        // 0xFFFFFFF0 + 0x20 is 0x1_0000_0010, and keeping the low 32 bits leaves 0x10.
        EXPECT_EQ(0x10u, GetTickCount()) << "32-bit wrap-around";
    }
    // Once the fake clock is gone, the real tick count is read again.
    EXPECT_NE(realStart, GetTickCount());
    EXPECT_GT(GetClockSeconds(), 1700000000) << "real clock restored";
}

TEST(ClockTest, LocalClockFollowsTheClockSource)
{
    // In UTC the local time is the time of day within the fake seconds: 3 whole days plus
    // 13:05:09.
    setenv("TZ", "UTC", 1);
    tzset();
    CFakeClock clock(0, 86400 * 3 + 13 * 3600 + 5 * 60 + 9);
    int hour, minute, second;
    GetLocalClock(hour, minute, second);
    EXPECT_EQ(13, hour);
    EXPECT_EQ(5, minute);
    EXPECT_EQ(9, second);
}

TEST(ClockTest, SeamsCanBeSetOneByOne)
{
    SetTickCountSource([] { return DWORD{0x80000000u}; });
    EXPECT_EQ(0x80000000u, GetTickCount());
    // Setting nullptr gives the seam back its real source.
    SetTickCountSource(nullptr);
    DWORD waited = 0;
    SetSleepFunction([&waited](DWORD ms) { waited += ms; });
    Sleep(1000);
    Sleep(1000);
    EXPECT_EQ(2000u, waited);
    SetSleepFunction(nullptr);
    SetClockSecondsSource([] { return int64_t{42}; });
    EXPECT_EQ(42, GetClockSeconds());
    SetClockSecondsSource(nullptr);
    EXPECT_GT(GetClockSeconds(), 1700000000);
}

} // namespace

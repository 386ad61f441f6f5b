// The test clock and the switch between it and the system clock.
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// 4500 sleeps of 20 ms make 90000 ms, or 90 seconds. Added to 23:59:59.500 on 31 December 2024
// they give 00:01:29.500 on 1 January 2025, so the carry runs through every field up to the year.
TEST(ManualClock, SleepAdvancesWithoutWaiting) {
    // The weekday stands between month and day: 2 is Tuesday, counted from Sunday as 0, and
    // becomes 3 after midnight.
    ManualClock clock({2024, 12, 2, 31, 23, 59, 59, 500});
    ScopedClock installed(clock);
    for (int i = 0; i < 4500; ++i) CurrentClock().Sleep(20);
    EXPECT_EQ(clock.Sleeps(), 4500u);
    EXPECT_EQ(clock.GetTickCount(), 90000u);
    const SystemTime t = CurrentClock().LocalTime();
    EXPECT_EQ(t.Year, 2025);
    EXPECT_EQ(t.Month, 1);
    EXPECT_EQ(t.Day, 1);
    EXPECT_EQ(t.Hour, 0);
    EXPECT_EQ(t.Minute, 1);
    EXPECT_EQ(t.Second, 29);
    EXPECT_EQ(t.Millisecond, 500);
    EXPECT_EQ(t.DayOfWeek, 3);
}

TEST(ManualClock, LeapDayRollsOver) {
    // 2024 is a leap year, so one day after 28 February is the 29th and the second day reaches 1
    // March.
    ManualClock clock({2024, 2, 3, 28, 12, 0, 0, 0});
    clock.Advance(24ull * 3600 * 1000);
    EXPECT_EQ(clock.LocalTime().Day, 29);
    clock.Advance(24ull * 3600 * 1000);
    EXPECT_EQ(clock.LocalTime().Month, 3);
    EXPECT_EQ(clock.LocalTime().Day, 1);
}

// Each ScopedClock puts back the clock it found, so nested ones must end in reverse order, as the
// blocks here ensure.
TEST(ScopedClock, RestoresThePreviousClock) {
    Clock* before = &CurrentClock();
    {
        ManualClock a;
        ScopedClock sa(a);
        EXPECT_EQ(&CurrentClock(), &a);
        {
            ManualClock b;
            ScopedClock sb(b);
            EXPECT_EQ(&CurrentClock(), &b);
        }
        EXPECT_EQ(&CurrentClock(), &a);
    }
    EXPECT_EQ(&CurrentClock(), before);
    EXPECT_EQ(before, &SystemClock());
}

TEST(SystemClock, ReadsAPlausibleWallClock) {
    const SystemTime t = SystemClock().UniversalTime();
    EXPECT_GE(t.Year, 2024);
    EXPECT_GE(t.Month, 1);
    EXPECT_LE(t.Month, 12);
    EXPECT_GT(SystemClock().PerformanceFrequency(), 0);
    const int64_t a = SystemClock().PerformanceCounter();
    // Equal readings pass, since two calls may fall within one tick; only a step backwards fails.
    EXPECT_GE(SystemClock().PerformanceCounter(), a);
}

} // namespace
} // namespace platform

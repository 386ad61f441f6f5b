// The lock wait: how many attempts and sleeps it makes, on a clock that does
// not really wait.
#include "engine/storage/file/retry_with_sleep.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

TEST(RetryWithSleepTest, CountsAttemptsAndSleepsWithoutWaiting) {
    struct Case {
        int32_t succeedsAt; // 1-based attempt that succeeds, 0 for never
        bool result;
        int32_t attempts;
        uint64_t sleeps;
    };
    const Case cases[] = {
        {1, true, 1, 0},
        {3, true, 3, 2},
        {kLockRetryTries, true, kLockRetryTries, kLockRetryTries - 1},
        {0, false, kLockRetryTries, kLockRetryTries}, // sleeps after the last failure too
    };
    for (const Case& c : cases) {
        platform::ManualClock clock;
        int32_t attempts = 0;
        const bool result = RetryWithSleep(
            kLockRetryTries, kLockRetrySleepMs, [&] { return ++attempts == c.succeedsAt; }, clock);
        EXPECT_EQ(result, c.result) << c.succeedsAt;
        EXPECT_EQ(attempts, c.attempts) << c.succeedsAt;
        EXPECT_EQ(clock.Sleeps(), c.sleeps) << c.succeedsAt;
        EXPECT_EQ(clock.ElapsedMilliseconds(), c.sleeps * kLockRetrySleepMs) << c.succeedsAt;
    }
}

TEST(RetryWithSleepTest, GivingUpTakesNinetySecondsOfTheInstalledClock) {
    platform::ManualClock clock;
    const platform::ScopedClock installed(clock);
    EXPECT_FALSE(RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [] { return false; }));
    EXPECT_EQ(clock.ElapsedMilliseconds(), 90000u);
}

TEST(RetryWithSleepTest, ZeroTriesNeverCalls) {
    platform::ManualClock clock;
    bool called = false;
    EXPECT_FALSE(RetryWithSleep(0, 20, [&] { return called = true; }, clock));
    EXPECT_FALSE(called);
    EXPECT_EQ(clock.Sleeps(), 0u);
}

} // namespace
} // namespace zod

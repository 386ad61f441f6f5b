// The clock-seeded pseudo-random fill: seed from the UTC time of day and
// the performance counter, and the generator's bytes, worked out by hand.
#include "engine/foundation/crypto/random_fill.h"

#include "crypto_test_util.h"
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

namespace zod {
namespace random_fill_test {
namespace {

using crypto_test::Bytes;
using crypto_test::ToHex;

class SetClock : public platform::Clock {
public:
    SetClock(platform::SystemTime utc, int64_t counter) : utc_(utc), counter_(counter) {}
    uint32_t GetTickCount() override { return 0; }
    void Sleep(uint32_t) override {}
    platform::SystemTime LocalTime() override { return {2000, 1, 1, 6, 23, 59, 59, 999}; }
    platform::SystemTime UniversalTime() override { return utc_; }
    int64_t PerformanceCounter() override { return counter_; }
    int64_t PerformanceFrequency() override { return 1000000; }

private:
    platform::SystemTime utc_;
    int64_t counter_;
};

TEST(RandomFill, SeedAndBytesFromTheClock) {
    struct Case {
        platform::SystemTime utc;
        int64_t counter;
        uint32_t seed;
        Bytes before;
        const char* after;
    };
    const Case cases[] = {
        // 01:00:00.000 = 3 600 000 ms = 0x0036EE80; counter 0.
        {{2024, 1, 1, 1, 1, 0, 0, 0}, 0, 0x0036EE80, Bytes(8, 0), "c8bbda4a9e576a94"},
        // 13:45:30.250 = 49 530 250 ms = 0x02F3C58A, XOR 0x00000010 and
        // 0x00000001; the old bytes 1..8 enter the seed.
        {{2024, 5, 6, 1, 13, 45, 30, 250}, 0x0000000100000010, 0x02F3C59B, {1, 2, 3, 4, 5, 6, 7, 8}, "bdd6a3b00080f47b"},
    };
    for (const Case& c : cases) {
        SetClock clock(c.utc, c.counter);
        platform::ScopedClock scoped(clock);
        EXPECT_EQ(RandomSeed(), c.seed);
        Bytes buffer = c.before;
        RandomFill(buffer);
        EXPECT_EQ(ToHex(buffer), c.after);
    }
}

} // namespace
} // namespace random_fill_test
} // namespace zod

// Tests of the co-operative's exact shares: amounts worked out by hand from
// shares, days and percentage, the half cents that binary floating point
// would miss rounded to the even cent, and the decimals shares and
// percentages are read back as.
#include "forms/mortgage/coop_share.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace forms::mortgage::testing::coop_share_test {
namespace {

constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }

struct ShareCase {
    const char* what;
    int64_t total;
    CoopHolding holding;
    CoopYear year;
    int64_t expected;
};

class ApportionedAmountCases : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ApportionedAmountCases, MatchesTheHandWorkedCents) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(ApportionedAmount(c.total, c.holding, c.year), c.expected) << c.what;
}

constexpr CoopYear k2024{.totalShares = 1000, .daysInYear = 366};

INSTANTIATE_TEST_SUITE_P(
    HandWorked, ApportionedAmountCases,
    ::testing::Values(
        // 10,000.00 x 100/1000 = 1,000.00 exactly.
        ShareCase{"tenth, full year", Usd(10000), {100, 366, 100}, k2024, Usd(1000)},
        // 1,000.00 x 184/366 = 502.7322...
        ShareCase{"second half year", Usd(10000), {100, 184, 100}, k2024, Usd(502, 73)},
        // 0.10 x 250/1000 = 0.025: half a cent, to the even 0.02.
        ShareCase{"half cent down to even", Usd(0, 10), {250, 366, 100}, k2024, Usd(0, 2)},
        // 0.10 x 750/1000 = 0.075: half a cent, to the even 0.08.
        ShareCase{"half cent up to even", Usd(0, 10), {750, 366, 100}, k2024, Usd(0, 8)},
        // 1,000.00 x 1/3 x 50 % = 166.6666... -> 166.67.
        ShareCase{"third at half maintenance", Usd(1000), {1, 366, 50}, {3, 366}, Usd(166, 67)},
        // 0.01 x 0.5 = 0.005: to the even 0.00; 0.03 x 0.5 = 0.015 to 0.02.
        ShareCase{"half of a cent", Usd(0, 1), {1, 366, 50}, {1, 366}, 0},
        ShareCase{"half of three cents", Usd(0, 3), {1, 366, 50}, {1, 366}, Usd(0, 2)},
        // 12.5 of 100 shares of 0.20 = 0.025 -> 0.02 (12.5 as entered).
        ShareCase{"fractional shares", Usd(0, 20), {12.5, 366, 100}, {100, 366}, Usd(0, 2)},
        // 0.1 + 0.2 shares as typed would be 0.30000000000000004 in binary;
        // read as the decimal 0.3: 0.3 / 0.6 of 0.05 = 0.025 -> 0.02.
        ShareCase{"decimal shares", Usd(0, 5), {0.3, 366, 100}, {0.6, 366}, Usd(0, 2)},
        // A negative total keeps its sign: -0.025 -> -0.02.
        ShareCase{"negative half cent", -Usd(0, 10), {250, 366, 100}, k2024, -Usd(0, 2)},
        ShareCase{"void return (no day)", Usd(10000), {100, 0, 100}, k2024, 0},
        ShareCase{"not a co-operative", Usd(10000), {100, 366, 100}, {0, 366}, 0},
        ShareCase{"no shares", Usd(10000), {0, 366, 100}, k2024, 0},
        ShareCase{"all shares", Usd(10000), {1000, 366, 100}, k2024, Usd(10000)}));

TEST(CoopDecimal, ReadsTheShortestDecimalOfAValue) {
    struct Case {
        double value;
        int64_t units;
        int scale;
    };
    const Case cases[] = {{0, 0, 0}, {100, 100, 0}, {12.5, 125, 1}, {0.1, 1, 1}, {0.1 + 0.2, 3, 1},
                          {1000, 1000, 0}, {-2.25, -225, 2}, {1.0 / 3, 333333333333333, 15}};
    for (const Case& c : cases) {
        const ExactDecimal read = DecimalOf(c.value);
        EXPECT_EQ(read.units, c.units) << c.value;
        EXPECT_EQ(read.scale, c.scale) << c.value;
    }
}

TEST(CoopDecimal, RefusesValuesNoBuildingHas) {
    for (const double value : {std::numeric_limits<double>::infinity(), std::nan(""), 1e20, 1e-12})
        EXPECT_THROW(DecimalOf(value), platform::EConvertError) << value;
}

TEST(CoopDays, CountsBothEndsAndNothingForAVoidReturn) {
    EXPECT_EQ(DaysOccupied(45292, 45657, false), 366); // 01/01/2024 - 12/31/2024
    EXPECT_EQ(DaysOccupied(45474, 45657, false), 184); // 07/01/2024 - 12/31/2024
    EXPECT_EQ(DaysOccupied(45474, 45474, false), 1);
    EXPECT_EQ(DaysOccupied(45292, 45657, true), 0);
}

} // namespace
} // namespace forms::mortgage::testing::coop_share_test

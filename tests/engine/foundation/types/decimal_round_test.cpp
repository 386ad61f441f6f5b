// Tests of decimal rounding under the ten rounding modes.
#include "engine/foundation/types/decimal_round.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace zod {
namespace decimal_round_test {
namespace {

using M = TZODRoundingMode;

TEST(DecimalRound, ToleranceConstant) {
    EXPECT_EQ(DecimalRoundMaxRelErr, 5.481726184209375e-16);
}

TEST(DecimalRound, ModeTableNamesAndDescriptions) {
    const char* names[] = {"None",   "HalfEven", "HalfPos", "HalfNeg", "HalfDown",
                           "HalfUp", "RndNeg",   "RndPos",  "RndDown", "RndUp"};
    for (std::size_t i = 0; i < RoundingModeTable.size(); ++i) {
        EXPECT_EQ(RoundingModeTable[i].Name, names[i]);
    }
    EXPECT_EQ(RoundingModeTable[static_cast<int>(M::HalfEven)].Description,
              "Round to nearest or to even whole number (a.k.a Bankers) ");
    EXPECT_EQ(RoundingModeTable[static_cast<int>(M::RndPos)].Description, "Round toward positive. (a.k.a. Ceil ) ");
    EXPECT_EQ(RoundingModeTable[static_cast<int>(M::RndUp)].Description, "Round away from zero.");
}

TEST(DecimalRound, ListedCases) {
    struct Case {
        int digits;
        M mode;
        double value;
        long double expected;
    };
    const Case cases[] = {
        {2, M::HalfEven, 2.675, 2.68L}, // the tolerance sees the tie; 268 is even
        {2, M::HalfEven, 2.665, 2.66L},
        {0, M::HalfUp, -2.5, -3},
        {0, M::HalfDown, -2.5, -2},
        {0, M::HalfPos, -2.5, -2},
        {0, M::HalfNeg, -2.5, -3},
        {0, M::RndNeg, -2.1, -3},
        {0, M::RndPos, -2.1, -2},
        {0, M::RndDown, -2.1, -2},
        {0, M::RndUp, -2.1, -3},
        {-2, M::HalfUp, 1250, 1300},
        {-2, M::HalfEven, 1250, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " digits " << c.digits << " mode " << int(c.mode));
        EXPECT_EQ(DecimalRound(c.digits, c.mode, c.value), c.expected);
    }
}

// Each row: digits, value, and the result under modes 1..9 (HalfEven,
// HalfPos, HalfNeg, HalfDown, HalfUp, RndNeg, RndPos, RndDown, RndUp).
struct ModeRow {
    int digits;
    double value;
    std::array<long double, 9> expected;
};

const ModeRow kModeRows[] = {
    {0, 2.5, {2, 3, 2, 2, 3, 2, 3, 2, 3}},
    {0, -2.5, {-2, -2, -3, -2, -3, -3, -2, -2, -3}},
    {0, 3.5, {4, 4, 3, 3, 4, 3, 4, 3, 4}},
    {0, -3.5, {-4, -3, -4, -3, -4, -4, -3, -3, -4}},
    {0, 0.5, {0, 1, 0, 0, 1, 0, 1, 0, 1}},
    {0, 2.4, {2, 2, 2, 2, 2, 2, 3, 2, 3}},
    {0, -2.6, {-3, -3, -3, -3, -3, -3, -2, -2, -3}},
    {0, 2.0, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {0, -7.0, {-7, -7, -7, -7, -7, -7, -7, -7, -7}},
    {1, 0.25, {0.2L, 0.3L, 0.2L, 0.2L, 0.3L, 0.2L, 0.3L, 0.2L, 0.3L}},
    {1, -0.35, {-0.4L, -0.3L, -0.4L, -0.3L, -0.4L, -0.4L, -0.3L, -0.3L, -0.4L}},
    {2, 2.675, {2.68L, 2.68L, 2.67L, 2.67L, 2.68L, 2.67L, 2.68L, 2.67L, 2.68L}},
    {2, -2.675, {-2.68L, -2.67L, -2.68L, -2.67L, -2.68L, -2.68L, -2.67L, -2.67L, -2.68L}},
    {2, 1.005, {1.0L, 1.01L, 1.0L, 1.0L, 1.01L, 1.0L, 1.01L, 1.0L, 1.01L}},
    {3, 1.0005, {1.0L, 1.001L, 1.0L, 1.0L, 1.001L, 1.0L, 1.001L, 1.0L, 1.001L}},
    {2, 0.125, {0.12L, 0.13L, 0.12L, 0.12L, 0.13L, 0.12L, 0.13L, 0.12L, 0.13L}},
    {2, 19.99, {19.99L, 19.99L, 19.99L, 19.99L, 19.99L, 19.99L, 19.99L, 19.99L, 19.99L}},
    {-1, 25, {20, 30, 20, 20, 30, 20, 30, 20, 30}},
    {-1, -35, {-40, -30, -40, -30, -40, -40, -30, -30, -40}},
    {-2, 1250, {1200, 1300, 1200, 1200, 1300, 1200, 1300, 1200, 1300}},
    {-2, -1350, {-1400, -1300, -1400, -1300, -1400, -1400, -1300, -1300, -1400}},
    {-3, 123456, {123000, 123000, 123000, 123000, 123000, 123000, 124000, 123000, 124000}},
};

TEST(DecimalRound, EveryModeOnTiesAndNonTies) {
    for (const ModeRow& row : kModeRows) {
        for (int mode = 1; mode <= 9; ++mode) {
            SCOPED_TRACE(::testing::Message() << row.value << " digits " << row.digits << " mode "
                                              << RoundingModeTable[mode].Name);
            EXPECT_EQ(DecimalRound(row.digits, static_cast<M>(mode), row.value), row.expected[mode - 1]);
        }
    }
}

TEST(DecimalRound, NonFiniteValuesAndModeNoneAreUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(DecimalRound(2, static_cast<M>(mode), inf), inf);
        EXPECT_EQ(DecimalRound(-3, static_cast<M>(mode), -inf), -inf);
        EXPECT_TRUE(std::isnan(DecimalRound(2, static_cast<M>(mode), std::numeric_limits<double>::quiet_NaN())));
    }
    EXPECT_EQ(DecimalRound(2, M::None, 2.675), 2.675);
    // None leaves even values that the scaling could not take.
    EXPECT_EQ(DecimalRound(INT_MAX, M::None, 1e300), 1e300);
}

TEST(DecimalRound, UnknownModeRoundsToNearestEvenWithoutTolerance) {
    EXPECT_EQ(DecimalRound(0, static_cast<M>(10), 2.5), 2);
    EXPECT_EQ(DecimalRound(0, static_cast<M>(200), 3.5), 4);
    EXPECT_EQ(DecimalRound(2, static_cast<M>(10), 2.675), 2.67L); // the binary value is just below the tie
}

TEST(DecimalRoundExt, ToleranceDecidesNearTies) {
    // Without tolerance the binary value of 2.675 (2.67499999...) rounds down
    // under every "half" mode that would otherwise go up.
    EXPECT_EQ(DecimalRoundExt(2, M::HalfUp, 0.0, 2.675), 2.67L);
    EXPECT_EQ(DecimalRoundExt(2, M::HalfUp, DecimalRoundMaxRelErr, 2.675), 2.68L);
    // A wide tolerance turns a value near a tie into a tie.
    EXPECT_EQ(DecimalRoundExt(0, M::HalfUp, 1e-3, 2.4999), 3);
    EXPECT_EQ(DecimalRoundExt(0, M::HalfDown, 1e-3, 2.5001), 2);
    // The value is taken in extended precision. Without tolerance nothing
    // breaks an exact tie: the integer step takes the even neighbour.
    EXPECT_EQ(DecimalRoundExt(0, M::HalfEven, 0.0, 4503599627370496.5L), 4503599627370496.0L);
    EXPECT_EQ(DecimalRoundExt(0, M::HalfUp, 0.0, 4503599627370496.5L), 4503599627370496.0L);
    EXPECT_EQ(DecimalRoundExt(0, M::HalfUp, 1e-18, 4503599627370496.5L), 4503599627370497.0L);
}

TEST(DecimalRound, ScalingBeyondRangeRaises) {
    // The scaled value does not fit a 64-bit integer.
    EXPECT_THROW(DecimalRound(20, M::HalfEven, 1e10), platform::EInvalidOp);
    EXPECT_THROW(DecimalRound(0, M::HalfUp, 9.3e18), platform::EInvalidOp);
    EXPECT_THROW(DecimalRound(0, M::HalfUp, -9.3e18), platform::EInvalidOp);
    EXPECT_THROW(DecimalRound(-2, M::RndNeg, 1e300), platform::EInvalidOp);
    // 10^digits overflows extended precision.
    EXPECT_THROW(DecimalRound(5000, M::HalfEven, 1.0), platform::EOverflow);
    EXPECT_THROW(DecimalRound(INT_MIN, M::HalfEven, 1.0), platform::EOverflow);
    // The scaled value overflows.
    EXPECT_THROW(DecimalRoundExt(4000, M::HalfEven, 0.0, 1e1000L), platform::EOverflow);
}

// Regression: at large magnitudes the tolerance grew beyond half a unit and
// moved whole numbers (1e16 rounded to 10000000000000005).
TEST(DecimalRound, LargeWholeNumbersStayWhole) {
    struct Case {
        int digits;
        double value;
    };
    const Case cases[] = {{0, 1e16}, {0, -1e16}, {0, 9.2e18}, {2, 1e15}, {-2, 1e17}, {0, 4503599627370497.0}};
    for (const Case& c : cases) {
        for (int mode = 1; mode <= 9; ++mode) {
            SCOPED_TRACE(::testing::Message() << c.value << " digits " << c.digits << " mode " << mode);
            EXPECT_EQ(DecimalRound(c.digits, static_cast<M>(mode), c.value), static_cast<long double>(c.value));
        }
    }
    // Fractions that the value does hold still round by the mode.
    EXPECT_EQ(DecimalRound(0, M::RndPos, 1125899906842624.25), 1125899906842625.0L);
    EXPECT_EQ(DecimalRound(0, M::RndNeg, 1125899906842624.75), 1125899906842624.0L);
    EXPECT_EQ(DecimalRound(0, M::HalfEven, 1125899906842624.5), 1125899906842624.0L);
    EXPECT_EQ(DecimalRound(0, M::HalfUp, 1125899906842624.5), 1125899906842625.0L);
}

} // namespace
} // namespace decimal_round_test
} // namespace zod

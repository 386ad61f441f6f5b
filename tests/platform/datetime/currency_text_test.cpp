// Currency amounts in ten-thousandths as text: the plain general text, and
// exact reading with rounding to four decimals halves away from zero up to
// the ends of the 64-bit range.
#include "platform/datetime/number_text.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

// Amounts are counted in ten-thousandths, so 125000 is 12.5. Trailing zeros of the fraction are
// dropped, and the separator with them when nothing is left: 500 gives 0.05, 100010000 gives
// 10001. INT64_MIN is listed because its magnitude does not fit in int64_t, so the sign cannot
// simply be negated away before the digits are written.
TEST(CurrencyText, CurrToStr) {
    struct Case {
        int64_t scaled;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {125000, "12.5"},
        {-1, "-0.0001"},
        {12345678912, "1234567.8912"},
        {10000, "1"},
        {-10000, "-1"},
        {500, "0.05"},
        {-12345, "-1.2345"},
        {100010000, "10001"},
        {10001000, "1000.1"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrToStr(c.scaled), c.expected) << c.scaled;
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(CurrToStr(125000, comma), "12,5");
}

// The whole tail after the fourth decimal decides the rounding at once, not digit by digit:
// 1.23455 gives 12346, but 1.23454999 gives 12345. An exponent is applied before rounding, so 5e-5
// is half a unit and becomes 1.
TEST(CurrencyText, StrToCurrRoundsHalvesAwayFromZero) {
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"12.5", 125000},
        {"0", 0},
        {"-0", 0},
        {" 7 ", 70000},
        {"0.0001", 1},
        {"0.00005", 1},
        {"-0.00005", -1},
        {"0.00004", 0},
        {"0.000049999", 0},
        {"-0.00004", 0},
        {"1.23456", 12346},
        {"1.23455", 12346},
        {"1.23454999", 12345},
        {"1234567.89125", 12345678913},
        {"-1234567.89125", -12345678913},
        {"0.29", 2900}, // no binary floating point on the way
        {"1e2", 1000000},
        {"1.5E-3", 15},
        {"5e-5", 1},
        {"1e14", 1000000000000000000},
        {"1e-1000000", 0},
        {"0e999999", 0},
        {"922337203685477.5807", INT64_MAX},
        {"922337203685477.58074", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"-922337203685477.58084", INT64_MIN},
        {"000000000000000000000012.5", 125000},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that reports success without storing a result is caught.
        int64_t value = 99;
        EXPECT_TRUE(TryStrToCurr(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(StrToCurr(c.text), c.expected) << c.text;
    }
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(StrToCurr("12,5", comma), 125000);
}

// The range is checked after rounding: 922337203685477.58074 still reads as INT64_MAX in the test
// above, while 922337203685477.58075 would round to one unit beyond it and is refused.
TEST(CurrencyText, StrToCurrRejections) {
    const char* bad[] = {"",
                         " ",
                         "abc",
                         "1,5",
                         "1,000",
                         "$12",
                         "12.5.1",
                         "1e",
                         "922337203685477.5808",
                         "922337203685477.58075",
                         "-922337203685477.5809",
                         "-922337203685477.58085",
                         "1e15",
                         "99999999999999999999",
                         "1e999999999",
                         "(12.50)",
                         "12.50-"};
    for (const char* text : bad) {
        int64_t value = 99;
        EXPECT_FALSE(TryStrToCurr(text, value)) << text;
        // A refused text must leave the caller's variable as it was.
        EXPECT_EQ(value, 99) << text;
        try {
            StrToCurr(text);
            ADD_FAILURE() << "'" << text << "' read as an amount";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

// Four decimals hold every ten-thousandth exactly, so no amount may change, INT64_MIN included.
TEST(CurrencyText, TextRoundTrips) {
    const int64_t amounts[] = {0, 1, -1, 9999, 10000, 123456789, -987654321012, INT64_MAX, INT64_MIN};
    for (int64_t a : amounts) EXPECT_EQ(StrToCurr(CurrToStr(a)), a) << a;
}

} // namespace
} // namespace platform

// Display masks over exact decimal numbers: integers, currency amounts and
// doubles through "#,##0"-style masks, rounding halves away from zero,
// the negative and zero sections, and the digits a binary sum would lose.
#include "report/number_mask.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using report::DecimalNumber;
using report::FormatNumberMask;

// Going through Currency fixes the value at four decimals, so a half such as 999.995 is exactly a
// half and does not depend on which side of it the nearest double lies. The values used below have
// no more than four decimals.
DecimalNumber Amount(double dollars) { return DecimalNumber::FromCurrency(platform::Currency::FromDouble(dollars)); }

struct MaskCase {
    const char* mask;
    DecimalNumber value;
    const char* expected;
};

// Halves move away from zero on both sides: 12.5 gives 13 and -12.5 gives -13. A carry can add a
// digit and a separator, as in 999.995 to 1,000.00, and a negative value that rounds to zero loses
// its minus. A "0" forces a digit where "#" drops it, so 0.5 is "0.50" or ".50"; too few places
// never cut off the integer part. The smallest int64_t is included because its positive
// counterpart does not fit that type.
TEST(NumberMask, FormatsLikeTheReportMasks) {
    // Sections are split at semicolons: positive, negative, zero. The negative section prints no
    // minus of its own, but an empty one falls back to the first section with a minus, as -7
    // shows. The zero section also takes values that round to zero: 0.001 under "0.00" prints
    // "nil". Quoted text is copied as it is, so a "#" or ";" inside quotes neither holds a digit
    // nor splits the mask. An empty mask gives the plain number.
    const MaskCase cases[] = {
        {"#,##0.00", Amount(1234567.891), "1,234,567.89"},
        {"#,##0.00", Amount(-1234.5), "-1,234.50"},
        {"#,##0.00", Amount(0), "0.00"},
        {"#,##0.00", Amount(999.995), "1,000.00"},
        {"#,##0.00", Amount(0.004), "0.00"},
        {"#,##0.00", Amount(-0.004), "0.00"},
        {"#,##0", DecimalNumber::FromInteger(0), "0"},
        {"#,##0", DecimalNumber::FromInteger(12), "12"},
        {"#,##0", DecimalNumber::FromInteger(1234567), "1,234,567"},
        {"#,##0", DecimalNumber::FromInteger(-100000), "-100,000"},
        {"#,##0", DecimalNumber::FromInteger(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808"},
        {"0", Amount(12.5), "13"},
        {"0", Amount(-12.5), "-13"},
        {"0", Amount(12.4999), "12"},
        {"0.00", Amount(0.125), "0.13"},
        {"0.00", Amount(-0.001), "0.00"},
        {"0000", DecimalNumber::FromInteger(42), "0042"},
        {"00", DecimalNumber::FromInteger(12345), "12345"},
        {"###,###,###,###.00", Amount(1234.5), "1,234.50"},
        {"###,###,###,###.00", Amount(0.5), ".50"},
        {"###,###,###,###.00", Amount(0), ".00"},
        {"#.##", DecimalNumber::FromInteger(5), "5"},
        {"#.##", Amount(0.5), ".5"},
        {"0.0#", Amount(1.5), "1.5"},
        {"0.0#", Amount(1.256), "1.26"},
        {"$#,##0.00", Amount(-5), "-$5.00"},
        {"#,##0;(#,##0)", DecimalNumber::FromInteger(-1234), "(1,234)"},
        {"#,##0;(#,##0)", DecimalNumber::FromInteger(1234), "1,234"},
        {"#,##0;(#,##0);'none'", DecimalNumber::FromInteger(0), "none"},
        {"0.00;;\"nil\"", Amount(0.001), "nil"},
        {"#,##0;;", DecimalNumber::FromInteger(-7), "-7"},
        {"0 'pcs'", DecimalNumber::FromInteger(3), "3 pcs"},
        {"\"#\"0", DecimalNumber::FromInteger(7), "#7"},
        {"'a;b' 0", DecimalNumber::FromInteger(7), "a;b 7"},
        {"Total", DecimalNumber::FromInteger(7), "Total"},
        {"", Amount(1234.5), "1234.5"},
        {"", DecimalNumber::FromInteger(-42), "-42"},
        {"", Amount(0), "0"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(FormatNumberMask(c.mask, c.value), c.expected)
            << "mask \"" << c.mask << "\" value " << c.value.PlainText();
    }
}

TEST(NumberMask, DoublesEnterWithFifteenSignificantDigits) {
    EXPECT_EQ(FormatNumberMask("#,##0.00", DecimalNumber::FromDouble(1234567.891)), "1,234,567.89");
    // The binary sum is slightly above 0.3, in the 17th digit; fifteen digits cut that off. Plain
    // text has no exponent, so -2.5e-7 below is written out in full.
    EXPECT_EQ(DecimalNumber::FromDouble(0.1 + 0.2).PlainText(), "0.3");
    EXPECT_EQ(DecimalNumber::FromDouble(-2.5e-7).PlainText(), "-0.00000025");
    // 1e20 lies beyond the range of int64_t, so the conversion cannot go through an integer of
    // that type.
    EXPECT_EQ(FormatNumberMask("#,##0", DecimalNumber::FromDouble(1e20)), "100,000,000,000,000,000,000");
    EXPECT_EQ(FormatNumberMask("0.00", DecimalNumber::FromDouble(-0.0)), "0.00");
    // NaN and infinity have no decimal digits and raise an error instead of printing some text.
    EXPECT_THROW(DecimalNumber::FromDouble(std::nan("")), platform::EInvalidOp);
    EXPECT_THROW(DecimalNumber::FromDouble(std::numeric_limits<double>::infinity()), platform::EInvalidOp);
}

TEST(NumberMask, CurrencyKeepsEveryDigitThatADoubleWouldLose) {
    // 16 significant digits: beyond what a double carries to the last place.
    const DecimalNumber amount = DecimalNumber::FromCurrency(platform::Currency::FromScaled(2469135780246912));
    EXPECT_EQ(FormatNumberMask("#,##0.0000", amount), "246,913,578,024.6912");
    // The second argument is the number of decimals: -5 with 4 is -0.0005. That is a half at three
    // places and goes away from zero to -0.001, while -0.0004 goes to 0.
    EXPECT_EQ(DecimalNumber::FromScaled(-5, 4).PlainText(), "-0.0005");
    EXPECT_EQ(DecimalNumber::FromScaled(-5, 4).Rounded(3).PlainText(), "-0.001");
    EXPECT_EQ(DecimalNumber::FromScaled(-4, 4).Rounded(3).PlainText(), "0");
    // Checked apart from the text because a zero that kept its sign could otherwise go unnoticed
    // behind "0".
    EXPECT_FALSE(DecimalNumber::FromScaled(-4, 4).Rounded(3).Negative());
    // 9.9999 rounds to 10.00 with the carry running through every digit, and the plain text drops
    // the trailing zeros.
    EXPECT_EQ(DecimalNumber::FromScaled(99999, 4).Rounded(2).PlainText(), "10");
}

} // namespace

// A floating amount rounded once to ten-thousandths: hand-worked values
// (halves to the even neighbour, negatives, the ends of the range, values
// that are no money at all), and agreement with the library-rounding
// formula the conversion is defined by over many amounts of every size.
#include "platform/base/currency.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace platform {
namespace {

// The conversion's definition with the library's rounding: to the nearest,
// halves away from zero, except exact halves, which go to the even
// neighbour; nothing at or beyond 2^63 ten-thousandths fits.
bool DefinedScaled(double value, int64_t& scaled) {
    const double product = value * 10000.0;
    double rounded = std::round(product);
    if (std::fabs(product - std::trunc(product)) == 0.5) rounded = 2.0 * std::round(product / 2.0);
    if (!(rounded < 9223372036854775808.0 && rounded >= -9223372036854775808.0)) return false;
    scaled = static_cast<int64_t>(rounded);
    return true;
}

TEST(CurrencyFromDouble, RoundsToTenThousandthsHalvesToEven) {
    struct Case {
        double value;
        int64_t scaled;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1.0, 10000},
        {-98.765, -987650},
        {1234.56, 12345600},
        {0.1 + 0.2, 3000},
        {0.00004, 0},
        {0.00006, 1},
        {-0.00006, -1},
        {0.00005, 0},     // exactly half of one: to the even 0
        {-0.00005, 0},
        {0.00025, 2},     // 2.5: to the even 2
        {-0.00025, -2},
        {0.00035, 4},     // 3.5: to the even 4
        {-0.00035, -4},
        {0.00015, 1},     // just below 1.5 as a double
        {2.675, 26750},
        {450359962737.0495, 4503599627370495},  // just below 2^52 ten-thousandths
        {450359962737.0496, 4503599627370496},  // 2^52
        {900000000000000.0, 9000000000000000000},
        {-922337203685477.5808, std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Scaled(), c.scaled) << c.value;
}

TEST(CurrencyFromDouble, RefusesWhatIsNoAmountOfTheRange) {
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    for (const double value : {922337203685477.5808, -922337203685478.0, 1e16, -1e300,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Currency::FromDouble(value), EOverflow) << value;
}

TEST(CurrencyFromDouble, AgreesWithTheLibraryRoundingAtEverySize) {
    std::mt19937_64 random(20240105);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 15);
    std::uniform_int_distribution<int64_t> whole(-(int64_t{1} << 53), int64_t{1} << 53);
    for (int i = 0; i < 200000; ++i) {
        // Any amount; then an exact half of a ten-thousandth, and the
        // doubles on either side of it.
        const double any = mantissa(random) * std::pow(10.0, exponent(random));
        const double half = (static_cast<double>(whole(random) >> (i % 40)) + 0.5) / 10000.0;
        for (const double value : {any, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
            int64_t defined = 0;
            if (DefinedScaled(value, defined))
                ASSERT_EQ(Currency::FromDouble(value).Scaled(), defined) << value;
            else
                ASSERT_THROW(Currency::FromDouble(value), EOverflow) << value;
        }
    }
}

} // namespace
} // namespace platform

// The co-operative's exact shares (see coop_share.h).
#include "forms/mortgage/coop_share.h"

#include "platform/base/exception.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <system_error>

namespace forms::mortgage {
namespace {

__extension__ typedef __int128 Wide;

constexpr int kSignificantDigits = 15;
constexpr int kMaxScale = 9;
constexpr int kMaxExponent = 15;

[[noreturn]] void TooLarge() { throw platform::EOverflow(); }

Wide Times(Wide a, Wide b) {
    Wide product = 0;
    // Every product of the fraction goes through this check, so a value too large for 128 bits
    // raises EOverflow instead of wrapping into a wrong amount.
    if (__builtin_mul_overflow(a, b, &product)) TooLarge();
    return product;
}

Wide Abs(Wide value) { return value < 0 ? -value : value; }

Wide Gcd(Wide a, Wide b) {
    a = Abs(a);
    b = Abs(b);
    while (b != 0) {
        const Wide rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

Wide PowerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i) power = Times(power, 10);
    return power;
}

// A fraction kept in lowest terms as it is multiplied, so that the
// intermediate products stay small.
struct Fraction {
    Wide numerator = 1;
    Wide denominator = 1;

    void Multiply(Wide top, Wide bottom) {
        // Cancels crosswise before multiplying: the new top against the old denominator, then the
        // old numerator against the new bottom. The callers pass a positive bottom, which keeps
        // the denominator positive as RoundHalfEven requires.
        const Wide first = Gcd(top, denominator);
        if (first > 1) {
            top /= first;
            denominator /= first;
        }
        const Wide second = Gcd(numerator, bottom);
        if (second > 1) {
            numerator /= second;
            bottom /= second;
        }
        numerator = Times(numerator, top);
        denominator = Times(denominator, bottom);
    }
    void Multiply(const ExactDecimal& top, const ExactDecimal& bottom) {
        // (a / 10^s) / (b / 10^t) = a x 10^t / (b x 10^s).
        Multiply(top.units, bottom.units);
        // Evens out the two scales. For 2.5 / 1000 the units give 25 / 1000 with scales 1 and 0,
        // so the bottom is multiplied by 10 and the fraction becomes 25 / 10000, or 0.0025.
        if (bottom.scale > top.scale) Multiply(PowerOfTen(bottom.scale - top.scale), 1);
        if (top.scale > bottom.scale) Multiply(1, PowerOfTen(top.scale - bottom.scale));
    }
};

// numerator / denominator (denominator > 0) to the nearest whole, halves
// to the even whole.
Wide RoundHalfEven(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    const Wide rest = Abs(numerator % denominator);
    const Wide twice = rest * 2;
    // The sign comes from the numerator because the quotient may be 0: -3/4 truncates to 0 and
    // must go to -1. On exact halves 5/2 stays 2, 7/2 becomes 4 and -7/2 becomes -4.
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += sign;
    return quotient;
}

} // namespace

ExactDecimal DecimalOf(double value) {
    if (!std::isfinite(value)) throw platform::EConvertError("Invalid number");
    if (value == 0) return {};
    char text[64];
    // Fifteen significant digits drop the binary noise: 0.1 + 0.2 is written 3.00000000000000e-01
    // and becomes 3 with scale 1.
    const auto written = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific,
                                       kSignificantDigits - 1);
    if (written.ec != std::errc()) throw platform::EConvertError("Invalid number");
    const std::string scientific(text, written.ptr);
    // d.dddddddddddddde±x: the digits without trailing zeros, and the
    // exponent.
    const std::size_t mark = scientific.find('e');
    std::string digits;
    bool negative = false;
    for (std::size_t i = 0; i < mark; ++i) {
        if (scientific[i] == '-') negative = true;
        if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
    }
    const int exponent = std::atoi(scientific.c_str() + mark + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (exponent >= kMaxExponent || exponent < -kMaxScale) throw platform::EConvertError("Invalid number");
    // value = 0.digits x 10^(exponent + 1) = digits / 10^(size - 1 - exponent).
    int scale = static_cast<int>(digits.size()) - 1 - exponent;
    int64_t units = std::stoll(digits);
    // Trailing zeros were cut above, so a whole number can have a negative scale. 1200 gives the
    // digits 12 and scale -2, and this loop turns that into 1200 with scale 0.
    for (; scale < 0; ++scale) units *= 10;
    if (scale > kMaxScale + kSignificantDigits) throw platform::EConvertError("Invalid number");
    return {.units = negative ? -units : units, .scale = scale};
}

int64_t ApportionedAmount(int64_t total, const CoopHolding& holding, const CoopYear& year) {
    // Written as a negated comparison so that a NaN share total also gives 0. The test also keeps
    // zero out of both denominators used below.
    if (!(year.totalShares > 0) || holding.daysOccupied <= 0 || year.daysInYear <= 0 || total == 0) return 0;
    const ExactDecimal shares = DecimalOf(holding.shares);
    const ExactDecimal totalShares = DecimalOf(year.totalShares);
    const ExactDecimal percent = DecimalOf(holding.maintenancePercent);
    if (shares.units == 0 || percent.units == 0) return 0;
    Fraction part;
    part.Multiply(shares, totalShares);
    part.Multiply(holding.daysOccupied, year.daysInYear);
    part.Multiply(percent, ExactDecimal{.units = 100, .scale = 0});
    // Ten-thousandths to cents.
    part.Multiply(total, 100);
    // The only rounding of the calculation. With a total of 100,000,000 (10,000.00), 250 of 1,000
    // shares, the full year and 100 percent, the fraction comes to 250,000 cents, and the next
    // line makes that 25,000,000 ten-thousandths.
    const Wide cents = RoundHalfEven(part.numerator, part.denominator);
    const Wide amount = Times(cents, 100);
    if (amount > INT64_MAX || amount < INT64_MIN) TooLarge();
    return static_cast<int64_t>(amount);
}

int32_t DaysOccupied(double from, double to, bool isVoid) {
    if (isVoid) return 0;
    // The floor drops any time of day. January 1 to December 31, 2023 gives 365; a period that
    // ends before it starts gives 0 or less, which ApportionedAmount treats as no occupancy.
    return static_cast<int32_t>(std::floor(to)) - static_cast<int32_t>(std::floor(from)) + 1;
}

} // namespace forms::mortgage

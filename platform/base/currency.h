// The program's money value: a fixed-point amount with four decimal places,
// held as a count of ten-thousandths in a 64-bit integer (the same scaling as
// a currency column and Variant::FromCurrency). Arithmetic on money
// stays in integers; a binary floating-point number enters only through
// FromDouble, which rounds it once to four decimals.
// A plain value type; safe from any thread.
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

class Currency {
public:
    // Ten-thousandths in one unit (one dollar).
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;

    // The amount of `tenThousandths` / 10,000.
    static constexpr Currency FromScaled(int64_t tenThousandths) { return Currency(tenThousandths); }

    // The amount of `cents` / 100. The caller keeps `cents` within
    // ±922,337,203,685,477 (the range of the scaled value).
    static constexpr Currency FromCents(int64_t cents) { return Currency(cents * 100); }

    // `value` rounded to four decimals, halves to the even neighbour (as the
    // platform converts a floating value to currency): -98.765 is -987,650
    // ten-thousandths. Raises EInvalidOp for a NaN and
    // EOverflow for a value beyond ±922,337,203,685,477.5807.
    static Currency FromDouble(double value);

    // The count of ten-thousandths.
    constexpr int64_t Scaled() const { return scaled_; }

    // The amount as a floating value (for display and computations that are
    // not money); exact for amounts up to 2^53 ten-thousandths.
    double ToDouble() const { return static_cast<double>(scaled_) / kScale; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(int64_t scaled) : scaled_(scaled) {}

    int64_t scaled_ = 0;
};

} // namespace platform

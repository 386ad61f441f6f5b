// DecimalNumber: a number held as its decimal digits, for printing amounts
// exactly. Integers and currency amounts (ten-thousandths) convert without
// loss; a binary floating-point value enters once, through its text with 15
// significant digits. Rounding to a number of decimals works on the digits
// (halves away from zero), so 0.125 rounds to 0.13 and 1234567.891 to
// 1234567.89 whatever the binary value would have done.
//
// A plain value type; safe from any thread.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <string>

namespace report {

class DecimalNumber {
public:
    DecimalNumber() = default;

    static DecimalNumber FromInteger(int64_t value);
    // `scaled` / 10^`decimals` (decimals 0..18).
    static DecimalNumber FromScaled(int64_t scaled, int decimals);
    static DecimalNumber FromCurrency(platform::Currency value);
    // `value` with 15 significant digits. Raises platform::EInvalidOp for
    // a NaN or an infinity.
    static DecimalNumber FromDouble(double value);

    // True for a value below zero (never for zero).
    bool Negative() const { return negative_; }
    bool IsZero() const { return integer_.empty() && fraction_.find_first_not_of('0') == std::string::npos; }
    // The digits before the point without leading zeros ("" for a value
    // below 1), and the digits after it (trailing zeros kept as given).
    const std::string& IntegerDigits() const { return integer_; }
    const std::string& FractionDigits() const { return fraction_; }

    // The value rounded to at most `decimals` digits after the point,
    // halves away from zero; a value that rounds to zero loses its sign.
    DecimalNumber Rounded(int decimals) const;
    // The magnitude, without the sign.
    DecimalNumber Abs() const;

    // "-1234.5", "0", "0.25": no grouping, no trailing zeros.
    std::string PlainText() const;

private:
    // Drops leading zeros of the integer part, and the sign of a zero.
    void Normalize();

    bool negative_ = false;
    std::string integer_;
    std::string fraction_;
};

} // namespace report

// Decimal text of floating-point numbers as the platform prints them.
// Pure functions; safe from any thread. The decimal separator is a parameter
// so that callers decide between the fixed "." and a display setting.
#pragma once

#include <string>

namespace platform {

// The shortest text with at most `precision` significant digits: fixed
// notation when the value has at most `precision` digits before the point
// and is at least 0.0001 in magnitude, else scientific ("1.5E20", "1E-5").
// Trailing zeros and a bare point are dropped. NaN and infinities print as
// "NAN", "INF" and "-INF".
std::string FloatToTextGeneral(long double value, int precision, char decimalSeparator = '.');

// Fixed notation with exactly `decimals` digits after the point.
std::string FloatToTextFixed(long double value, int decimals, char decimalSeparator = '.');

// Scientific notation "d.ddddE+ddd" with `precision` significant digits and
// at least `exponentDigits` exponent digits.
std::string FloatToTextExponent(long double value, int precision, int exponentDigits,
                                char decimalSeparator = '.');

// Fixed notation with `decimals` digits and "," between thousands.
std::string FloatToTextNumber(long double value, int decimals, char decimalSeparator = '.',
                              char thousandSeparator = ',');

} // namespace platform

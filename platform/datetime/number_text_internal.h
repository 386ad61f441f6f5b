// Shared by the text readers of this directory (number_text.cpp,
// currency_text.cpp, date_time_parse.cpp): the syntax of decimal number text
// and the error for text that does not read. Not for callers outside
// platform/datetime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

// A decimal number as read: (-1)^negative × digits × 10^exponent, `digits`
// without leading zeros (empty for zero).
struct DecimalText {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
};

// Reads blanks, an optional sign, digits with at most one `decimalSeparator`
// among them (at least one digit in all), an optional exponent "E"/"e" with
// an optional sign and at least one digit, and blanks. Returns false for any
// other text. Exponents beyond ±1000000 are held at that bound, which is far
// outside every type's range.
bool ParseDecimalText(std::string_view text, char decimalSeparator, DecimalText& out);

// Raises EConvertError "'<text>' is not a valid <what>".
[[noreturn]] void RaiseNotValid(std::string_view text, std::string_view what);

} // namespace platform::detail

// A currency amount (64-bit ten-thousandths) written as text straight into a
// caller's character buffer, for writers of long files that build each line
// in one reused buffer. The text is CurrToStr's (number_text.h): plain
// decimal digits, "-" when negative, no grouping, the decimal separator
// given, no trailing zeros in the fraction ("12.5", "-0.0001", "0").
//
// Pure function; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Room enough for the longest amount, "-922337203685477.5808".
inline constexpr size_t kCurrCharsSize = 24;

// Writes the text of `scaled` from `out` (kCurrCharsSize bytes of room) and
// answers the end of what it wrote; no terminating zero.
char* CurrToChars(char* out, int64_t scaled, char decimalSeparator);

} // namespace platform

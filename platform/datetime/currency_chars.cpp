// Currency amounts written into a character buffer (see currency_chars.h).
#include "platform/datetime/currency_chars.h"

#include <charconv>

namespace platform {

char* CurrToChars(char* out, int64_t scaled, char decimalSeparator) {
    constexpr uint64_t kScale = 10000;
    const bool negative = scaled < 0;
    // The magnitude of the most negative amount still fits an unsigned value.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    if (negative) *out++ = '-';
    out = std::to_chars(out, out + kCurrCharsSize, magnitude / kScale).ptr;
    auto fraction = static_cast<unsigned>(magnitude % kScale);
    if (fraction == 0) return out;
    *out++ = decimalSeparator;
    char digits[4];
    for (int i = 3; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int kept = 4;
    while (digits[kept - 1] == '0') --kept;
    for (int i = 0; i < kept; ++i) *out++ = digits[i];
    return out;
}

} // namespace platform

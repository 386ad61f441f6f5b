// Currency amounts (64-bit ten-thousandths) as text (see number_text.h).
// Reading is exact decimal arithmetic on the digits, never binary floating
// point, so that "0.00005" rounds to 0.0001 and "1234567.89125" to
// 1234567.8913.
#include "platform/datetime/number_text.h"

#include "platform/base/exception.h"
#include "platform/datetime/number_text_internal.h"

#include <cstddef>

namespace platform {
namespace {

constexpr int kScaleDigits = 4; // ten-thousandths

} // namespace

std::string CurrToStr(int64_t scaled, const TFormatSettings& fs) {
    const bool negative = scaled < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        int digits = kScaleDigits;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        std::string text = std::to_string(fraction);
        out += fs.DecimalSeparator;
        out.append(static_cast<size_t>(digits) - text.size(), '0');
        out += text;
    }
    return out;
}

bool TryStrToCurr(std::string_view text, int64_t& value, const TFormatSettings& fs) {
    detail::DecimalText d;
    if (!detail::ParseDecimalText(text, fs.DecimalSeparator, d)) return false;
    if (d.digits.empty()) {
        value = 0;
        return true;
    }
    // scaled = digits × 10^shift; keep the whole part, round on the first
    // dropped digit (halves away from zero).
    const int64_t shift = d.exponent + kScaleDigits;
    const auto length = static_cast<int64_t>(d.digits.size());
    const int64_t kept = length + shift; // digits before the scaled point
    if (kept > 19) return false;         // at least 10^19: beyond 64 bits
    uint64_t magnitude = 0; // below 10^19 + 1, so it cannot wrap
    for (int64_t k = 0; k < kept; ++k) {
        const uint64_t digit = k < length ? static_cast<uint64_t>(d.digits[static_cast<size_t>(k)] - '0') : 0;
        magnitude = magnitude * 10 + digit;
    }
    if (kept >= 0 && kept < length && d.digits[static_cast<size_t>(kept)] >= '5') ++magnitude;
    const uint64_t max = d.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > max) return false;
    value = d.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

int64_t StrToCurr(std::string_view text, const TFormatSettings& fs) {
    int64_t value = 0;
    if (!TryStrToCurr(text, value, fs)) {
        std::string message = "'";
        message += text;
        message += "' is not a valid floating point value";
        throw EConvertError(message);
    }
    return value;
}

} // namespace platform

// DecimalNumber: conversions into decimal digits and rounding on them.
#include "report/decimal_number.h"

#include "platform/base/exception.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace report {

namespace {

// The decimal digits of a magnitude.
std::string MagnitudeDigits(uint64_t magnitude) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    return std::string(buffer, result.ptr);
}

uint64_t Magnitude(int64_t value) {
    // Unsigned arithmetic keeps INT64_MIN's magnitude exact.
    return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

} // namespace

DecimalNumber DecimalNumber::FromInteger(int64_t value) { return FromScaled(value, 0); }

DecimalNumber DecimalNumber::FromScaled(int64_t scaled, int decimals) {
    DecimalNumber number;
    number.negative_ = scaled < 0;
    std::string digits = MagnitudeDigits(Magnitude(scaled));
    const size_t places = decimals > 0 ? static_cast<size_t>(decimals) : 0;
    if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
    number.integer_ = digits.substr(0, digits.size() - places);
    number.fraction_ = digits.substr(digits.size() - places);
    number.Normalize();
    return number;
}

DecimalNumber DecimalNumber::FromCurrency(platform::Currency value) { return FromScaled(value.Scaled(), 4); }

DecimalNumber DecimalNumber::FromDouble(double value) {
    if (!std::isfinite(value)) throw platform::EInvalidOp();
    // "d.dddddddddddddde±x": 15 significant digits, whatever the locale.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    DecimalNumber number;
    if (!mantissa.empty() && mantissa.front() == '-') {
        number.negative_ = true;
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // The point stands after the first digit, moved by the exponent.
    const int point = 1 + exponent;
    if (point <= 0) {
        number.fraction_ = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        number.integer_ = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        number.integer_ = digits.substr(0, static_cast<size_t>(point));
        number.fraction_ = digits.substr(static_cast<size_t>(point));
    }
    const size_t lastDigit = number.fraction_.find_last_not_of('0');
    number.fraction_.resize(lastDigit == std::string::npos ? 0 : lastDigit + 1);
    number.Normalize();
    return number;
}

DecimalNumber DecimalNumber::Rounded(int decimals) const {
    const size_t keep = decimals > 0 ? static_cast<size_t>(decimals) : 0;
    if (fraction_.size() <= keep) return *this;
    DecimalNumber rounded = *this;
    const bool up = fraction_[keep] >= '5';
    rounded.fraction_.resize(keep);
    if (up) {
        // Carry from the last kept digit towards the integer part.
        std::string digits = rounded.integer_ + rounded.fraction_;
        size_t i = digits.size();
        for (; i > 0; --i) {
            if (digits[i - 1] != '9') {
                ++digits[i - 1];
                break;
            }
            digits[i - 1] = '0';
        }
        if (i == 0) digits.insert(digits.begin(), '1');
        rounded.integer_ = digits.substr(0, digits.size() - keep);
        rounded.fraction_ = digits.substr(digits.size() - keep);
    }
    rounded.Normalize();
    return rounded;
}

DecimalNumber DecimalNumber::Abs() const {
    DecimalNumber magnitude = *this;
    magnitude.negative_ = false;
    return magnitude;
}

std::string DecimalNumber::PlainText() const {
    std::string text = negative_ ? "-" : "";
    text += integer_.empty() ? "0" : integer_;
    const size_t lastDigit = fraction_.find_last_not_of('0');
    if (lastDigit != std::string::npos) text += "." + fraction_.substr(0, lastDigit + 1);
    return text;
}

void DecimalNumber::Normalize() {
    const size_t first = integer_.find_first_not_of('0');
    integer_.erase(0, first == std::string::npos ? integer_.size() : first);
    if (IsZero()) negative_ = false;
}

} // namespace report

// Integers, floating-point numbers and booleans as text (see number_text.h).
#include "platform/datetime/number_text.h"

#include "platform/base/exception.h"
#include "platform/base/float_text.h"
#include "platform/datetime/number_text_internal.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace platform {
namespace {

// Converts integers, floating-point numbers and booleans to text and back. The integer readers
// share ParseInteger, which does its range checks before each multiplication or shift;
// floating-point text goes through detail::ParseDecimalText and is then rebuilt in a form
// std::from_chars accepts. The Try functions do the reading and write the result only on success,
// while the Str functions wrap them and turn false into an EConvertError.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an integer of `bits` (32 or 64) bits as StrToInt describes.
bool ParseInteger(std::string_view text, int bits, int64_t& value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    bool hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        i += 1;
    } else if (n - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return false;

    // Shifting a 64-bit one by 64 is undefined, so the full width gets its mask separately.
    const uint64_t widthMask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    uint64_t magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0) return false;
            // Tested before the shift: at 32 bits the bound is 0x0FFFFFFF, so a ninth significant
            // digit is refused, while leading zeros are accepted in any number.
            if (magnitude > (widthMask >> 4)) return false; // more bits than the width holds
            magnitude = magnitude << 4 | static_cast<uint64_t>(digit);
        }
        // The digits are the bit pattern; a sign negates it within the width.
        if (negative) magnitude = (0 - magnitude) & widthMask;
        // The 32-bit pattern passes through int32_t to extend its sign; without that, "$FFFFFFFF"
        // would become 4294967295 instead of -1.
        value = bits == 64 ? static_cast<int64_t>(magnitude)
                           : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
        return true;
    }

    // The negative side reaches one further: at 32 bits the limit is 2147483647, or 2147483648
    // after a minus sign.
    const uint64_t limit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Equivalent to magnitude * 10 + digit > limit, but cannot overflow. With limit 2147483647
        // and magnitude 214748364, a 7 passes (2147483640 / 10 = 214748364) and an 8 fails
        // (2147483639 / 10 = 214748363).
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating while still unsigned lets the lowest 64-bit value through, whose magnitude has no
    // positive int64_t counterpart.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

} // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }

bool TryStrToInt(std::string_view text, int32_t& value) {
    int64_t v = 0;
    if (!ParseInteger(text, 32, v)) return false;
    // Lossless, because ParseInteger has already held the value to 32 bits.
    value = static_cast<int32_t>(v);
    return true;
}

bool TryStrToInt64(std::string_view text, int64_t& value) { return ParseInteger(text, 64, value); }

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) detail::RaiseNotValid(text, "integer value");
    return value;
}

int64_t StrToInt64(std::string_view text) {
    int64_t value = 0;
    if (!TryStrToInt64(text, value)) detail::RaiseNotValid(text, "integer value");
    return value;
}

std::string FloatToStr(long double value, const TFormatSettings& fs) {
    return FloatToTextGeneral(value, 15, fs.DecimalSeparator);
}

bool TryStrToFloat(std::string_view text, long double& value, char decimalSeparator) {
    detail::DecimalText d;
    if (!detail::ParseDecimalText(text, decimalSeparator, d)) return false;
    // Zero has no digits, and an exponent alone would not parse below.
    if (d.digits.empty()) {
        value = 0;
        return true;
    }
    // Plain "<digits>e<exponent>" is read by the locale-independent
    // std::from_chars.
    std::string plain = d.negative ? "-" : "";
    // The separator is already folded into the exponent: "-12.50" becomes "-1250e-2".
    plain += d.digits;
    plain += 'e';
    plain += std::to_string(d.exponent);
    long double result = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    if (ec == std::errc::result_out_of_range) {
        // The exponent of the leading digit tells overflow from underflow.
        if (d.exponent + static_cast<int64_t>(d.digits.size()) - 1 >= 0) return false;
        value = 0;
        return true;
    }
    if (ec != std::errc() || end != plain.data() + plain.size()) return false;
    value = result;
    return true;
}

long double StrToFloat(std::string_view text, char decimalSeparator) {
    long double value = 0;
    if (!TryStrToFloat(text, value, decimalSeparator)) detail::RaiseNotValid(text, "floating point value");
    return value;
}

std::string BoolToStr(bool value, bool useBoolStrs, const TFormatSettings& fs) {
    if (useBoolStrs) return value ? fs.TrueBoolStr : fs.FalseBoolStr;
    return value ? "-1" : "0";
}

} // namespace platform

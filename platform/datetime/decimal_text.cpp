// The syntax of decimal number text (see number_text_internal.h).
#include "platform/datetime/number_text_internal.h"

#include "platform/base/exception.h"

#include <cstddef>
#include <string>

namespace platform::detail {
namespace {

// Splits decimal number text into a sign, significant digits and a power of ten without converting
// to a numeric type, so no precision is lost here. ParseDecimalText makes one left-to-right scan
// and accepts the text only when the scan reaches its end. It reports bad text by returning false;
// RaiseNotValid builds the exception for callers that want one.
constexpr int64_t kExponentBound = 1000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool ParseDecimalText(std::string_view text, char decimalSeparator, DecimalText& out) {
    out = DecimalText{};
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';

    bool anyDigit = false;
    bool afterPoint = false;
    int64_t fractionDigits = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (afterPoint) ++fractionDigits;
            // Leading zeros are dropped but still count as fraction digits: "0.050" leaves digits
            // "50" with three fraction digits, so the exponent becomes -3.
            if (c != '0' || !out.digits.empty()) out.digits += c;
        } else if (c == decimalSeparator && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;

    int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == n || !IsDigit(text[i])) return false;
        // Past the bound, digits are consumed but no longer added, so a long exponent cannot
        // overflow.
        for (; i < n && IsDigit(text[i]); ++i)
            if (exponent < kExponentBound) exponent = exponent * 10 + (text[i] - '0');
        if (exponent > kExponentBound) exponent = kExponentBound;
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;

    if (out.digits.empty()) {
        // "-0" reads as plain zero.
        out.negative = false;
        return true;
    }
    out.exponent = exponent - fractionDigits;
    return true;
}

} // namespace platform::detail

namespace platform::detail {

void RaiseNotValid(std::string_view text, std::string_view what) {
    std::string message = "'";
    message += text;
    message += "' is not a valid ";
    message += what;
    throw EConvertError(message);
}

} // namespace platform::detail

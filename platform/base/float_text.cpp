// Decimal text of floating-point numbers (see float_text.h).
#include "platform/base/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

bool SpecialText(long double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NAN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

// Splits a value into its sign, `precision` significant decimal digits
// (correctly rounded) and the decimal exponent of the first digit.
struct Digits {
    bool negative = false;
    std::string digits; // exactly `precision` digits, or "0" for zero
    int exponent = 0;
};

Digits Decompose(long double value, int precision) {
    Digits d;
    if (precision < 1) precision = 1;
    if (precision > 21) precision = 21;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, value);
    std::string_view text(buf);
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') d.digits += c;
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.exponent = 0;
        d.negative = false;
    }
    return d;
}

void TrimZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

} // namespace

std::string FloatToTextGeneral(long double value, int precision, char decimalSeparator) {
    std::string out;
    if (SpecialText(value, out)) return out;
    Digits d = Decompose(value, precision);
    TrimZeros(d.digits);
    if (d.negative) out += '-';
    const int count = static_cast<int>(d.digits.size());
    if (d.digits == "0") return "0";
    if (d.exponent + 1 <= precision && d.exponent >= -4) {
        if (d.exponent < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<size_t>(-d.exponent - 1), '0');
            out += d.digits;
        } else if (count <= d.exponent + 1) {
            out += d.digits;
            out.append(static_cast<size_t>(d.exponent + 1 - count), '0');
        } else {
            out += d.digits.substr(0, static_cast<size_t>(d.exponent + 1));
            out += decimalSeparator;
            out += d.digits.substr(static_cast<size_t>(d.exponent + 1));
        }
        return out;
    }
    out += d.digits[0];
    if (count > 1) {
        out += decimalSeparator;
        out += d.digits.substr(1);
    }
    out += 'E';
    if (d.exponent < 0) out += '-';
    out += std::to_string(std::abs(d.exponent));
    return out;
}

std::string FloatToTextFixed(long double value, int decimals, char decimalSeparator) {
    std::string out;
    if (SpecialText(value, out)) return out;
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return FloatToTextExponent(value, 15, 3, decimalSeparator);
    out.assign(buf, static_cast<size_t>(n));
    if (out == "-0" || (out.rfind("-0.", 0) == 0 && out.find_first_not_of("-0.") == std::string::npos))
        out.erase(0, 1);
    for (char& c : out)
        if (c == '.') c = decimalSeparator;
    return out;
}

std::string FloatToTextExponent(long double value, int precision, int exponentDigits, char decimalSeparator) {
    std::string out;
    if (SpecialText(value, out)) return out;
    Digits d = Decompose(value, precision);
    if (d.negative) out += '-';
    if (d.digits == "0") d.digits.assign(static_cast<size_t>(precision < 1 ? 1 : precision), '0');
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += decimalSeparator;
        out += d.digits.substr(1);
    }
    out += 'E';
    out += d.exponent < 0 ? '-' : '+';
    std::string exp = std::to_string(std::abs(d.exponent));
    if (static_cast<int>(exp.size()) < exponentDigits)
        exp.insert(0, static_cast<size_t>(exponentDigits) - exp.size(), '0');
    out += exp;
    return out;
}

std::string FloatToTextNumber(long double value, int decimals, char decimalSeparator, char thousandSeparator) {
    std::string fixed = FloatToTextFixed(value, decimals, '.');
    if (fixed.empty() || !(fixed[0] == '-' || (fixed[0] >= '0' && fixed[0] <= '9'))) return fixed;
    const bool negative = fixed[0] == '-';
    std::string body = negative ? fixed.substr(1) : fixed;
    const auto point = body.find('.');
    std::string whole = body.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += thousandSeparator;
        grouped += whole[i];
    }
    std::string out;
    if (negative) out.push_back('-');
    out += grouped;
    if (point != std::string::npos) {
        out += decimalSeparator;
        out += body.substr(point + 1);
    }
    return out;
}

} // namespace platform

// FormatNumberMask: the FormatFloat-style masks of report numbers, worked
// on decimal digits so that amounts print exactly.
#include "report/number_mask.h"

#include <vector>

namespace report {

namespace {

// The sections of a mask, split at the ";" outside quotes (at most three).
std::vector<std::string_view> MaskSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
            if (sections.size() == 2) break;
        }
    }
    sections.push_back(mask.substr(start));
    if (sections.size() == 3) {
        // A third section ends at a further ";" of its own.
        std::string_view& zero = sections[2];
        quote = 0;
        for (size_t i = 0; i < zero.size(); ++i) {
            const char c = zero[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ';') {
                zero = zero.substr(0, i);
                break;
            }
        }
    }
    return sections;
}

// What a section asks of the number: its placeholders on both sides of
// the point and whether thousands are separated.
struct SectionShape {
    int IntegerPlaceholders = 0;
    // Integer digits printed at least: from the first "0" before the point.
    int MinIntegerDigits = 0;
    int MinDecimals = 0;
    int MaxDecimals = 0;
    bool Thousands = false;
};

SectionShape ShapeOf(std::string_view section) {
    SectionShape shape;
    bool afterPoint = false;
    int firstZero = -1;
    char quote = 0;
    for (char c : section) {
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '.': afterPoint = true; break;
        case ',': shape.Thousands = true; break;
        case '0':
        case '#':
            if (afterPoint) {
                ++shape.MaxDecimals;
                if (c == '0') shape.MinDecimals = shape.MaxDecimals;
            } else {
                if (c == '0' && firstZero < 0) firstZero = shape.IntegerPlaceholders;
                ++shape.IntegerPlaceholders;
            }
            break;
        default: break;
        }
    }
    if (firstZero >= 0) shape.MinIntegerDigits = shape.IntegerPlaceholders - firstZero;
    return shape;
}

// Writes the integer digits of `digits` (already padded to the digits to
// print) from position `from` down to `to` (positions count from the units
// at 0), with the thousands separators that follow them.
void PutIntegerDigits(std::string& out, const std::string& digits, int from, int to, bool thousands) {
    const int count = static_cast<int>(digits.size());
    for (int position = from; position >= to; --position) {
        if (position >= count) continue;
        out += digits[static_cast<size_t>(count - 1 - position)];
        if (thousands && position > 0 && position % 3 == 0) out += ',';
    }
}

// `magnitude` (rounded for the section) written by one section.
std::string FormatSection(std::string_view section, const SectionShape& shape, const DecimalNumber& magnitude) {
    std::string integer = magnitude.IntegerDigits();
    if (static_cast<int>(integer.size()) < shape.MinIntegerDigits)
        integer.insert(0, static_cast<size_t>(shape.MinIntegerDigits) - integer.size(), '0');
    const int integerCount = static_cast<int>(integer.size());

    // Decimals printed: the number's own (trailing zeros dropped) within
    // the placeholders, at least the "0" ones.
    std::string fraction = magnitude.FractionDigits();
    const size_t lastDigit = fraction.find_last_not_of('0');
    int decimals = lastDigit == std::string::npos ? 0 : static_cast<int>(lastDigit) + 1;
    if (decimals > shape.MaxDecimals) decimals = shape.MaxDecimals;
    if (decimals < shape.MinDecimals) decimals = shape.MinDecimals;
    fraction.resize(static_cast<size_t>(decimals), '0');

    std::string out;
    bool afterPoint = false;
    bool integerWritten = false;
    int integerIndex = 0;
    int fractionIndex = 0;
    char quote = 0;
    auto writeAllIntegers = [&] {
        if (integerWritten) return;
        PutIntegerDigits(out, integer, integerCount - 1, 0, shape.Thousands);
        integerWritten = true;
    };
    for (char c : section) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case ',': break;
        case '.':
            if (afterPoint) break;
            afterPoint = true;
            // Without placeholders before the point the integer digits
            // stand here.
            if (shape.IntegerPlaceholders == 0) writeAllIntegers();
            if (decimals > 0) out += '.';
            break;
        case '0':
        case '#':
            if (afterPoint) {
                if (fractionIndex < decimals) out += fraction[static_cast<size_t>(fractionIndex)];
                ++fractionIndex;
            } else {
                // Placeholder k stands for position P-1-k; the first one
                // also takes every digit beyond the placeholders.
                const int position = shape.IntegerPlaceholders - 1 - integerIndex;
                const int from = integerIndex == 0 ? integerCount - 1 : position;
                PutIntegerDigits(out, integer, from, position, shape.Thousands);
                ++integerIndex;
                if (integerIndex == shape.IntegerPlaceholders) integerWritten = true;
            }
            break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace

std::string FormatNumberMask(std::string_view mask, const DecimalNumber& value) {
    if (mask.empty()) return value.PlainText();
    const std::vector<std::string_view> sections = MaskSections(mask);
    auto sectionOr = [&](size_t index) {
        return index < sections.size() && !sections[index].empty() ? sections[index] : sections[0];
    };

    const bool negative = value.Negative();
    std::string_view section = negative ? sectionOr(1) : (value.IsZero() ? sectionOr(2) : sections[0]);
    SectionShape shape = ShapeOf(section);
    DecimalNumber magnitude = value.Abs().Rounded(shape.MaxDecimals);
    bool sign = negative && (sections.size() < 2 || sections[1].empty());
    if (magnitude.IsZero() && !value.IsZero()) {
        // Zero once rounded: the zero section, without a sign.
        section = sectionOr(2);
        shape = ShapeOf(section);
        magnitude = DecimalNumber();
        sign = false;
    }
    std::string text = FormatSection(section, shape, magnitude);
    return sign ? "-" + text : text;
}

} // namespace report

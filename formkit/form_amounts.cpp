// Amount pictures and the zero rules of printed amounts (form_amounts.h).
#include "formkit/form_amounts.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>

namespace formkit {
namespace {

// What one section of a picture asks for.
struct AmountSection {
    std::string_view text;
    int intPlaces = 0;       // "0" and "#" before the point
    int firstIntZero = -1;   // index among them of the first "0"
    int fracPlaces = 0;      // "0" and "#" after the point
    int lastFracZero = -1;   // index among them of the last "0"
    bool grouped = false;    // a "," asks for thousands separators
};

// A picture's sections (positive; negative; zero), at most three: the
// run formats an amount per box of every return, so they are kept without
// an allocation.
struct AmountSections {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
};

AmountSections AmountSplitSections(std::string_view format) {
    AmountSections sections;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.count < 2) {
            sections.parts[sections.count++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    sections.parts[sections.count++] = format.substr(start);
    return sections;
}

AmountSection AmountParseSection(std::string_view text) {
    AmountSection section;
    section.text = text;
    char quote = 0;
    bool afterPoint = false;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            section.grouped = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (c == '0') section.lastFracZero = section.fracPlaces;
                ++section.fracPlaces;
            } else {
                if (c == '0' && section.firstIntZero < 0) section.firstIntZero = section.intPlaces;
                ++section.intPlaces;
            }
        }
    }
    return section;
}

int64_t AmountPowerOfTen(int n) {
    int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The absolute amount rounded to `decimals`: its whole part and its
// fraction digits.
struct AmountDigits {
    uint64_t whole = 0;
    std::string fraction;
};

AmountDigits AmountRound(uint64_t scaledAbs, int decimals) {
    AmountDigits digits;
    const int kept = decimals < 4 ? decimals : 4;
    const uint64_t unit = static_cast<uint64_t>(AmountPowerOfTen(4 - kept));
    const uint64_t rounded = (scaledAbs + unit / 2) / unit;
    const uint64_t scale = static_cast<uint64_t>(AmountPowerOfTen(kept));
    digits.whole = rounded / scale;
    std::string fraction = std::to_string(rounded % scale);
    if (kept > 0) digits.fraction = std::string(static_cast<std::size_t>(kept) - fraction.size(), '0') + fraction;
    digits.fraction.append(static_cast<std::size_t>(decimals - kept), '0');
    return digits;
}

std::string AmountWriteSection(const AmountSection& section, const AmountDigits& digits) {
    std::string whole = digits.whole == 0 ? std::string() : std::to_string(digits.whole);
    const int minimum = section.firstIntZero >= 0 ? section.intPlaces - section.firstIntZero : 0;
    if (static_cast<int>(whole.size()) < minimum)
        whole.insert(0, static_cast<std::size_t>(minimum) - whole.size(), '0');
    // Fraction digits written: the forced ones, and the significant ones.
    int fractionShown = section.lastFracZero + 1;
    for (int i = static_cast<int>(digits.fraction.size()) - 1; i >= fractionShown; --i) {
        if (digits.fraction[static_cast<std::size_t>(i)] != '0') {
            fractionShown = i + 1;
            break;
        }
    }
    const int wholeSize = static_cast<int>(whole.size());
    std::string out;
    out.reserve(section.text.size() + whole.size() + 4);
    const auto writeWholeDigit = [&](int position) {
        out += whole[static_cast<std::size_t>(position)];
        const int left = wholeSize - 1 - position;
        if (section.grouped && left > 0 && left % 3 == 0) out += ',';
    };
    int intIndex = 0;
    int fracIndex = 0;
    bool pointWritten = false;
    char quote = 0;
    for (const char c : section.text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            // Only asks for grouping.
        } else if (c == '.' && !pointWritten) {
            pointWritten = true;
            if (section.intPlaces == 0)
                for (int p = 0; p < wholeSize; ++p) writeWholeDigit(p);
            if (fractionShown > 0) out += '.';
        } else if ((c == '0' || c == '#') && !pointWritten) {
            const int position = wholeSize - section.intPlaces + intIndex;
            if (intIndex == 0)
                for (int p = 0; p < position; ++p) writeWholeDigit(p);
            if (position >= 0) writeWholeDigit(position);
            ++intIndex;
        } else if (c == '0' || c == '#') {
            if (fracIndex < fractionShown) out += digits.fraction[static_cast<std::size_t>(fracIndex)];
            ++fracIndex;
        } else if (c != '.') {
            out += c;
        }
    }
    if (!pointWritten && section.intPlaces == 0)
        for (int p = 0; p < wholeSize; ++p) writeWholeDigit(p);
    return out;
}

bool AmountIsSuppressedZero(const AmountZeroRules& rules, platform::Currency amount) {
    return amount.Scaled() == 0 && rules.SuppressZero && !rules.PrintCorrected;
}

} // namespace

std::string FormatAmountPicture(std::string_view format, platform::Currency amount) {
    const AmountSections split = AmountSplitSections(format);
    const std::span<const std::string_view> sections(split.parts.data(), split.count);
    const int64_t scaled = amount.Scaled();
    const bool negative = scaled < 0;
    const uint64_t scaledAbs = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);

    AmountSection section = AmountParseSection(sections[0]);
    bool minus = negative;
    if (negative && sections.size() > 1 && !sections[1].empty()) {
        section = AmountParseSection(sections[1]);
        minus = false;
    }
    AmountDigits digits = AmountRound(scaledAbs, section.fracPlaces);
    const bool zero = digits.whole == 0 && digits.fraction.find_first_not_of('0') == std::string::npos;
    if (zero) {
        minus = false;
        if (sections.size() > 2 && !sections[2].empty()) {
            section = AmountParseSection(sections[2]);
            digits = AmountRound(0, section.fracPlaces);
        }
    }
    std::string text = AmountWriteSection(section, digits);
    if (minus) text.insert(0, 1, '-');
    return text;
}

AmountZeroRules ZeroRulesOf(const datamodel::ProgramValues& program) {
    return AmountZeroRules{.SuppressZero = program.PrefSuppressZero, .PrintCorrected = program.PrintCorrected};
}

std::string FormatAmount(const AmountZeroRules& rules, std::string_view format, platform::Currency amount) {
    if (AmountIsSuppressedZero(rules, amount)) return {};
    return datamodel::SuppressLeadingZeros(FormatAmountPicture(format, amount));
}

std::string FormatAmount(const datamodel::ProgramValues& program, std::string_view format,
                         platform::Currency amount) {
    return FormatAmount(ZeroRulesOf(program), format, amount);
}

std::string FormatAmountEx(const AmountZeroRules& rules, std::string_view format, bool showZero,
                           platform::Currency amount) {
    if (!showZero && AmountIsSuppressedZero(rules, amount)) return {};
    return datamodel::SuppressLeadingZeros(FormatAmountPicture(format, amount));
}

std::string FormatAmountEx(const datamodel::ProgramValues& program, std::string_view format, bool showZero,
                           platform::Currency amount) {
    return FormatAmountEx(ZeroRulesOf(program), format, showZero, amount);
}

std::string FormatAmountIfEither(std::string_view format, platform::Currency other, platform::Currency amount) {
    if (amount.Scaled() == 0 && other.Scaled() == 0) return {};
    return datamodel::SuppressLeadingZeros(FormatAmountPicture(format, amount));
}

} // namespace formkit

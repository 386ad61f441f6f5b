// Amount pictures and the zero rules of printed amounts (form_amounts.h).
#include "formkit/description/form_amounts.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>

namespace formkit {
namespace {

using Section = AmountPicture::Section;

// Where a picture's sections (positive; negative; zero) lie in it: at most
// three, kept without an allocation.
struct AmountSectionSpans {
    // Views into the format passed to AmountSplitSections, so they last only as long as that text
    // does.
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
};

// Walks the format once and cuts at each ";" outside quotes. A quote ends only at its own kind, so
// a single quote between double quotes is plain text, and an unclosed quote runs to the end.
AmountSectionSpans AmountSplitSections(std::string_view format) {
    AmountSectionSpans sections;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.count < 2) {
            // Only two cuts are made, so a further ";" stays in the third section as text:
            // "a;b;c;d" gives "a", "b" and "c;d".
            sections.parts[sections.count++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    // The rest of the format is added even when it is empty, so there are one to three sections
    // and section 0 exists for any format.
    sections.parts[sections.count++] = format.substr(start);
    return sections;
}

// Reads the section `text` of `format`.
Section AmountParseSection(std::string_view format, std::string_view text) {
    Section section;
    // `text` must be a view into `format`. An offset is kept instead of a pointer, so a Section
    // stays right when an AmountPicture and its string are copied.
    section.begin = static_cast<uint32_t>(text.data() - format.data());
    section.size = static_cast<uint32_t>(text.size());
    char quote = 0;
    bool afterPoint = false;
    bool plain = true;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            plain = false;
        } else if (c == '.') {
            // Later digits still count as fraction places; the character loop of
            // AmountWriteSection drops the second point.
            if (afterPoint) plain = false;
            afterPoint = true;
        } else if (c == ',') {
            section.grouped = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                // The index is taken before the count goes up: "0.0#" ends with lastFracZero 0 and
                // fracPlaces 2.
                if (c == '0') section.lastFracZero = section.fracPlaces;
                ++section.fracPlaces;
            } else {
                // Only the first "0" is noted, since every place after it is forced too: "#,##0"
                // gives firstIntZero 3 of 4 intPlaces.
                if (c == '0' && section.firstIntZero < 0) section.firstIntZero = section.intPlaces;
                ++section.intPlaces;
            }
        } else {
            plain = false;
        }
    }
    // An empty section stays plain with no places: it writes the amount rounded to a whole number,
    // and nothing for zero.
    section.plain = plain;
    return section;
}

constexpr uint64_t AmountPowerOfTen(int n) {
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The absolute amount rounded to `decimals`: its whole part and its
// fraction digits. Only the first four fraction digits can be other than
// "0" (the amount is kept in ten-thousandths); the rest are zeros.
struct AmountDigits {
    uint64_t whole = 0;
    std::array<char, 4> fraction{};
    int kept = 0; // fraction digits in `fraction`; any beyond are "0"

    char Fraction(int index) const { return index < kept ? fraction[static_cast<std::size_t>(index)] : '0'; }
    // Looks at the rounded digits, so a small amount counts as zero once its section's decimals
    // round it away.
    bool IsZero() const {
        if (whole != 0) return false;
        for (int i = 0; i < kept; ++i)
            if (fraction[static_cast<std::size_t>(i)] != '0') return false;
        return true;
    }
};

// AmountRound for `Kept` fraction digits (0 to 4): the divisors are
// constants, which the compiler turns into multiplications.
template <int Kept>
AmountDigits AmountRoundKept(uint64_t scaledAbs) {
    AmountDigits digits;
    digits.kept = Kept;
    constexpr uint64_t unit = AmountPowerOfTen(4 - Kept);
    constexpr uint64_t scale = AmountPowerOfTen(Kept);
    // Adding half a unit before dividing rounds halves up, which on an absolute value means away
    // from zero. 1234.5678 is 12345678; with two digits kept, (12345678 + 50) / 100 = 123457, so
    // whole 1234 and fraction 57. With four kept the unit is 1 and nothing is added.
    const uint64_t rounded = (scaledAbs + unit / 2) / unit;
    digits.whole = rounded / scale;
    uint64_t fraction = rounded % scale;
    // Filled from the last digit back so that leading zeros survive: a fraction of 5 with two
    // digits kept becomes "05".
    for (int i = Kept - 1; i >= 0; --i) {
        digits.fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return digits;
}

// A picture with more than four decimals takes the default case; AmountDigits::Fraction supplies
// the zeros beyond the fourth.
AmountDigits AmountRound(uint64_t scaledAbs, int decimals) {
    switch (decimals) {
    case 0: return AmountRoundKept<0>(scaledAbs);
    case 1: return AmountRoundKept<1>(scaledAbs);
    case 2: return AmountRoundKept<2>(scaledAbs);
    case 3: return AmountRoundKept<3>(scaledAbs);
    default: return AmountRoundKept<4>(scaledAbs);
    }
}

// Appends the amount's digits written with `section` of `format` to `out`.
void AmountWriteSection(std::string& out, std::string_view format, const Section& section,
                        const AmountDigits& digits) {
    // The whole part: its digits, after the zeros the picture forces.
    std::array<char, 20> wholeDigits{};
    std::size_t wholeDigitCount = 0;
    // A whole part of 0 has no digits of its own. Padding adds a "0" only where the picture forces
    // one: 0.5 is "0.50" with "0.00" but ".50" with "#.00".
    if (digits.whole != 0) {
        const auto written = std::to_chars(wholeDigits.data(), wholeDigits.data() + wholeDigits.size(), digits.whole);
        wholeDigitCount = static_cast<std::size_t>(written.ptr - wholeDigits.data());
    }
    // The places from the first "0" to the point are the fewest digits written. "0000000000.00"
    // forces 10, so 1234 gets 6 zeros of padding; "#,##0" forces 1.
    const int minimum = section.firstIntZero >= 0 ? section.intPlaces - section.firstIntZero : 0;
    const int padding = static_cast<int>(wholeDigitCount) < minimum ? minimum - static_cast<int>(wholeDigitCount) : 0;
    const int wholeSize = padding + static_cast<int>(wholeDigitCount);
    // Fraction digits written: the forced ones, and the significant ones.
    int fractionShown = section.lastFracZero + 1;
    // Searches back from the last kept digit to the first forced one for a digit that is not "0".
    // With "0.0#", 1.25 shows two digits and 1.50 stays at the one forced.
    for (int i = digits.kept - 1; i >= fractionShown; --i) {
        if (digits.fraction[static_cast<std::size_t>(i)] != '0') {
            fractionShown = i + 1;
            break;
        }
    }
    // The whole part's digit at `position`, and whether a separator
    // follows it.
    const auto wholeDigit = [&](int position) {
        return position < padding ? '0' : wholeDigits[static_cast<std::size_t>(position - padding)];
    };
    // Counts the digits still to come, padding included: 1234567 gets a "," with 6 and with 3
    // digits left, and 12 written with "0,000" becomes "0,012".
    const auto separatorAfter = [&](int position) {
        const int left = wholeSize - 1 - position;
        return section.grouped && left > 0 && left % 3 == 0;
    };
    // A picture of digits, separators and a point writes the whole part
    // grouped, then the point and the fraction shown: at once.
    std::array<char, 96> plain{};
    // The sum is an upper bound of the characters written: digits, separators, fraction and point.
    // A longer picture goes through the character loop below, so `plain` can't overflow.
    if (section.plain && wholeSize + wholeSize / 3 + fractionShown + 1 <= static_cast<int>(plain.size())) {
        std::size_t used = 0;
        for (int position = 0; position < wholeSize; ++position) {
            plain[used++] = wholeDigit(position);
            if (separatorAfter(position)) plain[used++] = ',';
        }
        if (fractionShown > 0) {
            plain[used++] = '.';
            for (int i = 0; i < fractionShown; ++i) plain[used++] = digits.Fraction(i);
        }
        out.append(plain.data(), used);
        return;
    }
    const std::string_view text = format.substr(section.begin, section.size);
    out.reserve(out.size() + text.size() + static_cast<std::size_t>(wholeSize) + 8);
    const auto writeWholeDigit = [&](int position) {
        out += wholeDigit(position);
        if (separatorAfter(position)) out += ',';
    };
    int intIndex = 0;
    int fracIndex = 0;
    bool pointWritten = false;
    char quote = 0;
    for (const char c : text) {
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
            // With no place before the point, the whole part goes directly in front of it: 12.5
            // with "$.00" gives "$12.50".
            if (section.intPlaces == 0)
                for (int p = 0; p < wholeSize; ++p) writeWholeDigit(p);
            // No point is left dangling when no fraction digit is shown: 5 with "0.##" is "5".
            if (fractionShown > 0) out += '.';
        } else if ((c == '0' || c == '#') && !pointWritten) {
            // Lines the picture's places up with the digits from the right. With 12345 and "#-###"
            // the first place is position 5 - 4 = 1, so digit 0 is written ahead of it and the
            // text is "12-345". With fewer digits than places the position starts below 0, and
            // those places write nothing.
            const int position = wholeSize - section.intPlaces + intIndex;
            if (intIndex == 0)
                for (int p = 0; p < position; ++p) writeWholeDigit(p);
            if (position >= 0) writeWholeDigit(position);
            ++intIndex;
        } else if (c == '0' || c == '#') {
            if (fracIndex < fractionShown) out += digits.Fraction(fracIndex);
            ++fracIndex;
        } else if (c != '.') {
            out += c;
        }
    }
    // A section without places or point still shows the whole part, after its text. For zero there
    // are no digits, so a zero section of words alone prints just those words.
    if (!pointWritten && section.intPlaces == 0)
        for (int p = 0; p < wholeSize; ++p) writeWholeDigit(p);
}

// Tests the stored amount, not the rounded one: 0.004 is not suppressed, even where the picture
// rounds it to zero.
bool AmountIsSuppressedZero(const AmountZeroRules& rules, platform::Currency amount) {
    return amount.Scaled() == 0 && rules.SuppressZero && !rules.PrintCorrected;
}

// Appends `amount` written with the picture `format`; `section(i)` gives
// its section i of `count`.
template <class SectionOf>
void AmountAppend(std::string& out, std::string_view format, std::size_t count, SectionOf&& section,
                  platform::Currency amount) {
    const int64_t scaled = amount.Scaled();
    const bool negative = scaled < 0;
    // Negating after the cast to unsigned keeps the lowest int64_t value defined; negating it as
    // signed would overflow.
    const uint64_t scaledAbs = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);

    Section chosen = section(0);
    bool minus = negative;
    if (negative && count > 1) {
        const Section second = section(1);
        // An empty second section, as in "0.00;;", leaves a negative amount with the first section
        // and its "-".
        if (second.size > 0) {
            chosen = second;
            minus = false;
        }
    }
    // The section must be chosen before rounding, because its decimals decide whether the amount
    // counts as zero below.
    AmountDigits digits = AmountRound(scaledAbs, chosen.fracPlaces);
    if (digits.IsZero()) {
        // Keeps an amount such as -0.004 from being written as "-0.00" with the picture "0.00".
        minus = false;
        if (count > 2) {
            const Section third = section(2);
            if (third.size > 0) {
                chosen = third;
                // The digits are made again because the zero section may have another number of
                // decimals than the one first chosen.
                digits = AmountRound(0, chosen.fracPlaces);
            }
        }
    }
    if (minus) out += '-';
    AmountWriteSection(out, format, chosen, digits);
}

// Blanks in place from `start` on, so text already in `out` is untouched and the length stays the
// same. `start` must be the size of `out` before the amount was appended.
void AmountSuppressFrom(std::string& out, std::size_t start) noexcept {
    datamodel::SuppressLeadingZerosIn(std::span<char>(out.data() + start, out.size() - start));
}

void AppendAmountPicture(std::string& out, std::string_view format, platform::Currency amount) {
    const AmountSectionSpans split = AmountSplitSections(format);
    // Sections are parsed only when AmountAppend asks for them, which suits a picture used once;
    // AmountPicture parses them all up front.
    AmountAppend(out, format, split.count,
                 [&](std::size_t i) { return AmountParseSection(format, split.parts[i]); }, amount);
}

void AppendAmountText(std::string& out, std::string_view format, platform::Currency amount) {
    const std::size_t start = out.size();
    AppendAmountPicture(out, format, amount);
    AmountSuppressFrom(out, start);
}

} // namespace

std::string FormatAmountPicture(std::string_view format, platform::Currency amount) {
    std::string text;
    AppendAmountPicture(text, format, amount);
    return text;
}

AmountPicture::AmountPicture(std::string_view format) : format_(format) {
    // Splits the member and not the parameter, since AmountParseSection works out offsets by
    // subtracting pointers into the same string that Append later reads.
    const AmountSectionSpans split = AmountSplitSections(format_);
    count_ = split.count;
    for (std::size_t i = 0; i < count_; ++i) sections_[i] = AmountParseSection(format_, split.parts[i]);
}

void AmountPicture::Append(std::string& out, platform::Currency amount) const {
    AmountAppend(out, format_, count_, [this](std::size_t i) { return sections_[i]; }, amount);
}

void AmountPicture::AppendText(std::string& out, platform::Currency amount) const {
    const std::size_t start = out.size();
    Append(out, amount);
    AmountSuppressFrom(out, start);
}

// Copies the two settings, so a later change in `program` does not reach rules already taken.
AmountZeroRules ZeroRulesOf(const datamodel::ProgramValues& program) {
    return AmountZeroRules{.SuppressZero = program.PrefSuppressZero, .PrintCorrected = program.PrintCorrected};
}

std::string FormatAmount(const AmountZeroRules& rules, std::string_view format, platform::Currency amount) {
    if (AmountIsSuppressedZero(rules, amount)) return {};
    std::string text;
    AppendAmountText(text, format, amount);
    return text;
}

std::string FormatAmount(const datamodel::ProgramValues& program, std::string_view format,
                         platform::Currency amount) {
    return FormatAmount(ZeroRulesOf(program), format, amount);
}

std::string FormatAmountEx(const AmountZeroRules& rules, std::string_view format, bool showZero,
                           platform::Currency amount) {
    // `showZero` only lifts the suppression; a zero that is written still goes through the picture
    // and has its leading zeros blanked.
    if (!showZero && AmountIsSuppressedZero(rules, amount)) return {};
    std::string text;
    AppendAmountText(text, format, amount);
    return text;
}

std::string FormatAmountEx(const datamodel::ProgramValues& program, std::string_view format, bool showZero,
                           platform::Currency amount) {
    return FormatAmountEx(ZeroRulesOf(program), format, showZero, amount);
}

std::string FormatAmountIfEither(std::string_view format, platform::Currency other, platform::Currency amount) {
    // The zero rules play no part here: an `amount` of 0 beside an `other` of 5 is written
    // whatever the preferences say.
    if (amount.Scaled() == 0 && other.Scaled() == 0) return {};
    std::string text;
    AppendAmountText(text, format, amount);
    return text;
}

} // namespace formkit

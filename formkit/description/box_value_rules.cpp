// The rules a value meets to stand in a box (see box_value_rules.h).
#include "formkit/description/box_value_rules.h"

#include "formkit/description/form_hooks.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace formkit {
namespace box_value_rules {
namespace {

// One position of a picture mask.
struct MaskPosition {
    // A separator (`literal` set) or a class of characters.
    char literal = 0;
    // The class in upper case, as LetterTakes expects it; 0 for a separator.
    char letter = 0;
    // Whether the position must be filled. It stays false for a separator, which Fills handles
    // before it looks at this flag.
    bool required = false;
};

// Plain range checks keep the answer free of the C locale and of the sign of char, both of which
// matter to std::isdigit.
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `c` is a character the mask letter `letter` (upper case) takes.
bool LetterTakes(char letter, char c) {
    switch (letter) {
    case '9': return IsAsciiDigit(c);
    case 'A': return IsAsciiLetter(c);
    case 'N': return IsAsciiLetter(c) || IsAsciiDigit(c);
    // A blank is refused even here, so a gap inside the text cannot fill a position.
    case 'X': return c != ' ';
    case 'D': return c >= '1' && c <= '9';
    case '#': return IsAsciiDigit(c) || c == '+' || c == '-';
    case 'H': return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    case 'B': return c == '0' || c == '1';
    default: return false;
    }
}

// The positions of `mask`, up to its ";".
std::vector<MaskPosition> MaskPositions(std::string_view mask) {
    // The mask "99-9999999;1" becomes two required digits, the separator "-" and seven more
    // required digits; what follows the ";" is dropped.
    std::vector<MaskPosition> positions;
    for (std::size_t at = 0; at < mask.size(); ++at) {
        const char c = mask[at];
        if (c == ';') break;
        if (c == '>' || c == '<' || c == '!') continue;
        // The escaped character is consumed here, so "\;" gives a separator and does not end the
        // mask. A backslash at the very end has nothing to escape and falls through to the switch,
        // where it becomes a separator itself.
        if (c == '\\' && at + 1 < mask.size()) {
            positions.push_back({.literal = mask[++at]});
            continue;
        }
        switch (c) {
        case '9': case 'A': case 'N': case 'X': case 'D': case 'H': case 'B':
            positions.push_back({.letter = c, .required = true});
            break;
        // An optional digit shares the class '9' with the required one and differs only in the
        // flag, which lets MaskExpectation count both as digits.
        case '0': positions.push_back({.letter = '9'}); break;
        case 'a': case 'n': case 'x': case 'd': case 'h': case 'b':
            positions.push_back({.letter = static_cast<char>(c - 'a' + 'A')});
            break;
        case '#': positions.push_back({.letter = '#'}); break;
        default: positions.push_back({.literal = c}); break;
        }
    }
    return positions;
}

// Whether `text` from `at` fills the positions from `position`: a
// separator written or left out, an optional position filled or left
// empty.
bool Fills(const std::vector<MaskPosition>& positions, std::size_t position, std::string_view text, std::size_t at) {
    // The recursion tries to use a character first and backs up to skip the position if the rest
    // then fails. With mask "009" and text "5", both optional positions in turn take the 5 and
    // leave nothing for the required 9; only when both are skipped does the 9 take it and the text
    // fit.
    if (position == positions.size()) return at == text.size();
    const MaskPosition& here = positions[position];
    if (here.literal != 0) {
        // Both "12-3456789" and "123456789" fill "99-9999999": the separator is matched if
        // written, otherwise passed over without using a character.
        if (at < text.size() && text[at] == here.literal && Fills(positions, position + 1, text, at + 1)) return true;
        return Fills(positions, position + 1, text, at);
    }
    if (at < text.size() && LetterTakes(here.letter, text[at]) && Fills(positions, position + 1, text, at + 1))
        return true;
    return !here.required && Fills(positions, position + 1, text, at);
}

// What a mask asks for in words: digits alone as a count, anything else by
// the picture itself.
std::string MaskExpectation(std::string_view mask) {
    const std::vector<MaskPosition> positions = MaskPositions(mask);
    std::size_t required = 0;
    // The predicate also counts the required positions. all_of stops at the first position that is
    // not a digit, so the count is complete only when digitsOnly is true, and the early return
    // below must stay ahead of its use.
    const bool digitsOnly = std::all_of(positions.begin(), positions.end(), [&required](const MaskPosition& p) {
        required += p.required ? 1 : 0;
        return p.literal == 0 && p.letter == '9';
    });
    const std::size_t count = positions.size();
    if (!digitsOnly) return "text that fits the picture " + std::string(mask);
    const std::string digits = count == 1 ? " digit" : " digits";
    // "9999" gives "4 digits", "0000" gives "at most 4 digits" and "9900" gives "2 to 4 digits".
    if (required == count) return std::to_string(count) + digits;
    if (required == 0) return "at most " + std::to_string(count) + digits;
    return std::to_string(required) + " to " + std::to_string(count) + digits;
}

// The parts of `text` between `separator`s, the blank ones left out.
std::vector<std::string_view> NonEmptyParts(std::string_view text, char separator) {
    // The parts are views into text and live no longer than it does. Blanks are trimmed only for
    // the emptiness test; a part that is kept stands as written, so "SSN||EIN" gives "SSN" and
    // "EIN".
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        const std::string_view part = text.substr(0, end);
        if (!platform::TrimView(part).empty()) parts.push_back(part);
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

std::string OneOf(const std::vector<std::string_view>& choices) {
    std::string text = "one of ";
    for (std::size_t i = 0; i < choices.size(); ++i) text += (i > 0 ? ", " : "") + std::string(choices[i]);
    return text;
}

std::optional<double> NumberOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12abc" and "1,000" stop early and count as no number, as
    // does a value out of range for a double.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string BoxName(const Box& box) {
    // Without a line break find returns npos and substr keeps the whole caption. An empty first
    // line falls back to the column name, so that a message can still name the box.
    const std::string_view caption = box.caption.substr(0, box.caption.find('\n'));
    return std::string(platform::TrimView(caption.empty() ? box.field : caption));
}

bool ShownIn(const Box& box, int32_t taxYear) {
    return taxYear == 0 || (box.fromYear <= taxYear && taxYear <= box.toYear);
}

} // namespace
} // namespace box_value_rules

bool MaskTakes(std::string_view mask, std::string_view text) {
    // Returning before the mask is read lets a box be left empty even when its mask has required
    // positions.
    if (text.empty()) return true;
    const std::vector<box_value_rules::MaskPosition> positions = box_value_rules::MaskPositions(mask);
    // Each character fills a position of its own.
    return text.size() <= positions.size() && box_value_rules::Fills(positions, 0, text, 0);
}

bool CodeListTakes(std::span<const std::string_view> codes, std::string_view text) {
    if (text.empty()) return true;
    // Only the text is upper-cased, so the codes themselves must be written in upper case to be
    // found.
    const std::string code = platform::AnsiUpperCase(text);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool PatternTakes(std::string_view pattern, std::string_view text) {
    // The expression the box's editor takes its text by (a
    // QRegularExpressionValidator), over the whole text.
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(platform::ui::ToQString(pattern)));
    // The anchored pattern demands a match over the full text, so "\d{2}" does not take "123". An
    // expression Qt cannot compile matches nothing.
    return expression.match(platform::ui::ToQString(text)).hasMatch();
}

bool NumberWithin(double value, int32_t low, int32_t high) noexcept {
    // Both ends are included. Since the pair 0 and 0 means no bounds, it cannot be used to allow
    // zero alone.
    return (low == 0 && high == 0) || (value >= low && value <= high);
}

BoxNumberBounds BoxNumberBoundsOf(const Box& box) noexcept {
    // Low and high are offsets here: with a tax year of 2024, -1 and 1 would give 2023 to 2025.
    if (box.kind == BoxKind::YearRange)
        return {quillory::kTaxYearNumber + box.low, quillory::kTaxYearNumber + box.high};
    return {box.low, box.high};
}

std::optional<std::string> BoxValueExpectation(const Box& box, std::string_view value) {
    const std::string_view text = platform::TrimView(value);
    if (text.empty()) return std::nullopt;
    switch (box.kind) {
    case BoxKind::Masked:
        if (!MaskTakes(box.accept, text)) return box_value_rules::MaskExpectation(box.accept);
        break;
    case BoxKind::Code:
        // A box without codes skips this test, and a code found in the list goes on to the next
        // case, so it has to match the box's pattern as well.
        if (!box.codes.empty() && !CodeListTakes(box.codes, text))
            return box_value_rules::OneOf(std::vector<std::string_view>(box.codes.begin(), box.codes.end()));
        [[fallthrough]];
    case BoxKind::Text:
        if (!box.pattern.empty() && !PatternTakes(box.pattern, text))
            return "text of the pattern " + std::string(box.pattern);
        break;
    case BoxKind::List: {
        const std::vector<std::string_view> items = box_value_rules::NonEmptyParts(box.items, '|');
        // Items are compared exactly, letter case included, unlike the codes above.
        if (std::find(items.begin(), items.end(), text) == items.end()) return box_value_rules::OneOf(items);
        break;
    }
    case BoxKind::Integer:
    case BoxKind::Float:
    case BoxKind::YearRange: {
        // The column's type keeps it a number; only the bounds are the box's.
        const BoxNumberBounds bounds = BoxNumberBoundsOf(box);
        // The test is on the computed bounds. A YearRange box with both offsets 0 therefore still
        // has bounds, the tax year alone, while an Integer or Float box with 0 and 0 has none.
        if (bounds.low == 0 && bounds.high == 0) break;
        if (box.kind == BoxKind::YearRange && text == "0") break;
        const std::optional<double> number = box_value_rules::NumberOf(text);
        // Text that is no number also ends in the message below, as no number was obtained to
        // compare.
        if (number && NumberWithin(*number, bounds.low, bounds.high)) break;
        const std::string_view what = box.kind == BoxKind::YearRange ? "a year"
                                      : box.kind == BoxKind::Integer ? "a whole number"
                                                                     : "a number";
        return std::string(what) + " from " + std::to_string(bounds.low) + " to " + std::to_string(bounds.high);
    }
    default: break;
    }
    return std::nullopt;
}

std::vector<std::string_view> ExclusiveGroupOf(const FormDescription& form, std::string_view field) {
    const auto boxOf = [&form](std::string_view column) -> const Box* {
        for (const Box& box : form.boxes)
            if (box.kind == BoxKind::Flag && box.field == column) return &box;
        return nullptr;
    };
    std::vector<std::string_view> group;
    const Box* box = boxOf(field);
    // A column without a check box, or a check box without a partner, forms no group.
    if (box == nullptr || box->exclusiveWith.empty()) return group;
    group.push_back(box->field);
    for (const Box* next = boxOf(box->exclusiveWith); next != nullptr; next = boxOf(next->exclusiveWith)) {
        // The partner is looked up in the whole group, not just compared with the start. A to B to
        // C to A gives A, B, C, and a chain that loops back to B without reaching A ends too
        // instead of running forever.
        if (std::find(group.begin(), group.end(), next->field) != group.end()) break;
        group.push_back(next->field);
    }
    return group;
}

std::string BoxValueFaultText(const BoxValueFault& fault) {
    return "box \"" + fault.box + "\" takes " + fault.expected + ", not \"" + fault.value + "\"";
}

std::optional<BoxValueFault> FirstBoxValueFault(const FormDescription& form, const RecordView& record,
                                                int32_t taxYear) {
    // The values of the single boxes come first, so a group fault is reported only when each shown
    // box takes its own value.
    for (const Box& box : form.boxes) {
        if (box.field.empty() || !box_value_rules::ShownIn(box, taxYear)) continue;
        const std::string value = record.Text(box.field);
        if (std::optional<std::string> expected = BoxValueExpectation(box, value))
            return BoxValueFault{box_value_rules::BoxName(box), std::string(platform::TrimView(value)), std::move(*expected)};
    }
    for (const Box& box : form.boxes) {
        if (box.kind != BoxKind::Flag || box.exclusiveWith.empty() || !box_value_rules::ShownIn(box, taxYear)) continue;
        // Each shown member with a partner leads to its group again, so the first such box in form
        // order decides the order of the names in the fault.
        const std::vector<std::string_view> group = ExclusiveGroupOf(form, box.field);
        const auto checked = std::count_if(group.begin(), group.end(),
                                           [&record](std::string_view column) { return record.Flag(column); });
        if (checked < 2) continue;
        BoxValueFault fault{"", std::to_string(checked) + " checked", "one checked at most"};
        // All boxes of the group are named, not just the checked ones. The joiner closes one
        // quotation mark and opens the next, because BoxValueFaultText adds the outer pair: two
        // checked of A, B and C reads box "A", "B", "C" takes one checked at most, not "2
        // checked".
        for (const std::string_view column : group)
            for (const Box& member : form.boxes)
                if (member.kind == BoxKind::Flag && member.field == column)
                    fault.box += (fault.box.empty() ? "" : "\", \"") + box_value_rules::BoxName(member);
        return fault;
    }
    return std::nullopt;
}

} // namespace formkit

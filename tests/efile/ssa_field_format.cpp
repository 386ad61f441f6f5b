// Conditions, sources and fill rules of the SSA layout tables (see the
// header and the column notes at the top of tests/efile/layouts/*.tsv).
#include "tests/efile/ssa_field_format.h"

#include "efile/ssa_vendor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {
namespace {

// Evaluates the small text language of the layout tables against an SsaValueSource and renders the
// result as fixed-width text. SsaPlaceRecord walks the fields of one record type, lets
// SsaConditionHolds choose between alternatives and has SsaFieldText turn the chosen field's
// source into characters by its fill rule. Amounts stay integer cents through SsaMoneyOf until
// SsaFormatCents pads them, and SsaParseCents goes the other way. No function here keeps state
// between calls.
std::string_view SsaFormatTrim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The count given to substr is clamped to the text, so a text shorter than the prefix compares
// unequal instead of failing.
bool SsaFormatStartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The parts are views into `text`, which must outlive them. There is at least one part: an empty
// text gives one empty part, and "A++B" split at "+" gives "A", "" and "B". The separator must not
// be empty, or the loop would never advance.
std::vector<std::string_view> SsaFormatSplit(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + separator.size());
    }
    return parts;
}

// "sum A+B" with ".orig" gives "sum A.orig+B.orig".
std::string SsaFormatWithSuffix(std::string_view expression, std::string_view suffix) {
    std::string result;
    // The marker is set aside so that the suffix lands on the terms only and SsaMoneyOf still
    // finds "sum " at the front.
    if (SsaFormatStartsWith(expression, "sum ")) {
        result = "sum ";
        expression.remove_prefix(4);
    }
    bool first = true;
    for (const auto term : SsaFormatSplit(expression, "+")) {
        if (!first) result += '+';
        result.append(term).append(suffix);
        first = false;
    }
    return result;
}

// A text or a flag counts as 0. This covers an absent input too, because Lookup answers that with
// an empty text.
std::int64_t SsaFormatCentsOf(const SsaValue& value) {
    if (const auto* cents = std::get_if<SsaCents>(&value)) return cents->cents;
    return 0;
}

bool SsaFormatFlagOf(const SsaValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return false;
}

// Cents come out as a plain number without padding or decimal point, so 1234 cents give "1234".
std::string SsaFormatTextOf(const SsaValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "1" : "0";
    return std::to_string(std::get<SsaCents>(value).cents);
}

// The resize both pads and cuts on the right: "Abc" becomes "ABC  " at width 5 and "AB" at width
// 2.
std::string SsaFormatFit(std::string text, int width) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// A text source: inputs and double-quoted literals joined by "+".
std::string SsaFormatTextSource(std::string_view source, const SsaValueSource& values) {
    std::string text;
    for (const auto term : SsaFormatSplit(source, "+")) {
        // The length test keeps a lone quote from passing as a literal. The split at "+" has
        // already happened, so a literal in a text source cannot contain a plus sign.
        if (term.size() >= 2 && term.front() == '"' && term.back() == '"')
            text.append(term.substr(1, term.size() - 2));
        else
            text += SsaFormatTextOf(values.Lookup(term));
    }
    return text;
}

bool SsaFormatTermHolds(std::string_view term, const SsaValueSource& values) {
    term = SsaFormatTrim(term);
    if (term == "-") return true;
    if (SsaFormatStartsWith(term, "nonzero ")) {
        const auto expression = term.substr(8);
        // Either half is enough: 500 and -500 hold here, while "total-nonzero" below adds them to
        // 0 and does not hold.
        return SsaMoneyOf(SsaFormatWithSuffix(expression, ".orig"), values) != 0 ||
               SsaMoneyOf(SsaFormatWithSuffix(expression, ".correct"), values) != 0;
    }
    if (SsaFormatStartsWith(term, "total-nonzero ")) {
        const auto expression = term.substr(14);
        return SsaMoneyOf(SsaFormatWithSuffix(expression, ".orig"), values) +
                   SsaMoneyOf(SsaFormatWithSuffix(expression, ".correct"), values) !=
               0;
    }
    if (SsaFormatStartsWith(term, "differs ")) {
        const auto expression = term.substr(8);
        const SsaValue orig = values.Lookup(SsaFormatWithSuffix(expression, ".orig"));
        // Flags are compared as values, because SsaMoneyOf would count both halves as 0 and see no
        // difference.
        if (std::holds_alternative<bool>(orig))
            return orig != values.Lookup(SsaFormatWithSuffix(expression, ".correct"));
        return SsaMoneyOf(SsaFormatWithSuffix(expression, ".orig"), values) !=
               SsaMoneyOf(SsaFormatWithSuffix(expression, ".correct"), values);
    }
    if (const auto at = term.find(" ne "); at != std::string_view::npos)
        return values.Lookup(term.substr(0, at)) != values.Lookup(term.substr(at + 4));
    // Only the value is trimmed, not the choices, so the list is written "A,B" without blanks. An
    // empty choice matches a blank value.
    for (const std::string_view op : {" notin ", " in "}) {
        const auto at = term.find(op);
        if (at == std::string_view::npos) continue;
        const std::string value = SsaFormatTextOf(values.Lookup(term.substr(0, at)));
        const auto trimmed = SsaFormatTrim(value);
        bool listed = false;
        for (const auto choice : SsaFormatSplit(term.substr(at + op.size()), ","))
            listed = listed || choice == trimmed;
        return op == " in " ? listed : !listed;
    }
    // "given X" / "notgiven X": a text that is not blank, an amount that is
    // not zero, a flag that is set.
    for (const std::string_view op : {"given ", "notgiven "}) {
        if (!SsaFormatStartsWith(term, op)) continue;
        const SsaValue value = values.Lookup(term.substr(op.size()));
        bool given = SsaFormatFlagOf(value) || SsaFormatCentsOf(value) != 0;
        if (const auto* text = std::get_if<std::string>(&value)) given = !SsaFormatTrim(*text).empty();
        return op == "given " ? given : !given;
    }
    // An absent input is not a set flag, so "!X" holds for it.
    if (SsaFormatStartsWith(term, "!")) return !SsaFormatFlagOf(values.Lookup(term.substr(1)));
    return SsaFormatFlagOf(values.Lookup(term));
}

} // namespace

// The width is a minimum, as in printf: an amount with more digits gives a longer text rather than
// losing digits. The minus takes one column, so -1234 at width 11 is "-" and ten digits.
std::string SsaFormatCents(std::int64_t cents, int width) {
    char text[48];
    if (cents < 0)
        std::snprintf(text, sizeof text, "-%0*lld", width - 1, static_cast<long long>(-cents));
    else
        std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(cents));
    return text;
}

std::int64_t SsaMoneyOf(std::string_view source, const SsaValueSource& values) {
    // What follows "sum " is passed on whole, plus signs included; splitting it is left to the
    // value source.
    if (SsaFormatStartsWith(source, "sum ")) return values.Sum(source.substr(4));
    std::int64_t total = 0;
    for (const auto term : SsaFormatSplit(source, "+")) total += SsaFormatCentsOf(values.Lookup(term));
    return total;
}

// Terms are tried from left to right and the first that holds decides. Conditions have no "and".
bool SsaConditionHolds(std::string_view when, const SsaValueSource& values) {
    for (const auto term : SsaFormatSplit(when, " or "))
        if (SsaFormatTermHolds(term, values)) return true;
    return false;
}

std::string SsaFieldText(const SsaLayoutField& field, const SsaValueSource& values) {
    const std::string blank(static_cast<std::size_t>(field.width), ' ');
    if (!SsaConditionHolds(field.when, values)) return blank;
    switch (field.fill) {
    case SsaFill::Const:
        // Only the quotes come off; nothing is fitted to the width. CheckSsaLayoutConsistency is
        // what ties the literal's length to the field.
        return field.source.substr(1, field.source.size() - 2);
    case SsaFill::Blank:
        return blank;
    case SsaFill::Text:
        return SsaFormatFit(SsaFormatTextSource(field.source, values), field.width);
    case SsaFill::Digits: {
        std::string digits = SsaFormatTextOf(values.Lookup(field.source));
        std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
        return SsaFormatFit(std::move(digits), field.width);
    }
    case SsaFill::Ssn: {
        const std::string ssn = SsaFormatTextOf(values.Lookup(field.source));
        return SsaFormatTrim(ssn).empty() ? SsaFormatFit("000000000", field.width) : SsaFormatFit(ssn, field.width);
    }
    case SsaFill::Money:
        return SsaFormatCents(SsaMoneyOf(field.source, values), field.width);
    case SsaFill::Count:
        return SsaFormatCents(values.Count(field.source), field.width);
    case SsaFill::Flag:
        return SsaFormatFlagOf(values.Lookup(field.source)) ? "1" : "0";
    case SsaFill::Account: {
        std::string account = SsaFormatTextOf(values.Lookup(field.source));
        const std::string fips = SsaFormatTextOf(values.Lookup("StateFIPS"));
        // For "12-34 A", the first branch leaves "1234" and the second "1234 A". With other codes
        // the account goes to SsaFormatFit as it is.
        if (fips == "41") {
            std::erase_if(account, [](char c) { return c < '0' || c > '9'; });
        } else if (fips == "50" || fips == "39" || fips == "34") {
            account = std::string(SsaFormatTrim(account));
            std::erase(account, '-');
        }
        return SsaFormatFit(std::move(account), field.width);
    }
    case SsaFill::Vendor:
        return SsaFormatFit(std::string(kSsaVendorCode), field.width);
    case SsaFill::Zeros:
        return std::string(static_cast<std::size_t>(field.width), '0');
    case SsaFill::ZeroFill:
    case SsaFill::RightJustify: {
        std::string text(SsaFormatTrim(SsaFormatTextSource(field.source, values)));
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto width = static_cast<std::size_t>(field.width);
        // Too long a text loses its left end here, "12345" at width 3 giving "345", whereas
        // SsaFormatFit cuts the right end.
        if (text.size() >= width) return text.substr(text.size() - width);
        const char pad = field.fill == SsaFill::ZeroFill ? '0' : ' ';
        return std::string(width - text.size(), pad) + text;
    }
    case SsaFill::Whole: {
        const std::int64_t cents = SsaMoneyOf(field.source, values);
        // The sign is dropped and the cents are cut, not rounded: 1299 and -1299 both give "12"
        // before padding.
        std::string digits = std::to_string((cents < 0 ? -cents : cents) / 100);
        const auto width = static_cast<std::size_t>(field.width);
        if (digits.size() >= width) return digits.substr(digits.size() - width);
        return std::string(width - digits.size(), '0') + digits;
    }
    case SsaFill::Dollars: {
        const std::int64_t cents = SsaMoneyOf(field.source, values);
        // Integer division cuts toward zero, so negatives are rounded as their positive
        // counterpart: 1250 gives 13 and -1250 gives -13, where (-1250 + 50) / 100 would give -12.
        const std::int64_t dollars = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
        return SsaFormatCents(dollars * 100, field.width);
    }
    }
    return blank;
}

std::vector<SsaPlacedField> SsaPlaceRecord(const SsaLayout& layout, std::string_view type,
                                           const SsaValueSource& values) {
    std::vector<SsaPlacedField> placed;
    const auto fields = layout.FieldsOf(type);
    for (std::size_t i = 0; i < fields.size();) {
        std::size_t end = i + 1;
        // Only neighbours are grouped, so alternatives must stand next to each other in the table.
        while (end < fields.size() && fields[end]->position == fields[i]->position &&
               fields[end]->width == fields[i]->width)
            ++end;
        const SsaLayoutField* chosen = fields[i];
        for (std::size_t k = i; k < end; ++k)
            if (SsaConditionHolds(fields[k]->when, values)) {
                chosen = fields[k];
                break;
            }
        // SsaFieldText tests the condition again, which turns the fallback to the first field into
        // blanks. The stored pointer refers into `layout`, which must outlive the result.
        placed.push_back({chosen, SsaFieldText(*chosen, values)});
        i = end;
    }
    return placed;
}

bool SsaParseCents(std::string_view text, std::int64_t& cents) {
    if (SsaFormatTrim(text).empty()) {
        cents = 0;
        return true;
    }
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // After the sign, 18 digits at most keep the value within 64 bits. A lone "-" is refused here
    // as well.
    if (text.empty() || text.size() > 18) return false;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    cents = negative ? -value : value;
    return true;
}

} // namespace efile::testing

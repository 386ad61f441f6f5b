// The filter dialog's conditions and their texts (see filter_conditions.h).
#include "formkit/window/filter_conditions.h"

#include "formkit/description/sql_text_literal.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"

#include <cstdlib>
#include <string>

namespace formkit {
namespace {

// Digits of `value` (not negative) with "," between thousands.
std::string FcGrouped(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an insertion never shifts a position still to come: 1234567 gets
    // commas at 4 and then 1, giving 1,234,567. Stopping at 0 keeps 123 from gaining a leading
    // comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), 1, ',');
    return digits;
}


} // namespace

std::string_view FilterOperatorText(int code) {
    return code >= 0 && code < static_cast<int>(kFilterOperators.size()) ? kFilterOperators[static_cast<size_t>(code)]
                                                                          : std::string_view();
}

std::string AmountGeneralText(int64_t cents) {
    // Ten-thousandths, which the platform writes without trailing zeros.
    return platform::CurrToStr(cents * 100);
}

std::string AmountMoneyText(int64_t cents) {
    // Negating in unsigned arithmetic also handles the smallest int64_t, whose negation would
    // overflow as a signed value.
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    // Adding 100 keeps the leading zero: 5 cents gives 105, and dropping the first digit leaves
    // "05".
    const std::string fraction = std::to_string(100 + magnitude % 100).substr(1);
    const std::string amount = "$" + FcGrouped(magnitude / 100) + "." + fraction;
    return cents < 0 ? "(" + amount + ")" : amount;
}

std::optional<int64_t> AmountFromGeneralText(std::string_view text) {
    int64_t scaled = 0;
    if (!platform::TryStrToCurr(text, scaled)) return std::nullopt;
    // Ten-thousandths to cents, halves away from zero.
    const int64_t half = scaled < 0 ? -50 : 50;
    // Division truncates toward zero, so the half carries the amount's sign: 12350 becomes 12400
    // and then 124, while -12350 gives -124.
    return (scaled + half) / 100;
}

int FilterConditions::Find(std::string_view field) const {
    for (size_t entry = 0; entry < fields_.size(); ++entry)
        if (fields_[entry] == field) return static_cast<int>(entry);
    return -1;
}

// The three lists grow together, so one entry number addresses the field, its operator and its
// amount.
int FilterConditions::Set(std::string_view field, int operatorCode, int64_t cents) {
    int entry = Find(field);
    if (entry < 0) {
        fields_.emplace_back(field);
        operators_.emplace_back();
        values_.emplace_back();
        entry = Count() - 1;
    }
    operators_[static_cast<size_t>(entry)] = std::to_string(operatorCode);
    values_[static_cast<size_t>(entry)] = AmountGeneralText(cents);
    return entry;
}

void FilterConditions::Remove(std::string_view field) {
    const int entry = Find(field);
    if (entry < 0) return;
    // Erasing the same position in all three lists keeps them aligned; later entries move down by
    // one, so entry numbers held elsewhere go stale.
    fields_.erase(fields_.begin() + entry);
    operators_.erase(operators_.begin() + entry);
    values_.erase(values_.begin() + entry);
}

void FilterConditions::Clear() {
    fields_.clear();
    operators_.clear();
    values_.clear();
}

int FilterConditions::OperatorOf(int entry) const {
    // at() throws std::out_of_range for a bad entry, including a negative one, which the cast
    // turns into a huge index.
    return std::atoi(operators_.at(static_cast<size_t>(entry)).c_str());
}

int64_t FilterConditions::CentsOf(int entry) const {
    return AmountFromGeneralText(values_.at(static_cast<size_t>(entry))).value_or(0);
}

std::string FilterConditions::Line(int entry) const {
    return fields_.at(static_cast<size_t>(entry)) + std::string(FilterOperatorText(OperatorOf(entry))) +
           AmountMoneyText(CentsOf(entry));
}

std::string FilterConditions::FilterText(std::string_view typeColumn, std::optional<std::string_view> typeValue) const {
    // Returns before the type condition is considered; on its own, that condition would match
    // every return of the type.
    if (fields_.empty()) return "1 = 0";
    std::string text;
    for (size_t entry = 0; entry < fields_.size(); ++entry) {
        if (entry > 0) text += " AND ";
        // Uses the stored general text, such as 1234.5, because the "$" and commas of the money
        // text do not belong in an SQL number.
        text += fields_[entry] + std::string(FilterOperatorText(OperatorOf(static_cast<int>(entry)))) + values_[entry];
    }
    // Tests whether a value is present, not whether it has text, so an empty type value still adds
    // its condition.
    if (!typeColumn.empty() && typeValue)
        text += " AND " + std::string(typeColumn) + " = " +
                SqlTextLiteral(std::string(platform::TrimView(*typeValue, " ")));
    return text;
}

} // namespace formkit

// FilterConditions: the conditions of the filter dialog on the money boxes
// of a form's returns, at most one per field, in the order they were first
// entered: three parallel lists of the field name, the operator code ("0"
// to "4") and the amount in general number format ("600", "1234.5"). They
// make the lines the dialog lists and the filter expression the form window
// puts in the WHERE clause of the UPDATE that voids the matching returns.
//
// Amounts are whole cents (the dialog's amount has two decimals).
// Pure data; any thread, one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The operators by code: 0 " < ", 1 " <= ", 2 " = ", 3 " >= ", 4 " > ".
inline constexpr std::array<std::string_view, 5> kFilterOperators = {" < ", " <= ", " = ", " >= ", " > "};

// The text of operator `code`; "" for a code outside 0 to 4.
std::string_view FilterOperatorText(int code);

// `cents` in general number format: "600", "1234.5", "-0.05", "0".
std::string AmountGeneralText(int64_t cents);
// `cents` as money: "$600.00", "$1,234.50", "($5.00)".
std::string AmountMoneyText(int64_t cents);
// The cents of an amount in general number format (AmountGeneralText's
// form, also with up to four decimals, which round half away from zero);
// std::nullopt for any other text.
std::optional<int64_t> AmountFromGeneralText(std::string_view text);

class FilterConditions {
public:
    // The entry of `field` (compared exactly); -1 when it has none.
    int Find(std::string_view field) const;
    // Gives `field` the condition `operatorCode` `cents`: a new entry at the
    // end, or the field's entry replaced in place. Answers the entry.
    int Set(std::string_view field, int operatorCode, int64_t cents);
    // Removes the entry of `field`; nothing when it has none.
    void Remove(std::string_view field);
    void Clear();

    int Count() const noexcept { return static_cast<int>(fields_.size()); }
    const std::vector<std::string>& Fields() const noexcept { return fields_; }
    const std::vector<std::string>& Operators() const noexcept { return operators_; }
    const std::vector<std::string>& Values() const noexcept { return values_; }
    // The operator code and the amount of entry `entry`.
    int OperatorOf(int entry) const;
    int64_t CentsOf(int entry) const;

    // The line of entry `entry` as the dialog lists it: field, operator
    // text, the amount as money ("Box1 >= $600.00").
    std::string Line(int entry) const;

    // The filter expression: the entries "field operator value" joined
    // with " AND " ("Box1 >= 600 AND Box2 < 10.5"); "1 = 0", which matches
    // no return, without entries. With entries, a `typeColumn` and a
    // `typeValue` (the value of the type chosen in the type list, when one
    // other than the first is chosen), " AND ", the column, " = " and the
    // value, trimmed, as a text literal of our SQL engine follow.
    std::string FilterText(std::string_view typeColumn = {},
                           std::optional<std::string_view> typeValue = std::nullopt) const;

private:
    std::vector<std::string> fields_;
    std::vector<std::string> operators_;
    std::vector<std::string> values_;
};

} // namespace formkit

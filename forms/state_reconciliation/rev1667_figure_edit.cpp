// The REV-1667 count and amount edits (see rev1667_figure_edit.h).
#include "forms/state_reconciliation/rev1667_figure_edit.h"

#include "formkit/description/form_amounts.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/database_error.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"

#include <Qt>

#include <cstdint>
#include <string>

namespace formkit {
namespace {

// `text` trimmed, without thousands separators; `negative` when it was in
// parentheses.
std::string Rev1667PlainNumber(std::string_view text, bool& negative) {
    std::string_view trimmed = platform::TrimView(text);
    // The size test keeps a lone "(" from counting as a pair and keeps the length passed to substr
    // from going below zero. "()" passes it and leaves an empty text.
    negative = trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')';
    if (negative) trimmed = trimmed.substr(1, trimmed.size() - 2);
    std::string plain;
    // Commas are dropped wherever they stand, without checking the grouping: "(1,234.50)" gives
    // "1234.50" with `negative` set.
    for (const char c : trimmed)
        if (c != ',') plain += c;
    return plain;
}

} // namespace

Rev1667FigureEdit::Rev1667FigureEdit(Kind kind, QWidget* parent) : TDBEdit(parent), kind_(kind) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::string Rev1667FigureEdit::FieldText(const platform::TField& field, bool display) const {
    if (field.IsNull()) return {};
    // A count is scaled up to a Currency so that one picture routine can show both kinds. Widening
    // to 64 bits comes before the multiplication, which could overflow in 32.
    const platform::Currency amount =
        kind_ == Kind::Count ? platform::Currency::FromScaled(int64_t{field.AsInteger()} * platform::Currency::kScale)
                             : platform::Currency::FromScaled(field.AsCurrency());
    if (display) return FormatAmountPicture(kind_ == Kind::Count ? kCountFormat : kAmountFormat, amount);
    return kind_ == Kind::Count ? std::to_string(field.AsInteger()) : FormatAmountPicture("0.00", amount);
}

void Rev1667FigureEdit::StoreText(platform::TField& field, std::string_view text) const {
    bool negative = false;
    const std::string plain = Rev1667PlainNumber(text, negative);
    // Besides blank text, "()" and a text of commas alone end up here. The parsing below counts on
    // having at least one character.
    if (plain.empty())
        platform::DatabaseError(platform::Format(platform::db_text::kFieldRequired, field.DisplayName()));
    if (kind_ == Kind::Count) {
        int64_t count = 0;
        // The limit is the 7 digits of kCountDigits on either side of zero. Because the range is
        // symmetric, negating the count below stays inside it and the cast to int32_t loses
        // nothing.
        if (!platform::TryStrToInt64(plain, count) || count > 9'999'999 || count < -9'999'999)
            throw platform::EConvertError("'" + plain + "' is not a valid integer value");
        field.SetAsInteger(static_cast<int32_t>(negative ? -count : count));
        return;
    }
    int64_t scaled = 0;
    if (!platform::TryStrToCurr(plain, scaled))
        throw platform::EConvertError("'" + plain + "' is not a valid floating point value");
    // The parentheses were removed before parsing, so their sign is applied here: "(12.50)" is
    // parsed as 12.50 and stored as -12.50.
    field.SetAsCurrency(negative ? -scaled : scaled);
}

int Rev1667FigureEdit::MaxTextLength(const platform::TField* field) const {
    (void)field;
    // A count: its digits and a sign; an amount: up to 999,999,999,999.99
    // typed with separators and parentheses.
    return kind_ == Kind::Count ? kCountDigits + 1 : 20;
}

} // namespace formkit

// The imports' amounts: the conversion of a text, the fixed-width money
// field and the checked sum into a return's field (see import_amounts.h).
#include "formkit/files/import_amounts.h"

#include "datamodel/money_cents.h"

#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/format_settings.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
namespace import_amounts {
namespace {

constexpr int64_t kTenThousandthsPerCent = 100;

// The amount of `text` in ten-thousandths; std::nullopt for a number beyond
// the range of an amount. A text that is no number raises the conversion's
// own refusal.
std::optional<int64_t> AmountOf(std::string_view text) {
    int64_t amount = 0;
    if (platform::TryStrToCurr(text, amount)) return amount;
    long double number = 0;
    if (!platform::TryStrToFloat(text, number, platform::USFormatSettings().DecimalSeparator))
        return platform::StrToCurr(text); // raises EConvertError
    return std::nullopt;
}

// The recipient's name: Name1, or a person's first and last name.
std::string RecipientName(const platform::TDataSet& record) {
    if (const platform::TField* name = record.FindField("Name1")) return platform::TrimStr(name->AsString());
    std::string name;
    for (const std::string_view part : {"FirstName", "LastName"}) {
        const platform::TField* field = record.FindField(part);
        const std::string text = field != nullptr ? platform::TrimStr(field->AsString()) : std::string();
        if (!text.empty()) name += (name.empty() ? "" : " ") + text;
    }
    return name;
}

// The return being written, for a message: its recipient's name and TIN
// where the table has those fields.
std::string ReturnNamed(const platform::TDataSet* record) {
    std::string named = "the return";
    if (record == nullptr) return named;
    const platform::TField* tin = record->FindField("TIN");
    if (const std::string name = RecipientName(*record); !name.empty()) named += " of " + name;
    if (tin != nullptr) named += " (TIN " + platform::TrimStr(tin->AsString()) + ")";
    return named;
}

// `field` := (`add` ? its value : 0) + the amount of `text`, every step
// checked (see AddImportAmount).
void StoreAmount(platform::TField& field, std::string_view text, const ImportAmountPlace& place, bool add) {
    const auto beyond = [&] {
        return platform::ECurrencyOverflow("The amount " + platform::TrimStr(text) + " of " +
                                           ImportPlaceText(place) + " takes " + field.FieldName() + " of " +
                                           ReturnNamed(field.DataSet()) +
                                           " beyond the range of an amount; nothing was imported");
    };
    // Money with more decimals than cents is stored to the cent, as the
    // forms show it and the files carry it.
    std::optional<int64_t> amount = AmountOf(text);
    if (amount) amount = datamodel::RoundToCents(platform::Currency::FromScaled(*amount)).Scaled();
    platform::Currency sum;
    if (!amount || !platform::Currency::TryAdd(platform::Currency::FromScaled(add ? field.AsCurrency() : 0),
                                               platform::Currency::FromScaled(*amount), sum))
        throw beyond();
    // The field keeps a double: the sum must come back from it whole.
    try {
        (void)platform::DoubleToCurrency(platform::CurrencyToDouble(sum.Scaled()));
    } catch (const platform::EOverflow&) {
        throw beyond();
    }
    field.SetAsCurrency(sum.Scaled());
}

} // namespace
} // namespace import_amounts

std::string ImportPlaceText(const ImportAmountPlace& place) {
    std::string text;
    if (place.Line > 0) text = std::string(place.LineWord) + " " + std::to_string(place.Line) + ", ";
    return text + "column " + std::to_string(place.Column);
}

int64_t ImportAmountOfText(std::string_view text, const ImportAmountPlace& place) {
    if (const std::optional<int64_t> amount = import_amounts::AmountOf(text)) return *amount;
    throw platform::ECurrencyOverflow("The amount " + platform::TrimStr(text) + " of " +
                                      ImportPlaceText(place) + " is beyond the range of an amount");
}

platform::Currency ImportFixedCents(std::string_view record, int width, ImportFieldSign sign,
                                    const ImportAmountPlace& place) {
    using import_amounts::kTenThousandthsPerCent;
    std::string field(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
    const std::size_t start = place.Column > 0 ? place.Column - 1 : 0;
    if (start < record.size()) record.substr(start, field.size()).copy(field.data(), field.size());
    if (field.find_first_not_of(' ') == std::string::npos) return {};
    const auto refuse = [&] {
        return platform::EConvertError("The amount \"" + field + "\" of " + ImportPlaceText(place) +
                                       " is not a whole number of cents");
    };
    const bool negative = sign == ImportFieldSign::MinusFirst && field.front() == '-';
    const std::string_view digits = std::string_view(field).substr(negative ? 1 : 0);
    if (digits.empty()) throw refuse();
    int64_t scaled = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') throw refuse();
        const int64_t digit = (c - '0') * kTenThousandthsPerCent;
        if (__builtin_mul_overflow(scaled, 10, &scaled) || __builtin_add_overflow(scaled, digit, &scaled))
            throw platform::ECurrencyOverflow("The amount \"" + field + "\" of " + ImportPlaceText(place) +
                                              " is beyond the range of an amount");
    }
    return platform::Currency::FromScaled(negative ? -scaled : scaled);
}

void AddImportAmount(platform::TField& field, std::string_view text, const ImportAmountPlace& place) {
    import_amounts::StoreAmount(field, text, place, true);
}

void SetImportAmount(platform::TField& field, std::string_view text, const ImportAmountPlace& place) {
    import_amounts::StoreAmount(field, text, place, false);
}

} // namespace formkit

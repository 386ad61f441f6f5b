// The tokens of a summary's form images (summary_record_tokens.h).
#include "formkit/description/summary_record_tokens.h"

#include "datamodel/tin_routines.h"
#include "formkit/description/form_hooks.h"
#include "platform/base/currency.h"
#include "platform/text/trim.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace formkit {
namespace {

// Turns the tokens of a summary's form images into text by looking each up in the form's table.
// SummaryRecordTokens packs table, record and inputs into a callable, and each call runs
// SummaryTokenValue afresh over the record. An empty string means a known token that prints
// nothing, while std::nullopt means the token has no value here.
std::string SummaryCut(std::string text, uint8_t maxLength) {
    // A limit of 0 means no cut; with 4, "ABCDE" becomes "ABCD".
    if (maxLength > 0 && text.size() > maxLength) text.resize(maxLength);
    return text;
}

} // namespace

std::optional<std::string> SummaryTokenValue(std::span<const SummaryToken> table, const RecordView& record,
                                             const SummaryTokenInputs& inputs, std::string_view token) {
    for (const SummaryToken& own : table) {
        // The first entry of a name decides; a later duplicate is never reached.
        if (own.Name != token) continue;
        switch (own.Format) {
        case SummaryTokenFormat::Text:
            return SummaryCut(platform::TrimStr(record.Text(own.Field)), own.MaxLength);
        case SummaryTokenFormat::Amount:
            return FormatAmount(inputs.ZeroRules, kSummaryAmountFormat,
                                platform::Currency::FromScaled(record.Amount(own.Field)));
        case SummaryTokenFormat::IsCode:
            return CheckBoxText(platform::TrimStr(record.Text(own.Field)) == own.Text);
        case SummaryTokenFormat::Flag:
            return CheckBoxText(record.Flag(own.Field));
        case SummaryTokenFormat::FilerLine: {
            // Field is a line digit here, not a column: "3" gives index 2. Any other text gives
            // the array's size, which fails the range test below and prints empty.
            const std::size_t line = own.Field.size() == 1 && own.Field[0] >= '1' && own.Field[0] <= '5'
                                         ? static_cast<std::size_t>(own.Field[0] - '1')
                                         : inputs.Filer.size();
            return line < inputs.Filer.size() ? SummaryCut(inputs.Filer[line], own.MaxLength) : std::string();
        }
        case SummaryTokenFormat::Tin:
            // Text names the column that holds the TIN type; in TinOfType it is the type itself.
            return datamodel::FormatTIN(platform::TrimStr(record.Text(own.Text)),
                                        platform::TrimStr(record.Text(own.Field)), inputs.SuppressDashes);
        case SummaryTokenFormat::TinOfType:
            return datamodel::FormatTIN(own.Text, platform::TrimStr(record.Text(own.Field)), inputs.SuppressDashes);
        case SummaryTokenFormat::Blank:
            return std::string();
        case SummaryTokenFormat::AmountIfEither:
            // The partner amount goes first and the printed one second. The run's zero rules are
            // not passed on.
            return FormatAmountIfEither(kSummaryAmountFormat, platform::Currency::FromScaled(record.Amount(own.Text)),
                                        platform::Currency::FromScaled(record.Amount(own.Field)));
        }
        return std::string();
    }
    return std::nullopt;
}

TokenValues SummaryRecordTokens(std::span<const SummaryToken> table, std::shared_ptr<const RecordView> record,
                                SummaryTokenInputs inputs) {
    // Held by shared pointer so that copies of the callable share one set of inputs.
    auto shared = std::make_shared<const SummaryTokenInputs>(std::move(inputs));
    // The span is copied but not its entries, so the table must outlive the callable; the record
    // is kept alive by its shared pointer.
    return [table, record = std::move(record), shared](std::string_view token) -> std::optional<std::string> {
        // Without a record even tokens the table names get no value, Blank ones included.
        if (record == nullptr) return std::nullopt;
        return SummaryTokenValue(table, *record, *shared, token);
    };
}

} // namespace formkit

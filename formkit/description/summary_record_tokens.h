// The "~" tokens of a summary's form images (the W-3 and its kin), read
// from the form's totals record (FormHooks::TransmittalRecord) by a table
// of the form's own: each token names the column of the record it prints
// and how. A token the table does not name prints its own text.
//
// Pure functions over the record; the record's thread.
#pragma once

#include "formkit/description/form_amounts.h"
#include "formkit/description/form_image_tokens.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

class RecordView;

// How a summary token reads the record.
//   Text      the column's text, cut to MaxLength (0: whole)
//   Amount    the amount column in the 11-digit picture, the zero rules
//             of the run applied
//   IsCode    "+" when the column's trimmed text is `Text`, else ","
//   Flag      "+" when the Boolean column is set, else ","
//   FilerLine line `Field` ("1".."5") of the filer's address block, cut to
//             MaxLength
//   Tin       the TIN column `Field` formatted as a TIN of the type held
//             by the column `Text` (dashes unless suppressed)
//   TinOfType the TIN column `Field` formatted as a TIN of type `Text`
//   Blank     always empty
//   AmountIfEither  a previously reported / correct pair's amount column
//             in the 11-digit picture, empty while both it and the
//             partner column `Text` are 0 (a zero beside a partner written
//             0.00)
enum class SummaryTokenFormat : uint8_t { Text, Amount, IsCode, Flag, FilerLine, Tin, TinOfType, Blank, AmountIfEither };

struct SummaryToken {
    std::string_view Name;
    std::string_view Field = {};
    SummaryTokenFormat Format = SummaryTokenFormat::Text;
    std::string_view Text = {};
    uint8_t MaxLength = 0;
};

// The 11-digit picture of the summary's amounts.
inline constexpr std::string_view kSummaryAmountFormat = "00000000000.00;(0000000000.00)";

// What the summary's fill reads besides the record.
struct SummaryTokenInputs {
    std::array<std::string, 5> Filer;
    AmountZeroRules ZeroRules{};
    bool SuppressDashes = false;
};

// The value of `token` by `table` over `record`; std::nullopt for a token
// the table does not name.
std::optional<std::string> SummaryTokenValue(std::span<const SummaryToken> table, const RecordView& record,
                                             const SummaryTokenInputs& inputs, std::string_view token);

// The fill of the summary's images: SummaryTokenValue over `record`, which
// the fill keeps.
TokenValues SummaryRecordTokens(std::span<const SummaryToken> table, std::shared_ptr<const RecordView> record,
                                SummaryTokenInputs inputs);

} // namespace formkit

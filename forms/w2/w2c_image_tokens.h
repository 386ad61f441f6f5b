// The "~" tokens of the W-2c and W-3c form images: the W-2c's list (each
// token and the column that fills it; the boxes of the previously reported
// and correct sides printed, both sides together, only while the W-2c
// reports the box (efile/w2c_corrections.h), an amount pair while either
// of its amounts is not 0; the few the hooks work out from several
// columns), and the W-3c's list over the W-3c totals record
// (w3c_totals_record.h).
//
// Constant data and pure functions; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/summary_print_texts.h"
#include "formkit/description/summary_record_tokens.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms::w2 {

extern const std::span<const formkit::Token> kW2cImageTokens;
extern const std::span<const formkit::SummaryToken> kW3cImageTokens;

// What the W-2c `record` prints for the box column `column` of either side
// ("PWages", "CB12Code1", "PSTA", "CB14Line2", "PState1ID" ...): nothing
// while the W-2c does not report the box; an amount in the pair picture,
// empty while both amounts of its pair are 0 (box 5 beside a changed social
// security wage or tip prints its zeros too, its correct side the
// previously reported amount when box 5 is no correction of its own); a
// box 13 mark as a check box; any other column's text trimmed.
std::string W2cReportedColumnText(const formkit::RecordView& record, std::string_view column);

// The value of a W-2c token the list names as a Hook token, for the return
// `record` of the employer `client`; std::nullopt for any other token.
std::optional<std::string> W2cHookTokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                             std::string_view token);

// "2023 / W-2" for the year `year` of an employer whose tax jurisdiction
// code is `taxCode`, followed by the territory's letters ("VI", "GU",
// "AS", "CM") for a territory employer.
std::string W2cFormCorrected(std::string_view year, std::string_view taxCode);

// The status texts of the W-3c drawn from its image.
inline constexpr formkit::SummaryPrintTexts kW3cPrintTexts{
    .Preparing = "Preparing W-3c",
    .Done = "W-3c complete",
    .Failed = "Form W-3c has not been printed",
};

} // namespace forms::w2

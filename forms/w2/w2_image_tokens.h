// The "~" tokens of the W-2 and W-3 form images: the W-2's own list (each
// token and the column that fills it, the few the hooks work out), and the
// W-3's list over the W-3 totals record (w3_totals_record.h).
//
// Constant data and pure functions; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/summary_record_tokens.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace forms::w2 {

extern const std::span<const formkit::Token> kW2ImageTokens;
extern const std::span<const formkit::SummaryToken> kW3ImageTokens;

// The value of a W-2 token the list names as a Hook token whose value
// follows no program setting, for the return `record`; std::nullopt for
// any other token.
std::optional<std::string> W2HookTokenValue(const formkit::RecordView& record, std::string_view token);

// The value of a W-2 Hook token that follows the program's settings
// `program` ("~PSD.C" and "~PSD.E" the suppressed control number, "~E",
// "~11" the zero rules), for the return `record`; std::nullopt for any
// other token.
std::optional<std::string> W2SettingsTokenValue(const formkit::RecordView& record,
                                                const datamodel::ProgramValues& program, std::string_view token);

// "- CORRECTED -" and "REISSUED STATEMENT", the notice of "~RE".
inline constexpr std::string_view kW2CorrectedNotice = "- CORRECTED -";
inline constexpr std::string_view kW2ReissuedNotice = "REISSUED STATEMENT";

// The refusal of computer-drawn forms for an employer of a jurisdiction
// the images do not serve (the Northern Mariana Islands, Puerto Rico).
inline constexpr std::string_view kGdiRefusalPrefix = "GDI: ";
inline constexpr std::string_view kGdiRefusedJurisdictions = "NP";

} // namespace forms::w2

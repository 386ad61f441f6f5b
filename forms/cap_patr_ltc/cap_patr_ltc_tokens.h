// The form-image tokens of the 1099-CAP, 1099-PATR and 1099-LTC returns:
// amounts in the 8-digit picture, check boxes "+" or ",", dates
// "mm/dd/yyyy" (nothing without one); the tokens no column gives as it
// stands (the city lines, the 1099-CAP count of shares, the 1099-LTC
// insured's block and TIN) are the windows' hooks' (cap_patr_ltc_hooks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::cap_patr_ltc {

using formkit::TokenFormat;

inline constexpr formkit::Token kCapTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~S.1", "Name1", TokenFormat::Text},
    {"~S.2", "Name2", TokenFormat::Text},
    {"~S.3", "Street", TokenFormat::Text},
    {"~S.4", {}, TokenFormat::Hook},
    {"~1", "TransactionDate", TokenFormat::Date},
    {"~2", "Receipts", TokenFormat::Amount},
    {"~3", {}, TokenFormat::Hook},
    {"~4", "Classes", TokenFormat::Text},
};

inline constexpr formkit::Token kPatrTokens[] = {
    {"~1", "Patronage", TokenFormat::Amount},
    {"~2", "NonPatronage", TokenFormat::Amount},
    {"~3", "PerUnitRetain", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "Redemption", TokenFormat::Amount},
    {"~6", "DomesticDeduction", TokenFormat::Amount},
    {"~7", "QualifiedPayments", TokenFormat::Amount},
    {"~8", "QualifiedItems", TokenFormat::Amount},
    {"~9", "SSTBItems", TokenFormat::Amount},
    {"~10", "InvestmentCredit", TokenFormat::Amount},
    {"~11", "WorkOpportunityCredit", TokenFormat::Amount},
    {"~12A", "Box12", TokenFormat::Amount},
    {"~12B", "Box12Type", TokenFormat::Text},
    {"~13", "SpecCoop", TokenFormat::CheckBox},
};

inline constexpr formkit::Token kLtcTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~S.1", "Name1", TokenFormat::Text},
    {"~S.2", "Name2", TokenFormat::Text},
    {"~S.3", "Street", TokenFormat::Text},
    {"~S.4", {}, TokenFormat::Hook},
    {"~IN.1", "InsName1", TokenFormat::Text},
    {"~IN.2", "InsStreet", TokenFormat::Text},
    {"~IN.3", {}, TokenFormat::Hook},
    {"~I.1", {}, TokenFormat::Hook},
    {"~I.2", {}, TokenFormat::Hook},
    {"~I.3", {}, TokenFormat::Hook},
    {"~I.4", {}, TokenFormat::Hook},
    {"~I.5", {}, TokenFormat::Hook},
    {"~I.6", {}, TokenFormat::Hook},
    {"~ITIN", {}, TokenFormat::Hook},
    {"~1", "Box1", TokenFormat::Amount},
    {"~2", "Box2", TokenFormat::Amount},
    {"~3A", "PerDiem", TokenFormat::CheckBox},
    {"~3B", "Reimbursed", TokenFormat::CheckBox},
    {"~4", "Qualified", TokenFormat::CheckBox},
    {"~5A", "Chronic", TokenFormat::CheckBox},
    {"~5B", "Terminal", TokenFormat::CheckBox},
    {"~DATE", "Certified", TokenFormat::Date},
};

} // namespace forms::cap_patr_ltc

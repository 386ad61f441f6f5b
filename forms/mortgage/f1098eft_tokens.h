// The form-image tokens of the 1098-E, 1098-F and 1098-T returns (the
// filer's and recipient's blocks, TINs, account and corrected box are
// every form's): amounts in the 10-digit picture (the 1098-T's in the 9-digit
// one), check boxes "+" or ",", the 1098-F's order date "mm/dd/yyyy" and
// its tax year; the 1098-T's student instruction lines "~INS1" to
// "~INS25" are its hooks' (f1098eft_hooks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::mortgage {

using formkit::TokenFormat;

inline constexpr formkit::Token k1098ETokens[] = {
    {"~1", "Box1", TokenFormat::Amount10},
    {"~2", "Box2", TokenFormat::CheckBox},
};

inline constexpr formkit::Token k1098FTokens[] = {
    {"~Y", "TaxYear", TokenFormat::ClientYear},
    {"~1", "Total", TokenFormat::Amount10},
    {"~2", "Violation", TokenFormat::Amount10},
    {"~3", "Restitution", TokenFormat::Amount10},
    {"~4", "Compliance", TokenFormat::Amount10},
    {"~5", "OrderDate", TokenFormat::Date},
    {"~6", "Court", TokenFormat::Text},
    {"~7", "CaseNumber", TokenFormat::Text},
    {"~8", "CaseName", TokenFormat::Text},
    {"~9", "Code", TokenFormat::Text},
};

inline constexpr formkit::Token k1098TTokens[] = {
    {"~S", "TINIndicator", TokenFormat::CheckBox},
    {"~1", "Box1", TokenFormat::Amount9},
    {"~4", "Box4", TokenFormat::Amount9},
    {"~5", "Box5", TokenFormat::Amount9},
    {"~6", "Box6", TokenFormat::Amount9},
    {"~10", "Box10", TokenFormat::Amount9},
    {"~7", "Box7", TokenFormat::CheckBox},
    {"~8", "Halftime", TokenFormat::CheckBox},
    {"~9", "Graduate", TokenFormat::CheckBox},
};

} // namespace forms::mortgage

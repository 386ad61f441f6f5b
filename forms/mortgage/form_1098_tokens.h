// The form-image tokens of the 1098 return (the filer's and recipient's
// blocks, TINs, account and corrected box are every form's, but for the
// recipient's block without the apartment, which the hooks give when the
// client leaves it out, form_1098_recipient_tokens.h): the amounts
// of boxes 1, 2, 4, 5 and 6 in the 10-digit picture, the origination and
// acquisition dates "mm/dd/yyyy", the box 7 check box "+" or ",", box 8's
// five property lines (empty while box 7 is checked; its sixth line always
// empty), and the calculated box 9 count and box 10 lines, which the
// hooks give (form_1098_print_tokens.cpp).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::mortgage {

inline constexpr formkit::Token k1098Tokens[] = {
    {"~1", "Interest", formkit::TokenFormat::Amount10},
    {"~2", "Principal", formkit::TokenFormat::Amount10},
    {"~3", "Origination", formkit::TokenFormat::Date},
    {"~4", "Refund", formkit::TokenFormat::Amount10},
    {"~5", "Insurance", formkit::TokenFormat::Amount10},
    {"~6", "PointsPaid", formkit::TokenFormat::Amount10},
    {"~7", "PropertyIndicator", formkit::TokenFormat::CheckBox},
    {"~8.1", "PropertyAddress1", formkit::TokenFormat::Hook},
    {"~8.2", "PropertyAddress2", formkit::TokenFormat::Hook},
    {"~8.3", "PropertyAddress3", formkit::TokenFormat::Hook},
    {"~8.4", "PropertyAddress4", formkit::TokenFormat::Hook},
    {"~8.5", "PropertyAddress5", formkit::TokenFormat::Hook},
    {"~8.6", "", formkit::TokenFormat::Blank},
    {"~9", "NumProperties", formkit::TokenFormat::Hook},
    {"~10.1", "", formkit::TokenFormat::Hook},
    {"~10.2", "", formkit::TokenFormat::Hook},
    {"~10.3", "", formkit::TokenFormat::Hook},
    {"~10.4", "", formkit::TokenFormat::Hook},
    {"~11", "Acquisition", formkit::TokenFormat::Date},
};

} // namespace forms::mortgage

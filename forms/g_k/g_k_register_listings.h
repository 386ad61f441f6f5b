// The register listing texts of the 1099-G and 1099-K windows: both name
// the recipient and the natural order; the 1099-K's last column is the
// merchant category code, its delivery point under "Apt.", and its name
// order is the payee's. Captions carry the blanks they are centred in.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::g_k {

inline constexpr formkit::RegisterListingTexts kGRegisterListing{
    .NameCaption = "                Recipient's Name                ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
};

inline constexpr formkit::RegisterListingTexts kKRegisterListing{
    .NameCaption = "                Recipient's Name                ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "MCC",
    .NaturalOrderSubtitle = true,
    .NameSubtitle = "Sorted by Payee Name",
    .CodeColumn = "MCC",
};

} // namespace forms::g_k

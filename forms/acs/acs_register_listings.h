// The register listing texts of the 1099-A, 1099-C and 1099-S windows:
// each names its record in the name caption, the count and the name
// subtitle; the natural order is named; no form shows second TIN notices.
// Captions carry the blanks they are centred in.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::acs {

inline constexpr formkit::RegisterListingTexts kARegisterListing{
    .NameCaption = "             Borrower's Name              ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total borrowers recorded:",
    .NameSubtitle = "Sorted by Borrower Name",
    .CountLeft = 1.86,
};

inline constexpr formkit::RegisterListingTexts kCRegisterListing{
    .NameCaption = "                    Debtor's Name                   ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total debtors recorded:",
    .NameSubtitle = "Sorted by Debtor Name",
    .CountLeft = 1.91,
};

inline constexpr formkit::RegisterListingTexts kSRegisterListing{
    .NameCaption = "                Transferor's Name                ",
    .StreetCaption = "                     Street Address                     ",
    .AccountCaption = "  Account/Escrow No.  ",
    .NaturalOrderSubtitle = true,
    .TotalCaption = "Total transferors recorded:",
    .NameSubtitle = "Sorted by Transferor Name",
    .CountLeft = 1.89,
    .NameControlWidth = 0.44,
    .NameLeft = 0.47,
};

} // namespace forms::acs

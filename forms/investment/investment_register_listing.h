// The register listing texts of the 1099-B, 1099-DIV, 1099-INT and
// 1099-OID windows: the recipient's name, street and account number
// captions (with the blanks they are centred in), the natural order named
// in the subtitle, and "2nd Notice" in the TIN-error cell of a return with
// a second TIN notice.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::investment {

inline constexpr formkit::RegisterListingTexts kInvestmentRegisterListing{
    .NameCaption = "             Recipient's Name            ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .SecondTinNotice = true,
};

} // namespace forms::investment

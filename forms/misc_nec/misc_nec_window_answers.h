// What the 1099-MISC and 1099-NEC descriptions answer alike to the shared
// window's commands: the locate grid and the register listing's texts.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::misc_nec {

// The names 22 characters wide, the account 15, the CFSP column shown.
inline constexpr formkit::LocateGrid kMiscNecLocateGrid{
    .nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15, .cfsp = true};

// The names and the account centred in blanks, the natural order named,
// second TIN notices shown.
inline constexpr formkit::RegisterListingTexts kMiscNecRegisterListing{
    .NameCaption = "             Recipient's Name            ",
    .StreetCaption = "                   Street Address                   ",
    .AccountCaption = "     Account Number     ",
    .NaturalOrderSubtitle = true,
    .SecondTinNotice = true,
};

} // namespace forms::misc_nec

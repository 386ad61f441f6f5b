// What the two ACA forms' descriptions share: the rows of their windows,
// the filer's block and the person's boxes (TIN, name by parts, address),
// the sheet layout, the locate grid and the filing choices, and the
// copies of the print dialog and the covered-individual detail blocks
// (aca_copies.cpp, covered_individuals.cpp).
//
// Constant data; any thread. Included by the forms' descriptions only.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/form_detail.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/window/indicator_statements.h"
#include "forms/common/recipient_boxes.h"

#include <array>
#include <string_view>

namespace forms::aca {

using formkit::Box;
using enum formkit::BoxKind;
using forms::common::kRecipientWidth;
using forms::common::kRightColumnA;
using forms::common::kRightWidth;

// The window's rows: the filer's block over the first three, the TIN row,
// the name, the street, the city line, the row under it, then the form's
// own four rows (the 1095-C's grid, the 1095-B's months and Part II).
inline constexpr formkit::Row kAcaRows[] = {
    {44, 36},  {80, 36},  {116, 36}, {152, 38}, {190, 40}, {230, 54},
    {284, 38}, {322, 36}, {358, 38}, {396, 38}, {434, 38}, {472, 38},
};
inline constexpr uint16_t kAcaWidth = 748;
inline constexpr uint16_t kAcaHeight = 516;

// The filer's block, the form's name and title, the filer's EIN.
inline constexpr Box kAcaFilerBox{
    .caption = "FILER'S name, street address, city, state, ZIP code, and telephone number",
    .kind = Payer, .at = {0, 3, 0, kRecipientWidth}, .tabStop = false, .releasable = false};
inline constexpr Box kAcaTitleBox{
    .caption = "", .kind = Omb, .at = {0, 3, kRightColumnA, kRightWidth}, .tabStop = false, .releasable = false};
inline constexpr Box kAcaFilerTinBox{
    .caption = "FILER'S EIN", .kind = PayerTin, .at = {3, 1, 0, 126}, .tabStop = false,
    .releasable = false};

// The person's boxes: the SSN captioned `tinCaption`, the name by parts,
// the street lines, the city line, the foreign flag and, beside the name
// control, the foreign address's state or province, postal code and
// country code (chosen from the country list); a foreign address keeps
// its city in ForeignCity, which the city box edits then.
constexpr std::array<Box, 14> AcaPersonBoxes(std::string_view tinCaption) {
    Box tin = forms::common::kTinBox;
    tin.caption = tinCaption;
    tin.at = {3, 1, 126, 252};
    return {tin,
            Box{.caption = "First name", .field = "FirstName", .kind = Name, .at = {4, 1, 0, 160}, .releasable = false},
            Box{.caption = "MI", .field = "MiddleInitial", .kind = Code, .at = {4, 1, 160, 40}},
            Box{.caption = "Last name", .field = "LastName", .kind = Name, .at = {4, 1, 200, 128}, .releasable = false},
            Box{.caption = "Suffix", .field = "Suffix", .kind = Code, .at = {4, 1, 328, 50}},
            Box{.caption = "Street address (including apartment no.)", .field = "Street", .kind = Name,
                .at = {5, 1, 0, 378}, .field2 = "Street2", .releasable = false},
            forms::common::kCityBox,
            forms::common::kStateBox,
            forms::common::kZipBox,
            forms::common::kZipExtBox,
            Box{.caption = "Foreign", .field = "Foreign", .kind = Flag, .at = {7, 1, 0, 60}, .help = 390},
            Box{.caption = "State or Province", .field = "ForeignState", .kind = Code, .at = {7, 1, 140, 150},
                .hint = "Foreign state or province|"},
            Box{.caption = "Postal Code", .field = "ForeignPostalCode", .kind = Code, .at = {7, 1, 290, 88},
                .hint = "Foreign postal code|"},
            Box{.caption = "CC", .field = "CountryCode", .kind = State, .at = {7, 1, 378, 60},
                .hint = "Country code|", .items = "Country"}};
}

// The orders of the returns: as entered, by control number, by name, by
// SSN and by ZIP code.
inline constexpr formkit::OrderByItem kAcaOrderBy[] = {
    {"Natural Order", "muMainOrderBySequence", "IX_DEFAULT"},
    {"Control No.", "muMainOrderByControl", "IX_CONTROL"},
    {"Last Name", "muMainOrderByLastName", "IX_NAME"},
    {"Taxpayer ID", "muMainOrderByTaxpayerID", "IX_TIN"},
    {"Zip Code", "muMainOrderByZip", "IX_ZIP"},
};

// The roles of the 1095 tables: the printed and VOID indicators; a 1095
// carries a Corrected flag of its own, no account and no W-9 date.
inline constexpr formkit::RoleColumns kAcaRoles{.printed = "Printed", .voided = "Void"};
// Two copies to a sheet.
inline constexpr formkit::FormSheetLayout kAcaSheet{};
// Filed through AIR, summarised on the 1094.
// The Tools menu's Summary indicator items name the 1094.
inline constexpr formkit::TransmittalIndicatorItems kAca1094IndicatorItems{
    "Clear 1094 Indicators...", "muMainToolsClear1094Indicators", formkit::IndicatorCommand::Clear1094,
    "Set 1094 Indicators...",   "muMainToolsSet1094Indicators",   formkit::IndicatorCommand::Set1094,
};
inline constexpr formkit::FilingChoices kAcaFiling{.efileKind = formkit::EfileKind::IrsAir,
                                                   .summaryCaption = "&1094",
                                                   .indicatorItems = &kAca1094IndicatorItems};

// The copies of the GDI print dialog.
extern const formkit::GdiFormCopies k1095BGdiCopies;
extern const formkit::GdiFormCopies k1095CGdiCopies;
// The covered individuals of each form's returns.
extern const formkit::DetailBlock k1095BCoveredIndividuals;
extern const formkit::DetailBlock k1095CCoveredIndividuals;

} // namespace forms::aca

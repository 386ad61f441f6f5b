// The boxes the forms of the 1099 frame share: the payer's half of the
// frame and the recipient's half of the form (TIN, name, address and the
// row of small boxes under it), their rows, and the texts the forms check
// and set. Each form's description puts them in its own order.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <string_view>

namespace forms::common {

using formkit::Box;
using enum formkit::BoxKind;

// The rows of the 1099-MISC and 1099-NEC windows, top to bottom, in pixels
// of the window: the payer block spans the first three (the first row of
// the paper form), then one row each for the TIN row, the name, the street, the city line and the
// account line, the two state lines and the e-mail line under the form.
inline constexpr formkit::Row kMiscNecRows[] = {
    {44, 36}, {80, 36}, {116, 36}, {152, 38}, {190, 54}, {244, 54}, {298, 38}, {336, 38}, {374, 34}, {408, 34},
    {446, 36},
};
// The window's client area.
inline constexpr uint16_t kMiscNecWidth = 748;
inline constexpr uint16_t kMiscNecHeight = 487;
// The recipient half is 378 pixels wide; the right half has two columns.
inline constexpr uint16_t kRecipientWidth = 378;
inline constexpr uint16_t kRightColumnA = 378;
inline constexpr uint16_t kRightColumnB = 563;
inline constexpr uint16_t kRightColumnWidth = 185;
inline constexpr uint16_t kRightWidth = 370;
// Tab reads the payer's and recipient's half whole before the form's own
// boxes beside it (FormWindowChoices::readingPanes). The half's boxes start
// left of 360 pixels on every form that has it (its name control and ZIP
// extension at 337 to 340), the boxes beside it at 369 or further right.
inline constexpr uint16_t kRecipientPanes[] = {360};

inline constexpr Box kPayerBox{
    .caption = "PAYER'S name, street address, city, state, ZIP code, and telephone number",
    .kind = Payer, .at = {0, 3, 0, kRecipientWidth}, .tabStop = false, .releasable = false};
inline constexpr Box kPayerTinBox{
    .caption = "PAYER'S TIN", .kind = PayerTin, .at = {3, 1, 0, 126}, .tabStop = false, .releasable = false};
inline constexpr Box kTinTypeBox{
    .caption = "TIN Type", .field = "TINType", .kind = List, .at = {3, 1, 126, 80}, .help = 199,
    .hint = "SSN=Social Security~EIN=Employer ID~N/A=Not Available|", .items = "SSN|EIN|N/A", .releasable = false};
inline constexpr Box kTinBox{
    .caption = "RECIPIENT'S TIN", .field = "TIN", .kind = Masked, .at = {3, 1, 206, 172},
    .hint = "Double-click for \"Taxpayer Lookup\" dialog", .accept = "000000000", .releasable = false};
inline constexpr Box kNameBox{
    .caption = "RECIPIENT'S name", .field = "Name1", .kind = Name, .at = {4, 1, 0, 318}, .field2 = "Name2",
    .help = 3770, .releasable = false};
inline constexpr Box kNameControlBox{
    .caption = "NAME\nCTRL", .field = "NameControl", .kind = Code, .at = {4, 1, 318, 60}, .help = 193};
inline constexpr Box kStreetBox{
    .caption = "Street address", .field = "Street", .kind = Name, .at = {5, 1, 0, 318}, .field2 = "Street2",
    .releasable = false};
inline constexpr Box kApartmentBox{.caption = "APT.", .field = "Apartment", .kind = Code, .at = {5, 1, 318, 60}};
inline constexpr Box kCityBox{
    .caption = "City", .field = "City", .kind = Name, .at = {6, 1, 0, 190}, .help = 456, .releasable = false};
inline constexpr Box kStateBox{
    .caption = "State", .field = "State", .kind = State, .at = {6, 1, 190, 50}, .items = "States",
    .releasable = false};
inline constexpr Box kZipBox{
    .caption = "Zip Code", .field = "Zip", .kind = Code, .at = {6, 1, 240, 78},
    .hint = "Double-click to lookup a  Zip Code", .releasable = false};
inline constexpr Box kZipExtBox{.caption = "Zip Ext.", .field = "ZipExt", .kind = Code, .at = {6, 1, 318, 60}};
inline constexpr Box kForeignBox{
    .caption = "Foreign", .field = "Foreign", .kind = Flag, .at = {7, 1, 178, 50}, .help = 390};
inline constexpr Box kCfspBox{
    .caption = "CFSP", .field = "CFSP", .kind = State, .at = {7, 1, 228, 50}, .help = 806, .items = "CFSPPS",
    .releasable = false};
inline constexpr Box kDeliveryPointBox{
    .caption = "USPS DP", .field = "DeliveryPoint", .kind = Masked, .at = {7, 1, 278, 50}, .help = 893,
    .hint = "US Postal Service Delivery Point~(see \"Address Verification\" on the Tools menu)|", .accept = "00"};
inline constexpr Box kSecondTinBox{
    .caption = "2nd TIN", .field = "SecondTINNotice", .kind = Flag, .at = {7, 1, 328, 50}, .help = 195};
inline constexpr Box kEmailBox{.caption = "E-Mail:", .field = "Email", .kind = Text, .at = {10, 1, 0, 378}};
inline constexpr std::string_view kAccountHint =
    "Account numbers can be automatically assigned using the selection~\"Assign Account Numbers\" on the Tools "
    "menu|";

// What the post requires of both forms.
inline constexpr formkit::RequiredText kMiscNecRequired[] = {
    {"Name1", "Name Line 1"},
    {"Street", "Street Address"},
    {"State", "State", true},
};

} // namespace forms::common

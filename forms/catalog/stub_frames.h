// The frames of the forms without a family library yet (form_stubs.h): the
// filer's block, the box with the form's name, tax year and title, and the
// record's block that the form's family shares (the 1099 frame's TIN, name
// and address, or the wage and health forms' person by name parts), laid
// out as the 1099-MISC and 1099-NEC windows lay theirs. They hold no box
// of the form's own: those come with the form's family library.
//
// Constant data; any thread. Included by form_stubs.cpp only.
#pragma once

#include "formkit/form_description.h"
#include "forms/common/recipient_boxes.h"

#include <array>
#include <span>
#include <string_view>

namespace forms::catalog {

using formkit::Box;
using enum formkit::BoxKind;
using namespace forms::common;

// The rows of a stub: the filer's block over the first three, the TIN row,
// the name, the street, the city line and the account line.
inline constexpr std::span<const formkit::Row> kStubRows = std::span(kMiscNecRows).first(8);
inline constexpr uint16_t kStubHeight = 379;

// The filer's half of the frame and the form's name, year and title box
// beside it.
inline constexpr Box kStubFilerBox{
    .caption = "FILER'S name, street address, city, state, ZIP code, and telephone number",
    .kind = Payer, .at = {0, 3, 0, kRecipientWidth}, .tabStop = false, .releasable = false};
inline constexpr Box kStubTitleBox{
    .caption = "", .kind = Omb, .at = {0, 3, kRightColumnA, kRightWidth}, .tabStop = false, .releasable = false};
inline constexpr Box kStubFilerTinBox{
    .caption = "FILER'S TIN", .kind = PayerTin, .at = {3, 1, 0, 126}, .tabStop = false, .releasable = false};

// The boxes of a stub of the 1099 frame whose record is captioned by
// `tinCaption` and `nameCaption` ("BORROWER'S TIN", "BORROWER'S name"):
// the recipient's boxes of the frame, the account number last.
constexpr std::array<Box, 15> Form1099FrameBoxes(std::string_view tinCaption, std::string_view nameCaption) {
    Box tin = kTinBox;
    tin.caption = tinCaption;
    Box name = kNameBox;
    name.caption = nameCaption;
    return {kStubFilerBox, kStubTitleBox, kStubFilerTinBox, kTinTypeBox, tin, name, kNameControlBox, kStreetBox,
            kApartmentBox, kCityBox, kStateBox, kZipBox, kZipExtBox, kForeignBox,
            Box{.caption = "Account number", .field = "Account", .kind = Code, .at = {7, 1, 0, 178}, .help = 194,
                .hint = kAccountHint}};
}

} // namespace forms::catalog

// What the 3921 and 3922 windows share around their own boxes: the rows of
// a 383-pixel-high form (the filer's block over the first three, the TIN
// row, the name, the street, the city line, the account line and the
// e-mail line), the employee's boxes on them, the frame's Copy A layout on
// a sheet (three forms to a letter sheet, 11/3 inches each) and the
// columns every stock-option table offers to File > Export.
//
// Constant data; any thread. Included by the descriptions only.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/printing/form_sheet_layout.h"
#include "forms/common/recipient_boxes.h"

#include <array>
#include <string_view>

namespace forms::stockoption {

using formkit::Box;
using formkit::Cell;
using enum formkit::BoxKind;

// Each row as low as its boxes' captions and editors allow: the filer's
// block needs 95 pixels over the first three, box 4's two caption lines
// over its amount 44, the name's and the street's two lines 52 each, a
// caption over one editor 32.
inline constexpr formkit::Row kStockRows[] = {
    {44, 32}, {76, 31}, {107, 32}, {139, 44}, {183, 52}, {235, 52}, {287, 32}, {319, 32}, {351, 32},
};
inline constexpr uint16_t kStockHeight = 383;
// The left edge of the form's own boxes.
inline constexpr uint16_t kOwnLeft = forms::common::kRecipientWidth;

// `box` at `at`.
constexpr Box Placed(Box box, Cell at) {
    box.at = at;
    return box;
}
constexpr Box Renamed(Box box, std::string_view caption) {
    box.caption = caption;
    return box;
}
// `box` whose caption gives its editor the focus when clicked.
constexpr Box CaptionFocuses(Box box) {
    box.captionFocusesEditor = true;
    return box;
}

// The filer's block, its TIN box and the employee's boxes (the TIN
// captioned `tinCaption`), the account number and e-mail line last.
constexpr std::array<Box, 16> StockFrameBoxes(std::string_view filerCaption, std::string_view filerTinCaption,
                                              std::string_view tinCaption) {
    using namespace forms::common;
    return {
        Renamed(kPayerBox, filerCaption),
        Renamed(kPayerTinBox, filerTinCaption),
        kTinTypeBox,
        Renamed(kTinBox, tinCaption),
        Renamed(kNameBox, "EMPLOYEE'S name"),
        kNameControlBox,
        kStreetBox,
        kApartmentBox,
        kCityBox,
        kStateBox,
        kZipBox,
        kZipExtBox,
        Box{.caption = "Account number", .field = "Account", .kind = Code, .at = {7, 1, 0, 178}, .help = 194,
            .hint = kAccountHint},
        kForeignBox,
        Placed(kDeliveryPointBox, {7, 1, 228, 60}),
        Placed(kEmailBox, {8, 1, 0, kRecipientWidth}),
    };
}

// Three forms to a letter sheet, each 11/3 inches high with its image
// 0.35 inch below the slot's top; the 1096's "X" at `typeBoxColumn`.
constexpr formkit::FormSheetLayout StockSheet(float typeBoxColumn) {
    return {.SlotsPerPage = 3,
            .First = {0.5, 0.35, 7.3, 3.2},
            .Second = {0.5, 0.35, 7.3, 3.2},
            .TypeBoxColumn = typeBoxColumn};
}

// File > Export's first selection.
inline constexpr std::string_view kStockExportSelected[] = {
    "Name1", "Name2", "Street", "Street2", "Foreign", "Street3",
    "Apartment", "City", "State", "Zip", "ZipExt", "DeliveryPoint"};

} // namespace forms::stockoption

// How a form's computer-drawn copies lie on a sheet: the panels the print
// job loop (form_print_job.h) places each copy's form images in, and the
// sheet each copy is printed on (CopySheet: paper, images per sheet, the
// pressure-seal mailer, the Copy A strip, the trailing blank form). A
// form's description points at its layout (FormPrinting::sheetLayout);
// each copy of its print dialog carries its CopySheet
// (gdi_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/overlay_count_layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

// A panel of a sheet, in inches from the sheet's top-left corner (for the
// first and second panels of a copy, Y is the offset below the slot's
// top).
struct SheetPanel {
    double X = 0.5;
    double Y = 0;
    double Width = 7.3;
    double Height = 3.2;
};

// The paper a copy is printed on.
enum class Paper : uint8_t {
    Letter, // 8.5 x 11 inches
    Legal,  // 8.5 x 14 inches
};

// How many form images of one return a sheet holds, and where.
enum class SheetImages : uint8_t {
    One,      // one image a return, in a slot of the layout: the returns
              // share the sheet, SlotsPerPage of them
    Two,      // the return's image and its second page (its instructions)
              // fill the sheet, a dotted cut line between them
    Three,    // the 3-up sheet: the first three images of the list
    TwoByTwo, // four images, one in each quarter of the sheet
    OnePerSheet, // one image a return alone on its sheet, in the layout's
                 // OnePerSheet panel, which is not cut to the printable
                 // area (a Copy A taller than a slot)
};

// The sheet of one copy of the print dialog.
struct CopySheet {
    Paper paper = Paper::Letter;
    SheetImages images = SheetImages::One;
    // A pressure-seal mailer of this many images (the layout's
    // PressureSeal panels, in the order of the list); 0: not a mailer.
    uint8_t pressureSealImages = 0;
    // The image drawn across the boundary below a one-image form that has
    // another form below it on the sheet (the Copy A strip); "": none.
    std::string_view strip = {};
    // A sheet the copy leaves part-filled is filled up with empty forms
    // (the copy's first image with every token blank).
    bool trailingBlank = false;

    friend constexpr bool operator==(const CopySheet&, const CopySheet&) = default;
};

// How a form's copies lie on a sheet: the sheet's length (11 inches of
// letter, 14 of legal) is divided into SlotsPerPage slots; a one-image
// copy fills a slot (First); a two-image copy fills the sheet (First, then
// Second below a dotted cut line at the second slot's top, and ThirdImage
// after them when one is named); the pressure-seal mailer and the 3-up
// sheet have their panels, the 2 x 2 sheet its quarters. The member values
// are the two-to-a-sheet layout.
struct FormSheetLayout {
    int32_t SlotsPerPage = 2;
    SheetPanel First{0.5, 0.3, 7.3, 4.7};
    SheetPanel Second{0.5, 0.25, 7.5, 4.5};
    std::string_view ThirdImage{};
    SheetPanel Third{0.5, 7.5833, 7.3, 3.2};
    std::array<SheetPanel, 3> PressureSeal{
        {{0.625, 0.35, 7.3, 3.2}, {0.625, 3.8, 7.3, 3.2}, {0.5, 7.375, 7.3, 3.2}}};
    std::array<SheetPanel, 3> ThreeUp{
        {{0.625, 0.35, 7.3, 3.2}, {0.625, 3.8, 7.3, 3.2}, {0.5, 7.5625, 7.3, 3.2}}};
    // The column of the "X" in the return-type box of a preprinted 1096.
    float TypeBoxColumn = 16.25F;
    // The quarters of a 2 x 2 sheet: top left, top right, bottom left,
    // bottom right.
    std::array<SheetPanel, 4> Quarters{
        {{0.25, 0.25, 4.0, 5.25}, {4.25, 0.25, 4.0, 5.25}, {0.25, 5.75, 4.0, 5.25}, {4.25, 5.75, 4.0, 5.25}}};
    // The Copy A strip: X, Width and Height; its top lies Y above the
    // boundary of the slots.
    SheetPanel Strip{0.5, 0.08333, 7.3, 0.1665};
    // ---- Sheets of more images than the panels above hold (the W-2G's
    // pressure-seal sheet of six, its 4-up sheet of five): the panels of
    // the pressure-seal mailer and of the 2 x 2 sheet in their place, in
    // the order of the copy's list; empty: the panels above.
    std::span<const SheetPanel> PressureSealPanels = {};
    std::span<const SheetPanel> QuarterPanels = {};
    // The panel of a copy printed one form to a sheet (OnePerSheet).
    SheetPanel OnePerSheet{0.5, 0.5, 7.3, 10.0};
    // ---- Copies laid out by the number of their images
    // (overlay_count_layout.h): the first entry matching a copy's overlay
    // list places it in place of the panels above; empty: none do.
    std::span<const OverlayCountLayout> ByOverlayCount = {};
    // The drawn summary's images (the W-3's three strips), in the order of
    // its list; empty: the form draws no summary from images.
    std::span<const CountPanel> SummaryPanels = {};
};

} // namespace formkit

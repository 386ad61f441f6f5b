// How a form's computer-drawn copies lie on a letter sheet: the panels the
// print job loop (form_print_job.h) places each copy's form images in. A
// form's description points at its layout (FormDescription::sheetLayout).
//
// Constant data; any thread.
#pragma once

#include <array>
#include <cstdint>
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

// How a form's copies lie on a letter sheet: the sheet's 11 inches are
// divided into SlotsPerPage slots; a copy of one overlay id fills a slot
// (First); a copy of two ids fills the sheet (First, then Second below a
// dotted cut line at the second slot's top, and ThirdImage after them when
// one is named); three ids are the pressure-seal mailer, four the 3-up
// sheet (its first three ids). The member values are the two-to-a-sheet
// layout.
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
};

} // namespace formkit

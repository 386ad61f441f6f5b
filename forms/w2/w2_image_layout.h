// Where the W-2's computer-drawn copies lie on a sheet: each copy by the
// number of its form images (two forms a sheet with their strips, one with
// its instructions page, Copy A with its top and bottom strips, the 4-up
// sheets, the pressure-seal mailers) and the W-3's three images.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

namespace forms::w2 {

extern const formkit::FormSheetLayout kW2ImageSheet;

} // namespace forms::w2

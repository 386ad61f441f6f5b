// Where the W-2c's computer-drawn copies lie on a sheet: one W-2c a sheet,
// its top strip, the form body and the bottom strip naming the copy one
// below the other (Copy A's at a fixed place, the other copies moved by
// the print dialog's nudges), and the W-3c's one image.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

namespace forms::w2 {

extern const formkit::FormSheetLayout kW2cImageSheet;

} // namespace forms::w2

// The copies of the 1098-C's print dialogs and the sheet its computer-drawn
// copies lie on: Copy A drawn by the program, Copy B with "Tag on Copy C",
// Copy C with its instructions, Copy D, and the legal-size pressure-seal
// mailer (formkit/printing/gdi_copy_layouts.h, formkit/printing/laser_copy_layouts.h,
// formkit/printing/form_sheet_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::mortgage {

extern const formkit::GdiFormCopies k1098CGdiCopies;
extern const formkit::LaserFormCopies k1098CLaserCopies;
extern const formkit::FormSheetLayout k1098CSheet;

} // namespace forms::mortgage

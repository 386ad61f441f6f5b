// The copies of the 1099-Q and 1099-SA print dialogs and the sheets they
// are printed on: three forms to a sheet in slots of 11/3 inch, Copy A
// drawn with its strip under every form that has another below it, Copy B
// with its instructions one return to a sheet, the pressure-seal mailer at
// each form's own places, and each form's column of the 1096's type box.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::retirement {

extern const formkit::FormSheetLayout kQSheet;
extern const formkit::FormSheetLayout kSaSheet;
extern const formkit::GdiFormCopies kQGdiCopies;
extern const formkit::GdiFormCopies kSaGdiCopies;
extern const formkit::LaserFormCopies kQLaserCopies;
extern const formkit::LaserFormCopies kSaLaserCopies;

} // namespace forms::retirement

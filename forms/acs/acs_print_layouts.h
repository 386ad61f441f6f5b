// How the 1099-A, 1099-C and 1099-S copies are printed: three forms to a
// computer-drawn sheet, and the copies of the GDI and PCL print dialogs.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::acs {

extern const formkit::FormSheetLayout kASheet;
extern const formkit::FormSheetLayout kCSheet;
extern const formkit::FormSheetLayout kSSheet;

extern const formkit::GdiFormCopies kAGdiCopies;
extern const formkit::GdiFormCopies kCGdiCopies;
extern const formkit::GdiFormCopies kSGdiCopies;

extern const formkit::LaserFormCopies kALaserCopies;
extern const formkit::LaserFormCopies kCLaserCopies;
extern const formkit::LaserFormCopies kSLaserCopies;

} // namespace forms::acs

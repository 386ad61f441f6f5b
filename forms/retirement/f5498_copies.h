// The copies of the 5498, 5498-ESA and 5498-SA print dialogs and the
// sheets they are printed on: the rows their descriptions name as their
// GDI and PCL copies (formkit/printing/gdi_copy_layouts.h,
// formkit/printing/laser_copy_layouts.h) and their sheet layouts
// (formkit/printing/form_sheet_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::retirement {

extern const formkit::GdiFormCopies kF5498GdiCopies;
extern const formkit::GdiFormCopies kF5498EsaGdiCopies;
extern const formkit::GdiFormCopies kF5498SaGdiCopies;

extern const formkit::LaserFormCopies kF5498LaserCopies;
extern const formkit::LaserFormCopies kF5498EsaLaserCopies;
extern const formkit::LaserFormCopies kF5498SaLaserCopies;

// Two 5498 forms a letter sheet; the pressure-seal mailer on legal paper.
extern const formkit::FormSheetLayout kF5498Sheet;
// Three 5498-ESA or 5498-SA forms a letter sheet.
extern const formkit::FormSheetLayout kF5498EsaSheet;
extern const formkit::FormSheetLayout kF5498SaSheet;

} // namespace forms::retirement

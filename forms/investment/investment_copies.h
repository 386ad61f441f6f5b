// The copies of the print dialogs of the four investment-income forms: the
// rows their descriptions name as their GDI and PCL copies
// (formkit/printing/gdi_copy_layouts.h, formkit/printing/laser_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::investment {

extern const formkit::GdiFormCopies kBGdiCopies;
extern const formkit::GdiFormCopies kDivGdiCopies;
extern const formkit::GdiFormCopies kIntGdiCopies;
extern const formkit::GdiFormCopies kOidGdiCopies;

extern const formkit::LaserFormCopies kBLaserCopies;
extern const formkit::LaserFormCopies kDivLaserCopies;
extern const formkit::LaserFormCopies kIntLaserCopies;
extern const formkit::LaserFormCopies kOidLaserCopies;

} // namespace forms::investment

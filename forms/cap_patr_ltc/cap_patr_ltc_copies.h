// The copies of the print dialogs of the 1099-CAP, 1099-PATR and 1099-LTC:
// the rows their descriptions name as their GDI and PCL copies
// (formkit/printing/gdi_copy_layouts.h, formkit/printing/laser_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::cap_patr_ltc {

extern const formkit::GdiFormCopies kPatrGdiCopies;
extern const formkit::GdiFormCopies kCapGdiCopies;
extern const formkit::GdiFormCopies kLtcGdiCopies;

extern const formkit::LaserFormCopies kPatrLaserCopies;
extern const formkit::LaserFormCopies kCapLaserCopies;
extern const formkit::LaserFormCopies kLtcLaserCopies;

} // namespace forms::cap_patr_ltc

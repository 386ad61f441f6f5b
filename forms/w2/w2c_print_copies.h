// The copies of the W-2c and the W-3c in the GDI and PCL print dialogs.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::w2 {

extern const formkit::GdiFormCopies kW2cGdiCopies;
extern const formkit::LaserFormCopies kW2cLaserCopies;

} // namespace forms::w2

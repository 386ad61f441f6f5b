// The copies of the 1099-R print dialogs: the rows its description names
// as its GDI and PCL copies (formkit/printing/gdi_copy_layouts.h,
// formkit/printing/laser_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::retirement {

extern const formkit::GdiFormCopies kRGdiCopies;
extern const formkit::LaserFormCopies kRLaserCopies;

} // namespace forms::retirement

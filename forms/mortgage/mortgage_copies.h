// The copies of the 1098's print dialogs: the rows its description names
// as its GDI and PCL copies (formkit/printing/gdi_copy_layouts.h,
// formkit/printing/laser_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::mortgage {

extern const formkit::GdiFormCopies k1098GdiCopies;
extern const formkit::LaserFormCopies k1098LaserCopies;

} // namespace forms::mortgage

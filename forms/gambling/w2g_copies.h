// The copies of the W-2G print dialogs: the rows its description names as
// its GDI and PCL copies (formkit/printing/gdi_copy_layouts.h,
// formkit/printing/laser_copy_layouts.h). Every GDI copy is a form image, Copy A
// for the IRS included.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::gambling {

extern const formkit::GdiFormCopies kW2gGdiCopies;
extern const formkit::LaserFormCopies kW2gLaserCopies;

} // namespace forms::gambling

// The copies of the W-2's print dialogs: the GDI dialog's and the PCL
// dialog's, each with its form images.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::w2 {

extern const formkit::GdiFormCopies kW2GdiCopies;
extern const formkit::LaserFormCopies kW2LaserCopies;

} // namespace forms::w2

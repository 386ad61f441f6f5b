// The copies of the print dialogs of the 1099-G and 1099-K: the rows their
// descriptions name as their GDI and PCL copies (formkit/printing/gdi_copy_layouts.h,
// formkit/printing/laser_copy_layouts.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::g_k {

extern const formkit::GdiFormCopies kGGdiCopies;
extern const formkit::GdiFormCopies kKGdiCopies;

extern const formkit::LaserFormCopies kGLaserCopies;
extern const formkit::LaserFormCopies kKLaserCopies;

} // namespace forms::g_k

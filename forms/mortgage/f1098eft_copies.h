// The copies of the 1098-E, 1098-F and 1098-T print dialogs: the rows
// their descriptions name as their GDI and PCL copies
// (formkit/printing/gdi_copy_layouts.h, formkit/printing/laser_copy_layouts.h). The 1098-F
// has no PCL path.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::mortgage {

extern const formkit::GdiFormCopies k1098EGdiCopies;
extern const formkit::GdiFormCopies k1098FGdiCopies;
extern const formkit::GdiFormCopies k1098TGdiCopies;
extern const formkit::LaserFormCopies k1098ELaserCopies;
extern const formkit::LaserFormCopies k1098TLaserCopies;

} // namespace forms::mortgage

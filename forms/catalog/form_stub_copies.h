// The copies of the print dialogs of the forms without a family library
// yet: the rows their descriptions (form_stubs.h) name as their GDI and
// PCL copies (formkit/gdi_copy_layouts.h, formkit/laser_copy_layouts.h).
// A form without a PCL path has no PCL row. Each row moves to its form's
// family library with the form.
//
// Constant data; any thread.
#pragma once

#include "formkit/gdi_copy_layouts.h"
#include "formkit/laser_copy_layouts.h"

namespace forms::catalog {

extern const formkit::GdiFormCopies kSaGdiCopies;
extern const formkit::GdiFormCopies kQGdiCopies;
extern const formkit::GdiFormCopies k1098EGdiCopies;
extern const formkit::GdiFormCopies k1098FGdiCopies;
extern const formkit::GdiFormCopies k1098TGdiCopies;
extern const formkit::GdiFormCopies k3921GdiCopies;
extern const formkit::GdiFormCopies k3922GdiCopies;
extern const formkit::GdiFormCopies k5498GdiCopies;
extern const formkit::GdiFormCopies k5498EsaGdiCopies;
extern const formkit::GdiFormCopies k5498SaGdiCopies;
extern const formkit::GdiFormCopies kW2gGdiCopies;

extern const formkit::LaserFormCopies kSaLaserCopies;
extern const formkit::LaserFormCopies kQLaserCopies;
extern const formkit::LaserFormCopies k1098ELaserCopies;
extern const formkit::LaserFormCopies k1098TLaserCopies;
extern const formkit::LaserFormCopies k3921LaserCopies;
extern const formkit::LaserFormCopies k3922LaserCopies;
extern const formkit::LaserFormCopies k5498LaserCopies;
extern const formkit::LaserFormCopies k5498EsaLaserCopies;
extern const formkit::LaserFormCopies k5498SaLaserCopies;
extern const formkit::LaserFormCopies kW2gLaserCopies;

} // namespace forms::catalog

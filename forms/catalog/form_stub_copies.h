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

extern const formkit::GdiFormCopies k1098CGdiCopies;

extern const formkit::LaserFormCopies k1098CLaserCopies;

} // namespace forms::catalog

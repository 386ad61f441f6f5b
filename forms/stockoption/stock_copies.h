// The copies the print dialogs of the 3921 and 3922 windows offer (GDI
// and PCL), with the images each draws: Copy B with its instructions, the
// corporation's and (3921) the transferor's copy, and the letter-size
// pressure-seal mailer of three images.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"

namespace forms::stockoption {

extern const formkit::GdiFormCopies k3921GdiCopies;
extern const formkit::GdiFormCopies k3922GdiCopies;
extern const formkit::LaserFormCopies k3921LaserCopies;
extern const formkit::LaserFormCopies k3922LaserCopies;

} // namespace forms::stockoption

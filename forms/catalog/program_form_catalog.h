// The program's catalog of forms: the description of each of the 32 forms
// that have a window, in form-type order, as the program start hands it to
// the form windows. Adding a form's description to the program is a row
// here.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_catalog.h"

namespace forms {

// The catalog of every form of the program; it lives as long as the
// program.
const formkit::FormCatalog& ProgramFormCatalog() noexcept;

} // namespace forms

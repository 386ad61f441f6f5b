// The descriptions of the 1099-MISC and 1099-NEC forms, which the shared
// form window runs with no code of their own.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::misc_nec {

extern const formkit::FormDescription kMiscDescription;
extern const formkit::FormDescription kNecDescription;

} // namespace forms::misc_nec

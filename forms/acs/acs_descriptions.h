// The descriptions of the 1099-A, 1099-C and 1099-S forms: the dated
// returns of secured property, cancelled debt and real estate sales, which
// the shared form window runs from their data and, for the 1099-S, its
// hooks (s_transferor_hooks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::acs {

extern const formkit::FormDescription kADescription;
extern const formkit::FormDescription kCDescription;
extern const formkit::FormDescription kSDescription;

} // namespace forms::acs

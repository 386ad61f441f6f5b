// The W-2 form as the shared form window runs it: the description of the
// employee's return with its boxes, state and local lines, start values
// and rules, and the hooks that hold what cannot be data.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::w2 {

extern const formkit::FormDescription kW2Description;

} // namespace forms::w2

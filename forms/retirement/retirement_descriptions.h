// The description of Form 1099-R, distributions from pensions, annuities,
// retirement or profit-sharing plans, IRAs and insurance contracts, which
// the shared form window runs from its data.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_description.h"

namespace forms::retirement {

extern const formkit::FormDescription kRDescription;

} // namespace forms::retirement

// The description of Form W-2G, certain gambling winnings, which the
// shared form window runs from its data.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::gambling {

extern const formkit::FormDescription kW2gDescription;

} // namespace forms::gambling

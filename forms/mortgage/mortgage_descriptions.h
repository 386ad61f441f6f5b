// The description of Form 1098, the mortgage interest statement, which the
// shared form window runs from its data and its hooks (form_1098_hooks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::mortgage {

extern const formkit::FormDescription k1098Description;
// The 1098-E, 1098-F and 1098-T.
extern const formkit::FormDescription k1098EDescription;
extern const formkit::FormDescription k1098FDescription;
extern const formkit::FormDescription k1098TDescription;
// Form 1098-C, contributions of motor vehicles, boats and airplanes.
extern const formkit::FormDescription k1098CDescription;

} // namespace forms::mortgage

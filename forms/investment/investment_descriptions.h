// The descriptions of the investment-income forms 1099-B, 1099-DIV,
// 1099-INT and 1099-OID, which the shared form window runs from their data.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::investment {

extern const formkit::FormDescription kBDescription;
extern const formkit::FormDescription kDivDescription;
extern const formkit::FormDescription kIntDescription;
extern const formkit::FormDescription kOidDescription;

} // namespace forms::investment

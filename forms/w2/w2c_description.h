// The W-2c (corrected wage and tax statement) as constant data for the
// shared form window: its fixed boxes (year corrected, the employee's
// correct and incorrect SSN and names, the address) and its previously
// reported / corrected pairs in two containers, the federal boxes and the
// state and local lines, swapped by F6.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::w2 {

extern const formkit::FormDescription kW2cDescription;

// The containers' names as the button and the File menu item show them.
inline constexpr std::string_view kW2cFederalContainer = "Federal Information";
inline constexpr std::string_view kW2cStateContainer = "State / Local Information";

} // namespace forms::w2

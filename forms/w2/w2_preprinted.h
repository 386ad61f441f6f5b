// The W-2's values on preprinted Copy A paper (when "SSA Approved" is not
// checked): each value at its column (tenths of an inch) and line (sixths
// of an inch) of the form's slot, two forms a sheet 5.5 inches apart, in
// 12 point.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::w2 {

extern const formkit::PreprintedForm kW2Preprinted;

} // namespace forms::w2

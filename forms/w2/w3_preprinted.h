// The W-3's values on preprinted paper (when "SSA Approved" is not
// checked), read from the W-3 totals record (w3_totals_record.h): each at
// its column (tenths of an inch) and line (sixths of an inch), in 10
// point.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::w2 {

extern const formkit::PreprintedForm kW3Preprinted;

} // namespace forms::w2

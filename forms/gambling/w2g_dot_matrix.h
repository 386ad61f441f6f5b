// The W-2G form for dot-matrix printers: 33 lines, two forms to a page,
// the five-line payer block (formkit/dot_matrix_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/dot_matrix_layout.h"

namespace forms::gambling {

extern const formkit::DotMatrixForm kW2gDotMatrix;

} // namespace forms::gambling

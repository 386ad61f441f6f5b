// The W-2G form for dot-matrix printers: 33 lines, two forms to a page,
// the five-line payer block (formkit/printing/dot_matrix_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::gambling {

extern const formkit::DotMatrixForm kW2gDotMatrix;

} // namespace forms::gambling

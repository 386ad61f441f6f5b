// The 1099-MISC and 1099-NEC forms on continuous stationery for dot-matrix
// printers: where each value of a return lands, by line and column.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::misc_nec {

extern const formkit::DotMatrixForm kMiscDotMatrix;
extern const formkit::DotMatrixForm kNecDotMatrix;

} // namespace forms::misc_nec

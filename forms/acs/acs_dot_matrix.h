// The 1099-A, 1099-C and 1099-S forms on continuous stationery for
// dot-matrix printers (dot_matrix_layout.h): 22 lines, three forms a page;
// where each value of a return lands, by line and column, and where the
// 1096 page marks the form's type. The form descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::acs {

extern const formkit::DotMatrixForm kADotMatrix;
extern const formkit::DotMatrixForm kCDotMatrix;
extern const formkit::DotMatrixForm kSDotMatrix;

} // namespace forms::acs

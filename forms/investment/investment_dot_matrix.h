// The 1099-B, 1099-DIV, 1099-INT and 1099-OID forms on continuous stationery
// for dot-matrix printers (dot_matrix_layout.h): 33 lines, two forms a
// page; where each value of a return lands, by line and column, and where
// the 1096 page puts the filer's TIN, the tax withheld and the form's type
// box. The form descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::investment {

extern const formkit::DotMatrixForm kBDotMatrix;
extern const formkit::DotMatrixForm kDivDotMatrix;
extern const formkit::DotMatrixForm kIntDotMatrix;
extern const formkit::DotMatrixForm kOidDotMatrix;

} // namespace forms::investment

// The 1099-G and 1099-K on continuous stationery for dot-matrix printers
// (dot_matrix_layout.h): the 1099-G in 22 lines, three forms a page, with
// the filer's block in four lines; the 1099-K in 33 lines, two a page, with
// no VOID box and the filer's role and PSE read through the form's tokens;
// where each value lands, and the column of each form's box on the 1096.
// The form descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::g_k {

extern const formkit::DotMatrixForm kGDotMatrix;
extern const formkit::DotMatrixForm kKDotMatrix;

} // namespace forms::g_k

// The 1098-E, 1098-F and 1098-T on preprinted stock: the values of each
// form on the red-ink copy A (three forms a letter sheet, 11/3 inches each,
// 10 points, the filer's block in four lines) and on continuous dot-matrix
// forms (22 lines, three forms a page, names and filer lines in 32
// characters), with the line and column of the form's "X" on the 1096.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/printing/preprinted_layout.h"

namespace forms::mortgage {

extern const formkit::DotMatrixForm k1098EDotMatrix;
extern const formkit::DotMatrixForm k1098FDotMatrix;
extern const formkit::DotMatrixForm k1098TDotMatrix;
extern const formkit::PreprintedForm k1098EPreprinted;
extern const formkit::PreprintedForm k1098FPreprinted;
extern const formkit::PreprintedForm k1098TPreprinted;

} // namespace forms::mortgage

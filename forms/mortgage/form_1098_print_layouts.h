// The 1098 on dot-matrix stationery and on preprinted copy A, as constant
// data: the 33-line dot-matrix form two a page with the lender's five-line
// block and the 1096's type-box mark, and the values of the preprinted form
// two a sheet (formkit/printing/dot_matrix_layout.h, formkit/printing/preprinted_layout.h).
// Box 8's lines, box 9's count and box 10's lines are the form's own image
// tokens, so box 7 empties box 8 on paper as it does on the images.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/printing/preprinted_layout.h"

namespace forms::mortgage {

extern const formkit::DotMatrixForm k1098DotMatrix;
extern const formkit::PreprintedForm k1098Preprinted;

} // namespace forms::mortgage

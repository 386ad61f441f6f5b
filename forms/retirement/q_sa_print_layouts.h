// The 1099-Q and 1099-SA forms printed without form images: their
// dot-matrix forms (22 lines, three to a page, the three-line filer block)
// with their 1096 pages, and the 1099-Q's preprinted copy A (three slots
// of 11/3 inch). The 1099-SA has no preprinted layout.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/printing/preprinted_layout.h"

namespace forms::retirement {

extern const formkit::DotMatrixForm kQDotMatrix;
extern const formkit::DotMatrixForm kSaDotMatrix;
extern const formkit::PreprintedForm kQPreprinted;

} // namespace forms::retirement

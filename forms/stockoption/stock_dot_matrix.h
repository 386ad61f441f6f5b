// The 3921 and 3922 forms for dot-matrix printers: 22 lines, three forms to
// a page, the three-line transferor block; names, streets and filer lines
// in 32 characters, share counts in their whole or fractional picture,
// box 6's lines (3921) moved up, box 8 (3922) only when used.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::stockoption {

extern const formkit::DotMatrixForm k3921DotMatrix;
extern const formkit::DotMatrixForm k3922DotMatrix;

} // namespace forms::stockoption

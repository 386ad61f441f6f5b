// The 1099-R on paper without a form image: the preprinted Copy A (two
// forms a sheet, 5.5 inches each, the payer's block in five lines) and the
// form on continuous stationery for dot-matrix printers (33 lines, two a
// page, the five-line payer block), with the "X" of the 1096's type box
// at column 41 of line 21. Box 2a is written as zero for the distribution
// codes that ask for it, and left blank at zero for the others.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/printing/preprinted_layout.h"

namespace forms::retirement {

extern const formkit::PreprintedForm kRPreprinted;
extern const formkit::DotMatrixForm kRDotMatrix;

} // namespace forms::retirement

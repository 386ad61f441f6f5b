// The values of the 5498 family on paper without a form image: the
// preprinted Copy A (two 5498 forms a sheet, three 5498-ESA or 5498-SA
// forms) and the forms on continuous stationery for dot-matrix printers
// (the 5498's 33 lines, two a page; the others' 22 lines, three a page),
// each with the place of the "X" in the 1096's type box.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/printing/preprinted_layout.h"

namespace forms::retirement {

extern const formkit::PreprintedForm kF5498Preprinted;
extern const formkit::PreprintedForm kF5498EsaPreprinted;
extern const formkit::PreprintedForm kF5498SaPreprinted;

extern const formkit::DotMatrixForm kF5498DotMatrix;
extern const formkit::DotMatrixForm kF5498EsaDotMatrix;
extern const formkit::DotMatrixForm kF5498SaDotMatrix;

} // namespace forms::retirement

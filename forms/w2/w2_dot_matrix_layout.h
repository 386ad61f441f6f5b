// Where the W-2's dot-matrix path places its values on continuous W-2
// forms: one wide (the full copy alone) and two wide (a narrower copy on
// the left and the full copy beside it, its amount pictures and locality
// cut by the printer's column offset 0 to 3), and the W-3 page; with the
// alignment samples of both.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_lines.h"

namespace forms::w2 {

extern const formkit::DotMatrixLinesForm kW2DotMatrixForm;

} // namespace forms::w2

// The 1098-C on continuous dot-matrix stationery: one 66-line form a page,
// the donee's five-line block, the vehicle boxes and the certifications'
// marks (formkit/printing/dot_matrix_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"

namespace forms::mortgage {

extern const formkit::DotMatrixForm k1098CDotMatrix;

} // namespace forms::mortgage

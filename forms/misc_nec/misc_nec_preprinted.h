// Where the values of a 1099-MISC and a 1099-NEC return land on the
// preprinted red-ink copy A (preprinted_layout.h); the form descriptions
// point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::misc_nec {

extern const formkit::PreprintedForm kMiscPreprinted;
extern const formkit::PreprintedForm kNecPreprinted;

} // namespace forms::misc_nec

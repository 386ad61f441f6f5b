// Where the values of a 1099-A, 1099-C and 1099-S return land on the
// preprinted red-ink copy A (preprinted_layout.h): three forms a sheet,
// 11/3 inches each, in 10 points, the filer's block in four lines. The form
// descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::acs {

extern const formkit::PreprintedForm kAPreprinted;
extern const formkit::PreprintedForm kCPreprinted;
extern const formkit::PreprintedForm kSPreprinted;

} // namespace forms::acs

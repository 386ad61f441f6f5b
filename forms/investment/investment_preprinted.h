// The preprinted copies A of the 1099-B, 1099-DIV, 1099-INT and 1099-OID
// forms: each value of a return at its column and line of the form, two
// forms to a sheet 5.5 inches apart (preprinted_layout.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::investment {

extern const formkit::PreprintedForm kBPreprinted;
extern const formkit::PreprintedForm kDivPreprinted;
extern const formkit::PreprintedForm kIntPreprinted;
extern const formkit::PreprintedForm kOidPreprinted;

} // namespace forms::investment

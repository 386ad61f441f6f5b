// The preprinted copies A of the 1099-G and 1099-K (preprinted_layout.h):
// three 1099-G forms a sheet, 11/3 inch apart, with the filer's block in
// four lines; two 1099-K forms 5.5 inch apart with the five-line block, the
// filer's role and the PSE read from the client through the form's tokens.
// The form descriptions point at them.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::g_k {

extern const formkit::PreprintedForm kGPreprinted;
extern const formkit::PreprintedForm kKPreprinted;

} // namespace forms::g_k

// The values of 3921 and 3922 returns on the preprinted copy A: three forms
// a sheet, 11/3 inches each, in 10 points, with the filer's block in four
// lines; share counts in their whole or fractional picture, box 6's lines
// (3921) moved up, box 8 (3922) only when used.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/preprinted_layout.h"

namespace forms::stockoption {

extern const formkit::PreprintedForm k3921Preprinted;
extern const formkit::PreprintedForm k3922Preprinted;

} // namespace forms::stockoption

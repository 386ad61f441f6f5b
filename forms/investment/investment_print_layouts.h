// How the 1099-B, 1099-DIV, 1099-INT and 1099-OID copies lie on a
// computer-drawn sheet: two forms to a letter sheet, the instructions
// below the cut line of a one-return sheet, the legal-size pressure-seal
// sheet of instructions, form and mailer, and the column of the
// type-of-return box of the preprinted 1096.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

namespace forms::investment {

extern const formkit::FormSheetLayout kBSheet;
extern const formkit::FormSheetLayout kDivSheet;
extern const formkit::FormSheetLayout kIntSheet;
extern const formkit::FormSheetLayout kOidSheet;

} // namespace forms::investment

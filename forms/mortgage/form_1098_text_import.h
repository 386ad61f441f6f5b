// The 1098's text import layout (File > Import > ASCII Text File...), 41
// columns: the payer's name, address, apartment and TIN, the account, the
// period occupied, the co-operative's shares and percentage of maintenance
// paid, the amounts that a rolled-up return adds (real-estate taxes,
// amortization, capital reserve, boxes 1, 2, 4, 5 and 6), the origination
// date, box 7, box 8's five property lines, box 9, box 10's two lines, the
// acquisition date, the printed flag, the e-mail address and the client id.
// With "&Rollup (or Append)" a line whose TIN is on file adds its amounts
// into that return. The checks of the dates that the columns' kinds do not
// make are the form's hooks' (form_1098_import_checks.h).
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::mortgage {

extern const formkit::TextImportLayout k1098TextImport;

} // namespace forms::mortgage

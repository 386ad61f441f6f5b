// The text-import layouts of the 1098-E (19 columns), 1098-F (25) and
// 1098-T (26): the recipient's columns, then each form's own, the printed
// flag, the e-mail address and the client id. The 1098-F's order date
// reads MMDDYY (century 20), MMDDYYYY or a month/day/year text and must be
// there; a date after the latest its box takes stops the import. Rollup
// adds the amounts of a line into the return of its TIN.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::mortgage {

extern const formkit::TextImportLayout k1098ETextImport;
extern const formkit::TextImportLayout k1098FTextImport;
extern const formkit::TextImportLayout k1098TTextImport;

} // namespace forms::mortgage

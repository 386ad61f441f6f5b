// The text-import layouts of the 5498 family: the fourteen recipient
// columns, then each form's own. 5498 (41 columns): the combined
// federal/state code, boxes 1 to 6, box 7's four kinds of account, boxes 8
// to 10, box 11's flag, box 12a's date, the amounts and codes of boxes 12b
// to 15b, the printed flag, the e-mail address and the client id.
// 5498-ESA (19): boxes 1 and 2, printed, e-mail, client. 5498-SA (25):
// boxes 1 to 5, box 6's three account types, printed, e-mail, client.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::retirement {

extern const formkit::TextImportLayout kF5498TextImport;
extern const formkit::TextImportLayout kF5498EsaTextImport;
extern const formkit::TextImportLayout kF5498SaTextImport;

} // namespace forms::retirement

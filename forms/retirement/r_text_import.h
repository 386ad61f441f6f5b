// The text-import layout of the 1099-R (48 columns): the fourteen
// recipient columns, the date of payment, the combined federal/state code,
// IRA/SEP, box 7's code (one of its distribution codes), the box 2b
// indicators, the boxes, the two state lines each with its local line, the
// printed flag, the e-mail address and the client id.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::retirement {

extern const formkit::TextImportLayout kRTextImport;

} // namespace forms::retirement

// The text-import layouts of the 1099-A (23 columns), 1099-C (26) and
// 1099-S (26) forms: the fourteen recipient columns, the form's date, its
// own boxes, the printed flag, the e-mail address and the client id.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::acs {

extern const formkit::TextImportLayout kATextImport;
extern const formkit::TextImportLayout kCTextImport;
extern const formkit::TextImportLayout kSTextImport;

} // namespace forms::acs

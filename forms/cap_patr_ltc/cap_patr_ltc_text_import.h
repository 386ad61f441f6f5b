// The text-import layouts of the 1099-CAP (21 columns), 1099-PATR (33) and
// 1099-LTC (32) forms: the recipient columns, the form's own boxes, the
// printed flag, the e-mail address and the client id.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::cap_patr_ltc {

extern const formkit::TextImportLayout kCapTextImport;
extern const formkit::TextImportLayout kPatrTextImport;
extern const formkit::TextImportLayout kLtcTextImport;

} // namespace forms::cap_patr_ltc

// The text-import layouts of the 1099-B (49 columns), 1099-DIV (42),
// 1099-INT (38) and 1099-OID (36) forms: the fourteen recipient columns,
// the combined federal/state code, the form's own boxes, the two state
// lines, the printed flag, the e-mail address and the client id. The
// 1099-B stores any TIN type as written, cut to three characters, and
// reads its two dates; the others take "SSN", "EIN" or "N/A" only.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::investment {

extern const formkit::TextImportLayout kBTextImport;
extern const formkit::TextImportLayout kDivTextImport;
extern const formkit::TextImportLayout kIntTextImport;
extern const formkit::TextImportLayout kOidTextImport;

} // namespace forms::investment

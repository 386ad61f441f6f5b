// The text-import layouts of the 1099-MISC (40 columns) and 1099-NEC (28
// columns) forms: File > Import > ASCII Text File... of their windows.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::misc_nec {

extern const formkit::TextImportLayout kMiscTextImport;
extern const formkit::TextImportLayout kNecTextImport;

} // namespace forms::misc_nec

// The 1098-C's text import layout (File > Import > ASCII Text File...): the
// donor's name, address and TIN without an account, then the vehicle
// boxes, the printed flag and the client id, 32 columns; repeated vehicle
// identification numbers left out with the unique choice and counted in
// the "VINs Suppressed" box.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::mortgage {

extern const formkit::TextImportLayout k1098CTextImport;

} // namespace forms::mortgage

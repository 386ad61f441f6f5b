// The text-import layout of the W-2G (32 columns): the winner's name,
// address and TIN, box 5, the amounts added into a rolled-up return (boxes
// 1, 4, 7 and 14 to 17), box 3's type of wager (required, one of its
// codes) and wager, box 2's date won (required, no later than the end of
// the year after the tax year), the other boxes, the printed flag and the
// client id.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

namespace forms::gambling {

extern const formkit::TextImportLayout kW2gTextImport;

} // namespace forms::gambling

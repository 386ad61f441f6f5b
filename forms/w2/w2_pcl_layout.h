// Where the W-2's PCL path places its values: the two W-2s of a sheet, the
// 4-up sheet and the W-3 page, in PCL columns (tenths of an inch) and rows.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/pcl_form_layout.h"

namespace forms::w2 {

extern const formkit::PclForm kW2PclForm;

} // namespace forms::w2

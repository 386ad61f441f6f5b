// How the 1099-CAP, 1099-PATR and 1099-LTC print on computer-drawn sheets:
// three forms a letter sheet, their instructions and pressure-seal panels,
// and the column of their box on the 1096.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

namespace forms::cap_patr_ltc {

extern const formkit::FormSheetLayout kCapSheet;
extern const formkit::FormSheetLayout kPatrSheet;
extern const formkit::FormSheetLayout kLtcSheet;

} // namespace forms::cap_patr_ltc

// The shared menu items the 1099-B, 1099-DIV, 1099-INT and 1099-OID windows
// caption otherwise: their state report lists withholding alone, and the
// 1099-INT window spells its RIRIDE import item in lower case.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_description.h"

namespace forms::investment {

inline constexpr formkit::OwnMenuCaption kInvestmentStateReportCaption{"muMainFileStateWage", "State Withholding Report"};

inline constexpr formkit::OwnMenuCaption kInvestmentMenuCaptions[] = {kInvestmentStateReportCaption};

inline constexpr formkit::OwnMenuCaption kIntMenuCaptions[] = {
    kInvestmentStateReportCaption,
    {"muMainFileImportRIRIDE", "RIRIDE file..."},
};

} // namespace forms::investment

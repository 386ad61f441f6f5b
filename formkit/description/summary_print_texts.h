// The status texts of a form's own summary drawn from form images (the
// W-3c): what the print dialog says while the summary is prepared, when it
// is done, and when its totals could not be made.
//
// Constant data; any thread.
#pragma once

#include <string_view>

namespace formkit {

struct SummaryPrintTexts {
    std::string_view Preparing;
    std::string_view Done;
    std::string_view Failed;
};

} // namespace formkit

// The text of a date box on the printed forms (form-image tokens, the
// dot-matrix and preprinted forms): "mm/dd/yyyy" or a picture of the
// form's own without the slashes, and nothing at all for a
// box that holds no date (the zero date or a null column).
//
// Pure functions; any thread.
#pragma once

#include "platform/datetime/date_time.h"

#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// "mm/dd/yyyy" of `date`; empty for the zero date.
std::string BoxDateText(platform::TDateTime date);
// `date` in the picture of a date box: "mmddyyyy" (the digits without
// their slashes), "mmddyy" (without the century either), anything else
// "mm/dd/yyyy"; empty for the zero date.
std::string BoxDateText(platform::TDateTime date, std::string_view picture);

// The date of column `field` of the current record of `dataSet`; 0 for a
// null column, a missing column or an empty `field`.
platform::TDateTime ReturnDate(const platform::TDataSet& dataSet, std::string_view field);

} // namespace formkit

// The text File > Export writes for one column of a return, by the
// column's type:
//
//   column type                      value
//   string                           the stored text
//   small integer, integer, word     decimal integer; "0" when empty
//   Boolean                          "X" when set, else empty
//   float, currency                  the shortest general decimal form
//                                    ("1234.5"); empty when the amount is
//                                    empty, or 0 with "Hide zero amounts"
//   date, date-time                  "mm/dd/yyyy"; empty when empty or 0
//   any other (memo, auto-increment) "?"
//
// User-interface thread (the data set's); the function keeps no state.
#pragma once

#include <string>

namespace platform {
class TField;
} // namespace platform

namespace formkit {

// The value of `field` on its data set's current row (see the top of the
// file). Never raises for a value that cannot be read: it writes the
// type's fallback instead.
std::string ReturnExportValueText(const platform::TField& field, bool hideZeroAmounts);

} // namespace formkit

// The two plain reads of a return's columns that the print, e-file and
// window paths share: a column's trimmed text and a Boolean column's flag.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// The trimmed text of `field` of the current record; empty when the data
// set has no such column or `field` is empty (a role the form lacks).
std::string ReturnText(const platform::TDataSet& dataSet, std::string_view field);
// Whether the Boolean `field` of the current record is set (a missing
// column, an empty `field` or a null is not).
bool ReturnFlag(const platform::TDataSet& dataSet, std::string_view field);

} // namespace formkit

// The cells the employee-style register listings (W-2, 1095) lay out on
// top of TrptRegister's page header: columns in points inside the margins,
// underlined 9-point column headers, 8-point lines of a trimmed column or of
// a text made from the current return, and the rows' heights.
#pragma once

#include "report/report_definition.h"

#include <functional>
#include <string>
#include <string_view>

namespace report {
class ReportContext;
} // namespace report

namespace formkit {

constexpr double RegisterInches(double inches) { return inches * 72.0; }
inline constexpr double kRegisterLineFont = 8;
inline constexpr double kRegisterTextHeight = 11;
// An entry's first row is 0.18 in high, its second 0.21 in.
inline constexpr double kRegisterRow1Height = RegisterInches(0.18);
inline constexpr double kRegisterRow2Height = RegisterInches(0.21);
inline constexpr double kRegisterColumnHeaderHeight = 16;
inline constexpr double kRegisterSummaryHeight = 36;

// Left edge and width of a column, in points.
struct RegisterColumn {
    double left;
    double width;
};

// The current return's `column`, as displayed, without surrounding blanks;
// empty while null or missing.
std::string RegisterText(report::ReportContext& context, std::string_view column);
// A column header captioned `text`.
report::ReportElement RegisterHeader(std::string name, std::string_view text, const RegisterColumn& column);
// A line in `column` showing what `text` makes of the current return.
report::ReportElement RegisterLine(std::string name, const RegisterColumn& column,
                                   std::function<std::string(report::ReportContext&)> text);
// A line in `column` showing the current return's `field` (RegisterText).
report::ReportElement RegisterField(std::string name, const RegisterColumn& column, std::string field);

} // namespace formkit

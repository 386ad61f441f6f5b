// The values of the current record of a report's data set, as a report's
// events read them: a column's text, flag, amount, number or date, with
// nothing (an empty text, false, 0) for a report without data, a column
// its table lacks, or a null value.
//
// The thread that generates the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TField;
} // namespace platform

namespace report {

class ReportContext;

// The field `column` of the current record; nullptr for a report without
// data, an empty name or a column the data set lacks.
const platform::TField* CurrentField(ReportContext& context, std::string_view column);
// The value as the field displays it.
std::string CurrentText(ReportContext& context, std::string_view column);
bool CurrentFlag(ReportContext& context, std::string_view column);
// An amount in ten-thousandths.
int64_t CurrentAmount(ReportContext& context, std::string_view column);
double CurrentFloat(ReportContext& context, std::string_view column);
// The date written with `format` (FormatDateTime); empty also for the
// zero date.
std::string CurrentDate(ReportContext& context, std::string_view column, std::string_view format);

} // namespace report

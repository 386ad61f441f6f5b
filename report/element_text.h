// The texts that report elements print from outside the layout: a data
// field's display text or its value through a mask, the system data
// (page number, date and time, title, detail number), and the system
// clock's date and time as reports print them.
//
// Used on the data set's thread (the field texts); the rest is pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TField;
} // namespace platform

namespace report {

// The field's display text (TField::DisplayText, so OnGetText applies);
// with a mask, numbers through FormatNumberMask (number_mask.h) and dates
// and times through FormatDateTime. A null field prints nothing.
std::string FieldElementText(const platform::TField& field, std::string_view mask);

// What system data prints on one page.
struct SystemDataValues {
    int32_t PageNumber = 1;
    std::string Date;
    std::string Time;
    std::string Title;
    int32_t DetailNumber = 0;
};

// The text of the system data named `what` (any case): "PageNumber",
// "Date", "Time", "DateTime" (date, a blank, time), "ReportTitle" (the
// report's title) or "DetailNo" (detail records printed so far). Raises
// EReportError "Unknown system data '<what>'" for another name.
std::string SystemDataText(std::string_view what, const SystemDataValues& values);

// The installed clock's date "mm/dd/yyyy" and time "hh:mm:ss AM" / "PM".
std::string ClockDateText();
std::string ClockTimeText();

} // namespace report

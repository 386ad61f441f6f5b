// ReportFilter: typed conditions that choose the returns a report lists
// (a date range on a date column, a code of a code column, one TIN), the
// period line the report prints for them and its title line; and the
// choices of a report's filter dialog (report_filter_dialog.h) turned into
// one. The conditions are applied to the report's own cursor
// (ApplyReportFilter), never to a window's table, and compare as their
// types do: dates as dates, codes and TINs as trimmed texts. Several date
// ranges may be chosen at once, each on its own column.
//
// Pure data and functions; any thread (ApplyReportFilter: the thread of the
// data set).
#pragma once

#include "formkit/description/form_description.h"
#include "platform/datetime/date_time.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

// One condition. DateFrom and DateTo: the day of `column` on or after /
// on or before `date` (a return without a date meets neither); Code: the
// trimmed text of `column` equals `text`; Tin: likewise for a TIN.
enum class ReportConditionKind : uint8_t { DateFrom, DateTo, Code, Tin };
struct ReportCondition {
    ReportConditionKind kind = ReportConditionKind::Code;
    std::string column = {};
    platform::TDateTime date = 0;
    std::string text = {};
};

struct ReportFilter {
    // All must hold; none: every return.
    std::vector<ReportCondition> Conditions = {};
    // The period line the report prints (empty: the report's own line for
    // the complete listing), and its title line for a single person.
    std::string PeriodText = {};
    std::string Title = {};
    // Per date range of the choices, in their order, its own period: from
    // + " - " + to (the from date alone when both are the same day), "From "
    // + from, "To " + to, or empty when neither end was chosen (dates
    // "MM/DD/YYYY"); for a report that prints its ranges its own way.
    std::vector<std::string> RangePeriods = {};

    bool Empty() const noexcept { return Conditions.empty(); }
    // Whether the current row of `row` meets every condition; a column the
    // data set lacks reads as blank (no date, empty text).
    bool Accepts(const platform::TDataSet& row) const;
};

// Filters `cursor` (open) by `filter` through its record filter and moves
// it to its first return; an empty filter leaves it unfiltered.
void ApplyReportFilter(const ReportFilter& filter, platform::TDataSet& cursor);

// ---- The choices of a filter dialog.

// A date range of the dialog: each end set only when its box is ticked.
struct ReportDateRangeChoice {
    std::string column = {};
    std::optional<platform::TDateTime> from = {};
    std::optional<platform::TDateTime> to = {};
};

// A code chosen from the dialog's list: its column, code (blank: every
// code) and caption.
struct ReportCodeChoice {
    std::string column = {};
    std::string code = {};
    std::string caption = {};
};

// One person chosen (the current return's TIN), and the report's title for
// them ("*** SINGLE WINNER DETAIL ***").
struct ReportPersonChoice {
    std::string column = {};
    std::string tin = {};
    std::string title = {};
};

struct ReportFilterChoices {
    std::vector<ReportDateRangeChoice> ranges = {};
    std::optional<ReportCodeChoice> code = {};
    std::optional<ReportPersonChoice> person = {};
};

// The refusal of a range whose to date comes before its from date.
inline constexpr std::string_view kReportFilterInvalidRange = "Invalid date range";

// The index of the first range of `choices` whose to date comes before its
// from date; std::nullopt when every range is sound.
std::optional<std::size_t> InvalidReportRange(const ReportFilterChoices& choices);

// The filter of `choices` and its period line: per range, "For the Period "
// + from + " - " + to (the from date alone when both are the same day),
// "For the Period On or After " + from, "For the Period On or Before " + to
// (dates "MM/DD/YYYY"; several ranges joined by "; "), or "All Periods"
// when only a code is chosen; then " : " + the code's caption. No range
// and no code: no period line. The person's TIN condition comes last and
// gives the title.
ReportFilter BuildReportFilter(const ReportFilterChoices& choices);

// ---- What a form's filter dialog offers (FormReports::
// controlReportFilter): its texts, the date ranges with their columns, the
// code list, the person of the current return, and the command's message
// when nothing is left.
struct ReportFilterRange {
    // The group caption of the range (" Date of Winnings / Type of Wager ").
    std::string_view caption = {};
    std::string_view column = {};
    // The refusal of this range reversed (a full stop follows); empty: the
    // shared "Invalid date range".
    std::string_view invalidRange = {};
};
struct ReportFilterForm {
    // The dialog's caption.
    std::string_view caption = {};
    // The person group's caption; the current return's name is the check
    // box's text and its TIN the condition. Empty: no person group.
    std::string_view personGroup = {};
    std::string_view nameColumn = "Name1";
    std::string_view tinColumn = "TIN";
    // The report's title line for one person.
    std::string_view personTitle = {};
    std::span<const ReportFilterRange> ranges = {};
    // The code list's label, its column, its first item (every code) and
    // the codes with their captions; no codes: no list.
    std::string_view codeLabel = {};
    std::string_view codeColumn = {};
    std::string_view allCodes = {};
    std::span<const CodeText> codes = {};
    // The help topic of the Help button; 0: none.
    uint16_t help = 0;
    // What ends the command when the filter leaves no return, followed by
    // the period line.
    std::string_view noActivity = "No activity found ";
    // The message stands alone, without the period line.
    bool noActivityAlone = false;
};

} // namespace formkit

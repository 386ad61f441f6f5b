// Typed report filters and the choices of a filter dialog (see
// report_filter.h).
#include "formkit/reports/report_filter.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <cmath>
#include <cstdio>

namespace formkit {
namespace {

// The whole day of a date.
double ReportFilterDay(platform::TDateTime date) { return std::floor(date); }

// Ten characters and the terminator fit the buffer for a four-digit year; 5 March 2024 gives
// "03/05/2024".
std::string ReportFilterDateText(platform::TDateTime date) {
    int year = 0;
    int month = 0;
    int day = 0;
    platform::DecodeDate(date, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    return text;
}

// The date of `column` in the row; std::nullopt for none (null, zero or no
// such column).
std::optional<platform::TDateTime> ReportFilterDate(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    if (field == nullptr || field->IsNull()) return std::nullopt;
    const platform::TDateTime date = field->AsDateTime();
    if (date == 0) return std::nullopt;
    return date;
}

// A missing column and a null field both read as empty text, so such a row fails any code or TIN
// condition whose trimmed text is not blank.
std::string ReportFilterText(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

} // namespace

// The conditions are joined by "and": the first one that fails decides, and an empty list accepts
// the row.
bool ReportFilter::Accepts(const platform::TDataSet& row) const {
    for (const ReportCondition& condition : Conditions) {
        switch (condition.kind) {
        case ReportConditionKind::DateFrom:
        case ReportConditionKind::DateTo: {
            const std::optional<platform::TDateTime> date = ReportFilterDate(row, condition.column);
            // A row without a date fails DateTo as well as DateFrom, so an undated return drops
            // out even of a range with no lower end.
            if (!date) return false;
            const double day = ReportFilterDay(*date);
            const double bound = ReportFilterDay(condition.date);
            // Both sides are cut to whole days, which makes the upper end inclusive: a value of
            // 45000.75 against a DateTo of 45000 compares 45000 > 45000 and the row stays.
            if (condition.kind == ReportConditionKind::DateFrom ? day < bound : day > bound) return false;
            break;
        }
        case ReportConditionKind::Code:
        case ReportConditionKind::Tin:
            if (ReportFilterText(row, condition.column) != platform::TrimStr(condition.text)) return false;
            break;
        }
    }
    return true;
}

void ApplyReportFilter(const ReportFilter& filter, platform::TDataSet& cursor) {
    if (filter.Empty()) return;
    // The handler holds its own copy of the filter because it is called later, as the cursor
    // moves, when the caller's filter may be gone.
    cursor.SetOnFilterRecord(
        [conditions = filter](platform::TDataSet& row, bool& accept) { accept = conditions.Accepts(row); });
    cursor.SetFiltered(true);
    // The row the cursor stood on may not meet the filter, so reading starts again from the first
    // one that does.
    cursor.First();
}

std::optional<std::size_t> InvalidReportRange(const ReportFilterChoices& choices) {
    for (std::size_t index = 0; index < choices.ranges.size(); ++index) {
        const ReportDateRangeChoice& range = choices.ranges[index];
        // A range with one open end cannot be reversed, and equal days pass; only a to day
        // strictly before the from day is reported.
        if (range.from && range.to && ReportFilterDay(*range.to) < ReportFilterDay(*range.from)) return index;
    }
    return std::nullopt;
}

// Conditions are added range by range, then the code, then the person, while the period line grows
// alongside.
ReportFilter BuildReportFilter(const ReportFilterChoices& choices) {
    ReportFilter filter;
    std::string period;
    for (const ReportDateRangeChoice& range : choices.ranges) {
        std::string line;
        if (range.from && range.to) {
            const std::string from = ReportFilterDateText(*range.from);
            const std::string to = ReportFilterDateText(*range.to);
            // The formatted texts are compared, so two times on one day collapse to a single date:
            // "For the Period 03/05/2024".
            line = "For the Period " + (from == to ? from : from + " - " + to);
            filter.RangePeriods.push_back(from == to ? from : from + " - " + to);
        } else if (range.from) {
            line = "For the Period On or After " + ReportFilterDateText(*range.from);
            filter.RangePeriods.push_back("From " + ReportFilterDateText(*range.from));
        } else if (range.to) {
            line = "For the Period On or Before " + ReportFilterDateText(*range.to);
            filter.RangePeriods.push_back("To " + ReportFilterDateText(*range.to));
        } else {
            // The blank entry keeps RangePeriods in step with choices.ranges; the range adds no
            // condition and no part of the period line.
            filter.RangePeriods.emplace_back();
            continue;
        }
        if (range.from) filter.Conditions.push_back({ReportConditionKind::DateFrom, range.column, *range.from, {}});
        if (range.to) filter.Conditions.push_back({ReportConditionKind::DateTo, range.column, *range.to, {}});
        // The conditional is evaluated before the append, so a second range adds "; " and its
        // line, while the first goes in without a separator.
        period += period.empty() ? line : "; " + line;
    }
    if (choices.code && !platform::TrimView(choices.code->code).empty()) {
        filter.Conditions.push_back(
            {ReportConditionKind::Code, choices.code->column, 0, platform::TrimStr(choices.code->code)});
        // Without a range, the caption would otherwise follow nothing; a caption of "Slots" gives
        // "All Periods : Slots".
        if (period.empty()) period = "All Periods";
        period += " : " + platform::TrimStr(choices.code->caption);
    }
    // The person is handled after this and never reaches the period line, so a person chosen alone
    // leaves PeriodText empty.
    filter.PeriodText = std::move(period);
    if (choices.person) {
        filter.Conditions.push_back({ReportConditionKind::Tin, choices.person->column, 0, choices.person->tin});
        filter.Title = choices.person->title;
    }
    return filter;
}

} // namespace formkit

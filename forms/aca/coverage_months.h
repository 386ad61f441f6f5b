// The months of coverage of a 1095 row (a 1095-B responsible individual,
// a covered individual of either form): "ALL" (column JTD) and the twelve
// month flags (Jan ... Dec). A row is stored either with ALL alone or with
// single months: twelve months ticked fold into ALL, and ALL clears the
// months.
//
// Pure functions, and the same over a row of a data set; any thread that
// owns the data set.
#pragma once

#include <array>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace forms::aca {

// ALL, then January to December.
using CoverageMonths = std::array<bool, 13>;
// The flag columns in that order.
inline constexpr std::array<std::string_view, 13> kMonthFlagColumns = {
    "JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// `months` as stored: all twelve months set -> ALL alone; ALL set -> the
// twelve months cleared.
CoverageMonths StoredMonths(CoverageMonths months) noexcept;
// Whether no flag is set.
bool NoMonths(const CoverageMonths& months) noexcept;

// The flags of the current row of `row` (a column it lacks reads false).
CoverageMonths MonthsOf(const platform::TDataSet& row);
// Writes `months` into the current row of `row`, which is being edited.
void SetMonths(platform::TDataSet& row, const CoverageMonths& months);

} // namespace forms::aca

// The W-2 State and Local Wage Report: one row per filled state line of
// every W-2 that is not VOID, gathered into a memory table (the layout
// below) and printed in state, locality and employee-name order with a
// footer per locality (its count of employees and local sums), a footer
// per state (its four sums), the grand totals and the footnote of the
// locality codes. With details suppressed only the footers and totals
// print, and the client line says so.
//
// The row collection and the table's layout are pure data steps; the
// report reads the table through the data module's work table, which the
// command points at it (state_local_wage_command.h). Definition() hands
// out the layout with events bound to the object, so the object must
// outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/reports/state_local_report.h"
#include "platform/dataset/dataset_types.h"
#include "report/report_definition.h"
#include "report/report_printer.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace zod {
class TZODTable;
} // namespace zod

namespace forms::w2 {

// One report row: a W-2's state line with the employee.
struct WageReportRow {
    std::string State;
    std::string LastName;
    std::string FirstName;
    std::string MiddleInitial;
    std::string TIN;
    platform::TCurrency StateWages = 0;
    platform::TCurrency StateTax = 0;
    // The locality code letter, ":" and the locality.
    std::string Local;
    platform::TCurrency LocalWages = 0;
    platform::TCurrency LocalTax = 0;

    bool operator==(const WageReportRow&) const = default;
};

// The rows of `returns` (walked from its first record in its order): for
// each W-2 whose Void is not set, a row for state line 1 when its State1
// (trimmed) is not empty, then one for line 2 likewise. A locality whose
// line has no state is not reported. The engine's errors pass on.
std::vector<WageReportRow> CollectWageRows(platform::TDataSet& returns);

// The memory table's layout: Counter (auto-increment), State (2),
// LastName (18), FirstName (15), MiddleInitial (1), TIN (9), StateWages,
// StateTax (currency), Local (9), LocalWages, LocalTax (currency); the
// primary index "IX_COUNTER" and the case-insensitive kWageIndex on
// kWageIndexFields. Sets the definitions of `memory` (not yet created).
void DefineWageReportTable(zod::TZODTable& memory);
// Appends `rows` to `memory` (open).
void FillWageReportTable(zod::TZODTable& memory, const std::vector<WageReportRow>& rows);

inline constexpr std::string_view kWageIndex = "IX_STATE";
inline constexpr std::string_view kWageIndexFields = "State;Local;LastName;FirstName;MiddleInitial";

class TrptW2StateWage {
public:
    static constexpr std::string_view kCaption = "State and Local Wages";
    static constexpr std::string_view kTitle = "State and Local Wage Report";
    static constexpr std::string_view kSuppressedSuffix = formkit::kStateLocalSuppressedSuffix;
    static constexpr std::string_view kGrandTotals = formkit::kStateLocalGrandTotals;
    static constexpr std::string_view kSumMask = formkit::kStateLocalSumMask;
    // "¹ Locality Codes: ..." in Windows-1252.
    static constexpr std::string_view kFootnote = "\xB9 Locality Codes: C = City, D = County, E = School, F = Other";

    // Borrows the Client table, the run's values and `rows`, the work table
    // pointed at the memory table in kWageIndex order; all outlive the
    // object.
    TrptW2StateWage(zod::TZODTable& clients, const datamodel::ProgramValues& program, platform::TDataSet& rows);

    void SetSuppressDetails(bool value) { report_.SetSuppressDetails(value); }
    bool SuppressDetails() const { return report_.SuppressDetails(); }

    report::ReportDefinition Definition() const { return report_.Definition(); }
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const {
        return report_.MakePrinter(std::move(clock));
    }

    // The locality footer's text: count + " " + state + " / " + locality +
    // " EMPLOYEES" (" EMPLOYEE" for a count of 1 or less); an empty
    // locality reads "LOCAL".
    static std::string LocalityFooter(std::string_view count, std::string_view state, std::string_view locality);

private:
    formkit::StateLocalReport report_;
};

} // namespace forms::w2

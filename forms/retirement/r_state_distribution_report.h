// The 1099-R State and Local Distribution report: each 1099-R that is not
// void gives one row per state line whose state is filled (its recipient,
// TIN and the line's state and local distribution and withholding; a local
// line goes only with its state), gathered into a memory table and printed
// in state, locality and recipient order through formkit's state and local
// report: each row's amounts (blank when zero), a footer per locality (its
// count of recipients), a footer per state and the grand totals. With
// details suppressed only the footers and totals print.
//
// File > State && Local Distribution Report of the 1099-R window (Ctrl+S)
// runs it: the report printer, preview or print, whether to suppress
// details, "Nothing to report." when no line names a state.
//
// Definition() hands out the layout with events bound to the object, so
// the object must outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

#include "formkit/description/form_hooks.h"
#include "formkit/reports/memory_table_report.h"
#include "formkit/reports/state_local_amount_report.h"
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

namespace forms::retirement {

// One report row: one state line of a 1099-R (Name: the recipient).
using DistributionRow = formkit::StateLocalAmountRow;

// The rows of `returns` walked from the first: for each 1099-R whose Void
// is not set, a row for State1 and one for State2 when the state, trimmed,
// is not empty. The TIN is the return's TaxpayerID (its TIN when that is
// blank); the recipient is Name1 cut to 39.
std::vector<DistributionRow> CollectDistributionRows(platform::TDataSet& returns);

inline constexpr std::string_view kDistributionIndex = formkit::kStateLocalAmountIndex;
inline constexpr std::string_view kDistributionIndexFields = "State;Local;Recipient";

// The memory table's layout (not yet created): Counter, State (2),
// Recipient (39), TINType (3), TIN (11), StateDist, StateTax (currency),
// Local (15), LocalDist, LocalTax (currency); "IX_COUNTER" and
// kDistributionIndex.
void DefineDistributionTable(zod::TZODTable& memory);
// Appends `rows` to `memory` (open).
void FillDistributionTable(zod::TZODTable& memory, const std::vector<DistributionRow>& rows);

// The report form in the 1099-R's words.
class Trpt1099RStateDistribution : public formkit::TrptStateLocalAmount {
public:
    static constexpr std::string_view kTitle = "State and Local Distribution";

    // Borrows the Client table, the run's values and `rows` (the work table
    // over the memory table in kDistributionIndex order).
    Trpt1099RStateDistribution(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                               platform::TDataSet& rows);

    // The locality footer: count + " " + state + " / " + locality (or
    // "LOCAL") + " RECIPIENTS" (" RECIPIENT" for a count of 1 or less).
    static std::string LocalityFooter(std::string_view count, std::string_view state, std::string_view locality);
};

inline constexpr std::string_view kDistributionReportCaption = "State and Local Distribution Report";
inline constexpr std::string_view kDistributionSuppressQuestion = "Do you want to suppress details?";
inline constexpr std::string_view kDistributionNothingToReport = "Nothing to report.";
inline constexpr std::string_view kDistributionMemoryTableError = "Error creating memory table ";

// Runs the command (see above); answers true once the report has run.
bool RunDistributionReport(const formkit::FormCommandContext& context,
                           const formkit::MemoryTableReportCommand& command);
// The File menu item's handler: RunDistributionReport with the program's
// answers.
void DistributionReportMenuCommand(const formkit::FormCommandContext& context);
bool DistributionReportEnabled(const formkit::FormCommandContext& context);

} // namespace forms::retirement

// The W-2G State and Local Winnings Report: one row per W-2G that is not
// VOID and names a state in box 13 (its winner, TIN, boxes 14 to 18),
// gathered into a memory table and printed in state, locality and winner
// order: each row's amounts (blank when zero), a footer per locality (its
// count of winners, " WINNER" or " WINNERS", "LOCAL" for a blank
// locality, and its local sums), a footer per state (" TOTALS" and its
// four sums) and the grand totals. With details suppressed only the
// footers and totals print, and the client line says so.
//
// Definition() hands out the layout with events bound to the object, so
// the object must outlive every report printer made from it.
//
// User-interface thread only (it reads the data module's tables).
#pragma once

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

namespace forms::gambling {

// One report row: a W-2G's state and local winnings and withholding
// (Name: the winner).
using WinningsRow = formkit::StateLocalAmountRow;

// The rows of `returns` walked from the first: each W-2G whose Void is not
// set and whose box 13, trimmed, is not empty.
std::vector<WinningsRow> CollectWinningsRows(platform::TDataSet& returns);

inline constexpr std::string_view kWinningsIndex = formkit::kStateLocalAmountIndex;
inline constexpr std::string_view kWinningsIndexFields = "State;Local;Winner";

// The memory table's layout (not yet created): Counter, State (2), Winner
// (39), TINType (3), TIN (11), StateWinnings, StateTax (currency), Local
// (15), LocalWinnings, LocalTax (currency); "IX_COUNTER" and kWinningsIndex.
void DefineWinningsTable(zod::TZODTable& memory);
// Appends `rows` to `memory` (open).
void FillWinningsTable(zod::TZODTable& memory, const std::vector<WinningsRow>& rows);

// The report form in the W-2G's words.
class TrptW2GStateWinnings : public formkit::TrptStateLocalAmount {
public:
    static constexpr std::string_view kCaption = "State and Local Winnings";
    static constexpr std::string_view kTitle = "State and Local Winnings Report";
    static constexpr std::string_view kSuppressedSuffix = formkit::kStateLocalSuppressedSuffix;
    static constexpr std::string_view kGrandTotals = formkit::kStateLocalGrandTotals;
    static constexpr std::string_view kSumMask = formkit::kStateLocalSumMask;

    // Borrows the Client table, the run's values and `rows` (the work table
    // over the memory table in kWinningsIndex order).
    TrptW2GStateWinnings(zod::TZODTable& clients, const datamodel::ProgramValues& program, platform::TDataSet& rows);

    // The locality footer: count + " " + state + " / " + locality (or
    // "LOCAL") + " WINNERS" (" WINNER" for a count of 1 or less).
    static std::string LocalityFooter(std::string_view count, std::string_view state, std::string_view locality);
};

} // namespace forms::gambling

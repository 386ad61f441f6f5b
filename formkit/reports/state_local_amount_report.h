// The state and local reports of one amount and its withholding per row
// (the W-2G's winnings, the 1099-R's distributions): the row each return's
// state line gives, the memory table the rows are gathered in, and the
// report's layout (state, name, truncated TIN, the state amount and tax,
// the locality, the local amount and tax) and the report form printing it,
// all alike but for the words each form gives in a StateLocalAmountWords.
//
// User-interface thread only.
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

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// One report row: one state line of a return.
struct StateLocalAmountRow {
    std::string State;
    std::string Name;
    std::string TINType;
    std::string TIN;
    platform::TCurrency StateAmount = 0;
    platform::TCurrency StateTax = 0;
    std::string Local;
    platform::TCurrency LocalAmount = 0;
    platform::TCurrency LocalTax = 0;

    bool operator==(const StateLocalAmountRow&) const = default;
};

// The index the report reads the memory table in: state, locality, name.
inline constexpr std::string_view kStateLocalAmountIndex = "IX_STATE";

// What one form's report calls its parts.
struct StateLocalAmountWords {
    std::string_view Title;
    // The name's column in the memory table ("Winner") and its caption.
    std::string_view NameColumn;
    std::string_view NameCaption;
    // The amount's columns are "State" and "Local" + this ("Winnings").
    std::string_view AmountColumn;
    // The captions over the state and the local amount.
    std::string_view StateAmountCaption;
    std::string_view LocalAmountCaption;
    // After a locality's count (" WINNER", " WINNERS").
    std::string_view Singular;
    std::string_view Plural;
    // The names the report's sums of the state and the local amount go by
    // ("statewinnings").
    std::string_view StateAmountSum;
    std::string_view LocalAmountSum;
};

// The memory table's layout (not yet created): Counter, State (2), the
// name (39), TINType (3), TIN (11), the state amount and StateTax
// (currency), Local (15), the local amount and LocalTax (currency);
// "IX_COUNTER" and kStateLocalAmountIndex.
void DefineStateLocalAmountTable(zod::TZODTable& memory, const StateLocalAmountWords& words);
// Appends `rows` to `memory` (open, defined by the same words).
void FillStateLocalAmountTable(zod::TZODTable& memory, const StateLocalAmountWords& words,
                               const std::vector<StateLocalAmountRow>& rows);

// The report's layout in the words given (which it keeps: they must
// outlive it).
StateLocalReportLayout StateLocalAmountLayout(const StateLocalAmountWords& words);

// The report form in a form's words: each row's amounts (blank when zero),
// a footer per locality (its count and the words' noun, "LOCAL" for a
// blank locality, and its local sums), a footer per state and the grand
// totals; with details suppressed only the footers and totals print.
//
// Definition() hands out the layout with events bound to the object, so
// the object must outlive every report printer made from it.
class TrptStateLocalAmount {
public:
    // Borrows the Client table, the run's values, `rows` (the work table
    // over the memory table in kStateLocalAmountIndex order) and `words`.
    TrptStateLocalAmount(zod::TZODTable& clients, const datamodel::ProgramValues& program, platform::TDataSet& rows,
                         const StateLocalAmountWords& words);

    void SetSuppressDetails(bool value) { report_.SetSuppressDetails(value); }

    report::ReportDefinition Definition() const { return report_.Definition(); }
    std::unique_ptr<report::ReportPrinter> MakePrinter(report::ReportPrinter::Clock clock = {}) const {
        return report_.MakePrinter(std::move(clock));
    }

    // The locality footer: count + " " + state + " / " + locality (or
    // "LOCAL") + the words' plural noun (the singular for a count of 1 or
    // less).
    static std::string LocalityFooter(const StateLocalAmountWords& words, std::string_view count,
                                      std::string_view state, std::string_view locality);

private:
    StateLocalReport report_;
};

} // namespace formkit

// The state and local reports of one amount and its withholding per row
// (the W-2G's winnings, the 1099-R's distributions): the row each return's
// state line gives, the memory table the rows are gathered in, and the
// report's layout (state, name, truncated TIN, the state amount and tax,
// the locality, the local amount and tax), all alike but for the words
// each form gives in a StateLocalAmountWords.
//
// User-interface thread only.
#pragma once

#include "formkit/state_local_report.h"
#include "platform/dataset/dataset_types.h"

#include <string>
#include <string_view>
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

} // namespace formkit

// How a W-2c starts from the W-2 the client filed: the columns of the W-2
// table (T0W2) that fill the employee, the box 13 flags on both sides and
// the previously reported boxes of a W-2c (TW2C), and the previously
// reported / corrected pairs that Tools > Swap exchanges. The maps are
// constant data for formkit's column copy (formkit/description/paired_columns.h).
//
// Constant data and pure functions; any thread.
#pragma once

#include "formkit/description/paired_columns.h"

#include <span>
#include <vector>

namespace forms::w2 {

// The employee, the address, the SSN, the e-mail and the box 13 flags
// (each on the previously reported and the corrected side).
extern const std::span<const formkit::ColumnCopy> kW2EmployeeToW2c;
// Boxes 1 to 8, 10, 11 (both parts of the W-2's box 11), 12a-12d, 14 and
// the two state lines, into the previously reported columns.
extern const std::span<const formkit::ColumnCopy> kW2AmountsToW2c;
// Every pair Swap exchanges: the amounts, box 13 flags, box 12 codes,
// box 14 lines, states, state ids and localities; not box 9, the SSNs or
// the names.
extern const std::span<const formkit::ColumnPair> kW2cSwapPairs;

// The W-2c values made of the W-2 row `w2`: the employee always, the
// amounts and state lines when `withWages`. The state ids are not among
// them: the W-2 has none; the caller fills them from the client's rows.
std::vector<formkit::ColumnValue> W2cValuesFromW2(const formkit::RecordView& w2, bool withWages);

} // namespace forms::w2

// The EFW2 layouts of the state wage files: the federal table
// (layouts/efw2.tsv) with one state's deltas (layouts/efw2_states.tsv)
// laid over it: the records the state leaves out, the fields it places
// instead of the federal ones, the RV record it adds and how its records
// end. Written from the published state changes apart from the writer.
//
// Test-only; any thread.
#pragma once

#include "tests/efile/ssa_layout_table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {

// One line of the delta table: a field (`field.record` its record type),
// a record left out (`omit`), or the way the records end (`terminators`).
struct Efw2StateDelta {
    std::string state;
    SsaLayoutField field;
    bool omit = false;
    bool setsTerminators = false;
    SsaTerminators terminators = SsaTerminators::AllButLast;
};

// Reads a delta table. Throws std::runtime_error naming the file and line
// on a malformed line.
std::vector<Efw2StateDelta> LoadEfw2StateDeltas(const std::filesystem::path& file);

// `base` with the deltas of `state` laid over it: per record, every base
// field that a delta field overlaps is dropped (the uncovered parts of an
// overlapped blank field stay blank), the delta fields are placed, and the
// result is in position order. Records left out are listed in `omitted`;
// a record type the base lacks (RV) becomes the layout's state-total role.
SsaLayout OverlayEfw2StateDeltas(const SsaLayout& base, const std::vector<Efw2StateDelta>& deltas,
                                 std::string_view state);

// The states the delta table describes, in table order.
std::vector<std::string> Efw2TabledStates();

// The layout of one state's file, read once per state from
// tests/efile/layouts. Throws std::runtime_error for a state the table
// does not hold.
const SsaLayout& Efw2StateLayout(std::string_view state);

} // namespace efile::testing

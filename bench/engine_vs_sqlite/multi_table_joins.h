// The small-table join workloads of the engine-against-SQLite program:
// joins of two, four and eight ten-row tables linked by equalities, with
// each side's time and peak memory.
#pragma once

#include <string>

namespace qy_vs {

// Creates the tables J1 .. J8 in new database files under `dir` (one per
// side), runs each join workload on both sides and prints one line per
// workload: times (best of three rounds of many queries), their ratio, and
// the peak memory one query adds on each side. Answers false when a check
// failed (the sides read different rows) or a side raised an error.
bool RunMultiTableJoins(const std::string& dir);

} // namespace qy_vs

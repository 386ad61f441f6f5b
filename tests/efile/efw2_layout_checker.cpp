// The EFW2 layout checker: the shared SSA checks over the EFW2 table.
#include "tests/efile/efw2_layout_checker.h"

#include "tests/efile/ssa_layout_table.h"
#include "tests/efile/ssa_record_comparer.h"

#include <utility>

namespace efile::testing {

SsaProblems CheckEfw2File(std::string_view bytes, const SsaRecords& expected) {
    return CheckSsaFile(Efw2Layout(), bytes, expected);
}

SsaProblems CheckEfw2Structure(std::string_view bytes) {
    const SsaLayout& layout = Efw2Layout();
    SsaSplitFile split = SplitSsaFile(layout, bytes);
    SsaProblems problems = std::move(split.problems);
    for (auto& more : {CheckSsaStructure(layout, split.records), CheckSsaTotals(layout, split.records)})
        problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

} // namespace efile::testing

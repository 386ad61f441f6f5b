// The expected records of an SSA file after the edits an existing file
// goes through (see ssa_expected_records.h): appending a further employer
// before the final record, and removing one. For the append and removal
// tests of the EFW2 and EFW2C writers, whose results the layout checkers
// then compare with these.
//
// Test-only; any thread.
#pragma once

#include "tests/efile/ssa_expected_records.h"

#include <cstddef>
#include <string_view>

namespace efile::testing {

// Whether `type` opens an employer ("RE", "RCE").
inline bool IsSsaEmployerType(std::string_view type) { return type == "RE" || type == "RCE"; }

// The file `existing` with the employer of the run `appended` added: the
// submitter record of the run (the first record is written again with the
// run's submitter data), the employers of `existing`, those of `appended`,
// then the final record. Both lists begin with a submitter record and end
// with a final record.
inline SsaRecords AppendSsaEmployer(const SsaRecords& existing, const SsaRecords& appended) {
    SsaRecords result;
    result.push_back(appended.front());
    result.insert(result.end(), existing.begin() + 1, existing.end() - 1);
    result.insert(result.end(), appended.begin() + 1, appended.end());
    return result;
}

// `records` without its `index`-th employer (1-based, in file order): its
// employer record and every record up to the next employer record or the
// final record.
inline SsaRecords RemoveSsaEmployer(const SsaRecords& records, int index) {
    SsaRecords result;
    int employer = 0;
    bool removing = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const bool last = i + 1 == records.size();
        if (IsSsaEmployerType(records[i].type)) removing = ++employer == index;
        if (last) removing = false;
        if (!removing) result.push_back(records[i]);
    }
    return result;
}

} // namespace efile::testing

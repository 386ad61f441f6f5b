// The checks the EFW2 and EFW2C layout checkers share, run over one layout
// table: splitting a file into its records (length and CR LF of each),
// the order of the record types, upper case, the totals records against
// the detail records of the file, and every record byte for byte against
// what the table makes of the expected inputs.
//
// Test-only; any thread.
#pragma once

#include "tests/efile/ssa_expected_records.h"
#include "tests/efile/ssa_layout_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace efile::testing {

// The records of a file, each without its CR LF, and what was wrong with
// the way they were cut: every record but the last must be recordLength
// characters and CR LF, the last recordLength characters without CR LF.
struct SsaSplitFile {
    std::vector<std::string> records;
    SsaProblems problems;
};
SsaSplitFile SplitSsaFile(const SsaLayout& layout, std::string_view bytes);

// The type of a record: its first two (EFW2) or three (EFW2C) characters.
std::string SsaRecordType(const SsaLayout& layout, std::string_view record);

// The order of the record types (see SsaLayoutRoles), lower-case letters
// and control characters.
SsaProblems CheckSsaStructure(const SsaLayout& layout, const std::vector<std::string>& records);

// Every count and "sum" field of the totals and final records against the
// detail records of the file (problem field "file total " + source).
SsaProblems CheckSsaTotals(const SsaLayout& layout, const std::vector<std::string>& records);

// Every record against the one the table makes of `expected` (the same
// number and types of records, then field by field; the problem names the
// field's source).
SsaProblems CompareSsaRecords(const SsaLayout& layout, const std::vector<std::string>& records,
                              const SsaRecords& expected);

// All of the above over a whole file, in that order.
SsaProblems CheckSsaFile(const SsaLayout& layout, std::string_view bytes, const SsaRecords& expected);

// The problems as text, one line each (for failure messages).
std::string SsaProblemsText(const SsaProblems& problems);

} // namespace efile::testing

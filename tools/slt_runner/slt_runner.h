// SltRunner: runs sqllogictest files against an SltEngine and counts the
// records that passed, failed and were skipped.
//
// A statement record passes when the engine's outcome matches "ok" or
// "error". A query record passes when the engine answers, the rows have as
// many columns as the record has type letters, and the formatted, sorted
// values equal the expected values (one per line, or a row per line with
// its values separated by blanks) or, when the record gives "N values
// hashing to H", N and H; records that share a label must also give the
// same values. Records for other engines (skipif/onlyif) and records on the
// skip list are skipped; "halt" ends the file. Every failure is reported on
// the log stream as "FILE:LINE: ..." with what was expected and what came.
//
// The engine, the skip list and the log stream are borrowed. One thread.
#pragma once

#include "tools/slt_runner/slt_engine.h"
#include "tools/slt_runner/slt_record.h"
#include "tools/slt_runner/slt_skip_list.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace slt {

// The name by which records name this engine in skipif/onlyif lines.
inline constexpr std::string_view kSltEngineName = "quillory";

struct SltCounts {
    int64_t passed = 0;
    int64_t failed = 0;
    int64_t skipped = 0;

    SltCounts& operator+=(const SltCounts& other) {
        passed += other.passed;
        failed += other.failed;
        skipped += other.skipped;
        return *this;
    }
};

class SltRunner {
public:
    SltRunner(SltEngine& engine, const SltSkipList& skipList, std::ostream& log)
        : engine_(&engine), skipList_(&skipList), log_(&log) {}

    // Runs the records of `text`, a file named `path` (for messages and the
    // skip list). The hash threshold starts at 0 (never hash) per file.
    SltCounts RunText(std::string_view path, std::string_view text);

    // Reads and runs the file at `path`; a file that cannot be read counts
    // as one failure.
    SltCounts RunFile(const std::string& path);

private:
    // Whether the record passed; writes the reason to the log otherwise.
    bool RunStatement(std::string_view path, const SltRecord& record);
    bool RunQuery(std::string_view path, const SltRecord& record, int64_t hashThreshold);

    SltEngine* engine_;
    const SltSkipList* skipList_;
    std::ostream* log_;
    // Label -> hash of the values of the first record with that label.
    std::map<std::string, std::string> labels_;
};

} // namespace slt

// Running sqllogictest records and counting them (see slt_runner.h).
#include "tools/slt_runner/slt_runner.h"

#include "tools/slt_runner/slt_values.h"

#include <fstream>
#include <sstream>

namespace slt {

namespace {

// Up to `limit` lines of `values` for a failure report.
std::string SltExcerpt(const std::vector<std::string>& values, std::size_t limit = 12) {
    std::string text;
    for (std::size_t i = 0; i < values.size() && i < limit; ++i) text += "    " + values[i] + "\n";
    if (values.size() > limit) text += "    ... (" + std::to_string(values.size()) + " values)\n";
    return text;
}

// The values row after row, each row's values joined by one blank.
std::vector<std::string> SltJoinRows(const std::vector<std::string>& values, std::size_t columns) {
    std::vector<std::string> rows;
    // With two columns the values 1, 2, 3, 4 give the rows "1 2" and "3 4". Zero columns must not
    // enter the loop, since i would never advance.
    for (std::size_t i = 0; columns > 0 && i < values.size(); i += columns) {
        std::string row;
        for (std::size_t j = i; j < i + columns && j < values.size(); ++j) row += (j == i ? "" : " ") + values[j];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SltWhere(std::string_view path, const SltRecord& record) {
    return std::string(path) + ":" + std::to_string(record.line) + ": ";
}

} // namespace

SltCounts SltRunner::RunFile(const std::string& path) {
    // Binary mode keeps the bytes as they are; SltSplitLines drops the carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *log_ << path << ": cannot read the file\n";
        SltCounts counts;
        counts.failed = 1;
        return counts;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return RunText(path, text.str());
}

SltCounts SltRunner::RunText(std::string_view path, std::string_view text) {
    SltCounts counts;
    int64_t hashThreshold = 0;
    // Labels tie records together within one file only; without this, a label used again in the
    // next file would be compared with old values.
    labels_.clear();
    for (const SltRecord& record : ParseSltText(text)) {
        // Conditions are tested before the kind, so a halt or hash-threshold meant for another
        // engine has no effect. Only statements and queries add to the skipped count.
        if (!RecordRunsOn(record, kSltEngineName)) {
            if (record.kind == SltRecord::Kind::Statement || record.kind == SltRecord::Kind::Query) ++counts.skipped;
            continue;
        }
        switch (record.kind) {
        case SltRecord::Kind::Halt: return counts;
        case SltRecord::Kind::HashThreshold: hashThreshold = record.threshold; continue;
        case SltRecord::Kind::Unknown:
            *log_ << SltWhere(path, record) << "unknown record: " << record.text << "\n";
            ++counts.failed;
            continue;
        case SltRecord::Kind::Statement:
        case SltRecord::Kind::Query: break;
        }
        // Checked before anything is sent to the engine, so a listed record has no effect on later
        // ones.
        if (skipList_->Find(path, record.line) != nullptr) {
            ++counts.skipped;
            continue;
        }
        const bool passed = record.kind == SltRecord::Kind::Statement ? RunStatement(path, record)
                                                                       : RunQuery(path, record, hashThreshold);
        ++(passed ? counts.passed : counts.failed);
    }
    return counts;
}

bool SltRunner::RunStatement(std::string_view path, const SltRecord& record) {
    const SltOutcome outcome = engine_->Execute(record.sql);
    // The record passes on success with no error expected (true != false) or on failure with one
    // expected (false != true). The text of the error is not compared.
    if (outcome.ok != record.expectError) return true;
    if (record.expectError) {
        *log_ << SltWhere(path, record) << "statement succeeded but an error was expected\n    " << record.sql << "\n";
    } else {
        *log_ << SltWhere(path, record) << "statement failed: " << outcome.error << "\n    " << record.sql << "\n";
    }
    return false;
}

bool SltRunner::RunQuery(std::string_view path, const SltRecord& record, int64_t hashThreshold) {
    const SltQueryResult result = engine_->Query(record.sql);
    if (!result.ok) {
        *log_ << SltWhere(path, record) << "query failed: " << result.error << "\n    " << record.sql << "\n";
        return false;
    }
    // A result without rows passes this check whatever the type letters, as there is no row to
    // measure.
    for (const SltRow& row : result.rows) {
        if (row.size() != record.types.size()) {
            *log_ << SltWhere(path, record) << "query returned " << row.size() << " columns, expected "
                  << record.types.size() << "\n    " << record.sql << "\n";
            return false;
        }
    }
    const std::vector<std::string> values = FormatSltResult(result.rows, record.types, record.sortMode);
    // Needed even when the record lists plain values, because labels are compared by hash.
    const std::string hash = HashSltValues(values);

    bool matches = true;
    std::string expectedText;
    if (record.expectedIsHash) {
        matches = static_cast<int64_t>(values.size()) == record.hashValueCount && hash == record.hash;
        expectedText = "    " + std::to_string(record.hashValueCount) + " values hashing to " + record.hash + "\n";
    } else if (record.hasResult || !values.empty()) {
        // Two columns holding 1 and 2 match either the lines "1" and "2" or the single line "1 2".
        // The expected lines are not sorted here, so they must already be in the order of the sort
        // mode. A query without a result section gets here only if it returned values, and then
        // fails against the empty list.
        matches = values == record.expected || SltJoinRows(values, record.types.size()) == record.expected;
        expectedText = SltExcerpt(record.expected);
    }
    if (matches && !record.label.empty()) {
        // emplace stores the hash only for a new label and otherwise returns the earlier entry.
        // Only matching records get this far, so a wrong result never becomes the reference.
        const auto [it, inserted] = labels_.emplace(record.label, hash);
        if (!inserted && it->second != hash) {
            *log_ << SltWhere(path, record) << "values differ from earlier records labelled " << record.label << "\n";
            return false;
        }
    }
    if (matches) return true;

    *log_ << SltWhere(path, record) << "wrong result\n    " << record.sql << "\n  expected:\n" << expectedText
          << "  got:\n";
    // The threshold shapes only this report; whether the comparison uses a hash depends on the
    // record. With a threshold of 8, nine values print as a hash and eight as an excerpt.
    if (hashThreshold > 0 && static_cast<int64_t>(values.size()) > hashThreshold) {
        *log_ << "    " << values.size() << " values hashing to " << hash << "\n";
    } else {
        *log_ << SltExcerpt(values);
    }
    return false;
}

} // namespace slt

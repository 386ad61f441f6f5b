// The records of a sqllogictest file and the parser that reads them.
//
// A file is a sequence of records separated by blank lines; "#" starts a
// comment line. A record may be preceded by condition lines "skipif ENGINE"
// and "onlyif ENGINE". Records:
//   statement ok|error        then the SQL up to a blank line
//   query TYPES SORT [LABEL]  then the SQL up to "----", then the expected
//                             values, one per line, or one line
//                             "N values hashing to MD5", up to a blank line
//   halt                      stop reading the file
//   hash-threshold N          results of more than N values are compared
//                             by hash
// TYPES has one letter per column (I integer, R real, T text); SORT is
// nosort, rowsort or valuesort. Lines the parser does not know are
// reported as Unknown records so that the runner can count them failed.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slt {

enum class SltSortMode : uint8_t { NoSort, RowSort, ValueSort };

struct SltCondition {
    bool onlyIf = false;  // onlyif; else skipif
    std::string engine;
};

struct SltRecord {
    enum class Kind : uint8_t { Statement, Query, Halt, HashThreshold, Unknown };

    Kind kind = Kind::Unknown;
    int32_t line = 0;  // 1-based line of the record's first line after its conditions
    std::vector<SltCondition> conditions;

    // statement
    bool expectError = false;
    // statement and query
    std::string sql;
    // query
    std::string types;
    SltSortMode sortMode = SltSortMode::NoSort;
    std::string label;
    bool hasResult = false;           // a "----" line was there
    std::vector<std::string> expected;  // expected lines, as written
    bool expectedIsHash = false;      // "N values hashing to H"
    int64_t hashValueCount = 0;
    std::string hash;
    // hash-threshold
    int64_t threshold = 0;
    // Unknown: the offending line
    std::string text;
};

// Parses the text of one file.
std::vector<SltRecord> ParseSltText(std::string_view text);

// Whether the conditions let `engine` run the record: no "skipif" names
// it and every "onlyif" names it (engine names compare ignoring case).
bool RecordRunsOn(const SltRecord& record, std::string_view engine);

} // namespace slt

// What the SSA checker tests share: reading a golden file, changing it in
// place record by record, and looking for one problem among those found.
//
// Test-only; any thread.
#pragma once

#include "tests/efile/ssa_expected_records.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace efile::testing {

inline std::string ReadSsaTestFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << path.string();
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of records `length` characters long and CR LF each.
class SsaTestFile {
public:
    SsaTestFile(std::string bytes, int length) : bytes_(std::move(bytes)), length_(length) {}

    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }

    // Where record `record` (1-based) starts.
    std::size_t Offset(int record) const { return static_cast<std::size_t>(record - 1) * (length_ + 2); }

    // Overwrites `text` into record `record` from `position` (1-based).
    SsaTestFile& Put(int record, int position, std::string_view text) {
        bytes_.replace(Offset(record) + static_cast<std::size_t>(position - 1), text.size(), text);
        return *this;
    }
    // Removes a record with its CR LF.
    SsaTestFile& Erase(int record) {
        bytes_.erase(Offset(record), static_cast<std::size_t>(length_ + 2));
        return *this;
    }
    // Removes the CR LF after a record (which joins it to the next).
    SsaTestFile& DropTerminator(int record) {
        bytes_.erase(Offset(record) + static_cast<std::size_t>(length_), 2);
        return *this;
    }
    // Inserts `text` into record `record` before `position`.
    SsaTestFile& Insert(int record, int position, std::string_view text) {
        bytes_.insert(Offset(record) + static_cast<std::size_t>(position - 1), text);
        return *this;
    }

private:
    std::string bytes_;
    int length_;
};

// A problem to look for; 0 or empty matches anything.
struct SsaWantedProblem {
    int record = 0;
    std::string_view type;
    int position = 0;
    std::string_view field;
};

inline bool HasSsaProblem(const SsaProblems& problems, const SsaWantedProblem& wanted) {
    for (const auto& problem : problems)
        if ((wanted.record == 0 || problem.record == wanted.record) &&
            (wanted.type.empty() || problem.type == wanted.type) &&
            (wanted.position == 0 || problem.position == wanted.position) &&
            (wanted.field.empty() || problem.field == wanted.field))
            return true;
    return false;
}

} // namespace efile::testing

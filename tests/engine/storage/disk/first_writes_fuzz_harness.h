// One run of arbitrary bytes as a database file that a session then
// changes, shared by the libFuzzer target (fuzz/first_writes_fuzz.cpp) and
// the test that replays its corpus (corpus/first_writes/ beside this file).
//
// The bytes become the database file in a memory file system; a process
// opens it (with the seeds' password) and, on each of its first two tables,
// inserts a record, updates the first one and deletes the last one in a
// transaction that it commits (disk_fuzz_support.h); then it reads every
// table, closes the file, opens it again and reads every table once more.
// All that runs twice on fresh copies of the bytes: single-user, then
// multi-user (table locks, the commit's write locks). Engine and file
// errors are expected results; anything else is a finding, as is a
// sanitizer report, a run without end or a file grown far beyond what the
// writes need.
// Not thread-safe: one run at a time.
#pragma once

#include "tests/engine/storage/disk/disk_fuzz_support.h"

#include <span>
#include <string>
#include <vector>

namespace zod::testing {

// The writes add a few pages; a file that grows by more than this has
// followed a damaged counter.
inline constexpr int64_t kFirstWritesGrowthLimit = 4 * 1024 * 1024;

namespace first_writes_fuzz {

inline std::string RunOnce(std::span<const uint8_t> input, bool multiUser) {
    platform::MemoryFileSystem files;
    disk_fuzz::PutFile(files, disk_fuzz::kDatabasePath, input);
    std::string problem;
    {
        disk_fuzz::FuzzDatabase db(files, disk_fuzz::kDatabasePath, false, multiUser);
        problem = disk_fuzz::Guard([&] { db.Connect(); });
        if (problem.empty()) problem = disk_fuzz::WriteFirstChanges(db);
        if (problem.empty()) problem = disk_fuzz::ReadEverything(db);
    }
    if (!problem.empty()) return problem;
    const int64_t grown = disk_fuzz::FileSize(files, disk_fuzz::kDatabasePath) - static_cast<int64_t>(input.size());
    if (grown > kFirstWritesGrowthLimit) return "the file grew by " + std::to_string(grown) + " bytes";
    disk_fuzz::FuzzDatabase again(files, disk_fuzz::kDatabasePath, false, multiUser);
    problem = disk_fuzz::Guard([&] { again.Connect(); });
    if (problem.empty()) problem = disk_fuzz::ReadEverything(again);
    return problem;
}

} // namespace first_writes_fuzz

inline std::string RunFirstWrites(std::span<const uint8_t> input) {
    for (const bool multiUser : {false, true}) {
        const std::string problem = first_writes_fuzz::RunOnce(input, multiUser);
        if (!problem.empty()) return (multiUser ? "multi-user: " : "single-user: ") + problem;
    }
    return {};
}

// The databases of the whole-file target.
inline std::vector<FuzzInput> FirstWritesSeeds() {
    std::vector<FuzzInput> seeds;
    for (const disk_fuzz::SeedShape& shape : disk_fuzz::SeedShapes()) seeds.push_back(disk_fuzz::SeedDatabase(shape));
    return seeds;
}

} // namespace zod::testing

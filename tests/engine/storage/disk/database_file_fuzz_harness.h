// One run of arbitrary bytes as a whole database file, shared by the
// libFuzzer target (fuzz/database_file_fuzz.cpp) and the test that replays
// its corpus (corpus/database_file/ beside this file).
//
// The bytes become the database file in a memory file system; a process
// opens it (single-user, with the seeds' password), lists its tables and
// reads every table along the record order and every index, both ways,
// with its BLOB values (disk_fuzz_support.h), then closes it; then a
// multi-user process does the same, with the active sessions file and the
// tables' lock files in use. Engine and
// file errors are expected results; anything else is a finding, as is a
// sanitizer report, a run without end or an allocation far beyond the
// file's size.
// Not thread-safe: one run at a time.
#pragma once

#include "tests/engine/storage/disk/disk_fuzz_support.h"

#include <span>
#include <string>
#include <vector>

namespace zod::testing {

inline std::string RunDatabaseFile(std::span<const uint8_t> input) {
    platform::MemoryFileSystem files;
    disk_fuzz::PutFile(files, disk_fuzz::kDatabasePath, input);
    for (const bool multiUser : {false, true}) {
        std::string problem;
        {
            disk_fuzz::FuzzDatabase db(files, disk_fuzz::kDatabasePath, false, multiUser);
            problem = disk_fuzz::Guard([&] { db.Connect(); });
            if (problem.empty()) problem = disk_fuzz::ReadEverything(db);
        }
        if (!problem.empty()) return (multiUser ? "multi-user: " : "single-user: ") + problem;
    }
    return {};
}

// Databases made by the engine: empty, one table, two tables with
// compressed BLOBs, one with deleted records, one encrypted.
inline std::vector<FuzzInput> DatabaseFileSeeds() {
    std::vector<FuzzInput> seeds;
    for (const disk_fuzz::SeedShape& shape : disk_fuzz::SeedShapes()) seeds.push_back(disk_fuzz::SeedDatabase(shape));
    return seeds;
}

} // namespace zod::testing

// libFuzzer target: a whole database file opened, its tables listed and every
// table read. The harness
// (tests/engine/storage/disk/database_file_fuzz_harness.h) says what one run
// does; engine and file errors are results, anything else aborts the run as a
// finding. Findings and a small minimised corpus go into
// tests/engine/storage/disk/corpus/database_file/, which the ordinary test
// build replays.
#include "tests/engine/storage/disk/database_file_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = zod::testing::RunDatabaseFile(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

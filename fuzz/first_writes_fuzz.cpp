// libFuzzer target: a database file opened and changed by a session's first
// insert, update, delete and commit. The harness
// (tests/engine/storage/disk/first_writes_fuzz_harness.h) says what one run
// does; engine and file errors are results, anything else aborts the run as a
// finding. Findings and a small minimised corpus go into
// tests/engine/storage/disk/corpus/first_writes/, which the ordinary test
// build replays.
#include "tests/engine/storage/disk/first_writes_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = zod::testing::RunFirstWrites(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer target: a commit journal played back beside a valid database file,
// which is then read. The harness
// (tests/engine/storage/disk/commit_journal_fuzz_harness.h) says what one run
// does; engine and file errors are results, anything else aborts the run as a
// finding. Findings and a small minimised corpus go into
// tests/engine/storage/disk/corpus/commit_journal/, which the ordinary test
// build replays.
#include "tests/engine/storage/disk/commit_journal_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = zod::testing::RunCommitJournal(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

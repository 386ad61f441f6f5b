// libFuzzer target: the reading of an existing IRS FIRE file (the scan,
// the payers' rows, the removal of a payer). The harness
// (tests/efile/fire_scanner_fuzz_harness.h) says what one run does; a
// refused file is a result, anything else aborts the run as a finding.
// Findings and a small minimised corpus go into
// tests/efile/corpus/fire_scanner/, which the ordinary test build replays.
#include "tests/efile/fire_scanner_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = efile::testing::RunFireScanner(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

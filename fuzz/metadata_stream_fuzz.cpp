// libFuzzer target: the stream forms of the field, index and constraint
// lists. The harness
// (tests/engine/storage/metadata/metadata_stream_fuzz_harness.h) says what
// one run does; engine errors are results, anything else aborts the run as a
// finding. Findings and a small minimised corpus go into the corpus folder
// beside the harness, which the ordinary test build replays.
#include "tests/engine/storage/metadata/metadata_stream_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = zod::testing::RunMetadataStream(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

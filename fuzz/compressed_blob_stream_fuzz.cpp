// libFuzzer target: the compressed BLOB stream over a stored descriptor and
// image. The harness
// (tests/engine/foundation/compression/blob_stream_fuzz_harness.h) says what
// one run does; engine errors are results, anything else aborts the run as a
// finding. Findings and a small minimised corpus go into the corpus folder
// beside the harness, which the ordinary test build replays.
#include "tests/engine/foundation/compression/blob_stream_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = zod::testing::RunBlobStream(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer target: the form-image reader, MetafileTexts and the player
// (PlayMetafile onto a PDF page). The harness
// (tests/platform/print/metafile_reader_fuzz_harness.h) says what one run
// does; a refusal of damaged bytes is a result, anything else aborts the
// run as a finding. Findings and a small minimised corpus go into
// tests/platform/print/corpus/metafile_reader/, which the ordinary test
// build replays.
#include "tests/platform/print/metafile_reader_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = platform::print::testing::RunMetafileReader(std::span<const uint8_t>(data, size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

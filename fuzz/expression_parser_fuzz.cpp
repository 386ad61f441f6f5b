// libFuzzer target for the expression parser: arbitrary bytes as filter
// texts, SQL conditions and values and constant expressions over a small
// table, parsed, bound and evaluated. Engine errors are expected results;
// a crash, a sanitizer report or another exception is a finding. Findings
// and interesting inputs are kept in tests/engine/sql/expressions/corpus/,
// which the normal test build replays.
#include "tests/engine/sql/expressions/expression_fuzz_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zod::testing::ExpressionFuzzHarness harness;
    const std::string problem = harness.Run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

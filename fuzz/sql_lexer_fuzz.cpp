// libFuzzer target for the SQL lexer: tokenises arbitrary bytes with and
// without parameter recognition and checks the tokens' invariants. The
// lexer's own errors are expected results; anything else (a crash, a
// sanitizer report, another exception, a broken invariant) is a finding.
// Findings and interesting inputs are kept in
// tests/engine/sql/lexer/corpus/, which the normal test build replays.
#include "tests/engine/sql/lexer/lexer_invariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zod::TZODSQLParams params;
    static const bool filled = (zod::testing::FillCheckParams(params), true);
    (void)filled;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the mode, so that the fuzzer explores both.
    const bool ignoreParams = size > 0 && (data[0] & 1) != 0;
    try {
        zod::TVADAdodi lexer(text, ignoreParams, &params);
        const std::string problem = zod::testing::CheckLexerInvariants(lexer);
        if (!problem.empty()) {
            std::fprintf(stderr, "lexer invariant broken: %s\n", problem.c_str());
            std::abort();
        }
    } catch (const zod::EZODException& e) {
        if (!zod::testing::IsLexerErrorCode(e.NativeError())) {
            std::fprintf(stderr, "unexpected engine error: %s\n", e.what());
            std::abort();
        }
    } catch (const zod::EListError&) {
        // a "?" beyond the three parameters
    }
    return 0;
}

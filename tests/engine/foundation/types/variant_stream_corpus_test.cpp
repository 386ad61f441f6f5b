// Replays the typed-value fuzzer's inputs (corpus/ beside this file) and
// values written by the typed value itself: every stored value reads, is
// used and written back, or is refused with an engine error.
#include "tests/engine/foundation/types/variant_stream_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace variant_stream_corpus_test {
namespace {

TEST(VariantStreamCorpus, EveryStoredValueReadsAndIsUsableOrIsRefused) {
    ReplayCorpusAndSeeds("variant_stream", "tests/engine/foundation/types/corpus", VariantStreamSeeds(),
                         RunVariantStream);
}

} // namespace
} // namespace variant_stream_corpus_test
} // namespace zod::testing

// Replays the B-tree page fuzzer's inputs (corpus/ beside this file) and
// trees built by the engine's own operations: every operation over stored
// pages, damaged or not, ends in a result or an engine error.
#include "tests/engine/storage/btree/btree_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace btree_pages_corpus_test {
namespace {

TEST(BTreePagesCorpus, EveryOperationOverStoredPagesEndsInAResultOrAnEngineError) {
    ReplayCorpusAndSeeds("btree_pages", "tests/engine/storage/btree/corpus", BTreePagesSeeds(), RunBTreePages);
}

} // namespace
} // namespace btree_pages_corpus_test
} // namespace zod::testing

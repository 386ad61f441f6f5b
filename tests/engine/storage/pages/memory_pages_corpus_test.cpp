// Replays the memory-page fuzzer's inputs (corpus/ beside this file) and
// stream forms written by the manager and the bit array themselves: every
// stored form loads and works, or is refused before it allocates.
#include "tests/engine/storage/pages/memory_pages_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace {

TEST(MemoryPagesCorpus, EveryStoredFormLoadsAndWorksOrIsRefused) {
    ReplayCorpusAndSeeds("memory_pages", "tests/engine/storage/pages/corpus", MemoryPagesSeeds(), RunMemoryPages);
}

} // namespace
} // namespace zod::testing

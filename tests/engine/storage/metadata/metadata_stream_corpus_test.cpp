// Replays the metadata-list fuzzer's inputs (corpus/ beside this file) and
// lists written by the definitions themselves: every stored list loads and
// writes back the same, or is refused with an engine error.
#include "tests/engine/storage/metadata/metadata_stream_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace metadata_stream_corpus_test {
namespace {

TEST(MetadataStreamCorpus, EveryStoredListLoadsAndWritesBackOrIsRefused) {
    ReplayCorpusAndSeeds("metadata_stream", "tests/engine/storage/metadata/corpus", MetadataStreamSeeds(),
                         RunMetadataStream);
}

} // namespace
} // namespace metadata_stream_corpus_test
} // namespace zod::testing

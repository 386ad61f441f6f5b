// Replays the decompressor and compressed-BLOB-stream fuzzers' inputs
// (corpus/decompressors/ and corpus/blob_stream/ beside this file) and the
// seeds made by the engine's own coders and stream: every input decodes or
// is refused, never beyond the promised size or outside a buffer.
#include "tests/engine/foundation/compression/blob_stream_fuzz_harness.h"
#include "tests/engine/foundation/compression/decompressor_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace decoder_corpus_test {
namespace {

TEST(DecompressorCorpus, EveryBlockDecodesWithinItsLengthOrIsRefused) {
    ReplayCorpusAndSeeds("decompressors", "tests/engine/foundation/compression/corpus/decompressors",
                         DecompressorSeeds(), RunDecompressor);
}

TEST(BlobStreamCorpus, EveryImageReadsAsPromisedOrFailsWithAnEngineError) {
    ReplayCorpusAndSeeds("blob_stream", "tests/engine/foundation/compression/corpus/blob_stream", BlobStreamSeeds(),
                         RunBlobStream);
}

} // namespace
} // namespace decoder_corpus_test
} // namespace zod::testing

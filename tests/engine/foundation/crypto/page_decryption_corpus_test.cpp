// Replays the page-decryption fuzzer's inputs (corpus/ beside this file)
// and bodies coded by the engine's own encryption: every decryption stays
// inside its body and is undone by encrypting again.
#include "tests/engine/foundation/crypto/page_decryption_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace page_decryption_corpus_test {
namespace {

TEST(PageDecryptionCorpus, EveryBodyDecryptsInPlaceAndBack) {
    ReplayCorpusAndSeeds("page_decryption", "tests/engine/foundation/crypto/corpus", PageDecryptionSeeds(),
                         RunPageDecryption);
}

} // namespace
} // namespace page_decryption_corpus_test
} // namespace zod::testing

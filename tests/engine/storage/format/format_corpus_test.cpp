// Replays the database-format fuzzer's inputs (corpus/ beside this file)
// and the seeds made by the format's own encoders: every input opens or
// fails with an engine error, and none reads outside the file.
#include "tests/engine/storage/format/format_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace {

TEST(DatabaseFormatCorpus, EveryFileOpensOrFailsWithAnEngineError) {
    ReplayCorpusAndSeeds("database_format", "tests/engine/storage/format/corpus", DatabaseFormatSeeds(),
                         RunDatabaseFormat);
}

} // namespace
} // namespace zod::testing

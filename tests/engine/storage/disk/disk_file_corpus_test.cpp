// Replays the disk engine's fuzzers' inputs (corpus/<target>/ beside this
// file) and the seeds the engine's own writers make: a whole database file
// opened and read, a commit journal played back beside a valid file, and a
// file opened and changed by a session; each ends in a result or an engine
// or file error, never in another exception, a sanitizer report or a file
// grown without bound.
#include "tests/engine/storage/disk/commit_journal_fuzz_harness.h"
#include "tests/engine/storage/disk/database_file_fuzz_harness.h"
#include "tests/engine/storage/disk/first_writes_fuzz_harness.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace zod::testing {
namespace disk_file_corpus_test {
namespace {

TEST(DiskFileCorpus, EveryDatabaseFileOpensAndReadsToAResultOrAnEngineError) {
    ReplayCorpusAndSeeds("database_file", "tests/engine/storage/disk/corpus/database_file", DatabaseFileSeeds(),
                         RunDatabaseFile);
}

TEST(DiskFileCorpus, EveryCommitJournalPlaysBackToAResultOrAnEngineError) {
    const std::vector<FuzzInput> seeds = CommitJournalSeeds();
    // One hot journal for each kind of commit; the deletes' frees pages,
    // whose stamps it keeps as patches (the third form).
    EXPECT_EQ(seeds.size(), 4u);
    const std::string_view patchMagic = kCommitJournalPatchMagic;
    EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(), [&](const FuzzInput& seed) {
        return seed.size() >= patchMagic.size() && std::equal(patchMagic.begin(), patchMagic.end(), seed.begin());
    })) << "no seed of the third form";
    ReplayCorpusAndSeeds("commit_journal", "tests/engine/storage/disk/corpus/commit_journal", seeds,
                         RunCommitJournal);
}

TEST(DiskFileCorpus, EveryFirstWriteEndsInAResultOrAnEngineError) {
    ReplayCorpusAndSeeds("first_writes", "tests/engine/storage/disk/corpus/first_writes", FirstWritesSeeds(),
                         RunFirstWrites);
}

} // namespace
} // namespace disk_file_corpus_test
} // namespace zod::testing

// Replays the backup archive fuzzer's inputs (corpus/backup_archive/ beside
// this file) and seeds made by the component's own writer and the tests'
// old-generation compressor: every archive restores or is refused with an
// error report, never writing outside its destination.
#include "tests/shell/backup_archive_fuzz_harness.h"
#include "tests/shell/backup_test_support.h"
#include "tests/shell/lzrw1kh_test_compressor.h"
#include "tests/support/fuzz_corpus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell::testing {
namespace {

class BackupArchiveCorpus : public BackupFixture {
protected:
    // Archives of a few small files at each level, with and without the
    // file-ID list, one over volumes joined in one stream, and an old one.
    std::vector<zod::testing::FuzzInput> Seeds() {
        const std::vector<std::string> files = {MakeFile("d/a.txt", RecordBytes(3000)), MakeFile("d/e.dat", {}),
                                                MakeFile("d/n.bin", NoiseBytes(700))};
        std::vector<zod::testing::FuzzInput> seeds;
        const auto make = [&](TCompressionLevel level, bool list, int32_t maxSize) {
            platform::TMemoryStream stream;
            backup_.SetOutputStream(&stream);
            backup_.SetCompressionLevel(level);
            backup_.SetSaveFileID(list);
            backup_.SetMaxSize(maxSize);
            backup_.SetBackupTitle("Seed");
            EXPECT_TRUE(backup_.Backup(files, std::string(kBackupStreamName)));
            seeds.emplace_back(stream.Memory(), stream.Memory() + stream.GetSize());
        };
        make(TCompressionLevel::clFastest, true, 0);
        make(TCompressionLevel::clNone, false, 0);
        make(TCompressionLevel::clMax, true, 0);
        // Volumes one after another in one stream.
        const Bytes noise = NoiseBytes(100);
        seeds.push_back(ArchiveBuilder()
                            .Header("V", 100, 1)
                            .Text("/v/n.bin")
                            .Int32(kDateEarly)
                            .Signature()
                            .Int32(-50)
                            .Raw(Bytes(noise.begin(), noise.begin() + 50))
                            .Int32(0)
                            .Text("NEXT:DISK002")
                            .StoredSegment(Bytes(noise.begin() + 50, noise.end()))
                            .Int32(0)
                            .Get());
        Bytes old = RecordBytes(2000);
        old.insert(old.end(), 300, 'x');
        seeds.push_back(ArchiveBuilder()
                            .Header("O", static_cast<int32_t>(old.size()), 1)
                            .Text("/o/old.dat")
                            .Int32(kDateOlder)
                            .Raw(OldSegmentForTest(old))
                            .Int32(0)
                            .Get());
        return seeds;
    }
};

TEST_F(BackupArchiveCorpus, EveryArchiveRestoresOrIsRefused) {
    zod::testing::ReplayCorpusAndSeeds("backup_archive", "tests/shell/corpus/backup_archive", Seeds(),
                                       RunBackupArchive);
}

} // namespace
} // namespace shell::testing

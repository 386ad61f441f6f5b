// Damaged archives: each is refused with its error code, the restore (and
// the verify, which declines every file but still expands every block)
// answers false, an existing target keeps its contents and nothing is
// written outside the destination folder.
#include "shell/backup/backup_file.h"

#include "tests/shell/backup_test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;

Bytes DamageZlib(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), 1), Z_OK);
    packed.resize(size);
    return packed;
}

// The start of an archive of one file "/qy/t.dat" up to its segment.
ArchiveBuilder DamageEntry(std::string_view name = "/qy/t.dat") {
    ArchiveBuilder archive;
    archive.Header("T", 5, 1).Text(name).Int32(kDateEarly);
    return archive;
}

struct DamageCase {
    const char* what;
    Bytes archive;
    int32_t code;
};

std::vector<DamageCase> DamageCases() {
    const Bytes good = DamageZlib(BytesOf("fresh"));
    Bytes badChecksum = good;
    badChecksum.back() ^= 0x55;
    Bytes badData = good;
    badData[2] ^= 0xFF;
    const Bytes tooLong = DamageZlib(Bytes(20000, 'x'));
    Bytes trailing = good;
    trailing.push_back(0);
    const Bytes blockOf16385(16385, 'b');
    return {
        {"header cut short", ArchiveBuilder().Int32(1).Get(), kBackupErrorReadArchive},
        {"title beyond the end", ArchiveBuilder().Int32(100).Raw("T").Get(), kBackupErrorReadArchive},
        {"no file count", ArchiveBuilder().Text("T").Int32(5).Get(), kBackupErrorReadArchive},
        {"foreign signature", DamageEntry().Raw(std::string_view("EC3\0", 4)).Int32(0).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"block above 16384", DamageEntry().Signature().Int32(16385).Raw(blockOf16385).Int32(0).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"stored block above 16384", DamageEntry().Signature().Int32(-16385).Raw(blockOf16385).Int32(0).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"most negative length", DamageEntry().Signature().Int32(INT_MIN).Get(), kBackupErrorArchiveType},
        {"block cut short", DamageEntry().Signature().Int32(-10).Raw("abc").Get(), kBackupErrorArchiveType},
        {"segment without end", DamageEntry().Signature().Int32(-5).Raw("fresh").Get(), kBackupErrorArchiveType},
        {"archive without end", DamageEntry().StoredSegment(BytesOf("fresh")).Get(), kBackupErrorArchiveType},
        {"old block of negative size",
         DamageEntry().Raw(std::string_view("ECS\0", 4)).Int32(10).Int32(-4).Raw("abcdef").Int32(0).Get(),
         kBackupErrorArchiveType},
        {"old block beyond its room",
         DamageEntry().Raw(std::string_view("ECS\0", 4)).Int32(40004).Int32(40000).Get(), kBackupErrorArchiveType},
        {"old negative byte count", DamageEntry().Raw(std::string_view("ECS\0", 4)).Int32(-1).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"old copy reaching before the output",
         DamageEntry()
             .Raw(std::string_view("ECS\0", 4))
             .Int32(4 + 7)
             .Int32(7)
             // A copy 4095 bytes back at the start of the output.
             .Raw(Bytes{0x40, 0x80, 0x00, 0xFF, 0xF5, 0x00, 0x00})
             .Int32(0)
             .Get(),
         kBackupErrorArchiveType},
        {"checksum wrong", DamageEntry().Signature().Int32(static_cast<int32_t>(badChecksum.size())).Raw(badChecksum)
                               .Int32(0).Int32(0).Get(),
         kBackupErrorCompression},
        {"deflate data wrong", DamageEntry().Signature().Int32(static_cast<int32_t>(badData.size())).Raw(badData)
                                   .Int32(0).Int32(0).Get(),
         kBackupErrorCompression},
        {"block expanding beyond 16384", DamageEntry().Signature().Int32(static_cast<int32_t>(tooLong.size()))
                                             .Raw(tooLong).Int32(0).Int32(0).Get(),
         kBackupErrorCompression},
        {"bytes after the zlib stream", DamageEntry().Signature().Int32(static_cast<int32_t>(trailing.size()))
                                            .Raw(trailing).Int32(0).Int32(0).Get(),
         kBackupErrorCompression},
        {"name climbing out", DamageEntry("/qy/../../escape.dat").StoredSegment(BytesOf("fresh")).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"name ending in ..", DamageEntry("/qy/..").StoredSegment(BytesOf("fresh")).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"relative name", DamageEntry("qy/t.dat").StoredSegment(BytesOf("fresh")).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"name of a folder", DamageEntry("/qy/").StoredSegment(BytesOf("fresh")).Int32(0).Get(),
         kBackupErrorArchiveType},
        {"volume change without number",
         DamageEntry().StoredSegment(BytesOf("fresh")).Text("NEXT:DISKabc").Get(), kBackupErrorArchiveType},
        {"volume number 1", DamageEntry().StoredSegment(BytesOf("fresh")).Text("NEXT:DISK001").Get(),
         kBackupErrorArchiveType},
    };
}

class BackupDamageTest : public BackupFixture {
protected:
    std::string archive_ = Path("archive.bck");
    std::string dest_ = Path("root/dest");
    std::string target_ = Path("root/dest/qy/t.dat");
};

TEST_F(BackupDamageTest, DamagedArchivesAreRefused) {
    for (const auto& c : DamageCases()) {
        for (const bool verify : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (verify ? " (verify)" : ""));
            fs::remove_all(Path("root"));
            WriteBytes(target_, BytesOf("older"));
            WriteBytes(archive_, c.archive);
            errors_.clear();
            backup_.SetRestoreFullPath(true);
            backup_.OnRestoreFile = nullptr;
            if (verify)
                backup_.OnRestoreFile = [](TBackupFile&, std::string&, int32_t, bool& doRestore) { doRestore = false; };
            EXPECT_FALSE(backup_.Restore(archive_, dest_));
            EXPECT_EQ(errors_, Errors({c.code}));
            EXPECT_FALSE(backup_.IsBusy());
            EXPECT_EQ(ReadBytes(target_), BytesOf("older"));
            EXPECT_EQ(Entries(Path("root")), (std::vector<std::string>{"dest", "dest/qy", "dest/qy/t.dat"}));
            EXPECT_EQ(Entries(folder_.Path()).size(), 5u);
        }
    }
}

// The same archives through the caller's stream, and ReadFileList over
// them: never more than an error report.
TEST_F(BackupDamageTest, DamagedArchivesThroughStream) {
    for (const auto& c : DamageCases()) {
        SCOPED_TRACE(c.what);
        platform::TMemoryStream stream;
        stream.WriteBuffer(c.archive.data(), static_cast<int32_t>(c.archive.size()));
        stream.SetPosition(0);
        backup_.SetInputStream(&stream);
        errors_.clear();
        backup_.SetRestoreFullPath(true);
        EXPECT_FALSE(backup_.Restore(std::string(kBackupStreamName), dest_));
        EXPECT_EQ(errors_, Errors({c.code}));
        stream.SetPosition(0);
        std::vector<std::string> list;
        (void)backup_.ReadFileList(std::string(kBackupStreamName), &list);
        EXPECT_EQ(list, std::vector<std::string>());
    }
}

// The same bytes undamaged restore, and verify without writing anything.
TEST_F(BackupDamageTest, UndamagedArchiveRestoresAndVerifies) {
    const Bytes good = DamageZlib(BytesOf("fresh"));
    WriteBytes(archive_, DamageEntry()
                             .Signature()
                             .Int32(static_cast<int32_t>(good.size()))
                             .Raw(good)
                             .Int32(0)
                             .Int32(0)
                             .Get());
    WriteBytes(target_, BytesOf("older"));
    backup_.SetRestoreFullPath(true);
    int seen = 0;
    backup_.OnRestoreFile = [&](TBackupFile&, std::string&, int32_t, bool& doRestore) {
        ++seen;
        doRestore = false;
    };
    EXPECT_TRUE(backup_.Restore(archive_, dest_));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(ReadBytes(target_), BytesOf("older"));
    EXPECT_EQ(backup_.BytesDone(), 5);
    backup_.OnRestoreFile = nullptr;
    EXPECT_TRUE(backup_.Restore(archive_, dest_));
    EXPECT_EQ(ReadBytes(target_), BytesOf("fresh"));
    EXPECT_EQ(platform::FileDosDateTime(target_), kDateEarly);
    EXPECT_EQ(errors_, std::vector<RecordedError>());
}

} // namespace
} // namespace shell::testing

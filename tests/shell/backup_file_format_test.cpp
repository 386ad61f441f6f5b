// The bytes a backup writes, worked out by hand from the archive layout:
// header, entries, the "EC2" segments with their block lengths, the end
// values, the file-ID list and its line format, and the zlib level each
// compression level maps to.
#include "shell/backup/backup_file.h"

#include "tests/shell/backup_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

// Adler-32 of `text`, for the trailer of a stored zlib stream.
uint32_t FormatAdler32(std::string_view text) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (const unsigned char c : text) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of level 0 holding `text` in one final stored block:
// header 78 01, block type byte 01, LEN and its complement, the bytes,
// Adler-32 high byte first.
Bytes FormatStoredZlib(std::string_view text) {
    const auto n = static_cast<uint16_t>(text.size());
    Bytes stream = {0x78, 0x01, 0x01, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                    static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)};
    stream.insert(stream.end(), text.begin(), text.end());
    const uint32_t adler = FormatAdler32(text);
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<uint8_t>(adler >> shift));
    return stream;
}

class BackupFormatTest : public BackupFixture {
protected:
    // The file-ID list's temporary file goes to a folder of this test.
    BackupFormatTest() {
        if (const char* old = std::getenv("TMPDIR")) oldTemp_ = old;
        ::setenv("TMPDIR", temp_.Path().c_str(), 1);
    }
    ~BackupFormatTest() override {
        if (oldTemp_) ::setenv("TMPDIR", oldTemp_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

    Bytes BackUp(const std::vector<std::string>& patterns) {
        const std::string archive = Path("out/archive.bck");
        std::filesystem::create_directories(Path("out"));
        EXPECT_TRUE(backup_.Backup(patterns, archive));
        EXPECT_EQ(errors_, std::vector<RecordedError>());
        return ReadBytes(archive);
    }

    platform::testing::TempDir temp_;
    std::optional<std::string> oldTemp_;
};

TEST_F(BackupFormatTest, EmptyAndThreeByteFilesWithoutList) {
    const std::string empty = MakeFile("Data/empty.dat", {}, kDateEarly);
    const std::string abc = MakeFile("Data/ABC.txt", BytesOf("abc"), kDateOlder);
    backup_.SetBackupTitle("T");
    backup_.SetCompressionLevel(TCompressionLevel::clNone);
    backup_.SetSaveFileID(false);

    const Bytes expected = ArchiveBuilder()
                               .Header("T", 3, 2)
                               .Text(Stored(empty))
                               .Int32(kDateEarly)
                               .Signature()
                               .Int32(0)
                               .Text(Stored(abc))
                               .Int32(kDateOlder)
                               .Signature()
                               .Int32(14)
                               .Raw(Bytes{0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c', 0x02, 0x4D, 0x01,
                                          0x27})
                               .Int32(0)
                               .Int32(0)
                               .Get();
    EXPECT_EQ(BackUp({empty, abc}), expected);
    EXPECT_EQ(backup_.FilesProcessed(), 2);
    EXPECT_EQ(backup_.TotalSize(), 3);
}

TEST_F(BackupFormatTest, FileIdListComesFirstWithOneLinePerFile) {
    const std::string empty = MakeFile("Data/empty.dat", {}, kDateEarly);
    const std::string abc = MakeFile("Data/ABC.txt", BytesOf("abc"), kDateOlder);
    backup_.SetBackupTitle("T");
    backup_.SetCompressionLevel(TCompressionLevel::clNone);

    const Bytes archive = BackUp({empty, abc});
    const std::string list = Stored(empty) + "\t" + std::to_string(kDateEarly) + "=0\r\n" + Stored(abc) + "\t" +
                             std::to_string(kDateOlder) + "=3\r\n";
    const Bytes listStream = FormatStoredZlib(list);
    const Bytes head = ArchiveBuilder()
                           .Header("T", static_cast<int32_t>(3 + list.size()), 2)
                           .Text("FILE:LIST")
                           .Get();
    ASSERT_GT(archive.size(), head.size() + 4);
    EXPECT_EQ(Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    // The list's date is that of its temporary file: any valid date.
    const int32_t listDate = static_cast<int32_t>(archive[head.size()] | (archive[head.size() + 1] << 8) |
                                                  (archive[head.size() + 2] << 16) |
                                                  (static_cast<uint32_t>(archive[head.size() + 3]) << 24));
    EXPECT_TRUE(platform::UnpackDosDateTime(listDate).has_value());
    const Bytes rest = ArchiveBuilder()
                           .Signature()
                           .Int32(static_cast<int32_t>(listStream.size()))
                           .Raw(listStream)
                           .Int32(0)
                           .Text(Stored(empty))
                           .Int32(kDateEarly)
                           .Signature()
                           .Int32(0)
                           .Text(Stored(abc))
                           .Int32(kDateOlder)
                           .Signature()
                           .Int32(14)
                           .Raw(FormatStoredZlib("abc"))
                           .Int32(0)
                           .Int32(0)
                           .Get();
    EXPECT_EQ(Bytes(archive.begin() + static_cast<std::ptrdiff_t>(head.size() + 4), archive.end()), rest);
    // The list is not counted as a processed file; its temporary file is gone.
    EXPECT_EQ(backup_.FilesProcessed(), 2);
    EXPECT_EQ(Entries(temp_.Path()), std::vector<std::string>());
}

// The zlib header of a block shows the level it was compressed at: FLEVEL
// 0 for levels 0 and 1 (level 0 stores, so the block type byte is 01), 2
// for the default level 6, 3 for level 9.
TEST_F(BackupFormatTest, CompressionLevelsMapToZlibLevels) {
    const struct {
        TCompressionLevel level;
        uint8_t flags;
        bool stored;
    } cases[] = {
        {TCompressionLevel::clFastest, 0x01, false},
        {TCompressionLevel::clNone, 0x01, true},
        {TCompressionLevel::clDefault, 0x9C, false},
        {TCompressionLevel::clMax, 0xDA, false},
    };
    const std::string file = MakeFile("Data/records.txt", RecordBytes(2000));
    backup_.SetSaveFileID(false);
    for (const auto& c : cases) {
        backup_.SetCompressionLevel(c.level);
        const Bytes archive = BackUp({file});
        const size_t block = ArchiveBuilder().Header("", 2000, 1).Text(Stored(file)).Int32(0).Signature().Get().size();
        ASSERT_GT(archive.size(), block + 7) << static_cast<int>(c.level);
        const int32_t length = static_cast<int32_t>(archive[block] | (archive[block + 1] << 8) |
                                                    (archive[block + 2] << 16) | (archive[block + 3] << 24));
        EXPECT_GT(length, 0) << static_cast<int>(c.level);
        EXPECT_EQ(archive[block + 4], 0x78) << static_cast<int>(c.level);
        EXPECT_EQ(archive[block + 5], c.flags) << static_cast<int>(c.level);
        EXPECT_EQ(archive[block + 6] == 0x01, c.stored) << static_cast<int>(c.level);
    }
}

// A block whose zlib stream does not fit the 16,384 bytes of room is
// stored: a negative length and the bytes. 16,385 bytes make a full block
// and one of one byte, whose stored zlib stream fits.
TEST_F(BackupFormatTest, BlocksThatDoNotFitAreStoredWithNegativeLength) {
    const Bytes noise = NoiseBytes(16385);
    const std::string file = MakeFile("Data/noise.bin", noise, kDateNewer);
    backup_.SetSaveFileID(false);
    backup_.SetBackupTitle("Noise");
    backup_.SetCompressionLevel(TCompressionLevel::clNone);
    const Bytes first(noise.begin(), noise.begin() + 16384);
    const Bytes second = FormatStoredZlib(std::string(1, static_cast<char>(noise.back())));
    const Bytes expected = ArchiveBuilder()
                               .Header("Noise", 16385, 1)
                               .Text(Stored(file))
                               .Int32(kDateNewer)
                               .Signature()
                               .Int32(-16384)
                               .Raw(first)
                               .Int32(12)
                               .Raw(second)
                               .Int32(0)
                               .Int32(0)
                               .Get();
    EXPECT_EQ(BackUp({file}), expected);
    EXPECT_EQ(backup_.BytesWritten(), static_cast<int64_t>(expected.size()));
}

// The caller's stream takes the same bytes as a file would.
TEST_F(BackupFormatTest, StreamOutputHoldsTheArchive) {
    const std::string abc = MakeFile("Data/abc.txt", BytesOf("abc"), kDateOlder);
    backup_.SetSaveFileID(false);
    backup_.SetCompressionLevel(TCompressionLevel::clNone);
    platform::TMemoryStream stream;
    backup_.SetOutputStream(&stream);
    ASSERT_TRUE(backup_.Backup({abc}, std::string(kBackupStreamName)));
    const Bytes expected = ArchiveBuilder()
                               .Header("", 3, 1)
                               .Text(Stored(abc))
                               .Int32(kDateOlder)
                               .Signature()
                               .Int32(14)
                               .Raw(FormatStoredZlib("abc"))
                               .Int32(0)
                               .Int32(0)
                               .Get();
    EXPECT_EQ(Bytes(stream.Memory(), stream.Memory() + stream.GetSize()), expected);
}

} // namespace
} // namespace shell::testing

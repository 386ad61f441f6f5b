// The older archive generation: LZRW1/KH blocks expanded from bytes worked
// out by hand (literals, overlapping copies, runs, the stored form), their
// damaged forms refused without reading or writing outside the buffers,
// and whole "ECS" archives made with the tests' compressor restored.
#include "shell/backup/backup_file.h"

#include "tests/shell/backup_test_support.h"
#include "tests/shell/lzrw1kh_test_compressor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell::testing {
namespace {

Bytes OldExpand(const Bytes& block) {
    Bytes out(kBackupOldBlockSize);
    const int32_t size = Lzrw1KHDecompress(block, out);
    out.resize(static_cast<size_t>(size));
    return out;
}

TEST(Lzrw1KHDecompressTest, HandWorkedBlocks) {
    const struct {
        const char* what;
        Bytes block;
        Bytes expected;
    } cases[] = {
        {"stored", {0x80, 'a', 'b', 'c'}, BytesOf("abc")},
        {"stored, empty", {0x80}, {}},
        {"compressed, no items", {0x40, 0x00, 0x00}, {}},
        {"literals", {0x40, 0x00, 0x00, 'x', 'y', 'z'}, BytesOf("xyz")},
        // a, b, then a copy of 5 bytes from 2 back: offset 2 = B0 0 and
        // the high nibble of B1; length 5 - 3 = 2 in its low nibble.
        {"overlapping copy", {0x40, 0x20, 0x00, 'a', 'b', 0x00, 0x22}, BytesOf("abababa")},
        // A run: offset 0, B1 0, B2 4: 4 + 16 = 20 bytes of B3.
        {"run", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'z'}, Bytes(20, 'z')},
        // The longest run: B1 15, B2 255.
        {"longest run", {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0}, Bytes(4111, 0)},
        // 17 literals: the 17th follows a second control word.
        {"second control word",
         {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80, 0x00,
          0x00, 0x00, 0x00, '!'},
         BytesOf("abcdefghijklmnop" + std::string(16, '!'))},
        // The longest copy: 18 bytes, from 1 back (offset 1: B0 0, B1 0x1F).
        {"copy of 18", {0x40, 0x40, 0x00, 'q', 0x00, 0x1F}, Bytes(19, 'q')},
    };
    for (const auto& c : cases) EXPECT_EQ(OldExpand(c.block), c.expected) << c.what;
}

TEST(Lzrw1KHDecompressTest, DamagedBlocksRaise) {
    Bytes overfull = {0x40, 0xFF, 0xFF};
    for (int i = 0; i < 8; ++i) {
        // Eight runs of 4111 bytes: 32,888 bytes, beyond the room.
        const Bytes run = {0x00, 0x0F, 0xFF, 'r'};
        overfull.insert(overfull.end(), run.begin(), run.end());
    }
    Bytes storedTooLong(kBackupOldBlockSize + 2, 'x');
    storedTooLong[0] = 0x80;
    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        {"empty", {}},
        {"control word cut", {0x40, 0x00}},
        {"copy before the start", {0x40, 0x80, 0x00, 0x00, 0x10}},
        {"copy cut short", {0x40, 0x80, 0x00, 0x00}},
        {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04}},
        {"control word without item", {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                                       'm', 'n', 'o', 'p', 0x00, 0x00}},
        {"output beyond 32768", overfull},
        {"stored beyond 32768", storedTooLong},
    };
    for (const auto& c : cases) EXPECT_THROW(OldExpand(c.block), EBackupArchiveError) << c.what;
    // A smaller room is respected as well.
    Bytes small(10);
    EXPECT_THROW(Lzrw1KHDecompress(Bytes{0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'z'}, small), EBackupArchiveError);
}

// The tests' compressor and the program's expander agree over data that
// uses every kind of item.
TEST(Lzrw1KHDecompressTest, ExpandsWhatTheTestCompressorMakes) {
    Bytes mixed = RecordBytes(12000);
    mixed.insert(mixed.end(), 5000, 0);
    const Bytes noise = NoiseBytes(3000);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    for (int i = 0; i < 300; ++i) mixed.insert(mixed.end(), {'a', 'b', 'c'});
    mixed.resize(32768, 'e');
    const struct {
        const char* what;
        Bytes data;
        Lzrw1KHItems items;
        uint8_t flag;
    } cases[] = {
        {"everything", mixed, {}, 0x40},
        {"literals only", RecordBytes(500), {false, false, false}, 0x40},
        {"copies only", mixed, {true, false, true}, 0x40},
        {"runs only", Bytes(32768, 7), {false, true, true}, 0x40},
        {"stored", NoiseBytes(32768), {}, 0x80},
    };
    for (const auto& c : cases) {
        const Bytes block = Lzrw1KHCompressForTest(c.data, c.items);
        EXPECT_EQ(block[0], c.flag) << c.what;
        EXPECT_EQ(OldExpand(block), c.data) << c.what;
    }
}

class OldArchiveTest : public BackupFixture {};

// Whole "ECS" archives: the file-ID list, a file of several blocks of all
// kinds of items, an empty file; the old segment has no end value.
TEST_F(OldArchiveTest, RestoresOldGenerationArchive) {
    Bytes big = RecordBytes(50000);
    big.insert(big.end(), 9000, ' ');
    const Bytes noise = NoiseBytes(40000);
    big.insert(big.end(), noise.begin(), noise.end());
    const std::string list = "/qy/data/ra2024.zod\t" + std::to_string(kDateOlder) + "=99000\r\n/qy/data/empty\t" +
                             std::to_string(kDateNewer) + "=0\r\n";
    const Bytes archive = ArchiveBuilder()
                              .Header("OLD", static_cast<int32_t>(big.size() + list.size()), 2)
                              .Text("FILE:LIST")
                              .Int32(kDateEarly)
                              .Raw(OldSegmentForTest(BytesOf(list)))
                              .Text("/qy/data/ra2024.zod")
                              .Int32(kDateOlder)
                              .Raw(OldSegmentForTest(big))
                              .Text("/qy/data/empty")
                              .Int32(kDateNewer)
                              .Raw(OldSegmentForTest({}))
                              .Int32(0)
                              .Get();
    const std::string path = Path("old.bck");
    WriteBytes(path, archive);

    std::vector<std::string> lines;
    EXPECT_EQ(backup_.ReadFileList(path, &lines), "OLD");
    EXPECT_EQ(lines, (std::vector<std::string>{"/qy/data/ra2024.zod\t" + std::to_string(kDateOlder) + "=99000",
                                               "/qy/data/empty\t" + std::to_string(kDateNewer) + "=0"}));

    WriteBytes(Path("dest/qy/data/RA2024.ZOD"), BytesOf("older"));
    backup_.SetRestoreFullPath(true);
    ASSERT_TRUE(backup_.Restore(path, Path("dest")));
    EXPECT_EQ(ReadBytes(Path("dest/qy/data/RA2024.ZOD")), big);
    EXPECT_EQ(platform::FileDosDateTime(Path("dest/qy/data/RA2024.ZOD")), kDateOlder);
    EXPECT_TRUE(std::filesystem::exists(Path("dest/qy/data/empty")));
    EXPECT_EQ(ReadBytes(Path("dest/qy/data/empty")), Bytes());
    EXPECT_EQ(backup_.FilesProcessed(), 2);
    EXPECT_EQ(backup_.BytesDone(), static_cast<int64_t>(big.size() + list.size()));
    EXPECT_EQ(errors_, std::vector<RecordedError>());
}

} // namespace
} // namespace shell::testing

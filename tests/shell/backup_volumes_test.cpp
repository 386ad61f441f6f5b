// Archives over several volumes: with MaxSize set a volume never passes it
// by more than one block, a file that goes on is stored as its entry, its
// first segment and "NEXT:DISK002" in the first volume and as a bare
// segment at the start of ".002"; a restore asks for each further disk and
// puts the file together again.
#include "shell/backup/backup_file.h"

#include "tests/shell/backup_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;

class BackupVolumesTest : public BackupFixture {
protected:
    std::string archive_ = Path("backup/QL2024.bck");
    BackupVolumesTest() { fs::create_directories(Path("backup")); }
};

TEST_F(BackupVolumesTest, FileGoesOnInNextVolumes) {
    const Bytes data = NoiseBytes(100000);
    const std::string big = MakeFile("Data/big.dat", data, kDateNewer);
    const std::string small = MakeFile("Data/small.dat", BytesOf("small"), kDateOlder);
    const int32_t maxSize = 40000;
    backup_.SetMaxSize(maxSize);
    backup_.SetSaveFileID(false);
    backup_.SetBackupTitle("Spanned");
    ASSERT_TRUE(backup_.Backup({big, small}, archive_));
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_EQ(disks_, (std::vector<uint16_t>{2, 3, 4}));
    EXPECT_EQ(Entries(Path("backup")),
              (std::vector<std::string>{"QL2024.002", "QL2024.003", "QL2024.004", "QL2024.bck"}));

    // Volume 1: header, the entry, blocks while the volume has room for
    // one more (position below 40000 - 16484), end of segment, the
    // volume change.
    const Bytes first = ReadBytes(archive_);
    ArchiveBuilder expected;
    expected.Header("Spanned", 100005, 2).Text(Stored(big)).Int32(kDateNewer).Signature();
    for (int b = 0; b < 2; ++b)
        expected.Int32(-16384).Raw(Bytes(data.begin() + b * 16384, data.begin() + (b + 1) * 16384));
    expected.Int32(0).Text("NEXT:DISK002");
    EXPECT_EQ(first, expected.Get());
    EXPECT_LE(first.size(), static_cast<size_t>(maxSize + 16384 + 4));

    // Volume 2 starts with the bare continuation segment.
    const Bytes second = ReadBytes(Path("backup/QL2024.002"));
    ArchiveBuilder expectedSecond;
    expectedSecond.Signature();
    for (int b = 2; b < 4; ++b)
        expectedSecond.Int32(-16384).Raw(Bytes(data.begin() + b * 16384, data.begin() + (b + 1) * 16384));
    expectedSecond.Int32(0).Text("NEXT:DISK003");
    EXPECT_EQ(second, expectedSecond.Get());

    // The last volume ends the file, holds the next entry and the end.
    const Bytes last = ReadBytes(Path("backup/QL2024.004"));
    ASSERT_GE(last.size(), 8u);
    EXPECT_EQ(0, std::memcmp(last.data(), "EC2\0", 4));
    EXPECT_EQ(Bytes(last.end() - 4, last.end()), ArchiveBuilder().Int32(0).Get());

    // Restore asks for disks 2, 3 and 4 and puts the file together.
    disks_.clear();
    ASSERT_TRUE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(disks_, (std::vector<uint16_t>{2, 3, 4}));
    EXPECT_EQ(ReadBytes(Path("dest/big.dat")), data);
    EXPECT_EQ(platform::FileDosDateTime(Path("dest/big.dat")), kDateNewer);
    EXPECT_EQ(ReadBytes(Path("dest/small.dat")), BytesOf("small"));
    EXPECT_EQ(backup_.FilesProcessed(), 2);
}

// Every volume stays within one block of MaxSize, also with the file-ID
// list and compressible data; the round trip holds for several limits.
TEST_F(BackupVolumesTest, VolumesStayWithinOneBlockOfMaxSize) {
    std::vector<std::string> files;
    std::vector<Bytes> contents;
    for (int i = 0; i < 4; ++i) {
        contents.push_back(i % 2 == 0 ? NoiseBytes(30000 + 1000 * i, static_cast<uint32_t>(i)) : RecordBytes(90000));
        files.push_back(MakeFile("Data/f" + std::to_string(i) + ".dat", contents.back()));
    }
    for (const int32_t maxSize : {17000, 33000, 70000}) {
        SCOPED_TRACE(maxSize);
        fs::remove_all(Path("backup"));
        fs::create_directories(Path("backup"));
        backup_.SetMaxSize(maxSize);
        ASSERT_TRUE(backup_.Backup(files, archive_));
        for (const auto& entry : fs::directory_iterator(Path("backup")))
            EXPECT_LE(fs::file_size(entry.path()), static_cast<uintmax_t>(maxSize + 16384 + 4)) << entry.path();
        fs::remove_all(Path("dest"));
        ASSERT_TRUE(backup_.Restore(archive_, Path("dest")));
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(ReadBytes(Path("dest/f" + std::to_string(i) + ".dat")), contents[i]) << i;
    }
    EXPECT_EQ(errors_, std::vector<RecordedError>());
}

// Without a disk handler the dialog service asks; Cancel ends the backup
// without an error report.
TEST_F(BackupVolumesTest, DiskPromptWithoutHandler) {
    const std::string big = MakeFile("Data/big.dat", NoiseBytes(60000));
    backup_.OnNeedDisk = nullptr;
    backup_.SetMaxSize(20000);
    backup_.SetSaveFileID(false);
    dialogs_.ExpectMessageBox("Please insert disk 2 and click OK to continue.", "Information",
                              platform::ui::DialogButtons::OkCancel, platform::ui::DialogIcon::Information,
                              platform::ui::DialogResult::Ok);
    dialogs_.ExpectMessageBox("Please insert disk 3 and click OK to continue.", "Information",
                              platform::ui::DialogButtons::OkCancel, platform::ui::DialogIcon::Information,
                              platform::ui::DialogResult::Cancel);
    EXPECT_FALSE(backup_.Backup({big}, archive_));
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_FALSE(backup_.IsBusy());
}

// A restore whose disk request is refused ends false, and the file that
// went on keeps its older contents.
TEST_F(BackupVolumesTest, RefusedDiskEndsRestore) {
    const std::string big = MakeFile("Data/big.dat", NoiseBytes(60000));
    backup_.SetMaxSize(20000);
    ASSERT_TRUE(backup_.Backup({big}, archive_));
    WriteBytes(Path("dest/big.dat"), BytesOf("older"));
    answerDisks_ = false;
    disks_.clear();
    EXPECT_FALSE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(disks_, std::vector<uint16_t>{2});
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_EQ(ReadBytes(Path("dest/big.dat")), BytesOf("older"));
    EXPECT_EQ(Entries(Path("dest")), std::vector<std::string>{"big.dat"});
}

// The disk handler may hand in the next volume's stream.
TEST_F(BackupVolumesTest, StreamVolumesComeFromTheDiskHandler) {
    const Bytes data = NoiseBytes(40000);
    const std::string big = MakeFile("Data/big.dat", data);
    backup_.SetMaxSize(20000);
    backup_.SetSaveFileID(false);
    ASSERT_TRUE(backup_.Backup({big}, archive_));
    std::vector<std::unique_ptr<platform::TMemoryStream>> volumes;
    for (const std::string name : {"QL2024.bck", "QL2024.002", "QL2024.003"}) {
        const Bytes bytes = ReadBytes(Path("backup/" + name));
        volumes.push_back(std::make_unique<platform::TMemoryStream>());
        volumes.back()->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        volumes.back()->SetPosition(0);
    }
    backup_.SetInputStream(volumes[0].get());
    disks_.clear();
    backup_.OnNeedDisk = [&](TBackupFile& sender, uint16_t disk, bool&) {
        disks_.push_back(disk);
        sender.SetInputStream(volumes.at(disk - 1u).get());
    };
    ASSERT_TRUE(backup_.Restore(std::string(kBackupStreamName), Path("dest")));
    EXPECT_EQ(disks_, (std::vector<uint16_t>{2, 3}));
    EXPECT_EQ(ReadBytes(Path("dest/big.dat")), data);
}

} // namespace
} // namespace shell::testing

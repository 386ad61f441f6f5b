// Tests of backing up and restoring through TBackupFile: round trips over
// the sizes around the block size, the restore modes, the file-ID list as
// ReadFileList shows it, the choice of files (wild cards, sub-folders,
// case, the archive mark), cancels and failures that must leave an older
// archive as it was, and the 2 GiB limit of the 32-bit fields.
#include "shell/backup/backup_file.h"

#include "platform/files/dos_file_time.h"
#include "tests/shell/backup_test_support.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

namespace fs = std::filesystem;

class BackupFileTest : public BackupFixture {
protected:
    std::string archive_ = Path("backup/archive.bck");

    BackupFileTest() { fs::create_directories(Path("backup")); }

    bool BackUp(const std::vector<std::string>& patterns) { return backup_.Backup(patterns, archive_); }
};

// Every size around the block size, compressible and not, at every level,
// comes back byte for byte with its date, into the destination folder.
TEST_F(BackupFileTest, RoundTripsKeepContentsAndDates) {
    const size_t sizes[] = {0, 1, 16383, 16384, 16385, 3 * 16384 + 7};
    const TCompressionLevel levels[] = {TCompressionLevel::clFastest, TCompressionLevel::clNone,
                                        TCompressionLevel::clDefault, TCompressionLevel::clMax};
    std::vector<std::string> files;
    std::vector<Bytes> contents;
    for (const size_t size : sizes) {
        for (const bool noise : {false, true}) {
            contents.push_back(noise ? NoiseBytes(size, static_cast<uint32_t>(size)) : RecordBytes(size));
            files.push_back(MakeFile("Data/f" + std::to_string(size) + (noise ? "n" : "r") + ".dat", contents.back(),
                                     noise ? kDateOlder : kDateNewer));
        }
    }
    for (const auto level : levels) {
        SCOPED_TRACE(static_cast<int>(level));
        backup_.SetCompressionLevel(level);
        ASSERT_TRUE(BackUp(files));
        EXPECT_EQ(backup_.FilesProcessed(), static_cast<int32_t>(files.size()));
        const std::string dest = Path("restored" + std::to_string(static_cast<int>(level)));
        ASSERT_TRUE(backup_.Restore(archive_, dest));
        EXPECT_EQ(backup_.FilesProcessed(), static_cast<int32_t>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string target = dest + "/" + fs::path(files[i]).filename().string();
            EXPECT_EQ(ReadBytes(target), contents[i]) << target;
            EXPECT_EQ(platform::FileDosDateTime(target), platform::FileDosDateTime(files[i])) << target;
        }
    }
    EXPECT_EQ(errors_, std::vector<RecordedError>());
}

// Without a destination the stored path is the target; the stored name is
// in lower case and the folders and file on the disk are not: the file
// found without regard to case is replaced, no second file is made.
TEST_F(BackupFileTest, RestoreToStoredPathFindsTheFileWithoutRegardToCase) {
    const std::string file = MakeFile("Data/RA2024.ZOD", BytesOf("new data"));
    ASSERT_TRUE(BackUp({file}));
    WriteBytes(file, BytesOf("changed since"));
    ASSERT_TRUE(backup_.Restore(archive_, ""));
    EXPECT_EQ(ReadBytes(file), BytesOf("new data"));
    EXPECT_EQ(Entries(Path("Data")), std::vector<std::string>{"RA2024.ZOD"});
}

TEST_F(BackupFileTest, RestoreFullPathKeepsStoredFoldersBelowTheDestination) {
    const std::string file = MakeFile("Data/Sub/ra2024.zod", BytesOf("x"));
    ASSERT_TRUE(BackUp({file}));
    backup_.SetRestoreFullPath(true);
    ASSERT_TRUE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(ReadBytes(Path("dest") + Stored(file)), BytesOf("x"));
    backup_.SetRestoreFullPath(false);
    ASSERT_TRUE(backup_.Restore(archive_, Path("flat") + "/"));
    EXPECT_EQ(Entries(Path("flat")), std::vector<std::string>{"ra2024.zod"});
}

// Which targets each restore mode writes, by the state of the target: it
// is missing, older than the archived file, of the same date, or newer.
TEST_F(BackupFileTest, RestoreModesDecideByTargetAndDate) {
    enum Target { kMissing, kOlder, kSame, kNewer };
    const struct {
        TRestoreMode mode;
        bool written[4];
    } cases[] = {
        {TRestoreMode::rmAll, {true, true, true, true}},
        {TRestoreMode::rmNoOverwrite, {true, false, false, false}},
        {TRestoreMode::rmNewer, {true, true, false, false}},
        {TRestoreMode::rmExisting, {false, true, true, true}},
        {TRestoreMode::rmExistingNewer, {false, true, false, false}},
    };
    std::vector<std::string> files;
    for (int t = kMissing; t <= kNewer; ++t)
        files.push_back(MakeFile("Data/t" + std::to_string(t) + ".dat", BytesOf("archived"), kDateEarly));
    ASSERT_TRUE(BackUp(files));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::string dest = Path("dest");
        fs::remove_all(dest);
        const int32_t dates[] = {0, kDateOlder, kDateEarly, kDateNewer};
        for (int t = kOlder; t <= kNewer; ++t) {
            WriteBytes(dest + "/t" + std::to_string(t) + ".dat", BytesOf("on disk"));
            platform::SetFileDosDateTime(dest + "/t" + std::to_string(t) + ".dat", dates[t]);
        }
        backup_.SetRestoreMode(c.mode);
        ASSERT_TRUE(backup_.Restore(archive_, dest));
        int32_t restored = 0;
        for (int t = kMissing; t <= kNewer; ++t) {
            const std::string target = dest + "/t" + std::to_string(t) + ".dat";
            const Bytes expected = c.written[t] ? BytesOf("archived") : t == kMissing ? Bytes() : BytesOf("on disk");
            EXPECT_EQ(ReadBytes(target), expected) << t;
            EXPECT_EQ(fs::exists(target), c.written[t] || t != kMissing) << t;
            restored += c.written[t] ? 1 : 0;
        }
        EXPECT_EQ(backup_.FilesProcessed(), restored);
    }
}

// OnRestoreFile sees every file (never the file-ID list) with the target
// name and the archived date; it may rename the target or decline it.
TEST_F(BackupFileTest, RestoreFileEventRenamesAndDeclines) {
    const std::string a = MakeFile("Data/a.dat", BytesOf("A"), kDateOlder);
    const std::string b = MakeFile("Data/b.dat", BytesOf("B"), kDateNewer);
    ASSERT_TRUE(BackUp({a, b}));
    std::vector<std::pair<std::string, int32_t>> seen;
    backup_.OnRestoreFile = [&](TBackupFile&, std::string& name, int32_t date, bool& doRestore) {
        seen.emplace_back(name, date);
        if (name.ends_with("a.dat")) name = Path("renamed/A2.dat");
        else doRestore = false;
    };
    ASSERT_TRUE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{Path("dest/a.dat"), kDateOlder},
                                                                  {Path("dest/b.dat"), kDateNewer}}));
    EXPECT_EQ(ReadBytes(Path("renamed/A2.dat")), BytesOf("A"));
    EXPECT_FALSE(fs::exists(Path("dest/a.dat")));
    EXPECT_FALSE(fs::exists(Path("dest/b.dat")));
    EXPECT_EQ(backup_.FilesProcessed(), 1);
}

// The restored files take their targets' places together, once the whole
// archive was read: OnReplaceFiles sees the targets in the archive's order
// and may refuse them all, and a restore that stops before the end or is
// refused leaves every target as it was, the first ones too, with no
// temporary file behind.
TEST_F(BackupFileTest, RestoredFilesReplaceTheirTargetsTogetherOrNotAtAll) {
    struct Case {
        const char* name;
        bool stopAtSecond; // OnRestoreFile stops the run at the second file
        bool replace;      // OnReplaceFiles's answer
        bool result;
        bool asked;        // OnReplaceFiles called
    };
    const Case cases[] = {
        {"allowed", false, true, true, true},
        {"refused before the replacing", false, false, false, true},
        {"stopped at the second file", true, true, false, false},
    };
    const std::string a = MakeFile("Data/a.dat", RecordBytes(40000));
    const std::string b = MakeFile("Data/b.dat", BytesOf("B"));
    ASSERT_TRUE(BackUp({a, b}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("dest/a.dat"), BytesOf("older a"));
        WriteBytes(Path("dest/b.dat"), BytesOf("older b"));
        backup_.OnRestoreFile = [&](TBackupFile& sender, std::string& name, int32_t, bool&) {
            if (c.stopAtSecond && name.ends_with("b.dat")) sender.Stop();
        };
        std::vector<std::string> asked;
        backup_.OnReplaceFiles = [&](TBackupFile&, const std::vector<std::string>& targets, bool& doReplace) {
            asked = targets;
            doReplace = c.replace;
        };
        EXPECT_EQ(backup_.Restore(archive_, Path("dest")), c.result);
        EXPECT_EQ(errors_, std::vector<RecordedError>());
        const std::vector<std::string> targets = {Path("dest/a.dat"), Path("dest/b.dat")};
        EXPECT_EQ(asked, c.asked ? targets : std::vector<std::string>());
        EXPECT_EQ(ReadBytes(Path("dest/a.dat")), c.result ? RecordBytes(40000) : BytesOf("older a"));
        EXPECT_EQ(ReadBytes(Path("dest/b.dat")), c.result ? BytesOf("B") : BytesOf("older b"));
        EXPECT_EQ(backup_.FilesProcessed(), c.result ? 2 : 0);
        EXPECT_EQ(Entries(Path("dest")), (std::vector<std::string>{"a.dat", "b.dat"}));
    }
}

TEST_F(BackupFileTest, ReadFileListShowsTitleTotalsAndListLines) {
    const std::string a = MakeFile("Data/a.dat", RecordBytes(20000), kDateOlder);
    const std::string b = MakeFile("Data/b.dat", BytesOf("bb"), kDateNewer);
    backup_.SetBackupTitle("(03/15/24)  - 2024 FULLSAVE");
    ASSERT_TRUE(BackUp({a, b}));
    const std::vector<std::string> lines = {Stored(a) + "\t" + std::to_string(kDateOlder) + "=20000",
                                            Stored(b) + "\t" + std::to_string(kDateNewer) + "=2"};
    size_t listLength = 0;
    for (const auto& line : lines) listLength += line.size() + 2;

    TBackupFile reader(dialogs_);
    std::vector<std::string> list = {"stale"};
    EXPECT_EQ(reader.ReadFileList(archive_, &list), "(03/15/24)  - 2024 FULLSAVE");
    EXPECT_EQ(list, lines);
    EXPECT_EQ(reader.TotalSize(), static_cast<int64_t>(20002 + listLength));
    EXPECT_EQ(reader.FileCount(), 2);
    EXPECT_EQ(reader.ReadFileList(archive_, nullptr), "(03/15/24)  - 2024 FULLSAVE");
    EXPECT_FALSE(reader.IsBusy());

    backup_.SetSaveFileID(false);
    backup_.SetBackupTitle("No list");
    ASSERT_TRUE(BackUp({a, b}));
    EXPECT_EQ(reader.ReadFileList(archive_, &list), "No list");
    EXPECT_EQ(list, std::vector<std::string>());
    EXPECT_EQ(reader.TotalSize(), 20002);
    EXPECT_EQ(reader.FileCount(), 2);
}

// A missing archive gives an empty title without a report; one that is
// too short for its header reports error 5.
TEST_F(BackupFileTest, ReadFileListOfMissingOrShortArchive) {
    std::vector<std::string> list;
    EXPECT_EQ(backup_.ReadFileList(Path("backup/none.bck"), &list), "");
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_FALSE(backup_.Restore(Path("backup/none.bck"), ""));
    EXPECT_EQ(errors_, std::vector<RecordedError>());

    WriteBytes(archive_, ArchiveBuilder().Int32(5).Raw("ab").Get());
    EXPECT_EQ(backup_.ReadFileList(archive_, &list), "");
    EXPECT_EQ(errors_, Errors({kBackupErrorArchiveType}));
}

// Without an error handler the error goes to an error box.
TEST_F(BackupFileTest, ErrorWithoutHandlerShowsErrorBox) {
    backup_.OnError = nullptr;
    WriteBytes(archive_, ArchiveBuilder().Int32(1).Get());
    dialogs_.ExpectMessageBox("Cannot read archive", "Error", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
    EXPECT_FALSE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(backup_.LastError(), kBackupErrorReadArchive);
}

TEST_F(BackupFileTest, ErrorTextsOfTheCodes) {
    const char* texts[] = {"",
                           "Cannot read file",
                           "Overwriting file failed",
                           "Cannot read archive",
                           "Cannot write to archive",
                           "Invalid archive type",
                           "Compression error",
                           "Cannot create temporary file to save the file IDs"};
    for (int32_t code = 0; code < 8; ++code) EXPECT_EQ(TBackupFile::ErrorText(code), texts[code]);
    EXPECT_EQ(TBackupFile::ErrorText(8), "");
    EXPECT_EQ(TBackupFile::ErrorText(-1), "");
    EXPECT_EQ(backup_.Version(), "3.00");
}

// A name length of 0 ends the archive, whatever follows it.
TEST_F(BackupFileTest, ZeroNameLengthEndsRestoreNormally) {
    WriteBytes(archive_, ArchiveBuilder()
                             .Header("T", 1, 1)
                             .Text("/qy/a.dat")
                             .Int32(kDateEarly)
                             .StoredSegment(BytesOf("a"))
                             .Int32(0)
                             .Raw("trailing bytes that are no entry")
                             .Get());
    backup_.SetRestoreFullPath(true);
    EXPECT_TRUE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(ReadBytes(Path("dest/qy/a.dat")), BytesOf("a"));
    EXPECT_EQ(platform::FileDosDateTime(Path("dest/qy/a.dat")), kDateEarly);
    EXPECT_EQ(errors_, std::vector<RecordedError>());
}

// File patterns: a full path, wild cards matched without regard to case,
// " /s" for sub-folders, "*.*" for names without an extension too; each
// file once, never the archive itself; stored in lower case; each folder
// in name order without regard to case, a sub-folder where its name
// falls.
TEST_F(BackupFileTest, FilePatternsSelectFilesOnce) {
    const std::string zod = MakeFile("Data/RA2024.ZOD", BytesOf("1"));
    const std::string ini = MakeFile("Data/vov.ini", BytesOf("22"));
    const std::string bare = MakeFile("Data/README", BytesOf("333"));
    const std::string deep = MakeFile("Data/Sub/Deeper/x.zod", BytesOf("4444"));
    archive_ = Path("Data/archive.bck");
    backup_.SetSaveFileID(false);
    const struct {
        std::vector<std::string> patterns;
        std::vector<std::string> stored;
    } cases[] = {
        {{Path("Data/*.zod")}, {Stored(zod)}},
        {{Path("data/ra2024.zod")}, {Stored(zod)}},
        {{Path("Data/*.zod") + " /S"}, {Stored(zod), Stored(deep)}},
        {{Path("Data/*.*")}, {Stored(zod), Stored(bare), Stored(ini)}},
        {{Path("Data/*.*") + " /s", Path("Data/vov.ini")}, {Stored(zod), Stored(bare), Stored(deep), Stored(ini)}},
        {{"  " + Path("Data/v?v.INI") + "  ", Path("Data/missing.dat")}, {Stored(ini)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patterns.front());
        ASSERT_TRUE(backup_.Backup(c.patterns, archive_));
        std::vector<std::string> names;
        backup_.OnRestoreFile = [&](TBackupFile&, std::string& name, int32_t, bool& doRestore) {
            names.push_back(name);
            doRestore = false;
        };
        ASSERT_TRUE(backup_.Restore(archive_, Path("dest")));
        backup_.OnRestoreFile = nullptr;
        std::vector<std::string> expected;
        for (const auto& stored : c.stored) expected.push_back(Path("dest/") + fs::path(stored).filename().string());
        EXPECT_EQ(names, expected);
    }
}

// Incremental backups take the files whose archive mark is set, and the
// backup clears the marks; a changed file is marked again.
TEST_F(BackupFileTest, IncrementalBackupTakesMarkedFilesOnly) {
    const std::string a = MakeFile("Data/a.dat", BytesOf("a"));
    const std::string b = MakeFile("Data/b.dat", BytesOf("b"));
    if (::setxattr(a.c_str(), "user.probe", "1", 1, 0) != 0) GTEST_SKIP() << "no user attributes here";
    backup_.SetBackupMode(TBackupMode::bmIncremental);
    EXPECT_TRUE(backup_.SetArchiveFlag());
    backup_.SetSaveFileID(false);
    const std::vector<std::string> pattern = {Path("Data/*.dat")};
    ASSERT_TRUE(BackUp(pattern));
    EXPECT_EQ(backup_.FilesProcessed(), 2);
    ASSERT_TRUE(BackUp(pattern));
    EXPECT_EQ(backup_.FilesProcessed(), 0);
    platform::SetFileDosDateTime(b, kDateNewer);
    ASSERT_TRUE(BackUp(pattern));
    EXPECT_EQ(backup_.FilesProcessed(), 1);
    backup_.SetSaveFileID(true);
    backup_.SetBackupMode(TBackupMode::bmAll);
    ASSERT_TRUE(BackUp(pattern));
    EXPECT_EQ(backup_.FilesProcessed(), 2);
}

// Stop from the progress event: false, no error, the older archive as it
// was and no file left beside it.
TEST_F(BackupFileTest, StopDuringBackupLeavesOlderArchive) {
    const std::string file = MakeFile("Data/big.dat", NoiseBytes(5 * 16384));
    WriteBytes(archive_, BytesOf("older archive"));
    int calls = 0;
    backup_.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage percent, bool&) {
        EXPECT_TRUE(sender.IsBusy());
        if (!name.empty() && ++calls == 2) sender.Stop();
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    };
    EXPECT_FALSE(BackUp({file}));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(backup_.IsBusy());
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_EQ(ReadBytes(archive_), BytesOf("older archive"));
    EXPECT_EQ(Entries(Path("backup")), std::vector<std::string>{"archive.bck"});
}

// Continue cleared by the progress event during a restore: false, and the
// file in work keeps its older contents.
TEST_F(BackupFileTest, StopDuringRestoreLeavesTargetIntact) {
    const Bytes data = NoiseBytes(4 * 16384);
    const std::string file = MakeFile("Data/big.dat", data);
    ASSERT_TRUE(BackUp({file}));
    WriteBytes(Path("dest/big.dat"), BytesOf("older"));
    backup_.OnProgress = [](TBackupFile&, const std::string& name, TPercentage, bool& goOn) {
        if (!name.empty()) goOn = false;
    };
    EXPECT_FALSE(backup_.Restore(archive_, Path("dest")));
    EXPECT_EQ(errors_, std::vector<RecordedError>());
    EXPECT_EQ(ReadBytes(Path("dest/big.dat")), BytesOf("older"));
    EXPECT_EQ(Entries(Path("dest")), std::vector<std::string>{"big.dat"});
}

// A file that cannot be opened any more ends the backup with error 1; the
// older archive stays.
TEST_F(BackupFileTest, FailedBackupLeavesOlderArchive) {
    const std::string a = MakeFile("Data/a.dat", RecordBytes(40000));
    const std::string b = MakeFile("Data/b.dat", BytesOf("b"));
    WriteBytes(archive_, BytesOf("older archive"));
    // Gone once the backup has measured it.
    backup_.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage, bool&) {
        if (!name.empty()) fs::remove(b);
    };
    EXPECT_FALSE(BackUp({a, b}));
    EXPECT_EQ(errors_, Errors({kBackupErrorReadFile}));
    EXPECT_EQ(ReadBytes(archive_), BytesOf("older archive"));
    EXPECT_EQ(Entries(Path("backup")), std::vector<std::string>{"archive.bck"});
}

TEST_F(BackupFileTest, ArchiveInMissingFolderReportsWriteError) {
    const std::string a = MakeFile("Data/a.dat", BytesOf("a"));
    EXPECT_FALSE(backup_.Backup({a}, Path("nowhere/archive.bck")));
    EXPECT_EQ(errors_, Errors({kBackupErrorWriteArchive}));
    EXPECT_FALSE(fs::exists(Path("nowhere")));
}

// Files and totals of 2 GiB do not fit the 32-bit fields: refused before
// anything is written (the big files are sparse).
TEST_F(BackupFileTest, TwoGibibytesAreRefusedBeforeWriting) {
    const int64_t gib = int64_t{1} << 30;
    const struct {
        std::vector<int64_t> sizes;
        bool saveList;
        bool refused;
    } cases[] = {
        {{2 * gib}, false, true},
        {{gib, gib}, false, true},
        {{gib, gib - 1}, false, false},
        // The list's text counts towards the total.
        {{2 * gib - 1 - 10}, true, true},
    };
    WriteBytes(archive_, BytesOf("older archive"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        fs::remove_all(Path("Big"));
        std::vector<std::string> files;
        for (size_t k = 0; k < c.sizes.size(); ++k) {
            files.push_back(MakeFile("Big/f" + std::to_string(k) + ".dat", {}));
            fs::resize_file(files.back(), static_cast<uintmax_t>(c.sizes[k]));
        }
        errors_.clear();
        backup_.SetSaveFileID(c.saveList);
        bool wrote = false;
        backup_.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage, bool&) {
            // A case that fits is only measured, never written in full.
            if (!name.empty()) {
                wrote = true;
                sender.Stop();
            }
        };
        EXPECT_FALSE(BackUp(files));
        EXPECT_EQ(errors_, c.refused ? Errors({kBackupErrorReadFile}) : std::vector<RecordedError>());
        EXPECT_EQ(wrote, !c.refused);
        EXPECT_EQ(ReadBytes(archive_), BytesOf("older archive"));
    }
}

} // namespace
} // namespace shell::testing

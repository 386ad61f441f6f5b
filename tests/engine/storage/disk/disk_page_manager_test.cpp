// The disk page manager's lifecycle: create and open round trips (in memory
// and on disk), the header checks, encryption with every algorithm, the
// checksum of encrypted pages, the read-only probe and exclusive opens.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/format/format_errors.h"
#include "engine/storage/format/file_format_constants.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <cerrno>
#include <cstdio>

namespace zod {
namespace disk_page_manager_test {
namespace {

using namespace disk_test;

// Shared ground for the tests below. GoogleTest builds a fresh fixture for each test, so files
// never carry over from one test to another, while within a test several managers built on files_
// see the same bytes. That lets a test write with one manager, close it, and check the result with
// another that has nothing cached.
class DiskPageManagerTest : public ::testing::Test {
protected:
    platform::ManualClock clock_;
    // Must stay declared after clock_: members are initialised in declaration order, and this one
    // takes clock_ in its initialiser.
    platform::ScopedClock scoped_{clock_};
    platform::MemoryFileSystem files_;
    const std::string name_ = "/db/test.qdb";

    // A file with pages 2.. holding fills 0x11, 0x22, ...; answers their
    // numbers.
    std::vector<int32_t> MakeDatabase(int32_t pageCount, const TZODPassword& password = {}) {
        // This manager is local and closed before returning, so whatever a test reads later has to
        // come from the file. Tests that loop call this repeatedly with the same name and count on
        // Create starting the file over.
        TZODDiskPageManager pages(files_, clock_);
        pages.Create(name_, password, kTestPageSize, kTestExtent);
        std::vector<int32_t> numbers;
        // The fill is cut to one byte: page 0 of the loop gets 0x11, the second 0x22, the
        // fifteenth 0xFF. A sixteenth would give 0x110, stored as 0x10, so keep counts small where
        // fills are compared with the uncut product.
        for (int32_t i = 0; i < pageCount; ++i) numbers.push_back(AddFilledPage(pages, static_cast<uint8_t>(0x11 * (i + 1))));
        pages.ApplyChanges(kSession);
        pages.Close();
        return numbers;
    }
};

TEST_F(DiskPageManagerTest, CreateWritesAnEmptyConsistentFile) {
    TZODDiskPageManager pages(files_, clock_);
    pages.Create(name_, {}, kTestPageSize, kTestExtent);
    EXPECT_TRUE(pages.IsOpen());
    EXPECT_NE(pages.FreeSpace(), nullptr);
    const TZODDatabaseHeader& header = pages.GetDatabaseHeader();
    // Not even the map pages exist before the first allocation. The last used page is -1 rather
    // than 0 because 0 is a valid page number.
    EXPECT_EQ(header.TotalPageCount, 0);
    EXPECT_EQ(header.LastUsedPageNo, -1);
    EXPECT_EQ(header.State, kStateConsistent);
    EXPECT_EQ(header.PageSize, kTestPageSize);
    EXPECT_EQ(pages.ExtentPageCount(), kTestExtent);
    EXPECT_FALSE(pages.GetEncrypted());
    pages.Close();
    EXPECT_FALSE(pages.IsOpen());
    EXPECT_EQ(pages.FreeSpace(), nullptr);
    EXPECT_EQ(files_.Contents(name_).size(), 380u); // three blocks and NextObjectID, no pages
}

TEST_F(DiskPageManagerTest, PagesSurviveCloseAndOpen) {
    const std::vector<int32_t> numbers = MakeDatabase(5);
    // Pages 0 and 1 are maps, so the first page handed out is the one after them, and it must be
    // the system directory page.
    EXPECT_EQ(numbers.front(), SystemDirectoryPageNo);
    TZODDiskPageManager pages(files_, clock_);
    const OpenResult opened = OpenDatabase(pages, name_);
    EXPECT_FALSE(opened.NeedsRepair);
    EXPECT_FALSE(opened.ReadOnly);
    // MakeDatabase commits once, and neither its Create and Close nor this open may add to the
    // count.
    EXPECT_EQ(pages.GetDatabaseHeader().ChangeCounter, 1);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(PageFill(pages, numbers[i]), 0x11 * static_cast<int32_t>(i + 1));
}

// The scopes matter: the first manager is not closed explicitly, so its destructor has to let go
// of the file before the second one opens it.
TEST_F(DiskPageManagerTest, RoundTripOnARealFile) {
    platform::OsFileSystem os;
    const std::string path = platform::GetTempFileName(platform::GetTempPath(), "qydpm");
    {
        TZODDiskPageManager pages(os, clock_);
        pages.Create(path, {"secret", 4}, kTestPageSize, kTestExtent);
        AddFilledPage(pages, 0x5A);
        pages.ApplyChanges(kSession);
    }
    {
        TZODDiskPageManager pages(os, clock_);
        // Algorithm 0 is passed although the file was made with 4, to show that the stored
        // algorithm wins over the caller's.
        const OpenResult opened = OpenDatabase(pages, path, {"secret", 0}, true);
        EXPECT_TRUE(opened.MultiUser);
        EXPECT_EQ(pages.GetPassword().Algorithm, 4); // taken from the file
        EXPECT_EQ(PageFill(pages, SystemDirectoryPageNo), 0x5A);
    }
    std::remove(path.c_str());
    // The journal lies beside the database under a derived name. std::remove only returns an error
    // if the file is absent, so this works whether or not a journal was left behind.
    std::remove(CommitJournalPath(path).c_str());
}

// Starts at algorithm 0 because 0 with a password is also expected to encrypt; it does not mean
// plain storage. The raw file is examined first, then opened with the right and with a wrong
// password.
TEST_F(DiskPageManagerTest, EveryAlgorithmEncryptsDataAreasOnlyAndChecksThePassword) {
    for (uint8_t algorithm = 0; algorithm <= 7; ++algorithm) {
        SCOPED_TRACE(static_cast<int>(algorithm));
        const TZODPassword password{"pass word", algorithm};
        const std::vector<int32_t> numbers = MakeDatabase(2, password);
        const std::vector<uint8_t> file = files_.Contents(name_);
        // The data area of a record page is not stored plain; its header is.
        const uint8_t* page = file.data() + PageOffsetIn(numbers[0]);
        EXPECT_EQ(LoadLE<uint16_t>(page + 8), ptTableRecord);
        EXPECT_EQ(page[20], algorithm);
        int32_t plain = 0;
        // Counts bytes after the 40-byte page header that still show the fill 0x11. A plain page
        // would match nearly throughout, while ciphertext hits a given value about once in 256
        // bytes, so a few matches are normal and the limit leaves room for them.
        for (int32_t i = 40; i < kTestPageSize; ++i) plain += page[i] == 0x11 ? 1 : 0;
        EXPECT_LT(plain, 40);
        // Map pages stay plain: page 0's own bit and the bits of pages 1-3.
        EXPECT_EQ(LoadLE<uint16_t>(file.data() + PageOffsetIn(0) + 8), ptPFS);
        // Two data pages were added, numbers 2 and 3, beside maps 0 and 1. Their four bits are 1 +
        // 2 + 4 + 8 = 0x0F, readable here only because the map is not encrypted.
        EXPECT_EQ(file[static_cast<size_t>(PageOffsetIn(0) + 40)], 0x0F);
        EXPECT_EQ(LoadLE<uint16_t>(file.data() + PageOffsetIn(1) + 8), ptEAM);

        TZODDiskPageManager right(files_, clock_);
        OpenDatabase(right, name_, {"pass word", 0});
        EXPECT_TRUE(right.GetEncrypted());
        EXPECT_EQ(PageFill(right, numbers[0]), 0x11);
        EXPECT_EQ(PageFill(right, numbers[1]), 0x22);
        right.Close();

        TZODDiskPageManager wrong(files_, clock_);
        // The password differs only in the case of one letter and the algorithm is the right one,
        // so the password alone can cause the failure.
        EXPECT_EQ(NativeCodeOf([&] { OpenDatabase(wrong, name_, {"pass Word", algorithm}); }), kErrIncorrectPassword);
        EXPECT_FALSE(wrong.IsOpen());
    }
}

TEST_F(DiskPageManagerTest, AFlippedByteOfAnEncryptedPageFailsTheChecksum) {
    const std::vector<int32_t> numbers = MakeDatabase(1, {"pw", 1});
    {
        auto file = files_.Open(name_, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        uint8_t byte = 0;
        // Offset 100 is past the 40-byte header, so the damage falls in the encrypted data area.
        // XOR with 0x04 flips one bit and thus changes the byte whatever value it held.
        const int64_t at = PageOffsetIn(numbers[0]) + 100;
        file->ReadAt(&byte, 1, at);
        byte ^= 0x04;
        file->WriteAt(&byte, 1, at);
        file->Close();
    }
    TZODDiskPageManager pages(files_, clock_);
    // Opening still succeeds, since the damage shows only when the page itself is read.
    OpenDatabase(pages, name_, {"pw", 1});
    EXPECT_EQ(NativeCodeOf([&] { PageFill(pages, numbers[0]); }), kErrDecryptPageChecksum);
    // The page was not cached: asking again fails again rather than serving
    // the damaged bytes.
    EXPECT_EQ(NativeCodeOf([&] { PageFill(pages, numbers[0]); }), kErrDecryptPageChecksum);
}

TEST_F(DiskPageManagerTest, ADatabaseBehindOtherBytesIsFoundByItsSignature) {
    MakeDatabase(2);
    std::vector<uint8_t> shifted(12345, 0xEE);
    const std::vector<uint8_t> database = files_.Contents(name_);
    shifted.insert(shifted.end(), database.begin(), database.end());
    const std::string other = "/db/shifted.qdb";
    auto file = files_.Create(other);
    file->WriteAt(shifted.data(), static_cast<int32_t>(shifted.size()), 0);
    file->Close();

    TZODDiskPageManager pages(files_, clock_);
    OpenDatabase(pages, other);
    // Page positions count from the signature, not from the start of the file: 12345 + 380 = 12725
    // for page 0.
    EXPECT_EQ(pages.Layout().SignatureOffset, 12345);
    EXPECT_EQ(pages.Layout().FirstPageOffset, 12345 + 380);
    EXPECT_EQ(PageFill(pages, SystemDirectoryPageNo), 0x11);
    // Writes have to use the shifted layout too. The change is committed and read back after a
    // reopen, so a write to an unshifted offset would show up.
    ChangePage(pages, SystemDirectoryPageNo, 0x77);
    pages.ApplyChanges(kSession);
    pages.Close();
    OpenDatabase(pages, other);
    EXPECT_EQ(PageFill(pages, SystemDirectoryPageNo), 0x77);
}

// Bytes of block 1 patched into a good file, and what opening it gives.
struct HeaderPatchCase {
    const char* name;
    // Counted from the start of the file, which is also the start of block 1 here because nothing
    // precedes the signature.
    int32_t offset;
    std::vector<uint8_t> bytes;
    int32_t expectedCode; // 0: opens
    bool needsRepair;
};

TEST_F(DiskPageManagerTest, HeaderChecksAtOpen) {
    const double oldVersion = 2.98;
    std::vector<uint8_t> oldVersionBytes(8);
    StoreLE<double>(oldVersionBytes.data(), oldVersion);
    std::vector<uint8_t> currentVersionBytes(8);
    StoreLE<double>(currentVersionBytes.data(), 2.99);
    // Multi-byte values are little-endian: {40, 0} is a page size of 40, which the page header
    // alone would fill, and {0x19, 0x01} is 281. The two version rows lie on either side of the
    // limit: 2.98 opens but asks for repair, 2.99 opens without.
    const std::vector<HeaderPatchCase> cases = {
        {"unchanged", 0, {}, 0, false},
        {"signature", 0, {'X'}, kErrInvalidSignature, false},
        {"state 1 without a journal", 42, {kStateCommitting}, 0, true},
        {"version 2.98", 18, oldVersionBytes, 0, true},
        {"version 2.99", 18, currentVersionBytes, 0, false},
        {"page size within the page header", 26, {40, 0}, kErrInvalidDatabaseFormat, false},
        {"check block size", 76, {0x19, 0x01}, kErrInvalidDatabaseFormat, false},
    };
    for (const HeaderPatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes a good file again for each case, so that one patch does not add to the next.
        MakeDatabase(1);
        auto file = files_.Open(name_, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        if (!c.bytes.empty()) file->WriteAt(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.offset);
        file->Close();
        TZODDiskPageManager pages(files_, clock_);
        OpenResult opened;
        // A code of 0 means nothing was thrown. When the open throws, opened keeps its default
        // values, so NeedsRepair is compared only for the cases that open.
        EXPECT_EQ(NativeCodeOf([&] { opened = OpenDatabase(pages, name_); }), c.expectedCode);
        EXPECT_EQ(pages.IsOpen(), c.expectedCode == 0);
        if (c.expectedCode == 0) {
            EXPECT_EQ(opened.NeedsRepair, c.needsRepair);
        }
    }
}

TEST_F(DiskPageManagerTest, OpeningTwiceOrAMissingFileFails) {
    MakeDatabase(1);
    TZODDiskPageManager pages(files_, clock_);
    OpenDatabase(pages, name_);
    EXPECT_EQ(NativeCodeOf([&] { OpenDatabase(pages, name_); }), kErrDiskOpenInUse);
    EXPECT_EQ(NativeCodeOf([&] { pages.Create(name_, {}, kTestPageSize, kTestExtent); }), kErrDiskCreateInUse);
    TZODDiskPageManager missing(files_, clock_);
    // Only some failure is required here, as the code comes from the file system rather than from
    // a check of the manager's own.
    EXPECT_NE(NativeCodeOf([&] { OpenDatabase(missing, "/db/missing.qdb"); }), 0);
    EXPECT_FALSE(missing.IsOpen());
}

// The read-only probe: how the probe's open or write fails, and what Open
// then reports.
struct ProbeCase {
    const char* name;
    platform::FileCall call;
    int error;
    bool readOnly;
    bool multiUser;
};

TEST_F(DiskPageManagerTest, ReadOnlyProbe) {
    const std::vector<ProbeCase> cases = {
        {"read-only medium", platform::FileCall::Open, EROFS, true, false},
        {"not permitted", platform::FileCall::Open, EPERM, true, false},
        {"access denied", platform::FileCall::Open, EACCES, true, true},
        {"first byte cannot be written", platform::FileCall::Write, EIO, true, true},
        {"writable", platform::FileCall::Open, 0, false, true},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase(1);
        platform::FaultInjectingFileSystem faults(files_);
        // The fault is set after MakeDatabase has finished, so it strikes the first such call made
        // by the manager under test. Only that one call fails, which leaves a later read-only open
        // free to succeed.
        if (c.error != 0) faults.FailCall(c.call, 1, c.error);
        TZODDiskPageManager pages(faults, clock_);
        const OpenResult opened = OpenDatabase(pages, name_, {}, true);
        EXPECT_EQ(opened.ReadOnly, c.readOnly);
        EXPECT_EQ(pages.ReadOnly(), c.readOnly);
        // Multi-user was asked for in each case. A read-only medium or a refused permission turns
        // it off, while denied access or a failed write makes the database read-only but keeps it
        // on.
        EXPECT_EQ(opened.MultiUser, c.multiUser);
        EXPECT_EQ(pages.MultiUser(), c.multiUser);
        EXPECT_EQ(PageFill(pages, SystemDirectoryPageNo), 0x11);
    }
}

TEST_F(DiskPageManagerTest, ReadOnlyOpenChangesNothingOnDisk) {
    MakeDatabase(2);
    const std::vector<uint8_t> before = files_.Contents(name_);
    TZODDiskPageManager pages(files_, clock_);
    const OpenResult opened = OpenDatabase(pages, name_, {}, false, false, true);
    EXPECT_TRUE(opened.ReadOnly);
    EXPECT_EQ(PageFill(pages, SystemDirectoryPageNo), 0x11);
    EXPECT_GT(pages.GetNextObjectID(), 0);
    // Changing a page in memory is allowed on a read-only database; the refusal comes at the
    // commit. The change is then cancelled so that none is pending at Close.
    ChangePage(pages, SystemDirectoryPageNo, 0x12);
    EXPECT_EQ(NativeCodeOf([&] { pages.ApplyChanges(kSession); }), kErrCommitReadOnly);
    pages.CancelChanges(kSession);
    pages.Close();
    EXPECT_EQ(files_.Contents(name_), before);
    EXPECT_TRUE(files_.Contents(CommitJournalPath(name_)).empty());
}

TEST_F(DiskPageManagerTest, ExclusiveOpenTurnsMultiUserOffAndRefusesASecondOpener) {
    MakeDatabase(1);
    TZODDiskPageManager first(files_, clock_);
    // Asks for multi-user and exclusive together; exclusive wins.
    const OpenResult opened = OpenDatabase(first, name_, {}, true, true);
    EXPECT_FALSE(opened.MultiUser);
    EXPECT_TRUE(first.Exclusive());
    TZODDiskPageManager second(files_, clock_);
    EXPECT_NE(NativeCodeOf([&] { OpenDatabase(second, name_, {}, true); }), 0);
    EXPECT_FALSE(second.IsOpen());
    first.Close();
    // The same manager that was refused now opens the file, so a failed open must leave it usable
    // and Close must give up the exclusive hold.
    OpenDatabase(second, name_, {}, true);
    EXPECT_TRUE(second.IsOpen());
}

TEST_F(DiskPageManagerTest, MapPagesCannotBeTakenOrFreed) {
    MakeDatabase(1);
    TZODDiskPageManager pages(files_, clock_);
    OpenDatabase(pages, name_);
    // Pages 0 and 1 are the two maps at the start of the file. Handing them out or freeing them
    // would let ordinary data overwrite the record of which pages are in use.
    for (int32_t map : {0, 1}) {
        EXPECT_EQ(NativeCodeOf([&] { pages.GetPage(kSession, map, true, TZODPageManager::AnyPageType); }), 30434);
        EXPECT_EQ(NativeCodeOf([&] { pages.FreePage(kSession, map); }), 30434);
    }
}

TEST_F(DiskPageManagerTest, OperationsOnAClosedManagerFail) {
    // Never created or opened, so each call must stop at its own check, with its own error code,
    // before it needs a file.
    TZODDiskPageManager pages(files_, clock_);
    EXPECT_EQ(NativeCodeOf([&] { pages.GetNextObjectID(); }), kErrObjectIDClosed);
    EXPECT_EQ(NativeCodeOf([&] { pages.ReadHeader(); }), kErrReadHeaderClosed);
    EXPECT_EQ(NativeCodeOf([&] { pages.WriteHeader(); }), kErrWriteHeaderClosed);
    EXPECT_EQ(NativeCodeOf([&] { pages.TruncateFile(); }), kErrDiskNotOpen);
}

} // namespace
} // namespace disk_page_manager_test
} // namespace zod

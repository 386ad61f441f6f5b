// The disk page manager's pages and locks: page versions (wrap, freed
// pages, staleness between two managers on one real file), single-user
// currency without version reads, object identifiers, the counted header
// lock, TruncateFile and the direct page access of internal files.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/disk/free_space_errors.h"
#include "engine/storage/disk/free_space_map_layout.h"
#include "tests/support/engine_error.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace zod {
namespace disk_page_manager_pages_test {
namespace {

using namespace disk_test;

class DiskPagesTest : public ::testing::Test {
protected:
    // A new file, reopened multi-user (a file just created is not shared).
    void SetUp() override {
        pages_.Create(name_, {}, kTestPageSize, kTestExtent);
        pages_.Close();
        OpenDatabase(pages_, name_, {}, true);
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    platform::MemoryFileSystem files_;
    const std::string name_ = "/db/pages.qdb";
    TZODDiskPageManager pages_{files_, clock_};
};

TEST_F(DiskPagesTest, EveryWriteAddsOneToThePageVersionAndWrapsAfterTheLast) {
    TZODPage* page = pages_.AddPage(kSession, ptTableRecord);
    const int32_t pageNo = page->PageNo();
    page->SetPageVersion(kMaxPageVersion);
    pages_.ReleasePage(page);
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(StoredPageVersion(files_.Contents(name_), pageNo), 0);
    ChangePage(pages_, pageNo, 0x42);
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(StoredPageVersion(files_.Contents(name_), pageNo), 1);
    EXPECT_EQ(pages_.GetPageVersionOnDisk(pageNo), 1);
}

TEST_F(DiskPagesTest, AFreedPageCarriesTheFreedVersion) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(AddFilledPage(pages_, static_cast<uint8_t>(i + 1)));
    pages_.ApplyChanges(kSession);
    pages_.FreePage(kSession, numbers[1]);
    pages_.ApplyChanges(kSession);
    EXPECT_EQ(StoredPageVersion(files_.Contents(name_), numbers[1]), kFreedPageVersion);
    EXPECT_FALSE(pages_.FreeSpace()->IsPageInUse(numbers[1]));
    EXPECT_TRUE(pages_.FreeSpace()->IsPageInUse(numbers[2]));
    // A page past the end of the file reads as freed.
    EXPECT_EQ(pages_.GetPageVersionOnDisk(100000), kFreedPageVersion);
}

TEST_F(DiskPagesTest, SingleUserPagesAreCurrentWithoutReadingVersions) {
    platform::FaultInjectingFileSystem faults(files_);
    const int32_t pageNo = AddFilledPage(pages_, 0x10);
    pages_.ApplyChanges(kSession);
    pages_.Close();
    TZODDiskPageManager pages(faults, clock_);
    OpenDatabase(pages, name_, {}, false);
    EXPECT_EQ(PageFill(pages, pageNo), 0x10);
    const uint64_t reads = faults.Calls(platform::FileCall::Read);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PageFill(pages, pageNo), 0x10);
    EXPECT_EQ(faults.Calls(platform::FileCall::Read), reads);
    TZODPage* page = pages.GetPage(kSession, pageNo, true, TZODPageManager::AnyPageType);
    EXPECT_TRUE(pages.IsPageCurrent(kSession, *page));
    pages.ReleasePage(page);
}

TEST_F(DiskPagesTest, ObjectIdentifiersAreStoredAndContinueAfterReopening) {
    EXPECT_EQ(pages_.GetNextObjectID(), 1);
    EXPECT_EQ(pages_.GetNextObjectID(), 2);
    pages_.Close();
    OpenDatabase(pages_, name_, {}, true);
    EXPECT_EQ(pages_.GetNextObjectID(), 3);
}

TEST_F(DiskPagesTest, ReadOnlyObjectIdentifiersGrowAndNeverRepeat) {
    for (int i = 0; i < 5; ++i) pages_.GetNextObjectID(); // stored: 5
    pages_.Close();
    const std::vector<uint8_t> before = files_.Contents(name_);
    TZODDiskPageManager first(files_, clock_);
    TZODDiskPageManager second(files_, clock_);
    OpenDatabase(first, name_, {}, false, false, true);
    OpenDatabase(second, name_, {}, false, false, true);
    std::vector<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        TZODDiskPageManager& pages = i % 2 == 0 ? first : second;
        const int32_t id = pages.GetNextObjectID();
        EXPECT_GT(id, 5);
        if (!seen.empty()) {
            EXPECT_GT(id, seen.back());
        }
        seen.push_back(id);
    }
    EXPECT_EQ(files_.Contents(name_), before);
}

TEST_F(DiskPagesTest, TheObjectIdentifierLockHeldElsewhereFails) {
    TZODDiskPageManager other(files_, clock_);
    OpenDatabase(other, name_, {}, true);
    ASSERT_FALSE(other.ReadOnly());
    ASSERT_TRUE(other.LockObjectID());
    EXPECT_EQ(NativeCodeOf([&] { pages_.GetNextObjectID(); }), kErrObjectIDLocked);
    EXPECT_GT(clock_.Sleeps(), 0u); // retried through the clock, not in real time
    EXPECT_TRUE(other.UnlockObjectID());
    EXPECT_EQ(pages_.GetNextObjectID(), 1);
}

TEST_F(DiskPagesTest, TheHeaderLockIsCounted) {
    TZODDiskPageManager other(files_, clock_);
    OpenDatabase(other, name_, {}, true);
    ASSERT_FALSE(other.ReadOnly());
    ASSERT_TRUE(pages_.LockHeader());
    ASSERT_TRUE(pages_.LockHeader());
    EXPECT_EQ(pages_.HeaderLockCount(), 2);
    EXPECT_FALSE(other.LockHeader());
    EXPECT_TRUE(pages_.UnlockHeader());
    EXPECT_FALSE(other.LockHeader()); // still held once
    EXPECT_TRUE(pages_.UnlockHeader());
    EXPECT_EQ(pages_.HeaderLockCount(), 0);
    EXPECT_FALSE(pages_.UnlockHeader()); // not held
    EXPECT_TRUE(other.LockHeader());
    // Held elsewhere, the page count and commits report a locked database.
    EXPECT_EQ(NativeCodeOf([&] { pages_.GetTotalPageCount(); }), kErrDiskPageCountLocked);
    AddFilledPage(other, 1);
    EXPECT_EQ(NativeCodeOf([&] { AddFilledPage(pages_, 2); }), 20231);
    EXPECT_TRUE(other.UnlockHeader());
    other.ApplyChanges(kSession);
    EXPECT_EQ(pages_.GetTotalPageCount(), 6);
    // The tables lock is a plain byte lock.
    EXPECT_TRUE(pages_.LockTables());
    EXPECT_FALSE(other.LockTables());
    EXPECT_TRUE(pages_.UnlockTables());
    EXPECT_TRUE(other.LockTables());
}

TEST_F(DiskPagesTest, TruncateFileCutsOnlyTheFreeTail) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < 8; ++i) numbers.push_back(AddFilledPage(pages_, static_cast<uint8_t>(i + 1)));
    pages_.ApplyChanges(kSession);
    const int32_t total = pages_.GetTotalPageCount();
    pages_.TruncateFile(); // the last used page is followed by free pages of the growth
    const int32_t last = pages_.GetDatabaseHeader().LastUsedPageNo;
    EXPECT_EQ(last, numbers.back());
    EXPECT_EQ(pages_.GetTotalPageCount(), last + 1);
    EXPECT_LE(pages_.GetTotalPageCount(), total);
    EXPECT_EQ(static_cast<int64_t>(files_.Contents(name_).size()), PageOffsetIn(last + 1));
    const int32_t counter = pages_.GetDatabaseHeader().ChangeCounter;
    pages_.TruncateFile(); // nothing more to cut
    EXPECT_EQ(pages_.GetTotalPageCount(), last + 1);
    EXPECT_EQ(PageFill(pages_, numbers.back()), 8);
    EXPECT_GE(pages_.GetDatabaseHeader().ChangeCounter, counter);
    pages_.Close();
    const OpenResult opened = OpenDatabase(pages_, name_);
    EXPECT_FALSE(opened.NeedsRepair);
    EXPECT_EQ(PageFill(pages_, numbers.back()), 8);
}

TEST_F(DiskPagesTest, DirectPageAccessReadsAndWritesInPlace) {
    const int32_t pageNo = AddFilledPage(pages_, 0);
    pages_.ApplyChanges(kSession);
    const std::vector<uint8_t> bytes = {1, 2, 3};
    pages_.WriteAtPageOffset(pageNo, 100, bytes);
    std::vector<uint8_t> back(3);
    pages_.ReadAtPageOffset(pageNo, 100, back);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(files_.Contents(name_)[static_cast<size_t>(PageOffsetIn(pageNo) + 101)], 2);
    std::vector<uint8_t> tooFar(4);
    EXPECT_EQ(NativeCodeOf([&] { pages_.ReadAtPageOffset(pageNo, kTestPageSize - 3, tooFar); }), kErrPageOffsetRead);
    EXPECT_EQ(NativeCodeOf([&] { pages_.WriteAtPageOffset(pageNo, kTestPageSize - 3, tooFar); }), kErrPageOffsetWrite);

    TZODDiskPageManager other(files_, clock_);
    OpenDatabase(other, name_, {}, true);
    ASSERT_FALSE(other.ReadOnly());
    EXPECT_TRUE(pages_.LockPageByte(pageNo, 0));
    EXPECT_TRUE(other.IsPageByteLocked(pageNo, 0));
    EXPECT_TRUE(other.IsPageRegionLocked(pageNo, 0, 4));
    EXPECT_FALSE(other.IsPageRegionLocked(pageNo, 1, 4));
    EXPECT_FALSE(other.LockPageByte(pageNo, 0));
    EXPECT_TRUE(pages_.UnlockPageByte(pageNo, 0));
    EXPECT_FALSE(other.IsPageByteLocked(pageNo, 0));
}

TEST_F(DiskPagesTest, CancelledPagesGoBackToTheFreeSpace) {
    AddFilledPage(pages_, 1);
    pages_.ApplyChanges(kSession);
    const int32_t added = AddFilledPage(pages_, 2);
    EXPECT_TRUE(pages_.FreeSpace()->IsPageInUse(added));
    pages_.CancelChanges(kSession);
    EXPECT_FALSE(pages_.FreeSpace()->IsPageInUse(added));
    EXPECT_EQ(StoredPageVersion(files_.Contents(name_), added), kFreedPageVersion);
}

// GetPage refuses a map page every time it is asked for one: also right
// after a page whose number shares its low bits passed the check, and by
// the geometry of the file open now, when the same manager had a file of
// another page size open before, whose map pages lay elsewhere.
TEST_F(DiskPagesTest, MapPagesAreRefusedEveryTimeByTheOpenFilesGeometry) {
    constexpr int32_t kPages = 3800; // past the second map page of the smaller pages
    constexpr int32_t kLargerPageSize = 2 * kTestPageSize;
    const std::string largerName = "/db/larger.qdb";
    {
        TZODDiskPageManager creator(files_, clock_);
        creator.Create(largerName, {}, kLargerPageSize, kTestExtent);
        while (AddFilledPage(creator, 7) < kPages) {
        }
        creator.ApplyChanges(kSession);
        creator.Close();
    }
    while (AddFilledPage(pages_, 7) < kPages) {
    }
    pages_.ApplyChanges(kSession);
    pages_.Close();

    // Takes page `pageNo` (a map page must be refused).
    auto take = [&](int32_t pageNo) {
        SCOPED_TRACE(::testing::Message() << "page " << pageNo);
        if (pages_.FreeSpace()->IsMapPage(pageNo)) {
            testing::EngineError(kErrFreeSpaceMapPage,
                                 [&] { pages_.GetPage(kSession, pageNo, true, TZODPageManager::AnyPageType); });
        } else {
            pages_.ReleasePage(pages_.GetPage(kSession, pageNo, true, TZODPageManager::AnyPageType));
        }
    };
    const TZODFreeSpaceGeometry smaller = TZODFreeSpaceGeometry::Make(kTestPageSize, kTestExtent);
    OpenDatabase(pages_, largerName, {}, true);
    std::vector<int32_t> mapOnlyInSmaller;
    for (int32_t pageNo = 0; pageNo < kPages; ++pageNo)
        if (smaller.IsMapPage(pageNo) && !pages_.FreeSpace()->IsMapPage(pageNo)) mapOnlyInSmaller.push_back(pageNo);
    ASSERT_FALSE(mapOnlyInSmaller.empty()) << "the two geometries place map pages apart";

    // Ascending, descending, then the numbers of one set of low bits after
    // another, so that pages sharing a table slot follow each other.
    for (int32_t pageNo = 0; pageNo < kPages; ++pageNo) take(pageNo);
    for (int32_t pageNo = kPages - 1; pageNo >= 0; --pageNo) take(pageNo);
    for (int32_t low = 0; low < 64; ++low)
        for (int32_t pageNo = low; pageNo < kPages; pageNo += 64) take(pageNo);
    // Pages that are map pages only in the other file pass here last.
    for (int32_t pageNo : mapOnlyInSmaller) take(pageNo);

    pages_.Close();
    OpenDatabase(pages_, name_, {}, true);
    for (int32_t pageNo : mapOnlyInSmaller) {
        EXPECT_TRUE(pages_.FreeSpace()->IsMapPage(pageNo));
        take(pageNo);
    }
    for (int32_t pageNo = 0; pageNo < kPages; ++pageNo) take(pageNo);
}

// Two managers on one real file are two open file descriptions: their byte
// locks conflict as two processes' would.
class TwoManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        TZODDiskPageManager creator(os_, clock_);
        creator.Create(path_, {}, kTestPageSize, kTestExtent);
        pageNo_ = AddFilledPage(creator, 0x01);
        AddFilledPage(creator, 0x02);
        creator.ApplyChanges(kSession);
        creator.Close();
        OpenDatabase(a_, path_, {}, true);
        OpenDatabase(b_, path_, {}, true);
    }
    void TearDown() override {
        a_.Close();
        b_.Close();
        std::remove(path_.c_str());
        std::remove(CommitJournalPath(path_).c_str());
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    platform::OsFileSystem os_;
    const std::string path_ = platform::GetTempFileName(platform::GetTempPath(), "qydpm");
    TZODDiskPageManager a_{os_, clock_};
    TZODDiskPageManager b_{os_, clock_};
    int32_t pageNo_ = -1;
};

TEST_F(TwoManagersTest, APageCommittedByOneIsReReadByTheOther) {
    ASSERT_TRUE(a_.MultiUser());
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01); // cached by b
    ChangePage(a_, pageNo_, 0x33);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01); // not committed yet
    a_.ApplyChanges(kSession);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x33);
    // And back the other way, with the header lock passing between them.
    ChangePage(b_, pageNo_, 0x44);
    b_.ApplyChanges(kSession);
    EXPECT_EQ(PageFill(a_, pageNo_), 0x44);
}

TEST_F(TwoManagersTest, ALockedAndStampedTableKeepsItsCachedPages) {
    TZODDiskTablePagesCacheManager& cache = b_.TablePagesCache();
    cache.PushTable(kSession, 7);
    cache.IncReadLock(kSession, 7);
    cache.SetStamp(kSession, 7, 1);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01); // read and stamped under the lock
    ChangePage(a_, pageNo_, 0x55);         // (a real writer would wait for the table lock)
    a_.ApplyChanges(kSession);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01); // current by the stamp: no version read
    cache.DecReadLock(kSession, 7);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x55);
}

TEST_F(TwoManagersTest, AFreedPageKeepsTheOtherManagersCopy) {
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01);
    a_.FreePage(kSession, pageNo_);
    a_.ApplyChanges(kSession);
    EXPECT_EQ(a_.GetPageVersionOnDisk(pageNo_), kFreedPageVersion);
    EXPECT_EQ(PageFill(b_, pageNo_), 0x01);
}

// Each allocation reads the header once, under the header lock it takes:
// whatever the other manager allocated or committed in between is seen, so
// no page is handed out twice, also when the caller holds the header lock
// around its allocations (the header is then read again inside).
TEST_F(TwoManagersTest, InterleavedAllocationsSeeEachOthersHeader) {
    std::set<int32_t> handedOut{pageNo_};
    int32_t last = pageNo_;
    auto allocate = [&](TZODDiskPageManager& pages, uint8_t fill) {
        const int32_t pageNo = AddFilledPage(pages, fill);
        EXPECT_TRUE(handedOut.insert(pageNo).second) << "page " << pageNo << " handed out twice";
        last = std::max(last, pageNo);
        EXPECT_EQ(pages.FreeSpace()->Counters().LastUsedPageNo, last);
    };
    const char* const turns = "aababbbaabababbaab";
    for (int round = 0; round < 40; ++round) {
        TZODDiskPageManager& pages = turns[round % 18] == 'a' ? a_ : b_;
        if (round % 9 == 4) {
            ASSERT_TRUE(pages.LockHeader());
            allocate(pages, 0x21);
            allocate(pages, 0x22);
            ASSERT_TRUE(pages.UnlockHeader());
        } else {
            allocate(pages, static_cast<uint8_t>(0x30 + round));
        }
        if (round % 7 == 6) pages.ApplyChanges(kSession);
    }
    a_.ApplyChanges(kSession);
    b_.ApplyChanges(kSession);
    allocate(a_, 0x50);
    for (const int32_t pageNo : handedOut) EXPECT_TRUE(a_.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
}

TEST_F(TwoManagersTest, ASecondExclusiveOpenerIsRefused) {
    a_.Close();
    b_.Close();
    OpenDatabase(a_, path_, {}, true, true);
    EXPECT_NE(NativeCodeOf([&] { OpenDatabase(b_, path_, {}, true); }), 0);
    EXPECT_FALSE(b_.IsOpen());
}

} // namespace
} // namespace disk_page_manager_pages_test
} // namespace zod

// The pages the disk page manager takes ahead once a transaction has
// allocated many: after a commit, a rollback or a close every page taken is
// either in use by the committed work or free again (none leaks, none is
// lost), as the maps in the file show to a manager that opens it afresh;
// and two managers sharing the file, both taking pages ahead in their own
// transactions, never get the same page.
#include "disk_page_manager_test_support.h"

#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/files/temp_files.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace zod {
namespace disk_page_manager_reserved_pages_test {
namespace {

using namespace disk_test;

// The pages the maps of `pages` record as used, map pages left out.
std::set<int32_t> UsedPages(TZODDiskPageManager& pages) {
    std::set<int32_t> used;
    TZODDatabaseFreeSpaceManager& space = *pages.FreeSpace();
    for (int32_t pageNo = 0; pageNo < space.Counters().TotalPageCount; ++pageNo)
        if (!space.IsMapPage(pageNo) && space.IsPageInUse(pageNo)) used.insert(pageNo);
    return used;
}

enum class Ending { Commit, Rollback, Close };

struct EndingCase {
    const char* name;
    int32_t pages; // allocated by the transaction
    Ending ending;
};

// 10 pages are taken one at a time; 40 and 300 take runs ahead.
const EndingCase kEndingCases[] = {
    {"a few pages, committed", 10, Ending::Commit},
    {"a few pages, rolled back", 10, Ending::Rollback},
    {"runs of pages, committed", 40, Ending::Commit},
    {"runs of pages, rolled back", 40, Ending::Rollback},
    {"many runs, committed", 300, Ending::Commit},
    {"many runs, rolled back", 300, Ending::Rollback},
    {"many runs, closed uncommitted", 300, Ending::Close},
};

class ReservedPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pages_.Create(name_, {}, kTestPageSize, kTestExtent);
        for (int i = 0; i < 5; ++i) AddFilledPage(pages_, 0x01);
        pages_.ApplyChanges(kSession);
        pages_.Close();
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    platform::MemoryFileSystem files_;
    const std::string name_ = "/db/reserved.qdb";
    TZODDiskPageManager pages_{files_, clock_};
};

TEST_F(ReservedPagesTest, EveryPageTakenIsUsedOrFreeAgainAfterTheTransactionEnds) {
    for (const EndingCase& c : kEndingCases) {
        SCOPED_TRACE(c.name);
        OpenDatabase(pages_, name_);
        const std::set<int32_t> before = UsedPages(pages_);

        std::set<int32_t> handedOut;
        std::map<int32_t, int32_t> fills;
        int32_t mostReserved = 0;
        for (int32_t i = 0; i < c.pages; ++i) {
            const int32_t fill = 0x10 + i % 64;
            const int32_t pageNo = AddFilledPage(pages_, static_cast<uint8_t>(fill));
            fills[pageNo] = fill;
            EXPECT_TRUE(handedOut.insert(pageNo).second) << "page " << pageNo << " handed out twice";
            EXPECT_FALSE(before.contains(pageNo)) << "page " << pageNo << " was in use";
            mostReserved = std::max(mostReserved, pages_.ReservedPageCount());
        }
        if (c.pages > 100) {
            EXPECT_GT(mostReserved, 0) << "no pages were taken ahead";
        }
        if (c.pages < 32) {
            EXPECT_EQ(mostReserved, 0) << "a small transaction took pages ahead";
        }

        std::set<int32_t> expected = before;
        switch (c.ending) {
            case Ending::Commit:
                pages_.ApplyChanges(kSession);
                expected.insert(handedOut.begin(), handedOut.end());
                break;
            case Ending::Rollback:
                pages_.CancelChanges(kSession);
                break;
            case Ending::Close:
                // Uncommitted pages are dropped with the manager; those
                // handed out stay recorded as used (as ever), the ones
                // taken ahead go back.
                expected.insert(handedOut.begin(), handedOut.end());
                break;
        }
        if (c.ending != Ending::Close) {
            EXPECT_EQ(pages_.ReservedPageCount(), 0);
        }
        pages_.Close();
        EXPECT_EQ(pages_.ReservedPageCount(), 0);

        // What the file holds, seen by a manager that opens it afresh.
        TZODDiskPageManager reader(files_, clock_);
        OpenDatabase(reader, name_);
        EXPECT_EQ(UsedPages(reader), expected);
        const int32_t last = expected.empty() ? -1 : *expected.rbegin();
        EXPECT_EQ(reader.FreeSpace()->Counters().LastUsedPageNo, last);
        if (c.ending == Ending::Commit) {
            for (const auto& [pageNo, fill] : fills) EXPECT_EQ(PageFill(reader, pageNo), fill) << pageNo;
        }
        reader.Close();
    }
}

TEST_F(ReservedPagesTest, AManagerTakesPagesAheadAgainAfterItsCommit) {
    OpenDatabase(pages_, name_);
    std::set<int32_t> handedOut;
    for (int round = 0; round < 3; ++round) {
        bool ahead = false;
        for (int32_t i = 0; i < 120; ++i) {
            EXPECT_TRUE(handedOut.insert(AddFilledPage(pages_, 0x22)).second);
            ahead |= pages_.ReservedPageCount() > 0;
        }
        EXPECT_TRUE(ahead) << "round " << round << " took no pages ahead";
        pages_.ApplyChanges(kSession);
        EXPECT_EQ(pages_.ReservedPageCount(), 0);
        for (const int32_t pageNo : handedOut) EXPECT_TRUE(pages_.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
        EXPECT_EQ(pages_.FreeSpace()->Counters().LastUsedPageNo, *handedOut.rbegin());
    }
    pages_.Close();
}

// Two managers on one file, multi-user, each in its own transaction and
// both taking runs ahead, allocate in turns: every page is handed out once;
// after one commits and the other rolls back, the file records exactly the
// committed pages (besides the first ones) as used.
TEST(ReservedPagesSharedTest, TwoManagersTakingPagesAheadNeverShareAPage) {
    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    platform::OsFileSystem os;
    const std::string path = platform::GetTempFileName(platform::GetTempPath(), "qyrsv");
    std::set<int32_t> before;
    {
        TZODDiskPageManager creator(os, clock);
        creator.Create(path, {}, kTestPageSize, kTestExtent);
        for (int i = 0; i < 3; ++i) before.insert(AddFilledPage(creator, 0x01));
        creator.ApplyChanges(kSession);
        creator.Close();
    }
    TZODDiskPageManager a(os, clock);
    TZODDiskPageManager b(os, clock);
    ASSERT_TRUE(OpenDatabase(a, path, {}, true).MultiUser);
    ASSERT_TRUE(OpenDatabase(b, path, {}, true).MultiUser);

    std::set<int32_t> all = before;
    std::set<int32_t> byA;
    bool aheadA = false;
    bool aheadB = false;
    for (int turn = 0; turn < 60; ++turn) {
        TZODDiskPageManager& pages = turn % 2 == 0 ? a : b;
        for (int i = 0; i < 7; ++i) {
            const int32_t pageNo = AddFilledPage(pages, static_cast<uint8_t>(turn));
            EXPECT_TRUE(all.insert(pageNo).second) << "page " << pageNo << " handed out twice";
            if (&pages == &a) byA.insert(pageNo);
        }
        (turn % 2 == 0 ? aheadA : aheadB) |= pages.ReservedPageCount() > 0;
    }
    EXPECT_TRUE(aheadA && aheadB) << "both managers should have taken pages ahead";

    a.ApplyChanges(kSession);
    b.CancelChanges(kSession);
    EXPECT_EQ(a.ReservedPageCount(), 0);
    EXPECT_EQ(b.ReservedPageCount(), 0);
    a.Close();
    b.Close();

    TZODDiskPageManager reader(os, clock);
    OpenDatabase(reader, path, {}, true);
    std::set<int32_t> expected = before;
    expected.insert(byA.begin(), byA.end());
    EXPECT_EQ(UsedPages(reader), expected);
    reader.Close();
    std::remove(path.c_str());
    std::remove(CommitJournalPath(path).c_str());
}

} // namespace
} // namespace disk_page_manager_reserved_pages_test
} // namespace zod

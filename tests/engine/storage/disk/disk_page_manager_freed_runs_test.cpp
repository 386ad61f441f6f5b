// Commits that free many pages at once: the commit stamps each page as
// freed and journals the stamp's old bytes. Every freed page must go to the
// file as its own bytes with only the freed stamp changed, and a commit cut
// by a power loss at any sync, by an I/O error at any read or write, or by
// a death at any write must leave the file byte for byte as it was in
// those pages.
// Each case runs as the first commit of its page manager and after an
// earlier one, whose page images the manager hands to the next commit.
#include "disk_page_manager_test_support.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace zod {
namespace disk_page_manager_freed_runs_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/freed_runs.qdb";

struct FreeCase {
    const char* name;
    int32_t pageCount;                         // pages of the committed base
    std::function<bool(int32_t index)> free;   // which of them the commit frees
    std::function<bool(int32_t index)> change; // which of the others it changes
    int32_t addedAndFreed;                     // pages the commit adds and frees again
    bool multiUser;
    TZODPassword password; // none, or one algorithm
};

const std::vector<FreeCase>& Cases() {
    static const std::vector<FreeCase> cases = {
        // Longer than one read of a run: it goes in pieces.
        {"all but the last of 150 pages", 150, [](int32_t) { return true; }, [](int32_t) { return false; }, 0, false,
         {}},
        {"runs of five between changed pages", 60, [](int32_t i) { return i % 6 != 5; },
         [](int32_t) { return true; }, 0, false, {}},
        {"single pages between kept ones", 40, [](int32_t i) { return i % 2 == 0; },
         [](int32_t i) { return i % 4 == 1; }, 0, false, {}},
        {"runs and pages added in the same commit, multi-user", 80, [](int32_t i) { return i < 30 || i % 7 == 0; },
         [](int32_t i) { return i % 5 == 0; }, 6, true, {}},
        // The freed pages' bytes go to the file as stored (coded), only
        // the page header's stamp changes.
        {"runs of an encrypted file", 50, [](int32_t i) { return i % 10 < 7; }, [](int32_t i) { return i % 10 == 8; },
         3, false, TZODPassword{"freed", 5}},
    };
    return cases;
}

// Each case as the first commit of its manager, and after an earlier one.
struct FreeRun {
    const FreeCase* freeCase;
    bool earlier;
    std::string trace;
};

std::vector<FreeRun> Runs() {
    std::vector<FreeRun> runs;
    for (const FreeCase& c : Cases()) {
        runs.push_back({&c, false, c.name});
        runs.push_back({&c, true, std::string(c.name) + ", after an earlier commit"});
    }
    return runs;
}

// page number -> fill of its data area
using Model = std::map<int32_t, uint8_t>;

struct Planned {
    Model kept;              // pages in use after the commit, with their fills
    std::set<int32_t> freed; // pages of the base the commit frees
};

// Frees and changes the case's pages of `base` (freed ones in descending
// order, as a session may list them), adds pages and frees them again, then
// commits; `plan` receives what the commit makes, before it runs.
// `beforeCommit` runs once everything is staged, right before the commit.
void RunCommit(TZODDiskPageManager& pages, const FreeCase& c, const Model& base, Planned& plan,
               const std::function<void()>& beforeCommit = {}) {
    plan = {};
    int32_t index = 0;
    std::vector<int32_t> toFree;
    for (const auto& [pageNo, fill] : base) {
        const int32_t i = index++;
        // The last page of the base stays: no freed page of the base is cut
        // off the end of the file, each is checked in place.
        if (i + 1 < c.pageCount && c.free(i)) {
            toFree.push_back(pageNo);
            plan.freed.insert(pageNo);
        } else if (c.change(i)) {
            const uint8_t changed = static_cast<uint8_t>(fill ^ 0x5A);
            ChangePage(pages, pageNo, changed);
            plan.kept[pageNo] = changed;
        } else {
            plan.kept[pageNo] = fill;
        }
    }
    for (int32_t i = 0; i < c.addedAndFreed; ++i)
        toFree.push_back(AddFilledPage(pages, static_cast<uint8_t>(0xC0 + i)));
    for (auto pageNo = toFree.rbegin(); pageNo != toFree.rend(); ++pageNo) pages.FreePage(kSession, *pageNo);
    if (beforeCommit) beforeCommit();
    pages.ApplyChanges(kSession);
}

// The commit before the one under test, in the same manager (when `earlier`):
// it changes every page of `base`, whose fills follow; the images it leaves
// behind (the pages' own and the journal's) are handed to the next commit.
void CommitEarlierChanges(TZODDiskPageManager& pages, bool earlier, Model& base) {
    if (!earlier) return;
    for (auto& [pageNo, fill] : base) {
        fill = static_cast<uint8_t>(fill ^ 0x33);
        ChangePage(pages, pageNo, fill);
    }
    pages.ApplyChanges(kSession);
}

std::vector<uint8_t> PageBytes(const std::vector<uint8_t>& file, int32_t pageNo) {
    const auto begin = file.begin() + PageOffsetIn(pageNo);
    return {begin, begin + kTestPageSize};
}

// The file after a commit that returned: each freed page holds its bytes of
// `before` with the freed stamp, and is free in the maps; the kept pages
// hold their fills and are in use.
void ExpectCommitted(platform::MemoryFileSystem& memory, const std::vector<uint8_t>& before, const Planned& plan,
                     const FreeCase& c) {
    const std::vector<uint8_t> after = memory.Contents(kName);
    for (const int32_t pageNo : plan.freed) {
        std::vector<uint8_t> expected = PageBytes(before, pageNo);
        StoreLE<int32_t>(expected.data() + 4, kFreedPageVersion);
        EXPECT_EQ(PageBytes(after, pageNo), expected) << "freed page " << pageNo;
        if (::testing::Test::HasFailure()) return;
    }
    platform::ManualClock clock;
    TZODDiskPageManager pages(memory, clock);
    const OpenResult opened = OpenDatabase(pages, kName, c.password, c.multiUser);
    EXPECT_FALSE(opened.NeedsRepair);
    for (const int32_t pageNo : plan.freed) EXPECT_FALSE(pages.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
    for (const auto& [pageNo, fill] : plan.kept) {
        EXPECT_EQ(PageFill(pages, pageNo), fill) << "page " << pageNo;
        EXPECT_TRUE(pages.FreeSpace()->IsPageInUse(pageNo)) << "page " << pageNo;
    }
}

// The file after a commit that did not return, once reopened (which plays a
// hot journal back): every page of the base byte for byte as it was, in use.
void ExpectUntouched(platform::MemoryFileSystem& memory, const std::vector<uint8_t>& before, const Model& base,
                     const FreeCase& c) {
    {
        platform::ManualClock clock;
        TZODDiskPageManager pages(memory, clock);
        const OpenResult opened = OpenDatabase(pages, kName, c.password, c.multiUser);
        EXPECT_FALSE(opened.NeedsRepair);
        EXPECT_EQ(pages.GetDatabaseHeader().State, kStateConsistent);
        for (const auto& [pageNo, fill] : base) EXPECT_TRUE(pages.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
    }
    const std::vector<uint8_t> after = memory.Contents(kName);
    for (const auto& [pageNo, fill] : base) {
        EXPECT_EQ(PageBytes(after, pageNo), PageBytes(before, pageNo)) << "page " << pageNo;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(FreedRunsTest, FreedPagesKeepTheirBytesWithTheFreedStamp) {
    for (const FreeRun& run : Runs()) {
        SCOPED_TRACE(run.trace);
        const FreeCase& c = *run.freeCase;
        platform::MemoryFileSystem memory;
        Model base = CreateFilledPages(memory, kName, c.pageCount, c.password);
        std::vector<uint8_t> before;
        Planned plan;
        {
            platform::ManualClock clock;
            TZODDiskPageManager pages(memory, clock);
            OpenDatabase(pages, kName, c.password, c.multiUser);
            CommitEarlierChanges(pages, run.earlier, base);
            before = memory.Contents(kName);
            RunCommit(pages, c, base, plan);
        }
        ExpectCommitted(memory, before, plan, c);
    }
}

TEST(FreedRunsTest, APowerLossAtAnySyncRestoresEveryFreedPageExactly) {
    for (const FreeRun& run : Runs()) {
        SCOPED_TRACE(run.trace);
        const FreeCase& c = *run.freeCase;
        bool completed = false;
        for (uint64_t crashAt = 1; !completed && crashAt < 20; ++crashAt) {
            SCOPED_TRACE(crashAt);
            platform::MemoryFileSystem memory;
            Model base = CreateFilledPages(memory, kName, c.pageCount, c.password);
            std::vector<uint8_t> before;
            platform::FaultInjectingFileSystem faults(memory);
            Planned plan;
            {
                platform::ManualClock clock;
                TZODDiskPageManager pages(faults, clock);
                OpenDatabase(pages, kName, c.password, c.multiUser);
                CommitEarlierChanges(pages, run.earlier, base);
                before = memory.Contents(kName);
                faults.CrashAtSync(crashAt);
                try {
                    RunCommit(pages, c, base, plan);
                    completed = true;
                } catch (const platform::ESimulatedCrash&) {
                }
            }
            if (completed)
                ExpectCommitted(memory, before, plan, c);
            else
                ExpectUntouched(memory, before, base, c);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(completed);
    }
}

TEST(FreedRunsTest, AnIOErrorAtAnyReadRestoresEveryFreedPageExactly) {
    for (const FreeRun& run : Runs()) {
        SCOPED_TRACE(run.trace);
        const FreeCase& c = *run.freeCase;
        bool completed = false;
        int32_t failures = 0;
        for (uint64_t failAt = 1; !completed && failAt < 2000; ++failAt) {
            SCOPED_TRACE(failAt);
            platform::MemoryFileSystem memory;
            Model base = CreateFilledPages(memory, kName, c.pageCount, c.password);
            std::vector<uint8_t> before;
            platform::FaultInjectingFileSystem faults(memory);
            Planned plan;
            {
                platform::ManualClock clock;
                TZODDiskPageManager pages(faults, clock);
                OpenDatabase(pages, kName, c.password, c.multiUser);
                CommitEarlierChanges(pages, run.earlier, base);
                before = memory.Contents(kName);
                try {
                    // The commit's own reads, several in a row, so that the
                    // retries of the file layer fail too.
                    RunCommit(pages, c, base, plan, [&] { faults.FailCall(platform::FileCall::Read, failAt, EIO, 8); });
                    completed = true;
                } catch (const EZODException&) {
                    ++failures;
                }
                faults.ClearFaults();
            }
            if (completed)
                ExpectCommitted(memory, before, plan, c);
            else
                ExpectUntouched(memory, before, base, c);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(completed);
        EXPECT_GT(failures, 0);
    }
}

// The same frees, changes and added pages cancelled instead of committed:
// every page of the base keeps its bytes and stays in use; the pages the
// session added go back, with the freed stamp on each that the file keeps.
TEST(FreedRunsTest, ACancelledFreeingLeavesEveryPageOfTheBaseAsItWas) {
    for (const FreeRun& run : Runs()) {
        SCOPED_TRACE(run.trace);
        const FreeCase& c = *run.freeCase;
        platform::MemoryFileSystem memory;
        Model base = CreateFilledPages(memory, kName, c.pageCount, c.password);
        std::vector<uint8_t> before;
        std::vector<int32_t> added;
        {
            platform::ManualClock clock;
            TZODDiskPageManager pages(memory, clock);
            OpenDatabase(pages, kName, c.password, c.multiUser);
            CommitEarlierChanges(pages, run.earlier, base);
            before = memory.Contents(kName);
            // Staged as RunCommit does; what it would commit is cancelled.
            std::vector<int32_t> toFree;
            int32_t index = 0;
            for (const auto& [pageNo, fill] : base) {
                const int32_t i = index++;
                if (i + 1 < c.pageCount && c.free(i))
                    toFree.push_back(pageNo);
                else if (c.change(i))
                    ChangePage(pages, pageNo, static_cast<uint8_t>(fill ^ 0x5A));
            }
            for (int32_t i = 0; i < c.addedAndFreed; ++i)
                added.push_back(AddFilledPage(pages, static_cast<uint8_t>(0xC0 + i)));
            for (const int32_t pageNo : toFree) pages.FreePage(kSession, pageNo);
            pages.CancelChanges(kSession);
        }
        const std::vector<uint8_t> after = memory.Contents(kName);
        for (const auto& [pageNo, fill] : base) {
            EXPECT_EQ(PageBytes(after, pageNo), PageBytes(before, pageNo)) << "page " << pageNo;
            if (::testing::Test::HasFailure()) return;
        }
        // Those at the end of the file may have been cut off with it.
        for (const int32_t pageNo : added) {
            if (PageOffsetIn(pageNo + 1) <= static_cast<int64_t>(after.size())) {
                EXPECT_EQ(StoredPageVersion(after, pageNo), kFreedPageVersion) << pageNo;
            }
        }
        platform::ManualClock clock;
        TZODDiskPageManager pages(memory, clock);
        const OpenResult opened = OpenDatabase(pages, kName, c.password, c.multiUser);
        EXPECT_FALSE(opened.NeedsRepair);
        for (const auto& [pageNo, fill] : base) {
            EXPECT_TRUE(pages.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
            EXPECT_EQ(PageFill(pages, pageNo), fill) << pageNo;
        }
        for (const int32_t pageNo : added) EXPECT_FALSE(pages.FreeSpace()->IsPageInUse(pageNo)) << pageNo;
    }
}

// A write of the commit that fails (the journal's, the header's, a page's,
// a freed stamp's): with a few failures the manager rolls back at once; with
// every later write failing too, its rollback stops as well, as when the
// process dies between two writes, and the next open plays the journal
// back. Either way the reopened file is byte for byte the file before the
// commit, or the commit whole.
TEST(FreedRunsTest, AFailureOrDeathAtAnyWriteLeavesTheFileAsBeforeOrCommitted) {
    struct WriteFault {
        const char* name;
        uint64_t times;
    };
    // The file layer tries a failed write again: the first kind fails those
    // tries too.
    const WriteFault faultsToTry[] = {{"the write fails, the rollback runs", 4},
                                      {"every write from there fails, as at a death", 1u << 30}};
    for (const WriteFault& fault : faultsToTry) {
        for (const FreeRun& run : Runs()) {
            SCOPED_TRACE(std::string(fault.name) + ": " + run.trace);
            const FreeCase& c = *run.freeCase;
            bool completed = false;
            int32_t failures = 0;
            size_t freed = 0;
            for (uint64_t failAt = 1; !completed && failAt < 2000; ++failAt) {
                SCOPED_TRACE(failAt);
                platform::MemoryFileSystem memory;
                Model base = CreateFilledPages(memory, kName, c.pageCount, c.password);
                std::vector<uint8_t> before;
                std::vector<uint8_t> atCommit;
                platform::FaultInjectingFileSystem faults(memory);
                Planned plan;
                {
                    platform::ManualClock clock;
                    TZODDiskPageManager pages(faults, clock);
                    OpenDatabase(pages, kName, c.password, c.multiUser);
                    CommitEarlierChanges(pages, run.earlier, base);
                    before = memory.Contents(kName);
                    try {
                        RunCommit(pages, c, base, plan, [&] {
                            atCommit = memory.Contents(kName);
                            faults.FailCall(platform::FileCall::Write, failAt, EIO, fault.times);
                        });
                        completed = true;
                    } catch (const EZODException&) {
                        ++failures;
                    }
                }
                faults.ClearFaults();
                freed = plan.freed.size();
                if (completed) {
                    ExpectCommitted(memory, before, plan, c);
                } else {
                    ExpectUntouched(memory, before, base, c);
                    // Every byte, maps and header included, as when the
                    // commit began.
                    EXPECT_EQ(memory.Contents(kName), atCommit);
                }
                if (::testing::Test::HasFailure()) return;
            }
            EXPECT_TRUE(completed);
            // At least the journal's write, the header's, one page's and
            // each freed stamp's.
            EXPECT_GT(failures, static_cast<int32_t>(freed)) << "writes that failed";
        }
    }
}

} // namespace
} // namespace disk_page_manager_freed_runs_test
} // namespace zod

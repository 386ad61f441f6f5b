// Commits that write pages the file gained since it was last committed:
// their journal holds no images of those pages, only where their zeros
// begin. Cut by a power loss at every sync in turn, such a commit must
// leave every committed page as it was and every page it wrote past the
// old end as zeros again; pages an earlier commit wrote into the same grown
// space must come back too. Run single-user (where the short journal is
// used) and multi-user (where it never is).
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/commit_journal.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <algorithm>
#include <vector>

namespace zod {
namespace disk_page_manager_growth_crash_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/growth.qdb";

// The committed contents the file must hold: page number -> fill.
using Model = std::map<int32_t, uint8_t>;

struct GrowthCase {
    const char* name;
    int32_t earlierPages; // added and committed before the commit under test
    int32_t addedPages;   // added by the commit under test
    bool changeEarlier;   // the commit under test rewrites a page of the earlier commit
    bool freeEarlier;     // ... and frees another
    bool multiUser;
    // Another session takes a page first and never commits it: the earlier
    // commit's pages then lie past a page still holding zeros.
    bool gapBeforeEarlier = false;
};

bool AllZero(const std::vector<uint8_t>& file, int64_t offset, int64_t size) {
    if (offset >= static_cast<int64_t>(file.size())) return true; // not in the file at all
    const auto begin = file.begin() + offset;
    const auto end = file.begin() + std::min<int64_t>(offset + size, static_cast<int64_t>(file.size()));
    return std::all_of(begin, end, [](uint8_t byte) { return byte == 0; });
}

TEST(GrowthCommitCrashTest, ACutCommitLeavesItsGrownPagesZeroAndEverythingElseCommitted) {
    const std::vector<GrowthCase> cases = {
        {"one growth, single-user", 0, 20, false, false, false},
        {"into space an earlier commit grew, single-user", 3, 12, true, false, false},
        {"rewrites and frees earlier grown pages, single-user", 5, 4, true, true, false},
        {"earlier pages past a page of another session, single-user", 3, 6, true, false, false, true},
        {"earlier pages past a page of another session, freed one, single-user", 4, 6, true, true, false, true},
        {"one growth, multi-user", 0, 20, false, false, true},
        {"into space an earlier commit grew, multi-user", 3, 12, true, true, true},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t shortJournals = 0;
        int32_t cutMidCommit = 0;
        bool completed = false;
        for (uint64_t crashAt = 1; !completed && crashAt < 20; ++crashAt) {
            SCOPED_TRACE(crashAt);
            platform::MemoryFileSystem memory;
            platform::FaultInjectingFileSystem faults(memory);
            Model model;
            std::vector<int32_t> earlier;
            std::vector<int32_t> added;
            int32_t changeCounter = 0;
            {
                platform::ManualClock clock;
                TZODDiskPageManager pages(faults, clock);
                pages.Create(kName, {}, kTestPageSize, kTestExtent);
                pages.Close();
                OpenDatabase(pages, kName, {}, c.multiUser);
                for (uint8_t fill = 1; fill <= 6; ++fill) model[AddFilledPage(pages, fill)] = fill;
                pages.ApplyChanges(kSession);
                if (c.gapBeforeEarlier) AddFilledPage(pages, 0x11, kSession + 1);
                for (int32_t i = 0; i < c.earlierPages; ++i) {
                    earlier.push_back(AddFilledPage(pages, static_cast<uint8_t>(0x20 + i)));
                    model[earlier.back()] = static_cast<uint8_t>(0x20 + i);
                }
                pages.ApplyChanges(kSession);
                changeCounter = pages.GetDatabaseHeader().ChangeCounter;

                // The commit under test.
                Model next = model;
                for (int32_t i = 0; i < c.addedPages; ++i) {
                    added.push_back(AddFilledPage(pages, static_cast<uint8_t>(0x70 + i)));
                    next[added.back()] = static_cast<uint8_t>(0x70 + i);
                }
                ChangePage(pages, model.begin()->first, 0x51);
                next[model.begin()->first] = 0x51;
                if (c.changeEarlier) {
                    ChangePage(pages, earlier.front(), 0x52);
                    next[earlier.front()] = 0x52;
                }
                if (c.freeEarlier) {
                    pages.FreePage(kSession, earlier.back());
                    next.erase(earlier.back());
                }
                faults.CrashAtSync(crashAt);
                try {
                    pages.ApplyChanges(kSession);
                    completed = true;
                    model = next;
                    ++changeCounter;
                } catch (const platform::ESimulatedCrash&) {
                }
            }
            if (!completed) {
                if (memory.Contents(kName)[42] == kStateCommitting) ++cutMidCommit;
                if (memory.Exists(CommitJournalPath(kName))) {
                    const std::optional<TZODCommitJournalRecord> journal =
                        DecodeCommitJournal(memory.Contents(CommitJournalPath(kName)));
                    if (journal && journal->ZeroTailOffset) {
                        ++shortJournals;
                        // No image of a page that held zeros before the commit.
                        for (const TZODJournalPage& page : journal->Pages)
                            for (int32_t pageNo : added) EXPECT_NE(page.FileOffset, PageOffsetIn(pageNo));
                    }
                }
            }

            platform::ManualClock clock;
            TZODDiskPageManager pages(memory, clock);
            const OpenResult opened = OpenDatabase(pages, kName, {}, c.multiUser);
            EXPECT_FALSE(opened.NeedsRepair);
            EXPECT_EQ(pages.GetDatabaseHeader().State, kStateConsistent);
            EXPECT_EQ(pages.GetDatabaseHeader().ChangeCounter, changeCounter);
            for (const auto& [pageNo, fill] : model) EXPECT_EQ(PageFill(pages, pageNo), fill) << "page " << pageNo;
            if (!completed) {
                const std::vector<uint8_t> file = memory.Contents(kName);
                for (int32_t pageNo : added) {
                    if (!model.contains(pageNo)) {
                        EXPECT_TRUE(AllZero(file, PageOffsetIn(pageNo), kTestPageSize)) << "page " << pageNo;
                    }
                }
            }
            // The file takes further commits.
            const int32_t more = AddFilledPage(pages, 0xEE);
            pages.ApplyChanges(kSession);
            pages.Close();
            OpenDatabase(pages, kName, {}, c.multiUser);
            EXPECT_EQ(PageFill(pages, more), 0xEE);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(completed);
        EXPECT_GT(cutMidCommit, 0);
        if (c.multiUser) {
            EXPECT_EQ(shortJournals, 0);
        } else {
            EXPECT_GT(shortJournals, 0);
        }
    }
}

} // namespace
} // namespace disk_page_manager_growth_crash_test
} // namespace zod

// Commits that change runs of consecutive pages: the commit reads the
// before-images of such a run for its journal, and writes the run's new
// images, a run in one call each (split when it is long). A commit is cut
// by a simulated power loss at every sync in turn and by an I/O error at
// every read and every write in turn; each time the file must reopen
// holding either every change of the commit (when it returned) or none.
#include "disk_page_manager_test_support.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cerrno>
#include <functional>
#include <map>

namespace zod {
namespace disk_page_manager_commit_runs_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/runs.qdb";

// page number -> fill of its data area
using Model = std::map<int32_t, uint8_t>;

struct RunCase {
    const char* name;
    int32_t pageCount;                         // pages of the committed base
    std::function<bool(int32_t index)> change; // which of them the commit changes
    int32_t added;                             // pages the commit adds
    bool multiUser;
};

const std::vector<RunCase>& Cases() {
    static const std::vector<RunCase> cases = {
        // Longer than one read or write of a run: it goes in pieces.
        {"all of 150 pages", 150, [](int32_t) { return true; }, 0, false},
        {"every other page", 40, [](int32_t i) { return i % 2 == 0; }, 0, false},
        {"runs of three between gaps, with growth", 60, [](int32_t i) { return i % 4 != 3; }, 12, false},
        {"runs of 70 and single pages, multi-user", 100, [](int32_t i) { return i < 70 || i % 9 == 0; }, 5, true},
    };
    return cases;
}

// Changes the case's pages of `base` and adds its new pages, then commits;
// `after` receives the model the commit makes, before the commit runs.
void RunCommit(TZODDiskPageManager& pages, const RunCase& c, const Model& base, Model& after) {
    after = base;
    int32_t index = 0;
    for (const auto& [pageNo, fill] : base) {
        if (c.change(index++)) {
            const uint8_t changed = static_cast<uint8_t>(fill ^ 0xA5);
            ChangePage(pages, pageNo, changed);
            after[pageNo] = changed;
        }
    }
    for (int32_t i = 0; i < c.added; ++i) after[AddFilledPage(pages, static_cast<uint8_t>(0xE0 + i))] = 0xE0 + i;
    pages.ApplyChanges(kSession);
}

void ExpectHolds(platform::FileSystem& files, const Model& model, bool multiUser) {
    platform::ManualClock clock;
    TZODDiskPageManager pages(files, clock);
    const OpenResult opened = OpenDatabase(pages, kName, {}, multiUser);
    EXPECT_FALSE(opened.NeedsRepair);
    EXPECT_EQ(pages.GetDatabaseHeader().State, kStateConsistent);
    for (const auto& [pageNo, fill] : model) {
        EXPECT_EQ(PageFill(pages, pageNo), fill) << "page " << pageNo;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(CommitRunsTest, ACommitOfPageRunsWritesEveryPage) {
    for (const RunCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        platform::MemoryFileSystem memory;
        const Model base = CreateFilledPages(memory, kName, c.pageCount);
        Model after;
        {
            platform::ManualClock clock;
            TZODDiskPageManager pages(memory, clock);
            OpenDatabase(pages, kName, {}, c.multiUser);
            RunCommit(pages, c, base, after);
        }
        ExpectHolds(memory, after, c.multiUser);
    }
}

TEST(CommitRunsTest, APowerLossAtAnySyncKeepsAllOrNothingOfTheCommit) {
    for (const RunCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        bool completed = false;
        for (uint64_t crashAt = 1; !completed && crashAt < 20; ++crashAt) {
            SCOPED_TRACE(crashAt);
            platform::MemoryFileSystem memory;
            const Model base = CreateFilledPages(memory, kName, c.pageCount);
            platform::FaultInjectingFileSystem faults(memory);
            Model after;
            {
                platform::ManualClock clock;
                TZODDiskPageManager pages(faults, clock);
                OpenDatabase(pages, kName, {}, c.multiUser);
                faults.CrashAtSync(crashAt);
                try {
                    RunCommit(pages, c, base, after);
                    completed = true;
                } catch (const platform::ESimulatedCrash&) {
                }
            }
            ExpectHolds(memory, completed ? after : base, c.multiUser);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(completed);
    }
}

TEST(CommitRunsTest, AnIOErrorAtAnyReadOrWriteKeepsAllOrNothingOfTheCommit) {
    struct Kind {
        const char* name;
        platform::FileCall call;
    };
    for (const Kind kind : {Kind{"read", platform::FileCall::Read}, Kind{"write", platform::FileCall::Write}}) {
        for (const RunCase& c : Cases()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            bool completed = false;
            int32_t failures = 0;
            for (uint64_t failAt = 1; !completed && failAt < 2000; ++failAt) {
                SCOPED_TRACE(failAt);
                platform::MemoryFileSystem memory;
                const Model base = CreateFilledPages(memory, kName, c.pageCount);
                platform::FaultInjectingFileSystem faults(memory);
                Model after;
                {
                    platform::ManualClock clock;
                    TZODDiskPageManager pages(faults, clock);
                    OpenDatabase(pages, kName, {}, c.multiUser);
                    // Several in a row, so that the retries of the file
                    // layer and of a multi-user read fail too.
                    faults.FailCall(kind.call, failAt, EIO, 8);
                    try {
                        RunCommit(pages, c, base, after);
                        completed = true;
                    } catch (const EZODException&) {
                        ++failures;
                    }
                    faults.ClearFaults();
                }
                ExpectHolds(memory, completed ? after : base, c.multiUser);
                if (::testing::Test::HasFailure()) return;
            }
            EXPECT_TRUE(completed);
            EXPECT_GT(failures, 0);
        }
    }
}

} // namespace
} // namespace disk_page_manager_commit_runs_test
} // namespace zod

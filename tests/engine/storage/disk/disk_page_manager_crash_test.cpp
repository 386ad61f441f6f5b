// Crash safety of commits: a workload of commits is cut by a simulated
// power loss at every sync point in turn (the writes never synced are lost),
// and by an I/O error at every read, write and sync in turn; each time the
// file must reopen without repair and hold exactly the commits that
// returned. A commit that dies after part of it reached the disk is rolled
// back from its journal, at Open or by another manager that takes the
// header lock afterwards.
#include "disk_page_manager_test_support.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <cerrno>
#include <memory>
#include <ostream>
#include <set>

namespace zod {
namespace disk_page_manager_crash_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/crash.qdb";

// The committed contents the file must hold: page number -> fill.
using Model = std::map<int32_t, uint8_t>;

struct Base {
    Model model;
    int32_t changeCounter = 0;
};

// A database of six committed pages, written straight to `files`.
Base MakeBase(platform::FileSystem& files, const TZODPassword& password) {
    platform::ManualClock clock;
    TZODDiskPageManager pages(files, clock);
    pages.Create(kName, password, kTestPageSize, kTestExtent);
    Base base;
    for (uint8_t fill = 1; fill <= 6; ++fill) base.model[AddFilledPage(pages, fill)] = fill;
    pages.ApplyChanges(kSession);
    base.changeCounter = pages.GetDatabaseHeader().ChangeCounter;
    return base;
}

// Four commits: changes, additions that grow the file, frees that shrink it
// again. `model` follows every commit that returns; `commits` counts them.
void RunWorkload(TZODDiskPageManager& pages, Model& model, int32_t& commits) {
    auto commit = [&](Model next) {
        pages.ApplyChanges(kSession);
        model = std::move(next);
        ++commits;
    };
    Model next = model;
    const int32_t first = model.begin()->first;
    ChangePage(pages, first, 0x51);
    next[first] = 0x51;
    for (uint8_t fill = 0x61; fill <= 0x62; ++fill) next[AddFilledPage(pages, fill)] = fill;
    commit(next);

    const int32_t second = std::next(model.begin())->first;
    pages.FreePage(kSession, second);
    next.erase(second);
    const int32_t third = std::next(model.begin(), 2)->first;
    ChangePage(pages, third, 0x52);
    next[third] = 0x52;
    pages.GetNextObjectID();
    commit(next);

    std::vector<int32_t> grown;
    for (uint8_t fill = 0x70; fill < 0x70 + 20; ++fill) {
        grown.push_back(AddFilledPage(pages, fill));
        next[grown.back()] = fill;
    }
    ChangePage(pages, first, 0x53);
    next[first] = 0x53;
    commit(next);

    for (int32_t pageNo : grown) {
        pages.FreePage(kSession, pageNo);
        next.erase(pageNo);
    }
    commit(next);
}

// Opens the file as a crash or failure left it and checks it against
// `model`; then commits once more and checks that the file still works.
void CheckRecovered(platform::FileSystem& files, const TZODPassword& password, const Model& model,
                    int32_t changeCounter) {
    platform::ManualClock clock;
    TZODDiskPageManager pages(files, clock);
    const OpenResult opened = OpenDatabase(pages, kName, password);
    EXPECT_FALSE(opened.NeedsRepair);
    EXPECT_EQ(pages.GetDatabaseHeader().State, kStateConsistent);
    EXPECT_EQ(pages.GetDatabaseHeader().ChangeCounter, changeCounter);
    for (const auto& [pageNo, fill] : model) {
        EXPECT_EQ(PageFill(pages, pageNo), fill) << "page " << pageNo;
        EXPECT_TRUE(pages.FreeSpace()->IsPageInUse(pageNo)) << "page " << pageNo;
    }
    const int32_t added = AddFilledPage(pages, 0xEE);
    EXPECT_EQ(model.count(added), 0u);
    ChangePage(pages, model.begin()->first, 0xEF);
    pages.ApplyChanges(kSession);
    pages.Close();
    OpenDatabase(pages, kName, password);
    EXPECT_EQ(PageFill(pages, added), 0xEE);
    EXPECT_EQ(PageFill(pages, model.begin()->first), 0xEF);
}

uint8_t StoredState(platform::MemoryFileSystem& files) { return files.Contents(kName)[42]; }

// Each run: the password (none, or one algorithm) and multi-user mode.
struct CrashConfig {
    TZODPassword password;
    bool multiUser = false;
};

void PrintTo(const CrashConfig& config, std::ostream* out) {
    *out << (config.password.IsEncrypted() ? "algorithm " + std::to_string(config.password.Algorithm) : "plain")
         << (config.multiUser ? ", multi-user" : ", single-user");
}

class CommitCrashTest : public ::testing::TestWithParam<CrashConfig> {};

TEST_P(CommitCrashTest, APowerLossAtAnySyncKeepsExactlyTheReturnedCommits) {
    int32_t midCommitCrashes = 0;
    bool completed = false;
    for (uint64_t crashAt = 1; !completed && crashAt < 200; ++crashAt) {
        SCOPED_TRACE(crashAt);
        platform::MemoryFileSystem memory;
        Base base = MakeBase(memory, GetParam().password);
        platform::FaultInjectingFileSystem faults(memory);
        Model model = base.model;
        int32_t commits = 0;
        {
            platform::ManualClock clock;
            TZODDiskPageManager pages(faults, clock);
            OpenDatabase(pages, kName, GetParam().password, GetParam().multiUser);
            faults.CrashAtSync(crashAt);
            try {
                RunWorkload(pages, model, commits);
                completed = true;
            } catch (const platform::ESimulatedCrash&) {
            }
        }
        if (!completed && StoredState(memory) == kStateCommitting) ++midCommitCrashes;
        CheckRecovered(memory, GetParam().password, model, base.changeCounter + commits);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(completed);
    // Some crashes left a commit half on disk, which only the journal undid.
    EXPECT_GT(midCommitCrashes, 0);
}

INSTANTIATE_TEST_SUITE_P(PlainEncryptedMultiUser, CommitCrashTest,
                         ::testing::Values(CrashConfig{{}, false}, CrashConfig{{"crash", 5}, false},
                                           CrashConfig{{}, true}, CrashConfig{{"crash", 2}, true}));

// An I/O error at the nth call of a kind, repeated so that the file layer's
// one retry fails too.
struct FailureKind {
    const char* name;
    platform::FileCall call;
};

TEST(CommitFailureTest, AnIOErrorAnywhereLeavesTheLastCommit) {
    const std::vector<FailureKind> kinds = {
        {"read", platform::FileCall::Read},
        {"write", platform::FileCall::Write},
        {"sync", platform::FileCall::Sync},
        {"size", platform::FileCall::SetSize},
    };
    for (const FailureKind& kind : kinds) {
        bool completed = false;
        int32_t failures = 0;
        for (uint64_t failAt = 1; !completed && failAt < 1000; ++failAt) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(failAt));
            platform::MemoryFileSystem memory;
            Base base = MakeBase(memory, {});
            platform::FaultInjectingFileSystem faults(memory);
            Model model = base.model;
            int32_t commits = 0;
            {
                platform::ManualClock clock;
                TZODDiskPageManager pages(faults, clock);
                OpenDatabase(pages, kName);
                faults.FailCall(kind.call, failAt, EIO, 2);
                try {
                    RunWorkload(pages, model, commits);
                    completed = true;
                } catch (const EZODException&) {
                    ++failures;
                }
                faults.ClearFaults();
            }
            CheckRecovered(memory, {}, model, base.changeCounter + commits);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(completed) << kind.name;
        EXPECT_GT(failures, 0) << kind.name;
    }
}

TEST(CommitFailureTest, AnotherManagerRollsBackACommitThatDiedHalfWritten) {
    // A commit whose page writes and whose own rollback all fail leaves
    // State 1 and a hot journal; the other manager, taking the header lock,
    // must undo it before it reads anything.
    bool exercised = false;
    for (uint64_t failAt = 1; !exercised && failAt < 100; ++failAt) {
        SCOPED_TRACE(failAt);
        platform::MemoryFileSystem memory;
        Base base = MakeBase(memory, {});
        platform::FaultInjectingFileSystem faults(memory);
        platform::ManualClock clock;
        TZODDiskPageManager dying(faults, clock);
        TZODDiskPageManager other(memory, clock);
        OpenDatabase(dying, kName, {}, true);
        OpenDatabase(other, kName, {}, true);
        const int32_t pageNo = base.model.begin()->first;
        EXPECT_EQ(PageFill(other, pageNo), base.model.begin()->second);
        ChangePage(dying, pageNo, 0x99);
        AddFilledPage(dying, 0x98);
        faults.FailCall(platform::FileCall::Write, failAt, EIO, 100000);
        EXPECT_NE(NativeCodeOf([&] { dying.ApplyChanges(kSession); }), 0);
        faults.ClearFaults();
        if (StoredState(memory) != kStateCommitting) continue;
        exercised = true;
        ASSERT_EQ(dying.HeaderLockCount(), 0);
        EXPECT_GT(other.GetTotalPageCount(), base.model.rbegin()->first); // reads under the lock
        EXPECT_EQ(other.GetDatabaseHeader().State, kStateConsistent);
        EXPECT_EQ(StoredState(memory), kStateConsistent);
        EXPECT_EQ(other.GetDatabaseHeader().ChangeCounter, base.changeCounter);
        for (const auto& [page, fill] : base.model) EXPECT_EQ(PageFill(other, page), fill);
    }
    EXPECT_TRUE(exercised);
}

TEST(CommitFailureTest, AReadOnlyOpenerReportsAHotJournalAndChangesNothing) {
    platform::MemoryFileSystem memory;
    Base base = MakeBase(memory, {});
    {
        platform::FaultInjectingFileSystem faults(memory);
        platform::ManualClock clock;
        TZODDiskPageManager pages(faults, clock);
        OpenDatabase(pages, kName);
        ChangePage(pages, base.model.begin()->first, 0x99);
        // Journal synced, then the world stops at the database's sync.
        faults.CrashAtSync(2);
        EXPECT_THROW(pages.ApplyChanges(kSession), platform::ESimulatedCrash);
    }
    const std::vector<uint8_t> before = memory.Contents(kName);
    platform::ManualClock clock;
    TZODDiskPageManager reader(memory, clock);
    const OpenResult opened = OpenDatabase(reader, kName, {}, false, false, true);
    EXPECT_TRUE(opened.ReadOnly);
    EXPECT_TRUE(opened.NeedsRepair);
    reader.Close();
    EXPECT_EQ(memory.Contents(kName), before);
    CheckRecovered(memory, {}, base.model, base.changeCounter);
}

} // namespace
} // namespace disk_page_manager_crash_test
} // namespace zod

namespace zod {
namespace disk_page_manager_crash_test {
namespace {

using namespace disk_test;

TEST(AllocationRecoveryTest, AHeaderThatLostAnAllocationIsRaisedToTheMap) {
    // The map pages of an allocation reached the disk, its header write did
    // not: the pages it took must not be handed out again.
    platform::MemoryFileSystem memory;
    platform::ManualClock clock;
    Base base = MakeBase(memory, {});
    std::vector<uint8_t> staleHeader = memory.Contents(kName);
    staleHeader.resize(76);
    int32_t lost = -1;
    {
        TZODDiskPageManager pages(memory, clock);
        OpenDatabase(pages, kName);
        // Fill the file to its last page, so that the next allocation must
        // grow it.
        const int32_t staleTotal = LoadLE<int32_t>(staleHeader.data() + 30);
        while (lost < staleTotal - 1) lost = AddFilledPage(pages, 0x30);
        ASSERT_EQ(pages.GetDatabaseHeader().TotalPageCount, staleTotal);
        ASSERT_GT(lost, base.model.rbegin()->first);
        // The process ends without committing or cancelling; then the header
        // write is lost. Later allocations grow the file, where the manager
        // would otherwise take LastUsedPageNo + 1 again.
        pages.Close();
    }
    {
        auto file = memory.Open(kName, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        file->WriteAt(staleHeader.data(), 76, 0);
        file->Close();
    }
    TZODDiskPageManager pages(memory, clock);
    OpenDatabase(pages, kName);
    std::set<int32_t> handedOut;
    for (int i = 0; i < 30; ++i) {
        const int32_t pageNo = AddFilledPage(pages, 0x40);
        EXPECT_GT(pageNo, lost) << "page " << pageNo << " was taken before the crash";
        EXPECT_TRUE(handedOut.insert(pageNo).second);
    }
    pages.ApplyChanges(kSession);
    for (const auto& [pageNo, fill] : base.model) EXPECT_EQ(PageFill(pages, pageNo), fill);
}

} // namespace
} // namespace disk_page_manager_crash_test
} // namespace zod

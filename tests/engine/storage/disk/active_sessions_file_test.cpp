// The active sessions file over the fake page store: connection slots taken
// by this process and by other fake processes, all slots held, single-user
// files and single-user access to a multi-user file, and the wait for a file
// lock that never comes (on a clock that does not wait).
#include "engine/storage/disk/active_sessions_file.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "tests/engine/storage/disk/direct_map_page_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace zod {
namespace active_sessions_file_test {
namespace {

using zod::testing::DirectMapPageManager;
using zod::testing::FakeProcessAccess;
using zod::testing::LockedByte;
using zod::testing::NativeErrorOf;

constexpr int32_t kSlots = 3;

class ActiveSessionsFileTest : public ::testing::Test {
protected:
    ActiveSessionsFileTest() {
        pm.SetMultiUser(true);
        TZODActiveSessionsFile creator(pm, pm, clock);
        start = creator.CreateSessionsFile(kSlots);
        EXPECT_EQ(creator.SlotCount(), kSlots);
        EXPECT_FALSE(creator.IsOpen());
        pm.ApplyChanges(TZODPageManager::SystemSessionID);
    }

    // A sessions file opened through `direct`.
    std::unique_ptr<TZODActiveSessionsFile> Open(TZODDirectPageAccess& direct) {
        auto file = std::make_unique<TZODActiveSessionsFile>(pm, direct, clock);
        file->OpenSessionsFile(start);
        return file;
    }
    // The page byte of slot `slot`: the 10-byte header comes first.
    LockedByte SlotByte(int32_t slot) const { return {start, 40 + 10 + slot}; }

    DirectMapPageManager pm;
    platform::ManualClock clock;
    int32_t start = -1;
};

TEST_F(ActiveSessionsFileTest, ConnectionsOfOneProcessTakeTheNextFreeSlot) {
    auto first = Open(pm);
    auto second = Open(pm);
    EXPECT_EQ(first->SlotCount(), kSlots); // not the 14 bytes the page offers
    EXPECT_EQ(first->Connect(), 0);
    EXPECT_EQ(second->Connect(), 1);
    EXPECT_EQ(pm.ownLocks, (std::set<LockedByte>{SlotByte(0), SlotByte(1)})); // the file lock is free again
    first->Disconnect(0);
    EXPECT_EQ(first->Connect(), 0);
    EXPECT_EQ(second->Connect(), 2);
    EXPECT_EQ(NativeErrorOf([&] { second->Connect(); }), kErrSessionsNoFreeSlot);
    EXPECT_EQ(clock.Sleeps(), 0u);
}

TEST_F(ActiveSessionsFileTest, AllSlotsHeldByOtherProcessesRefuseTheConnection) {
    std::vector<std::unique_ptr<FakeProcessAccess>> processes;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        processes.push_back(std::make_unique<FakeProcessAccess>(pm.Disk()));
        EXPECT_EQ(Open(*processes.back())->Connect(), slot);
    }
    auto mine = Open(pm);
    try {
        mine->Connect();
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrSessionsNoFreeSlot);
        EXPECT_NE(std::string(e.what()).find("Cannot connect session. Maximum connections quantity exceeded or "
                                             "database is open in single-user mode"),
                  std::string::npos);
    }
    EXPECT_TRUE(pm.ownLocks.empty()); // the file lock was given back
    EXPECT_FALSE(mine->LockAllSlots());

    // A process that ends frees its slot.
    processes[1].reset();
    EXPECT_EQ(mine->Connect(), 1);
}

TEST_F(ActiveSessionsFileTest, AllSlotsAreTakenOnlyWhenNobodyIsConnected) {
    FakeProcessAccess other(pm.Disk());
    auto theirs = Open(other);
    auto mine = Open(pm);
    ASSERT_EQ(theirs->Connect(), 0);
    EXPECT_FALSE(mine->LockAllSlots());
    EXPECT_TRUE(pm.ownLocks.empty());
    theirs->Disconnect(0);

    EXPECT_TRUE(mine->LockAllSlots());
    EXPECT_EQ(pm.ownLocks, (std::set<LockedByte>{SlotByte(0), SlotByte(1), SlotByte(2)}));
    EXPECT_EQ(NativeErrorOf([&] { theirs->Connect(); }), kErrSessionsNoFreeSlot);
    EXPECT_FALSE(theirs->LockAllSlots());
    mine->UnlockAllSlots();
    EXPECT_TRUE(pm.ownLocks.empty());
    mine->UnlockAllSlots(); // releasing free slots is no error
    EXPECT_EQ(theirs->Connect(), 0);
}

TEST_F(ActiveSessionsFileTest, SingleUserFilesConnectAsSlotZeroWithoutLocks) {
    auto file = Open(pm);
    pm.SetMultiUser(false);
    EXPECT_EQ(file->Connect(), 0);
    EXPECT_EQ(file->Connect(), 0);
    file->Disconnect(0);
    EXPECT_TRUE(pm.ownLocks.empty());
}

TEST_F(ActiveSessionsFileTest, DisconnectOfASlotNotHeldFails) {
    auto file = Open(pm);
    EXPECT_EQ(NativeErrorOf([&] { file->Disconnect(1); }), kErrSessionsDisconnect);
    EXPECT_EQ(NativeErrorOf([&] { file->Disconnect(kSlots); }), kErrSessionsDisconnect);
    EXPECT_TRUE(pm.ownLocks.empty()); // the file lock was given back
}

TEST_F(ActiveSessionsFileTest, ConnectGoesOnWhenTheFileLockNeverComes) {
    auto file = Open(pm);
    pm.foreignLocks.insert({start, 0});
    EXPECT_EQ(file->Connect(), 0);
    EXPECT_EQ(clock.ElapsedMilliseconds(), uint64_t{kLockRetryTries} * kLockRetrySleepMs);
    // Nothing is released that was not taken, so nothing fails.
    EXPECT_EQ(pm.ownLocks, std::set<LockedByte>{SlotByte(0)});
}

TEST_F(ActiveSessionsFileTest, ClosedFileRefusesItsOperations) {
    TZODActiveSessionsFile file(pm, pm, clock);
    EXPECT_EQ(NativeErrorOf([&] { file.Connect(); }), kErrDirectFileClosed);
    EXPECT_EQ(NativeErrorOf([&] { file.LockAllSlots(); }), kErrDirectFileClosed);
    file.OpenSessionsFile(start);
    file.CloseSessionsFile();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(NativeErrorOf([&] { file.UnlockAllSlots(); }), kErrDirectFileClosed);
}

} // namespace
} // namespace active_sessions_file_test
} // namespace zod

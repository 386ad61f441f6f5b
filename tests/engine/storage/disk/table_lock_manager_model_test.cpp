// Random lock traffic of three connections (two in one process, one in a
// second fake process) on two tables, with short waits on a clock that does
// not wait, checked after every step against what must always hold
// between the connections' lists and the locks file:
// 1. a list record is Physical exactly when its connection's process holds
//    the record's byte (type 6: the locks file's file lock), and no process
//    holds a byte of another process's slot;
// 2. a record that is not Physical is covered by another record of its
//    list on the same table;
// 3. locks that different connections hold on one table are compatible,
//    but for a transaction-write lock taken with IgnoreEditLocks next to
//    others' edit locks;
// 4. between operations the file lock is held only for an exclusive lock.
#include "engine/storage/disk/internal_direct_file.h"
#include "engine/storage/disk/table_lock_manager.h"
#include "engine/storage/disk/table_lock_types.h"
#include "engine/storage/disk/table_locks_file.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/disk/direct_map_page_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace zod {
namespace table_lock_manager_model_test {
namespace {

using zod::testing::DirectMapPageManager;
using zod::testing::FakeProcessAccess;
using zod::testing::LockedByte;

constexpr int32_t kSlots = 3;
constexpr int32_t kTables = 2;

class LockTraffic {
public:
    LockTraffic()
        : other_(pm_.Disk()), managerA_(kSlots, pm_, pm_, false, clock_),
          managerB_(kSlots, pm_, other_, false, clock_) {
        for (int32_t t = 0; t < kTables; ++t) {
            TZODTableLocksFile creator(pm_, pm_);
            tables_[t] = creator.CreateLocksFile(kSlots);
            pm_.ApplyChanges(TZODPageManager::SystemSessionID);
            filesA_[t] = std::make_unique<TZODTableLocksFile>(pm_, pm_);
            filesA_[t]->OpenLocksFile(tables_[t]);
            filesB_[t] = std::make_unique<TZODTableLocksFile>(pm_, other_);
            filesB_[t]->OpenLocksFile(tables_[t]);
            TZODInternalDBDirectAccessFile file(pm_, pm_, ptTableLocks);
            file.Open(tables_[t]);
            pages_[t] = file.PageNos();
        }
    }

    // Slots 0 and 1 belong to the first process, slot 2 to the second.
    TZODDatabaseTableLockManager& Manager(int32_t slot) { return slot < 2 ? managerA_ : managerB_; }
    TZODTableLocksFile& File(int32_t slot, int32_t t) { return slot < 2 ? *filesA_[t] : *filesB_[t]; }
    const std::set<LockedByte>& Locks(int32_t slot) const { return slot < 2 ? pm_.ownLocks : other_.ownLocks; }

    void Step(std::mt19937& random) {
        const int32_t slot = static_cast<int32_t>(random() % kSlots);
        const int32_t t = static_cast<int32_t>(random() % kTables);
        TZODDatabaseTableLockManager& manager = Manager(slot);
        TZODTableLocksFile& file = File(slot, t);
        const TZODRecordID record = TZODRecordID::Make(static_cast<int32_t>(random() % 3), 0);
        const auto& locks = manager.LockList(slot).Locks();
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {
            const uint8_t types[] = {ltOpen, ltRead, ltEdit, ltTransactionWrite, ltWrite, ltExclusive};
            const uint8_t type = types[random() % 6];
            manager.LockTable(slot, type, random() % 2 == 0, false, 4, 1 + static_cast<int32_t>(random() % 2), file);
            break;
        }
        case 3:
        case 4:
            if (!locks.empty()) {
                const TZODTableLock lock = locks[random() % locks.size()];
                if (lock.LockType == ltRecord) break;
                EXPECT_TRUE(manager.UnlockTable(slot, lock.LockType, random() % 3 == 0, false,
                                                File(slot, TableIndex(lock.LocksID))));
            }
            break;
        case 5:
            if (manager.LockList(slot).HasLock(ltRecord, tables_[t])) {
                EXPECT_TRUE(manager.UnlockRecord(slot, file, record));
            } else {
                manager.LockRecord(slot, file, 4, 2, record);
            }
            break;
        case 6:
            manager.AcquireCommitLocks(slot);
            break;
        case 7:
            manager.ReleaseTransactionLocks(slot);
            break;
        }
    }

    void CheckInvariants() {
        for (int32_t t = 0; t < kTables; ++t) {
            const int32_t table = tables_[t];
            bool exclusiveA = false;
            bool exclusiveB = false;
            for (int32_t slot = 0; slot < kSlots; ++slot) {
                SCOPED_TRACE(::testing::Message() << "table " << t << ", slot " << slot);
                const TZODTableLockList& list = Manager(slot).LockList(slot);
                EXPECT_TRUE(Manager(slot == 2 ? 0 : 2).LockList(slot).Empty()); // the other process's list
                for (uint8_t type = 0; type < ltExclusive; ++type) {
                    const LockedByte byte = ByteAt(t, type * kSlots + slot);
                    const TZODTableLock* lock = list.Find(type, table);
                    EXPECT_EQ(Locks(slot).count(byte) != 0, lock != nullptr && lock->Physical) << int{type};
                    EXPECT_EQ(Locks(slot == 2 ? 0 : 2).count(byte), 0u) << int{type};
                }
                const TZODTableLock* exclusive = list.Find(ltExclusive, table);
                if (exclusive != nullptr) {
                    EXPECT_TRUE(exclusive->Physical);
                    (slot < 2 ? exclusiveA : exclusiveB) = true;
                }
                for (const TZODTableLock& lock : list.Locks()) {
                    if (lock.LocksID != table || lock.Physical) continue;
                    EXPECT_TRUE(list.HasCoveringLock(lock.LockType, table)) << "uncovered " << int{lock.LockType};
                }
                for (int32_t otherSlot = slot + 1; otherSlot < kSlots; ++otherSlot) {
                    for (const TZODTableLock& mine : list.Locks()) {
                        for (const TZODTableLock& theirs : Manager(otherSlot).LockList(otherSlot).Locks()) {
                            if (mine.LocksID != table || theirs.LocksID != table) continue;
                            EXPECT_TRUE(Compatible(mine, theirs))
                                << int{mine.LockType} << " of slot " << slot << " and " << int{theirs.LockType}
                                << " of slot " << otherSlot;
                        }
                    }
                }
            }
            EXPECT_EQ(pm_.ownLocks.count({table, 0}) != 0, exclusiveA);
            EXPECT_EQ(other_.ownLocks.count({table, 0}) != 0, exclusiveB);
        }
    }

    void ReleaseAll() {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            while (!Manager(slot).LockList(slot).Empty()) {
                const TZODTableLock lock = Manager(slot).LockList(slot).Locks().back();
                TZODTableLocksFile& file = File(slot, TableIndex(lock.LocksID));
                if (lock.LockType == ltRecord) {
                    ASSERT_TRUE(Manager(slot).UnlockRecord(slot, file, lock.RecordID));
                } else {
                    ASSERT_TRUE(Manager(slot).UnlockTable(slot, lock.LockType, true, false, file));
                }
            }
        }
        managerA_.CheckNoLocks();
        managerB_.CheckNoLocks();
    }

    bool NoBytesHeld() const { return pm_.ownLocks.empty() && other_.ownLocks.empty(); }

private:
    static bool Compatible(const TZODTableLock& a, const TZODTableLock& b) {
        if (TableLocksCompatible(a.LockType, b.LockType)) return true;
        const auto passes = [](const TZODTableLock& write, const TZODTableLock& edit) {
            return write.LockType == ltTransactionWrite && write.IgnoreEditLocks && edit.LockType == ltEdit;
        };
        return passes(a, b) || passes(b, a);
    }
    int32_t TableIndex(int32_t locksID) const { return locksID == tables_[0] ? 0 : 1; }
    LockedByte ByteAt(int32_t t, int32_t position) const {
        return {pages_[t].at(static_cast<size_t>((position + 10) / 24)), 40 + (position + 10) % 24};
    }

    DirectMapPageManager pm_;
    FakeProcessAccess other_;
    platform::ManualClock clock_;
    TZODDatabaseTableLockManager managerA_;
    TZODDatabaseTableLockManager managerB_;
    std::array<int32_t, kTables> tables_{};
    std::array<std::unique_ptr<TZODTableLocksFile>, kTables> filesA_;
    std::array<std::unique_ptr<TZODTableLocksFile>, kTables> filesB_;
    std::array<std::vector<int32_t>, kTables> pages_;
};

TEST(TableLockManagerModelTest, RandomTrafficKeepsListsAndFileInStep) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        LockTraffic traffic;
        for (int step = 0; step < 300; ++step) {
            traffic.Step(random);
            traffic.CheckInvariants();
            if (::testing::Test::HasFailure()) return;
        }
        traffic.ReleaseAll();
        EXPECT_TRUE(traffic.NoBytesHeld());
    }
}

} // namespace
} // namespace table_lock_manager_model_test
} // namespace zod

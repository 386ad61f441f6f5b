// One connection's lock list: counting of repeated grants, removal with and
// without force, covering across the types of one table only, the put-back
// of a failed release that never makes a second record, and the check that
// replaces an error from the destructor.
#include "engine/storage/disk/table_lock_errors.h"
#include "engine/storage/disk/table_lock_list.h"
#include "engine/storage/disk/table_lock_types.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

namespace zod {
namespace table_lock_list_test {
namespace {

using zod::testing::NativeErrorOf;

constexpr int32_t kTableA = 7;
constexpr int32_t kTableB = 9;

TEST(TableLockListTest, RepeatedGrantsCountAndOnlyTheLastReleaseReportsTheByte) {
    TZODTableLockList list;
    list.AddLock(ltRead, kTableA, true, false);
    list.AddLock(ltRead, kTableA, false, true); // only counts; fields stay
    ASSERT_EQ(list.Locks().size(), 1u);
    EXPECT_EQ(list.Locks()[0].Count, 2);
    EXPECT_TRUE(list.Locks()[0].Physical);
    EXPECT_FALSE(list.Locks()[0].IgnoreEditLocks);

    EXPECT_FALSE(list.RemoveLock(ltRead, kTableA, false)); // one grant left
    EXPECT_TRUE(list.HasLock(ltRead, kTableA));
    EXPECT_TRUE(list.RemoveLock(ltRead, kTableA, false));
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(NativeErrorOf([&] { list.RemoveLock(ltRead, kTableA, false); }), kErrTableLockNotFound);
}

TEST(TableLockListTest, ForcedRemovalEndsEveryGrant) {
    TZODTableLockList list;
    for (int i = 0; i < 3; ++i) list.AddLock(ltWrite, kTableA, true, false);
    list.AddLock(ltOpen, kTableA, false, true);
    EXPECT_TRUE(list.RemoveLock(ltWrite, kTableA, true));
    EXPECT_FALSE(list.HasLock(ltWrite, kTableA));
    EXPECT_FALSE(list.RemoveLock(ltOpen, kTableA, true)); // was not physical
    EXPECT_TRUE(list.Empty());
}

TEST(TableLockListTest, CoveringLooksAtOtherTypesOfTheSameTable) {
    TZODTableLockList list;
    list.AddLock(ltWrite, kTableA, true, false);
    EXPECT_TRUE(list.HasCoveringLock(ltRead, kTableA));
    EXPECT_FALSE(list.HasCoveringLock(ltRead, kTableB));
    EXPECT_FALSE(list.HasCoveringLock(ltTransactionWrite, kTableA));
    // The record itself does not count as its own cover.
    EXPECT_FALSE(list.HasCoveringLock(ltWrite, kTableA));
    list.AddLock(ltExclusive, kTableB, true, false);
    EXPECT_TRUE(list.HasCoveringLock(ltWrite, kTableB));

    list.AddLock(ltTransactionWrite, kTableB, false, true);
    EXPECT_TRUE(list.HasLockWithIgnore(ltTransactionWrite, kTableB, true));
    EXPECT_FALSE(list.HasLockWithIgnore(ltTransactionWrite, kTableB, false));
    EXPECT_FALSE(list.HasLockWithIgnore(ltTransactionWrite, kTableA, true));
}

TEST(TableLockListTest, PuttingBackAFailedReleaseNeverDuplicatesARecord) {
    TZODTableLockList list;
    list.AddLock(ltRead, kTableA, true, false);
    list.AddLock(ltRead, kTableA, true, false);
    const TZODTableLock taken = *list.Find(ltRead, kTableA);
    EXPECT_TRUE(list.RemoveLock(ltRead, kTableA, true));

    // Put back into an empty place: the record as it was.
    list.RestoreLock(taken);
    ASSERT_EQ(list.Locks().size(), 1u);
    EXPECT_EQ(list.Locks()[0].Count, 2);
    EXPECT_TRUE(list.Locks()[0].Physical);

    // Put back while the lock was granted again meanwhile: merged.
    list.RestoreLock(taken);
    ASSERT_EQ(list.Locks().size(), 1u);
    EXPECT_EQ(list.Locks()[0].Count, 4);
}

TEST(TableLockListTest, CheckEmptyReportsLocksStillHeld) {
    TZODTableLockList list;
    EXPECT_EQ(NativeErrorOf([&] { list.CheckEmpty(); }), 0);
    list.AddLock(ltOpen, kTableA, true, false);
    EXPECT_EQ(NativeErrorOf([&] { list.CheckEmpty(); }), kErrTableLocksStillExist);
    // Destroying a list that still holds locks raises nothing.
}

} // namespace
} // namespace table_lock_list_test
} // namespace zod

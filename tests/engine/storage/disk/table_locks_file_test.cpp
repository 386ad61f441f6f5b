// A table's locks file over the fake page store (64-byte pages, 24 data
// bytes): where each lock byte and locked record identifier lies, what
// another process's bytes mean to CanLock and the record queries, the slot
// count of a one-page file, and the errors of a closed object or a slot
// outside the file.
#include "engine/storage/disk/internal_direct_file.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/table_lock_errors.h"
#include "engine/storage/disk/table_lock_types.h"
#include "engine/storage/disk/table_locks_file.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/disk/direct_map_page_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace zod {
namespace table_locks_file_test {
namespace {

using zod::testing::DirectMapPageManager;
using zod::testing::FakeProcessAccess;
using zod::testing::LockedByte;
using zod::testing::NativeErrorOf;

constexpr int32_t kSlots = 3; // 36 bytes: two pages

int32_t MakeLocksFile(DirectMapPageManager& pm, int32_t slots = kSlots) {
    TZODTableLocksFile creator(pm, pm);
    const int32_t id = creator.CreateLocksFile(slots);
    pm.ApplyChanges(TZODPageManager::SystemSessionID);
    return id;
}

// The page byte of file position `position` (10 header bytes first, 24 data
// bytes per page after the 40-byte page header).
LockedByte ByteAt(DirectMapPageManager& pm, int32_t locksID, int32_t position) {
    TZODInternalDBDirectAccessFile file(pm, pm, ptTableLocks);
    file.Open(locksID);
    return {file.PageNos().at(static_cast<size_t>((position + 10) / 24)), 40 + (position + 10) % 24};
}

TEST(TableLocksFileTest, LockBytesLieAtTypeTimesSlotsPlusSlot) {
    DirectMapPageManager pm;
    const int32_t id = MakeLocksFile(pm);
    TZODTableLocksFile file(pm, pm);
    file.OpenLocksFile(id);
    EXPECT_EQ(file.GetLocksID(), id);
    EXPECT_EQ(file.SlotCount(), kSlots);

    struct Case {
        int32_t slot;
        uint8_t type;
        int32_t position;
    };
    const Case cases[] = {{0, ltOpen, 0}, {2, ltRead, 5}, {1, ltWrite, 13}, {2, ltRecord, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const LockedByte byte = ByteAt(pm, id, c.position);
        EXPECT_TRUE(file.SetLockByte(c.slot, c.type));
        EXPECT_EQ(pm.ownLocks, std::set<LockedByte>{byte});
        EXPECT_FALSE(file.SetLockByte(c.slot, c.type)); // held already
        EXPECT_TRUE(file.ClearLockByte(c.slot, c.type));
        EXPECT_FALSE(file.ClearLockByte(c.slot, c.type));
        EXPECT_TRUE(pm.ownLocks.empty());
    }
    // The exclusive type has no byte.
    EXPECT_FALSE(file.SetLockByte(0, ltExclusive));
    EXPECT_FALSE(file.ClearLockByte(0, ltExclusive));
    EXPECT_FALSE(file.IsTypeHeldByOthers(0, ltExclusive));
    EXPECT_TRUE(pm.ownLocks.empty());

    // The file lock is the first byte of the first page.
    EXPECT_TRUE(file.LockFile());
    EXPECT_EQ(pm.ownLocks, (std::set<LockedByte>{{id, 0}}));
    EXPECT_TRUE(file.UnlockFile());
}

TEST(TableLocksFileTest, OtherSlotsDecideCanLock) {
    DirectMapPageManager pm;
    const int32_t id = MakeLocksFile(pm);
    FakeProcessAccess other(pm.Disk());
    TZODTableLocksFile mine(pm, pm);
    TZODTableLocksFile theirs(pm, other);
    mine.OpenLocksFile(id);
    theirs.OpenLocksFile(id);

    // Our own bytes never block us.
    ASSERT_TRUE(mine.SetLockByte(0, ltRead));
    EXPECT_FALSE(mine.IsTypeHeldByOthers(0, ltRead));
    EXPECT_TRUE(mine.CanLock(0, ltWrite, false));
    EXPECT_TRUE(mine.IsTypeHeldByOthers(1, ltRead)); // seen from slot 1
    ASSERT_TRUE(mine.ClearLockByte(0, ltRead));

    // Another process on each slot position before and after ours, and each
    // held type against each requested type.
    for (int32_t otherSlot : {0, 2}) {
        for (uint8_t held = 0; held < ltExclusive; ++held) {
            ASSERT_TRUE(theirs.SetLockByte(otherSlot, held));
            for (uint8_t wanted = 0; wanted <= ltExclusive; ++wanted) {
                SCOPED_TRACE(::testing::Message() << "slot " << otherSlot << " holds " << int{held} << ", wanted "
                                                  << int{wanted});
                EXPECT_EQ(mine.CanLock(1, wanted, false), TableLocksCompatible(held, wanted));
            }
            EXPECT_TRUE(mine.IsTypeHeldByOthers(1, held));
            ASSERT_TRUE(theirs.ClearLockByte(otherSlot, held));
        }
    }
    // Edit locks of others do not block a transaction-write lock asked for
    // with IgnoreEditLocks; they still block anything else.
    ASSERT_TRUE(theirs.SetLockByte(2, ltEdit));
    EXPECT_FALSE(mine.CanLock(1, ltTransactionWrite, false));
    EXPECT_TRUE(mine.CanLock(1, ltTransactionWrite, true));
    EXPECT_FALSE(mine.CanLock(1, ltExclusive, true));
}

TEST(TableLocksFileTest, RecordLocksNameTheirRecord) {
    DirectMapPageManager pm;
    const int32_t id = MakeLocksFile(pm);
    FakeProcessAccess other(pm.Disk());
    TZODTableLocksFile mine(pm, pm);
    TZODTableLocksFile theirs(pm, other);
    mine.OpenLocksFile(id);
    theirs.OpenLocksFile(id);

    const TZODRecordID record = TZODRecordID::Make(0x01020304, 0x0506);
    EXPECT_FALSE(mine.IsRecordLockedByOthers(0, record));
    ASSERT_TRUE(theirs.SetRecordLock(2, record));
    // Record byte 5 * 3 + 2 = 17; identifier at 6 * 3 + 6 * 2 = 30 .. 35,
    // in the second page from data byte 16 on.
    EXPECT_EQ(other.ownLocks, std::set<LockedByte>{ByteAt(pm, id, 17)});
    const LockedByte first = ByteAt(pm, id, 30);
    const auto& image = pm.stored.at(first.first);
    const std::vector<uint8_t> stored(image.begin() + first.second, image.begin() + first.second + 6);
    EXPECT_EQ(stored, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x06, 0x05}));

    EXPECT_TRUE(mine.IsRecordLockedByOthers(0, record));
    EXPECT_FALSE(mine.IsRecordLockedByOthers(0, TZODRecordID::Make(0x01020304, 0x0507)));
    EXPECT_FALSE(theirs.IsRecordLockedByOthers(2, record)); // its own lock
    EXPECT_FALSE(mine.SetRecordLock(2, record));            // slot 2's byte is taken

    ASSERT_TRUE(theirs.ClearRecordLock(2));
    EXPECT_FALSE(theirs.ClearRecordLock(2));
    EXPECT_FALSE(mine.IsRecordLockedByOthers(0, record)); // the stale identifier no longer counts
}

TEST(TableLocksFileTest, SlotCountOfAOnePageFileComesFromItsStoredSize) {
    DirectMapPageManager pm;
    const int32_t id = MakeLocksFile(pm, 1); // 12 bytes; the page has room for 14
    TZODTableLocksFile file(pm, pm);
    file.OpenLocksFile(id);
    EXPECT_EQ(file.SlotCount(), 1);
    EXPECT_TRUE(file.SetLockByte(0, ltWrite));
    EXPECT_EQ(NativeErrorOf([&] { file.SetLockByte(1, ltRead); }), kErrTableLockSlotOutOfRange);
}

TEST(TableLocksFileTest, DeleteFreesThePages) {
    DirectMapPageManager pm;
    const int32_t id = MakeLocksFile(pm);
    TZODTableLocksFile file(pm, pm);
    file.OpenLocksFile(id);
    file.DeleteLocksFile();
    EXPECT_FALSE(file.IsOpen());
    pm.ApplyChanges(TZODPageManager::SystemSessionID);
    EXPECT_TRUE(pm.stored.empty());
}

TEST(TableLocksFileTest, FailuresCarryTheirNativeCodes) {
    DirectMapPageManager pm;
    TZODTableLocksFile closed(pm, pm);
    const TZODRecordID record;
    const std::pair<int32_t, std::function<void()>> closedCalls[] = {
        {kErrLocksFileClosedGetLocksID, [&] { closed.GetLocksID(); }},
        {kErrLocksFileClosedDelete, [&] { closed.DeleteLocksFile(); }},
        {kErrLocksFileClosedLockFile, [&] { closed.LockFile(); }},
        {kErrLocksFileClosedUnlockFile, [&] { closed.UnlockFile(); }},
        {kErrLocksFileClosedSetLockByte, [&] { closed.SetLockByte(0, ltRead); }},
        {kErrLocksFileClosedIsTypeHeld, [&] { closed.IsTypeHeldByOthers(0, ltRead); }},
        {kErrLocksFileClosedIsTypeHeld, [&] { closed.CanLock(0, ltRead, false); }},
        {kErrLocksFileClosedSetRecordLock, [&] { closed.SetRecordLock(0, record); }},
        {kErrLocksFileClosedClearRecordLock, [&] { closed.ClearRecordLock(0); }},
        {kErrLocksFileClosedIsRecordLocked, [&] { closed.IsRecordLockedByOthers(0, record); }},
        {kErrLocksFileClosedClearLockByte, [&] { closed.ClearLockByte(0, ltRead); }},
    };
    for (const auto& [code, call] : closedCalls) {
        SCOPED_TRACE(code);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), code);
            EXPECT_NE(std::string(e.what()).find("Nil pointer occured"), std::string::npos) << e.what();
        }
    }

    const int32_t id = MakeLocksFile(pm);
    TZODTableLocksFile file(pm, pm);
    file.OpenLocksFile(id);
    EXPECT_EQ(NativeErrorOf([&] { file.SetLockByte(kSlots, ltRead); }), kErrTableLockSlotOutOfRange);
    EXPECT_EQ(NativeErrorOf([&] { file.SetLockByte(-1, ltRead); }), kErrTableLockSlotOutOfRange);
    EXPECT_EQ(NativeErrorOf([&] { file.SetRecordLock(kSlots, record); }), kErrTableLockSlotOutOfRange);
    EXPECT_FALSE(file.ClearLockByte(kSlots, ltRead));
    EXPECT_TRUE(pm.ownLocks.empty());
    // A page of another type is no locks file.
    TZODTableLocksFile wrong(pm, pm);
    pm.Store(50, ptTableList, 0);
    EXPECT_EQ(NativeErrorOf([&] { wrong.OpenLocksFile(50); }), kErrDirectFileWrongPageType);
    EXPECT_FALSE(wrong.IsOpen());
}

} // namespace
} // namespace table_locks_file_test
} // namespace zod

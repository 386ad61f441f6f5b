// Positions of the lock bytes: the header-area locks, the sessions file and
// the table locks file.
#include "engine/storage/format/lock_byte_map.h"

#include <gtest/gtest.h>

#include <set>

namespace zod {
namespace {

// Pins the file positions at which locks are taken, since processes exclude each other only if
// they compute the same byte. Header-area positions follow from the layout's start and block
// sizes, session positions from the slot alone, and table lock positions from slot count, lock
// type and slot.
TEST(LockByteMap, HeaderAreaLocks) {
    const TZODFileLayout atStart;
    EXPECT_EQ(TablesLockPosition(atStart), 359);
    EXPECT_EQ(HeaderLockPosition(atStart), 360);
    EXPECT_EQ(ObjectIDLockPosition(atStart), 376);

    const TZODFileLayout appended = TZODFileLayout::WithDefaultBlocks(70000);
    EXPECT_EQ(TablesLockPosition(appended), 70359);
    EXPECT_EQ(HeaderLockPosition(appended), 70360);
    EXPECT_EQ(ObjectIDLockPosition(appended), 70376);

    // Blocks 1 and 2 end at 76 + 280 = 356, so a lock at 356 + 4 stays put when block 3 grows,
    // while the object ID lock, just past block 3, moves to 356 + 24 = 380.
    TZODFileLayout biggerBlock3 = atStart;
    biggerBlock3.SetReservedBlockSize(24);
    EXPECT_EQ(HeaderLockPosition(biggerBlock3), 360);
    EXPECT_EQ(ObjectIDLockPosition(biggerBlock3), 380);
}

TEST(LockByteMap, SessionSlotsAreTheFilesBytes) {
    for (int32_t slot : {0, 1, 499}) EXPECT_EQ(SessionSlotPosition(slot), slot);
}

TEST(LockByteMap, TableLocksFileOfThreeSlots) {
    // Each slot costs 12 bytes: six lock bytes, grouped by type, and a six-byte record ID. The
    // position is type * N + slot, so ltEdit for slot 1 is 2 * 3 + 1 = 7, and the IDs start at 6 *
    // 3 = 18.
    constexpr int32_t N = 3;
    EXPECT_EQ(TableLocksFileSize(N), 36);
    EXPECT_EQ(TableLocksSlotCount(36), N);
    // An incomplete slot does not count: 47 / 12 rounds down to 3.
    EXPECT_EQ(TableLocksSlotCount(47), N);

    struct Case {
        TZODTableLockType type;
        int32_t slot;
        int64_t position;
    };
    const Case cases[] = {
        {ltOpen, 0, 0},   {ltOpen, 2, 2},  {ltRead, 0, 3},   {ltEdit, 1, 7},
        {ltTransactionWrite, 2, 11},       {ltWrite, 0, 12}, {ltWrite, 2, 14},
        {ltRecord, 0, 15}, {ltRecord, 2, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableLockBytePosition(N, c.type, c.slot), c.position) << int{c.type} << "/" << c.slot;
    // This type has no byte in the file, so callers must check for -1 before using the result as a
    // position.
    EXPECT_EQ(TableLockBytePosition(N, ltExclusive, 1), -1);
    EXPECT_EQ(RecordLockBytePosition(N, 1), 16);
    EXPECT_EQ(LockedRecordIDPosition(N, 0), 18);
    EXPECT_EQ(LockedRecordIDPosition(N, 2), 30);

    // Every byte of the file has exactly one use.
    std::set<int64_t> used;
    for (int32_t s = 0; s < N; ++s) {
        // Relies on consecutive enumerator values from ltOpen to ltRecord. A repeated position
        // makes insert report false, which exposes overlaps.
        for (uint8_t t = ltOpen; t <= ltRecord; ++t)
            EXPECT_TRUE(used.insert(TableLockBytePosition(N, static_cast<TZODTableLockType>(t), s)).second);
        for (int32_t i = 0; i < kLockedRecordIDSize; ++i)
            EXPECT_TRUE(used.insert(LockedRecordIDPosition(N, s) + i).second);
    }
    EXPECT_EQ(used.size(), 36u);
    EXPECT_EQ(*used.rbegin(), 35);
}

} // namespace
} // namespace zod

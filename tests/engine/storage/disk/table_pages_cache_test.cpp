// The table pages cache's stamp rules: stamps live only while a read or
// write lock is held, the first stamp stays, and only the session's current
// table with a lock and a stamp gives a valid current stamp.
#include "engine/storage/disk/table_pages_cache.h"

#include <gtest/gtest.h>

namespace zod {
namespace table_pages_cache_test {
namespace {

constexpr int32_t kTable = 17;

TEST(TablePagesCache, AStampNeedsALockAndTheCurrentTable) {
    TZODDiskTablePagesCacheManager cache;
    int32_t stamp = 99;
    EXPECT_FALSE(cache.GetCurrentStamp(0, stamp)); // no current table
    cache.PushTable(0, kTable);
    cache.SetStamp(0, kTable, 5);
    EXPECT_FALSE(cache.GetCurrentStamp(0, stamp)); // stamped, but no lock
    cache.IncReadLock(0, kTable);                  // the first lock clears the stamp
    EXPECT_FALSE(cache.HasStamp(0, kTable));
    EXPECT_FALSE(cache.GetCurrentStamp(0, stamp));
    cache.SetStamp(0, kTable, 6);
    cache.SetStamp(0, kTable, 7); // the first stamp after the lock stays
    ASSERT_TRUE(cache.GetCurrentStamp(0, stamp));
    EXPECT_EQ(stamp, 6);
    EXPECT_EQ(stamp, cache.Table(0, kTable).Stamp);
}

TEST(TablePagesCache, TheStampLastsUntilTheLastLockGoes) {
    TZODDiskTablePagesCacheManager cache;
    cache.PushTable(3, kTable);
    cache.IncReadLock(3, kTable);
    cache.SetStamp(3, kTable, 40);
    cache.IncWriteLock(3, kTable); // not the first lock: the stamp stays
    cache.DecReadLock(3, kTable);
    int32_t stamp = 0;
    ASSERT_TRUE(cache.GetCurrentStamp(3, stamp));
    EXPECT_EQ(stamp, 40);
    cache.DecWriteLock(3, kTable);
    EXPECT_FALSE(cache.HasStamp(3, kTable));
    EXPECT_EQ(cache.Table(3, kTable).Stamp, -1);
    EXPECT_FALSE(cache.GetCurrentStamp(3, stamp));
    cache.DecWriteLock(3, kTable); // a count never goes below 0
    EXPECT_EQ(cache.Table(3, kTable).WriteLockCount, 0);
}

TEST(TablePagesCache, OnlyTheLastPushedTableCountsAndSessionsAreApart) {
    TZODDiskTablePagesCacheManager cache;
    for (int32_t table : {1, 2}) {
        cache.IncWriteLock(-2, table);
        cache.SetStamp(-2, table, table * 100);
    }
    cache.PushTable(-2, 1);
    cache.PushTable(-2, 2);
    int32_t stamp = 0;
    ASSERT_TRUE(cache.GetCurrentStamp(-2, stamp));
    EXPECT_EQ(stamp, 200);
    cache.PopTable(-2, 2);
    ASSERT_TRUE(cache.GetCurrentStamp(-2, stamp));
    EXPECT_EQ(stamp, 100);
    cache.PopTable(-2, 9); // not on the stack: nothing happens
    ASSERT_TRUE(cache.GetCurrentStamp(-2, stamp));
    EXPECT_FALSE(cache.GetCurrentStamp(5, stamp)); // another session knows nothing
    cache.PopTable(-2, 1);
    EXPECT_FALSE(cache.GetCurrentStamp(-2, stamp));
}

// Page stamps name the table and its stamp together: another table at the
// same stamp (a table rebuilt by another process, with the change counter
// its predecessor had) never gets the value the pages of the first carry,
// while the same table at the same stamp keeps it from lock to lock.
TEST(TablePagesCache, PageStampsTellTablesWithEqualStampsApart) {
    TZODDiskTablePagesCacheManager cache;
    const auto pageStampUnder = [&](int32_t table, int32_t stamp) {
        cache.PushTable(0, table);
        cache.IncReadLock(0, table);
        cache.SetStamp(0, table, stamp);
        int32_t pageStamp = -1;
        EXPECT_TRUE(cache.GetCurrentPageStamp(0, pageStamp));
        cache.DecReadLock(0, table);
        EXPECT_FALSE(cache.GetCurrentPageStamp(0, pageStamp)); // no lock, no page stamp
        cache.PopTable(0, table);
        return pageStamp;
    };
    const int32_t first = pageStampUnder(kTable, 3);
    EXPECT_EQ(pageStampUnder(kTable, 3), first);     // same table, same stamp, next lock
    const int32_t rebuilt = pageStampUnder(kTable + 1, 3);
    EXPECT_NE(rebuilt, first);                       // another table, equal stamp
    const int32_t changed = pageStampUnder(kTable, 4);
    EXPECT_NE(changed, first);                       // the table changed
    EXPECT_NE(changed, rebuilt);
    EXPECT_NE(pageStampUnder(kTable, 3), first);     // back at 3: not trusted again
    EXPECT_NE(pageStampUnder(kTable, 3), rebuilt);
}

} // namespace
} // namespace table_pages_cache_test
} // namespace zod

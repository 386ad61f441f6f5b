// The index position cache and the record identifiers it holds.
#include "engine/foundation/arrays/index_position_cache.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

// The page number takes the first four bytes and the slot number the last two, each low byte
// first: 0x0506 is stored as 06 05.
TEST(RecordIDTest, SixLittleEndianBytes) {
    const TZODRecordID id = TZODRecordID::Make(0x01020304, 0x0506);
    EXPECT_EQ(id.Bytes, (std::array<uint8_t, 6>{0x04, 0x03, 0x02, 0x01, 0x06, 0x05}));
    EXPECT_EQ(id.PageNo(), 0x01020304);
    EXPECT_EQ(id.SlotNo(), 0x0506);
    // The page number keeps its sign, while a slot of 65535 must come back as 65535 and not as -1.
    const TZODRecordID negative = TZODRecordID::Make(-2, 65535);
    EXPECT_EQ(negative.Bytes, (std::array<uint8_t, 6>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(negative.PageNo(), -2);
    EXPECT_EQ(negative.SlotNo(), 65535);
    EXPECT_NE(id, negative);
}

TEST(IndexPositionCacheTest, ValidOnlyWhileAllThreeMatch) {
    TZODIndexPositionCache cache;
    ASSERT_NE(cache.KeyPath, nullptr);
    EXPECT_EQ(cache.KeyPath->Count(), 0);
    EXPECT_EQ(cache.IndexID, -1);
    EXPECT_EQ(cache.ChangeCounter, -1);
    // The query repeats the fresh cache's own index ID and change counter, so equal values alone
    // must not count as a match.
    EXPECT_FALSE(cache.Matches(-1, TZODRecordID{}, -1)); // an empty cache serves nobody

    const TZODRecordID record = TZODRecordID::Make(12, 3);
    cache.KeyPath->Push(5, 1, 10);
    cache.IndexID = 4;
    cache.RecordID = record;
    cache.ChangeCounter = 17;
    EXPECT_TRUE(cache.Matches(4, record, 17));
    // Each of the three refusals changes one value and leaves the other two right.
    EXPECT_FALSE(cache.Matches(5, record, 17));
    EXPECT_FALSE(cache.Matches(4, TZODRecordID::Make(12, 4), 17));
    EXPECT_FALSE(cache.Matches(4, record, 18));

    cache.Clear();
    // This is the query that matched before Clear.
    EXPECT_FALSE(cache.Matches(4, record, 17));
    EXPECT_EQ(cache.KeyPath->Count(), 0);
}

} // namespace
} // namespace zod

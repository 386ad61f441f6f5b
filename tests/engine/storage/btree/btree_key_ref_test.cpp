// Key references: the order of leaf payloads as record identifiers, the
// page-number keys of the page indexes, and key blocks from the engine
// memory manager.
#include "engine/foundation/types/data_types.h"
#include "engine/storage/btree/btree_key_ref.h"
#include "engine/storage/btree/page_key_ref.h"
#include "engine/storage/format/little_endian.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace zod {
namespace btree_key_ref_test {
namespace {

// Builds the six bytes by hand, page number in bytes 0 to 3 and slot in bytes 4 and 5, both low
// byte first, so slot 0x0100 is stored as 00 01.
std::vector<uint8_t> RecordID(int32_t pageNo, uint16_t slotNo) {
    std::vector<uint8_t> id(6);
    StoreLE<int32_t>(id.data(), pageNo);
    StoreLE<uint16_t>(id.data() + 4, slotNo);
    return id;
}

TEST(CompareRecordIDsTest, SixBytesArePageThenSlot) {
    struct Case {
        int32_t pageA;
        uint16_t slotA;
        int32_t pageB;
        uint16_t slotB;
        int expected;
    };
    const Case cases[] = {
        {5, 1, 5, 1, 0},
        {-1, 0, 0, 0, -1},               // the page number is signed
        {INT32_MIN, 0, INT32_MAX, 0, -1},
        {1, 0, 0, 65535, 1},             // the page decides before the slot
        {7, 1, 7, 65535, -1},            // the slot is unsigned
        {7, 0x0100, 7, 0x00FF, 1},       // and little-endian
    };
    for (const Case& c : cases) {
        const auto a = RecordID(c.pageA, c.slotA);
        const auto b = RecordID(c.pageB, c.slotB);
        EXPECT_EQ(CompareRecordIDs(a.data(), b.data(), 6), c.expected) << c.pageA << "/" << c.slotA;
        // Swapping the operands must exactly negate the result, so each row also covers the
        // opposite order and pins the values to -1, 0 and 1, not just their sign.
        EXPECT_EQ(CompareRecordIDs(b.data(), a.data(), 6), -c.expected);
    }
}

TEST(CompareRecordIDsTest, OtherSizesCompareByteByByteUnsigned) {
    const uint8_t one[] = {0x01, 0x00};     // 1 as a little-endian uint16
    const uint8_t big[] = {0x00, 0x01};     // 256
    const uint8_t high[] = {0xFF, 0x00, 0x00};
    const uint8_t low[] = {0x7F, 0xFF, 0xFF};
    // The first bytes, 0x01 against 0x00, already decide; read as little-endian numbers, 1 against
    // 256 would give -1.
    EXPECT_EQ(CompareRecordIDs(one, big, 2), 1) << "bytes, not numbers";
    EXPECT_EQ(CompareRecordIDs(one, one, 2), 0);
    EXPECT_EQ(CompareRecordIDs(high, low, 3), 1) << "unsigned bytes";
    // With size 1 only 0x7F and 0xFF are compared; as signed bytes they would be 127 and -1 and
    // the answer would flip.
    EXPECT_EQ(CompareRecordIDs(low, high, 1), -1);
    // Size 0 leaves nothing to compare, so even differing arrays count as equal.
    EXPECT_EQ(CompareRecordIDs(one, big, 0), 0);
}

TEST(PageKeyRefTest, DescribesOneSignedPageNumberColumn) {
    TZODPageKeyRef keyRef;
    EXPECT_EQ(keyRef.KeySize, 4);
    EXPECT_EQ(keyRef.FullKeySize, 4);
    EXPECT_EQ(keyRef.DataSize, 2);
    EXPECT_EQ(keyRef.Reserved, 0);
    EXPECT_EQ(keyRef.ColumnCount, 1);
    // Asserted, not just expected, because the first column is read right after it.
    ASSERT_EQ(keyRef.GetColumnCount(), 1);
    const TZODKeyColumn& column = keyRef.Columns[0];
    EXPECT_EQ(column.KeyOffset, 0);
    EXPECT_EQ(column.KeyColumnSize, 4);
    EXPECT_EQ(column.BaseType, bdtInteger);
    EXPECT_EQ(column.Descending, 0);

    struct Case {
        int32_t a, b;
        int expected;
    };
    // 256 is stored as 00 01 00 00 and 1 as 01 00 00 00, so a bytewise comparison would order them
    // the wrong way round; -1 against 0 does the same for an unsigned one.
    for (const Case& c : {Case{3, 3, 0}, Case{-1, 0, -1}, Case{INT32_MIN, INT32_MAX, -1}, Case{256, 1, 1}}) {
        uint8_t a[4];
        uint8_t b[4];
        StoreLE<int32_t>(a, c.a);
        StoreLE<int32_t>(b, c.b);
        const uint8_t records[] = {9, 9, 9, 9, 9, 9};
        // The record bytes and the null passed here must not affect the outcome: 3 against 3 still
        // gives 0.
        EXPECT_EQ(keyRef.CompareKeys(a, b, true, 3, records, nullptr), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(keyRef.CompareFullKeys(a, b), c.expected);
    }
}

TEST(PageKeyRefTest, KeyBlocksAreZeroFilledAndResizable) {
    TZODPageKeyRef keyRef;
    ZODBuffer key = keyRef.AllocKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(MemoryManager().GetMemSize(key.get()), 4);
    EXPECT_EQ(LoadLE<int32_t>(key.get()), 0);
    // Freeing also clears the caller's buffer, so no pointer to the released block is left behind.
    TZODBTreeKeyRef::FreeKey(key);
    EXPECT_EQ(key, nullptr);
    ZODBuffer full = keyRef.AllocFullKey();
    EXPECT_EQ(MemoryManager().GetMemSize(full.get()), 4);

    keyRef.SetColumnCount(3);
    EXPECT_EQ(keyRef.GetColumnCount(), 3);
    EXPECT_EQ(keyRef.ColumnCount, 1) << "the compared columns are a separate setting";
    // Index 2 exists only after the resize; an added column starts with size 0.
    EXPECT_EQ(keyRef.Columns[2].KeyColumnSize, 0);
}

} // namespace
} // namespace btree_key_ref_test
} // namespace zod

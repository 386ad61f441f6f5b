// Where a record delete leaves the local cursor: on the deleted record's
// neighbour (the next one, else the prior one, else before the first), or,
// when its caller positions it itself (SkipNeighbourOnDelete, as a DELETE
// statement does), before the first record; either way the rows left and a
// saved position of another row are as before.
#include "tests/engine/sql/access/local_cursor_test_support.h"

namespace zod::testing {
namespace local_cursor_delete_position_test {
namespace {

using LocalCursorDeletePosition = LocalCursorTest;

TEST_P(LocalCursorDeletePosition, ADeleteStandsOnTheNeighbourUnlessTheCallerPositionsTheCursor) {
    if (IsTemp()) GTEST_SKIP() << "temporary tables refuse deletes";
    struct Case {
        const char* name;
        bool skip;
        int32_t deleted;
        bool bof;          // where the cursor stands afterwards:
        const char* next;  // before the first, or on this record
    };
    const Case cases[] = {
        {"a middle record, neighbour", false, 2, false, "3"},
        {"the last record, neighbour", false, 3, false, "2"},
        {"a middle record, positioned by the caller", true, 2, true, nullptr},
        {"the last record, positioned by the caller", true, 3, true, nullptr},
    };
    int32_t tableNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "T" + std::to_string(tableNo++);
        Make(name, {{"K", adtInteger}, {"S", adtString, 5}});
        TZODLocalCursor& cursor = Open(name);
        for (int32_t k = 1; k <= 3; ++k) ASSERT_EQ(Insert(cursor, {Int(k), Str("v" + std::to_string(k))}), crOK);
        ASSERT_TRUE(Seek(cursor, 1));
        const ZODBuffer first = cursor.SavePosition();

        cursor.SkipNeighbourOnDelete = c.skip;
        ASSERT_TRUE(Seek(cursor, c.deleted));
        cursor.DeleteRecord();
        ASSERT_EQ(cursor.ErrorCode, crOK);
        EXPECT_EQ(cursor.IsBOF, c.bof);
        EXPECT_FALSE(cursor.IsEOF);
        if (c.next != nullptr) {
            ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
            EXPECT_EQ(Text(cursor, 0), c.next);
        }
        // A saved position of another row still leads to it.
        cursor.RestorePosition(first);
        ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
        EXPECT_EQ(Text(cursor, 0), "1");

        std::vector<std::string> left;
        for (int32_t k = 1; k <= 3; ++k)
            if (k != c.deleted) left.push_back(std::to_string(k));
        EXPECT_EQ(Column(cursor, 0), left);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorDeletePosition,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Temp, CursorEngine::Disk,
                                           CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace local_cursor_delete_position_test
} // namespace zod::testing

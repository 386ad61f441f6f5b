// The local cursor's record buffers, navigation and searches on every
// engine: buffer initialisation, record numbers, the order of bookmarks
// with and without an index, filters, Locate with its options, key
// searches by mode, comparisons, projections and saved positions.
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include "engine/storage/cursor/cursor_errors.h"
#include "platform/variant/variant.h"

#include <array>
#include <cstring>

namespace zod::testing {
namespace {

// Locate on one field.
bool LocateOne(TZODCursor& cursor, std::string_view field, const platform::Variant& value, bool caseInsensitive,
               bool partial) {
    // Locate takes its keys as a list, so the single value becomes an array of one.
    const platform::Variant keys[] = {value};
    return cursor.Locate(field, keys, caseInsensitive, partial);
}

using LocalCursorNavigation = LocalCursorTest;

// A 6-byte bookmark of the record ID `high`.`low`.
std::array<uint8_t, 6> Bookmark(int32_t high, uint16_t low) {
    std::array<uint8_t, 6> bytes{};
    const TZODRecordID id = TZODRecordID::Make(high, low);
    // The bookmark is the record ID's own bytes, copied raw, so the byte layout is left to
    // TZODRecordID::Make.
    std::memcpy(bytes.data(), id.Bytes.data(), bytes.size());
    return bytes;
}

// The bookmark of the cursor's current record (behind its record data).
std::array<uint8_t, 6> CurrentBookmark(const TZODLocalCursor& cursor) {
    std::array<uint8_t, 6> bytes{};
    // In the record buffer the record ID follows directly after the RecordDataSize bytes of field
    // data. The result is only meaningful while the buffer holds the wanted record, so it must be
    // taken before the next insert or read.
    std::memcpy(bytes.data(), cursor.RecordBuffer + cursor.RecordDataSize, bytes.size());
    return bytes;
}

TEST_P(LocalCursorNavigation, InitRecordBufferMakesEveryFieldNullAndAppliesDefaults) {
    std::vector<CursorColumn> columns;
    for (int i = 0; i < 9; ++i) columns.push_back({"F" + std::to_string(i), adtInteger});
    Make("T", columns);
    TZODLocalCursor& cursor = Open("T");
    // One null flag per field: nine flags are one more than a byte holds, so they take two bytes.
    ASSERT_EQ(cursor.NullFlagsSize, 2);
    // The pattern is neither 0 nor 255, so a byte that InitRecordBuffer leaves untouched fails one
    // of the checks below.
    std::memset(cursor.RecordBuffer, 0x5A, static_cast<size_t>(cursor.RecordDataSize));
    cursor.InitRecordBuffer(cursor.RecordBuffer, false);
    EXPECT_EQ(cursor.RecordBuffer[0], 255);
    // The ninth field needs a single bit of this byte, yet the whole byte is expected to be set.
    EXPECT_EQ(cursor.RecordBuffer[1], 255);
    for (int32_t i = cursor.NullFlagsSize; i < cursor.RecordDataSize; ++i) ASSERT_EQ(cursor.RecordBuffer[i], 0) << i;
    EXPECT_EQ(CursorErrorOf([&] { cursor.InitRecordBuffer(nullptr, false); }), kErrCursorNil);
}

TEST_P(LocalCursorNavigation, RecordNumbersAndPositions) {
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    for (int32_t k : {10, 20, 30}) ASSERT_EQ(Insert(cursor, {Int(k)}), 0);
    EXPECT_EQ(cursor.GetRecordCount(), 3);
    // Record numbers count from 1, so number 2 of 10, 20, 30 is the record with 20.
    cursor.SetRecNo(2);
    ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
    EXPECT_EQ(Text(cursor, 0), "20");
    EXPECT_EQ(cursor.GetRecNo(), 2);
    // The position is saved on record 2 and the cursor then moved to the end, so that reading 20
    // again proves the restore. The saved buffer belongs to the caller, who frees it with
    // FreePosition once it has been restored.
    ZODBuffer saved = cursor.SavePosition();
    cursor.SetToEnd();
    EXPECT_TRUE(cursor.IsEOF);
    EXPECT_FALSE(cursor.IsBOF);
    // SetToEnd stands behind the last record, not on it, so one step back gives 30 and not 20.
    EXPECT_EQ(cursor.GetRecord(gmPrior), grOK);
    EXPECT_EQ(Text(cursor, 0), "30");
    cursor.RestorePosition(saved);
    TZODCursor::FreePosition(saved);
    ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
    EXPECT_EQ(Text(cursor, 0), "20");
    cursor.SetToBegin();
    // SetToBegin likewise stands before the first record, so a step back finds nothing and reports
    // grBOF.
    EXPECT_EQ(cursor.GetRecord(gmPrior), grBOF);
}

TEST_P(LocalCursorNavigation, BookmarksWithoutIndexFollowTheRecordIDs) {
    Make("T", {{"K", adtInteger}});
    // The table stays empty: without an index the comparison needs only the two IDs, not the
    // records they name.
    TZODLocalCursor& cursor = Open("T");
    const struct {
        std::array<uint8_t, 6> A, B;
        int32_t Order;
    } cases[] = {
        {Bookmark(1, 5), Bookmark(2, 0), -1},
        {Bookmark(2, 0), Bookmark(1, 5), 1},
        {Bookmark(3, 7), Bookmark(3, 7), 0},
        // The page number is signed, the slot unsigned.
        {Bookmark(-1, 0), Bookmark(0, 0), -1},
        {Bookmark(0, 1), Bookmark(0, 0xFFFF), -1},
    };
    // The last two cases pin the signedness. Read as unsigned, page -1 would sort after page 0;
    // read as signed, slot 0xFFFF would be -1 and sort before slot 1.
    for (const auto& c : cases) EXPECT_EQ(cursor.CompareBookmarks(c.A.data(), c.B.data()), c.Order);
}

TEST_P(LocalCursorNavigation, BookmarksWithAnIndexFollowItsOrderAndAGoneRecordSortsFirst) {
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}}, {}, {"S"});
    TZODLocalCursor& cursor = Open("T");
    std::vector<std::array<uint8_t, 6>> marks;
    for (const char* s : {"c", "b", "a"}) {
        // K is the count of marks taken so far, so "c", "b" and "a" get 0, 1 and 2, and marks[k]
        // is the bookmark of the record with K = k. The later seeks by key rely on this.
        ASSERT_EQ(Insert(cursor, {Int(static_cast<int32_t>(marks.size())), Str(s)}), 0);
        marks.push_back(CurrentBookmark(cursor));
    }
    cursor.SetIndexName("IX_S");
    // Inserted first, "c" comes last in the index.
    EXPECT_EQ(cursor.CompareBookmarks(marks[0].data(), marks[2].data()), 1);
    EXPECT_EQ(cursor.CompareBookmarks(marks[2].data(), marks[1].data()), -1);
    EXPECT_EQ(cursor.CompareBookmarks(marks[1].data(), marks[1].data()), 0);
    // The position and buffer are the cursor's again.
    uint8_t* const buffer = cursor.RecordBuffer;
    // The cursor is put on "b", which is neither of the two records compared next, so a comparison
    // that left the cursor on one of them would be noticed.
    ASSERT_TRUE(Seek(cursor, 1));
    const TZODRecordID position = cursor.RecordID;
    cursor.CompareBookmarks(marks[0].data(), marks[2].data());
    EXPECT_EQ(cursor.RecordBuffer, buffer);
    EXPECT_EQ(cursor.RecordID, position);
    // Record "a" goes.
    ASSERT_TRUE(Seek(cursor, 2));
    cursor.DeleteRecord();
    // The temporary engine refuses deletion with crTemporaryDelete, so no record is gone there and
    // the test ends early for it.
    ASSERT_EQ(cursor.ErrorCode, IsTemp() ? crTemporaryDelete : crOK);
    if (IsTemp()) return;
    EXPECT_EQ(cursor.CompareBookmarks(marks[2].data(), marks[1].data()), -1);
    // Swapping the arguments flips the sign, so the order is the same whichever side the gone
    // record is on.
    EXPECT_EQ(cursor.CompareBookmarks(marks[1].data(), marks[2].data()), 1);
}

TEST_P(LocalCursorNavigation, FilterHonoursTheCaseOption) {
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1), Str("abc")}), 0);
    ASSERT_EQ(Insert(cursor, {Int(2), Str("ABC")}), 0);
    ASSERT_EQ(Insert(cursor, {Int(3), Str("xyz")}), 0);
    cursor.SetFilter("S = 'abc'", false, false);
    EXPECT_EQ(Column(cursor, 0), (std::vector<std::string>{"1"}));
    // The second argument makes the comparison ignore case, so "ABC" now passes as well. The new
    // filter replaces the old one without a ClearFilter in between.
    cursor.SetFilter("S = 'abc'", true, false);
    EXPECT_EQ(Column(cursor, 0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(cursor.GetRecordCount(), 2);
    EXPECT_NE(CursorErrorOf([&] { cursor.SetFilter("S = ", false, false); }), 0);
    // A filter that does not parse leaves the one before.
    EXPECT_EQ(cursor.GetRecordCount(), 2);
    cursor.ClearFilter();
    EXPECT_EQ(cursor.GetRecordCount(), 3);
}

TEST_P(LocalCursorNavigation, LocateMatchesEveryKeyFieldWithItsOptions) {
    Make("T", {{"K", adtInteger}, {"S", adtString, 8}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(1), Str("Smith")}), 0);
    ASSERT_EQ(Insert(cursor, {Int(2), Str("smithers")}), 0);
    ASSERT_EQ(Insert(cursor, {Int(3), Str("Jones")}), 0);
    // A partial key matches the start of the value, and the first matching record wins. "smi" with
    // case respected skips "Smith" and finds record 2, while "SMI" with case ignored already stops
    // at record 1. "Jon" without the partial option does not match "Jones".
    const struct {
        const char* Key;
        bool CaseInsensitive, Partial;
        int32_t Found; // K of the record found, 0 for none
    } cases[] = {
        {"Smith", false, false, 1}, {"smith", false, false, 0}, {"smith", true, false, 1},
        {"smi", false, true, 2},    {"SMI", true, true, 1},     {"Jon", false, false, 0},
    };
    for (const auto& c : cases) {
        cursor.SetToBegin();
        const bool found = LocateOne(cursor, "S", platform::Variant::FromString(c.Key), c.CaseInsensitive, c.Partial);
        ASSERT_EQ(found, c.Found != 0) << c.Key;
        if (!found) continue;
        ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
        EXPECT_EQ(Text(cursor, 0), std::to_string(c.Found)) << c.Key;
    }
    // The search starts from the first record whatever the position.
    ASSERT_TRUE(Seek(cursor, 3));
    EXPECT_TRUE(LocateOne(cursor, "S", platform::Variant::FromString("Smith"), false, false));
    // An unknown field raises an error; it is not reported as a plain false like a value that is
    // not found.
    EXPECT_EQ(CursorErrorOf([&] { LocateOne(cursor, "NOPE", platform::Variant::FromString("x"), false, false); }),
              30115);
}

TEST_P(LocalCursorNavigation, GotoKeySearchesByMode) {
    Make("T", {{"K", adtInteger}}, {}, {"K"});
    TZODLocalCursor& cursor = Open("T");
    for (int32_t k : {30, 10, 20}) ASSERT_EQ(Insert(cursor, {Int(k)}), 0);
    cursor.SetIndexName("IX_K");
    // The test owns the key buffer and the cursor only points into it, so the vector must stay
    // alive and keep its size while searches run.
    std::vector<uint8_t> key(static_cast<size_t>(cursor.KeyBufferSize), 0);
    cursor.KeyBuffer = key.data();
    cursor.KeyFieldCount = 0;
    // The cases show what each mode finds among 10, 20, 30. Mode 1 wants the key itself, so 25
    // finds nothing; mode 3 wants the next greater, so 20 gives 30 and 30 gives nothing; mode 5
    // takes the key or the next greater, so 25 gives 30; mode 2 takes the one before, so 20 gives
    // 10.
    const struct {
        int32_t Key;
        uint8_t Mode;
        int32_t Found; // 0: none
    } cases[] = {
        {20, 1, 20}, {25, 1, 0}, {20, 3, 30}, {20, 5, 20}, {25, 5, 30}, {30, 3, 0}, {20, 2, 10},
    };
    for (const auto& c : cases) {
        // The buffer is shared by all cases, so it is initialised again before each key is written
        // into it.
        cursor.InitKeyBuffer(key.data());
        TZODVariant value;
        value.SetAsInteger(c.Key);
        cursor.SetFieldValue(value, 0, key.data(), true);
        cursor.SetToBegin();
        const bool found = cursor.GotoKey(c.Mode);
        ASSERT_EQ(found, c.Found != 0) << c.Key << " mode " << int(c.Mode);
        if (!found) continue;
        ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
        EXPECT_EQ(Text(cursor, 0), std::to_string(c.Found)) << c.Key << " mode " << int(c.Mode);
    }
    // The cursor outlives the local vector, so its pointer is dropped before the vector is freed.
    cursor.KeyBuffer = nullptr;
}

TEST_P(LocalCursorNavigation, LocateByComparisonFindsTheFirstMatch) {
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    for (int32_t k : {5, 15, 25}) ASSERT_EQ(Insert(cursor, {Int(k)}), 0);
    TZODVariant value;
    value.SetAsInteger(10);
    cursor.SetToBegin();
    // No record holds 10, so the search passes 5 and stops at 15, the first greater value.
    ASSERT_TRUE(cursor.LocateByComparison("K", 3, value)); // greater than
    ASSERT_EQ(cursor.GetRecord(gmCurrent), grOK);
    EXPECT_EQ(Text(cursor, 0), "15");
    value.SetAsInteger(100);
    // No K reaches 100, and a search without a match returns false, whereas the unknown field
    // below raises an error.
    EXPECT_FALSE(cursor.LocateByComparison("K", 5, value));
    EXPECT_NE(CursorErrorOf([&] { cursor.LocateByComparison("NOPE", 1, value); }), 0);
}

TEST_P(LocalCursorNavigation, ProjectionNamesRepeatedAliasesApart) {
    Make("T", {{"K", adtInteger}, {"S", adtString, 5}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(Insert(cursor, {Int(7), Str("x")}), 0);
    // Fields and aliases are paired by position. The alias "A" is given twice, so its second use
    // becomes "A_1", and field K may be shown more than once.
    cursor.SetProjection({"S", "K", "K"}, {"A", "A", ""});
    ASSERT_EQ(cursor.VisibleFieldDefs.Count(), 3);
    EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(0).Name, "A");
    EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(1).Name, "A_1");
    EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(2).Name, "K");
    cursor.SetToBegin();
    ASSERT_EQ(cursor.GetRecord(gmNext), grOK);
    // Column numbers now count the shown fields: 0 is S and 1 is K, the reverse of the table's
    // order.
    EXPECT_EQ(Text(cursor, 0), "x");
    EXPECT_EQ(Text(cursor, 1), "7");
    EXPECT_EQ(CursorErrorOf([&] { cursor.SetProjection({"K"}, {}); }), kErrProjectionListLengths);
    EXPECT_EQ(CursorErrorOf([&] { cursor.SetProjection({}, {}); }), kErrProjectionEmpty);
    // Both lists have one entry here, so the call gets past the length and emptiness checks and
    // fails on the field name.
    EXPECT_EQ(CursorErrorOf([&] { cursor.SetProjection({"Z"}, {""}); }), kErrProjectionFieldMissing);
}

// Each test runs once per engine, the temporary one included, which is why the deletion test above
// branches on it.
INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorNavigation,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Temp, CursorEngine::Disk,
                                           CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace zod::testing

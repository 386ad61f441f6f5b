// Record navigation through the table layer: stepping on an empty table,
// first/next/prior/last and record numbers through the record order and an
// index, filtered cursors whose current record stops passing, distinct
// stepping over two leading fields, and record numbers at the edges.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/constraint_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zod::testing {
namespace table_navigation_test {
namespace {

// Checks where a cursor lands and what Step answers, both in record order and along an index. Each
// test gets a fresh table with one three-column index, fills it through the same cursor it then
// walks, and compares the IDs in the order visited. Tests that set a filter or a distinct count do
// so first and clear the cursor's bitmap before they walk or count. The enum values are field
// positions and must follow the AddField order.
enum Field : int32_t { fID, fGroup, fKind };

class TableNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger);
        AddField(fields, "GroupNo", adtInteger);
        AddField(fields, "Kind", adtString, 10);
        TZODIndexDefs indexes;
        TZODIndexDef& byGroup = indexes.AddIndexDef();
        byGroup.Name = "ByGroupKind";
        byGroup.Columns.push_back({"GroupNo", false, false, 20});
        byGroup.Columns.push_back({"Kind", false, false, 20});
        // The descending ID makes every key different and fixes the order of repeats: of records 1
        // and 2, both (1, a), record 2 comes first.
        byGroup.Columns.push_back({"ID", true, false, 20});
        TZODConstraintDefs constraints;
        // This cursor ends with SetUp; the table has to outlast it, as cursor_ then opens it by
        // name.
        FixtureCursor creator(database_, session_, "Items");
        creator.Create(fields, indexes, constraints);
        cursor_ = std::make_unique<FixtureCursor>(database_, session_, "Items");
        cursor_->Open();
    }

    void Insert(int32_t id, int32_t group, const char* kind) {
        TZODVariant a, b, c;
        a.SetAsInteger(id);
        b.SetAsInteger(group);
        c.SetAsString(kind);
        cursor_->Prepare();
        cursor_->Set(fID, a);
        cursor_->Set(fGroup, b);
        cursor_->Set(fKind, c);
        ASSERT_TRUE(cursor_->Insert());
    }
    // Reads the current record, so it is meaningful only after a step that answered grOK.
    int32_t ID() {
        TZODVariant v;
        cursor_->GetFieldValue(v, fID, true);
        return v.GetAsInteger();
    }
    // Gives the IDs in forward order whichever way the cursor walked, so both directions can be
    // compared with one list. It moves the cursor and leaves it past the last record it read.
    std::vector<int32_t> All(bool forward) {
        std::vector<int32_t> ids;
        if (forward)
            cursor_->SetToBegin();
        else
            cursor_->SetToEnd();
        while (cursor_->Step(forward ? gmNext : gmPrior) == grOK) ids.push_back(ID());
        if (!forward) std::reverse(ids.begin(), ids.end());
        return ids;
    }
    TZODTableData& Table() { return *cursor_->TableData; }

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> cursor_;
};

TEST_F(TableNavigationTest, AnEmptyTableAnswersEOFInEveryMode) {
    // The mode is cast to int for the message because a uint8_t would print as a character.
    for (uint8_t mode : {gmCurrent, gmNext, gmPrior}) EXPECT_EQ(cursor_->Step(mode), grEOF) << int(mode);
    cursor_->UseIndex("ByGroupKind");
    for (uint8_t mode : {gmCurrent, gmNext, gmPrior}) EXPECT_EQ(cursor_->Step(mode), grEOF) << int(mode);
    EXPECT_EQ(Table().GetRecordCount(*cursor_), 0);
    EXPECT_EQ(Table().GetRecNo(*cursor_), -1);
}

TEST_F(TableNavigationTest, StepsAndRecordNumbersFollowTheRecordOrderOrTheIndex) {
    Insert(1, 2, "b");
    Insert(2, 1, "a");
    Insert(3, 2, "a");
    Insert(4, 1, "a");
    EXPECT_EQ(All(true), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(All(false), (std::vector<int32_t>{1, 2, 3, 4}));
    cursor_->UseIndex("ByGroupKind"); // group, kind, ID descending
    // Group 1 holds IDs 2 and 4, both of kind a, so the higher ID leads: 4, 2. Group 2 puts kind a
    // before b: 3, then 1.
    const std::vector<int32_t> order{4, 2, 3, 1};
    EXPECT_EQ(All(true), order);
    EXPECT_EQ(All(false), order);
    // Numbers count from 1 along the active index: number 1 is ID 4 and number 4 is ID 1. Each is
    // set, read and asked back, so both directions of the mapping are covered.
    for (int64_t n = 1; n <= 4; ++n) {
        Table().SetRecNo(*cursor_, n);
        ASSERT_EQ(cursor_->Step(gmCurrent), grOK);
        EXPECT_EQ(ID(), order[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(Table().GetRecNo(*cursor_), n);
    }
    // Past the count: the last record; at BOF or EOF: no number.
    Table().SetRecNo(*cursor_, 99);
    ASSERT_EQ(cursor_->Step(gmCurrent), grOK);
    // ID 1 is the last entry in index order, though it was inserted first.
    EXPECT_EQ(ID(), 1);
    cursor_->SetToEnd();
    EXPECT_EQ(Table().GetRecNo(*cursor_), -1);
    cursor_->SetToBegin();
    EXPECT_EQ(Table().GetRecNo(*cursor_), -1);
}

// Filter callback; data must point to the cursor's field definitions. A NULL kind is hidden, and
// the comparison minds case, so "A" would not pass.
bool KindIsA(const uint8_t* buffer, void* data) {
    const auto& defs = *static_cast<const TZODFieldDefs*>(data);
    TZODVariant v;
    ReadRecordField(defs.GetFieldDef(fKind), fKind, buffer, v, true);
    return !v.IsNull() && v.GetAsString() == "a";
}

TEST_F(TableNavigationTest, AFilteredCursorSkipsHiddenRecordsAndLosesAChangedOne) {
    Insert(1, 2, "b");
    Insert(2, 1, "a");
    Insert(3, 2, "a");
    cursor_->OnFilterRecord = KindIsA;
    cursor_->OnFilterRecordData = &cursor_->FieldDefs;
    // Called after the filter is set, so that no bitmap made without the filter can answer for it.
    cursor_->ClearBitmap();
    EXPECT_EQ(All(true), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Table().GetRecordCount(*cursor_), 2);
    // Record 2 changed elsewhere so that it no longer passes: reading it as
    // the current record answers "not found" and keeps the position.
    cursor_->SetToBegin();
    // Record 1 has kind b, so the first visible record is record 2.
    ASSERT_EQ(cursor_->Step(gmNext), grOK);
    const TZODRecordID here = cursor_->RecordID;
    // The update goes through this same cursor and gives its current record a kind that its own
    // filter hides.
    ASSERT_TRUE(cursor_->Update([&] {
        TZODVariant kind;
        kind.SetAsString("c");
        cursor_->Set(fKind, kind);
    }));
    EXPECT_EQ(cursor_->Step(gmCurrent), grNotFound);
    EXPECT_TRUE(cursor_->RecordID == here);
    // Only record 3 still passes, so the count must drop from 2 to 1 without another ClearBitmap.
    EXPECT_EQ(Table().GetRecordCount(*cursor_), 1);
}

TEST_F(TableNavigationTest, DistinctSteppingSkipsRepeatsOfTheLeadingFields) {
    Insert(1, 1, "a");
    Insert(2, 1, "a");
    Insert(3, 1, "b");
    Insert(4, 2, "a");
    Insert(5, 2, "a");
    cursor_->UseIndex("ByGroupKind");
    // Compares only the first two index columns, group and kind. The third, ID, still decides
    // which record stands for its pair: the first in index order, here the one with the highest
    // ID.
    cursor_->DistinctFieldCount = 2;
    cursor_->ClearBitmap();
    // Index order: (1,a,2) (1,a,1) (1,b,3) (2,a,5) (2,a,4); one per (group, kind).
    EXPECT_EQ(All(true), (std::vector<int32_t>{2, 3, 5}));
    // The count has to follow the distinct setting too: five records, but three pairs.
    EXPECT_EQ(Table().GetRecordCount(*cursor_), 3);
}

TEST_F(TableNavigationTest, ADistinctCountNeedsAnIndex) {
    Insert(1, 1, "a");
    // No index was chosen, so the cursor is in record order, where equal values need not be
    // neighbours.
    cursor_->DistinctFieldCount = 1;
    cursor_->ClearBitmap();
    try {
        Table().GetRecordCount(*cursor_);
        FAIL() << "counting without an index passed";
    } catch (const EZODException& e) {
        // The code is compared so that some other engine error cannot pass for the expected
        // refusal.
        EXPECT_EQ(e.NativeError(), 20018);
    }
}

} // namespace
} // namespace table_navigation_test
} // namespace zod::testing

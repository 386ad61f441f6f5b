// The local cursor's table structure operations on every engine: creating
// over an existing table, deleting, emptying and renaming tables with their
// refusals, renaming fields, adding and deleting indexes, finding an index
// for fields, and opening a table that is not there.
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include "engine/sql/access/structure_errors.h"
#include "engine/storage/cursor/cursor_errors.h"

namespace zod::testing {
namespace {

using LocalCursorStructure = LocalCursorTest;

TEST_P(LocalCursorStructure, CreateTableReplacesATableOfTheSameName) {
    Make("T", {{"K", adtInteger}});
    ASSERT_EQ(Insert(Open("T"), {Int(1)}), 0);
    // The cursors of the first table are destroyed before it is replaced, so none of them still
    // refers to the old structure.
    cursors_.clear();
    Make("T", {{"A", adtString, 5}, {"B", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    ASSERT_EQ(cursor.FieldDefs.Count(), 2);
    EXPECT_EQ(cursor.FieldDefs.GetFieldDef(0).Name, "A");
    // A count of 0 shows that the record inserted into the first table went with it.
    EXPECT_EQ(cursor.GetRecordCount(), 0);
}

TEST_P(LocalCursorStructure, StructureOperationsOnAMissingTableAreRefused) {
    // Constructing a cursor does not look for the table, so a missing name is accepted here and
    // refused only by the operation. Each operation has an error code of its own.
    TZODLocalCursor cursor(*database_, session_, "Missing");
    const struct {
        const char* Operation;
        std::function<void()> Call;
        int32_t Code;
    } cases[] = {
        {"DeleteTable", [&] { cursor.DeleteTable(); }, kErrStructDeleteTableNotFound},
        {"EmptyTable", [&] { cursor.EmptyTable(); }, kErrStructEmptyTableNotFound},
        {"RenameTable", [&] { cursor.RenameTable("Other"); }, kErrStructRenameTableNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(CursorErrorOf(c.Call), c.Code) << c.Operation;
}

TEST_P(LocalCursorStructure, RenameTableAllowsACaseChangeButNotItsOwnOrAnotherName) {
    Make("Client", {{"K", adtInteger}});
    Make("Other", {{"K", adtInteger}});
    TZODLocalCursor cursor(*database_, session_, "Client");
    // The identical spelling is refused as a rename to itself.
    EXPECT_EQ(CursorErrorOf([&] { cursor.RenameTable("Client"); }), kErrStructRenameTableItself);
    // Table names are compared without regard to case, so "other" collides with "Other". A change
    // of case alone, as in the next call, meets no other table and goes through.
    EXPECT_EQ(CursorErrorOf([&] { cursor.RenameTable("other"); }), kErrStructRenameTableExists);
    cursor.RenameTable("CLIENT");
    EXPECT_EQ(cursor.TableName, "CLIENT");
    EXPECT_FALSE(cursor.Opened);
    TZODStringList names;
    database_->GetTablesList(names);
    // The search in the list respects case, so these two checks together prove that the new
    // spelling replaced the old one and was not added beside it.
    EXPECT_NE(std::find(names.begin(), names.end(), "CLIENT"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Client"), names.end());
}

TEST_P(LocalCursorStructure, DeleteAndEmptyTableLeaveTheCursorClosed) {
    Make("T", {{"K", adtInteger}});
    {
        TZODLocalCursor& cursor = Open("T");
        ASSERT_EQ(Insert(cursor, {Int(1)}), 0);
        ASSERT_EQ(Insert(cursor, {Int(2)}), 0);
        cursor.EmptyTable();
        EXPECT_FALSE(cursor.Opened);
        // EmptyTable was called on an open cursor and left it closed, so it has to be opened again
        // before the records can be counted.
        cursor.OpenTable(nullptr, nullptr, nullptr);
        EXPECT_EQ(cursor.GetRecordCount(), 0);
        cursor.DeleteTable();
        EXPECT_FALSE(cursor.Opened);
    }
    EXPECT_FALSE(database_->TableExists("T"));
}

TEST_P(LocalCursorStructure, RenameFieldChecksBothNames) {
    Make("T", {{"A", adtInteger}, {"B", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    EXPECT_EQ(CursorErrorOf([&] { cursor.RenameField("Z", "C"); }), kErrRenameFieldMissing);
    // "b" differs from the existing field B only in case and still counts as taken. Renaming "A"
    // to "a" below is allowed, because the only field it matches is the one being renamed.
    EXPECT_EQ(CursorErrorOf([&] { cursor.RenameField("A", "b"); }), kErrRenameFieldExists);
    cursor.RenameField("A", "a");
    EXPECT_EQ(cursor.FieldDefs.GetFieldDef(0).Name, "a");
    cursor.RenameField("a", "C");
    // The rename must reach the shown definitions as well as the table's field definitions, which
    // the check before looked at.
    EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(0).Name, "C");
}

TEST_P(LocalCursorStructure, CursorsOpenedLaterShowTheTablesFieldsAndNoOtherCursorsChanges) {
    Make("T", {{"A", adtInteger}, {"B", adtString, 5}});
    // Compares both definition lists with the names in order. TableFieldNo equal to the position
    // means that no projection is in effect. An ASSERT that fails in here leaves only the lambda,
    // and the test goes on.
    const auto expectShown = [](const TZODLocalCursor& cursor, const std::vector<std::string>& names) {
        ASSERT_EQ(cursor.FieldDefs.Count(), static_cast<int32_t>(names.size()));
        ASSERT_EQ(cursor.VisibleFieldDefs.Count(), static_cast<int32_t>(names.size()));
        for (int32_t i = 0; i < cursor.FieldDefs.Count(); ++i) {
            EXPECT_EQ(cursor.FieldDefs.GetFieldDef(i).Name, names[static_cast<size_t>(i)]);
            EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(i).Name, names[static_cast<size_t>(i)]);
            EXPECT_EQ(cursor.VisibleFieldDefs.GetFieldDef(i).TableFieldNo, i);
        }
    };
    TZODLocalCursor& first = Open("T");
    expectShown(first, {"A", "B"});
    // A cursor's own definitions change for it alone.
    first.VisibleFieldDefs.GetFieldDef(1).Name = "SHOWN";
    // Both edits go straight into the first cursor's lists. If cursors shared these lists, the
    // second one would show "SHOWN" and a size of 77 where 0 is expected.
    first.FieldDefs.GetFieldDef(0).Size = 77;
    TZODLocalCursor& second = Open("T");
    expectShown(second, {"A", "B"});
    EXPECT_EQ(second.FieldDefs.GetFieldDef(0).Size, 0);
    EXPECT_EQ(first.VisibleFieldDefs.GetFieldDef(1).Name, "SHOWN");
    // This destroys the cursors, so the references first and second must not be used from here on.
    cursors_.clear();

    // The table's own change reaches the cursors opened after it.
    TZODLocalCursor& renamer = Open("T");
    renamer.RenameField("A", "C");
    TZODLocalCursor& third = Open("T");
    expectShown(third, {"C", "B"});
    // The renamed table must still take records, not merely show the new field name.
    ASSERT_EQ(Insert(third, {Int(5), Str("x")}), 0);
    EXPECT_EQ(third.GetRecordCount(), 1);
}

TEST_P(LocalCursorStructure, IndexesAreAddedDeletedAndRefusedByName) {
    Make("T", {{"A", adtInteger}, {"B", adtInteger}}, {}, {"A"});
    TZODLocalCursor& cursor = Open("T");
    TZODIndexDef again;
    // The name alone decides: "ix_a" is refused because of IX_A, despite the different case and
    // the different column.
    again.Name = "ix_a";
    // The three lists run in parallel: column, direction and case option of each index column.
    again.AssignColumns({"B"}, {"ASC"}, {"CASE"});
    EXPECT_EQ(CursorErrorOf([&] { cursor.AddIndex(again); }), kErrCursorIndexExists);
    TZODIndexDef byB;
    byB.Name = "IX_B";
    byB.AssignColumns({"B"}, {"DESC"}, {"CASE"});
    cursor.AddIndex(byB);
    EXPECT_NE(cursor.GetIndexDefs().FindByName("IX_B"), nullptr);
    EXPECT_EQ(CursorErrorOf([&] { cursor.DeleteIndex("NOPE"); }), kErrStructDeleteIndexNotFound);
    // An index is made the active one first, so that deleting all of them must also take the
    // cursor off its index, as IsIndexed then shows.
    cursor.SetIndexName("IX_A");
    ASSERT_TRUE(cursor.IsIndexed());
    cursor.DeleteAllIndexes();
    EXPECT_FALSE(cursor.IsIndexed());
    EXPECT_EQ(cursor.GetIndexDefs().Count(), 0);
}

TEST_P(LocalCursorStructure, IndexForFieldsIsFoundOrMadeForTheShownNames) {
    Make("T", {{"A", adtInteger}, {"B", adtInteger}});
    TZODLocalCursor& cursor = Open("T");
    // B is ten times A, so the records go in as B = 30, 10, 20, and the order by B can be read off
    // A.
    for (int32_t a : {3, 1, 2}) ASSERT_EQ(Insert(cursor, {Int(a), Int(10 * a)}), 0);
    // The shown field "X" is table field B.
    cursor.SetProjection({"B", "A"}, {"X", ""});
    EXPECT_FALSE(cursor.HasIndexForFields({"X"}, {"ASC"}, {"CASE"}));
    std::string name;
    bool created = false;
    // The name and the created flag are results of the call. As no index fits yet, one is made and
    // the flag comes back true.
    cursor.GetIndexForFields({"X"}, {"ASC"}, {"CASE"}, name, created);
    EXPECT_TRUE(created);
    ASSERT_NE(cursor.IndexDefs.FindByName(name), nullptr);
    // The caller asks by the shown name "X", but the index is stored with the table's field name,
    // so it does not depend on this cursor's projection.
    EXPECT_EQ(cursor.IndexDefs.FindByName(name)->Columns.at(0).FieldName, "B");
    EXPECT_TRUE(cursor.HasIndexForFields({"X"}, {"ASC"}, {"CASE"}));
    std::string again;
    // The same request now finds the index made before, so the flag, still true from the first
    // call, must be set back to false.
    cursor.GetIndexForFields({"X"}, {"ASC"}, {"CASE"}, again, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again, name);
    cursor.SetIndexByFields({"X"}, {"ASC"}, {"CASE"});
    EXPECT_EQ(cursor.DistinctFieldCount, 1);
    // Column 1 is the shown A. Sorted by B as 10, 20, 30 it reads 1, 2, 3, not the insertion order
    // 3, 1, 2.
    EXPECT_EQ(Column(cursor, 1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_P(LocalCursorStructure, OpeningAMissingTableFailsAndLeavesTheCursorClosed) {
    TZODLocalCursor cursor(*database_, session_, "Missing");
    const int32_t code = CursorErrorOf([&] { cursor.OpenTable(nullptr, nullptr, nullptr); });
    // The error differs by engine: with a database file the failed open gives another code than
    // with the in-memory engines.
    EXPECT_EQ(code, IsDisk() ? 30396 : kErrCursorTableNotFound);
    EXPECT_FALSE(cursor.Opened);
    EXPECT_EQ(cursor.TableData, nullptr);
    // A database file keeps no table object for the name.
    EXPECT_EQ(database_->FindTableData(cursor), nullptr);
}

TEST_P(LocalCursorStructure, LocksNeedATable) {
    // The cursor is never opened and so has no table object, which all four calls need. Each
    // reports the lack with its own code.
    TZODLocalCursor cursor(*database_, session_, "T");
    const struct {
        std::function<void()> Call;
        int32_t Code;
    } cases[] = {
        {[&] { cursor.Lock(); }, kErrCursorLockNoTable},
        {[&] { cursor.Unlock(); }, kErrCursorUnlockNoTable},
        {[&] { cursor.LockTable(1, 1, 0, false); }, kErrCursorLockTableNoTable},
        {[&] { cursor.UnlockTable(1, false); }, kErrCursorUnlockTableNoTable},
    };
    for (const auto& c : cases) EXPECT_EQ(CursorErrorOf(c.Call), c.Code);
}

TEST_P(LocalCursorStructure, ClosingAFileTableFreesItsTableObject) {
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& first = Open("T");
    TZODLocalCursor& second = Open("T");
    // Cursors on the same table share one table object, so closing the first must not free it
    // while the second still uses it.
    EXPECT_EQ(first.TableData, second.TableData);
    first.CloseTable();
    EXPECT_NE(database_->FindTableData(second), nullptr);
    second.CloseTable();
    // Tables of the in-memory databases live in their table objects.
    EXPECT_EQ(database_->FindTableData(second) == nullptr, IsDisk());
}

TEST_P(LocalCursorStructure, AnExclusiveCursorIsRefusedWhileAnotherCursorHasTheTable) {
    if (!IsDisk()) GTEST_SKIP() << "only tables of database files take open locks";
    Make("T", {{"K", adtInteger}});
    // The returned cursor is not needed, but the fixture keeps it open, and that is what stands in
    // the way of the exclusive one.
    Open("T");
    TZODLocalCursor exclusive(*database_, session_, "T");
    exclusive.Exclusive = true;
    EXPECT_EQ(CursorErrorOf([&] { exclusive.OpenTable(nullptr, nullptr, nullptr); }), 20242);
    EXPECT_FALSE(exclusive.Opened);
}

TEST_P(LocalCursorStructure, AnAttachedCursorReadsTheTableAndOnlyLeavesIt) {
    Make("T", {{"K", adtInteger}});
    TZODLocalCursor& owner = Open("T");
    ASSERT_EQ(Insert(owner, {Int(4)}), 0);
    {
        TZODLocalCursor attached(*database_, session_, "");
        // Attaching takes the place of OpenTable: the cursor gets its field definitions from the
        // owner's table object and stands before the first record.
        attached.AttachTableData(*owner.TableData);
        EXPECT_TRUE(attached.Opened);
        EXPECT_TRUE(attached.IsBOF);
        EXPECT_EQ(attached.FieldDefs.Count(), 1);
        EXPECT_EQ(Column(attached, 0), (std::vector<std::string>{"4"}));
    }
    // The attached cursor is destroyed at the end of the block above. The table object belongs to
    // the owner, which must still be able to add and read records.
    ASSERT_EQ(Insert(owner, {Int(5)}), 0);
    EXPECT_EQ(Column(owner, 0), (std::vector<std::string>{"4", "5"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorStructure,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Temp, CursorEngine::Disk,
                                           CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace zod::testing

// Memory tables of the "MEMORY" database without BLOB values: one table
// object shared by cursors whose names differ in case, records inserted,
// updated and deleted against a model, where a delete leaves the cursor,
// record numbers and bitmap positions across deleted slots, emptying,
// renaming and deleting while cursors are connected, the create errors,
// constraints, and the memory given back when the database goes.
#include "tests/engine/storage/memory/memory_table_fixture.h"

#include "engine/storage/memory/memory_errors.h"
#include "engine/storage/table/table_errors.h"
#include "tests/support/engine_error.h"

#include <functional>
#include <random>

namespace zod::testing {
namespace memory_table_test {
namespace {

using MemoryTable = MemoryTableTest;

// Reads the slot out of the page half of a record ID. GoToSlot writes it back the same way with
// the other half zero, so the two are inverses.
int32_t Slot(const TZODCursor& cursor) { return cursor.RecordID.PageNo(); }

// Makes the record in `slot` the cursor's current record.
void GoToSlot(FixtureCursor& cursor, int32_t slot) {
    cursor.RecordID = TZODRecordID::Make(slot, 0);
    // The ID above is assigned directly, so flags left from an earlier position would otherwise
    // still describe that position.
    cursor.IsBOF = cursor.IsEOF = false;
    // gmCurrent reads at the assigned ID instead of moving, so a slot without a record fails here
    // with its number. A fatal assertion leaves only this helper, and the calling test runs on
    // after it.
    ASSERT_EQ(cursor.Step(gmCurrent), grOK) << "slot " << slot;
}

TEST_F(MemoryTable, CursorsShareOneTableObjectFoundWithoutRegardToCase) {
    FixtureCursor& first = CreateTable("People");
    FixtureCursor& second = OpenCursor("PEOPLE");
    EXPECT_EQ(first.TableData, second.TableData);
    // A second entry would mean that the other spelling had been given a table object of its own.
    ASSERT_EQ(Database().TableDatas.size(), 1u);
    // The table takes the name as the last cursor connected gave it.
    EXPECT_EQ(first.TableData->TableName, "PEOPLE");
    EXPECT_TRUE(Database().TableExists("people"));

    // Each cursor inserts one record and both must list the two in insertion order, so the records
    // belong to the shared table and not to a cursor.
    InsertRecord(first, "Ann");
    InsertRecord(second, "Bob");
    EXPECT_EQ(Names(first), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Names(second), (std::vector<std::string>{"Ann", "Bob"}));

    TZODMemoryTableData& table = Table(first);
    EXPECT_EQ(Database().DatabaseName, "MEMORY");
    EXPECT_EQ(Database().PageManager, nullptr);
    // The database has no page manager to lend, so the table's pointer must lead to the one the
    // table itself holds.
    EXPECT_EQ(table.PageManager, &table.Pages());
    EXPECT_TRUE(table.InMemoryBLOBs);
    EXPECT_EQ(table.GrowBy(), 1000);
    EXPECT_EQ(table.Records()->GrowBy(), 1000);
    // The four fields took the database's first object IDs.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(table.FieldManager->FieldDefs.GetFieldDef(i).ObjectID, i + 1);
    // The counter holds the last ID given out, not the next free one: after four fields it reads
    // 4, and the next request yields 5.
    EXPECT_EQ(Database().ObjectIDCounter(), 4);
    EXPECT_EQ(Database().GetNextObjectID(), 5);
}

// Applies 300 random changes through one cursor and mirrors each in a vector. The vector is
// compared in order, which works because a new record is listed behind all the existing ones, even
// when earlier ones were deleted. Reading through a second cursor shows that the changes reached
// the table and not just the writer.
TEST_F(MemoryTable, RecordChangesMatchAModel) {
    FixtureCursor& writer = CreateTable("Model");
    FixtureCursor& reader = OpenCursor("Model");
    std::vector<std::string> model;
    // The seed is fixed and the standard defines this generator exactly, so a failing round can be
    // repeated.
    std::minstd_rand random(7);
    int32_t next = 0;
    for (int round = 0; round < 300; ++round) {
        // Choices 0 to 4 insert, 5 to 7 update, and 8 and 9 delete, so the table tends to grow. An
        // empty model forces an insert, since there is nothing to pick and the modulo by its size
        // below would divide by zero.
        const uint32_t choice = random() % 10;
        if (model.empty() || choice < 5) {
            // The number is never reused, so every name stays unique. Find looks records up by
            // name and would be ambiguous otherwise.
            const std::string name = "R" + std::to_string(next++);
            InsertRecord(writer, name);
            model.push_back(name);
        } else {
            const size_t at = random() % model.size();
            Find(writer, model[at]);
            if (choice < 8) {
                // The suffix makes the value one character longer and keeps it unique, because the
                // number in front still belongs to this record alone.
                const std::string name = model[at] + "+";
                ASSERT_TRUE(writer.Update([&] {
                    TZODVariant value;
                    value.SetAsString(name);
                    writer.Set(mName, value);
                }));
                model[at] = name;
            } else {
                // Acts on the record that Find made current, so the erased model entry and the
                // deleted record are the same one.
                ASSERT_TRUE(writer.Delete());
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        // Holds for rounds 0, 25 and so on up to 275, twelve checks in all; the comparison after
        // the loop covers the rounds behind the last of them. The record manager reports a broken
        // rule as text, so an empty string is the good result.
        if (round % 25 == 0) {
            ASSERT_EQ(Names(reader), model) << "round " << round;
            ASSERT_EQ(writer.TableData->InternalGetRecordCount(writer), static_cast<int64_t>(model.size()));
            ASSERT_EQ(Table(writer).Records()->InvariantViolation(), "");
        }
    }
    EXPECT_EQ(Names(reader), model);
}

// Each case deletes one slot and looks at where the cursor lands. With slots 0 to 2 filled,
// deleting slot 1 moves on to 2, while deleting slot 2 finds nothing behind it and falls back to
// 1.
TEST_F(MemoryTable, DeleteLeavesTheCursorOnTheNextRecordElseThePriorElseAtBOF) {
    struct Case {
        const char* what;
        int records;
        int32_t deleted;      // slot
        int32_t expectedSlot; // -1: BOF
    } const cases[] = {
        {"the only record", 1, 0, -1},
        {"the first of three", 3, 0, 1},
        {"a middle record", 3, 1, 2},
        {"the last of three", 3, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the table name, which gives each case a fresh table whose
        // slots start at 0.
        FixtureCursor& cursor = CreateTable(c.what);
        for (int i = 0; i < c.records; ++i) InsertRecord(cursor, "N" + std::to_string(i));
        // An insert leaves the cursor on the new record, so it has to be moved to the slot under
        // test first.
        GoToSlot(cursor, c.deleted);
        ASSERT_TRUE(cursor.Delete());
        if (c.expectedSlot < 0) {
            EXPECT_TRUE(cursor.IsBOF);
        } else {
            EXPECT_FALSE(cursor.IsBOF);
            EXPECT_FALSE(cursor.IsEOF);
            EXPECT_EQ(Slot(cursor), c.expectedSlot);
        }
        // The record manager followed a deleted LastIndex back.
        const TZODMemoryRecordManager& records = *Table(cursor).Records();
        // Applies only when the highest slot was deleted and another record is left: of three
        // records, deleting slot 2 must bring LastIndex down to 1. With a single record there is
        // no earlier slot to fall back to.
        if (c.records > 1 && c.deleted == c.records - 1) {
            EXPECT_EQ(records.LastIndex(), c.deleted - 1);
        }
        DropCursor(cursor);
    }
}

// Emptying a table by single deletes restarts the slot numbering. The three records used slots 0
// to 2, so without the restart the new one would land in slot 3.
TEST_F(MemoryTable, InsertAfterEveryRecordWasDeletedStartsAtSlotZero) {
    FixtureCursor& cursor = CreateTable("Refill");
    for (int i = 0; i < 3; ++i) InsertRecord(cursor, "N" + std::to_string(i));
    for (int32_t slot = 0; slot < 3; ++slot) {
        GoToSlot(cursor, slot);
        ASSERT_TRUE(cursor.Delete());
    }
    // The last delete took slot 2 with slots 0 and 1 already gone, so there was neither a next nor
    // a prior record to stand on.
    EXPECT_TRUE(cursor.IsBOF);
    EXPECT_EQ(cursor.TableData->InternalGetRecordCount(cursor), 0);
    InsertRecord(cursor, "again");
    EXPECT_EQ(Slot(cursor), 0);
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"again"});
}

// Record numbers count records, not slots: after deletes, number n is the
// n-th record in slot order, and the 1-based number of a slot counts the
// records up to it.
TEST_F(MemoryTable, RecordNumbersSkipDeletedSlots) {
    // The expected slots follow from counting. With slot 8 of ten deleted, slots 0 to 7 are
    // numbers 1 to 8, so number 9 is slot 9. With slots 1, 2, 9 and 15 of twenty deleted, 18 slots
    // lie up to and including slot 17, and less the four holes that makes number 14.
    struct Case {
        const char* what;
        int records;
        std::vector<int32_t> deleted;
        int64_t recNo;
        int32_t expectedSlot;
    } const cases[] = {
        {"no deletes", 5, {}, 3, 2},
        {"first of three deleted", 3, {0}, 2, 2},
        {"slot 8 deleted, the 9th record behind it", 10, {8}, 9, 9},
        {"two bytes of slots, holes in both", 20, {1, 2, 9, 15}, 14, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureCursor& cursor = CreateTable(c.what);
        for (int i = 0; i < c.records; ++i) InsertRecord(cursor, "N" + std::to_string(i));
        for (const int32_t slot : c.deleted) {
            GoToSlot(cursor, slot);
            ASSERT_TRUE(cursor.Delete());
        }
        TZODTableData& table = *cursor.TableData;
        // Correct only if each listed slot is below the record count and listed once; GoToSlot
        // would fail on a slot already deleted.
        const auto live = static_cast<int64_t>(c.records - static_cast<int>(c.deleted.size()));
        EXPECT_EQ(table.InternalGetRecordCount(cursor), live);
        EXPECT_EQ(table.GetRecordCount(cursor), live);

        table.InternalSetRecNo(cursor, c.recNo);
        EXPECT_EQ(Slot(cursor), c.expectedSlot);
        // Checks the way back as well: the number worked out from the slot must be the one that
        // led there.
        EXPECT_EQ(table.InternalGetRecNo(cursor), c.recNo);

        // Every record: its number leads back to its slot.
        int64_t number = 0;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) {
            ++number;
            // Kept before the ID is overwritten below, as the slot the number must lead back to.
            const int32_t slot = Slot(cursor);
            EXPECT_EQ(table.InternalGetRecNo(cursor), number);
            EXPECT_EQ(table.GetRecNo(cursor), number);
            // Slot -1 holds no record, so a call that did nothing could not pass by accident.
            // InternalSetRecNo then puts back the right ID, from which the next step of the loop
            // goes on.
            cursor.RecordID = TZODRecordID::Make(-1, 0);
            table.InternalSetRecNo(cursor, number);
            EXPECT_EQ(Slot(cursor), slot);
        }
        // Guards against a walk that ends early, which would skip the checks in the loop without
        // failing.
        EXPECT_EQ(number, live);

        // Numbers outside the records leave the cursor where it was.
        for (const int64_t outside : {int64_t{0}, live + 1}) {
            // No table here has a slot 1234, so an untouched ID can be told from one moved to the
            // first or last record. Valid numbers run from 1 to the live count, and the two tried
            // lie just outside at either end.
            cursor.RecordID = TZODRecordID::Make(1234, 0);
            table.InternalSetRecNo(cursor, outside);
            EXPECT_EQ(Slot(cursor), 1234);
        }
        DropCursor(cursor);
    }
}

// A record's bit is its slot, so the bitmap must cover the highest slot in
// use, which passes the record count once records before it were deleted.
TEST_F(MemoryTable, BitmapPositionsCoverTheHighestSlotAfterDeletes) {
    FixtureCursor& cursor = CreateTable("Bits");
    for (int i = 0; i < 10; ++i) InsertRecord(cursor, "N" + std::to_string(i));
    // Leaves slots 5 to 9: five records whose highest bit is 9. A bitmap sized by the record count
    // would have bits 0 to 4 and hold none of them.
    for (int32_t slot = 0; slot < 5; ++slot) {
        GoToSlot(cursor, slot);
        ASSERT_TRUE(cursor.Delete());
    }
    TZODTableData& table = *cursor.TableData;
    const int32_t size = table.GetBitmapSize(0);
    EXPECT_EQ(size, 10);
    cursor.SetToBegin();
    int records = 0;
    while (cursor.Step(gmNext) == grOK) {
        ++records;
        const int32_t bit = table.RecordIDToBitIndex(cursor.RecordID);
        EXPECT_EQ(bit, Slot(cursor));
        EXPECT_LT(bit, size);
        // The way back must restore the whole record ID and not just its slot, so the IDs are
        // compared in full.
        TZODRecordID back;
        table.BitIndexToRecordID(back, bit);
        EXPECT_EQ(back, cursor.RecordID);
    }
    EXPECT_EQ(records, 5);
}

TEST_F(MemoryTable, EmptyTableRemovesEveryRecordAndRestartsAutoIncrement) {
    for (const bool withCursor : {true, false}) {
        SCOPED_TRACE(withCursor ? "with a cursor" : "without a cursor");
        // Dropping the cursor does not delete the table, so the second pass needs a name of its
        // own.
        FixtureCursor& cursor = CreateTable(withCursor ? "EmptyA" : "EmptyB");
        for (int i = 0; i < 4; ++i) InsertRecord(cursor, "N" + std::to_string(i));
        cursor.TableData->EmptyTable(withCursor ? &cursor : nullptr);
        EXPECT_EQ(cursor.TableData->InternalGetRecordCount(cursor), 0);
        EXPECT_TRUE(Names(cursor).empty());

        // The four earlier records had used the numbers 1 to 4. Without the restart the new record
        // would get 5 instead of 1.
        InsertRecord(cursor, "fresh");
        EXPECT_EQ(Slot(cursor), 0);
        // Steps to the record again, so that the number is read from the table and not from what
        // the insert left in the cursor.
        cursor.SetToBegin();
        ASSERT_EQ(cursor.Step(gmNext), grOK);
        TZODVariant id;
        cursor.GetFieldValue(id, mID, true);
        EXPECT_EQ(id.GetAsInteger(), 1);
        DropCursor(cursor);
    }
}

TEST_F(MemoryTable, RenameAndDeleteAreRefusedWhileCursorsAreConnected) {
    FixtureCursor& first = CreateTable("Busy");
    FixtureCursor& second = OpenCursor("busy");
    // Kept apart from the cursors because the table object outlives them: it is renamed below
    // after both have been dropped.
    TZODTableData* table = first.TableData;
    InsertRecord(first, "kept");

    EngineError(kErrTableOpenRename, [&] { table->RenameTable("Other", nullptr); });
    EngineError(kErrTableOpenDelete, [&] { table->DeleteTable(nullptr, false); });
    // One remaining cursor is enough to refuse the delete.
    DropCursor(second);
    EngineError(kErrTableOpenDelete, [&] { table->DeleteTable(nullptr, false); });
    // Forced while a cursor is connected: the table stays.
    table->DeleteTable(&first, true);
    ASSERT_EQ(Database().TableDatas.size(), 1u);
    EXPECT_EQ(Names(first), std::vector<std::string>{"kept"});
    DropCursor(first);

    // With no cursor connected the rename goes through, the record moves along with the table, and
    // the new name is again found in any case.
    table->RenameTable("Other", nullptr);
    EXPECT_FALSE(Database().TableExists("Busy"));
    EXPECT_TRUE(Database().TableExists("OTHER"));
    EXPECT_EQ(Names(OpenCursor("other")), std::vector<std::string>{"kept"});
}

// A successful delete takes the table out of the database's list and frees the object, so the
// table pointer must not be used after the call. Both rounds use the same name, so the second
// creates a table under the name the first has just given up.
TEST_F(MemoryTable, DeletedTableFreesItself) {
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        FixtureCursor& cursor = CreateTable("Gone");
        InsertRecord(cursor, "x");
        DropCursor(cursor);
        // This cursor names the table but is never opened, so it does not count as connected and
        // even the unforced delete goes through.
        FixtureCursor& closed = NewCursor("GONE");
        TZODTableData* table = Database().GetTableData(closed);
        ASSERT_NE(table, nullptr);
        table->DeleteTable(&closed, force);
        EXPECT_TRUE(Database().TableDatas.empty());
        EXPECT_FALSE(Database().TableExists("Gone"));
        DropCursor(closed);
    }
}

TEST_F(MemoryTable, CreateRefusesATableWithoutFieldsAndUnknownConstraintKinds) {
    FixtureCursor& cursor = NewCursor("Bad");
    TZODFieldDefs none;
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    EngineError(kErrMemoryNoFields, [&] { cursor.Create(none, indexes, constraints); });

    TZODFieldDefs fields;
    AddMemoryFields(fields, {});
    // Starts from a NOT NULL definition and overwrites only its kind, so that the kind alone can
    // be the reason for the refusal.
    constraints.AddNotNull().ConstraintType = 1;
    EngineError(kErrMemoryConstraintKind, [&] { cursor.Create(fields, indexes, constraints); });
}

TEST_F(MemoryTable, ConstraintsAreNumberedNamedAfterTheTableAndChecked) {
    FixtureCursor& cursor = NewCursor("Checked");
    TZODFieldDefs fields;
    AddMemoryFields(fields, {});
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    // Only the target is given. The object ID, the table name and the constraint's own name are
    // filled in by the create and checked below.
    constraints.AddNotNull().TargetName = "name";
    cursor.Create(fields, indexes, constraints);
    cursor.Open();

    const TZODConstraintDef& stored = cursor.TableData->ConstraintManager->ConstraintDefs.GetConstraintDef(0);
    EXPECT_EQ(stored.ObjectID, 5); // after the four fields
    EXPECT_EQ(stored.TableName, "Checked");
    // The name joins the kind, the table and the target field, with the target spelled as the
    // definition gave it.
    EXPECT_EQ(stored.Name, "$C_NotNull$Checked$name");

    // Nothing is set between Prepare and Insert, so the name is still null and the constraint must
    // stop the insert before a record is stored. The same cursor then inserts normally.
    cursor.Prepare();
    EngineError(kErrNotNullViolated, [&] { cursor.Insert(); });
    EXPECT_EQ(cursor.TableData->InternalGetRecordCount(cursor), 0);
    InsertRecord(cursor, "named");
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"named"});
}

// Asking for the table of a cursor that was never created yields a table object without records.
// Each record number call raises its own code on it, while the bitmap size is simply 0.
TEST_F(MemoryTable, RecordNumbersWithoutRecordManagerRaise) {
    FixtureCursor& cursor = NewCursor("Unmade");
    TZODTableData* table = Database().GetTableData(cursor);
    const std::pair<int32_t, std::function<void()>> calls[] = {
        {kErrMemoryNoRecordsSetRecNo, [&] { table->InternalSetRecNo(cursor, 1); }},
        {kErrMemoryNoRecordsGetRecNo, [&] { table->InternalGetRecNo(cursor); }},
        {kErrMemoryNoRecordsCount, [&] { table->InternalGetRecordCount(cursor); }},
    };
    for (const auto& [code, call] : calls) EngineError(code, call);
    EXPECT_EQ(table->GetBitmapSize(0), 0);
}

TEST_F(MemoryTable, LastAutoIncValueComesFromTheFieldManager) {
    FixtureCursor& cursor = CreateTable("Counter");
    for (int i = 0; i < 3; ++i) InsertRecord(cursor, "N" + std::to_string(i));
    EXPECT_EQ(cursor.TableData->GetLastAutoIncValue(mID, &Session()), 3);
    EXPECT_EQ(cursor.TableData->GetLastAutoIncValue(mID, nullptr), 3);
    // The name field does not count, so it reports 0 instead of raising an error; the ID field
    // reports 3 after three inserts, with or without a session.
    EXPECT_EQ(cursor.TableData->GetLastAutoIncValue(mName, &Session()), 0);
}

TEST_F(MemoryTable, DatabaseFreesItsTablesAndTheirMemory) {
    // Taken before the first table exists, so it already includes whatever the fixture itself
    // allocated and is the level to return to.
    const int64_t before = MemoryManager().AllocatedSize();
    for (const char* name : {"One", "Two"}) {
        FixtureCursor& cursor = CreateTable(name);
        for (int i = 0; i < 50; ++i) InsertRecord(cursor, name + std::to_string(i));
    }
    // Without visible growth the equality at the end would prove nothing.
    EXPECT_GT(MemoryManager().AllocatedSize(), before);
    DropDatabase();
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

} // namespace
} // namespace memory_table_test
} // namespace zod::testing

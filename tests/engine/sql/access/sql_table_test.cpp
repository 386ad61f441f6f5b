// The SQL engine's table data set over the table layer: creating, filling,
// reading back and deleting tables of "MEMORY" and "TEMP", the data-set
// states, BLOB fields, projections, ordering by fields with a distinct
// count, unique indexes as constraints, and the refusals.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/sql_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zod::testing {
namespace {

// The parameter of the suite: each TEST_P below runs once with Memory and once with Temp, so an
// expectation written there has to hold on both engines.
enum class Engine { Memory, Temp };

// Tables are built on the databases_ member, and the tests keep them in locals. Those locals are
// destroyed when the test body returns, before the fixture and its databases go. Keep that order
// when storing a table elsewhere.
class ZodTableTest : public ::testing::TestWithParam<Engine> {
protected:
    // A closed table `name` of the engine under test.
    std::unique_ptr<TZODSQLTable> NewTable(const std::string& name) {
        auto table = std::make_unique<TZODSQLTable>(databases_);
        table->TableName = name;
        // The engine has to be chosen while the table is closed: on an open table SetTemporary
        // raises kErrAccessTableOpen.
        if (GetParam() == Engine::Memory)
            table->InMemory = true;
        else
            table->SetTemporary(true);
        return table;
    }
    // Creates `name` (K INTEGER, S STRING(6), B BLOB, M MEMO) with a unique
    // index on S when asked, and opens it.
    std::unique_ptr<TZODSQLTable> Create(const std::string& name, bool uniqueS = false) {
        auto table = NewTable(name);
        // The order of these calls fixes the stored field numbers that the tests pass as bare
        // integers: K is 0, S is 1, B is 2 and M is 3. A new field belongs at the end.
        auto add = [&](const char* field, uint8_t type, int32_t size) {
            TZODFieldDef& def = table->FieldDefs().AddFieldDef();
            def.Name = field;
            def.SetDataType(type, size);
        };
        add("K", adtInteger, 0);
        add("S", adtString, 6);
        add("B", adtBlob, 0);
        add("M", adtMemo, 0);
        if (uniqueS) {
            TZODIndexDef& index = table->IndexDefs().AddIndexDef();
            index.Name = "S_UNIQUE";
            index.AssignColumns({"S"}, {"ASC"}, {"CASE"});
            index.Unique = true;
        }
        // Creation must precede Open, since CreateTable refuses an open table and Open refuses a
        // missing one. The caller gets the table open and has to close it before changing its
        // structure.
        table->CreateTable();
        table->Open();
        return table;
    }
    // Expects an open table with the field layout of Create. The same text goes into B and M, so a
    // test can check both large fields against one value. An omitted blob reads back as NULL.
    static void Add(TZODSQLTable& table, int32_t k, const std::string& s, const std::string& blob = "") {
        table.Insert();
        TZODVariant key;
        key.SetAsInteger(k);
        table.SetFieldValue(key, 0);
        TZODVariant text;
        text.SetAsString(s);
        table.SetFieldValue(text, 1);
        TZODVariant bytes;
        bytes.SetAsString(blob);
        table.SetFieldValue(bytes, 2);
        table.SetFieldValue(bytes, 3);
        table.Post();
    }
    static std::string Text(TZODSQLTable& table, int32_t fieldNo) {
        TZODVariant value;
        // The true asks for stored numbering, so the result ignores any projection; tests that
        // want the shown fields call GetFieldValue with false instead.
        table.GetFieldValue(value, fieldNo, true);
        return value.IsNull() ? "NULL" : value.GetAsString();
    }
    // Walks the whole table and leaves it at the end. Call First before relying on a current
    // record afterwards.
    static std::vector<std::string> Column(TZODSQLTable& table, int32_t fieldNo) {
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next()) values.push_back(Text(table, fieldNo));
        return values;
    }
    template <typename Action>
    static void ExpectCode(Action action, int32_t code) {
        try {
            action();
            // Reached only when the action raised nothing. The failure is recorded without ending
            // the test, so later checks still run. An exception of another type is not caught here
            // and fails the test itself.
            ADD_FAILURE() << "no error";
        } catch (const EZODException& error) {
            EXPECT_EQ(error.NativeError(), code) << error.what();
        }
    }

    TZODProcessDatabases databases_;
};

TEST_P(ZodTableTest, RowsWrittenAreReadBackInOrder) {
    auto table = Create("Rows");
    EXPECT_TRUE(table->Bof());
    EXPECT_TRUE(table->Eof());
    // 70000 is more than 16 bits can count; a length cut to 16 bits would come back as 4464 and
    // fail the comparison.
    const std::string big(70000, 'q');
    Add(*table, 1, "one", big);
    Add(*table, 2, "two");
    Add(*table, 3, "", "x");
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"one", "two", "NULL"}));
    EXPECT_EQ(Column(*table, 2), (std::vector<std::string>{big, "NULL", "x"}));
    EXPECT_EQ(Column(*table, 3), (std::vector<std::string>{big, "NULL", "x"}));
    // Column left the table at its end. First brings Bof back, and one Next is enough to clear it,
    // as three records exist.
    table->First();
    EXPECT_TRUE(table->Bof());
    table->Next();
    EXPECT_FALSE(table->Bof());
}

// A reader that reads value after value into one string (its storage kept
// from read to read) gets each value exactly: nothing of a longer value
// read before stays behind a shorter one, and a NULL reads as empty.
TEST_P(ZodTableTest, BlobValuesReadIntoOneStringAreEachExact) {
    auto table = Create("Reused");
    // The lengths run 70000, 1, 0, 300, 70000, 2, so the reused string has to shrink, empty and
    // grow again. Different letters show which value any leftover characters came from.
    const std::vector<std::string> values = {std::string(70000, 'q'), "x", "", std::string(300, 'm'),
                                             std::string(70000, 'r'), "yz"};
    for (size_t i = 0; i < values.size(); ++i) Add(*table, static_cast<int32_t>(i), "s", values[i]);
    // Starts non-empty so that even the first read has to replace old content.
    std::string reused = "left over from before";
    for (int32_t field : {2, 3}) {
        SCOPED_TRACE(field);
        size_t row = 0;
        for (table->First(); !table->Eof(); table->Next(), ++row) {
            // Guards values[row] against a table that returns too many records; the check after
            // the loop catches too few.
            ASSERT_LT(row, values.size());
            TZODLocalCursor& cursor = *table->Cursor();
            cursor.ReadBlobField(cursor.RecordBuffer, field, reused);
            EXPECT_EQ(reused, values[row]) << "row " << row;
        }
        EXPECT_EQ(row, values.size());
    }
}

TEST_P(ZodTableTest, CancelledInsertLeavesTheTableAndPositionAlone) {
    auto table = Create("Cancel");
    Add(*table, 1, "a", "blob");
    table->First();
    table->Insert();
    TZODVariant value;
    value.SetAsString("gone");
    table->SetFieldValue(value, 2);
    table->Cancel();
    EXPECT_FALSE(table->Inserting());
    EXPECT_EQ(table->RecordCount(), 1);
    // Read without another First: Cancel itself must have returned to the record that was current
    // before Insert, with its blob untouched by the discarded "gone".
    EXPECT_EQ(Text(*table, 2), "blob");
    ExpectCode([&] { table->Post(); }, kErrAccessNotInserting);
}

TEST_P(ZodTableTest, BlobFieldsAreCopiedAcrossEngines) {
    auto source = Create("Source");
    const std::string big(3000, 'b');
    Add(*source, 7, "s", big);
    Add(*source, 8, "t");
    TZODSQLTable target(databases_);
    target.TableName = "Target";
    // The target takes the engine the source does not use: a Memory run copies into a temporary
    // table, a Temp run into an in-memory one.
    target.SetTemporary(GetParam() == Engine::Memory);
    target.InMemory = GetParam() == Engine::Temp;
    for (const char* name : {"B", "K"}) {
        TZODFieldDef& def = target.FieldDefs().AddFieldDef();
        def.Name = name;
        // K is an integer in the source but a large integer here, so copying it also crosses a
        // type change.
        def.SetDataType(name[0] == 'B' ? adtBlob : adtLargeInt, 0);
    }
    target.CreateTable();
    target.Open();
    for (source->First(); !source->Eof(); source->Next()) {
        target.Insert();
        // The target has its fields in the order B, K, so source field 2 goes to 0 and source
        // field 0 goes to 1.
        source->CopyFieldValue(2, true, target, 0);
        source->CopyFieldValue(0, false, target, 1);
        target.Post();
    }
    EXPECT_EQ(Column(target, 0), (std::vector<std::string>{big, "NULL"}));
    EXPECT_EQ(Column(target, 1), (std::vector<std::string>{"7", "8"}));
}

TEST_P(ZodTableTest, ProjectionShowsFieldsUnderDisplayNamesAndFailsBack) {
    auto table = Create("Shown");
    Add(*table, 1, "a");
    table->SetProjection({"S", "K"}, {"Label", ""});
    ASSERT_EQ(table->FieldCount(), 2);
    EXPECT_EQ(table->FieldName(0), "Label");
    EXPECT_EQ(table->FieldName(1), "K");
    EXPECT_EQ(Text(*table, 0), "1"); // stored numbering
    TZODVariant shown;
    // With false the number counts shown fields, so 0 is S here, while Text above found K under
    // the same number.
    table->GetFieldValue(shown, 0, false);
    EXPECT_EQ(shown.GetAsString(), "a");
    ExpectCode([&] { table->SetProjection({"S", "Nope"}, {"", ""}); }, 10323);
    // The failed call does not keep the earlier two-field projection; all four stored fields are
    // shown again, which makes 4 the first number out of range.
    EXPECT_EQ(table->FieldCount(), 4);
    ExpectCode([&] { table->FieldName(4); }, kErrAccessFieldNo);
}

// A projection named while the table is closed takes effect at the open,
// which then never shows the full field list; a projection the table
// cannot make fails the open, and the next open shows every field.
TEST_P(ZodTableTest, ProjectionNamedBeforeTheOpenShapesTheOpenTable) {
    auto table = Create("Reopened");
    Add(*table, 1, "a");
    table->Close();
    table->SetProjection({"K", "S"}, {"", "Label"});
    table->Open();
    ASSERT_EQ(table->FieldCount(), 2);
    EXPECT_EQ(table->FieldName(0), "K");
    EXPECT_EQ(table->FieldName(1), "Label");
    TZODVariant shown;
    table->GetFieldValue(shown, 1, false);
    EXPECT_EQ(shown.GetAsString(), "a");
    ExpectCode([&] { table->FieldName(2); }, kErrAccessFieldNo);

    table->Close();
    table->SetProjection({"S", "Nope"}, {"", ""});
    ExpectCode([&] { table->Open(); }, 10323);
    EXPECT_FALSE(table->Active());
    // No projection is set in between: the failed open has dropped the bad one, so this open
    // succeeds with the full list.
    table->Open();
    ASSERT_EQ(table->FieldCount(), 4);
    EXPECT_EQ(table->FieldName(1), "S");
    EXPECT_EQ(Text(*table, 1), "a");
}

// A projection is made once for the table's definitions and taken again
// by later opens: a reader's change to the shown definitions of one open,
// a table made again with another layout and a new projection must each
// show at the next open as a fresh projection would.
TEST_P(ZodTableTest, ProjectionTakenAgainAtEachOpenFollowsTheTable) {
    auto table = Create("Again");
    Add(*table, 1, "a");
    table->Close();
    table->SetProjection({"S", "K"}, {"Label", ""});
    // Reads the current record by shown numbers, giving entries such as "Label=a". It does not
    // move the table, so a record must be current when it is called.
    auto shownValues = [&] {
        std::vector<std::string> values;
        for (int32_t i = 0; i < table->FieldCount(); ++i) {
            TZODVariant value;
            table->GetFieldValue(value, i, false);
            values.push_back(table->FieldName(i) + "=" + (value.IsNull() ? "NULL" : value.GetAsString()));
        }
        return values;
    };
    for (int32_t open = 0; open < 3; ++open) {
        SCOPED_TRACE(open);
        table->Open();
        // From the second pass on, this also proves that the rename made during the previous open
        // did not stick.
        EXPECT_EQ(shownValues(), (std::vector<std::string>{"Label=a", "K=1"}));
        EXPECT_EQ(table->FieldDataType(0), adtString);
        // The reader renames a shown field of this open only.
        table->Cursor()->VisibleFieldDefs.GetFieldDef(0).Name = "Renamed";
        EXPECT_EQ(table->FieldName(0), "Renamed");
        table->Close();
    }

    // Made again with the fields in other places and of other sizes.
    table->DeleteTable();
    // Without clearing, the new fields would be appended to the old definitions. The projection is
    // not named again: it has to find K at stored number 2 instead of 0, and S with 30 characters
    // instead of 6.
    table->FieldDefs().Clear();
    for (const auto& [name, type, size] :
         std::vector<std::tuple<const char*, uint8_t, int32_t>>{{"S", adtString, 30}, {"X", adtInteger, 0}, {"K", adtLargeInt, 0}}) {
        TZODFieldDef& def = table->FieldDefs().AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }
    table->CreateTable();
    table->Open();
    table->Insert();
    TZODVariant text;
    text.SetAsString("a longer text");
    table->SetFieldValue(text, 0);
    TZODVariant key;
    key.SetAsInteger(5);
    // The 1 is a shown number and means K. Taken as a stored number it would fill X, which the
    // checks below expect to be NULL while stored field 2 holds "5".
    table->SetFieldValue(key, 1);
    table->Post();
    table->First();
    EXPECT_EQ(shownValues(), (std::vector<std::string>{"Label=a longer text", "K=5"}));
    EXPECT_EQ(table->FieldDataType(1), adtLargeInt);
    EXPECT_EQ(Text(*table, 2), "5");
    EXPECT_EQ(Text(*table, 1), "NULL");
    table->Close();
    table->Open();
    EXPECT_EQ(shownValues(), (std::vector<std::string>{"Label=a longer text", "K=5"}));
    table->Close();

    table->SetProjection({"K"}, {"Only"});
    table->Open();
    EXPECT_EQ(shownValues(), (std::vector<std::string>{"Only=5"}));
}

TEST_P(ZodTableTest, OrderingByFieldsSkipsRepeatedLeadingFields) {
    auto table = Create("Ordered");
    for (const auto& [k, s] : std::vector<std::pair<int32_t, std::string>>{{3, "c"}, {1, "a"}, {3, "d"}, {2, "b"}})
        Add(*table, k, s);
    EXPECT_FALSE(table->HasIndexForFields({"K"}, {"ASC"}, {"CASE"}));
    // K holds 3, 1, 3, 2. Ordering by it shows one record per distinct value, so four records read
    // as 1, 2, 3.
    table->SetIndexByFields({"K"}, {"ASC"}, {"CASE"});
    EXPECT_TRUE(table->HasIndexFieldCount());
    EXPECT_FALSE(table->IndexName().empty());
    EXPECT_EQ(Column(*table, 0), (std::vector<std::string>{"1", "2", "3"}));
    // Dropping the index also ends the skipping, and all four records are back.
    table->SetIndexName("");
    EXPECT_FALSE(table->HasIndexFieldCount());
    EXPECT_EQ(Column(*table, 0).size(), 4u);
    // The index fields are separated by semicolons. Naming S again in the fourth argument makes it
    // descend, hence d, c, b, a; selected by name, the index skips no record.
    table->AddIndex("BY_S", "S;K", "", "S", 0);
    table->SetIndexName("BY_S");
    EXPECT_EQ(Column(*table, 1), (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_P(ZodTableTest, UniqueIndexRejectsADuplicateAsAConstraint) {
    auto table = Create("Unique", true);
    Add(*table, 1, "a");
    table->Insert();
    TZODVariant value;
    value.SetAsString("a");
    table->SetFieldValue(value, 1);
    // The duplicate is reported as false, not raised, and the insert stays pending, so the value
    // can be corrected and posted.
    EXPECT_FALSE(table->CheckConstraints(true));
    value.SetAsString("b");
    table->SetFieldValue(value, 1);
    EXPECT_TRUE(table->CheckConstraints(true));
    table->Post();
    EXPECT_EQ(table->RecordCount(), 2);
}

TEST_P(ZodTableTest, StructureChangesAndMissingTablesAreRefused) {
    auto table = Create("Shape");
    ExpectCode([&] { table->SetTemporary(false); }, kErrAccessTableOpen);
    ExpectCode([&] { table->CreateTable(); }, kErrAccessTableOpen);
    table->Close();
    // Closing changes the reason for the refusal: the table is no longer open, but it still
    // exists.
    ExpectCode([&] { table->CreateTable(); }, kErrAccessTableExists);
    EXPECT_TRUE(table->Exists());
    table->DeleteTable();
    EXPECT_FALSE(table->Exists());
    ExpectCode([&] { table->Open(); }, kErrAccessTableNotFound);
    ExpectCode([&] { table->DeleteTable(); }, kErrAccessTableNotFound);
    // The failed Open left the table closed, so moving in it is refused with a code of its own.
    ExpectCode([&] { table->First(); }, kErrAccessTableNil);
}

// The lambda gives each run a readable suffix in place of an index.
INSTANTIATE_TEST_SUITE_P(Engines, ZodTableTest, ::testing::Values(Engine::Memory, Engine::Temp),
                         [](const auto& info) { return info.param == Engine::Memory ? "Memory" : "Temp"; });

TEST(ProcessDatabasesTest, DatabasesAreFoundByNameIgnoringCase) {
    TZODProcessDatabases databases;
    // Comparing addresses proves that the lookup returns the very database object, not an equal
    // one.
    EXPECT_EQ(&databases.Database("", "temp", false), &databases.Temporary());
    // The true flag outweighs the name: even "TEMP" leads to the memory database.
    EXPECT_EQ(&databases.Database("", "TEMP", true), &databases.Memory());
    try {
        // An unknown name must raise an error, and its message must keep the caller's spelling.
        databases.Database("", "Elsewhere", false);
        ADD_FAILURE() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrAccessNoDatabase);
        EXPECT_NE(std::string(error.what()).find("Database 'Elsewhere' not found"), std::string::npos);
    }
}

} // namespace
} // namespace zod::testing

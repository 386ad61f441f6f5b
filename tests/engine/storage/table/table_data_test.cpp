// The table and database layer through the fixture table: table objects
// shared by cursors and found without regard to case, structure changes
// refused while cursors are connected, emptying, field renames, indexes
// added and dropped with their constraints, temporary indexes per session,
// and where a cursor ends after a delete.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/constraint_defs.h"

#include <gtest/gtest.h>

#include <functional>

namespace zod::testing {
namespace table_data_test {
namespace {

// The values follow the order in which CreateTable adds the fields, because the tests address
// fields by position; change both together.
enum Field : int32_t { fID, fName, fRowNo };

// Runs `work` and returns the native error of the EZODException it throws, or 0 when it returns
// normally. An exception of another type is not caught here and ends the test as a failure.
int32_t CodeOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const EZODException& e) {
        return e.NativeError();
    }
    return 0;
}

class TableDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        database_.RegisterSession(other_);
        // Gives the second session an ID of its own for the test in which each session gets its
        // own temporary index.
        other_.SessionID = 1;
    }

    // Creates table `name` (ID INTEGER, Name STRING(20), RowNo AUTOINC) with
    // a unique index on ID when `indexed`.
    void CreateTable(const std::string& name, bool indexed = true) {
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger, 0);
        AddField(fields, "Name", adtString, 20);
        AddField(fields, "RowNo", adtAutoInc, 0);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        if (indexed) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = "ByID";
            def.Unique = true;
            def.Columns.push_back({"ID", false, false, 20});
            // Adds the index's constraint to the list handed to Create below, so the table starts
            // with both the index and its key constraint.
            AddIndexConstraint(def, constraints);
        }
        FixtureCursor creator(database_, session_, name);
        creator.Create(fields, indexes, constraints);
    }
    // Opens a cursor for `session`, or for session_ when it is null. The cursor's destructor
    // closes it, so leaving the test body also disconnects it.
    std::unique_ptr<FixtureCursor> Open(const std::string& name, TZODBaseSession* session = nullptr) {
        auto cursor = std::make_unique<FixtureCursor>(database_, session ? *session : session_, name);
        cursor->Open();
        return cursor;
    }
    // Fills the record buffer and posts it. A failed ASSERT_TRUE returns from this helper only, so
    // the calling test carries on after it.
    static void Insert(FixtureCursor& cursor, int32_t id, const std::string& name) {
        TZODVariant idValue;
        idValue.SetAsInteger(id);
        TZODVariant nameValue;
        nameValue.SetAsString(name);
        // Sets every field to NULL first. RowNo is never set here, which leaves its value to the
        // autoincrement step in FixtureCursor::Insert.
        cursor.Prepare();
        cursor.Set(fID, idValue);
        cursor.Set(fName, nameValue);
        ASSERT_TRUE(cursor.Insert());
    }
    // Reads the ID from the cursor's record buffer, so a successful Step or Insert must come
    // first.
    static int32_t IDOf(FixtureCursor& cursor) {
        TZODVariant v;
        cursor.GetFieldValue(v, fID, true);
        return v.GetAsInteger();
    }

    // Declared before the sessions and so destroyed after them. The cursors are locals of the
    // tests and go earlier still, which matters because closing one locks the database and
    // disconnects it from its table.
    FixtureDatabaseData database_;
    TZODBaseSession session_;
    TZODBaseSession other_;
};

TEST_F(TableDataTest, CursorsShareOneTableObjectFoundWithoutRegardToCase) {
    CreateTable("Payees");
    auto first = Open("Payees");
    auto second = Open("PAYEES");
    EXPECT_EQ(first->TableData, second->TableData);
    EXPECT_EQ(database_.TableDatas.size(), 1u);
    EXPECT_TRUE(database_.TableExists("payees"));
    Insert(*first, 1, "Ann");
    // SetToBegin only sets the BOF and EOF flags; the Step that follows does the reading, and must
    // find the record inserted through the other cursor.
    second->SetToBegin();
    ASSERT_EQ(second->Step(gmNext), grOK);
    EXPECT_EQ(IDOf(*second), 1);
}

TEST_F(TableDataTest, RenameAndDeleteAreRefusedWhileCursorsAreConnected) {
    CreateTable("Payees");
    auto first = Open("Payees");
    auto second = Open("Payees");
    // Kept in a variable because Close clears the cursor's TableData, while the table object is
    // still needed after both cursors have closed.
    TZODTableData* table = first->TableData;
    EXPECT_EQ(CodeOf([&] { table->RenameTable("Vendors", nullptr); }), 10150);
    EXPECT_EQ(CodeOf([&] { table->DeleteTable(nullptr, false); }), 20017);
    first->Close();
    // One of the two cursors is still connected, and that alone must keep the rename refused.
    EXPECT_EQ(CodeOf([&] { table->RenameTable("Vendors", nullptr); }), 10150);
    second->Close();
    table->RenameTable("Vendors", nullptr);
    EXPECT_TRUE(database_.TableExists("VENDORS"));
    EXPECT_FALSE(database_.TableExists("Payees"));
    EXPECT_NO_THROW(table->DeleteTable(nullptr, false));
}

TEST_F(TableDataTest, EmptyTableWithoutCursorRestartsAutoincrementValues) {
    CreateTable("Payees");
    auto cursor = Open("Payees");
    Insert(*cursor, 1, "Ann");
    Insert(*cursor, 2, "Bob");
    TZODVariant v;
    cursor->GetFieldValue(v, fRowNo, true);
    EXPECT_EQ(v.GetAsInteger(), 2);
    {
        // Both emptying calls run under one database lock, which the inner block releases before
        // the table is used again.
        TZODDatabaseLock lock(database_);
        TZODTableData* table = cursor->TableData;
        table->EmptyTable(nullptr);
        table->RecordManager->EmptyTable(kNoParticularSession);
    }
    EXPECT_EQ(cursor->TableData->GetRecordCount(*cursor), 0);
    Insert(*cursor, 1, "Cid"); // the unique index was emptied too
    cursor->GetFieldValue(v, fRowNo, true);
    // Without the restart, the third insert would have received 3.
    EXPECT_EQ(v.GetAsInteger(), 1);
}

TEST_F(TableDataTest, DeletingLeavesTheCursorOnANeighbourOrAtBOF) {
    CreateTable("Payees");
    auto cursor = Open("Payees");
    for (int32_t id : {1, 2, 3}) Insert(*cursor, id, "N");
    // Order by ID makes the neighbours predictable: 1, 2, 3.
    cursor->UseIndex("ByID");
    cursor->SetToEnd();
    ASSERT_EQ(cursor->Step(gmPrior), grOK); // on 3, the last
    ASSERT_TRUE(cursor->Delete());
    EXPECT_FALSE(cursor->IsBOF);
    // Reads the record the cursor was left on into the buffer, so that IDOf does not see the
    // deleted one.
    ASSERT_EQ(cursor->Step(gmCurrent), grOK);
    EXPECT_EQ(IDOf(*cursor), 2); // the previous record
    cursor->SetToBegin();
    ASSERT_EQ(cursor->Step(gmNext), grOK); // on 1
    ASSERT_TRUE(cursor->Delete());
    ASSERT_EQ(cursor->Step(gmCurrent), grOK);
    EXPECT_EQ(IDOf(*cursor), 2); // the next record
    ASSERT_TRUE(cursor->Delete());
    EXPECT_TRUE(cursor->IsBOF); // the only record: BOF
    EXPECT_EQ(cursor->Step(gmNext), grEOF);
}

TEST_F(TableDataTest, RenameFieldRenamesIndexColumnsInAnyCase) {
    CreateTable("Payees");
    auto cursor = Open("Payees");
    TZODTableData* table = cursor->TableData;
    EXPECT_EQ(CodeOf([&] { table->RenameField("Missing", "X"); }), 30343);
    // "name" differs from the existing field Name only in case, and still counts as taken.
    EXPECT_EQ(CodeOf([&] { table->RenameField("ID", "name"); }), 30344);
    // Makes the index column's spelling differ from the field's, so the rename below updates it
    // only if the two are matched without regard to case.
    table->IndexManager->IndexDefs.GetItem(0).Columns[0].FieldName = "id";
    table->RenameField("ID", "PayeeID");
    EXPECT_EQ(table->FieldManager->FieldDefs.GetFieldDef(fID).Name, "PayeeID");
    EXPECT_EQ(table->IndexManager->IndexDefs.GetItem(0).Columns[0].FieldName, "PayeeID");
    table->RenameField("payeeid", "PAYEEID"); // a change of case alone
    EXPECT_EQ(table->FieldManager->FieldDefs.GetFieldDef(fID).Name, "PAYEEID");
}

TEST_F(TableDataTest, AddAndDeleteIndexCarryTheirKeyConstraint) {
    // Starts without an index, so the counts of 1 and 0 below concern the added index alone.
    CreateTable("Payees", false);
    auto cursor = Open("Payees");
    Insert(*cursor, 1, "Ann");
    TZODTableData* table = cursor->TableData;
    TZODIndexDef def;
    def.Name = "ByName";
    def.Unique = true;
    def.Columns.push_back({"Name", false, false, 20});
    const int32_t id = table->AddIndex(def, cursor.get());
    ASSERT_EQ(table->ConstraintManager->ConstraintDefs.Count(), 1);
    TZODVariant name;
    name.SetAsString("Ann");
    // Only Name is set and ID stays NULL, so the repeated "Ann" is what the new unique index
    // refuses.
    cursor->Prepare();
    cursor->Set(fName, name);
    EXPECT_EQ(CodeOf([&] { cursor->Insert(); }), 30320);
    EXPECT_EQ(table->GetRecordCount(*cursor), 1);
    table->DeleteIndex(id, cursor.get());
    EXPECT_EQ(table->ConstraintManager->ConstraintDefs.Count(), 0);
    EXPECT_EQ(table->IndexManager->IndexDefs.Count(), 0);
    // Posts the same buffer again, still holding "Ann"; with the index and its constraint gone,
    // the duplicate is accepted.
    EXPECT_TRUE(cursor->Insert());
}

TEST_F(TableDataTest, AFailedIndexBuildLeavesNoDefinition) {
    CreateTable("Payees", false);
    auto cursor = Open("Payees");
    TZODTableData* table = cursor->TableData;
    TZODIndexDef def;
    def.Name = "Missing";
    def.Columns.push_back({"NoSuchField", false, false, 20});
    EXPECT_EQ(CodeOf([&] { table->AddIndex(def, cursor.get()); }), 20043);
    EXPECT_EQ(table->IndexManager->IndexDefs.Count(), 0);
    EXPECT_EQ(table->ConstraintManager->ConstraintDefs.Count(), 0);
}

TEST_F(TableDataTest, TemporaryIndexesBelongToTheirSessionAndAreRebuiltWhenOutdated) {
    CreateTable("Payees");
    auto mine = Open("Payees");
    auto theirs = Open("Payees", &other_);
    // Names run against the IDs: 3 gets N1, 2 gets N2 and 1 gets N3. Name order is therefore 3, 2,
    // 1, which differs from both ID order and the insertion order 3, 1, 2.
    for (int32_t id : {3, 1, 2}) Insert(*mine, id, "N" + std::to_string(4 - id));
    TZODTableData* table = mine->TableData;
    const TZODStringList names{"Name"}, asc{"ASC"}, noCase{"CASE"};
    bool created = false;
    const int32_t first = table->GetIndexForFields(*mine, names, created, asc, noCase);
    EXPECT_TRUE(created);
    // The same session, fields and options must find the existing index, and `created` must be set
    // back to false.
    const int32_t again = table->GetIndexForFields(*mine, names, created, asc, noCase);
    EXPECT_FALSE(created);
    EXPECT_EQ(again, first);
    const int32_t second = table->GetIndexForFields(*theirs, names, created, asc, noCase);
    EXPECT_TRUE(created);
    EXPECT_NE(second, first);
    const TZODIndexDef* def = table->IndexManager->IndexDefs.GetByID(first);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->Name.rfind("TEMPORARY_INDEX_{", 0), 0u);
    // The prefix up to the brace has 16 characters, and the part from the opening brace on has 38.
    EXPECT_EQ(def->Name.size(), 16u + 38u);

    // A change the index manager did not see (another process's) outdates
    // the temporary indexes; a refresh rebuilds them.
    ++table->RecordManager->ChangeCounter;
    EXPECT_TRUE(table->IndexManager->RefreshTemporaryIndexes(*mine));
    // The first refresh brought the indexes up to date, so a second one with no change in between
    // has nothing to rebuild.
    EXPECT_FALSE(table->IndexManager->RefreshTemporaryIndexes(*mine));
    // The cursor took its own copy of the definitions in Open, before the temporary index existed.
    mine->IndexDefs.Assign(table->IndexManager->IndexDefs); // as the cursor refreshes them
    mine->UseIndex(def->Name);
    mine->SetToBegin();
    std::vector<int32_t> ids;
    while (mine->Step(gmNext) == grOK) ids.push_back(IDOf(*mine));
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 2, 1})); // names N1, N2, N3
}

TEST_F(TableDataTest, GetIndexForFieldsKeepsTheCursorWhereItWas) {
    CreateTable("Payees");
    auto cursor = Open("Payees");
    for (int32_t id : {1, 2, 3}) Insert(*cursor, id, "N");
    cursor->UseIndex("ByID");
    cursor->SetToBegin();
    ASSERT_EQ(cursor->Step(gmNext), grOK);
    ASSERT_EQ(cursor->Step(gmNext), grOK);
    // The cursor stands on the second of three records, so a move in either direction would show.
    // The ID is held by value, apart from the cursor's own.
    const TZODRecordID before = cursor->RecordID;
    bool created = false;
    cursor->TableData->GetIndexForFields(*cursor, {"Name"}, created, {"DESC"}, {"CASE"});
    EXPECT_TRUE(cursor->RecordID == before);
    // Any nonzero code will do here; the point is that the position also survives a call that
    // fails.
    EXPECT_NE(CodeOf([&] { cursor->TableData->GetIndexForFields(*cursor, {"Nope"}, created, {""}, {""}); }), 0);
    EXPECT_TRUE(cursor->RecordID == before);
    EXPECT_FALSE(cursor->IsBOF || cursor->IsEOF);
}

TEST_F(TableDataTest, ConstraintKindsOutsideTheFourAreRefused) {
    TZODFieldDefs fields;
    // A valid field, so that the constraint kind is the only thing left to refuse.
    TZODFieldDef& field = fields.AddFieldDef();
    field.Name = "ID";
    field.SetDataType(adtInteger, 0);
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    TZODConstraintDefNotNull& reserved = constraints.AddNotNull();
    reserved.ConstraintType = 1; // the reserved kind
    FixtureCursor creator(database_, session_, "Bad");
    EXPECT_EQ(CodeOf([&] { creator.Create(fields, indexes, constraints); }), 30058);
    TZODFieldDefs none;
    // A fresh list keeps the reserved constraint out of this case, leaving the missing fields as
    // the reason for the error.
    TZODConstraintDefs noConstraints;
    FixtureCursor empty(database_, session_, "Empty");
    EXPECT_EQ(CodeOf([&] { empty.Create(none, indexes, noConstraints); }), 10131);
}

} // namespace
} // namespace table_data_test
} // namespace zod::testing

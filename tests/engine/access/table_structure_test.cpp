// Structure operations of the table component: CreateTable replacing a
// table, definition checks before the transaction refusal, every structure
// change refused inside a transaction while EmptyTable is carried out,
// RenameTable letter-case rules, RenameField, AddIndex (field names in any
// case, comma lists, errors, another user holding the table), DeleteIndex,
// DeleteTable, in-memory and temporary tables, creation from advanced
// definitions.
#include "tests/engine/access/table_fixture.h"

#include <gmock/gmock.h>

namespace zod::testing {
namespace table_structure_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TableStructure : public TableTest {};

TEST_F(TableStructure, CreateTableReplacesAnExistingTable) {
    TZODTable& table = OpenPeople();
    ASSERT_EQ(table.RecordCount(), 5);
    table.Close();
    TZODTable& writer = Table("People");
    writer.FieldDefs().Add("Other", platform::ftInteger);
    writer.CreateTable();
    table.FieldDefs().SetUpdated(false);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.Fields()[0].FieldName(), "Other");
    table.IndexDefs().Update();
    EXPECT_EQ(table.IndexDefs().Count(), 0);
}

TEST_F(TableStructure, StructureChangesAreRefusedInsideATransaction) {
    CreatePeople();
    TZODTable& table = Table("People");
    struct Case {
        const char* operation;
        int32_t code;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"CreateTable", 20182,
         [&] {
             TZODTable& fresh = Table("Fresh");
             fresh.FieldDefs().Add("A", platform::ftInteger);
             fresh.CreateTable();
         }},
        {"DeleteTable", 20183, [&] { table.DeleteTable(); }},
        {"RenameTable", 20181, [&] { table.RenameTable("Folk"); }},
        {"RenameField", 20179, [&] { table.RenameField("City", "Town"); }},
        {"AddIndex", 20175, [&] { table.AddIndex("IX_AMOUNT", "Amount", 0); }},
        {"DeleteIndex", 20177, [&] { table.DeleteIndex("IX_NAME"); }},
    };
    main_->StartTransaction();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(EngineMessageOf(c.call), "Cannot perform '" + std::string(c.operation) +
                                               "' operation on a database in transaction - Native error: " +
                                               std::to_string(c.code));
    }
    EXPECT_FALSE(table.Active()) << "RenameField closed the table again";
    main_->Rollback();
    // Nothing changed.
    EXPECT_FALSE(Table("Fresh").GetExists());
    table.Open();
    EXPECT_NE(table.FindField("City"), nullptr);
    table.IndexDefs().Update();
    EXPECT_EQ(table.IndexDefs().Count(), 3);
}

TEST_F(TableStructure, DefinitionErrorsComeBeforeTheTransactionRefusal) {
    struct Case {
        const char* name;
        std::function<void(TZODTable&)> define;
        int32_t code;
    };
    const Case cases[] = {
        {"string without size", [](TZODTable& t) { t.FieldDefs().Add("Name", platform::ftString, 0); }, 30453},
        {"advanced field without name",
         [](TZODTable& t) {
             TZODAdvFieldDef& def = t.AdvFieldDefs().Add();
             def.DataType = adtInteger;
         },
         30499},
        {"blob compression mode",
         [](TZODTable& t) {
             TZODAdvFieldDef& def = t.AdvFieldDefs().Add();
             def.Name = "Data";
             def.DataType = adtBlob;
             def.BlobCompressionAlgorithm = 1;
             def.BlobCompressionMode = 10;
         },
         20257},
        {"well defined", [](TZODTable& t) { t.FieldDefs().Add("Name", platform::ftString, 10); }, 20182},
    };
    main_->StartTransaction();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZODTable& table = Table("Fresh");
        c.define(table);
        EXPECT_EQ(NativeErrorOf([&] { table.CreateTable(); }), c.code);
    }
    main_->Rollback();
}

TEST_F(TableStructure, EmptyTableRunsInsideATransactionButNotOnAnOpenTable) {
    TZODTable& table = OpenPeople();
    EXPECT_EQ(DataSetErrorOf([&] { table.EmptyTable(); }), "Cannot perform this operation on an open dataset");
    table.Close();
    main_->StartTransaction();
    table.EmptyTable();
    main_->Commit(true);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0);
    table.Close();
    EXPECT_EQ(NativeErrorOf([&] { Table("Nobody").EmptyTable(); }), 20133);
}

TEST_F(TableStructure, RenameTableLetterCaseRules) {
    CreatePeople();
    CreatePeople("Other");
    TZODTable& table = Table("People");
    EXPECT_EQ(NativeErrorOf([&] { table.RenameTable("People"); }), 30452);
    EXPECT_EQ(NativeErrorOf([&] { table.RenameTable("OTHER"); }), 30451);
    table.RenameTable("PEOPLE");
    EXPECT_EQ(table.GetTableName(), "PEOPLE");
    table.RenameTable("Folk");
    EXPECT_EQ(table.GetTableName(), "Folk");
    EXPECT_FALSE(Table("People").GetExists());
    table.Open();
    EXPECT_EQ(table.FieldCount(), 6);
    EXPECT_EQ(DataSetErrorOf([&] { table.RenameTable("Again"); }), "Cannot perform this operation on an open dataset");
}

TEST_F(TableStructure, RenameFieldOpensExclusivelyAndClosesAgain) {
    CreatePeople();
    TZODTable& table = Table("People");
    table.RenameField("City", "Town");
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(table.GetExclusive());
    table.Open();
    EXPECT_NE(table.FindField("Town"), nullptr);
    EXPECT_EQ(table.FindField("City"), nullptr);
    table.Close();
    EXPECT_EQ(NativeErrorOf([&] { table.RenameField("Nope", "X"); }), 30345);
    EXPECT_EQ(NativeErrorOf([&] { table.RenameField("Name", "Town"); }), 30346);
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(table.GetExclusive());
}

TEST_F(TableStructure, AddIndexMatchesFieldNamesInAnyCaseAndEitherSeparator) {
    TZODTable& table = OpenPeople();
    table.Close();
    table.AddIndex("IX_ID", "ID", platform::ixCaseInsensitive);
    table.AddIndex("IX_SEMI", "city;NAME", 0);
    table.AddIndex("IX_COMMA", "City, Name", 0);
    table.IndexDefs().Update();
    EXPECT_EQ(table.IndexDefs().Find("IX_ID").Fields, "Id");
    EXPECT_EQ(table.IndexDefs().Find("IX_SEMI").Fields, "City;Name");
    EXPECT_EQ(table.IndexDefs().Find("IX_COMMA").Fields, "City;Name");
    table.Open();
    table.SetIndexName("IX_ID");
    const platform::Variant key[] = {Text("c2")};
    EXPECT_TRUE(table.FindKey(key));
    EXPECT_EQ(Current(table), "Carl");
    table.SetIndexName("IX_SEMI");
    const std::vector<std::string> semicolons = Column(table);
    table.SetIndexName("IX_COMMA");
    EXPECT_EQ(Column(table), semicolons);
    EXPECT_THAT(semicolons, ElementsAre("alan", "Ann", "Carl", "Dora", "Bea"));
    // Without ixCaseInsensitive the columns compare letter case.
    EXPECT_EQ(table.IndexDefs().Find("IX_COMMA").CaseInsFields, "");
    const platform::Variant exact[] = {Text("Austin"), Text("alan")};
    const platform::Variant otherCase[] = {Text("austin"), Text("alan")};
    EXPECT_TRUE(table.FindKey(exact));
    EXPECT_FALSE(table.FindKey(otherCase));
}

TEST_F(TableStructure, AddIndexErrors) {
    CreatePeople();
    TZODTable& table = Table("People");
    struct Case {
        const char* name;
        const char* fields;
        int32_t code;
    };
    const Case cases[] = {
        {"", "Name", 20046},
        {"IX_X", "", 20047},
        {"IX_X", "Name;Nope", 20050},
        {"IX_NAME", "City", 20022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.fields);
        EXPECT_EQ(NativeErrorOf([&] { table.AddIndex(c.name, c.fields, 0); }), c.code);
    }
}

TEST_F(TableStructure, AddIndexOnAnOpenTableAndWhileAnotherUserHasItOpen) {
    TZODTable& table = OpenPeople();
    table.Last();
    table.AddIndex("IX_AMOUNT", "Amount", 0);
    EXPECT_TRUE(table.Active());
    table.SetIndexName("IX_AMOUNT");
    EXPECT_EQ(table.RecordCount(), 5);
    table.Close();

    // A component of another session stands for another user.
    TZODSession other;
    other.SetSessionName("Other");
    Connect("Second", &other);
    TZODTable& theirs = Table("People", "Second", "Other");
    theirs.Open();
    EXPECT_EQ(EngineMessageOf([&] { table.AddIndex("IX_CITY2", "City", 0); }),
              "Cannot access table 'People' in exclusive mode. Table is open by another user - Native error: 20228");
    theirs.Close();
    table.AddIndex("IX_CITY2", "City", 0);
    table.IndexDefs().Update();
    EXPECT_NE(table.IndexDefs().FindDef("IX_CITY2"), nullptr);
    tables_.pop_back();
    components_.pop_back();
}

TEST_F(TableStructure, DeleteIndexOfTheCurrentOrderReturnsToTheRecordOrder) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    ASSERT_TRUE(table.Locate("Name", Text("Bea"), 0));
    table.DeleteIndex("IX_NAME");
    EXPECT_EQ(table.GetIndexName(), "");
    EXPECT_EQ(Current(table), "Bea");
    EXPECT_EQ(Column(table), (std::vector<std::string>{"Dora", "alan", "Carl", "Bea", "Ann"}));
    EXPECT_EQ(NativeErrorOf([&] { table.DeleteIndex("IX_NAME"); }), 20021);
    table.Close();
    table.DeleteIndex("IX_CITY");
    table.IndexDefs().Update();
    EXPECT_EQ(table.IndexDefs().Count(), 1);
}

TEST_F(TableStructure, DeleteTableClosesAnOpenTable) {
    TZODTable& table = OpenPeople();
    table.DeleteTable();
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(table.GetExists());
    EXPECT_EQ(NativeErrorOf([&] { table.DeleteTable(); }), 20132);
}

TEST_F(TableStructure, InMemoryAndTemporaryTables) {
    for (const bool temporary : {false, true}) {
        SCOPED_TRACE(temporary ? "TEMP" : "MEMORY");
        TZODTable& table = Table("Work", "");
        if (temporary)
            table.SetTemporary(true);
        else
            table.SetInMemory(true);
        EXPECT_EQ(table.GetDatabaseName(), temporary ? "TEMP" : "MEMORY");
        table.FieldDefs().Add("Code", platform::ftString, 4);
        table.FieldDefs().Add("Qty", platform::ftInteger);
        table.IndexDefs().Add("IX_CODE", "Code", platform::ixCaseInsensitive);
        table.CreateTable();
        table.Open();
        for (const char* code : {"b", "A", "c"}) {
            table.Append();
            table.FieldByName("Code").SetAsString(code);
            table.Post();
        }
        table.SetIndexName("IX_CODE");
        EXPECT_THAT(Column(table, "Code"), ElementsAre("A", "b", "c"));
        table.DeleteTable();
        EXPECT_FALSE(table.GetExists());
    }
}

TEST_F(TableStructure, CreateFromAdvancedDefinitions) {
    TZODTable& table = Table("Adv");
    TZODAdvFieldDef& id = table.AdvFieldDefs().Add();
    id.Name = "Id";
    id.DataType = adtAutoInc;
    id.Required = true;
    TZODAdvFieldDef& code = table.AdvFieldDefs().Add();
    code.Name = "Code";
    code.DataType = adtString;
    code.Size = 6;
    code.Required = true;
    TZODAdvFieldDef& qty = table.AdvFieldDefs().Add();
    qty.Name = "Qty";
    qty.DataType = adtInteger;
    qty.Size = 99; // dropped: not a sized type
    qty.MinValue.SetAsInteger(0);
    qty.MaxValue.SetAsInteger(10);
    TZODAdvIndexDef& key = table.AdvIndexDefs().Add();
    key.Name = "PK";
    key.Fields = "Id";
    key.Options = kIxPrimary | kIxUnique;
    table.CreateTable();
    EXPECT_EQ(table.FieldDefs().Count(), 3) << "FieldDefs rebuilt from the advanced definitions";

    TZODTable& reader = Table("Adv");
    reader.FieldDefs().Update();
    ASSERT_EQ(reader.FieldDefs().Count(), 3);
    EXPECT_FALSE(reader.FieldDefs()[0].Required) << "an AutoInc field is never required";
    EXPECT_TRUE(reader.FieldDefs()[1].Required);
    EXPECT_EQ(reader.FieldDefs()[1].Size, 6);
    EXPECT_EQ(reader.FieldDefs()[2].Size, 0);
    EXPECT_EQ(reader.RestructureFieldDefs().GetItem(2).MaxValue.GetAsInteger(), 10);

    reader.Open();
    reader.Append();
    reader.FieldByName("Code").SetAsString("A");
    reader.FieldByName("Qty").SetAsInteger(11);
    EXPECT_EQ(RecordErrorOf([&] { reader.Post(); }), eecPrepareFailed) << "the CHECK bound holds";
    reader.FieldByName("Qty").SetAsInteger(10);
    reader.Post();
    EXPECT_EQ(reader.RecordCount(), 1);
}

} // namespace
} // namespace table_structure_test
} // namespace zod::testing

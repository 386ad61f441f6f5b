// Smaller services of the table component: re-setting the index in force
// changes nothing, the SQL engine's index-by-fields and auto-increment
// requests, persistent fields that become columns, BLOB defaults of a new
// record, the repair open, and the operations that need an open cursor.
#include "tests/engine/access/table_fixture.h"

#include "platform/dataset/string_fields.h"

#include <gmock/gmock.h>

namespace zod::testing {
namespace table_services_test {
namespace {

using ::testing::ElementsAre;

class TableServices : public TableTest {};

TEST_F(TableServices, ResettingTheIndexInForceKeepsTheRange) {
    TZODTable& table = OpenPeople();
    table.SetIndexName("IX_NAME");
    table.SetRange(std::vector<platform::Variant>{Text("b")}, std::vector<platform::Variant>{Text("d")});
    int scrolls = 0;
    table.AfterScroll = [&](platform::TDataSet&) { ++scrolls; };
    table.SetIndexName("IX_NAME");
    EXPECT_EQ(scrolls, 0);
    EXPECT_THAT(Column(table), ElementsAre("Bea", "Carl"));
    // A real switch drops the range.
    table.SetIndexName("IX_CITY");
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(TableServices, IndexByFieldsAndAutoIncrementValues) {
    TZODTable& table = OpenPeople();
    table.SetIndexByFields({"City"}, {"DESC"}, {"NO_CASE"});
    EXPECT_FALSE(table.GetIndexName().empty());
    EXPECT_EQ(table.Cursor()->IndexName, table.GetIndexName());
    EXPECT_EQ(Column(table, "City").front(), "Chicago");
    EXPECT_TRUE(table.HasIndexForFields({"City"}, {"DESC"}, {"NO_CASE"}));
    EXPECT_EQ(table.GetLastAutoIncValueByName("Counter"), 5);
    EXPECT_THAT(DataSetErrorOf([&] { table.GetLastAutoIncValueByName("Nope"); }), ::testing::HasSubstr("Nope"));
    table.Close();
    EXPECT_EQ(NativeErrorOf([&] { table.GetLastAutoIncValue(1); }), table_error::kNilIndexService);
    EXPECT_EQ(NativeErrorOf([&] { table.GotoKey(); }), table_error::kNilGotoKey);
}

TEST_F(TableServices, PersistentFieldsBecomeColumns) {
    TZODTable& table = Table("Persist");
    table.FieldDefs().Add("Code", platform::ftString, 4);
    table.CreateField<platform::TStringField>("Label", platform::fkData, 12);
    table.CreateTable();
    TZODTable& reader = Table("Persist");
    reader.FieldDefs().Update();
    ASSERT_EQ(reader.FieldDefs().Count(), 2);
    EXPECT_EQ(reader.FieldDefs()[1].Name, "Label");
    EXPECT_EQ(reader.FieldDefs()[1].Size, 12);
}

TEST_F(TableServices, ANewRecordTakesMemoDefaults) {
    TZODTable& table = Table("Defaults");
    TZODAdvFieldDef& code = table.AdvFieldDefs().Add();
    code.Name = "Code";
    code.DataType = adtString;
    code.Size = 4;
    TZODAdvFieldDef& note = table.AdvFieldDefs().Add();
    note.Name = "Note";
    note.DataType = adtMemo;
    note.DefaultValue.SetAsString("to do");
    table.CreateTable();
    table.Open();
    table.Append();
    EXPECT_EQ(table.FieldByName("Note").AsString(), "to do");
    table.FieldByName("Code").SetAsString("A");
    table.Post();
    table.First();
    EXPECT_EQ(table.FieldByName("Note").AsString(), "to do");
}

TEST_F(TableServices, DisconnectingTheDatabaseClosesItsTablesFirst) {
    CreatePeople();
    TZODTable& people = Table("People");
    TZODTable& again = Table("People");
    people.Open();
    again.Open();
    main_->Close();
    EXPECT_FALSE(people.Active());
    EXPECT_FALSE(again.Active());
    EXPECT_FALSE(main_->GetConnected());
    // They open again on demand, reconnecting the component.
    people.Open();
    EXPECT_TRUE(main_->GetConnected());
    EXPECT_EQ(people.RecordCount(), 0);
}

TEST_F(TableServices, RepairOpenLeavesTheTableClosedAndUsable) {
    CreatePeople();
    TZODTable& table = Table("People");
    table.OpenForRepair();
    EXPECT_FALSE(table.Active());
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0);
    table.Close();
    EXPECT_NE(NativeErrorOf([&] { Table("Nobody").OpenForRepair(); }), 0);
}

} // namespace
} // namespace table_services_test
} // namespace zod::testing

// CreateTableIfMissing of the table component: it creates a missing table
// with its columns and indexes, leaves an existing one (rows, structure and
// all) as it is, whatever its letter case, in a database file and in the
// in-memory database, and keeps CreateTable's transaction refusal.
#include "tests/engine/access/table_fixture.h"

namespace zod::testing {
namespace table_create_if_missing_test {
namespace {

class TableCreateIfMissing : public TableTest {
protected:
    // A component over `tableName` with one Code column and its index.
    TZODTable& CodeTable(const std::string& tableName, const std::string& databaseName = "Main") {
        TZODTable& table = Table(tableName, databaseName);
        table.FieldDefs().Clear();
        table.FieldDefs().Add("Code", platform::ftString, 4);
        table.IndexDefs().Clear();
        table.IndexDefs().Add("IX_CODE", "Code", platform::ixPrimary | platform::ixUnique);
        return table;
    }
};

TEST_F(TableCreateIfMissing, CreatesAMissingTableWithItsIndexes) {
    TZODTable& table = CodeTable("Codes");
    EXPECT_TRUE(table.CreateTableIfMissing());
    table.IndexDefs().Update();
    ASSERT_EQ(table.IndexDefs().Count(), 1);
    EXPECT_EQ(table.IndexDefs()[0].Name, "IX_CODE");
    EXPECT_TRUE(main_->TableExists("Codes"));
}

TEST_F(TableCreateIfMissing, LeavesAnExistingTableAndItsRowsAlone) {
    for (const char* name : {"People", "PEOPLE"}) {
        SCOPED_TRACE(name);
        TZODTable& people = OpenPeople();
        people.Close();
        TZODTable& other = CodeTable(name);
        EXPECT_FALSE(other.CreateTableIfMissing());
        people.FieldDefs().SetUpdated(false);
        people.Open();
        EXPECT_EQ(people.RecordCount(), 5);
        EXPECT_EQ(people.FieldCount(), 6);
        people.Close();
        people.DeleteTable();
    }
}

TEST_F(TableCreateIfMissing, InTheInMemoryDatabase) {
    TZODTable& first = CodeTable("Work", "");
    first.SetInMemory(true);
    EXPECT_TRUE(first.CreateTableIfMissing());
    first.Open();
    first.Append();
    first.FieldByName("Code").SetAsString("A");
    first.Post();
    first.Close();
    TZODTable& second = CodeTable("Work", "");
    second.SetInMemory(true);
    EXPECT_FALSE(second.CreateTableIfMissing());
    second.Open();
    EXPECT_EQ(second.RecordCount(), 1);
    second.Close();
    second.DeleteTable();
}

// Refused inside a transaction like CreateTable, also for a table that
// exists: the answer does not depend on what another user did meanwhile.
TEST_F(TableCreateIfMissing, RefusedInsideATransaction) {
    CreatePeople();
    main_->StartTransaction();
    for (const char* name : {"Fresh", "People"}) {
        SCOPED_TRACE(name);
        TZODTable& table = CodeTable(name);
        EXPECT_EQ(NativeErrorOf([&] { table.CreateTableIfMissing(); }), 20182);
    }
    main_->Rollback();
    EXPECT_FALSE(main_->TableExists("Fresh"));
}

} // namespace
} // namespace table_create_if_missing_test
} // namespace zod::testing

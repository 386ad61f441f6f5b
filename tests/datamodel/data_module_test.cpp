// The data module: its components, EnsureFormTable with the companion
// tables of W-2c and the ACA forms, and the transaction helpers.
#include "datamodel/data_module.h"

#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "engine/access/database_errors.h"
#include "engine/access/query.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/year_database_fixture.h"

namespace datamodel::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

class DataModule : public YearDatabaseTest {
protected:
    // Appends a TW3C row for `id` and answers the table's row count.
    int AddW3cRow(const std::string& id) {
        zod::TZODTable& table = Table("TW3C");
        table.Open();
        table.Append();
        table.FieldByName("Id").SetAsString(id);
        table.Post();
        const int count = table.RecordCount();
        table.Close();
        return count;
    }
    int RowCount(const std::string& tableName) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        const int count = table.RecordCount();
        table.Close();
        return count;
    }
    // Appends a row with `column` = `value` to `tableName`.
    void AddRow(const std::string& tableName, const std::string& column, const std::string& value) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        table.Append();
        table.FieldByName(column).SetAsString(value);
        table.Post();
        table.Close();
    }
};

TEST_F(DataModule, ComponentsAndCollaborators) {
    EXPECT_EQ(&dm_->Program(), &program_);
    EXPECT_EQ(&dm_->MainWindow(), &mainWindow_);
    EXPECT_EQ(&dm_->Dialogs(), &dialogs_);
    EXPECT_EQ(&dm_->Application(), &application_);
    EXPECT_EQ(Database().GetDatabaseName(), "ZEVIRezuZadu");
    EXPECT_TRUE(Database().MultiUser);
    EXPECT_EQ(Database().MaxConnections, 500);
    EXPECT_EQ(dm_->ZODWorkQuery().GetDatabaseName(), "ZEVIRezuZadu");
    EXPECT_TRUE(dm_->ZODWorkQuery().SQL().empty());
    EXPECT_TRUE(dm_->WorkTable().GetInMemory());
    EXPECT_EQ(dm_->WorkTable().GetDatabaseName(), "MEMORY");
    EXPECT_EQ(dm_->WorkTable().GetTableName(), "WORKTABLE");
}

// Every form with a table prefix has a writer: EnsureFormTable creates its
// table (and the companions) on a database that has none.
TEST_F(DataModule, EveryFormPrefixCreatesItsTable) {
    int forms = 0;
    for (const TFormTypeInfo& form : FormTypes) {
        if (form.TablePrefix.empty()) continue;
        ++forms;
        const std::string prefix(form.TablePrefix);
        EXPECT_TRUE(dm_->EnsureFormTable(prefix, "K9")) << prefix;
        EXPECT_TRUE(Database().TableExists(prefix + "K9")) << prefix;
    }
    EXPECT_EQ(forms, 32);
    // 32 return tables, the two detail tables, TW3C and T94C.
    EXPECT_EQ(TableNames().size(), 36u);
}

TEST_F(DataModule, EnsureFormTableCreatesOnceAndLeavesAnExistingTableAlone) {
    EXPECT_TRUE(dm_->EnsureFormTable("T0NE", "C0042"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T0NEC0042"}));
    AddRow("T0NEC0042", "Name1", "kept");
    // The writer would replace the table with an empty one; it is not run.
    EXPECT_TRUE(dm_->EnsureFormTable("T0NE", "C0042"));
    EXPECT_EQ(RowCount("T0NEC0042"), 1);
    // The bare prefix is a table of its own.
    EXPECT_TRUE(dm_->EnsureFormTable("T0NE", ""));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T0NE", "T0NEC0042"}));
}

TEST_F(DataModule, W2cCreatesTheW3cTableOnlyWhenMissing) {
    EXPECT_TRUE(dm_->EnsureFormTable("TW2C", "C1"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"TW2CC1", "TW3C"}));
    EXPECT_EQ(AddW3cRow("C1"), 1);
    // A second client: TW3C and its row stay.
    EXPECT_TRUE(dm_->EnsureFormTable("TW2C", "C2"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"TW2CC1", "TW2CC2", "TW3C"}));
    EXPECT_EQ(RowCount("TW3C"), 1);
}

TEST_F(DataModule, Form1095BCreatesDetailAndMasterTables) {
    EXPECT_TRUE(dm_->EnsureFormTable("T5BM", "C1"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T5BDC1", "T5BMC1"}));
}

// The file lists its tables in the order they were created: the companion
// tables come before the form's own.
TEST_F(DataModule, CompanionTablesAreCreatedFirst) {
    dm_->EnsureFormTable("T5BM", "C1");
    dm_->EnsureFormTable("TW2C", "C1");
    dm_->EnsureFormTable("T5CM", "C1");
    zod::TZODStringList created;
    Database().GetTablesList(created);
    EXPECT_EQ(created, (zod::TZODStringList{"T5BDC1", "T5BMC1", "TW3C", "TW2CC1", "T94C", "T5CDC1", "T5CMC1"}));
}

TEST_F(DataModule, Form1095CCreatesTheCompanionsAndAMissing1094CTable) {
    EXPECT_TRUE(dm_->EnsureFormTable("T5CM", "C1"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T5CDC1", "T5CMC1", "T94C"}));
    AddRow("T94C", "Id", "C1");
    // A second client keeps T94C and its rows.
    EXPECT_TRUE(dm_->EnsureFormTable("T5CM", "C2"));
    EXPECT_EQ(RowCount("T94C"), 1);

    // The client's tables exist but T94C does not: it is created.
    zod::TZODTable& t94c = Table("T94C");
    t94c.DeleteTable();
    EXPECT_TRUE(dm_->EnsureFormTable("T5CM", "C1"));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"T5CDC1", "T5CDC2", "T5CMC1", "T5CMC2", "T94C"}));
}

// Each companion table is looked at on its own, whether the form's own
// table exists or not: what exists before, and what EnsureFormTable then
// creates, in creation order. Every table that existed keeps its row.
struct DataModuleCompanionCase {
    const char* prefix;
    std::vector<std::string> existing; // schema names, created with suffix C1
    std::vector<std::string> created;  // table names, in creation order
};

TEST_F(DataModule, EachMissingCompanionIsCreatedInOrderAndNothingIsReplaced) {
    const DataModuleCompanionCase cases[] = {
        {"TW2C", {}, {"TW3C", "TW2CC1"}},
        {"TW2C", {"TW3C"}, {"TW2CC1"}},
        {"TW2C", {"TW2C"}, {"TW3C"}},
        {"TW2C", {"TW2C", "TW3C"}, {}},
        {"T5BM", {}, {"T5BDC1", "T5BMC1"}},
        {"T5BM", {"T5BM"}, {"T5BDC1"}},
        {"T5BM", {"T5BD"}, {"T5BMC1"}},
        {"T5BM", {"T5BD", "T5BM"}, {}},
        {"T5CM", {}, {"T94C", "T5CDC1", "T5CMC1"}},
        {"T5CM", {"T5CM"}, {"T94C", "T5CDC1"}},
        {"T5CM", {"T5CM", "T94C"}, {"T5CDC1"}},
        {"T5CM", {"T5CM", "T5CD"}, {"T94C"}},
        {"T5CM", {"T5CD"}, {"T94C", "T5CMC1"}},
        {"T5CM", {"T94C", "T5CD"}, {"T5CMC1"}},
        {"T5CM", {"T94C", "T5CD", "T5CM"}, {}},
    };
    for (const DataModuleCompanionCase& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " with " + std::to_string(c.existing.size()) + " tables before");
        // A fresh database for each case.
        for (const std::string& name : TableNames()) Table(name).DeleteTable();
        std::vector<std::string> before;
        for (const std::string& schemaName : c.existing) {
            const TableSchema& schema = *FindTableSchema(schemaName);
            CreateTableFromSchema(schema, DatabaseName(), "C1");
            const auto text = std::find_if(schema.Columns.begin(), schema.Columns.end(),
                                           [](const ColumnDef& column) { return column.Type == ColumnType::String; });
            AddRow(schema.TableName("C1"), text->Name, "C1");
            before.push_back(schema.TableName("C1"));
        }
        EXPECT_TRUE(dm_->EnsureFormTable(c.prefix, "C1"));
        zod::TZODStringList after;
        Database().GetTablesList(after);
        std::vector<std::string> created;
        for (const std::string& name : after)
            if (std::find(before.begin(), before.end(), name) == before.end()) created.push_back(name);
        EXPECT_EQ(created, c.created);
        for (const std::string& name : before) EXPECT_EQ(RowCount(name), 1) << name;
    }
}

// A prefix no form has creates nothing and ends with the error box and the
// silent abort: an unknown one, a form's prefix in another letter case, a
// detail table's prefix, and the empty prefix of the forms without a table.
TEST_F(DataModule, UnknownPrefixShowsTheErrorAndAbortsSilently) {
    for (const char* prefix : {"TXXX", "t0ne", "T5BD", ""}) {
        const std::string shown = std::string("Unable to create table ") + prefix + "C9.";
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error, shown, DialogButtons::Ok),
                                       DialogResult::Ok);
        EXPECT_THROW(dm_->EnsureFormTable(prefix, "C9"), platform::EAbort) << prefix;
        EXPECT_NO_THROW(dialogs_.Verify()) << prefix;
    }
    EXPECT_TRUE(TableNames().empty());
}

// A writer's own failure passes on unchanged, without an error box of the
// data module's.
TEST_F(DataModule, WriterFailurePassesOnWithoutAMessage) {
    dm_->StartTransaction();
    EXPECT_EQ(NativeCodeOf([&] { dm_->EnsureFormTable("T00A", "C1"); }), 20182);
    dm_->Rollback();
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// ---- Transactions.

TEST_F(DataModule, CommitAndRollbackOutsideATransactionDoNothing) {
    EXPECT_NO_THROW(dm_->Commit());
    EXPECT_NO_THROW(dm_->Rollback());
    Database().Close();
    EXPECT_NO_THROW(dm_->Commit());
    EXPECT_NO_THROW(dm_->Rollback());
}

TEST_F(DataModule, StartTransactionOnADisconnectedDatabaseRaises) {
    Database().Close();
    std::string message;
    try {
        dm_->StartTransaction();
    } catch (const zod::EZODDatabaseError& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, "Cannot perform this operation on a closed database");
    EXPECT_FALSE(Database().InTransaction());
}

TEST_F(DataModule, RollbackUndoesTheChanges) {
    CreateTW3CTable(DatabaseName());
    dm_->StartTransaction();
    EXPECT_TRUE(Database().InTransaction());
    AddRow("TW3C", "Id", "C1");
    dm_->Rollback();
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(RowCount("TW3C"), 0);
}

// The helpers do not nest: an inner start joins the running transaction
// and the inner commit ends it, the caller's changes included; the
// caller's own commit then does nothing.
TEST_F(DataModule, NestedStartJoinsAndTheInnerCommitEndsTheTransaction) {
    CreateTW3CTable(DatabaseName());
    dm_->StartTransaction();
    AddRow("TW3C", "Id", "OUTER");
    dm_->StartTransaction();
    AddRow("TW3C", "Id", "INNER");
    dm_->Commit();
    EXPECT_FALSE(Database().InTransaction());
    // A rollback of the caller now finds nothing to undo.
    dm_->Rollback();
    dm_->Commit();
    EXPECT_EQ(RowCount("TW3C"), 2);
}

TEST_F(DataModule, WorkQueryRunsStatementsOnTheYearDatabase) {
    CreateTW3CTable(DatabaseName());
    AddRow("TW3C", "Id", "C1");
    zod::TZODQuery& query = dm_->ZODWorkQuery();
    dm_->StartTransaction();
    query.ClearSQL();
    query.AddSQL("DELETE FROM TW3C");
    query.AddSQL("WHERE ID='C1'");
    query.ExecSQL();
    dm_->Commit();
    EXPECT_EQ(RowCount("TW3C"), 0);
}

} // namespace
} // namespace datamodel::testing

// SQL text against a database component's file: the SQL engine finds the
// component's storage object and engine session through the catalog, and
// its transaction statements run on the component. Closing a component
// inside a transaction drops the transaction's changes.
#include "tests/engine/access/access_fixture.h"

#include "engine/access/table.h"

#include <filesystem>
#include <string>

namespace zod::testing {
namespace database_sql_test {
namespace {

// Runs SQL through ComponentSQL against a component named Main and compares what the statements,
// the component and the reopened file each report. SetUp creates sql.zod and leaves Main open, so
// a test begins on a connected database without tables of its own. Transactions can be started by
// SQL text or by a component call, and both act on the same connection. A ComponentSQL that is
// used before a Close sits in its own block, so that it is gone when its component closes.
class DatabaseSQLTest : public AccessTest {
protected:
    void SetUp() override {
        CreateFile(File("sql.zod"));
        database_ = Component("Main", File("sql.zod"));
        database_->Open();
    }
    void TearDown() override {
        // Without the reset the component would live until the fixture object is destroyed, which
        // is after the base TearDown has run.
        database_.reset();
        AccessTest::TearDown();
    }

    std::unique_ptr<TZODDatabase> database_;
};

TEST_F(DatabaseSQLTest, StatementsRunAgainstTheComponentsFile) {
    {
        ComponentSQL sql(*database_);
        sql.Run("CREATE TABLE filers(id INTEGER, name VARCHAR(20))");
        sql.Run("INSERT INTO filers VALUES (1, 'Ames'), (2, 'Bell')");
        EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id"), (std::vector<std::string>{"Ames", "Bell"}));

        // The SQL statement puts the component itself into a transaction. The second START
        // TRANSACTION is refused without ending the first, which the insert and rollback below
        // still use.
        sql.Run("START TRANSACTION");
        EXPECT_TRUE(database_->InTransaction());
        EXPECT_EQ(ComponentErrorOf([&] { sql.Run("START TRANSACTION"); }),
                  "Database is already within a transaction");
        sql.Run("INSERT INTO filers VALUES (3, 'Cole')");
        EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id").size(), 3u);
        sql.Run("ROLLBACK");
        EXPECT_FALSE(database_->InTransaction());
        // Rows 1 and 2 were inserted outside the transaction, so the rollback takes away row 3
        // alone.
        EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id"), (std::vector<std::string>{"Ames", "Bell"}));

        sql.Run("START TRANSACTION");
        sql.Run("INSERT INTO filers VALUES (4, 'Dunn')");
        sql.Run("COMMIT");
        // The ids present are 1, 2 and 4, so this matches no row and the expected lists stay as
        // they are.
        sql.Run("DELETE FROM filers WHERE id = 0");
    }
    TZODStringList tables;
    database_->GetTablesList(tables);
    EXPECT_EQ(tables, (TZODStringList{"filers"}));

    // The file holds what was committed.
    database_->Close();
    database_->Open();
    ComponentSQL sql(*database_);
    // Dunn was committed and Cole rolled back, so a reopened file that still showed Cole would
    // mean the rollback had left the row on disk.
    EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id"),
              (std::vector<std::string>{"Ames", "Bell", "Dunn"}));
    sql.Run("DELETE FROM filers WHERE id = 0");
}

TEST_F(DatabaseSQLTest, UnknownDatabaseNameIsNotFound) {
    // Stranger names the file that Main has open but is never opened itself. Sharing the file is
    // not enough for its statement to run.
    auto stranger = Component("Stranger", File("sql.zod"));
    ComponentSQL sql(*stranger);
    EXPECT_EQ(NativeErrorOf([&] { sql.Run("CREATE TABLE t(a INTEGER)"); }), 30764);
}

TEST_F(DatabaseSQLTest, ClosingInsideATransactionRollsItBack) {
    {
        ComponentSQL sql(*database_);
        sql.Run("CREATE TABLE filers(id INTEGER)");
        sql.Run("INSERT INTO filers VALUES (1)");
        // The transaction is started by the component while the insert comes through SQL. Row 1
        // was written before it and has to survive, row 2 has to go.
        database_->StartTransaction();
        sql.Run("INSERT INTO filers VALUES (2)");
    }
    database_->Close();
    EXPECT_FALSE(database_->InTransaction());
    database_->Open();
    EXPECT_FALSE(database_->InTransaction());
    ComponentSQL sql(*database_);
    EXPECT_EQ(sql.Column("SELECT id FROM filers"), (std::vector<std::string>{"1"}));
    sql.Run("DELETE FROM filers WHERE id = 0");
}

TEST_F(DatabaseSQLTest, ClosingInsideATransactionRollsItBackWhileAnotherComponentStaysOpen) {
    // This second connection keeps the file's shared storage object alive when Main closes, so the
    // rollback cannot come merely from the storage being discarded.
    auto other = Component("Other", File("sql.zod"));
    other->Open();
    {
        ComponentSQL sql(*database_);
        sql.Run("CREATE TABLE filers(id INTEGER)");
        database_->StartTransaction();
        sql.Run("INSERT INTO filers VALUES (2)");
    }
    database_->Close();
    {
        ComponentSQL sql(*other);
        // The query succeeds because the table was created before the transaction, and it returns
        // nothing because the only row was inserted inside it.
        EXPECT_TRUE(sql.Column("SELECT id FROM filers").empty());
        sql.Run("DELETE FROM filers WHERE id = 0");
    }
    other->Close();
    database_->Open();
    ComponentSQL sql(*database_);
    EXPECT_TRUE(sql.Column("SELECT id FROM filers").empty());
    sql.Run("DELETE FROM filers WHERE id = 0");
}

// DELETE statements over many record pages, each writing the table's
// header once for all its rows: after each statement, a rollback among
// them, every reader finds the count of the rows that are there (a query
// of this component, one of another component on the file, a table
// opened before them), and so does the reopened file, which a repair of a
// copy finds nothing wrong with.
TEST_F(DatabaseSQLTest, DeletesOverManyPagesLeaveTheCountsRightForEveryReaderAndTheFile) {
    // Keep this a multiple of 100: the loop below writes whole batches, here 30 inserts of 100
    // rows, the last covering ids 2901 to 3000. The 150-character notes spread the rows over many
    // pages.
    constexpr int kRows = 3000;
    auto other = Component("Other", File("sql.zod"));
    other->Open();
    {
        ComponentSQL sql(*database_);
        sql.Run("CREATE TABLE ledger (id INTEGER, note VARCHAR(200), PRIMARY KEY (id))");
        sql.Run("START TRANSACTION");
        for (int first = 1; first <= kRows; first += 100) {
            std::string insert = "INSERT INTO ledger VALUES ";
            for (int id = first; id < first + 100; ++id)
                insert += (id == first ? "(" : ", (") + std::to_string(id) + ", '" + std::string(150, 'p') + "')";
            sql.Run(insert);
        }
        sql.Run("COMMIT");
    }
    // Stays open across all the steps, so its count has to be brought up to date by Refresh and
    // not by a new open.
    TZODTable openedBefore;
    openedBefore.SetDatabaseName("Main");
    openedBefore.SetTableName("ledger");
    openedBefore.Open();

    struct Step {
        const char* name;
        std::vector<const char*> statements;
        int remaining; // rows left after the statements
    };
    // The steps build on each other, so their order matters. The count goes 3000 after the
    // rollback, 2500, 1500, 1500 again because that range is already empty, then 1500 - 100 + 1 =
    // 1401, which is kRows - 1599.
    const Step steps[] = {
        {"a delete rolled back",
         {"START TRANSACTION", "DELETE FROM ledger WHERE id BETWEEN 1001 AND 2000", "ROLLBACK"},
         kRows},
        {"a delete committed with its transaction",
         {"START TRANSACTION", "DELETE FROM ledger WHERE id BETWEEN 1 AND 500", "COMMIT"},
         kRows - 500},
        {"an autocommitted delete", {"DELETE FROM ledger WHERE id BETWEEN 1001 AND 2000"}, kRows - 1500},
        {"a delete of nothing", {"DELETE FROM ledger WHERE id BETWEEN 1001 AND 2000"}, kRows - 1500},
        {"a delete then an insert in one transaction",
         {"START TRANSACTION", "DELETE FROM ledger WHERE id BETWEEN 2001 AND 2100",
          "INSERT INTO ledger VALUES (1001, 'again')", "COMMIT"},
         kRows - 1599},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<std::string> expected{std::to_string(step.remaining)};
        {
            ComponentSQL sql(*database_);
            for (const char* statement : step.statements) sql.Run(statement);
            EXPECT_EQ(sql.Column("SELECT COUNT(*) FROM ledger"), expected);
            // Every id is positive, so the condition excludes nothing and this count has to equal
            // the unconditional one.
            EXPECT_EQ(sql.Column("SELECT COUNT(id) FROM ledger WHERE id > 0"), expected);
        }
        ComponentSQL otherSql(*other);
        EXPECT_EQ(otherSql.Column("SELECT COUNT(*) FROM ledger"), expected);
        openedBefore.Refresh();
        EXPECT_EQ(openedBefore.RecordCount(), step.remaining);
    }
    // The table and the other component are closed first, so that no connection keeps the storage
    // alive and the reopen below has to take the count from the file.
    openedBefore.Close();
    other->Close();

    database_->Close();
    database_->Open();
    {
        ComponentSQL sql(*database_);
        EXPECT_EQ(sql.Column("SELECT COUNT(*) FROM ledger"), std::vector<std::string>{std::to_string(kRows - 1599)});
        // The freed pages take new rows.
        sql.Run("INSERT INTO ledger VALUES (1, 'back')");
        EXPECT_EQ(sql.Column("SELECT note FROM ledger WHERE id = 1"), std::vector<std::string>{"back"});
    }
    database_->Close();
    // The copy is made after the close, and the repair then works on the copy and leaves the
    // original alone.
    std::filesystem::copy_file(File("sql.zod"), File("copy.zod"));
    auto copy = Component("Copy", File("copy.zod"));
    copy->SilentMode = true;
    std::string errors;
    copy->RepairDatabase(errors);
    EXPECT_EQ(errors, "");
}

} // namespace
} // namespace database_sql_test
} // namespace zod::testing

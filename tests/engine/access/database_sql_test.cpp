// SQL text against a database component's file: the SQL engine finds the
// component's storage object and engine session through the catalog, and
// its transaction statements run on the component. Closing a component
// inside a transaction drops the transaction's changes.
#include "tests/engine/access/access_fixture.h"

namespace zod::testing {
namespace database_sql_test {
namespace {

class DatabaseSQLTest : public AccessTest {
protected:
    void SetUp() override {
        CreateFile(File("sql.zod"));
        database_ = Component("Main", File("sql.zod"));
        database_->Open();
    }
    void TearDown() override {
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

        sql.Run("START TRANSACTION");
        EXPECT_TRUE(database_->InTransaction());
        EXPECT_EQ(ComponentErrorOf([&] { sql.Run("START TRANSACTION"); }),
                  "Database is already within a transaction");
        sql.Run("INSERT INTO filers VALUES (3, 'Cole')");
        EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id").size(), 3u);
        sql.Run("ROLLBACK");
        EXPECT_FALSE(database_->InTransaction());
        EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id"), (std::vector<std::string>{"Ames", "Bell"}));

        sql.Run("START TRANSACTION");
        sql.Run("INSERT INTO filers VALUES (4, 'Dunn')");
        sql.Run("COMMIT");
        sql.Run("DELETE FROM filers WHERE id = 0");
    }
    TZODStringList tables;
    database_->GetTablesList(tables);
    EXPECT_EQ(tables, (TZODStringList{"filers"}));

    // The file holds what was committed.
    database_->Close();
    database_->Open();
    ComponentSQL sql(*database_);
    EXPECT_EQ(sql.Column("SELECT name FROM filers ORDER BY id"),
              (std::vector<std::string>{"Ames", "Bell", "Dunn"}));
    sql.Run("DELETE FROM filers WHERE id = 0");
}

TEST_F(DatabaseSQLTest, UnknownDatabaseNameIsNotFound) {
    auto stranger = Component("Stranger", File("sql.zod"));
    ComponentSQL sql(*stranger);
    EXPECT_EQ(NativeErrorOf([&] { sql.Run("CREATE TABLE t(a INTEGER)"); }), 30764);
}

TEST_F(DatabaseSQLTest, ClosingInsideATransactionRollsItBack) {
    {
        ComponentSQL sql(*database_);
        sql.Run("CREATE TABLE filers(id INTEGER)");
        sql.Run("INSERT INTO filers VALUES (1)");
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
        EXPECT_TRUE(sql.Column("SELECT id FROM filers").empty());
        sql.Run("DELETE FROM filers WHERE id = 0");
    }
    other->Close();
    database_->Open();
    ComponentSQL sql(*database_);
    EXPECT_TRUE(sql.Column("SELECT id FROM filers").empty());
    sql.Run("DELETE FROM filers WHERE id = 0");
}

} // namespace
} // namespace database_sql_test
} // namespace zod::testing

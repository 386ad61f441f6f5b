// Transactions of the query's database through START TRANSACTION, COMMIT
// and ROLLBACK, for tables of "MEMORY" and of a database file: the errors
// of a second start and of ending none, a mix of statements rolled back or
// committed, the script's row count; and the undo log of "MEMORY" tables
// played back directly, with records, index keys, BLOB blocks and
// autoincrement values checked.
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/sql/access/local_cursor.h"

#include <string>

namespace zod::testing {
namespace {

using DmlTransactionTest = DmlTest;

TEST_P(DmlTransactionTest, StartingTwiceOrEndingNoneIsRefused) {
    ExpectError("COMMIT", kErrAccessNotInTransaction, "Database is not within a transaction. Cannot perform operation");
    ExpectError("ROLLBACK", kErrAccessNotInTransaction, "Database is not within a transaction");
    Exec("START TRANSACTION");
    EXPECT_TRUE(db_->SQLDatabase().InTransaction());
    ExpectError("START TRANSACTION", kErrAccessAlreadyInTransaction, "Database is already within a transaction");
    Exec("COMMIT FLUSH");
    EXPECT_FALSE(db_->SQLDatabase().InTransaction());
    ExpectError("COMMIT", kErrAccessNotInTransaction, "not within a transaction");
}

TEST_P(DmlTransactionTest, RollbackTakesEveryStatementBackAndCommitKeepsThem) {
    MakeTable("T", {{"ID", adtAutoInc}, {"A", adtInteger}, {"M", adtMemo}}, {"A"});
    MakeTable("U", {{"X", adtInteger}});
    Exec("INSERT INTO T (A, M) VALUES (1, 'one'), (2, NULL), (3, '" + std::string(9000, '3') + "')");
    Exec("INSERT INTO U VALUES (7)");
    const Rows t = Sorted("SELECT ID, A, M FROM T");
    const int64_t blocks = db_->MemoryBlobBlocks("T");

    const int64_t rows = Exec(
        "START TRANSACTION;"
        "INSERT INTO T (A, M) VALUES (4, 'four'), (5, NULL);"
        "UPDATE T SET M = 'changed', A = A + 10 WHERE A <= 4;"
        "DELETE FROM T WHERE A = 12 OR A = 5;"
        "INSERT INTO T (A) SELECT X FROM U;"
        "DELETE FROM U");
    EXPECT_EQ(rows, 2 + 4 + 2 + 1 + 1);
    EXPECT_EQ(Sorted("SELECT A, M FROM T"),
              (Rows{{"11", "changed"}, {"13", "changed"}, {"14", "changed"}, {"7", "NULL"}}));
    Exec("ROLLBACK");
    EXPECT_EQ(Sorted("SELECT ID, A, M FROM T"), t);
    EXPECT_EQ(Sorted("SELECT X FROM U"), (Rows{{"7"}}));
    EXPECT_EQ(db_->MemoryBlobBlocks("T"), blocks);

    Exec("START TRANSACTION; UPDATE T SET A = A + 100; INSERT INTO T (A) VALUES (1); COMMIT");
    const Rows committed{{"1", "101"}, {"2", "102"}, {"3", "103"}, {"4", "1"}};
    EXPECT_EQ(Sorted("SELECT ID, A FROM T"), committed);
    // What was committed stays through a later rollback.
    Exec("START TRANSACTION; DELETE FROM T; ROLLBACK");
    EXPECT_EQ(Sorted("SELECT ID, A FROM T"), committed);
}

INSTANTIATE_TEST_SUITE_P(Engines, DmlTransactionTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

// ---- The undo log of "MEMORY" tables, played back directly.

class MemoryUndoLogTest : public ::testing::Test {
protected:
    MemoryUndoLogTest() : db_(DmlEngine::Memory, files_, "", clock_) {
        db_.MakeTable("T", {{"ID", adtAutoInc}, {"A", adtInteger}, {"M", adtMemo}}, {"A"});
        db_.Exec("INSERT INTO T (A, M) VALUES (1, 'one'), (2, NULL), (3, 'three'), (4, 'four')");
    }

    platform::ManualClock clock_;
    platform::MemoryFileSystem files_;
    DmlConnection db_;
};

// Every kind of change, several on one record, a record deleted after it
// was changed and a key given up and taken again: one rollback restores
// the table.
TEST_F(MemoryUndoLogTest, ABatchOfChangesIsTakenBackWhole) {
    const Rows before = db_.Sorted("SELECT ID, A, M FROM T");
    const int64_t blocks = db_.MemoryBlobBlocks("T");
    std::unique_ptr<TZODSQLTable> table = db_.OpenTable("T");
    TZODLocalCursor& cursor = *table->Cursor();
    cursor.StartAutoCommit();
    ASSERT_TRUE(cursor.InAutoCommit());

    auto find = [&](int32_t a) {
        for (table->First(); !table->Eof(); table->Next()) {
            TZODVariant value;
            table->GetFieldValue(value, 1, false);
            if (!value.IsNull() && value.GetAsInteger() == a) return;
        }
        FAIL() << "no row " << a;
    };
    auto set = [&](int32_t fieldNo, const std::string& text) {
        TZODVariant value;
        value.SetAsString(text);
        table->SetFieldValue(value, fieldNo);
    };
    // Update a record twice, then delete it.
    find(1);
    table->Edit();
    set(2, "one, changed");
    table->Post();
    find(1);
    table->Edit();
    set(1, "10");
    table->Post();
    find(10);
    table->Delete();
    // Delete a record and take its key again.
    find(2);
    table->Delete();
    table->Insert();
    set(1, "2");
    set(2, "new two");
    table->Post();
    // Delete the record with the largest BLOB and insert new ones.
    find(3);
    table->Delete();
    for (int i = 0; i < 5; ++i) {
        table->Insert();
        set(1, std::to_string(100 + i));
        set(2, std::string(static_cast<size_t>(100 * i + 1), 'x'));
        table->Post();
    }
    EXPECT_NE(db_.Sorted("SELECT ID, A, M FROM T"), before);

    cursor.RollbackAutoCommit();
    EXPECT_FALSE(cursor.InAutoCommit());
    table.reset();
    EXPECT_EQ(db_.Sorted("SELECT ID, A, M FROM T"), before);
    EXPECT_EQ(db_.MemoryBlobBlocks("T"), blocks);
    // The unique index holds exactly the old keys; the counter goes on.
    for (const char* key : {"1", "2", "3", "4"})
        EXPECT_NE(db_.ErrorCode(std::string("INSERT INTO T (A) VALUES (") + key + ")"), 0) << key;
    EXPECT_EQ(db_.Exec("INSERT INTO T (A) VALUES (10), (100)"), 2);
    EXPECT_EQ(db_.Sorted("SELECT ID FROM T WHERE A >= 10"), (Rows{{"5"}, {"6"}}));
}

TEST_F(MemoryUndoLogTest, ACommittedBatchStaysAndAnEmptyOneChangesNothing) {
    std::unique_ptr<TZODSQLTable> table = db_.OpenTable("T");
    TZODLocalCursor& cursor = *table->Cursor();
    cursor.StartAutoCommit();
    cursor.RollbackAutoCommit();
    cursor.StartAutoCommit();
    table->First();
    table->Delete();
    cursor.CommitAutoCommit();
    // Nothing is left to take back.
    cursor.RollbackAutoCommit();
    table.reset();
    EXPECT_EQ(db_.Sorted("SELECT A FROM T"), (Rows{{"2"}, {"3"}, {"4"}}));
}

} // namespace
} // namespace zod::testing

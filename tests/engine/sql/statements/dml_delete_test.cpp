// DELETE against tables of "MEMORY" and of a database file: with and
// without a condition, rows counted, a condition with a subquery, the
// grammar's errors (the SELECT's, and tokens after the statement), index
// keys and BLOB values going with the rows, and deletes inside
// transactions taken back by ROLLBACK.
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/sql/statements/dml_errors.h"
#include "engine/sql/statements/statement_errors.h"

#include <string>

namespace zod::testing {
namespace {

using DmlDeleteTest = DmlTest;

// Exec's result is checked as the number of rows the DELETE removed, and the table is read back
// separately, so a wrong count and a wrong row set show up apart.
TEST_P(DmlDeleteTest, DeletesTheMatchingRowsOrAll) {
    MakeTable("T", {{"A", adtInteger}, {"K", adtString, 5}});
    Exec("INSERT INTO T VALUES (1, 'x'), (2, 'y'), (3, 'x'), (4, NULL), (5, 'x')");
    EXPECT_EQ(Exec("DELETE FROM T WHERE K = 'x'"), 3);
    // Row 4 stays because NULL = 'x' is not true in SQL; only rows 1, 3 and 5 match, which gives
    // the count of 3.
    EXPECT_EQ(Sorted("SELECT A, K FROM T"), (Rows{{"2", "y"}, {"4", "NULL"}}));
    EXPECT_EQ(Exec("DELETE FROM T WHERE K = 'nothing'"), 0);
    EXPECT_EQ(Exec("DELETE FROM T"), 2);
    EXPECT_TRUE(Query("SELECT * FROM T").empty());
    // Deleting from an already empty table is a success with count 0, not an error.
    EXPECT_EQ(Exec("DELETE FROM T"), 0);
    // The empty table takes rows again.
    EXPECT_EQ(Exec("INSERT INTO T VALUES (6, 'z')"), 1);
    EXPECT_EQ(Sorted("SELECT A, K FROM T"), (Rows{{"6", "z"}}));
}

TEST_P(DmlDeleteTest, ConditionsMayUseAliasesAndSubqueries) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtInteger}});
    MakeTable("U", {{"X", adtInteger}});
    Exec("INSERT INTO T VALUES (1, 10), (2, 20), (3, 30), (4, 40)");
    Exec("INSERT INTO U VALUES (2), (4)");
    EXPECT_EQ(Exec("DELETE FROM T WHERE A IN (SELECT X FROM U)"), 2);
    // The subquery delete took A = 2 and 4, leaving B = 10 and 30, so only the row with 30 matches
    // through the alias Z.
    EXPECT_EQ(Exec("DELETE FROM T Z WHERE Z.B > 20"), 1);
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"1", "10"}}));
}

TEST_P(DmlDeleteTest, IndexKeysAndBlobValuesGoWithTheRows) {
    MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}}, {"A"});
    // Taken before the first insert, so the last check can require that deleting all rows brings
    // the block count back to that of a new table.
    const int64_t emptyBlocks = db_->MemoryBlobBlocks("T");
    Exec("INSERT INTO T VALUES (1, 'one'), (2, '" + std::string(30000, 'b') + "'), (3, NULL)");
    EXPECT_EQ(Exec("DELETE FROM T WHERE A <= 2"), 2);
    // Keys 1 and 2 can go in again only if the delete took them out of the unique index; key 3 was
    // kept, so the next insert of it must fail.
    EXPECT_EQ(Exec("INSERT INTO T VALUES (1, 'again'), (2, NULL)"), 2);
    EXPECT_NE(db_->ErrorCode("INSERT INTO T VALUES (3, 'twice')"), 0);
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"1", "again"}, {"2", "NULL"}, {"3", "NULL"}}));
    Exec("DELETE FROM T");
    EXPECT_EQ(db_->MemoryBlobBlocks("T"), emptyBlocks);
}

TEST_P(DmlDeleteTest, MalformedStatementsAreRefusedAndDeleteNothing) {
    MakeTable("T", {{"A", adtInteger}});
    Exec("INSERT INTO T VALUES (1)");
    ExpectError("DELETE T WHERE A = 1", kErrFromExpected, "Token 'FROM' expected, but 'T' found");
    // The condition before the stray token matches the one row, so a delete that ran before the
    // token was noticed would fail the final check.
    ExpectError("DELETE FROM T WHERE A = 1 garbage", kErrDeleteTrailingToken,
                "End of SQL command expected, but 'garbage' found at line 1, column 27");
    ExpectError("DELETE FROM Missing", 30713, "Missing");
    EXPECT_EQ(Sorted("SELECT A FROM T"), (Rows{{"1"}}));
}

TEST_P(DmlDeleteTest, InsideATransactionDeletionsBelongToIt) {
    MakeTable("T", {{"ID", adtAutoInc}, {"A", adtInteger}, {"M", adtMemo}}, {"A"});
    Exec("INSERT INTO T (A, M) VALUES (1, 'one'), (2, NULL), (3, 'three')");
    // ID is read too, so the rollback must bring back the same autoincrement values, not just
    // equal A and M.
    const Rows before = Sorted("SELECT ID, A, M FROM T");
    const int64_t blocks = db_->MemoryBlobBlocks("T");
    Exec("START TRANSACTION");
    EXPECT_EQ(Exec("DELETE FROM T WHERE A <> 2"), 2);
    // Key 3 is free again within the transaction that deleted it.
    EXPECT_EQ(Exec("INSERT INTO T (A, M) VALUES (3, 'new three')"), 1);
    EXPECT_EQ(Exec("UPDATE T SET M = 'two' WHERE A = 2"), 1);
    // Two rows are left here: the updated 2 and the newly inserted 3.
    EXPECT_EQ(Exec("DELETE FROM T"), 2);
    EXPECT_TRUE(Query("SELECT * FROM T").empty());
    Exec("ROLLBACK");
    EXPECT_EQ(Sorted("SELECT ID, A, M FROM T"), before);
    EXPECT_EQ(db_->MemoryBlobBlocks("T"), blocks);
    // The restored rows are in the index again; the counter goes on.
    EXPECT_NE(db_->ErrorCode("INSERT INTO T (A) VALUES (3)"), 0);
    EXPECT_EQ(Exec("INSERT INTO T (A) VALUES (4)"), 1);
    // The first insert used IDs 1 to 3; getting 4 means neither the rolled-back insert nor the
    // refused one used up a value.
    EXPECT_EQ(Query("SELECT ID FROM T WHERE A = 4"), (Rows{{"4"}}));

    Exec("START TRANSACTION; DELETE FROM T WHERE A = 1; COMMIT");
    EXPECT_EQ(Sorted("SELECT A FROM T"), (Rows{{"2"}, {"3"}, {"4"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DmlDeleteTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

} // namespace
} // namespace zod::testing

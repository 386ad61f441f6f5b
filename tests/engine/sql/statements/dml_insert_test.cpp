// INSERT against tables of "MEMORY" and of a database file: values by
// position and by column name, the grammar's errors (a malformed VALUES
// list included), rows counted, atomic multi-row inserts (a unique-key
// violation half-way leaves table, indexes, BLOB values and autoincrement
// counters as they were), INSERT ... SELECT (the table reading itself, a
// column list, the temporary copy removed) and inserts inside transactions.
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/sql/statements/dml_errors.h"

#include <string>

namespace zod::testing {
namespace {

using DmlInsertTest = DmlTest;

// Three ways to give values: a full list by position, a column list in another order than the
// table's, and fewer values than columns. Columns given no value are stored as NULL.
TEST_P(DmlInsertTest, ValuesGoByPositionOrByColumnName) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}, {"C", adtInteger}});
    EXPECT_EQ(Exec("INSERT INTO T VALUES (1, 'a', 10), (2, 'b', 20)"), 2);
    EXPECT_EQ(Exec("INSERT INTO T (B, A) VALUES ('c', 3)"), 1);
    // Exec answers the rows of the whole script, so one row from each of the two statements makes
    // 2. The second has no column list and one value, which goes to A, the first column.
    EXPECT_EQ(Exec("INSERT INTO T (C) VALUES (40); INSERT INTO T VALUES (5)"), 2);
    // Sorted compares the values as text, so the row whose A is "NULL" comes after those starting
    // with digits.
    EXPECT_EQ(Sorted("SELECT A, B, C FROM T"), (Rows{{"1", "a", "10"},
                                                     {"2", "b", "20"},
                                                     {"3", "c", "NULL"},
                                                     {"5", "NULL", "NULL"},
                                                     {"NULL", "NULL", "40"}}));
}

TEST_P(DmlInsertTest, ValuesAreExpressionsConvertedToTheFieldTypes) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}, {"L", adtLargeInt}, {"M", adtMemo}});
    // The first value is computed to 7. The third is text for a number beyond 32 bits, so it
    // checks that the conversion to the large integer field keeps all eleven digits.
    Exec("INSERT INTO T VALUES (2 * 3 + 1, 'x' || 'y', '12345678901', 'memo ' || 'text')");
    // The conversions run the other way here: text '8' into an integer field and the number 42
    // into a string field.
    Exec("INSERT INTO T VALUES ('8', 42, NULL, NULL)");
    EXPECT_EQ(Sorted("SELECT A, B, L, M FROM T"),
              (Rows{{"7", "xy", "12345678901", "memo text"}, {"8", "42", "NULL", "NULL"}}));
}

// Code must match exactly, while Text need only occur somewhere in the message, because
// ExpectError searches for it.
struct InsertErrorCase {
    const char* Sql;
    int32_t Code;
    const char* Text;
};

TEST_P(DmlInsertTest, MalformedStatementsAreRefusedAndWriteNothing) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
    MakeTable("U", {{"X", adtInteger}});
    // Gives the INSERT ... SELECT cases below a source table that is not empty.
    Exec("INSERT INTO U VALUES (1)");
    // Positions in the messages count from 1: in "INSERT INTO T (A B)" the B is character 18. A
    // case that leaves the position out of its text checks just the wording.
    const InsertErrorCase cases[] = {
        {"INSERT", kErrInsertEndAfterInsert, "Unexpected end of SQL command found at line 1, column 1"},
        {"INSERT T VALUES (1)", kErrInsertIntoExpected, "Token 'INTO' expected, but 'T' found"},
        {"INSERT INTO T", kErrInsertEndAfterName, "Unexpected end"},
        {"INSERT INTO T PASSWORD 5 VALUES (1)", kErrInsertPassword, "Quoted password expected"},
        {"INSERT INTO T (A B) VALUES (1, 'a')", kErrInsertColumnSeparator,
         "')' or ',' symbol expected, but 'B' found at line 1, column 18"},
        {"INSERT INTO T (A, 5) VALUES (1, 'a')", kErrInsertFieldName, "Field name expected, but '5' found"},
        {"INSERT INTO T (A, B)", kErrInsertEndAfterColumns, "Unexpected end"},
        {"INSERT INTO T (A, B) DELETE", kErrInsertEndAfterColumns, "Unexpected end"},
        {"INSERT INTO T VALUES 1", kErrInsertOpenParen, "'(' symbol expected, but '1' found"},
        // A missing comma between two values, or between two rows.
        {"INSERT INTO T VALUES (1 'a')", kErrInsertValueSeparator,
         "')' or ',' symbol expected, but 'a' found at line 1, column 25"},
        {"INSERT INTO T VALUES (1, 'a') (2, 'b')", kErrInsertTrailingToken,
         "End of SQL command expected, but '(' found at line 1, column 31"},
        {"INSERT INTO T VALUES (1, 'a') WHERE", kErrInsertTrailingToken, "but 'WHERE' found"},
        {"INSERT INTO T VALUES (1, 'a'), 2", kErrInsertOpenParen, "'(' symbol expected, but '2' found"},
        {"INSERT INTO T VALUES (1, 'a'),", kErrInsertValueEnded, "Unexpected end"},
        {"INSERT INTO T VALUES (1, )", kErrInsertValueMissing, "Error parsing parameter ')' at line 1, column 26"},
        {"INSERT INTO T (A, B) VALUES (1)", kErrInsertFieldCount,
         "Number of field names does not equal the number of field values: 2 <> 1. Found at line 1, column 29"},
        {"INSERT INTO T (A, B) VALUES (1, 'a'), (2)", kErrInsertFieldCount, "2 <> 1"},
        {"INSERT INTO T (A, B) SELECT X FROM U", kErrInsertFieldCount, "2 <> 1"},
        {"INSERT INTO T SELECT X FROM U ORDER BY X garbage", kErrInsertTrailingToken, "but 'garbage' found"},
        {"INSERT INTO T (A, Nope) VALUES (1, 2)", 30789, "Field 'Nope' not found"},
    };
    for (const InsertErrorCase& c : cases) {
        // Names the statement in a failure report, since the cases share the same checks.
        SCOPED_TRACE(c.Sql);
        ExpectError(c.Sql, c.Code, c.Text);
    }
    // Checked once after the whole loop. Some cases, such as "(1, 'a'), (2)", begin with a
    // complete row, so an empty table shows that this row was not stored before the error was
    // raised.
    EXPECT_TRUE(Query("SELECT * FROM T").empty());
}

TEST_P(DmlInsertTest, AFailureHalfWayTakesEveryRowOfTheStatementBack) {
    MakeTable("T", {{"ID", adtAutoInc}, {"A", adtInteger}, {"NOTES", adtMemo}}, {"A"});
    // The negative keys lie outside the 0 to 999 used below, so the kept rows cannot cause the
    // violation themselves. They take ID 1 and 2.
    Exec("INSERT INTO T (A, NOTES) VALUES (-1, 'kept'), (-2, NULL)");
    const Rows before = Sorted("SELECT ID, A, NOTES FROM T");
    // For the disk engine this is -1 both here and after the failure, so the block comparison
    // tells something for "MEMORY" only.
    const int64_t blocks = db_->MemoryBlobBlocks("T");

    // 1000 rows whose row 500 repeats the key of row 10.
    std::string sql = "INSERT INTO T (A, NOTES) VALUES ";
    for (int i = 0; i < 1000; ++i) {
        if (i > 0) sql += ", ";
        // i counts from 0, so i == 499 is row 500 and key 9 belongs to row 10. The 499 rows before
        // it have distinct keys, which leaves much to take back.
        const int key = i == 499 ? 9 : i;
        // The memo lengths run from 1 to 300 and start over: i = 299 gives 300 characters, i = 300
        // gives 1 again.
        sql += "(" + std::to_string(key) + ", '" + std::string(static_cast<size_t>(1 + i % 300), 'n') + "')";
    }
    std::string message;
    EXPECT_NE(db_->ErrorCode(sql, &message), 0);
    EXPECT_NE(message.find("violated"), std::string::npos) << message;
    // The rows stored before the violation must not be counted either.
    EXPECT_EQ(db_->Processor().RowsAffected, 0);

    EXPECT_EQ(Sorted("SELECT ID, A, NOTES FROM T"), before);
    EXPECT_EQ(db_->MemoryBlobBlocks("T"), blocks);
    // The unique index holds no key of the rows taken back, still holds the
    // kept ones, and the autoincrement values go on where they were.
    EXPECT_EQ(Exec("INSERT INTO T (A) VALUES (0), (9), (498)"), 3);
    // Key -1 was there before the failed statement, so refusing it shows that taking rows back did
    // not remove older index entries.
    EXPECT_NE(db_->ErrorCode("INSERT INTO T (A) VALUES (-1)"), 0);
    // 0, 9 and 498 are the first key of the failed statement, the repeated one and the last before
    // the failing row. Their IDs 3 to 5 follow directly on 2, so the failed rows used up no
    // numbers.
    EXPECT_EQ(Sorted("SELECT ID, A FROM T"), (Rows{{"1", "-1"}, {"2", "-2"}, {"3", "0"}, {"4", "9"}, {"5", "498"}}));
}

TEST_P(DmlInsertTest, InsertSelectCopiesTheRowsAsideFirst) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}, {"M", adtMemo}});
    Exec("INSERT INTO T VALUES (1, 'a', 'one'), (2, 'b', NULL), (3, 'c', 'three')");
    // T is both source and target. The count must be the 3 rows present at the start; a scan that
    // met its own new rows would copy more.
    EXPECT_EQ(Exec("INSERT INTO T SELECT * FROM T"), 3);
    // The SELECT may stand in parentheses. A = 1 now matches two rows, the original and its copy,
    // so 2 are added and four exist afterwards.
    EXPECT_EQ(Exec("INSERT INTO T (SELECT * FROM T WHERE A = 1)"), 2);
    EXPECT_EQ(Sorted("SELECT A, B, M FROM T"), (Rows{{"1", "a", "one"},
                                                     {"1", "a", "one"},
                                                     {"1", "a", "one"},
                                                     {"1", "a", "one"},
                                                     {"2", "b", "NULL"},
                                                     {"2", "b", "NULL"},
                                                     {"3", "c", "three"},
                                                     {"3", "c", "three"}}));
    // The temporary copies are gone.
    EXPECT_EQ(db_->TablesNamed("TmpTableForInsert"), std::vector<std::string>{});
}

TEST_P(DmlInsertTest, InsertSelectFillsTheNamedColumnsAndConverts) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}, {"C", adtInteger}});
    MakeTable("U", {{"X", adtString, 5}, {"Y", adtInteger}});
    Exec("INSERT INTO U VALUES ('7', 70), ('8', 80)");
    // X goes to B and Y to A, following the column list and not the table's order. Y > 70 leaves
    // ('8', 80), and UNION folds the two equal rows ('u', 1) into one, hence 2.
    EXPECT_EQ(Exec("INSERT INTO T (B, A) SELECT X, Y FROM U WHERE Y > 70 UNION SELECT 'u', 1 FROM U"), 2);
    EXPECT_EQ(Sorted("SELECT A, B, C FROM T"), (Rows{{"1", "u", "NULL"}, {"80", "8", "NULL"}}));
}

TEST_P(DmlInsertTest, InsertSelectIsAtomicToo) {
    MakeTable("T", {{"A", adtInteger}}, {"A"});
    MakeTable("U", {{"X", adtInteger}});
    Exec("INSERT INTO T VALUES (5)");
    Exec("INSERT INTO U VALUES (1), (2), (5), (6)");
    // Only the 5 of U collides with the row already in T; 1, 2 and 6 would fit, yet none of them
    // may stay.
    EXPECT_NE(db_->ErrorCode("INSERT INTO T SELECT X FROM U"), 0);
    EXPECT_EQ(Sorted("SELECT A FROM T"), (Rows{{"5"}}));
    // The temporary copy has to go on the error path too, not just after success.
    EXPECT_EQ(db_->TablesNamed("TmpTableForInsert"), std::vector<std::string>{});
    // Succeeds only if the failed statement left no index entries for 1, 2 or 6.
    EXPECT_EQ(Exec("INSERT INTO T SELECT X FROM U WHERE X <> 5"), 3);
}

TEST_P(DmlInsertTest, InsideATransactionRowsBelongToIt) {
    MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}}, {"A"});
    Exec("INSERT INTO T VALUES (1, 'one')");
    // The SELECT sees the transaction's own uncommitted rows: A is 1, 2 and 3, giving 11, 12 and
    // 13. START TRANSACTION adds nothing to the count.
    EXPECT_EQ(Exec("START TRANSACTION; INSERT INTO T VALUES (2, 'two'), (3, NULL); INSERT INTO T SELECT A + 10, M "
                   "FROM T"),
              2 + 3);
    EXPECT_EQ(Sorted("SELECT A, M FROM T"),
              (Rows{{"1", "one"}, {"11", "one"}, {"12", "two"}, {"13", "NULL"}, {"2", "two"}, {"3", "NULL"}}));
    Exec("ROLLBACK");
    // The rollback covers both inserts, while row 1, written before the transaction began, stays.
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"1", "one"}}));
    // The keys rolled back are free again.
    Exec("START TRANSACTION; INSERT INTO T VALUES (2, 'again'); COMMIT");
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"1", "one"}, {"2", "again"}}));
}

TEST_P(DmlInsertTest, AFailedStatementInsideATransactionLeavesItsRowsToTheTransaction) {
    MakeTable("T", {{"A", adtInteger}}, {"A"});
    Exec("START TRANSACTION");
    // The third value repeats the first, so the statement fails after two rows are stored.
    EXPECT_NE(db_->ErrorCode("INSERT INTO T VALUES (1), (2), (1)"), 0);
    // Unlike a failing INSERT outside a transaction, this one does not take its own rows back: 1
    // and 2 stay visible until the transaction ends.
    EXPECT_EQ(Sorted("SELECT A FROM T"), (Rows{{"1"}, {"2"}}));
    Exec("ROLLBACK");
    EXPECT_TRUE(Query("SELECT A FROM T").empty());
}

// Runs each test above once per engine, with DmlEngineName supplying the "Memory" or "Disk"
// suffix. The fixture is built anew for each run, so tables named T do not clash.
INSTANTIATE_TEST_SUITE_P(Engines, DmlInsertTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

} // namespace
} // namespace zod::testing

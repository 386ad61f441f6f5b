// DROP TABLE, TRUNCATE TABLE, CREATE INDEX and DROP INDEX in memory and in
// a database file, with their parse and execution errors.
#include "tests/engine/sql/statements/ddl_test_support.h"

#include "engine/sql/access/structure_errors.h"
#include "engine/sql/statements/ddl_errors.h"

namespace zod::testing {
namespace {

class DDLTables : public DDLEachDatabase {
protected:
    // The base SetUp has to run first, because the statements below need the database it prepares.
    void SetUp() override {
        DDLEachDatabase::SetUp();
        Run("CREATE TABLE T (ID AUTOINC, A INTEGER, B VARCHAR(10))");
        // The rows get ID 1 to 3 in this order. The tests count on these values: A is distinct in
        // each row, and the pair (2, 'b') is there to clash with.
        Run("INSERT INTO T (A, B) VALUES (2, 'b'), (1, 'A'), (3, 'c')");
    }
};

TEST_P(DDLTables, DropTable) {
    Run("DROP TABLE T");
    EXPECT_FALSE(Exists("T"));
    // A missing table is no error, with or without IF EXISTS.
    Run("DROP TABLE T");
    Run("DROP TABLE IF EXISTS T");
    // T is already gone, so the error comes from reading the text. One extra word after the name
    // is accepted, which is why the message names Y and not X.
    ExpectError("DROP TABLE T X Y", kErrDDLTrailingToken, {"Unexpected token 'Y' found"});
    ExpectError("DROP TABLE IF T", kErrDDLDropIfExists, {"Token 'EXISTS' expected, but 'T' found"});
}

TEST_P(DDLTables, DropTableOpenElsewhereIsWrapped) {
    // A second component holds the table open, which makes the drop fail below the statement. The
    // failure is reported under the statement's own code.
    std::unique_ptr<TZODSQLTable> open = Table("T");
    open->Open();
    ExpectError("DROP TABLE T", kErrDDLDropFailed, {"Error dropping table: '"});
    // Closed before the check; the refused drop must have left the table in place.
    open->Close();
    EXPECT_TRUE(Exists("T"));
}

TEST_P(DDLTables, TruncateEmptiesAndRestartsTheSequence) {
    Run("TRUNCATE TABLE T");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T"), (Rows{{"0"}}));
    // Three numbers were used in SetUp, so a sequence that went on would give 4. Getting 1 shows
    // that it started over.
    Run("INSERT INTO T (A) VALUES (9)");
    EXPECT_EQ(Query("SELECT ID, A FROM T"), (Rows{{"1", "9"}}));
    // The word TABLE may be left out.
    Run("TRUNCATE T");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T"), (Rows{{"0"}}));
    // Unlike DROP TABLE, truncating a missing table is an error.
    ExpectError("TRUNCATE TABLE NOPE", kErrDDLTruncateFailed, {"Error truncating table: 'Table 'NOPE' not found"});
    ExpectError("TRUNCATE T X Y", kErrDDLTrailingToken, {"Unexpected token 'Y'"});
}

TEST_P(DDLTables, CreateUniqueIndexWithDirectionsAndCase) {
    // DESC and NOCASE each belong to the column they follow, so A is descending but
    // case-sensitive, and B the reverse.
    Run("CREATE UNIQUE INDEX IX ON T (A DESC, B NOCASE)");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        const TZODIndexDef* ix = cursor.IndexDefs.FindByName("IX");
        ASSERT_NE(ix, nullptr);
        EXPECT_TRUE(ix->Unique);
        ASSERT_EQ(ix->Columns.size(), 2u);
        EXPECT_EQ(ix->Columns[0].FieldName, "A");
        EXPECT_TRUE(ix->Columns[0].Descending);
        EXPECT_FALSE(ix->Columns[0].CaseInsensitive);
        EXPECT_FALSE(ix->Columns[1].Descending);
        EXPECT_TRUE(ix->Columns[1].CaseInsensitive);
    });
    EXPECT_THROW(Run("INSERT INTO T (A, B) VALUES (2, 'B')"), EZODException); // unique without case
    // A repeats 2 but B differs, and uniqueness covers the pair, so the row is accepted.
    Run("INSERT INTO T (A, B) VALUES (2, 'x')");
    // The default direction and case may also be written out.
    Run("CREATE INDEX BYB ON T (B ASC CASE)");
    WithCursor("T", [](TZODLocalCursor& cursor) { EXPECT_NE(cursor.IndexDefs.FindByName("BYB"), nullptr); });
}

TEST_P(DDLTables, DropIndex) {
    // The index can be built because the values of A are 2, 1 and 3. While it exists, another 1
    // would be refused, which the insert below makes use of.
    Run("CREATE UNIQUE INDEX IX ON T (A)");
    Run("DROP INDEX T.IX");
    WithCursor("T", [](TZODLocalCursor& cursor) { EXPECT_EQ(cursor.IndexDefs.FindByName("IX"), nullptr); });
    // The key constraint went with it.
    Run("INSERT INTO T (A, B) VALUES (1, 'again')");
    ExpectError("DROP INDEX T.IX", kErrStructDeleteIndexNotFound, {"Cannot delete index 'IX'. Index not found"});
}

TEST_P(DDLTables, IndexChangesInATransactionAreRefused) {
    // Made before the transaction so that the drop below has a real index to refuse.
    Run("CREATE INDEX IX ON T (A)");
    Session().StartTransaction();
    // Index refusals keep the structure layer's own code and text, whereas a refused CREATE TABLE
    // is wrapped in a general one.
    ExpectError("CREATE INDEX IY ON T (B)", kErrStructAddIndexInTransaction,
                {"Cannot perform 'AddIndex' operation on a database in transaction"});
    ExpectError("DROP INDEX T.IX", kErrStructDeleteIndexInTransaction,
                {"Cannot perform 'DeleteIndex' operation on a database in transaction"});
    Session().InTransaction = false;
}

// A derived fixture is a suite of its own, so it needs this instantiation even though its base is
// already parameterised.
INSTANTIATE_TEST_SUITE_P(Databases, DDLTables, ::testing::Values(DDLDatabaseKind::Memory, DDLDatabaseKind::Disk),
                         DDLDatabaseName);

class DDLIndexParse : public DDLTest {};

TEST_F(DDLIndexParse, ErrorsOfTheGrammar) {
    // The table has to exist for the case with the unknown column NOPE, which passes the grammar
    // and fails at the field lookup.
    Run("CREATE TABLE T (A INTEGER)");
    struct Case {
        const char* sql;
        int32_t code;
        const char* text;
    };
    // DROP INDEX needs a table before the index name, so a lone IX is reported as a missing table
    // name. The bad password has two codes, one when a database part precedes the table and one
    // when it does not.
    const Case cases[] = {
        {"CREATE UNIQUE 5", kErrDDLIndexKeywordAfterUnique, "'INDEX' keyword expected, but '5' found"},
        {"CREATE UNIQUE TABLE X", kErrDDLIndexKeyword, "'INDEX' keyword expected, but 'TABLE' found"},
        {"CREATE INDEX 5 ON T (A)", kErrDDLIndexName, "index name expected, but '5' found"},
        {"CREATE INDEX IX T (A)", kErrDDLOnKeyword, "'ON' keyword expected, but 'T' found"},
        {"CREATE INDEX IX FROM T (A)", kErrDDLOnExpected, "'ON' keyword expected, but 'FROM' found"},
        {"CREATE INDEX IX ON T A B", kErrDDLIndexParen, "'(' symbol expected, but 'B' found"},
        {"CREATE INDEX IX ON T (5)", kErrDDLIndexColumnName, "Field name expected, but '5' found"},
        {"CREATE INDEX IX ON T (A, PASSWORD x)", kErrDDLIndexPassword, "Quoted password expected"},
        {"CREATE INDEX IX ON T (A, PASSWORD 'p' A)", kErrDDLIndexPasswordEnd, "')' or ',' symbol expected"},
        {"CREATE INDEX IX ON T (NOPE)", 20043, "Cannot find index field 'NOPE'"},
        {"DROP INDEX", kErrDDLDropIndexEnded, "Unexpected end"},
        {"DROP INDEX IX", kErrDDLDropIndexTable, "Table name expected, but 'IX' found"},
        {"DROP INDEX F.T.", kErrDDLDropIndexName, "Unexpected end"},
        {"DROP INDEX F.T.IX PASSWORD 5", kErrDDLDropIndexPassword, "Quoted password expected"},
        {"DROP INDEX T.IX PASSWORD 5", 30238, "Quoted password expected"},
    };
    for (const Case& c : cases) ExpectError(c.sql, c.code, {c.text});
    // An index option word the grammar does not know is passed over, and a
    // password entry is taken.
    Run("CREATE INDEX IX ON T (A ASCENDING, PASSWORD 'p')");
    WithCursor("T", [](TZODLocalCursor& cursor) { EXPECT_NE(cursor.IndexDefs.FindByName("IX"), nullptr); });
}

} // namespace
} // namespace zod::testing

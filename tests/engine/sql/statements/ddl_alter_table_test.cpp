// ALTER TABLE and RENAME TABLE: added, dropped and changed columns keep
// the table's records (values of kept columns unchanged, converted where
// the type changed, NULL in new columns) in memory and in a database file;
// a restructure that fails leaves the old table and its records as they
// were; renamed columns and tables; the parse and execution errors.
#include "tests/engine/sql/statements/ddl_test_support.h"

#include "engine/foundation/types/data_types.h"
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/statements/ddl_errors.h"

namespace zod::testing {
namespace {

class DDLAlter : public DDLEachDatabase {
protected:
    void SetUp() override {
        DDLEachDatabase::SetUp();
        Run("CREATE TABLE T (ID AUTOINC, NAME VARCHAR(20) NOT NULL, QTY INTEGER, NOTES MEMO, PRIMARY KEY (ID))");
        Run("INSERT INTO T (NAME, QTY, NOTES) VALUES ('alpha', 10, 'first'), ('beta', NULL, NULL), "
            "('gamma', 30, 'third')");
    }
    // Every table of the query's database.
    TZODStringList Tables() {
        TZODStringList list;
        databases_.Database("", query_.DatabaseName, query_.InMemory).GetTablesList(list);
        return list;
    }
};

// New columns are NULL in the kept records, unless they have a default,
// which the records take as new records do.
TEST_P(DDLAlter, AddKeepsRowsWithNullInTheNewColumns) {
    Run("ALTER TABLE T ADD (PRICE FLOAT, CODE CHAR(3) DEFAULT 'x')");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID", "NAME", "QTY", "NOTES", "PRICE", "CODE"}));
    EXPECT_EQ(Query("SELECT ID, NAME, QTY, NOTES, PRICE, CODE FROM T ORDER BY ID"),
              (Rows{{"1", "alpha", "10", "first", "NULL", "x"},
                    {"2", "beta", "NULL", "NULL", "NULL", "x"},
                    {"3", "gamma", "30", "third", "NULL", "x"}}));
    // The table keeps its index, constraints and sequence.
    Run("INSERT INTO T (NAME) VALUES ('delta')");
    EXPECT_EQ(Query("SELECT ID, CODE FROM T WHERE NAME = 'delta'"), (Rows{{"4", "x"}}));
    EXPECT_THROW(Run("INSERT INTO T (QTY) VALUES (1)"), EZODException);
    WithCursor("T", [](TZODLocalCursor& cursor) {
        ASSERT_EQ(cursor.IndexDefs.Count(), 1);
        EXPECT_EQ(cursor.IndexDefs.GetItem(0).Name, "C_PK$ID");
    });
    EXPECT_EQ(Tables(), TZODStringList{"T"});
}

TEST_P(DDLAlter, AddWithIndexAndIfNotExists) {
    Run("ALTER TABLE T ADD (IF NOT EXISTS QTY FLOAT, C INTEGER, INDEX (C DESC))");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID", "NAME", "QTY", "NOTES", "C"}));
    WithCursor("T", [](TZODLocalCursor& cursor) {
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(2).AdvancedType, adtInteger); // not changed
        ASSERT_EQ(cursor.IndexDefs.Count(), 2);
        EXPECT_EQ(cursor.IndexDefs.GetItem(1).Name, "i$C");
        EXPECT_TRUE(cursor.IndexDefs.GetItem(1).Columns[0].Descending);
    });
    Run("ALTER TABLE T ADD (IF NOT EXISTS C INTEGER)");
    ExpectError("ALTER TABLE T ADD (C INTEGER)", kErrDDLAlterFailed,
                {"Error altering table: 'Field by name 'C' already exists"});
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T"), (Rows{{"3"}}));
}

TEST_P(DDLAlter, DropKeepsTheOtherColumns) {
    Run("ALTER TABLE T DROP COLUMN QTY");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID", "NAME", "NOTES"}));
    EXPECT_EQ(Query("SELECT ID, NAME, NOTES FROM T ORDER BY ID"),
              (Rows{{"1", "alpha", "first"}, {"2", "beta", "NULL"}, {"3", "gamma", "third"}}));
    Run("ALTER TABLE T DROP (NOTES, NAME)");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID"}));
    EXPECT_EQ(Query("SELECT ID FROM T ORDER BY ID"), (Rows{{"1"}, {"2"}, {"3"}}));
    ExpectError("ALTER TABLE T DROP COLUMN NOPE", kErrDDLAlterFailed, {"Field 'NOPE' not found"});
}

TEST_P(DDLAlter, ModifyConvertsTheValues) {
    Run("ALTER TABLE T MODIFY (QTY VARCHAR(10), NAME VARCHAR(40) NULL, NOTES VARCHAR(30))");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(1).Size, 40);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(2).AdvancedType, adtString);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(3).AdvancedType, adtString);
    });
    EXPECT_EQ(Query("SELECT ID, NAME, QTY, NOTES FROM T ORDER BY ID"),
              (Rows{{"1", "alpha", "10", "first"}, {"2", "beta", "NULL", "NULL"}, {"3", "gamma", "30", "third"}}));
    // NAME lost its NOT NULL; the text converts back to numbers.
    Run("INSERT INTO T (QTY) VALUES ('7')");
    Run("ALTER TABLE T MODIFY (QTY LARGEINT)");
    EXPECT_EQ(Query("SELECT QTY FROM T WHERE QTY > 8 ORDER BY QTY"), (Rows{{"10"}, {"30"}}));
    ExpectError("ALTER TABLE T MODIFY (NOPE INTEGER)", kErrDDLAlterFailed,
                {"Error altering table: 'Field 'NOPE' not found"});
}

TEST_P(DDLAlter, FailedRestructureLeavesTheOldTable) {
    // 'alpha' is no number: the copy fails and nothing changes.
    try {
        Run("ALTER TABLE T MODIFY (NAME INTEGER)");
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrDDLAlterFailed);
        const std::string message = e.what();
        EXPECT_NE(message.find("Restructure table error: 'Error copying table"), std::string::npos) << message;
        EXPECT_NE(message.find("Record #1, field 'NAME'"), std::string::npos) << message;
    }
    EXPECT_EQ(Tables(), TZODStringList{"T"});
    WithCursor("T", [](TZODLocalCursor& cursor) { EXPECT_EQ(cursor.FieldDefs.GetFieldDef(1).AdvancedType, adtString); });
    EXPECT_EQ(Query("SELECT ID, NAME, QTY, NOTES FROM T ORDER BY ID"),
              (Rows{{"1", "alpha", "10", "first"}, {"2", "beta", "NULL", "NULL"}, {"3", "gamma", "30", "third"}}));
    // A new NOT NULL that an existing record breaks fails the same way.
    ExpectError("ALTER TABLE T MODIFY (QTY INTEGER NOT NULL)", kErrDDLAlterFailed,
                {"Restructure table error", "Record #2 was not imported"});
    EXPECT_EQ(Tables(), TZODStringList{"T"});
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T"), (Rows{{"3"}}));
}

// Field names are cut to 255 characters: a column renamed to a longer
// name whose first 255 characters are another column's name leaves the
// table with that name twice. The rename checks the names it stores, and
// every table read after it finds the repeated name again, however often
// the table was read before the rename.
TEST_P(DDLAlter, RenameCutToAnotherColumnsNameIsFoundByLaterReads) {
    const std::string longName(255, 'L');
    Run("CREATE TABLE R (" + longName + " INTEGER, B INTEGER)");
    Run("INSERT INTO R VALUES (1, 2)");
    for (int read = 0; read < 2; ++read) EXPECT_EQ(Query("SELECT * FROM R"), (Rows{{"1", "2"}}));
    ExpectError("ALTER TABLE R RENAME COLUMN B TO " + longName + "X", kErrDDLAlterFailed,
                {"Duplicate field name " + longName});
    for (int read = 0; read < 2; ++read)
        ExpectError("SELECT * FROM R", kErrAOTableOpen, {"Duplicate field name " + longName});
}

TEST_P(DDLAlter, RenameColumnAndTable) {
    Run("ALTER TABLE T RENAME COLUMN QTY TO AMOUNT");
    Run("ALTER TABLE T RENAME NOTES TO REMARKS");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID", "NAME", "AMOUNT", "REMARKS"}));
    EXPECT_EQ(Query("SELECT AMOUNT, REMARKS FROM T WHERE ID = 1"), (Rows{{"10", "first"}}));
    ExpectError("ALTER TABLE T RENAME COLUMN NOPE TO X", kErrDDLAlterFailed, {"Field 'NOPE' not found"});
    ExpectError("ALTER TABLE T RENAME COLUMN NAME TO AMOUNT", kErrDDLAlterFailed,
                {"Cannot rename field 'NAME'. Field 'AMOUNT' already exists"});

    Run("ALTER TABLE T RENAME TO U");
    EXPECT_EQ(Tables(), TZODStringList{"U"});
    Run("RENAME TABLE U TO V");
    EXPECT_EQ(Tables(), TZODStringList{"V"});
    Run("RENAME V TO W");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM W"), (Rows{{"3"}}));
    // A restructure after the renames keeps the values of renamed fields.
    Run("ALTER TABLE W ADD (EXTRA INTEGER)");
    EXPECT_EQ(Query("SELECT AMOUNT, REMARKS, EXTRA FROM W WHERE ID = 3"), (Rows{{"30", "third", "NULL"}}));

    Run("CREATE TABLE X (A INTEGER)");
    ExpectError("RENAME TABLE W TO X", kErrDDLAlterFailed, {"Table X already exists"});
    ExpectError("RENAME TABLE W TO W", kErrDDLAlterFailed, {"Cannot rename table 'W' into itself"});
    ExpectError("RENAME TABLE NOPE TO Y", kErrDDLAlterFailed, {"NOPE"});
}

TEST_P(DDLAlter, StructureChangesInATransactionAreRefused) {
    Session().StartTransaction();
    ExpectError("ALTER TABLE T ADD (C INTEGER)", kErrDDLAlterFailed,
                {"Cannot perform 'RenameTable' operation on a database in transaction"});
    ExpectError("ALTER TABLE T RENAME QTY TO Q", kErrDDLAlterFailed,
                {"Cannot perform 'RenameField' operation on a database in transaction"});
    ExpectError("DROP TABLE T", kErrDDLDropFailed,
                {"Cannot perform 'DeleteTable' operation on a database in transaction"});
    Session().InTransaction = false;
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"ID", "NAME", "QTY", "NOTES"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, DDLAlter, ::testing::Values(DDLDatabaseKind::Memory, DDLDatabaseKind::Disk),
                         DDLDatabaseName);

class DDLAlterParse : public DDLTest {};

TEST_F(DDLAlterParse, ErrorsOfTheGrammar) {
    Run("CREATE TABLE T (A INTEGER, C INTEGER)");
    struct Case {
        const char* sql;
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {"ALTER TABLE T SELECT", kErrDDLAlterKeyword, "ADD, DROP or MODIFY keyword expected, but 'SELECT' found"},
        {"ALTER TABLE T 5", kErrDDLAlterToken, "ADD, DROP or MODIFY keyword expected, but '5' found"},
        // The word after DROP is skipped: a name must follow it.
        {"ALTER TABLE T DROP C", 30161, "Unexpected end"},
        {"ALTER TABLE T RENAME COLUMN A B", kErrDDLRenameColumnTo, "Token 'TO' expected, but 'B' found"},
        {"ALTER TABLE T ADD C INTEGER", kErrDDLColumnsParen, "Token '(' expected, but 'C' found"},
        {"RENAME TABLE T U", kErrDDLRenameTo, "Token 'TO' expected, but '' found"},
        {"RENAME TABLE", kErrDDLRenameBlank, "Blank SQL command"},
    };
    for (const Case& c : cases) ExpectError(c.sql, c.code, {c.text});
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"A", "C"}));
}

} // namespace
} // namespace zod::testing

namespace zod::testing {
namespace {

class DDLRestructure : public DDLTest {};

// A field renamed in the restructure definitions keeps its values: the
// copy matches fields by field ID before name.
TEST_F(DDLRestructure, RenamedFieldKeepsItsValues) {
    Run("CREATE TABLE T (A INTEGER, B VARCHAR(5))");
    Run("INSERT INTO T VALUES (1, 'x'), (2, 'y')");
    std::unique_ptr<TZODSQLTable> table = Table("T");
    table->Open();
    table->Close();
    ASSERT_EQ(table->RestructureFieldDefs().Count(), 2);
    table->RestructureFieldDefs().GetItem(0).Name = "RENAMED";
    table->RestructureFieldDefs().Add().Name = "ADDED";
    table->RestructureFieldDefs().GetItem(2).DataType = adtInteger;
    std::string log;
    ASSERT_TRUE(table->RestructureTable(log)) << log;
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(table->TableName, "T");
    EXPECT_EQ(Query("SELECT RENAMED, B, ADDED FROM T ORDER BY RENAMED"),
              (Rows{{"1", "x", "NULL"}, {"2", "y", "NULL"}}));
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"RENAMED", "B", "ADDED"}));
}

// A new structure that cannot be created leaves the table as it was.
TEST_F(DDLRestructure, FailedCreateRollsBack) {
    Run("CREATE TABLE T (A INTEGER)");
    Run("INSERT INTO T VALUES (7)");
    std::unique_ptr<TZODSQLTable> table = Table("T");
    table->Open();
    table->Close();
    table->RestructureFieldDefs().Add().Name = ""; // no name
    std::string log;
    EXPECT_FALSE(table->RestructureTable(log));
    EXPECT_NE(log.find("Error restructuring table. Cannot create table due to error: Missing field name. FieldNo=1"),
              std::string::npos)
        << log;
    EXPECT_EQ(table->TableName, "T");
    TZODStringList tables;
    databases_.Memory().GetTablesList(tables);
    EXPECT_EQ(tables, TZODStringList{"T"});
    EXPECT_EQ(Query("SELECT A FROM T"), (Rows{{"7"}}));
}

} // namespace
} // namespace zod::testing

// CREATE TABLE: the columns, indexes, constraints and defaults it gives a
// table in memory and in a database file, its parse errors, existing
// tables, and BLOB columns with compression settings whose values are
// written and read back through the table component.
#include "tests/engine/sql/statements/ddl_test_support.h"

#include "engine/foundation/types/data_types.h"
#include "engine/sql/statements/ddl_errors.h"
#include "engine/storage/metadata/constraint_defs.h"

namespace zod::testing {
namespace {

// Gives back the first definition of the wanted type in list order, or null when none matches. The
// pointer borrows from defs, so use it only while the cursor that owns the list is alive, which
// here means inside the WithCursor callback.
const TZODConstraintDef* FindConstraint(const TZODConstraintDefs& defs, uint8_t type, const std::string& target) {
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODConstraintDef& def = defs.GetConstraintDef(i);
        // An empty target drops the name test, so the first constraint of that type is enough. The
        // primary key is looked up this way. Otherwise the names must be equal, case included.
        if (def.ConstraintType == type && (target.empty() || def.TargetName == target)) return &def;
    }
    return nullptr;
}

TEST_P(DDLEachDatabase, AutoincColumnRequiredStringAndPrimaryKey) {
    Run("CREATE TABLE T (ID AUTOINC, NAME VARCHAR(40) NOT NULL, PRIMARY KEY (ID))");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        // An ASSERT inside the callback returns from the callback alone. It keeps the lines below
        // from indexing past a short list, but the statements after WithCursor still run.
        ASSERT_EQ(cursor.FieldDefs.Count(), 2);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(0).AdvancedType, adtAutoInc);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(1).AdvancedType, adtString);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(1).Size, 40);
        ASSERT_EQ(cursor.IndexDefs.Count(), 1);
        // The key was declared without a name, so one is made from a prefix and the column: C_PK$
        // plus ID. The same form comes out of a column-level PRIMARY KEY, as the next test shows
        // with C_PK$A.
        EXPECT_EQ(cursor.IndexDefs.GetItem(0).Name, "C_PK$ID");
        EXPECT_TRUE(cursor.IndexDefs.GetItem(0).Primary);
        EXPECT_NE(FindConstraint(cursor.ConstraintDefs, ctNotNull, "NAME"), nullptr);
        EXPECT_NE(FindConstraint(cursor.ConstraintDefs, ctPrimary, ""), nullptr);
    });
    // The NOT NULL and the primary key hold.
    Run("INSERT INTO T (NAME) VALUES ('a')");
    EXPECT_THROW(Run("INSERT INTO T (NAME) VALUES (NULL)"), EZODException);
    // A single row shows two things: the omitted ID was filled with 1 by the sequence, and the
    // refused NULL insert left nothing behind.
    EXPECT_EQ(Query("SELECT ID, NAME FROM T"), (Rows{{"1", "a"}}));
}

TEST_P(DDLEachDatabase, ColumnPrimaryAndUniqueMakeNamedIndexes) {
    // Four indexes come from three kinds of declaration: A and B from their column options, C from
    // an unnamed INDEX entry and ByBC from a named one. The checks below rely on the definitions
    // keeping the order of the text, so a new entry in the middle shifts their positions.
    Run("CREATE TABLE T (A INTEGER PRIMARY KEY, B CHAR(10) UNIQUE, C INTEGER, INDEX (C DESC), "
        "UNIQUE INDEX ByBC (B, C NOCASE))");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        ASSERT_EQ(cursor.IndexDefs.Count(), 4);
        EXPECT_EQ(cursor.IndexDefs.GetItem(0).Name, "C_PK$A");
        EXPECT_TRUE(cursor.IndexDefs.GetItem(0).Primary);
        EXPECT_EQ(cursor.IndexDefs.GetItem(1).Name, "C_Unique$B");
        EXPECT_TRUE(cursor.IndexDefs.GetItem(1).Unique);
        // A plain index without a name gets i$ and its column, while a unique column gets
        // C_Unique$ and its column. Changing either prefix alters the names that later statements
        // must use to drop the index.
        EXPECT_EQ(cursor.IndexDefs.GetItem(2).Name, "i$C");
        EXPECT_FALSE(cursor.IndexDefs.GetItem(2).Unique);
        EXPECT_TRUE(cursor.IndexDefs.GetItem(2).Columns[0].Descending);
        EXPECT_EQ(cursor.IndexDefs.GetItem(3).Name, "ByBC");
        EXPECT_TRUE(cursor.IndexDefs.GetItem(3).Unique);
        EXPECT_TRUE(cursor.IndexDefs.GetItem(3).Columns[1].CaseInsensitive);
    });
    Run("INSERT INTO T VALUES (1, 'x', 1)");
    // The key 2 is new and the pair ('x', 2) is new to ByBC, so only the repeated 'x' in B can
    // cause this refusal.
    EXPECT_THROW(Run("INSERT INTO T VALUES (2, 'x', 2)"), EZODException);
    // Here B is new and A repeats 1, which leaves the primary key as the cause.
    EXPECT_THROW(Run("INSERT INTO T VALUES (1, 'y', 3)"), EZODException);
}

TEST_P(DDLEachDatabase, AutoincOptions) {
    // The options may be separated by commas, as for A and C, or by spaces alone, as for B. A type
    // word is optional: LARGEINT makes A a large autoinc, while B starts straight with an option
    // and keeps the plain autoinc type.
    Run("CREATE TABLE T (A AUTOINC(LARGEINT, INCREMENT 10, NOMINVALUE), "
        "B AUTOINC(INITIALVALUE 5 MAXVALUE 100 CYCLED), C AUTOINCWORD(STARTVALUE 2, MINVALUE 1, NOMAXVALUE))");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        const TZODFieldDef& a = cursor.FieldDefs.GetFieldDef(0);
        EXPECT_EQ(a.AdvancedType, adtAutoIncLargeInt);
        EXPECT_EQ(a.AutoincIncrement, 10);
        // NOMINVALUE does not leave the minimum unset; it is read back as 0.
        EXPECT_EQ(a.AutoincMinValue, 0);
        const TZODFieldDef& b = cursor.FieldDefs.GetFieldDef(1);
        EXPECT_EQ(b.AdvancedType, adtAutoInc);
        EXPECT_EQ(b.AutoincInitialValue, 5);
        EXPECT_EQ(b.AutoincMaxValue, 100);
        EXPECT_TRUE(b.AutoincCycled);
        const TZODFieldDef& c = cursor.FieldDefs.GetFieldDef(2);
        EXPECT_EQ(c.AdvancedType, adtAutoIncWord);
        EXPECT_EQ(c.AutoincInitialValue, 2);
        EXPECT_EQ(c.AutoincMinValue, 1);
        // NOMAXVALUE gives the largest 64-bit integer even for the word-sized autoinc, so the
        // stored limit is not narrowed to the column's type.
        EXPECT_EQ(c.AutoincMaxValue, std::numeric_limits<int64_t>::max());
    });
}

TEST_P(DDLEachDatabase, ValueRangeBecomesACheckConstraint) {
    Run("CREATE TABLE T (A INTEGER MINVALUE 1 MAXVALUE 10, B INTEGER MINVALUE -5 NOMAXVALUE)");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        // The cast is unchecked and depends on FindConstraint having filtered by ctCheck. Casting
        // a null result gives null again, so testing the pointer after the cast still works.
        const auto* a = static_cast<const TZODConstraintDefCheck*>(FindConstraint(cursor.ConstraintDefs, ctCheck, "A"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->MinValue.GetAsInteger(), 1);
        EXPECT_EQ(a->MaxValue.GetAsInteger(), 10);
        const auto* b = static_cast<const TZODConstraintDefCheck*>(FindConstraint(cursor.ConstraintDefs, ctCheck, "B"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->MinValue.GetAsInteger(), -5);
        // An open end is held as a null bound, not as some extreme number. Code that reads the
        // range has to test for null before comparing.
        EXPECT_TRUE(b->MaxValue.IsNull());
    });
    // Both values pass: 5 lies in 1..10, and 100 is accepted for B because it has no upper bound.
    Run("INSERT INTO T VALUES (5, 100)");
    // 11 is one above the maximum of A. B gets 0, which is above its minimum of -5, so the refusal
    // comes from A.
    EXPECT_THROW(Run("INSERT INTO T VALUES (11, 0)"), EZODException);
}

TEST_P(DDLEachDatabase, DefaultsAreTypedByTheirFirstToken) {
    // Each column takes another form of default: null, integer, fraction, string, arithmetic and a
    // constant followed by a nullability word. ID has none, and the insert at the end supplies it.
    Run("CREATE TABLE T (ID INTEGER, N INTEGER DEFAULT NULL, I LARGEINT DEFAULT 5, F FLOAT DEFAULT 1.5, "
        "S VARCHAR(10) DEFAULT 'abc', E INTEGER DEFAULT 2+3, K INTEGER DEFAULT 7 NULL)");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        const TZODFieldDefs& f = cursor.FieldDefs;
        EXPECT_TRUE(f.GetFieldDef(1).DefaultValue.IsNull());
        EXPECT_EQ(f.GetFieldDef(2).DefaultValue.DataType(), bdtLargeInt);
        EXPECT_EQ(f.GetFieldDef(2).DefaultValue.GetAsLargeInt(), 5);
        EXPECT_EQ(f.GetFieldDef(3).DefaultValue.DataType(), bdtFloat);
        EXPECT_DOUBLE_EQ(f.GetFieldDef(3).DefaultValue.GetAsDouble(), 1.5);
        EXPECT_EQ(f.GetFieldDef(4).DefaultValue.GetAsString(), "abc");
        // The whole expression 2+3 belongs to the default, so it reads back as 5. Stopping after
        // the first token would give 2.
        EXPECT_EQ(f.GetFieldDef(5).DefaultValue.GetAsInteger(), 5);
        // The NULL nullability after the default keeps the default.
        EXPECT_FALSE(f.GetFieldDef(6).DefaultValue.IsNull());
        EXPECT_EQ(f.GetFieldDef(6).DefaultValue.GetAsInteger(), 7);
    });
    // The defaults fill a record that leaves the fields out.
    Run("INSERT INTO T (ID) VALUES (1)");
    EXPECT_EQ(Query("SELECT N, I, F, S, E, K FROM T"), (Rows{{"NULL", "5", "1.5", "abc", "5", "7"}}));

}

TEST_P(DDLEachDatabase, ExistingTable) {
    // The later statements declare B instead of A, so the field list tells which definition
    // survived.
    Run("CREATE TABLE T (A INTEGER)");
    Run("INSERT INTO T VALUES (1)");
    ExpectError("CREATE TABLE T (B INTEGER)", kErrDDLTableExists, {"Cannot create table. Table 'T' already exists"});
    // IF NOT EXISTS turns the clash into a statement that does nothing: the old column and its row
    // are both still there.
    Run("CREATE TABLE IF NOT EXISTS T (B INTEGER)");
    EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Query("SELECT A FROM T"), (Rows{{"1"}}));
}

TEST_P(DDLEachDatabase, BlobColumnsKeepCompressionAndValues) {
    // The three blob columns differ in what they state: B gives algorithm, mode and block size, M
    // leaves out the block size, and P gives nothing.
    Run("CREATE TABLE T (ID INTEGER, B BLOB BLOBCOMPRESSIONALGORITHM ZLIB BLOBCOMPRESSIONMODE 6 "
        "BLOBBLOCKSIZE 4096, M MEMO BLOBCOMPRESSIONALGORITHM PPM BLOBCOMPRESSIONMODE 3, P MEMO)");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        const TZODFieldDef& b = cursor.FieldDefs.GetFieldDef(1);
        // The algorithm is kept as a number: ZLIB reads back as 1, PPM as 3, and a column with no
        // setting as 0.
        EXPECT_EQ(b.BlobCompressionAlgorithm, 1);
        EXPECT_EQ(b.BlobCompressionMode, 6);
        EXPECT_EQ(b.BlobBlockSize, 4096);
        const TZODFieldDef& m = cursor.FieldDefs.GetFieldDef(2);
        EXPECT_EQ(m.BlobCompressionAlgorithm, 3);
        EXPECT_EQ(m.BlobCompressionMode, 3);
        // M names no block size, so this is the default that the definition receives.
        EXPECT_EQ(m.BlobBlockSize, 102400);
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(3).BlobCompressionAlgorithm, 0);
    });
    std::string memo;
    // The text comes to 18890 bytes: 6 fixed characters on each of 2000 lines plus 6890 digits.
    // That is far below the 102400-byte block of M.
    for (int i = 0; i < 2000; ++i) memo += "line " + std::to_string(i) + "\n";
    // 9000 bytes are more than two blocks of 4096, so before compression the value of B spans
    // three: 4096, 4096 and 808.
    const std::string bytes(9000, 'z');
    {
        // The writing component lives in its own block and is destroyed before the reading one is
        // made, so the values checked below cannot come from its record buffer.
        std::unique_ptr<TZODSQLTable> table = Table("T");
        table->Open();
        // Insert begins a new record, SetFieldValue fills it by zero-based field position, and
        // Post stores it. Values set without the Post would not reach the table.
        table->Insert();
        TZODVariant id;
        id.SetAsInteger(1);
        table->SetFieldValue(id, 0);
        TZODVariant blob;
        blob.SetAsString(bytes);
        table->SetFieldValue(blob, 1);
        TZODVariant text;
        text.SetAsString(memo);
        table->SetFieldValue(text, 2);
        table->Post();
    }
    std::unique_ptr<TZODSQLTable> table = Table("T");
    table->Open();
    ASSERT_FALSE(table->Eof());
    TZODVariant value;
    table->GetFieldValue(value, 2, true);
    EXPECT_EQ(value.GetAsString(), memo);
    // P at position 3 was never given a value, and an unset MEMO has to come back as null, not as
    // an empty string.
    TZODVariant empty;
    table->GetFieldValue(empty, 3, true);
    EXPECT_TRUE(empty.IsNull());
    std::string read;
    // The binary column is read through the cursor, straight into a byte string and from the
    // current record's buffer. The table must therefore still be open and on that record.
    table->Cursor()->ReadBlobField(table->Cursor()->RecordBuffer, 1, read);
    EXPECT_EQ(read, bytes);
}

TEST_P(DDLEachDatabase, CreatedInATransactionIsRefused) {
    Session().StartTransaction();
    // The refusal is raised by the table layer and arrives wrapped: the code is the general create
    // failure, and the inner message follows the prefix.
    ExpectError("CREATE TABLE T (A INTEGER)", kErrDDLCreateFailed,
                {"Error creating table: 'Cannot perform 'CreateTable' operation on a database in transaction"});
    // The flag is cleared directly, with no commit or rollback, so that the lookup below runs
    // outside a transaction.
    Session().InTransaction = false;
    EXPECT_FALSE(Exists("T"));
}

TEST_P(DDLEachDatabase, TableLayerRefusalIsWrapped) {
    // These three statements follow the grammar and fail later, when the table is built. That is
    // why they share one code and only the text tells them apart.
    ExpectError("CREATE TABLE T (A VARCHAR(0))", kErrDDLCreateFailed,
                {"Error creating table: 'Cannot create table 'T' with field: A"});
    // Naming an algorithm makes the mode compulsory: without one, the mode is outside 1..9.
    ExpectError("CREATE TABLE T (A BLOB BLOBCOMPRESSIONALGORITHM ZLIB)", kErrDDLCreateFailed,
                {"Invalid BlobCompressionMode (must be in 1..9 range) for blob field 'A'"});
    ExpectError("CREATE TABLE T (A INTEGER, INDEX (B))", kErrDDLCreateFailed, {"Cannot find index field 'B'"});
    // One check at the end covers all three failures, none of which may leave a table behind.
    EXPECT_FALSE(Exists("T"));
}

// TEST_P bodies run only through an instantiation. This one runs the tests above once in memory
// and once on disk, so they must not depend on where the table lives.
INSTANTIATE_TEST_SUITE_P(Databases, DDLEachDatabase,
                         ::testing::Values(DDLDatabaseKind::Memory, DDLDatabaseKind::Disk), DDLDatabaseName);

// Adds nothing to DDLTest; it gives the tests that need no database parameter a suite name of
// their own.
class DDLCreateParse : public DDLTest {};

TEST_F(DDLCreateParse, ErrorsOfTheGrammar) {
    struct Case {
        const char* sql;
        int32_t code;
        const char* text;
    };
    // The code tells where reading stopped, so near-identical statements differ: CHAR(x) fails at
    // the size, CHAR(5 6) at the closing symbol. In "T A INTEGER" the message names INTEGER
    // because one word after the table name is accepted. An INCREMENT of twenty nines is a number
    // but exceeds 64 bits, hence a range code separate from the one for a word.
    const Case cases[] = {
        {"CREATE TABLE T (A VARCHAR)", kErrDDLSizeParen, "'(' symbol expected, but ')' found"},
        {"CREATE TABLE T (A NUMBER)", kErrDDLUnknownType, "Unknown field type 'NUMBER'"},
        {"CREATE TABLE T (A INTEGER) X", kErrDDLTrailingToken, "Unexpected token 'X' found"},
        {"CREATE TABLE", kErrDDLCreateBlank, "Blank SQL command"},
        {"CREATE TABLE IF EXISTS T (A INTEGER)", kErrDDLCreateIfNot, "Token 'NOT' expected, but 'EXISTS' found"},
        {"CREATE TABLE IF NOT T (A INTEGER)", kErrDDLCreateIfExists, "Token 'EXISTS' expected, but 'T' found"},
        {"CREATE TABLE T A INTEGER", kErrDDLColumnsParen, "Token '(' expected, but 'INTEGER' found"},
        {"CREATE TABLE T (1 INTEGER)", kErrDDLColumnName, "Field name expected, but '1' found"},
        {"CREATE TABLE T (A 'x')", kErrDDLFieldType, "Field type expected, but 'x' found"},
        {"CREATE TABLE T (A CHAR(x))", kErrDDLSizeValue, "Decimal constant expected, but 'x' found"},
        {"CREATE TABLE T (A CHAR(5 6))", kErrDDLSizeClose, "')' or ',' symbol expected, but '6' found"},
        {"CREATE TABLE T (A INTEGER NOT 5)", kErrDDLAfterNot, "Unexpected end of SQL command"},
        {"CREATE TABLE T (A INTEGER NOT DEFAULT)", kErrDDLNullExpected,
         "'NULL' expected (for NOT NULL), but 'DEFAULT'"},
        {"CREATE TABLE T (A INTEGER 5)", kErrDDLColumnEnd, "')' or ',' symbol expected, but '5' found"},
        {"CREATE TABLE T (A AUTOINC(FLOAT))", kErrDDLAutoincType, "Unsupported Autoinc DataType (FLOAT)"},
        {"CREATE TABLE T (A AUTOINC(STEP 5))", kErrDDLAutoincOption, "Unexpected token 'STEP' found"},
        {"CREATE TABLE T (A AUTOINC(INCREMENT x))", kErrDDLAutoincNumber, "Integer expected, but 'x' found"},
        {"CREATE TABLE T (A AUTOINC(INCREMENT 99999999999999999999))", kErrDDLAutoincNumberRange,
         "Integer expected"},
        {"CREATE TABLE T (A AUTOINC(INCREMENT))", kErrDDLAutoincNumber, "Integer expected, but ')' found"},
        {"CREATE TABLE T (A INTEGER DEFAULT )", kErrDDLDefault, "Error parsing parameter ')'"},
        {"CREATE TABLE T (A INTEGER DEFAULT 1 DEFAULT 2)", kErrDDLDefaultTwice,
         "default value for column 'A' declared twice"},
        {"CREATE TABLE T (A INTEGER MINVALUE x)", kErrDDLMinMaxValue, "Integer expected, but 'x' found"},
        {"CREATE TABLE T (UNIQUE KEY (A))", kErrDDLIndexKeyword, "'INDEX' keyword expected, but 'KEY' found"},
        {"CREATE TABLE T (UNIQUE 5)", kErrDDLIndexKeywordAfterUnique, "'INDEX' keyword expected, but '5' found"},
        {"CREATE TABLE T (INDEX 5 (A))", kErrDDLIndexName, "index name expected, but '5' found"},
        {"CREATE TABLE T (A INTEGER, INDEX (5))", kErrDDLIndexColumnName, "Field name expected, but '5' found"},
        {"CREATE TABLE T (A INTEGER, INDEX (A 5))", kErrDDLIndexColumnsEnded, "')' or ',' symbol expected, but '5'"},
        // Parentheses are balanced by the lexer before any statement reads.
        {"CREATE TABLE T (A INTEGER", 30059, "Missing symbol ')'"},
        {"CREATE TABLE T (IF A INTEGER)", kErrDDLColumnIfNot, "Token 'NOT' expected"},
        {"CREATE TABLE T (IF NOT A INTEGER)", kErrDDLColumnIfExists, "Token 'EXISTS' expected"},
    };
    for (const Case& c : cases) ExpectError(c.sql, c.code, {c.text});
    // A statement that fails halfway through its column list must not leave a partly defined
    // table.
    EXPECT_FALSE(Exists("T"));
}

// Expression defaults are evaluated through the parser the creating table
// hands to its field definitions.
TEST_F(DDLCreateParse, DateWordDefaultsAreExpressions) {
    Run("CREATE TABLE T (ID INTEGER, D DATE DEFAULT CURRENT_DATE, N DATETIME DEFAULT 'NOW', "
        "S VARCHAR(20) DEFAULT ('x' || 'y'))");
    WithCursor("T", [](TZODLocalCursor& cursor) {
        // The default keeps the word itself, not the date on which the table was created. The
        // string expression in S, by contrast, reads back as its result.
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(1).DefaultValue.GetAsString(), "CURRENT_DATE");
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(2).DefaultValue.GetAsString(), "NOW");
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(3).DefaultValue.GetAsString(), "xy");
    });
    Run("INSERT INTO T (ID) VALUES (1)");
    // The equality on D shows that the word became a date when the row was inserted. N includes a
    // time of day, so it is only required to be non-null.
    EXPECT_EQ(Query("SELECT ID, S FROM T WHERE D = CURRENT_DATE AND N IS NOT NULL"), (Rows{{"1", "xy"}}));
}

// A database file's table loaded again by another process keeps its
// expression defaults: its definitions are read with the parser its
// database was given.
TEST_F(DDLTest, ExpressionDefaultsSurviveReopeningTheFile) {
    {
        // The file is created and its handle object released first; the two sets of databases
        // below then each open it for themselves.
        TZODDiskDatabaseData creator(kDiskPath, files_, clock_);
        creator.CreateDatabase();
    }
    {
        // Each TZODProcessDatabases plays the part of one process. This one goes away at the end
        // of the block, so the second set can learn the defaults only from the file.
        TZODProcessDatabases first;
        first.AddDatabase(std::make_unique<TZODDiskDatabaseData>(kDiskPath, files_, clock_));
        TZODSQLStatementContext context(first);
        StatementTestFactory factory(context);
        // The processor is given the query's address and the factory by reference, so both are
        // declared before it and are destroyed after it.
        DDLQuery query;
        query.DatabaseName = kDiskPath;
        query.InMemory = false;
        TZODLocalSQLProcessor processor(&query, factory);
        processor.SetSQLText(
            "CREATE TABLE T (ID INTEGER, D DATE DEFAULT CURRENT_DATE, S VARCHAR(20) DEFAULT ('x' || 'y'))");
        processor.ExecSQL();
    }
    TZODProcessDatabases second;
    second.AddDatabase(std::make_unique<TZODDiskDatabaseData>(kDiskPath, files_, clock_));
    TZODSQLTable table(second);
    table.DatabaseName = kDiskPath;
    table.TableName = "T";
    table.Open();
    table.Insert();
    TZODVariant id;
    id.SetAsInteger(1);
    // Only ID is set, which leaves D and S to the defaults loaded from the file.
    table.SetFieldValue(id, 0);
    table.Post();
    // Closing and opening again makes the checks read the stored record, not what the insert left
    // in memory.
    table.Close();
    table.Open();
    TZODVariant date;
    TZODVariant text;
    table.GetFieldValue(date, 1, false);
    table.GetFieldValue(text, 2, false);
    // The date depends on the clock, so it is only checked for being present, while the string has
    // one exact result.
    EXPECT_FALSE(date.IsNull());
    EXPECT_EQ(text.GetAsString(), "xy");
}

TEST_F(DDLCreateParse, SkippedWordsAndNullability) {
    // Words the system does not keep are passed over; NULL undoes NOT NULL.
    Run("CREATE TABLE T (A INTEGER NOT NULL NULL, B INTEGER COLLATE X, \"C D\" VARCHAR(5) NOT NULL)");
    // The last nullability word wins, so A ends with no constraint. The quoted name keeps its
    // space and serves unchanged as the constraint's target.
    WithCursor("T", [](TZODLocalCursor& cursor) {
        EXPECT_EQ(cursor.FieldDefs.GetFieldDef(2).Name, "C D");
        EXPECT_EQ(FindConstraint(cursor.ConstraintDefs, ctNotNull, "A"), nullptr);
        EXPECT_NE(FindConstraint(cursor.ConstraintDefs, ctNotNull, "C D"), nullptr);
    });
}

TEST_F(DDLCreateParse, MemoryKeywordAndUnknownDatabaseFile) {
    // The query points at a file that is not registered. The MEMORY keyword in the statement must
    // override that, or the create would fail.
    query_.DatabaseName = "NOWHERE";
    query_.InMemory = false;
    Run("CREATE TABLE MEMORY M (A INTEGER)");
    EXPECT_TRUE(databases_.Memory().TableExists("M"));
    // A file named in the statement has to be among the known databases already; CREATE TABLE does
    // not create the file.
    ExpectError("CREATE TABLE 'other.zdb'.T (A INTEGER)", kErrDDLDatabaseFile,
                {"Cannot open database file 'other.zdb'"});
}

TEST_F(DDLCreateParse, TableInANamedDatabaseFile) {
    UseDisk();
    // These fields are assigned after UseDisk, so they are the settings in force when the
    // statement runs.
    query_.DatabaseName = "MEMORY";
    query_.InMemory = true;
    // A query in memory reaches the file through the table reference; the
    // in-memory setting of the query does not apply to it.
    Run(std::string("CREATE TABLE '") + kDiskPath + "'.T (A INTEGER)");
    EXPECT_FALSE(databases_.Memory().TableExists("T"));
    EXPECT_TRUE(databases_.Database("", kDiskPath, false).TableExists("T"));
}

} // namespace
} // namespace zod::testing

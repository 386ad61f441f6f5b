// Queries run without a result (ExecSQL): rows affected by each kind of
// statement and by scripts of several, errors of the text and of the SQL
// engine leaving stored data as it was, transactions through SQL text, the
// SQL text and its parameter list, and a provider's one-off statement.
#include "tests/engine/access/query_fixture.h"

#include "engine/access/query_execute_statement.h"

namespace zod::testing {
namespace query_exec_test {
namespace {

// Each case puts back the same five rows, runs through a fresh query, and checks both the reported
// count and the ids left in the table. Checking both catches a right count with the wrong rows
// changed.
TEST_F(QueryTest, RowsAffectedByEachStatement) {
    struct Case {
        const char* sql;
        int32_t rows;
        std::vector<std::string> ids;  // the stored ids afterwards
    };
    // For a script, the expected count is the sum over its statements. In the seventh case the
    // UPDATE changes row 1, then the DELETE takes rows 3 and 4 for 'CA' and row 5 by id: 1 + 3 =
    // 4, leaving ids 1 and 2.
    const Case cases[] = {
        {"INSERT INTO filers (id, name) VALUES (6, 'Eady')", 1, {"1", "2", "3", "4", "5", "6"}},
        {"INSERT INTO filers (id, name) VALUES (6, 'Eady'), (7, 'Fry')", 2, {"1", "2", "3", "4", "5", "6", "7"}},
        {"UPDATE filers SET name = 'x'", 5, {"1", "2", "3", "4", "5"}},
        {"UPDATE filers SET id = id + 10 WHERE state = 'NY'", 2, {"3", "4", "5", "11", "12"}},
        {"UPDATE filers SET name = 'x' WHERE id = 99", 0, {"1", "2", "3", "4", "5"}},
        {"DELETE FROM filers WHERE state = 'CA'", 2, {"1", "2", "5"}},
        {"UPDATE filers SET state = 'NJ' WHERE id = 1;\nDELETE FROM filers WHERE state = 'CA' OR id = 5", 4,
         {"1", "2"}},
        {"UPDATE filers SET state = 'NJ' WHERE id <= 2;\nDELETE FROM filers WHERE id >= 3", 5, {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The cases change ids and states, so the table is emptied and refilled before each one.
        // These rows replace the fixture's, and the expected ids rely on two 'NY', two 'CA' and
        // one 'TX'.
        sql_->Run("DELETE FROM filers");
        sql_->Run("INSERT INTO filers VALUES (1, 'Ames', NULL, NULL, 'NY'), (2, 'Bell', NULL, NULL, 'NY'), "
                  "(3, 'Cole', NULL, NULL, 'CA'), (4, 'Dunn', NULL, NULL, 'CA'), (5, 'Eady', NULL, NULL, 'TX')");
        TZODQuery& query = Query(c.sql);
        // -1 means no count is known yet, as distinct from 0, which the case with id = 99 reports
        // after running and matching nothing.
        EXPECT_EQ(query.GetRowsAffected(), -1);
        query.ExecSQL();
        EXPECT_EQ(query.GetRowsAffected(), c.rows);
        // ExecSQL prepares an unprepared query only for the duration of the call, so the query is
        // unprepared again afterwards.
        EXPECT_FALSE(query.GetPrepared());
        EXPECT_EQ(Stored("SELECT id FROM filers ORDER BY id"), c.ids);
    }
    // The queries are still alive in queries_ here, so a zero count shows that running them left
    // no reference on the component.
    EXPECT_EQ(main_->GetRefCount(), 0);
}

TEST_F(QueryTest, ParametersOfAnUpdate) {
    TZODQuery& query = Query("UPDATE filers SET name = :name, amount = :amount, born = :born WHERE id = :id");
    ASSERT_EQ(query.Params().Count(), 4);
    // The value holds both kinds of quote, which would end a literal if it were pasted into the
    // text unescaped.
    query.ParamByName("name").SetAsString("D'Arcy \"Jr\"");
    // The currency value is an integer in ten-thousandths, so 12345678 is stored as 1234.5678.
    query.ParamByName("amount").SetAsCurrency(12345678);
    query.ParamByName("born").SetAsDate(platform::EncodeDate(2001, 2, 3));
    query.ParamByName("id").SetAsInteger(5);
    query.ExecSQL();
    EXPECT_EQ(query.GetRowsAffected(), 1);
    EXPECT_EQ(Stored("SELECT name FROM filers WHERE id = 5"), (std::vector<std::string>{"D'Arcy \"Jr\""}));
    EXPECT_EQ(Stored("SELECT amount FROM filers WHERE id = 5"), (std::vector<std::string>{"1234.5678"}));
    EXPECT_EQ(Stored("SELECT id FROM filers WHERE born = '2001-02-03'"), (std::vector<std::string>{"5"}));

    // A typed NULL clears the column; the query runs again with new values.
    query.ParamByName("amount").Clear();
    query.ParamByName("born").Clear();
    // Only amount, born and id change between the runs. The name parameter keeps its earlier
    // value, so row 1 receives that name as well.
    query.ParamByName("id").SetAsInteger(1);
    query.ExecSQL();
    // Row 4 had neither amount nor date from the fixture and row 1 has just lost both, hence ids 1
    // and 4. Row 5 keeps the values of the first run.
    EXPECT_EQ(Stored("SELECT id FROM filers WHERE amount IS NULL AND born IS NULL ORDER BY id"),
              (std::vector<std::string>{"1", "4"}));
}

TEST_F(QueryTest, TextThatDoesNotParseChangesNothing) {
    const std::vector<std::string> before = Stored("SELECT name FROM filers ORDER BY id");
    TZODQuery& query = Query("UPDATE filers SET name = 'x' WHERE");
    try {
        query.ExecSQL();
        ADD_FAILURE() << "no error";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), 30161);
        // The message is matched only up to the word "column", so the test does not depend on the
        // exact column number.
        EXPECT_NE(std::string(error.what()).find("Unexpected end of SQL command found at line 1, column"),
                  std::string::npos)
            << error.what();
    }
    // A failed run must clean up like a successful one: the query is left unprepared and the
    // component's reference count returns to zero.
    EXPECT_FALSE(query.GetPrepared());
    EXPECT_EQ(main_->GetRefCount(), 0);
    EXPECT_EQ(Stored("SELECT name FROM filers ORDER BY id"), before);

    // A bad word on the second line is reported there.
    query.SetSQL("DELETE FROM filers\nWHERE id == 3");
    try {
        query.ExecSQL();
        ADD_FAILURE() << "no error";
    } catch (const EZODException& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Stored("SELECT name FROM filers ORDER BY id"), before);
}

// A script is not atomic by itself. The UPDATE changes rows 1 and 2 before the DELETE fails on the
// missing table, so both the count of 2 and the stored change remain.
TEST_F(QueryTest, FailedScriptKeepsTheRowsCountedBeforeTheFailure) {
    TZODQuery& query = Query("UPDATE filers SET state = 'NJ' WHERE state = 'NY';\nDELETE FROM nosuch");
    EXPECT_NE(NativeErrorOf([&] { query.ExecSQL(); }), 0);
    EXPECT_FALSE(query.GetPrepared());
    EXPECT_EQ(query.GetRowsAffected(), 2);
    EXPECT_EQ(Stored("SELECT id FROM filers WHERE state = 'NJ' ORDER BY id"), (std::vector<std::string>{"1", "2"}));
}

// The transaction belongs to the component rather than to the query, so it stays open across
// separate ExecSQL calls and text changes on one query.
TEST_F(QueryTest, TransactionsThroughSQLText) {
    TZODQuery& query = Query("START TRANSACTION");
    query.ExecSQL();
    EXPECT_TRUE(main_->InTransaction());
    query.SetSQL("DELETE FROM filers WHERE state = 'NY'");
    query.ExecSQL();
    EXPECT_EQ(query.GetRowsAffected(), 2);
    // Stored reads through the same component, so it sees the uncommitted delete: 5 - 2 = 3 rows.
    // After the rollback it sees all 5 again.
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM filers"), (std::vector<std::string>{"3"}));
    query.SetSQL("ROLLBACK");
    query.ExecSQL();
    EXPECT_FALSE(main_->InTransaction());
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM filers"), (std::vector<std::string>{"5"}));

    query.SetSQL("START TRANSACTION;\nUPDATE filers SET amount = 1 WHERE id = 1;\nCOMMIT");
    query.ExecSQL();
    EXPECT_FALSE(main_->InTransaction());
    EXPECT_EQ(Stored("SELECT amount FROM filers WHERE id = 1"), (std::vector<std::string>{"1"}));

    // A second start inside a transaction is the database's error.
    query.SetSQL("START TRANSACTION");
    query.ExecSQL();
    EXPECT_EQ(ComponentErrorOf([&] { query.ExecSQL(); }), "Database is already within a transaction");
    // The refused second start leaves the first transaction open, so it is ended here.
    main_->Rollback();
}

TEST_F(QueryTest, ExecSQLRefusesAnOpenQuery) {
    TZODQuery& query = Query("SELECT * FROM filers");
    query.Open();
    EXPECT_EQ(DataSetErrorOf([&] { query.ExecSQL(); }), "Cannot perform this operation on an open dataset");
    // The refusal comes without side effects: the result that was open stays open.
    EXPECT_TRUE(query.Active());
}

TEST_F(QueryTest, MissingOrTooShortText) {
    TZODQuery& query = Query("");
    EXPECT_EQ(NativeErrorOf([&] { query.ExecSQL(); }), query_error::kNoSQLText);
    EXPECT_EQ(NativeErrorOf([&] { query.Open(); }), query_error::kNoSQLText);
    // One empty line is a text of one line break.
    query.AddSQL("");
    // Every line of the SQL list ends with a line break in SQLText, including an empty one. This
    // differs from an empty list, whose text is empty, and the two cases raise different errors.
    EXPECT_EQ(query.SQLText(), "\n");
    EXPECT_EQ(NativeErrorOf([&] { query.ExecSQL(); }), query_error::kNoSQLToPrepare);
    EXPECT_EQ(NativeErrorOf([&] { query.Open(); }), query_error::kNoSQLToPrepare);
    EXPECT_EQ(main_->GetRefCount(), 0);
    // One character and its line break reach the engine.
    query.SetSQL("x");
    EXPECT_EQ(NativeErrorOf([&] { query.ExecSQL(); }), 30154);
    // A text of blank lines is no statement for the engine.
    query.SetSQL("\n\n");
    EXPECT_EQ(NativeErrorOf([&] { query.ExecSQL(); }), 30145);
}

// Parameter names match without regard to case, so :A and :a are one parameter, listed once under
// its first spelling and in order of first appearance.
TEST_F(QueryTest, ParameterListFollowsTheText) {
    TZODQuery& query = Query("SELECT * FROM filers WHERE name = :A AND state = :B OR id = :a");
    ASSERT_EQ(query.Params().Count(), 2);
    EXPECT_EQ(query.Params()[0].Name(), "A");
    EXPECT_EQ(query.Params()[1].Name(), "B");
    // Each occurrence gets its own question mark, so two parameters fill three places here and the
    // value of A serves the first and the third.
    EXPECT_EQ(query.ParsedText(), "SELECT * FROM filers WHERE name = ? AND state = ? OR id = ?\n");
    query.ParamByName("A").SetAsString("Ames");
    query.ParamByName("B").SetAsString("NY");

    // A new text keeps the value of A, still named; B is gone, C is new.
    query.SetSQL("SELECT * FROM filers WHERE id = :C OR name = :A");
    ASSERT_EQ(query.Params().Count(), 2);
    EXPECT_EQ(query.Params()[0].Name(), "C");
    EXPECT_TRUE(query.Params()[0].IsNull());
    EXPECT_EQ(query.ParamByName("A").AsString(), "Ames");
    EXPECT_EQ(query.Params().FindParam("B"), nullptr);

    // Colons inside quotes name no parameter.
    query.SetSQL("SELECT * FROM filers WHERE name = \":\" OR name = ':x' OR state = :s");
    ASSERT_EQ(query.Params().Count(), 1);
    EXPECT_EQ(query.Params()[0].Name(), "s");
    EXPECT_EQ(query.ParsedText(), "SELECT * FROM filers WHERE name = \":\" OR name = ':x' OR state = ?\n");

    // Without ParamCheck the list stays as it is.
    query.SetParamCheck(false);
    query.SetSQL("SELECT * FROM filers WHERE id = :other");
    ASSERT_EQ(query.Params().Count(), 1);
    EXPECT_EQ(query.Params()[0].Name(), "s");
    // With the check off, the markers also stay in the parsed text instead of becoming question
    // marks.
    EXPECT_EQ(query.ParsedText(), "SELECT * FROM filers WHERE id = :other\n");
}

TEST_F(QueryTest, SameTextAgainKeepsTheQueryOpen) {
    TZODQuery& query = Query("SELECT id FROM filers\nORDER BY id");
    query.Open();
    query.Last();
    // The texts are compared as lines, so a different line break style or a final line break makes
    // no change, and the cursor stays on the last record.
    query.SetSQL("SELECT id FROM filers\r\nORDER BY id\n");
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.FieldByName("id").AsInteger(), 5);
    // Another text closes and unprepares.
    query.SetSQL("SELECT id FROM filers ORDER BY ID");
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(query.GetPrepared());
    // So do a line added and a cleared list.
    query.Open();
    query.AddSQL("DESC");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.SQLText(), "SELECT id FROM filers ORDER BY ID\nDESC\n");
    query.Open();
    // The first record is now the highest id, which shows that the added DESC line reached the
    // engine.
    EXPECT_EQ(query.FieldByName("id").AsInteger(), 5);
    query.ClearSQL();
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.SQL().empty());
}

TEST_F(QueryTest, ProviderStatementRunsOnTheDataSetsDatabase) {
    TZODQuery& source = Query("SELECT * FROM filers");
    platform::TParams params;
    params.CreateParam(platform::ftString, "state").SetAsString("CA");
    EXPECT_EQ(PSExecuteStatement(source, "DELETE FROM filers WHERE state = :state", params), 2);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM filers"), (std::vector<std::string>{"3"}));
    // The first statement removed rows 3 and 4, so this UPDATE without a condition touches the
    // three that remain.
    EXPECT_EQ(PSExecuteStatement(source, "UPDATE filers SET state = 'NJ'", platform::TParams()), 3);
    EXPECT_NE(NativeErrorOf([&] { PSExecuteStatement(source, "DELETE FROM nosuch", platform::TParams()); }), 0);
    EXPECT_EQ(main_->GetRefCount(), 0);

    // The provider's parameter operations.
    TZODQuery& query = Query("SELECT id FROM filers WHERE state = :s");
    query.Open();
    platform::TParams replacement;
    replacement.CreateParam(platform::ftString, "s").SetAsString("NJ");
    query.PSSetParams(replacement);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.PSGetParams().ParamByName("s").AsString(), "NJ");
    // An empty command text is ignored, so the current text stays.
    query.PSSetCommandText("");
    EXPECT_EQ(query.SQLText(), "SELECT id FROM filers WHERE state = :s\n");
    query.PSSetCommandText("SELECT COUNT(*) AS n FROM filers WHERE state = :s");
    query.Open();
    // The parameter s keeps its value 'NJ' across the new command text, and all three remaining
    // rows were set to that state above.
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 3);
}

} // namespace
} // namespace query_exec_test
} // namespace zod::testing

namespace zod::testing {
namespace query_exec_test {
namespace {

// Time, memo and BLOB parameters are stored as the engine's time, text and
// binary values.
TEST_F(QueryTest, TimeMemoAndBlobParameters) {
    sql_->Run("CREATE TABLE notes(id INTEGER, seen TIME, body MEMO, payload BLOB)");
    TZODQuery& query = Query("INSERT INTO notes VALUES (:id, :seen, :body, :payload)");
    query.ParamByName("id").SetAsInteger(1);
    query.ParamByName("seen").SetAsTime(platform::EncodeTime(13, 45, 30, 0));
    const std::string body = "line one\nline \"two\": 'quoted'";
    query.ParamByName("body").SetAsMemo(body);
    // The explicit length is needed because the second byte is zero. Without it the string would
    // end after one byte.
    const std::string bytes("\x01\x00\xff\x7f", 4);
    query.ParamByName("payload").SetAsBlob(bytes);
    query.ExecSQL();
    EXPECT_EQ(query.GetRowsAffected(), 1);

    TZODQuery& read = Query("SELECT seen, body, payload FROM notes WHERE seen = :seen");
    // The row is found by comparing the stored time with a parameter of the same value, so this
    // covers time parameters in a condition as well as in an insert.
    read.ParamByName("seen").SetAsTime(platform::EncodeTime(13, 45, 30, 0));
    read.Open();
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_EQ(read.FieldByName("body").AsString(), body);
    EXPECT_EQ(read.FieldByName("payload").AsString(), bytes);
    EXPECT_DOUBLE_EQ(read.FieldByName("seen").AsDateTime(), platform::EncodeTime(13, 45, 30, 0));
}

TEST_F(QueryTest, InMemoryQueries) {
    TZODQuery& query = Query("CREATE TABLE work(id INTEGER, name VARCHAR(10))");
    // Switching to in-memory replaces the database name "Main" that the fixture's Query set. The
    // table outlives each ExecSQL, so the later statements find it, and the test drops it at the
    // end.
    query.SetInMemory(true);
    EXPECT_EQ(query.GetDatabaseName(), "MEMORY");
    query.ExecSQL();
    query.SetSQL("INSERT INTO work VALUES (1, 'a'), (2, 'b')");
    query.ExecSQL();
    EXPECT_EQ(query.GetRowsAffected(), 2);
    query.SetSQL("SELECT name FROM work ORDER BY id DESC");
    query.Open();
    EXPECT_EQ(Column(query, "name"), (std::vector<std::string>{"b", "a"}));
    query.Close();
    query.SetSQL("DROP TABLE work");
    query.ExecSQL();
}

TEST_F(QueryTest, SilentModeIsRestoredAfterOpen) {
    // The fixture turns silent mode on, so it is turned off here. Otherwise a mode left on by Open
    // would look the same as a restored one.
    main_->SilentMode = false;
    TZODQuery& query = Query("SELECT * FROM filers");
    query.Open();
    EXPECT_FALSE(main_->SilentMode);
    query.Close();
    query.SetSQL("SELECT nosuch FROM filers");
    EXPECT_NE(NativeErrorOf([&] { query.Open(); }), 0);
    // The mode must come back on the error path too, not only after a successful Open.
    EXPECT_FALSE(main_->SilentMode);
    // An Open with a result leaves RowsAffected unknown once closed.
    query.SetSQL("SELECT * FROM filers");
    query.Open();
    query.Close();
    EXPECT_EQ(query.GetRowsAffected(), -1);
}

} // namespace
} // namespace query_exec_test
} // namespace zod::testing

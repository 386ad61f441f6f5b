// The processor: which statement each command becomes, the errors of that
// choice with their positions, scripts of several commands (order, row
// counts, the returned cursor, stopping at an error) and parameters.
#include "engine/sql/processor/sql_processor.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/sql/lexer/lexer_errors.h"
#include "engine/sql/processor/processor_errors.h"
#include "tests/engine/sql/processor/processor_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace {

using testing::EngineError;
using testing::FakeDatabase;
using testing::FakeFactory;
using testing::FakeQuery;
using testing::FakeStatement;
using testing::StatementLog;

struct ProcessorFixture : ::testing::Test {
    StatementLog log;
    FakeFactory factory{log};
    FakeDatabase database;
    FakeQuery query;
    TZODLocalSQLProcessor processor{&query, factory};

    ProcessorFixture() { query.database = &database; }

    void Run(const std::string& sql) {
        processor.SetSQLText(sql);
        processor.ExecSQL();
    }
    FakeStatement& Last() { return dynamic_cast<FakeStatement&>(*processor.CurrentCommand()); }
};

struct DispatchCase {
    const char* sql;
    const char* statement;
    const char* madeOn;  // the token the statement starts parsing at
};

TEST_F(ProcessorFixture, ChoosesTheStatementByItsFirstWords) {
    const DispatchCase cases[] = {
        {"SELECT 1", "TZODSQLUnion", "SELECT"},
        {"select 1", "TZODSQLUnion", "select"},
        {"()", "TZODSQLUnion", "("},
        {"INSERT INTO t VALUES (1)", "TZODSQLInsert", "INSERT"},
        {"UPDATE t SET a = 1", "TZODSQLUpdate", "UPDATE"},
        {"DELETE FROM t", "TZODSQLDelete", "DELETE"},
        {"TRUNCATE TABLE t", "TZODDDLTruncateTable", "TRUNCATE"},
        {"CREATE TABLE t (a INTEGER)", "TZODDDLCreateTable", "TABLE"},
        {"CREATE UNIQUE INDEX i ON t (a)", "TZODDDLCreateIndex", "UNIQUE"},
        {"CREATE INDEX i ON t (a)", "TZODDDLCreateIndex", "INDEX"},
        {"DROP TABLE t", "TZODDDLDropTable", "TABLE"},
        {"DROP INDEX t.i", "TZODDDLDropIndex", "INDEX"},
        {"ALTER TABLE t ADD (c INTEGER)", "TZODDDLAlterTable", "TABLE"},
        {"RENAME TABLE t TO u", "TZODDDLRenameTable", "t"},
        {"RENAME t TO u", "TZODDDLRenameTable", "t"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.sql);
        log.events.clear();
        Run(c.sql);
        std::erase_if(log.events, [](const std::string& e) { return e.starts_with("free"); });
        ASSERT_GE(log.events.size(), 2u);
        EXPECT_EQ(log.events[0], std::string("parse ") + c.statement + "@" + c.madeOn);
        EXPECT_EQ(log.events[1], std::string("run ") + c.statement);
    }
}

TEST_F(ProcessorFixture, RenameTableWithNothingAfterItLeavesNoCurrentToken) {
    Run("RENAME TABLE");
    EXPECT_EQ(Last().madeOn.TokenType, ttNone);
}

struct ChoiceErrorCase {
    const char* sql;
    int32_t code;
    const char* message;
};

TEST_F(ProcessorFixture, ReportsCommandsItCannotChooseAStatementFor) {
    const ChoiceErrorCase cases[] = {
        {"", kErrScriptBlank, "Blank SQL command - Native error: 30145"},
        {";;;", kErrScriptBlank, "Blank SQL command - Native error: 30145"},
        {"  \n -- only a comment", kErrScriptBlank, "Blank SQL command - Native error: 30145"},
        {"CREATE VIEW v", kErrCreateObjectType,
         "Object type keyword expected, but 'VIEW' found at line 1, column 8 - Native error: 30147"},
        {"CREATE v", kErrCreateObjectType,
         "Object type keyword expected, but 'v' found at line 1, column 8 - Native error: 30147"},
        {"CREATE", kErrCreateEnded,
         "Unexpected end of SQL command found at line 1, column 1 - Native error: 30148"},
        {"DROP VIEW v", kErrDropObjectType,
         "Object type keyword expected, but 'VIEW' found at line 1, column 6 - Native error: 30149"},
        {"  DROP", kErrDropEnded, "Unexpected end of SQL command found at line 1, column 3 - Native error: 30150"},
        {"ALTER INDEX i", kErrAlterObjectType,
         "Object type keyword expected, but 'INDEX' found at line 1, column 7 - Native error: 30151"},
        {"ALTER", kErrAlterEnded, "Unexpected end of SQL command found at line 1, column 1 - Native error: 30152"},
        {"RENAME", kErrRenameEnded,
         "Unexpected end of SQL command found at line 1, column 1 - Native error: 30353"},
        {"GRANT ALL ON t", kErrUnknownStatementKeyword,
         "SQL token expected, but 'GRANT' found at line 1, column 1 - Native error: 30153"},
        {"VALUES (1)", kErrUnknownStatementKeyword,
         "SQL token expected, but 'VALUES' found at line 1, column 1 - Native error: 30153"},
        {"foo bar", kErrStatementNotKeyword,
         "SQL token expected, but 'foo' found at line 1, column 1 - Native error: 30154"},
        {"'text'", kErrStatementNotKeyword,
         "SQL token expected, but 'text' found at line 1, column 1 - Native error: 30154"},
        {"42", kErrStatementNotKeyword,
         "SQL token expected, but '42' found at line 1, column 1 - Native error: 30154"},
        {"SELECT * A B", kErrQueryTrailingToken,
         "End of SQL command expected, but 'A' found at line 1, column 10 - Native error: 20260"},
        {"SELECT 1\n  x y", kErrQueryTrailingToken,
         "End of SQL command expected, but 'x' found at line 2, column 3 - Native error: 20260"},
    };
    for (const ChoiceErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(EngineError(c.code, [&] { Run(c.sql); }), c.message);
    }
}

TEST_F(ProcessorFixture, ErrorPositionsCountLinesOfTheWholeScript) {
    EXPECT_EQ(EngineError(kErrCreateObjectType, [&] { Run("UPDATE 1;\n\n   CREATE  VIEW v"); }),
              "Object type keyword expected, but 'VIEW' found at line 3, column 12 - Native error: 30147");
    // The first command ran before the second was parsed.
    EXPECT_EQ(log.events.front(), "parse TZODSQLUpdate@UPDATE");
    EXPECT_EQ(processor.RowsAffected, 1);
}

TEST_F(ProcessorFixture, AStatementKindTheFactoryDoesNotMakeIsAnEngineError) {
    factory.missing.insert(TZODSQLStatementKind::DropTable);
    EXPECT_EQ(EngineError(kErrMethodNotOverridden, [&] { Run("DROP TABLE t"); }),
              "The method 'CreateStatement' not overrided in class 'TZODDDLDropTable' - Native error: 30339");
}

TEST_F(ProcessorFixture, RunsEachCommandBeforeParsingTheNextAndSumsRows) {
    Run("UPDATE 2;\nDELETE 3; INSERT 40");
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "parse TZODSQLUpdate@UPDATE", "run TZODSQLUpdate", "free TZODSQLUpdate",
                              "parse TZODSQLDelete@DELETE", "run TZODSQLDelete", "free TZODSQLDelete",
                              "parse TZODSQLInsert@INSERT", "run TZODSQLInsert"}));
    EXPECT_EQ(processor.RowsAffected, 45);
    EXPECT_EQ(Last().RowsAffected, 40);
}

TEST_F(ProcessorFixture, RowCountsAddUpBeyondThirtyTwoBits) {
    Run("UPDATE 2000000000; UPDATE 2000000000");
    EXPECT_EQ(processor.RowsAffected, int64_t{4000000000});
}

TEST_F(ProcessorFixture, EachExecuteStartsAgainFromTheText) {
    Run("UPDATE 2");
    Run("UPDATE 5");
    EXPECT_EQ(processor.RowsAffected, 5);
}

TEST_F(ProcessorFixture, AnErrorStopsTheScriptAndKeepsTheRowsSoFar) {
    EXPECT_EQ(EngineError(99999, [&] { Run("UPDATE 2; DELETE fail; UPDATE 4"); }),
              "statement failed - Native error: 99999");
    EXPECT_EQ(processor.RowsAffected, 2);
    EXPECT_EQ(log.events.back(), "run TZODSQLDelete");
}

TEST_F(ProcessorFixture, ReturnsTheCursorOfTheLastStatementBeforeItsFirstRecord) {
    processor.SetSQLText("SELECT 1; SELECT 2");
    TZODCursor* cursor = processor.Execute();
    FakeStatement& second = Last();
    EXPECT_EQ(second.argument, "2");
    EXPECT_EQ(cursor, &second.cursor);
    EXPECT_EQ(second.cursor.setToBeginCalls, 1);
    EXPECT_EQ(log.events[2], "free TZODSQLUnion");  // the first statement is gone

    processor.SetSQLText("SELECT 1; UPDATE 3");
    EXPECT_EQ(processor.Execute(), nullptr);
}

TEST_F(ProcessorFixture, TokeniserErrorsComeBeforeAnyStatementRuns) {
    EXPECT_EQ(EngineError(kErrMissingCloseParen, [&] { Run("UPDATE 1; SELECT (1"); }),
              "Missing symbol ')' at line 1, column 18 - Native error: 30059");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ProcessorFixture, BindsParametersByNameAndPosition) {
    TZODSQLParam& count = processor.Params.AddParam();
    count.Name = "Count";
    count.SetAsString("7");
    TZODSQLParam& more = processor.Params.AddParam();
    more.Name = "More";
    more.SetAsString("30");
    Run("UPDATE :count; UPDATE ?; UPDATE ?");
    // ":count" binds by name; the "?" are numbered across the script.
    EXPECT_EQ(processor.RowsAffected, 7 + 7 + 30);
}

TEST_F(ProcessorFixture, AMissingParameterValueStopsTheScriptUnrun) {
    EXPECT_EQ(EngineError(kErrParameterValueMissing, [&] { Run("UPDATE 1; UPDATE :absent"); }),
              "Value for parameter 'absent' not found - Native error: 30358");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ProcessorFixture, RunsTransactionStatementsOnTheQueryDatabase) {
    Run("START TRANSACTION; UPDATE 1; COMMIT WORK FLUSH; START TRANSACTION; ROLLBACK; START TRANSACTION; COMMIT");
    EXPECT_EQ(database.calls, (std::vector<std::string>{"StartTransaction", "Commit(flush)", "StartTransaction",
                                                        "Rollback", "StartTransaction", "Commit"}));
    EXPECT_EQ(processor.RowsAffected, 1);
}

TEST_F(ProcessorFixture, TheDatabaseRefusesASecondTransaction) {
    EXPECT_EQ(EngineError(1, [&] { Run("START TRANSACTION; START TRANSACTION"); }),
              "Database is already within a transaction - Native error: 00001");
}

} // namespace
} // namespace zod

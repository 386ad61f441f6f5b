// START TRANSACTION, COMMIT and ROLLBACK made directly on a lexer: their
// grammar errors, the FLUSH option, and running without a database.
#include "engine/sql/processor/sql_transaction_statements.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/sql/processor/processor_errors.h"
#include "tests/engine/sql/processor/processor_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zod {
namespace {

using testing::EngineError;
using testing::FakeDatabase;
using testing::FakeQuery;

// Parses the first command of `sql` as statement T.
template <class T>
std::unique_ptr<T> ParseAs(TVADAdodi& lexer) {
    lexer.NextCommand();
    return TZODSQLCommand::Create<T>(lexer, nullptr);
}

struct GrammarErrorCase {
    const char* sql;
    std::function<void(TVADAdodi&)> parse;
    int32_t code;
    const char* message;
};

TEST(TransactionStatements, RejectMalformedCommands) {
    const auto start = [](TVADAdodi& l) { ParseAs<TZODSQLStartTransaction>(l); };
    const auto commit = [](TVADAdodi& l) { ParseAs<TZODSQLCommit>(l); };
    const auto rollback = [](TVADAdodi& l) { ParseAs<TZODSQLRollback>(l); };
    const GrammarErrorCase cases[] = {
        {"", start, kErrStartBlank, "Blank SQL command - Native error: 30457"},
        {"", commit, kErrCommitBlank, "Blank SQL command - Native error: 30461"},
        {"", rollback, kErrRollbackBlank, "Blank SQL command - Native error: 30463"},
        {"BEGIN TRANSACTION", start, kErrStartExpected,
         "Token 'START' expected, but 'BEGIN' found at line 1, column 1 - Native error: 30458"},
        {"  START", start, kErrStartEnded,
         "Unexpected end of SQL command found at line 1, column 3 - Native error: 30459"},
        {"START WORK", start, kErrTransactionExpected,
         "Token 'TRANSACTION' expected, but 'WORK' found at line 1, column 7 - Native error: 30460"},
        {"END", commit, kErrCommitExpected,
         "Token 'COMMIT' expected, but 'END' found at line 1, column 1 - Native error: 30462"},
        {"ABORT", rollback, kErrRollbackExpected,
         "Token 'ROLLBACK' expected, but 'ABORT' found at line 1, column 1 - Native error: 30464"},
    };
    for (const GrammarErrorCase& c : cases) {
        SCOPED_TRACE(c.sql);
        TVADAdodi lexer(c.sql, false, nullptr);
        EXPECT_EQ(EngineError(c.code, [&] { c.parse(lexer); }), c.message);
    }
}

TEST(TransactionStatements, IgnoreWordsAfterTheirGrammar) {
    TVADAdodi start("START TRANSACTION ISOLATION LEVEL 3", false, nullptr);
    EXPECT_NO_THROW(ParseAs<TZODSQLStartTransaction>(start));
    TVADAdodi rollback("ROLLBACK WORK now", false, nullptr);
    EXPECT_NO_THROW(ParseAs<TZODSQLRollback>(rollback));
}

TEST(TransactionStatements, FlushAnywhereAfterCommitFlushes) {
    const std::pair<const char*, bool> cases[] = {
        {"COMMIT", false}, {"COMMIT WORK", false}, {"COMMIT FLUSH", true},
        {"COMMIT WORK FLUSH", true}, {"commit a b flush c", true}, {"COMMIT 'FLUSH'", false},
    };
    for (const auto& [sql, flush] : cases) {
        SCOPED_TRACE(sql);
        TVADAdodi lexer(sql, false, nullptr);
        EXPECT_EQ(ParseAs<TZODSQLCommit>(lexer)->Flush, flush);
    }
}

TEST(TransactionStatements, NeedTheQueryDatabaseToRun) {
    FakeQuery query;  // no database
    bool readOnly = false;
    TVADAdodi lexer("COMMIT", false, nullptr);
    auto commit = ParseAs<TZODSQLCommit>(lexer);
    EXPECT_EQ(EngineError(kErrMethodNotOverridden,
                          [&] { commit->Execute(&query, true, false, readOnly, nullptr, nullptr); }),
              "The method 'Commit' not overrided in class 'TZODSQLCommit' - Native error: 30339");
    EXPECT_EQ(EngineError(kErrMethodNotOverridden,
                          [&] { commit->Execute(nullptr, true, false, readOnly, nullptr, nullptr); }),
              "The method 'Commit' not overrided in class 'TZODSQLCommit' - Native error: 30339");

    FakeDatabase database;
    query.database = &database;
    commit->Execute(&query, true, false, readOnly, nullptr, nullptr);
    EXPECT_EQ(database.calls, std::vector<std::string>{"Commit"});
    EXPECT_EQ(commit->RowsAffected, 0);
}

} // namespace
} // namespace zod

// The SQL processor: TVORUDEDezuvazod runs the SQL text of a
// query component. The lexer splits the text into commands; each command
// in turn becomes one statement object (chosen by its first words), which
// parses itself and runs before the next command is parsed, so a command
// may use a table an earlier one created. The affected rows of all
// statements are summed; the result set of the last statement is handed
// back. TZODLocalSQLProcessor is the processor the local query keeps.
//
// Statement choice (first token, second token -> statement):
//   SELECT or "("              query (factory, Union); a token left after
//                              it raises 20260
//   INSERT / UPDATE / DELETE   factory Insert / Update / Delete
//   CREATE TABLE               factory CreateTable
//   CREATE UNIQUE | INDEX      factory CreateIndex
//   DROP TABLE | INDEX         factory DropTable / DropIndex
//   ALTER TABLE                factory AlterTable
//   RENAME [TABLE]             factory RenameTable (TABLE skipped)
//   TRUNCATE                   factory TruncateTable
//   START / COMMIT / ROLLBACK  the transaction statements
// Errors of the choice: 30145 "Blank SQL command" for a script without
// commands, 30146 for a command without tokens; "Object type keyword
// expected, but '%s' found at line %d, column %d" 30147 / 30149 / 30151
// after CREATE / DROP / ALTER; "Unexpected end of SQL command found at line
// %d, column %d" 30148 / 30150 / 30152 / 30353 when CREATE / DROP / ALTER /
// RENAME ends the command; "SQL token expected, but '%s' found at line %d,
// column %d" 30153 for another keyword first, 30154 for a first token that
// is neither a keyword nor "("; 30339 "The method '%s' not overrided in
// class '%s'" ("CreateStatement" and the statement's class) when the
// factory does not make the statement.
//
// An error stops the script: statements already run keep their effects and
// RowsAffected holds their sum.
//
// Statement cache (sql_statement_cache.h): a script of one SELECT, INSERT,
// UPDATE or DELETE command that tokenised and parsed without error is kept
// after its run, keyed by its SQL text (at most 64, least recently used
// out). Running the same text again takes the entry: its lexer re-binds
// Params (the lexer's parameter errors as a fresh tokenising raises them)
// instead of tokenising, and the command is parsed again from those tokens,
// so it reads the table definitions of the moment; only a statement that
// CanRunAgain (resolving its tables when it runs) and took the new values
// (RebindParams) skips the parse; such a statement is told to ReleaseResult
// when it goes into the cache. A lexer that a statement changed while
// parsing is not kept. Transaction statements are not kept; DDL is not
// kept and empties the cache. Results and errors are those of a fresh
// processor.
//
// Ownership: the processor owns its parameters, its lexer, the last
// statement (whose result cursor Execute returns, valid until the next
// Execute or the processor's end) and its statement cache. The query and the factory are borrowed
// and outlive the processor. Not thread-safe: one thread runs a processor.
#pragma once

#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/lexer/sql_params.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/processor/sql_statement_cache.h"
#include "engine/sql/processor/sql_statement_factory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zod {

class TZODCursor;
class TZODSQLQuery;

class TVORUDEDezuvazod {
public:
    // An empty processor for `query` (may be nullptr) that makes the
    // statements above the transaction statements with `factory`.
    TVORUDEDezuvazod(TZODSQLQuery* query, const TZODSQLStatementFactory& factory);
    virtual ~TVORUDEDezuvazod();
    TVORUDEDezuvazod(const TVORUDEDezuvazod&) = delete;
    TVORUDEDezuvazod& operator=(const TVORUDEDezuvazod&) = delete;

    // Stores the script to run.
    void SetSQLText(std::string_view text) { SQLText = std::string(text); }

    // Runs the script: tokenises it with Params (the lexer's errors pass
    // on), then parses and runs each command in turn. Returns the cursor of
    // the last statement's result set, positioned before its first record,
    // or nullptr. Raises the errors listed above and those of the
    // statements.
    TZODCursor* Execute();
    // Execute, the result ignored.
    void ExecSQL() { Execute(); }

    // The statement being run or the last one run; nullptr before Execute.
    TZODSQLCommand* CurrentCommand() const { return command_.get(); }

    // The scripts kept for running again (see above).
    const TZODSQLStatementCache& StatementCache() const { return cache_; }

    // ---- Fields.
    TZODSQLQuery* Query;           // not owned
    bool ReadOnlyResult = false;   // written by result-set statements
    bool RequestLive = false;      // copied from the query before Execute
    bool InMemory = false;         // copied from the query before Execute
    int64_t RowsAffected = 0;      // rows written by the script so far
    std::string SQLText;
    TZODSQLParams Params;          // filled by the query before Execute

private:
    // Moves the lexer to its next command and makes its statement; false
    // after the last command.
    bool ParseNextCommand();
    // Asks the factory for the statement of `kind`.
    std::unique_ptr<TZODSQLCommand> CreateFromFactory(TZODSQLStatementKind kind);
    // Hands the lexer and statement of the last run to the cache when the
    // script may be served from it again, else frees them (the statement
    // first); lexer_ and command_ are empty afterwards.
    void ReturnToCache();

    const TZODSQLStatementFactory* factory_;
    TZODSQLStatementCache cache_;
    // Declared before the statements: they read the lexer and must be
    // freed first.
    std::unique_ptr<TVADAdodi> lexer_;
    std::unique_ptr<TZODSQLCommand> command_;
    // A cached statement offered for the script's command until it is
    // parsed (ParseNextCommand), or nullptr.
    std::unique_ptr<TZODSQLCommand> offered_;
    // The text lexer_ was made of.
    std::string lexerText_;
    // The running or last script may be kept: one command, of a cached kind.
    bool cacheable_ = false;
    // The last script ran to its end without an error.
    bool runCompleted_ = false;
};

// The processor of the local query component; it adds nothing.
class TZODLocalSQLProcessor : public TVORUDEDezuvazod {
public:
    using TVORUDEDezuvazod::TVORUDEDezuvazod;
};

} // namespace zod

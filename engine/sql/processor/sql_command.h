// TZODSQLCommand: the base class of every SQL statement object. A statement
// is made on the lexer's current command, parses itself at once (Create),
// and is run by the processor (Execute) any number of times. The base holds
// the token helpers every statement grammar uses: reading tokens with the
// "unexpected end" and "token kind" checks, aliases, table references and
// name lists.
//
// Every parse error is an EZODException whose message ends with "at line
// %d, column %d", the 1-based position of the offending token (of the last
// token read when the command ended early).
//
// Ownership: the lexer and the query are borrowed and outlive the
// statement. Not thread-safe: one thread runs a statement.
#pragma once

#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/lexer/token.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zod {

class TZODAO;
class TZODCursor;
class TZODFields;
class TZODSQLQuery;
class TZODSQLTable;

class TZODSQLCommand {
public:
    virtual ~TZODSQLCommand() = default;
    TZODSQLCommand(const TZODSQLCommand&) = delete;
    TZODSQLCommand& operator=(const TZODSQLCommand&) = delete;

    // Makes a statement of class T on the lexer's current token and parses
    // it. T has a public constructor (TVADAdodi&, TZODSQLQuery*, args...).
    // Raises the statement's parse errors; nothing is left behind then.
    template <class T, class... Args>
    static std::unique_ptr<T> Create(TVADAdodi& lexer, TZODSQLQuery* query, Args&&... args) {
        auto command = std::make_unique<T>(lexer, query, std::forward<Args>(args)...);
        command->Parse();
        return command;
    }

    // The statement's class name, for messages.
    virtual const char* ClassName() const = 0;

    // Reads the statement from the current token on.
    virtual void Parse() = 0;

    // Runs the statement for `query`. `isRoot` is set for a statement run
    // by the processor (not a subquery); `readOnlyResult` receives whether
    // a result set may be edited; the outer operator and cursor are those
    // of a subquery's enclosing query (nullptr from the processor).
    virtual void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult,
                         TZODAO* outerOperator, TZODCursor* outerCursor) = 0;

    // Whether the statement, once run, may be run again for new parameter
    // values through RebindParams instead of being parsed again (the base:
    // false). A statement that answers true holds nothing open between
    // runs and resets all it keeps per run when Execute starts.
    virtual bool CanRunAgain() const { return false; }
    // Takes the values its lexer's parameter tokens hold now (the lexer's
    // RebindParams ran), so that the next Execute does what a fresh parse
    // of the same text with those values would. Answers false when that
    // cannot be promised (another type or NULL state than at parse, say);
    // the caller then parses the text again. The base answers false.
    virtual bool RebindParams() { return false; }

    // Called by the processor when it is about to keep a statement that
    // CanRunAgain for a later run, once the result of the last run is no
    // longer handed out: the statement may give up what only that result
    // needed. It never raises; afterwards CanRunAgain may answer false. The
    // base does nothing.
    virtual void ReleaseResult() {}

    // The cursor of the statement's result set, or nullptr (the base). It
    // belongs to the statement and lives until the statement is freed.
    virtual TZODCursor* GetResultCursor() { return nullptr; }
    // The table component of the result set, or nullptr (the base).
    virtual TZODSQLTable* GetResultDataSet() { return nullptr; }

    // ---- Token helpers.

    // Copies the lexer's current token into Token; false when there is none
    // (Token.TokenType is then ttNone).
    bool GetCurrentToken() { return Lexer->GetCurrentToken(Token); }
    // Moves to the next token and copies it into Token; false when the
    // command has no more (Token keeps the position of the last one).
    bool GetNextToken() { return Lexer->GetNextToken(Token); }

    // Moves to the next token. Unless `errorCode` is -1: past the end of the
    // command raises 30161 "Unexpected end of SQL command found at line %d,
    // column %d" at the last token read; a token whose kind is not in
    // `allowed` (when not empty) raises `errorCode` with `message` formatted
    // with the token's text, line and column.
    void NextToken(TTokenTypeSet allowed, int32_t errorCode, std::string_view message);

    // The name a token stands for: a parameter's value as text, else the
    // token's text.
    static std::string TokenName(const TToken& token);

    // AS name, or a current identifier, bracketed name or parameter: stores
    // the name in `alias`, makes the token after it current and answers
    // true. Answers false, consuming nothing, when neither is there. After
    // AS a token that is not an identifier, string, bracketed name or
    // parameter raises 30177 "Field pseudonym expected, but '%s' found at
    // line %d, column %d".
    bool ParseAlias(std::string& alias);

    // [MEMORY] name ["." name] [alias] [PASSWORD 'text'] from the current
    // token: with the ".", the first name is the database file name. The
    // token after the reference is current on return. Raises 30230 "Table
    // name expected, but '%s' found at line %d, column %d" for a current
    // token that cannot be a name (and for a missing name after the "."),
    // 30231 (same text) after MEMORY, 30238 "Quoted password expected (for
    // PASSWORD \"passwordData\"), but '%s' found at line %d, column %d".
    void ParseTableName(std::string& databaseFileName, std::string& tableName, bool& intoMemory,
                        std::string& password, std::string& alias);

    // name { "," name } from the current token, each an identifier, string
    // or bracketed name, appended to `list`; the token after the last name
    // is current on return. Raises 10408 "Field name expected, but
    // expression '%s...' found at line %d, column %d" without a first name
    // and 10406 "Unexpected token '%s' found at line %d, column %d" for
    // another token after a comma.
    void ParseNameList(TZODStringList& list);

    // Value expressions separated by commas, each a plain column reference
    // appended to `fields` with its qualifier and column. Raises 10409
    // "Field name expected, but expression '%s...' found at line %d, column
    // %d" for any other expression (with its first token), 10410
    // "Unexpected token '%s' found at line %d, column %d" after a comma, and
    // the expression parser's errors.
    void ParseExpressionList(TZODFields& fields);

    // ---- Fields.
    TVADAdodi* Lexer;              // not owned
    TToken Token;                  // copy of the current token
    TZODSQLQuery* Query;           // not owned; may be nullptr
    int32_t RowsAffected = 0;      // rows written by the last Execute
    bool IntoMemory = false;       // MEMORY was given before the table name

protected:
    // Reads the lexer's current token into Token.
    TZODSQLCommand(TVADAdodi& lexer, TZODSQLQuery* query);

    // Raises `code` with `message` formatted with Token's text, line and
    // column.
    [[noreturn]] void RaiseAtToken(int32_t code, std::string_view message) const;
    // Raises `code` with `message` formatted with Token's line and column.
    [[noreturn]] void RaiseAtPosition(int32_t code, std::string_view message) const;
    // Raises `code` with "Token '%s' expected, but '%s' found at line %d,
    // column %d" for `expected` and Token.
    [[noreturn]] void RaiseTokenExpected(int32_t code, std::string_view expected) const;
};

} // namespace zod

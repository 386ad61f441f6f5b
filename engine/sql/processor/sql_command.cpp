// The token and name helpers shared by every statement (see sql_command.h).
#include "engine/sql/processor/sql_command.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/processor/processor_errors.h"
#include "engine/sql/processor/sql_query.h"

namespace zod {

namespace {

// Walks a statement's tokens through the shared Token copy and turns aliases, table references and
// column lists into names. The helpers expect the first token of their construct to be current
// and, on success, leave the one after it current, so a grammar can call them in sequence.
// NextToken does the checked steps, where a token is required; a plain GetNextToken follows a
// finished item, because the command may end there.
constexpr std::string_view kCommandEndedMessage = "Unexpected end of SQL command found at line %d, column %d";
constexpr std::string_view kCommandTableNameMessage = "Table name expected, but '%s' found at line %d, column %d";
constexpr std::string_view kCommandFieldNameMessage =
    "Field name expected, but expression '%s...' found at line %d, column %d";
constexpr std::string_view kCommandUnexpectedTokenMessage = "Unexpected token '%s' found at line %d, column %d";

// Keywords and parameters do not count as names here, unlike in ParseTableName.
bool IsCommandNameToken(const TToken& token) {
    return token.TokenType == ttIdentifier || token.TokenType == ttString || token.TokenType == ttBracketedName;
}

} // namespace

// Loading the token here lets Parse start by inspecting Token without reading first.
TZODSQLCommand::TZODSQLCommand(TVADAdodi& lexer, TZODSQLQuery* query) : Lexer(&lexer), Query(query) {
    GetCurrentToken();
}

void TZODSQLCommand::RaiseAtToken(int32_t code, std::string_view message) const {
    throw EZODException::CreateFmt(code, message, Token.Text, Token.Line, Token.Column);
}

void TZODSQLCommand::RaiseAtPosition(int32_t code, std::string_view message) const {
    throw EZODException::CreateFmt(code, message, Token.Line, Token.Column);
}

void TZODSQLCommand::RaiseTokenExpected(int32_t code, std::string_view expected) const {
    throw EZODException::CreateFmt(code, "Token '%s' expected, but '%s' found at line %d, column %d", expected,
                                   Token.Text, Token.Line, Token.Column);
}

void TZODSQLCommand::NextToken(TTokenTypeSet allowed, int32_t errorCode, std::string_view message) {
    const bool found = GetNextToken();
    // With -1 neither check runs, so the caller has to inspect Token itself.
    if (errorCode == -1) return;
    // The end of the command is tested before the token kind and has its own code, whatever
    // errorCode the caller passed.
    if (!found) RaiseAtPosition(kErrCommandEnded, kCommandEndedMessage);
    if (!allowed.Empty() && !allowed.Contains(Token.TokenType)) RaiseAtToken(errorCode, message);
}

std::string TZODSQLCommand::TokenName(const TToken& token) {
    if (token.TokenType == ttParam && token.ParamValue != nullptr) return token.ParamValue->GetAsString();
    return token.Text;
}

bool TZODSQLCommand::ParseAlias(std::string& alias) {
    if (IsKeyword(Token, kwAS)) {
        // A string is accepted as an alias only after AS; without AS it stays current and the
        // answer is false, with alias unchanged.
        NextToken({ttIdentifier, ttString, ttBracketedName, ttParam}, kErrAliasExpected,
                  "Field pseudonym expected, but '%s' found at line %d, column %d");
    } else if (Token.TokenType != ttIdentifier && Token.TokenType != ttBracketedName &&
               Token.TokenType != ttParam) {
        return false;
    }
    alias = TokenName(Token);
    GetNextToken();
    return true;
}

// Parts missing from the reference leave their output arguments untouched, and intoMemory is only
// ever set to true, so the caller must initialise all five.
void TZODSQLCommand::ParseTableName(std::string& databaseFileName, std::string& tableName, bool& intoMemory,
                                    std::string& password, std::string& alias) {
    constexpr TTokenTypeSet nameTokens{ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam};
    if (!nameTokens.Contains(Token.TokenType)) RaiseAtToken(kErrTableNameExpected, kCommandTableNameMessage);
    if (IsKeyword(Token, kwMEMORY)) {
        intoMemory = true;
        NextToken(nameTokens, kErrMemoryTableNameExpected, kCommandTableNameMessage);
    }
    tableName = TokenName(Token);
    GetNextToken();
    if (Token.TokenType == ttDot) {
        // Only the dot shows that the first name was the database: for db.t, tableName first holds
        // db, which moves to databaseFileName before t is read.
        databaseFileName = std::move(tableName);
        NextToken(nameTokens, kErrTableNameExpected, kCommandTableNameMessage);
        tableName = TokenName(Token);
        GetNextToken();
    }
    // The alias is optional, so the answer is ignored. A bare keyword is no alias, which leaves
    // PASSWORD current for the test below.
    ParseAlias(alias);
    if (IsKeyword(Token, kwPASSWORD)) {
        NextToken({ttString, ttParam}, kErrTablePasswordExpected,
                  "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d");
        password = TokenName(Token);
        GetNextToken();
    }
}

void TZODSQLCommand::ParseNameList(TZODStringList& list) {
    if (!IsCommandNameToken(Token)) RaiseAtToken(kErrNameListFirstName, kCommandFieldNameMessage);
    for (;;) {
        // Names read before an error stay in the list, since each is appended as soon as it is
        // seen.
        list.push_back(Token.Text);
        GetNextToken();
        if (Token.TokenType != ttComma) return;
        NextToken({ttIdentifier, ttString, ttBracketedName}, kErrNameListToken, kCommandUnexpectedTokenMessage);
        if (!IsCommandNameToken(Token)) RaiseAtToken(kErrNameListNextName, kCommandFieldNameMessage);
    }
}

void TZODSQLCommand::ParseExpressionList(TZODFields& fields) {
    for (;;) {
        // The expression parser advances the lexer, so the first token is kept to let the error
        // point at the start of the expression.
        const TToken first = Token;
        TZODExpression expression;
        expression.ParseValueExpression(Query, *Lexer);
        if (expression.IsEmpty() || !expression.IsField()) {
            throw EZODException::CreateFmt(kErrExpressionListNotField, kCommandFieldNameMessage, first.Text,
                                           first.Line, first.Column);
        }
        TZODSelectListItem item;
        expression.GetFieldName(item.TableName, item.FieldName);
        fields.Add(item);
        // The parser worked on the lexer directly and left Token stale; it must be reloaded before
        // the comma test.
        GetCurrentToken();
        if (Token.TokenType != ttComma) return;
        // This filter applies only after a comma; the first expression goes straight to the
        // parser. The accepted token is not consumed, so the next round parses from it.
        NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword}, kErrExpressionListToken,
                  kCommandUnexpectedTokenMessage);
    }
}

} // namespace zod

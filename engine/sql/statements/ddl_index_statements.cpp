// CREATE INDEX and DROP INDEX (see ddl_index_statements.h).
#include "engine/sql/statements/ddl_index_statements.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/statements/ddl_errors.h"
#include "engine/sql/statements/ddl_table_manipulation.h"
#include "engine/sql/statements/statement_context.h"

namespace zod {

namespace {

std::string DDLIndexJoin(const std::vector<ddl::TZODIndexField>& columns,
                         bool (*take)(const ddl::TZODIndexField&)) {
    std::string text;
    for (const ddl::TZODIndexField& column : columns) {
        if (!take(column)) continue;
        if (!text.empty()) text += ';';
        text += column.Name;
    }
    return text;
}

// Opens the table, runs `body` on it and closes it again.
template <class Body>
void DDLWithOpenTable(TZODSQLTable& table, Body&& body) {
    table.Open();
    try {
        body();
    } catch (...) {
        table.Close();
        throw;
    }
    table.Close();
}

} // namespace

// ---- CREATE INDEX

TZODDDLCreateIndex::TZODDDLCreateIndex(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODDDLCreateIndex::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrDDLCreateIndexBlank, "Blank SQL command");
    if (IsKeyword(Token, kwUNIQUE)) {
        Unique = true;
        NextToken({ttKeyword}, kErrDDLIndexKeywordAfterUnique, kDDLIndexKeywordMessage);
    }
    if (!IsKeyword(Token, kwINDEX)) RaiseAtToken(kErrDDLIndexKeyword, kDDLIndexKeywordMessage);
    NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword}, kErrDDLIndexName, kDDLIndexNameMessage);
    IndexName = TokenName(Token);
    constexpr const char* onMessage = "'ON' keyword expected, but '%s' found at line %d, column %d";
    NextToken({ttKeyword}, kErrDDLOnKeyword, onMessage);
    if (!IsKeyword(Token, kwON)) RaiseAtToken(kErrDDLOnExpected, onMessage);
    NextToken({}, 0, "");
    ParseTableName(DatabaseFileName, TableName, IntoMemory, Password, Alias);
    if (Token.TokenType != ttOpenParen)
        RaiseAtToken(kErrDDLIndexParen, "'(' symbol expected, but '%s' found at line %d, column %d");
    for (;;) {
        NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword}, kErrDDLIndexColumnName, kDDLFieldNameMessage);
        if (IsKeyword(Token, kwPASSWORD)) {
            NextToken({ttString, ttParam}, kErrDDLIndexPassword, kDDLPasswordMessage);
            Password = TokenName(Token);
            NextToken({ttCloseParen, ttComma}, kErrDDLIndexPasswordEnd, kDDLCloseOrCommaMessage);
            if (Token.TokenType == ttCloseParen) return;
            continue;
        }
        ddl::TZODIndexField column;
        column.Name = TokenName(Token);
        for (;;) {
            if (!GetNextToken()) RaiseAtPosition(kErrDDLCreateIndexEnded, kDDLUnexpectedEndMessage);
            if (Token.TokenType == ttComma || Token.TokenType == ttCloseParen) break;
            if (IsKeyword(Token, kwASC)) column.Descending = false;
            if (IsKeyword(Token, kwDESC)) column.Descending = true;
            if (IsKeyword(Token, kwCASE)) column.CaseInsensitive = false;
            if (IsKeyword(Token, kwNOCASE)) column.CaseInsensitive = true;
        }
        Columns.push_back(std::move(column));
        if (Token.TokenType == ttCloseParen) return;
    }
}

void TZODDDLCreateIndex::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    const std::string fields = DDLIndexJoin(Columns, [](const ddl::TZODIndexField&) { return true; });
    const std::string descFields = DDLIndexJoin(Columns, [](const ddl::TZODIndexField& c) { return c.Descending; });
    const std::string caseInsFields =
        DDLIndexJoin(Columns, [](const ddl::TZODIndexField& c) { return c.CaseInsensitive; });
    std::unique_ptr<TZODSQLTable> table =
        OpenDDLTargetTable(context_.Catalog(), query, DatabaseFileName, IntoMemory, TableName);
    DDLWithOpenTable(*table, [&] { table->AddIndex(IndexName, fields, caseInsFields, descFields, Unique ? 2 : 0); });
}

// ---- DROP INDEX

TZODDDLDropIndex::TZODDDLDropIndex(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODDDLDropIndex::Parse() {
    if (!GetNextToken()) RaiseAtPosition(kErrDDLDropIndexEnded, kDDLUnexpectedEndMessage);
    std::string first;
    std::string second;
    ParseTableName(first, second, IntoMemory, Password, Alias);
    if (Token.TokenType == ttDot) {
        if (!GetNextToken()) RaiseAtPosition(kErrDDLDropIndexName, kDDLUnexpectedEndMessage);
        DatabaseFileName = first;
        TableName = second;
        IndexName = TokenName(Token);
        GetNextToken();
    } else {
        TableName = first;
        IndexName = second;
    }
    if (TableName.empty())
        throw EZODException::CreateFmt(kErrDDLDropIndexTable,
                                       "Table name expected, but '%s' found at line %d, column %d",
                                       IndexName, Token.Line, Token.Column);
    if (IsKeyword(Token, kwPASSWORD)) {
        NextToken({ttString, ttParam}, kErrDDLDropIndexPassword, kDDLPasswordMessage);
        Password = TokenName(Token);
        GetNextToken();
    }
}

void TZODDDLDropIndex::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODSQLTable> table =
        OpenDDLTargetTable(context_.Catalog(), query, DatabaseFileName, IntoMemory, TableName);
    DDLWithOpenTable(*table, [&] { table->DeleteIndex(IndexName); });
}

} // namespace zod

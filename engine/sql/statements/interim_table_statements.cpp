// The small table statements (see interim_table_statements.h).
#include "engine/sql/statements/interim_table_statements.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/zod_table.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/sql/statements/statement_errors.h"
#include "platform/text/ansi_case.h"

namespace zod {

namespace {

constexpr const char* kInterimUnexpected = "Unexpected token '%s' found at line %d, column %d";

// A closed table `name` of the query's database.
std::unique_ptr<TZODTable> InterimTable(TZODSQLStatementContext& context, TZODSQLQuery* query,
                                        const std::string& name) {
    auto table = std::make_unique<TZODTable>(context.Catalog());
    table->TableName = name;
    if (query != nullptr) {
        table->InMemory = query->GetInMemory();
        table->DatabaseName = query->GetDatabaseName();
        table->SessionName = query->GetSessionName();
    }
    return table;
}

} // namespace

TZODInterimCreateTable::TZODInterimCreateTable(TVADAdodi& lexer, TZODSQLQuery* query,
                                               TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODInterimCreateTable::Parse() {
    constexpr TTokenTypeSet nameTokens{ttIdentifier, ttString, ttBracketedName};
    NextToken(nameTokens, kErrCreateTableToken, kInterimUnexpected);
    TableName = TokenName(Token);
    NextToken({ttOpenParen}, kErrCreateTableSyntax, "Unexpected token '%s' found at line %d, column %d");
    for (;;) {
        NextToken({}, 0, "");
        if (IsKeyword(Token, kwPRIMARY) || IsKeyword(Token, kwUNIQUE)) {
            // A table constraint: skipped to its closing ")".
            int32_t depth = 0;
            for (;;) {
                NextToken({}, 0, "");
                if (Token.TokenType == ttOpenParen) ++depth;
                if (Token.TokenType == ttCloseParen && --depth <= 0) break;
            }
            GetNextToken();
        } else {
            if (!nameTokens.Contains(Token.TokenType)) RaiseAtToken(kErrCreateTableToken, kInterimUnexpected);
            TColumn column;
            column.Name = Token.Text;
            NextToken({}, 0, "");
            column.Type = TypeByName(Token.Text);
            if (column.Type == 0)
                RaiseAtToken(kErrCreateTableType, "Unknown data type '%s' at line %d, column %d");
            GetNextToken();
            if (Token.TokenType == ttOpenParen) {
                NextToken({ttInteger}, kErrCreateTableSyntax, kInterimUnexpected);
                column.Size = static_cast<int32_t>(std::stol(Token.Text));
                while (Token.TokenType != ttCloseParen) NextToken({}, 0, "");
                GetNextToken();
            }
            // Column constraints (NOT NULL, PRIMARY KEY, DEFAULT ...) are not
            // kept by this statement.
            int32_t depth = 0;
            while (Token.TokenType != ttNone && (depth > 0 || (Token.TokenType != ttComma &&
                                                               Token.TokenType != ttCloseParen))) {
                if (Token.TokenType == ttOpenParen) ++depth;
                if (Token.TokenType == ttCloseParen) --depth;
                GetNextToken();
            }
            Columns.push_back(std::move(column));
        }
        if (Token.TokenType == ttCloseParen) break;
        if (Token.TokenType != ttComma) RaiseTokenExpected(kErrCreateTableSyntax, ")");
    }
    if (GetNextToken()) RaiseAtToken(kErrCreateTableToken, kInterimUnexpected);
}

void TZODInterimCreateTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODTable> table = InterimTable(context_, query, TableName);
    for (const TColumn& column : Columns) {
        TZODFieldDef& def = table->FieldDefs().AddFieldDef();
        def.Name = column.Name;
        def.SetDataType(column.Type, column.Size);
    }
    table->CreateTable();
}

TZODInterimDropTable::TZODInterimDropTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODInterimDropTable::Parse() {
    NextToken({ttIdentifier, ttString, ttBracketedName}, kErrCreateTableToken, kInterimUnexpected);
    TableName = TokenName(Token);
    if (GetNextToken()) RaiseAtToken(kErrCreateTableToken, kInterimUnexpected);
}

void TZODInterimDropTable::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    InterimTable(context_, query, TableName)->DeleteTable();
}

TZODInterimInsertValues::TZODInterimInsertValues(TVADAdodi& lexer, TZODSQLQuery* query,
                                                 TZODSQLStatementContext& context)
    : TZODSQLCommand(lexer, query), context_(context) {}

void TZODInterimInsertValues::Parse() {
    NextToken({}, 0, "");
    if (!IsKeyword(Token, kwINTO)) RaiseTokenExpected(kErrInsertSyntax, "INTO");
    NextToken({ttIdentifier, ttString, ttBracketedName}, kErrInsertSyntax, kInterimUnexpected);
    TableName = TokenName(Token);
    NextToken({}, 0, "");
    if (Token.TokenType == ttOpenParen) {
        for (;;) {
            NextToken({ttIdentifier, ttString, ttBracketedName}, kErrInsertSyntax, kInterimUnexpected);
            ColumnNames.push_back(Token.Text);
            NextToken({}, 0, "");
            if (Token.TokenType == ttCloseParen) break;
            if (Token.TokenType != ttComma) RaiseTokenExpected(kErrInsertSyntax, ")");
        }
        NextToken({}, 0, "");
    }
    if (!IsKeyword(Token, kwVALUES)) RaiseTokenExpected(kErrInsertSyntax, "VALUES");
    for (;;) {
        NextToken({}, 0, "");
        if (Token.TokenType != ttOpenParen) RaiseTokenExpected(kErrInsertSyntax, "(");
        std::vector<std::unique_ptr<TZODExpression>> row;
        for (;;) {
            NextToken({}, 0, "");
            const TToken first = Token;
            auto value = std::make_unique<TZODExpression>(&context_);
            value->ParseValueExpression(Query, *Lexer);
            if (value->IsEmpty()) {
                Token = first;
                RaiseAtToken(kErrInsertValue, "Expression expected, but '%s' found at line %d, column %d");
            }
            row.push_back(std::move(value));
            GetCurrentToken();
            if (Token.TokenType == ttCloseParen) break;
            if (Token.TokenType != ttComma) RaiseTokenExpected(kErrInsertSyntax, ")");
        }
        Rows.push_back(std::move(row));
        if (!GetNextToken() || Token.TokenType != ttComma) break;
    }
}

void TZODInterimInsertValues::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    std::unique_ptr<TZODTable> table = InterimTable(context_, query, TableName);
    table->Open();
    std::vector<int32_t> fieldNos;
    if (ColumnNames.empty()) {
        for (int32_t i = 0; i < table->FieldCount(); ++i) fieldNos.push_back(i);
    } else {
        for (const std::string& name : ColumnNames) {
            int32_t found = -1;
            for (int32_t i = 0; i < table->FieldCount() && found < 0; ++i)
                if (platform::AnsiSameText(table->FieldName(i), name)) found = i;
            if (found < 0) throw EZODException::CreateFmt(kErrInsertField, "Field '%s' not found", name);
            fieldNos.push_back(found);
        }
    }
    for (auto& row : Rows) {
        if (row.size() != fieldNos.size())
            throw EZODException::CreateFmt(kErrInsertValueCount, "Count of values (%d) not equal count of fields (%d)",
                                           static_cast<int32_t>(row.size()), static_cast<int32_t>(fieldNos.size()));
        table->Insert();
        try {
            for (size_t i = 0; i < row.size(); ++i) {
                TZODVariant* value = row[i]->GetValue(true);
                if (value != nullptr) table->SetFieldValue(*value, fieldNos[i]);
            }
            table->Post();
        } catch (...) {
            table->Cancel();
            throw;
        }
        ++RowsAffected;
    }
}

} // namespace zod

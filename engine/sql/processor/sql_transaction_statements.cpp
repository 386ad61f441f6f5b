// START TRANSACTION, COMMIT and ROLLBACK (see sql_transaction_statements.h).
#include "engine/sql/processor/sql_transaction_statements.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/processor/processor_errors.h"
#include "engine/sql/processor/sql_query.h"

namespace zod {

namespace {

// The query's database, or 30339 naming `operation` and `statement`.
TZODSQLDatabase& TransactionDatabase(TZODSQLQuery* query, const char* operation, const char* statement) {
    TZODSQLDatabase* database = query != nullptr ? query->GetDatabase() : nullptr;
    if (database == nullptr) {
        throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                       operation, statement);
    }
    return *database;
}

} // namespace

void TZODSQLStartTransaction::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrStartBlank, "Blank SQL command");
    if (!IsKeyword(Token, kwSTART)) RaiseTokenExpected(kErrStartExpected, "START");
    if (!GetNextToken()) RaiseAtPosition(kErrStartEnded, "Unexpected end of SQL command found at line %d, column %d");
    if (!IsKeyword(Token, kwTRANSACTION)) RaiseTokenExpected(kErrTransactionExpected, "TRANSACTION");
}

void TZODSQLStartTransaction::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    TransactionDatabase(query, "StartTransaction", ClassName()).StartTransaction();
}

void TZODSQLCommit::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrCommitBlank, "Blank SQL command");
    if (!IsKeyword(Token, kwCOMMIT)) RaiseTokenExpected(kErrCommitExpected, "COMMIT");
    while (GetNextToken()) {
        if (IsKeyword(Token, kwFLUSH)) Flush = true;
    }
}

void TZODSQLCommit::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    TransactionDatabase(query, "Commit", ClassName()).Commit(Flush);
}

void TZODSQLRollback::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrRollbackBlank, "Blank SQL command");
    if (!IsKeyword(Token, kwROLLBACK)) RaiseTokenExpected(kErrRollbackExpected, "ROLLBACK");
}

void TZODSQLRollback::Execute(TZODSQLQuery* query, bool, bool, bool&, TZODAO*, TZODCursor*) {
    RowsAffected = 0;
    TransactionDatabase(query, "Rollback", ClassName()).Rollback();
}

} // namespace zod

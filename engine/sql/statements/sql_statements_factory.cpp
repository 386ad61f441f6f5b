// TZODSQLStatementsFactory: one statement object per statement kind.
#include "engine/sql/statements/sql_statements_factory.h"

#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/ddl_index_statements.h"
#include "engine/sql/statements/ddl_table_statements.h"
#include "engine/sql/statements/sql_delete.h"
#include "engine/sql/statements/sql_insert.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/sql_update.h"
#include "engine/sql/statements/statement_context.h"

namespace zod {

std::unique_ptr<TZODSQLCommand> TZODSQLStatementsFactory::CreateStatement(TZODSQLStatementKind kind,
                                                                          TVADAdodi& lexer,
                                                                          TZODSQLQuery* query) const {
    using Kind = TZODSQLStatementKind;
    switch (kind) {
    case Kind::Union: return TZODSQLCommand::Create<TZODSQLUnion>(lexer, query, context_);
    case Kind::Insert: return TZODSQLCommand::Create<TZODSQLInsert>(lexer, query, context_);
    case Kind::Update: return TZODSQLCommand::Create<TZODSQLUpdate>(lexer, query, context_);
    case Kind::Delete: return TZODSQLCommand::Create<TZODSQLDelete>(lexer, query, context_);
    case Kind::CreateTable: return TZODSQLCommand::Create<TZODDDLCreateTable>(lexer, query, context_);
    case Kind::CreateIndex: return TZODSQLCommand::Create<TZODDDLCreateIndex>(lexer, query, context_);
    case Kind::DropTable: return TZODSQLCommand::Create<TZODDDLDropTable>(lexer, query, context_);
    case Kind::DropIndex: return TZODSQLCommand::Create<TZODDDLDropIndex>(lexer, query, context_);
    case Kind::AlterTable: return TZODSQLCommand::Create<TZODDDLAlterTable>(lexer, query, context_);
    case Kind::RenameTable: return TZODSQLCommand::Create<TZODDDLRenameTable>(lexer, query, context_);
    case Kind::TruncateTable: return TZODSQLCommand::Create<TZODDDLTruncateTable>(lexer, query, context_);
    }
    return nullptr;
}

} // namespace zod

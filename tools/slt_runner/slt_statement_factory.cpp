// The statements of the sqllogictest engine (see slt_statement_factory.h).
#include "tools/slt_runner/slt_statement_factory.h"

#include "engine/sql/access/process_databases.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/interim_table_statements.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"

namespace slt {

SltStatementFactory::SltStatementFactory()
    : databases_(std::make_unique<zod::TZODProcessDatabases>()),
      context_(std::make_unique<zod::TZODSQLStatementContext>(*databases_)) {}

SltStatementFactory::~SltStatementFactory() = default;

std::unique_ptr<zod::TZODSQLCommand> SltStatementFactory::CreateStatement(zod::TZODSQLStatementKind kind,
                                                                          zod::TVADAdodi& lexer,
                                                                          zod::TZODSQLQuery* query) const {
    using Kind = zod::TZODSQLStatementKind;
    switch (kind) {
    case Kind::Union: return zod::TZODSQLCommand::Create<zod::TZODSQLUnion>(lexer, query, *context_);
    case Kind::CreateTable: return zod::TZODSQLCommand::Create<zod::TZODInterimCreateTable>(lexer, query, *context_);
    case Kind::DropTable: return zod::TZODSQLCommand::Create<zod::TZODInterimDropTable>(lexer, query, *context_);
    case Kind::Insert: return zod::TZODSQLCommand::Create<zod::TZODInterimInsertValues>(lexer, query, *context_);
    default: return nullptr;
    }
}

} // namespace slt

// The statements of the sqllogictest engine (see slt_statement_factory.h).
#include "tools/slt_runner/slt_statement_factory.h"

#include "engine/sql/access/process_databases.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/sql_statements_factory.h"
#include "engine/sql/statements/statement_context.h"

namespace slt {

// Builds the engine's statement factory over databases private to this object and forwards
// requests to it; the context is built from the databases and the factory from the context, so the
// members must keep their declared order.
SltStatementFactory::SltStatementFactory()
    : databases_(std::make_unique<zod::TZODProcessDatabases>()),
      context_(std::make_unique<zod::TZODSQLStatementContext>(*databases_)),
      statements_(std::make_unique<zod::TZODSQLStatementsFactory>(*context_)) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
SltStatementFactory::~SltStatementFactory() = default;

std::unique_ptr<zod::TZODSQLCommand> SltStatementFactory::CreateStatement(zod::TZODSQLStatementKind kind,
                                                                          zod::TVADAdodi& lexer,
                                                                          zod::TZODSQLQuery* query) const {
    return statements_->CreateStatement(kind, lexer, query);
}

} // namespace slt

// The statements of the sqllogictest engine (see slt_statement_factory.h).
#include "tools/slt_runner/slt_statement_factory.h"

#include "engine/sql/processor/sql_command.h"

namespace slt {

std::unique_ptr<zod::TZODSQLCommand> SltStatementFactory::CreateStatement(zod::TZODSQLStatementKind, zod::TVADAdodi&,
                                                                          zod::TZODSQLQuery*) const {
    return nullptr;
}

} // namespace slt

// SltStatementFactory: the statements the sqllogictest runner's engine can
// make beyond the processor's own transaction statements. Each statement
// kind joins here, in CreateStatement, once its grammar exists; a kind not
// made yet answers nullptr and the processor reports it (30339).
//
// Stateless; any thread.
#pragma once

#include "engine/sql/processor/sql_statement_factory.h"

namespace slt {

class SltStatementFactory : public zod::TZODSQLStatementFactory {
public:
    std::unique_ptr<zod::TZODSQLCommand> CreateStatement(zod::TZODSQLStatementKind kind, zod::TVADAdodi& lexer,
                                                         zod::TZODSQLQuery* query) const override;
};

} // namespace slt

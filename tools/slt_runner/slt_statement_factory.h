// SltStatementFactory: the statements the sqllogictest runner's engine can
// make beyond the processor's own transaction statements. Each statement
// kind joins here, in CreateStatement, once its grammar exists; a kind not
// made yet answers nullptr and the processor reports it (30339).
//
// Queries (SELECT and the set operations) are TZODSQLUnion; CREATE TABLE,
// DROP TABLE and INSERT ... VALUES are the small table statements of
// engine/sql/statements/interim_table_statements.h until the full ones
// exist. The factory owns the process databases ("MEMORY", "TEMP") that
// its statements' tables live in, and the statements' context; both live
// as long as the factory.
//
// One thread.
#pragma once

#include "engine/sql/processor/sql_statement_factory.h"

#include <memory>

namespace zod {
class TZODProcessDatabases;
class TZODSQLStatementContext;
} // namespace zod

namespace slt {

class SltStatementFactory : public zod::TZODSQLStatementFactory {
public:
    SltStatementFactory();
    ~SltStatementFactory() override;
    SltStatementFactory(const SltStatementFactory&) = delete;
    SltStatementFactory& operator=(const SltStatementFactory&) = delete;

    std::unique_ptr<zod::TZODSQLCommand> CreateStatement(zod::TZODSQLStatementKind kind, zod::TVADAdodi& lexer,
                                                         zod::TZODSQLQuery* query) const override;

    // The databases the statements' tables are in.
    zod::TZODProcessDatabases& Databases() const { return *databases_; }

private:
    std::unique_ptr<zod::TZODProcessDatabases> databases_;
    std::unique_ptr<zod::TZODSQLStatementContext> context_;
};

} // namespace slt

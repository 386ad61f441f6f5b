// SltStatementFactory: the statements of the sqllogictest runner's engine:
// the engine's own statement factory over process databases of its own.
// The factory owns the process databases ("MEMORY", "TEMP") that its
// statements' tables live in, and the statements' context; both live as
// long as the factory.
//
// One thread.
#pragma once

#include "engine/sql/processor/sql_statement_factory.h"

#include <memory>

namespace zod {
class TZODProcessDatabases;
class TZODSQLStatementContext;
class TZODSQLStatementsFactory;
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
    std::unique_ptr<zod::TZODSQLStatementsFactory> statements_;
};

} // namespace slt

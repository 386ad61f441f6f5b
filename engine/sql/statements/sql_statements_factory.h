// TZODSQLStatementsFactory: the statement factory of the SQL engine's own
// statements: queries (TZODSQLUnion), INSERT, UPDATE and DELETE, and the
// DDL statements. Every processor that runs SQL text against the engine's
// tables is made with one; the statements it makes find their tables
// through the context it is given.
//
// The context is borrowed and must outlive the factory and every
// statement it makes. One thread.
#pragma once

#include "engine/sql/processor/sql_statement_factory.h"

namespace zod {

class TZODSQLStatementContext;

class TZODSQLStatementsFactory final : public TZODSQLStatementFactory {
public:
    explicit TZODSQLStatementsFactory(TZODSQLStatementContext& context) : context_(context) {}

    // Every kind of TZODSQLStatementKind, parsed from the lexer's current
    // token; raises the statement's parse errors.
    std::unique_ptr<TZODSQLCommand> CreateStatement(TZODSQLStatementKind kind, TVADAdodi& lexer,
                                                    TZODSQLQuery* query) const override;

private:
    TZODSQLStatementContext& context_;
};

} // namespace zod

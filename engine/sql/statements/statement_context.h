// TZODSQLStatementContext: what the query statements need beyond the lexer
// and the query: the catalog through which their tables find their
// databases, and the expression environment their WHERE, HAVING, ON and
// select-list expressions are parsed with (subqueries become statement-run
// subquery nodes; LASTAUTOINC opens its table through the catalog).
//
// The owner of the statement factory owns the context; it outlives every
// statement, expression and subquery node made with it. One thread.
#pragma once

#include "engine/sql/expressions/expr_node_subquery.h"
#include "engine/sql/expressions/expression_bindings.h"

namespace zod {

class TZODTableCatalog;

class TZODSQLStatementContext final : public TZODExpressionEnvironment, public TZODSubqueryStatementParser {
public:
    explicit TZODSQLStatementContext(TZODTableCatalog& catalog) : catalog_(catalog) {}

    TZODTableCatalog& Catalog() const { return catalog_; }

    // Opens the table read-only through the catalog. Raises the table's
    // errors (30762 for a missing table).
    std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view sessionName, std::string_view databaseName,
                                                       std::string_view tableName, bool inMemory) override;
    // A subquery node that runs a TZODSQLUnion parsed from `lexer`
    // (expr_node_subquery.h). Raises the statement's parse errors.
    std::unique_ptr<TZODExprNodeSubquery> CreateSubquery(bool oneFieldCheck, TVADAdodi& lexer,
                                                         TZODExpressionQuery* query, bool oneRowCheck) override;

    // A TZODSQLUnion parsed from `lexer`, run for a subquery node.
    std::unique_ptr<TZODSubqueryStatement> ParseSubquery(TVADAdodi& lexer, TZODExpressionQuery* query) override;

private:
    TZODTableCatalog& catalog_;
};

} // namespace zod

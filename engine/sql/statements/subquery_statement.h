// TZODSubqueryUnionStatement: a nested query as a subquery node runs it
// (expr_node_subquery.h): a TZODSQLUnion executed with the enclosing
// query's operator and cursor, its result read from the root's table. Outer
// columns that are not an operator (the levels of several enclosing
// queries) reach the statement through an operator that forwards to them.
//
// Owns the statement; the query is borrowed. One thread.
#pragma once

#include "engine/sql/expressions/expr_node_subquery.h"
#include "engine/sql/statements/sql_union.h"

#include <memory>

namespace zod {

class TZODSQLQuery;

class TZODSubqueryUnionStatement final : public TZODSubqueryStatement {
public:
    TZODSubqueryUnionStatement(std::unique_ptr<TZODSQLUnion> statement, TZODSQLQuery* query);
    ~TZODSubqueryUnionStatement() override;

    void Execute(TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;
    int32_t ResultFieldCount() override;
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetResultValue(TZODVariant& value, int32_t fieldNo) override;
    bool IsComputableWith(TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;
    uint8_t FirstColumnDataType() override;
    int32_t FirstColumnSize() override;

private:
    // The outer columns of the last Execute as an operator, when they are
    // not one (see subquery_statement.cpp); kept as long as the statement.
    std::unique_ptr<TZODAO> outerAdapter_;
    std::unique_ptr<TZODSQLUnion> statement_;
    TZODSQLQuery* query_;
};

} // namespace zod

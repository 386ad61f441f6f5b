// TZODSubqueryUnionStatement: a nested query as a subquery node runs it
// (expr_node_subquery.h): a TZODSQLUnion executed with the enclosing
// query's operator and cursor, its result read from the root's table.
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
    TZODSubqueryUnionStatement(std::unique_ptr<TZODSQLUnion> statement, TZODSQLQuery* query)
        : statement_(std::move(statement)), query_(query) {}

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
    std::unique_ptr<TZODSQLUnion> statement_;
    TZODSQLQuery* query_;
};

} // namespace zod

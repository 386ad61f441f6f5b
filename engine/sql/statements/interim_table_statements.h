// The small table statements the query tests need until the full DDL and
// data-change statements exist: CREATE TABLE with column names, types and
// sizes (column constraints are read and ignored), DROP TABLE, and INSERT
// INTO name [(columns)] VALUES (values) {, (values)} with constant value
// expressions. Tables live in the query's database ("MEMORY" when the query
// works in memory) and are found through the context's catalog.
//
// Parse errors (EZODException, "at line %d, column %d"): 30246 a token
// after the statement or where a column is expected, 30247 a missing "("
// or ")", 30248 an unknown type, 30249 INSERT grammar, 30251 an empty
// value; running: 30250 value count, 30252 unknown column, and the
// table's errors (30762, 30767).
//
// The lexer, the query and the context are borrowed. One thread.
#pragma once

#include "engine/sql/expressions/expression.h"
#include "engine/sql/processor/sql_command.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODSQLStatementContext;

class TZODInterimCreateTable : public TZODSQLCommand {
public:
    // Made on the token after CREATE (TABLE).
    TZODInterimCreateTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLCreateTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    struct TColumn {
        std::string Name;
        uint8_t Type = 0;
        int32_t Size = 0;
    };
    std::string TableName;
    std::vector<TColumn> Columns;

private:
    TZODSQLStatementContext& context_;
};

class TZODInterimDropTable : public TZODSQLCommand {
public:
    // Made on the token after DROP (TABLE).
    TZODInterimDropTable(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODDDLDropTable"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::string TableName;

private:
    TZODSQLStatementContext& context_;
};

class TZODInterimInsertValues : public TZODSQLCommand {
public:
    // Made on INSERT.
    TZODInterimInsertValues(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    const char* ClassName() const override { return "TZODSQLInsert"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::string TableName;
    std::vector<std::string> ColumnNames;
    std::vector<std::vector<std::unique_ptr<TZODExpression>>> Rows;

private:
    TZODSQLStatementContext& context_;
};

} // namespace zod

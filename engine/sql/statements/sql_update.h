// TZODSQLUpdate: UPDATE [MEMORY] [file "."] table [alias] [PASSWORD 'text']
// SET column = value {, column = value} [WHERE condition], or the row form
// SET (column {, column}) = (subquery) [WHERE condition]. A column may be
// written table.column with the table's name (not its alias).
//
// Grammar errors (EZODException, "at line %d, column %d"; dml_errors.h):
// 30216 blank; 30217 table name; 30220 SET expected; 30494 ")" and 30495
// "=" in the row form; 30221 "=" and 30222 "," in the list form; 30223 the
// command ends after a ","; 30795 a value is missing; 30793 a token after
// the SET list that is not WHERE, or after the condition; and the errors
// of the table reference, the expressions and the condition.
//
// The rows to change are found by a SELECT * FROM the table, with the
// UPDATE's WHERE clause, that the statement writes as a token list of its
// own (RewriteLexer, which lives as long as the statement) and runs with a
// live result: the stored table itself, filtered (30797 when the result is
// not the stored table). The positions of the matching rows are taken
// first, then each row is changed through a second table on the same
// table, so that every matching row is changed exactly once whatever the
// change does to the condition or to the order of the rows. For each row
// the values are evaluated on the row as it is (SET a = b, b = a swaps),
// then stored; the row form runs its subquery for each row (correlated
// with the row) and gives column i the subquery's value i.
//
// Outside a transaction of the table's session each attempt runs inside a
// write bracket (dml_write_bracket.h: 20223 "Table is locked"), so that it
// changes every row or none; an attempt that fails with an engine error is
// tried again 100 ms later, up to 15 attempts, after which its error
// passes on. Inside a transaction the rows are changed once and belong to
// the transaction. RowsAffected is the number of rows changed by the
// attempt that succeeded.
//
// Owns its expressions, query and rewrite lexer. The lexer, the query and
// the context are borrowed. One thread.
#pragma once

#include "engine/sql/expressions/expression.h"
#include "engine/sql/processor/sql_command.h"

#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODSQLSelect;
class TZODSQLStatementContext;

class TZODSQLUpdate : public TZODSQLCommand {
public:
    // Made on UPDATE.
    TZODSQLUpdate(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    ~TZODSQLUpdate() override;

    const char* ClassName() const override { return "TZODSQLUpdate"; }
    void Parse() override;
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;

    std::string DatabaseFileName;
    std::string TableName;
    std::string Password;
    std::string Alias;
    TZODStringList Columns;
    // One per column in the list form.
    std::vector<std::unique_ptr<TZODExpression>> Values;
    bool RowForm = false;
    std::unique_ptr<TZODExpression> RowSubquery;
    std::unique_ptr<TZODSQLSelect> Select;
    std::unique_ptr<TVADAdodi> RewriteLexer;

private:
    // The column named from the current token on (see the top); the last
    // token of the name is current on return.
    std::string ParseColumnName();
    // Writes the SELECT into RewriteLexer and parses it.
    void BuildSelect(const TToken& tableToken);
    // Changes every row of `result` through `target`.
    void UpdateRows(TZODSQLTable& result, TZODSQLTable& target, const std::vector<int32_t>& fieldNos);

    TZODSQLStatementContext& context_;
};

} // namespace zod

// TZODSQLSelect: one SELECT of a query expression: its parse (select list,
// TOP, DISTINCT, INTO, FROM with joins and derived tables, WHERE, GROUP BY,
// HAVING, ORDER BY) and its operator tree (select_operator_tree.cpp). It is
// always run inside a TZODSQLUnion, which is the statement the processor
// makes; INSERT ... SELECT reuses it.
//
// Parse errors (EZODException, messages ending "at line %d, column %d"):
// 30155 blank, 30156 no SELECT, 30158/30159 TOP numbers, 30160 empty item,
// 30162 alias after AS, 30165/30166 INTO names, 30167-30176 joins, 30178
// password, 30179-30183 FROM items, 30184 FROM, 30185 GROUP BY,
// 30186-30189 ORDER BY (statement_errors.h), and the expression parser's.
//
// Owns its select-list expressions until an operator takes them, its FROM
// references, its conditions and lists. The lexer, the query and the
// context are borrowed. One thread.
#pragma once

#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/expressions/select_list_item.h"
#include "engine/sql/processor/sql_cursor_command.h"
#include "engine/sql/statements/table_reference.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zod {

class TZODAO;
class TZODExprNodeConst;
class TZODExpression;
class TZODSQLStatementContext;

class TZODSQLSelect : public TZODSQLCursorCommand {
public:
    TZODSQLSelect(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    ~TZODSQLSelect() override;

    const char* ClassName() const override { return "TZODSQLSelect"; }
    void Parse() override;

    // True when no derived table left a condition for an outer query and,
    // after the tree was built, neither WHERE nor HAVING keeps a part that
    // no operator took.
    bool IsComputable() override;
    std::unique_ptr<TZODSQLResultTree> BuildOperatorTree(TZODSQLQuery* queryInfo, bool requestLive,
                                                         bool allowUnplaced, TZODCursor* outerCursor,
                                                         TZODAO* outerOperator) override;
    // The operator tree itself, for a union or a derived table above.
    std::unique_ptr<TZODAO> BuildOperators(TZODSQLQuery* queryInfo, bool requestLive, bool allowUnplaced,
                                           TZODCursor* outerCursor, TZODAO* outerOperator);

    // Resolves `sort` against `op`'s output columns and sets its order:
    // an unqualified integer n names the n-th visible column (30706 "Invalid
    // field number in ORDER BY clause: %d" beyond them), whatever other
    // columns share its name; a name naming more than one shown column
    // raises 10412 "Ambiguous field reference to '%s'", an unknown one
    // 30195 "Column '%s' from ORDER BY clause not found". Nothing for an
    // empty list.
    static void ApplyOrderBy(TZODAO& op, const std::vector<TZODSortSpecification>& sort);

    // Reads ORDER BY ... from the current token (ORDER) into `sort`.
    void ParseOrderBy(std::vector<TZODSortSpecification>& sort);

    // ---- Running the built tree again (select_rerun.cpp).

    // Whether the tree this SELECT builds may be kept and run again for new
    // parameter values: one stored table (or inner joins of stored tables,
    // CanKeepJoinTree), plain columns or "*", no DISTINCT, TOP, INTO,
    // GROUP BY, HAVING or ORDER BY, and no other SELECT (a subquery) in the
    // command.
    bool CanKeepTree() const;
    // CanKeepTree for a FROM of several stored tables (their equalities in
    // WHERE) or of inner JOIN ... ON chains of stored tables
    // (select_rerun_joins.cpp): plain columns or "*", and no parameter in
    // the command, so that the placed conditions stay as they were built.
    bool CanKeepJoinTree() const;
    // Parses the WHERE clause again from its tokens, which hold the new
    // parameter values, and places it on `tableOp` (the tree's table scan,
    // its table closed) in place of the last run's condition, as building
    // the tree would. False when the clause does not parse the same way or
    // does not go to `tableOp` whole; the tree must then be built anew.
    // A clause of comparisons between fields and parameters joined by AND
    // is parsed once: while the parameters keep their types and stay
    // non-NULL, the condition on `tableOp` takes their new values instead.
    bool ReplaceWhere(TZODAO& tableOp);

    bool Distinct = false;
    int32_t TopRowCount = -1;
    int32_t TopFirstRow = -1;
    bool SelectAll = false;
    std::vector<TZODSelectListItem> SelectList;
    // The expression of SelectList[i] (nullptr for plain columns and once
    // an operator took it).
    std::vector<std::unique_ptr<TZODExpression>> SelectExpressions;
    std::vector<std::unique_ptr<TZODTableReference>> FromList;
    std::unique_ptr<TZODExpression> WhereCondition;
    TZODFields GroupByList;
    std::unique_ptr<TZODExpression> HavingCondition;
    bool DerivedNotComputable = false;

private:
    void ParseSelectList();
    void ParseSelectItem();
    void ParseInto();
    void ParseFrom();
    std::unique_ptr<TZODTableReference> ParseTableReference();
    void ParseStoredTable(TZODTableReference& reference);
    void ParseJoins(std::unique_ptr<TZODTableReference>& reference);
    std::unique_ptr<TZODExpression> ParseConditionClause();
    int32_t ParseTopNumber(int32_t code);
    // A new expression parsed with the context's environment.
    std::unique_ptr<TZODExpression> NewExpression() const;
    // The select list as items whose Expression points at the owned
    // expressions, and the release of those an operator took.
    std::vector<TZODSelectListItem> ItemsForOperator();
    void ReleaseTaken(const std::vector<TZODSelectListItem>& items);
    // SetSelectList on `op` with the select list (empty for "*"); the
    // expressions it took belong to it, also when it raises.
    void ApplySelectList(TZODAO& op, bool distinct);
    // Raises 10411 for a plain select-list column that names more than one
    // column of `op`.
    void CheckAmbiguousColumns(TZODAO& op) const;

    // select_operator_tree.cpp.
    std::unique_ptr<TZODAO> BuildReference(TZODTableReference& reference, bool allowUnplaced,
                                           TZODCursor* outerCursor, TZODAO* outerOperator);
    std::unique_ptr<TZODAO> BuildJoin(TZODTableReference& reference, bool allowUnplaced, TZODCursor* outerCursor,
                                      TZODAO* outerOperator);
    std::unique_ptr<TZODAO> BuildSource(bool allowUnplaced, TZODCursor* outerCursor, TZODAO* outerOperator);
    bool HasGrouping();
    bool NeedsComputedColumns();

    TZODSQLStatementContext& context_;
    // The number of the WHERE token in the command, -1 without WHERE.
    int32_t whereTokenNo_ = -1;
    // The select list as parsed (WHERE resolves its aliases against it).
    std::vector<TZODSelectListItem> parsedSelectList_;
    // ReplaceWhere's record of the table scan's columns before placing the
    // clause, kept so that its storage serves every run.
    std::vector<int32_t> rerunColumnState_;
    // The WHERE condition ReplaceWhere left on a table scan for new
    // parameter values (select_rerun.cpp): the scan, its condition, the
    // constant each parameter became, and where the clause ended.
    struct KeptWhereValue {
        TZODExprNodeConst* Node = nullptr;
        int32_t TokenNo = -1;
        uint8_t DataType = 0;
    };
    bool TakeNewWhereValues(TZODAO& tableOp);
    void ForgetKeptWhere();
    const TZODAO* keptWhereOp_ = nullptr;
    const TZODExpression* keptWhereCondition_ = nullptr;
    std::vector<KeptWhereValue> keptWhereValues_;
    int32_t keptWhereEndTokenNo_ = -1;
};

} // namespace zod

// TZODSQLUnion: the statement object of every query: a tree of
// TZODQueryExprNode whose leaves are SELECTs, joined by UNION, EXCEPT
// (MINUS) and INTERSECT (INTERSECT binding tighter, all left-associative),
// with an optional ORDER BY over the whole result. A single SELECT is a
// union with one leaf; it then hands its INTO over to the union.
//
// Parse errors: 30193 "(" after CORRESPONDING BY, 30194 SELECT expected,
// 20272 INTO inside a set operation, and the SELECT's. Building: a leaf
// builds its SELECT; an operation node builds both inputs live and joins
// them with a set operator; then the ORDER BY is applied on the root.
//
// Owns its tree. The lexer, the query and the context are borrowed. One
// thread.
#pragma once

#include "engine/sql/processor/sql_cursor_command.h"
#include "engine/sql/statements/query_expr_node.h"

#include <memory>

namespace zod {

class TZODAO;
class TZODSQLStatementContext;

class TZODSQLUnion : public TZODSQLCursorCommand {
public:
    TZODSQLUnion(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context);
    ~TZODSQLUnion() override;

    const char* ClassName() const override { return "TZODSQLUnion"; }
    void Parse() override;

    bool IsComputable() override { return Root != nullptr && Root->IsComputable(); }
    std::unique_ptr<TZODSQLResultTree> BuildOperatorTree(TZODSQLQuery* queryInfo, bool requestLive,
                                                         bool allowUnplaced, TZODCursor* outerCursor,
                                                         TZODAO* outerOperator) override;
    // The operator tree itself (a derived table or a subquery above).
    std::unique_ptr<TZODAO> BuildOperators(TZODSQLQuery* queryInfo, bool requestLive, bool allowUnplaced,
                                           TZODCursor* outerCursor, TZODAO* outerOperator);

    std::unique_ptr<TZODQueryExprNode> Root;

private:
    std::unique_ptr<TZODQueryExprNode> ParseQueryExpression();
    std::unique_ptr<TZODQueryExprNode> ParseTerm();
    std::unique_ptr<TZODQueryExprNode> ParsePrimary();
    // [ALL] [CORRESPONDING [BY (names)]] after a set operator word.
    void ParseSetOptions(bool& all, bool& corresponding, std::unique_ptr<TZODStringList>& columns);
    std::unique_ptr<TZODAO> BuildNode(TZODQueryExprNode& node, bool requestLive, bool allowUnplaced,
                                      TZODCursor* outerCursor, TZODAO* outerOperator);

    TZODSQLStatementContext& context_;
};

} // namespace zod

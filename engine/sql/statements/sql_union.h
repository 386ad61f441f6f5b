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
#include <string>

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

    // Running again (select_rerun.cpp): a root query of one SELECT that
    // CanKeepTree, run without a live result or an outer query, keeps its
    // operator tree after the run: the result operator's table-scan input
    // (its table closed and unlocked) and the temporary result table
    // (emptied by ReleaseResult once the processor keeps the statement for
    // a later run). RebindParams then empties the result table if that has
    // not been done, opens the source table again and checks
    // that its fields are those the tree was built on, and parses the WHERE
    // clause again with the new parameter values and places it on the table
    // scan; the next Execute runs that tree instead of building one. Any
    // failure of those steps answers false, and the processor parses the
    // text anew. The query's database, session and memory setting must be
    // those of the run that built the tree.
    void Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult, TZODAO* outerOperator,
                 TZODCursor* outerCursor) override;
    bool CanRunAgain() const override { return treeKept_; }
    bool RebindParams() override;
    // Empties the kept result table while the statement waits in the
    // cache; a failure drops the kept tree.
    void ReleaseResult() override;

    std::unique_ptr<TZODQueryExprNode> Root;

protected:
    bool ReuseKeptTree() override { return treeRearmed_; }

private:
    std::unique_ptr<TZODQueryExprNode> ParseQueryExpression();
    std::unique_ptr<TZODQueryExprNode> ParseTerm();
    std::unique_ptr<TZODQueryExprNode> ParsePrimary();
    // [ALL] [CORRESPONDING [BY (names)]] after a set operator word.
    void ParseSetOptions(bool& all, bool& corresponding, std::unique_ptr<TZODStringList>& columns);
    std::unique_ptr<TZODAO> BuildNode(TZODQueryExprNode& node, bool requestLive, bool allowUnplaced,
                                      TZODCursor* outerCursor, TZODAO* outerOperator);

    // Whether a tree built as the query's root may be kept (select_rerun.cpp).
    bool MayKeepTree(TZODSQLQuery* query, bool isRoot, bool requestLive, TZODAO* outerOperator,
                     TZODCursor* outerCursor) const;
    // Whether `root` has the shape a kept tree is run again in: a result
    // operator over one table scan, with nothing of its own to apply.
    static bool IsKeepableTree(const TZODAO& root);
    // Whether `root` is a join (it then materialises the result itself).
    static bool IsJoinRoot(const TZODAO& root);
    // IsKeepableTree for a join at the root over inner joins of table
    // scans, nothing placed but the join keys (select_rerun_joins.cpp).
    static bool IsKeepableJoinTree(const TZODAO& root);
    // After PrepareRerun of a kept join tree's root: opens each table scan's
    // table as it is now and checks its columns against the tree's (another
    // connection may have made it again with other fields). False when the
    // tree must be built anew.
    static bool RearmJoinTree(TZODAO& root);
    // Drops the tree and parses the command again from its first token.
    void ParseAgain();

    TZODSQLStatementContext& context_;
    // Set by Execute for the tree BuildOperatorTree is about to build.
    bool keepNextTree_ = false;
    // The last run kept its tree.
    bool treeKept_ = false;
    // RebindParams made the kept tree ready for the next Execute.
    bool treeRearmed_ = false;
    // The query settings the kept tree was built with.
    std::string keptDatabaseName_;
    std::string keptSessionName_;
    bool keptInMemory_ = false;
};

} // namespace zod

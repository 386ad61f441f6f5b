// The operator trees SELECT builds: which operators, where the conditions
// land, live results, and conditions left for an enclosing query.
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/operators/ao_sql_top_row_count.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/statement_errors.h"
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

// Each test parses one SELECT with Build and inspects the returned operators through Left, Right
// and Condition; no query is run for its rows.
class SelectTreeShapeTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE t(a INTEGER, b INTEGER)");
        Run("INSERT INTO t VALUES (1, 10), (2, 20)");
    }
    // The lexer and the statement are kept in members because tests ask statement_->IsComputable()
    // after this returns. A second Build replaces both, so look at one tree before building the
    // next. allowUnplaced defaults to false, which makes a condition no operator can take an
    // error.
    std::unique_ptr<TZODAO> Build(const std::string& sql, bool requestLive, bool allowUnplaced = false) {
        lexer_ = std::make_unique<TVADAdodi>(sql, false, nullptr);
        lexer_->NextCommand();
        statement_ = TZODSQLCommand::Create<TZODSQLUnion>(*lexer_, &query_, context_);
        return statement_->BuildOperators(&query_, requestLive, allowUnplaced, nullptr, nullptr);
    }

    // Declared before statement_, so it is destroyed after the statement that was parsed from it.
    std::unique_ptr<TVADAdodi> lexer_;
    std::unique_ptr<TZODSQLUnion> statement_;
};

template <typename T>
bool Is(TZODAO* op) {
    // A null op gives false, and a class derived from T counts as T.
    return dynamic_cast<T*>(op) != nullptr;
}

TEST_F(SelectTreeShapeTest, ALiveStarIsTheTableScanItselfOtherwiseACopy) {
    auto live = Build("SELECT * FROM t", true);
    EXPECT_TRUE(Is<TZODAOTable>(live.get()));
    auto copy = Build("SELECT * FROM t", false);
    ASSERT_TRUE(Is<TZODAOTableExpr>(copy.get()));
    EXPECT_TRUE(Is<TZODAOTable>(copy->Left.get()));
}

TEST_F(SelectTreeShapeTest, ComputedColumnsGetATableExpressionAboveTheScan) {
    auto tree = Build("SELECT a, b + 1 FROM t", true);
    ASSERT_TRUE(Is<TZODAOTableExpr>(tree.get()));
    EXPECT_TRUE(Is<TZODAOTable>(tree->Left.get()));
}

TEST_F(SelectTreeShapeTest, WhereLandsOnTheScanAndTopOnTop) {
    // b * 2 is computed, so a table expression stands between the row limit and the scan.
    auto tree = Build("SELECT TOP 1 a, b * 2 FROM t WHERE a = 1", true);
    ASSERT_TRUE(Is<TZODAOSQLTopRowCount>(tree.get()));
    TZODAO* expr = tree->Left.get();
    ASSERT_TRUE(Is<TZODAOTableExpr>(expr));
    ASSERT_TRUE(Is<TZODAOTable>(expr->Left.get()));
    EXPECT_NE(expr->Left->Condition, nullptr);
    // The condition sits in one place only: the scan filters, and the expression above it doesn't
    // test again.
    EXPECT_EQ(expr->Condition, nullptr);
    EXPECT_TRUE(statement_->IsComputable());
}

TEST_F(SelectTreeShapeTest, UnplacedConditionsAreLeftForTheEnclosingQueryOnlyWhenAllowed) {
    try {
        // outer_col belongs to no table in FROM, so a = outer_col can't be placed.
        Build("SELECT a FROM t WHERE a = outer_col", true);
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrSearchNotApplicable);
    }
    auto tree = Build("SELECT a FROM t WHERE a = outer_col AND b = 10", true, true);
    // a = outer_col is still open, while b = 10 needs only t and goes to the scan.
    EXPECT_FALSE(statement_->IsComputable());
    // The part the scan can answer was placed all the same.
    TZODAO* scan = Is<TZODAOTable>(tree.get()) ? tree.get() : tree->Left.get();
    EXPECT_NE(scan->Condition, nullptr);
}

// The join below the select list's operator.
TZODAOJoin* FindJoin(TZODAO* op) {
    while (op != nullptr && dynamic_cast<TZODAOJoin*>(op) == nullptr) op = op->Left.get();
    // The walk follows Left only and ends at a join or at null; the cast of null is null, hence
    // the callers' ASSERT_NE.
    return dynamic_cast<TZODAOJoin*>(op);
}

TEST_F(SelectTreeShapeTest, AnOuterJoinKeepsItsOnConditionAnInnerJoinPushesItDown) {
    Run("CREATE TABLE u(a INTEGER, x INTEGER)");
    auto left = Build("SELECT * FROM t LEFT JOIN u ON t.a = u.a AND u.x = 1", true);
    TZODAOJoin* outer = FindJoin(left.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->IsOuter);
    EXPECT_NE(outer->OnCondition, nullptr);
    // u.x = 1 names only the right table, yet it stays with the join.
    EXPECT_EQ(outer->Right->Condition, nullptr);

    auto inner = Build("SELECT * FROM t JOIN u ON t.a = u.a AND u.x = 1", true);
    TZODAOJoin* join = FindJoin(inner.get());
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->OnCondition, nullptr);
    EXPECT_NE(join->Right->Condition, nullptr);

    try {
        // No table is called w; an unplaceable ON has its own error code, distinct from that of
        // WHERE.
        Build("SELECT * FROM t JOIN u ON t.a = w.a", true);
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrOnNotApplicable);
    }
}

TEST_F(SelectTreeShapeTest, ADerivedTableTakesTheReferencesAlias) {
    auto tree = Build("SELECT q.a FROM (SELECT a FROM t) q", true);
    ASSERT_NE(tree, nullptr);
    TZODAO* derived = tree.get();
    while (derived != nullptr && derived->TableAlias != "q") derived = derived->Left.get();
    // Null here means the walk down Left passed every operator without meeting the alias q.
    EXPECT_NE(derived, nullptr);
}

} // namespace
} // namespace zod::testing

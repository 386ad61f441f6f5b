// The SELECT and query-expression grammar: what the statement objects hold
// after parsing, and the parse errors with their positions.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/process_databases.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/sql/statements/statement_errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zod {
namespace {

// Turns SELECT text into statement objects and checks the resulting tree, without running a query.
// The tests go through Parse, which lexes the text and returns a TZODSQLUnion even for a lone
// SELECT. From there they use Leaf for a single SELECT, or walk Root when set operations make a
// deeper tree. No tables are created, so names such as t and u only have to be well formed.
// Malformed text takes the same path and must end in an EZODException.
class SelectParseTest : public ::testing::Test {
protected:
    // NextCommand runs before Create, so the lexer already stands on a command when the statement
    // object is built from it. The lexer lives in the fixture, which keeps it alive after Parse
    // returns; the next call replaces it, while statements from earlier calls may still be held by
    // the test. Parse errors pass through to the caller.
    std::unique_ptr<TZODSQLUnion> Parse(const std::string& sql) {
        lexer_ = std::make_unique<TVADAdodi>(sql, false, nullptr);
        lexer_->NextCommand();
        return TZODSQLCommand::Create<TZODSQLUnion>(*lexer_, nullptr, context_);
    }
    // Follows Root->Select without a check, so it suits only a query whose root is itself a
    // SELECT.
    TZODSQLSelect& Leaf(TZODSQLUnion& query) { return *query.Root->Select; }

    // Must be declared before context_, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    TZODProcessDatabases databases_;
    TZODSQLStatementContext context_{databases_};
    std::unique_ptr<TVADAdodi> lexer_;
};

TEST_F(SelectParseTest, SelectListItemsTellColumnsExpressionsAndDuplicates) {
    auto query = Parse("SELECT COUNT(*) AS R, a, a, a AS b, t.*, u.x, x \"quoted\" FROM t, u");
    const auto& items = Leaf(*query).SelectList;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_TRUE(items[0].IsExpression);
    EXPECT_EQ(items[0].Alias, "R");
    // SelectExpressions runs parallel to SelectList: the same index serves both, and a plain
    // column leaves a null entry.
    EXPECT_NE(Leaf(*query).SelectExpressions[0], nullptr);
    EXPECT_FALSE(items[1].IsExpression);
    EXPECT_EQ(items[1].FieldName, "a");
    EXPECT_EQ(Leaf(*query).SelectExpressions[1], nullptr);  // a plain column keeps no expression
    // The second bare `a` repeats item 1, so it counts as an expression and gets the generated
    // alias a_1.
    EXPECT_TRUE(items[2].IsExpression && items[2].IsDuplicate);
    EXPECT_EQ(items[2].Alias, "a_1");
    // An explicit alias doesn't lift the duplicate mark, because the repetition is judged by the
    // source column and not by the output name.
    EXPECT_TRUE(items[3].IsDuplicate);
    EXPECT_EQ(items[3].Alias, "b");
    EXPECT_TRUE(items[4].AllFields);
    EXPECT_EQ(items[4].TableName, "t");
    EXPECT_EQ(items[5].TableName, "u");
    EXPECT_EQ(items[5].FieldName, "x");
    EXPECT_EQ(items[6].Alias, "quoted");
    // SelectAll stands for a bare `*` only; `t.*` is an ordinary list item with AllFields set.
    EXPECT_FALSE(Leaf(*query).SelectAll);
}

TEST_F(SelectParseTest, ClausesAreReadInTheirOrder) {
    auto query = Parse(
        "SELECT DISTINCT TOP 10, 5 * INTO MEMORY IMMEDIATE res FROM t WHERE a = 1 GROUP BY a, t.b HAVING a > 0 "
        "ORDER BY 2 DESC, t.b");
    TZODSQLSelect& select = Leaf(*query);
    EXPECT_TRUE(select.Distinct);
    // In `TOP 10, 5` the row count comes first and the number of the first row second.
    EXPECT_EQ(select.TopRowCount, 10);
    EXPECT_EQ(select.TopFirstRow, 5);
    EXPECT_TRUE(select.SelectAll);
    EXPECT_TRUE(select.SelectList.empty());
    // The INTO target and its flags are held by the whole query, not by the SELECT that spelled
    // them.
    EXPECT_EQ(query->IntoTableName, "res");
    EXPECT_TRUE(query->IntoMemory);
    EXPECT_TRUE(query->IntoImmediate);
    ASSERT_NE(select.WhereCondition, nullptr);
    ASSERT_EQ(select.GroupByList.Count(), 2);
    EXPECT_EQ(select.GroupByList[1].TableName, "t");
    ASSERT_NE(select.HavingCondition, nullptr);
    ASSERT_EQ(select.SortSpecifications.size(), 2u);
    // A position in ORDER BY is kept as its text, so `2` arrives here as a column name.
    EXPECT_EQ(select.SortSpecifications[0].ColumnName, "2");
    EXPECT_TRUE(select.SortSpecifications[0].Descending);
    EXPECT_EQ(select.SortSpecifications[1].Qualifier, "t");
    EXPECT_FALSE(select.SortSpecifications[1].Descending);
}

TEST_F(SelectParseTest, JoinsWithConditionsChainLeftAndJoinsWithoutNestRight) {
    auto chained = Parse("SELECT * FROM a JOIN b ON a.k = b.k LEFT OUTER JOIN c USING (j)");
    const TZODTableReference& left = *Leaf(*chained).FromList[0];
    ASSERT_EQ(left.Kind, TZODTableReference::kJoin);
    // The last join read becomes the root, giving (a JOIN b) LEFT JOIN c.
    EXPECT_EQ(left.JoinType, TZODTableReference::kLeftJoin);
    ASSERT_NE(left.UsingColumns, nullptr);
    EXPECT_EQ(left.Right->TableName, "c");
    ASSERT_EQ(left.Left->Kind, TZODTableReference::kJoin);
    EXPECT_EQ(left.Left->JoinType, TZODTableReference::kInnerJoin);
    EXPECT_NE(left.Left->OnCondition, nullptr);
    EXPECT_EQ(left.Left->Left->TableName, "a");

    // The first ON closes the innermost open join, b JOIN c, and the second closes the outer one,
    // giving a JOIN (b JOIN c).
    auto nested = Parse("SELECT * FROM a JOIN b JOIN c ON b.j = c.j ON a.k = b.k");
    const TZODTableReference& outer = *Leaf(*nested).FromList[0];
    ASSERT_EQ(outer.Kind, TZODTableReference::kJoin);
    EXPECT_EQ(outer.Left->TableName, "a");
    ASSERT_EQ(outer.Right->Kind, TZODTableReference::kJoin);
    EXPECT_EQ(outer.Right->Left->TableName, "b");
    EXPECT_EQ(outer.Right->Right->TableName, "c");

    // Without ON or USING the right side takes the joins that follow it.
    auto natural = Parse("SELECT * FROM a NATURAL FULL JOIN b CROSS JOIN c");
    const TZODTableReference& full = *Leaf(*natural).FromList[0];
    EXPECT_EQ(full.JoinType, TZODTableReference::kFullJoin);
    EXPECT_TRUE(full.Natural);
    EXPECT_EQ(full.Left->TableName, "a");
    ASSERT_EQ(full.Right->Kind, TZODTableReference::kJoin);
    EXPECT_EQ(full.Right->JoinType, TZODTableReference::kCrossJoin);
}

TEST_F(SelectParseTest, FromItemsNameFilesAliasesPasswordsAndDerivedTables) {
    auto query = Parse("SELECT * FROM MEMORY m x, \"file.db\".t AS y PASSWORD 'pw', (SELECT a FROM u) d");
    const auto& from = Leaf(*query).FromList;
    ASSERT_EQ(from.size(), 3u);
    EXPECT_TRUE(from[0]->InMemory);
    EXPECT_EQ(from[0]->TableName, "m");
    EXPECT_EQ(from[0]->Alias, "x");
    // A quoted name before the dot is the database file, not a table qualifier.
    EXPECT_EQ(from[1]->DatabaseFileName, "file.db");
    EXPECT_EQ(from[1]->TableName, "t");
    EXPECT_EQ(from[1]->Alias, "y");
    EXPECT_EQ(from[1]->Password, "pw");
    EXPECT_EQ(from[2]->Kind, TZODTableReference::kDerivedTable);
    ASSERT_NE(from[2]->Subquery, nullptr);
    EXPECT_EQ(from[2]->Alias, "d");
}

TEST_F(SelectParseTest, SetOperationsBindIntersectTighterAndTakeTheLastOrderBy) {
    auto query = Parse(
        "SELECT a FROM t UNION ALL SELECT a FROM u INTERSECT CORRESPONDING BY (a) SELECT a FROM v "
        "MINUS SELECT a FROM w ORDER BY 1");
    // The expected tree is (t UNION ALL (u INTERSECT v)) MINUS w: INTERSECT groups first, the
    // other operators group from the left, and MINUS yields the kExcept kind.
    TZODQueryExprNode& root = *query->Root;
    EXPECT_EQ(root.Kind, TZODQueryExprNode::kExcept);
    ASSERT_EQ(root.Left->Kind, TZODQueryExprNode::kUnion);
    EXPECT_TRUE(root.Left->All);
    ASSERT_EQ(root.Left->Right->Kind, TZODQueryExprNode::kIntersect);
    EXPECT_TRUE(root.Left->Right->Corresponding);
    ASSERT_NE(root.Left->Right->CorrespondingColumns, nullptr);
    EXPECT_EQ(root.Left->Right->CorrespondingColumns->size(), 1u);
    // ORDER BY after the last SELECT orders the whole result.
    ASSERT_EQ(query->SortSpecifications.size(), 1u);
    EXPECT_TRUE(root.Right->Select->SortSpecifications.empty());

    auto parenthesised = Parse("(SELECT a FROM t) UNION (SELECT a FROM u)");
    EXPECT_EQ(parenthesised->Root->Kind, TZODQueryExprNode::kUnion);
}

// Code must match exactly, while Text is only a fragment sought anywhere in the message.
struct ParseErrorCase {
    const char* Sql;
    int32_t Code;
    const char* Text;
};

TEST_F(SelectParseTest, ErrorsNameTheOffendingTokenAndItsPosition) {
    const ParseErrorCase cases[] = {
        {"SELECT TOP x * FROM t", kErrTopCountExpected, "Integer expected, but 'x' found at line 1, column 12"},
        {"SELECT TOP 1, y * FROM t", kErrTopFirstRowExpected, "'y' found at line 1, column 15"},
        {"SELECT a FROM t,", 30161, "Unexpected end of SQL command"},
        {"SELECT a FROM t, 5", kErrFromNextTableToken, "Table name expected, but '5' found at line 1, column 18"},
        {"SELECT a t", kErrFromExpected, "Token 'FROM' expected, but"},
        {"SELECT a FROM t GROUP a", kErrGroupByExpected, "Token 'BY' expected, but 'a' found at line 1, column 23"},
        {"SELECT a FROM t ORDER a", kErrOrderByExpected, "Token 'BY' expected"},
        {"SELECT a FROM t ORDER BY 1.5", kErrOrderItemExpected, "Field name expected, but '1.5' found"},
        {"SELECT a AS , b FROM t", kErrSelectAliasExpected, "Field pseudonym expected, but ',' found"},
        {"SELECT a FROM t JOIN u USING a", kErrUsingParenExpected, "Token '(' expected, but 'a' found"},
        {"SELECT a FROM t LEFT u", kErrAfterLeft, "Unexpected token 'u' found at line 1, column 22"},
        {"SELECT a FROM t INNER WHERE a = 1", kErrJoinExpected, "Token 'JOIN' expected, but 'WHERE' found"},
        {"SELECT a FROM t CROSS 5", kErrAfterCross, "Unexpected token '5' found"},
        {"SELECT a FROM t PASSWORD x", kErrFromPasswordExpected, "Quoted password expected"},
        {"SELECT a INTO 5 FROM t", kErrIntoTableExpected, "Table name expected, but '5' found"},
        {"SELECT * INTO x FROM t UNION SELECT * FROM u", kErrUnionWithInto, "UNION subselect cannot contain INTO"},
        {"SELECT a FROM t UNION CORRESPONDING BY a SELECT a FROM u", kErrUnionParenExpected, "Token '(' expected"},
        {"SELECT a FROM t UNION UPDATE", kErrUnionSelectExpected, "Token 'SELECT' expected, but 'UPDATE' found"},
        {"SELECT a FROM t\nWHERE a = 1 AND\n  ORDER BY a", 30069, "'ORDER' found at line 3, column 3"},
    };
    for (const ParseErrorCase& c : cases) {
        try {
            Parse(c.Sql);
            // Reached only when Parse accepts the text; the failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error: " << c.Sql;
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), c.Code) << c.Sql << "\n" << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << c.Sql << "\n" << e.what();
        }
    }
}

} // namespace
} // namespace zod

// Subqueries inside queries: scalar values, IN, EXISTS, ALL and ANY,
// correlated or not, and the checks of a subquery's shape.
#include "engine/sql/expressions/expr_node_subquery.h"
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

class SubqueryTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE t(a INTEGER, b INTEGER)");
        Run("INSERT INTO t VALUES (1, 10), (2, 20), (3, NULL), (4, 40)");
        Run("CREATE TABLE u(k INTEGER, v INTEGER)");
        Run("INSERT INTO u VALUES (1, 100), (3, 300), (5, 500)");
        Run("CREATE TABLE e(k INTEGER)");
    }
};

struct SubqueryCase {
    const char* Sql;
    Rows Expected;
};

TEST_F(SubqueryTest, SubqueriesAsValuesAndSets) {
    const SubqueryCase cases[] = {
        {"SELECT a FROM t WHERE b > (SELECT b FROM t WHERE a = 2)", {{"4"}}},
        {"SELECT a, (SELECT v FROM u WHERE k = 5) FROM t WHERE a = 1", {{"1", "500"}}},
        {"SELECT a FROM t WHERE a IN (SELECT k FROM u)", {{"1"}, {"3"}}},
        {"SELECT a FROM t WHERE a NOT IN (SELECT k FROM u)", {{"2"}, {"4"}}},
        {"SELECT a FROM t WHERE EXISTS (SELECT k FROM u WHERE k = 5)", {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"SELECT a FROM t WHERE NOT EXISTS (SELECT k FROM e)", {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"SELECT a FROM t WHERE a >= ALL (SELECT k FROM u WHERE k < 4)", {{"3"}, {"4"}}},
        {"SELECT a FROM t WHERE a = ANY (SELECT k FROM u)", {{"1"}, {"3"}}},
        {"SELECT a FROM t WHERE a > SOME (SELECT k FROM u)", {{"2"}, {"3"}, {"4"}}},
        // A subquery inside arithmetic takes its first row; none gives NULL.
        {"SELECT a + (SELECT k FROM e) FROM t WHERE a = 1", {{"NULL"}}},
    };
    for (const SubqueryCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

// Over an empty subquery result "x > ALL" holds for every x and "x < ANY"
// for none.
TEST_F(SubqueryTest, QuantifiedComparisonsOverAnEmptyResult) {
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE a > ALL (SELECT k FROM e)"), (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE a < ANY (SELECT k FROM e)"), Rows{});
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE NOT (a < ANY (SELECT k FROM e))"),
              (Rows{{"1"}, {"2"}, {"3"}, {"4"}}));
}

TEST_F(SubqueryTest, CorrelatedSubqueriesSeeTheOuterRow) {
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = t.a)"), (Rows{{"1"}, {"3"}}));
    // The inner alias hides the table's name, so t.b is the outer row's.
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE EXISTS (SELECT 1 FROM t AS x WHERE x.b < t.b)"),
              (Rows{{"2"}, {"4"}}));
    EXPECT_EQ(Sorted("SELECT a, (SELECT v FROM u WHERE k = t.a) FROM t"),
              (Rows{{"1", "100"}, {"2", "NULL"}, {"3", "300"}, {"4", "NULL"}}));
    EXPECT_EQ(Sorted("SELECT a FROM t WHERE b < ALL (SELECT x.b FROM t x WHERE x.a > t.a AND x.b IS NOT NULL)"),
              (Rows{{"1"}, {"2"}, {"4"}}));
}

// A subquery nested in a subquery reads the columns of any query around it:
// t.a below names the outermost t even where a middle query reads t as x.
TEST_F(SubqueryTest, NestedSubqueriesSeeEveryEnclosingQuery) {
    const SubqueryCase cases[] = {
        {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = t.a AND "
         "EXISTS (SELECT 1 FROM u w WHERE w.v = t.b * 10))",
         {{"1"}}},
        {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM t x WHERE x.a = t.a + 1 AND "
         "EXISTS (SELECT 1 FROM u WHERE u.k = t.a))",
         {{"1"}, {"3"}}},
        {"SELECT a, (SELECT COUNT(*) FROM u WHERE u.k < t.a AND "
         "EXISTS (SELECT 1 FROM t x WHERE x.a = t.a AND x.b IS NOT NULL)) FROM t",
         {{"1", "0"}, {"2", "1"}, {"3", "0"}, {"4", "2"}}},
        // Three levels in: each reference goes to its own query.
        {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.k = t.a AND "
         "EXISTS (SELECT 1 FROM u w WHERE w.k > u.k AND "
         "EXISTS (SELECT 1 FROM t x WHERE x.a = w.k - t.a AND x.b > 30)))",
         {{"1"}}},
    };
    for (const SubqueryCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

TEST_F(SubqueryTest, OnlyACorrelatedSubqueryIsRunForEveryRow) {
    TVADAdodi lexer("SELECT k FROM u WHERE k = t.a", false, nullptr);
    lexer.NextCommand();
    TZODExprNodeSelectSubquery correlated(true, lexer, &query_, false, context_);
    EXPECT_TRUE(correlated.Rerun());

    TVADAdodi plainLexer("SELECT k FROM u WHERE k = 3", false, nullptr);
    plainLexer.NextCommand();
    TZODExprNodeSelectSubquery plain(true, plainLexer, &query_, false, context_);
    EXPECT_FALSE(plain.Rerun());
    TZODVariant three;
    three.SetAsInteger(3);
    EXPECT_TRUE(plain.Contains(three));
    EXPECT_TRUE(plain.Exists());

    // An uncorrelated subquery keeps the result of its one run: rows added
    // later are not seen, and a cached answer follows the tested value.
    TVADAdodi allLexer("SELECT k FROM u", false, nullptr);
    allLexer.NextCommand();
    TZODExprNodeSelectSubquery all(true, allLexer, &query_, false, context_);
    TZODVariant two;
    two.SetAsInteger(2);
    EXPECT_TRUE(all.Contains(three));
    EXPECT_FALSE(all.Contains(two));
    EXPECT_TRUE(all.Contains(three));
    Run("INSERT INTO u VALUES (2, 200)");
    EXPECT_FALSE(all.Contains(two));
}

TEST_F(SubqueryTest, ShapeChecks) {
    ExpectError("SELECT a FROM t WHERE a = (SELECT k FROM e)", 20249,
                "Subquery must have one row, but it contains 0 rows");
    ExpectError("SELECT a FROM t WHERE a = (SELECT k FROM u)", 20247, "Subquery must have only one row");
    ExpectError("SELECT a FROM t WHERE a = (SELECT k, v FROM u WHERE k = 1)", 20246,
                "Subquery must have only one result field, but subquery's FieldCount=2");
}

TEST_F(SubqueryTest, SubqueryParseErrorsCarryTheirPosition) {
    ExpectError("SELECT a FROM t\nWHERE a IN (SELECT k FROM u ORDER k)", 30188,
                "Token 'BY' expected, but 'k' found at line 2, column 35");
}

} // namespace
} // namespace zod::testing

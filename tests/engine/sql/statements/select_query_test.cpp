// SELECT run end to end over memory tables: each clause and their
// combinations, SQL text in and rows out, and the errors of building.
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/statements/statement_errors.h"
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

class SelectQueryTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE t(a INTEGER, b INTEGER, s VARCHAR(10))");
        Run("INSERT INTO t VALUES (1, 10, 'x'), (2, 20, NULL), (3, NULL, 'y'), (4, 40, 'x')");
    }
};

struct QueryCase {
    const char* Sql;
    Rows Expected;
};

TEST_F(SelectQueryTest, ClausesAndTheirCombinations) {
    const QueryCase cases[] = {
        {"SELECT * FROM t WHERE a = 1", {{"1", "10", "x"}}},
        {"SELECT s, a FROM t WHERE b > 15 AND s IS NULL", {{"NULL", "2"}}},
        {"SELECT a, b + 1 FROM t WHERE a <= 2", {{"1", "11"}, {"2", "21"}}},
        {"SELECT a AS k FROM t WHERE k > 3", {{"4"}}},  // an alias in WHERE names its column
        {"SELECT DISTINCT s FROM t", {{"NULL"}, {"x"}, {"y"}}},
        {"SELECT ALL s FROM t WHERE s = 'x'", {{"x"}, {"x"}}},
        {"SELECT t.a FROM t WHERE t.s = 'y'", {{"3"}}},
        {"SELECT x.a FROM t x WHERE x.a > 3", {{"4"}}},
        {"SELECT a, a FROM t WHERE a = 2", {{"2", "2"}}},
        {"SELECT d.a FROM (SELECT a, s FROM t WHERE s = 'x') d WHERE d.a > 1", {{"4"}}},
        {"SELECT m FROM (SELECT a * 2 AS m FROM t) q WHERE m > 6", {{"8"}}},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

TEST_F(SelectQueryTest, OrderByNameQualifiedNamePositionAndDirection) {
    const QueryCase cases[] = {
        {"SELECT a FROM t ORDER BY b DESC", {{"4"}, {"2"}, {"1"}, {"3"}}},
        {"SELECT a, b FROM t ORDER BY 2", {{"3", "NULL"}, {"1", "10"}, {"2", "20"}, {"4", "40"}}},
        {"SELECT a FROM t ORDER BY t.a DESC", {{"4"}, {"3"}, {"2"}, {"1"}}},
        {"SELECT a, s FROM t ORDER BY s DESC, a ASC", {{"3", "y"}, {"1", "x"}, {"4", "x"}, {"2", "NULL"}}},
        {"SELECT a * 10 AS m FROM t ORDER BY m DESC", {{"40"}, {"30"}, {"20"}, {"10"}}},
        {"SELECT a * 10 FROM t ORDER BY 1 DESC", {{"40"}, {"30"}, {"20"}, {"10"}}},
        {"SELECT DISTINCT s FROM t ORDER BY s DESC", {{"y"}, {"x"}, {"NULL"}}},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(Query(c.Sql), c.Expected) << c.Sql;
}

// The engine's NULL rules where they differ from SQL's three-valued logic:
// a comparison with a NULL operand is False (not Unknown), so NOT of it is
// True; IN skips the NULL items of a list; IN over a subquery matches a
// NULL to a NULL, and NOT IN over a subquery holding a NULL is True for a
// value it lacks. IN and BETWEEN of a NULL tested value hold under neither
// the test nor its NOT.
TEST_F(SelectQueryTest, NullOperandRules) {
    const QueryCase cases[] = {
        {"SELECT a FROM t WHERE NOT (b > 15)", {{"1"}, {"3"}}},
        {"SELECT a FROM t WHERE NOT (b + 1 > 15)", {{"1"}, {"3"}}},
        {"SELECT a FROM t WHERE NOT (b = 20)", {{"1"}, {"3"}, {"4"}}},
        {"SELECT a FROM t WHERE NOT (s = 'x')", {{"2"}, {"3"}}},
        {"SELECT a FROM t WHERE b <> 20", {{"1"}, {"4"}}},
        {"SELECT a FROM t WHERE a NOT IN (1, NULL)", {{"2"}, {"3"}, {"4"}}},
        {"SELECT a FROM t WHERE b IN (10, NULL)", {{"1"}}},
        {"SELECT a FROM t WHERE b NOT IN (10, NULL)", {{"2"}, {"4"}}},
        {"SELECT a FROM t WHERE b IN (SELECT b FROM t WHERE a >= 3)", {{"3"}, {"4"}}},
        {"SELECT a FROM t WHERE b NOT IN (SELECT b FROM t WHERE a >= 3)", {{"1"}, {"2"}}},
        {"SELECT a FROM t WHERE NOT (b BETWEEN 5 AND 15)", {{"2"}, {"4"}}},
        {"SELECT a FROM t WHERE NOT (b IN (10, 20))", {{"4"}}},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

TEST_F(SelectQueryTest, TopTakesRowsFromTheFirstRowNumberOn) {
    EXPECT_EQ(Query("SELECT TOP 2 a FROM t ORDER BY a"), (Rows{{"1"}, {"2"}}));
    EXPECT_EQ(Query("SELECT TOP 2, 2 a FROM t ORDER BY a"), (Rows{{"2"}, {"3"}}));
    EXPECT_EQ(Query("SELECT TOP 10, 4 a FROM t ORDER BY a"), (Rows{{"4"}}));
    EXPECT_EQ(Query("SELECT TOP 0 a FROM t"), Rows{});
}

TEST_F(SelectQueryTest, ResultColumnsAreNamedByAliasOrColumn) {
    EXPECT_EQ(ColumnNames("SELECT a, b AS bee, a FROM t"), (std::vector<std::string>{"a", "bee", "a_1"}));
}

TEST_F(SelectQueryTest, IntoWritesTheResultIntoANewTable) {
    Run("SELECT a, s INTO MEMORY IMMEDIATE copy FROM t WHERE a > 2");
    EXPECT_EQ(Sorted("SELECT * FROM copy"), (Rows{{"3", "y"}, {"4", "x"}}));
    Run("SELECT * INTO MEMORY IMMEDIATE whole FROM t");
    EXPECT_EQ(Sorted("SELECT a FROM whole WHERE s = 'x'"), (Rows{{"1"}, {"4"}}));
}

TEST_F(SelectQueryTest, BuildingErrors) {
    ExpectError("SELECT a FROM t ORDER BY 5", 30706, "Invalid field number in ORDER BY clause: 5");
    ExpectError("SELECT a FROM t ORDER BY nope", kErrOrderColumnNotFound,
                "Column 'nope' from ORDER BY clause not found");
    ExpectError("SELECT a FROM t WHERE nope = 1", kErrSearchNotApplicable, "Search condition is not applicable");
    ExpectError("SELECT nope FROM t", kErrAOFieldNotFound, "Cannot find field nope");
    ExpectError("SELECT a FROM missing", 30713, "missing");
}

// A column name that more than one column of the source answers to is an
// error, instead of the first of them being taken silently.
TEST_F(SelectQueryTest, AmbiguousColumnNamesRaise) {
    ExpectError("SELECT b FROM (SELECT a + 0 AS b, b FROM t) d", kErrSelectColumnAmbiguous,
                "Ambiguous field reference to 'b'");
    ExpectError("SELECT * FROM (SELECT a + 0 AS b, b FROM t) d ORDER BY b", kErrOrderColumnAmbiguous,
                "Ambiguous field reference to 'b'");
    ExpectError("SELECT a FROM t x, t y", kErrSelectColumnAmbiguous, "Ambiguous field reference to 'a'");
    EXPECT_EQ(Sorted("SELECT x.a FROM t x, t y WHERE x.a = y.a AND y.s = 'y'"), (Rows{{"3"}}));
    // Qualified by the derived table's own columns it is still one name.
    EXPECT_EQ(Sorted("SELECT c FROM (SELECT a AS c, b FROM t) d WHERE b = 10"), (Rows{{"1"}}));
}

TEST_F(SelectQueryTest, ScriptsRunStatementByStatement) {
    Run("CREATE TABLE w(n INTEGER); INSERT INTO w VALUES (7); INSERT INTO w(n) VALUES (8), (9)");
    EXPECT_EQ(Sorted("SELECT n FROM w"), (Rows{{"7"}, {"8"}, {"9"}}));
    Run("DROP TABLE w");
    ExpectError("SELECT n FROM w", 30713, "w");
}

} // namespace
} // namespace zod::testing

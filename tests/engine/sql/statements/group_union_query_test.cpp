// Grouping with aggregates and HAVING, and the set operations with their
// ORDER BY, end to end.
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

class GroupUnionQueryTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE a(k INTEGER, x INTEGER)");
        Run("INSERT INTO a VALUES (1, 10), (2, 20), (3, 30)");
        Run("CREATE TABLE b(k INTEGER, y INTEGER)");
        Run("INSERT INTO b VALUES (1, 1), (1, 2), (3, 1), (4, 1)");
    }
};

struct GroupUnionCase {
    const char* Sql;
    Rows Expected;
};

TEST_F(GroupUnionQueryTest, GroupingAndHaving) {
    const GroupUnionCase cases[] = {
        {"SELECT COUNT(*) AS R FROM b WHERE y = 1", {{"3"}}},
        {"SELECT k, COUNT(*), SUM(y) FROM b GROUP BY k", {{"1", "2", "3"}, {"3", "1", "1"}, {"4", "1", "1"}}},
        {"SELECT k FROM b GROUP BY k HAVING COUNT(*) > 1", {{"1"}}},
        {"SELECT MAX(x) - MIN(x) FROM a", {{"20"}}},
        {"SELECT COUNT(x) FROM a, b", {{"12"}}},
        {"SELECT a.k, COUNT(*) FROM a, b WHERE a.k = b.k GROUP BY a.k", {{"1", "2"}, {"3", "1"}}},
    };
    for (const GroupUnionCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    EXPECT_EQ(Query("SELECT k, COUNT(*) FROM b GROUP BY k ORDER BY 2 DESC, k"),
              (Rows{{"1", "2"}, {"3", "1"}, {"4", "1"}}));
}

// HAVING may aggregate any input column, not only the grouping columns,
// whether or not the same aggregate is in the select list.
TEST_F(GroupUnionQueryTest, HavingAggregatesColumnsOutsideTheGroup) {
    const GroupUnionCase cases[] = {
        {"SELECT k FROM b GROUP BY k HAVING SUM(y) > 1", {{"1"}}},
        {"SELECT k, SUM(y) FROM b GROUP BY k HAVING SUM(y) > 1", {{"1", "3"}}},
        {"SELECT k FROM b GROUP BY k HAVING MIN(y) = 1 AND COUNT(y) = 1", {{"3"}, {"4"}}},
        {"SELECT a.k FROM a, b WHERE a.k = b.k GROUP BY a.k HAVING MAX(b.y) < 2", {{"3"}}},
        {"SELECT a.k, COUNT(*) FROM a JOIN b ON a.k = b.k GROUP BY a.k HAVING SUM(x + y) > 30", {{"3", "1"}}},
    };
    for (const GroupUnionCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

TEST_F(GroupUnionQueryTest, SetOperations) {
    const GroupUnionCase cases[] = {
        {"SELECT k FROM a UNION SELECT k FROM b", {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"SELECT k FROM a UNION ALL SELECT k FROM b WHERE y = 2", {{"1"}, {"1"}, {"2"}, {"3"}}},
        {"SELECT k FROM a EXCEPT SELECT k FROM b", {{"2"}}},
        {"SELECT k FROM a MINUS SELECT k FROM b", {{"2"}}},
        {"SELECT k FROM a INTERSECT SELECT k FROM b", {{"1"}, {"3"}}},
        {"SELECT k FROM a UNION SELECT k FROM b INTERSECT SELECT k FROM b WHERE k > 3", {{"1"}, {"2"}, {"3"}, {"4"}}},
        {"SELECT k, x FROM a UNION CORRESPONDING BY (k) SELECT k, y FROM b", {{"1"}, {"2"}, {"3"}, {"4"}}},
    };
    for (const GroupUnionCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    // The ORDER BY after the last SELECT orders the whole result.
    EXPECT_EQ(Query("SELECT k FROM a UNION SELECT k FROM b ORDER BY 1 DESC"), (Rows{{"4"}, {"3"}, {"2"}, {"1"}}));
    EXPECT_EQ(Query("SELECT k FROM a WHERE k IN (SELECT k FROM b UNION SELECT 2 FROM a) ORDER BY k"),
              (Rows{{"1"}, {"2"}, {"3"}}));
}

// ORDER BY after a set operation names the result's columns, by position
// or by the first SELECT's names, whichever column of the first SELECT's
// table they come from, and orders the whole result however the set
// operations nest.
TEST_F(GroupUnionQueryTest, OrderByOfSetOperations) {
    const GroupUnionCase cases[] = {
        {"SELECT x FROM a UNION SELECT k FROM b ORDER BY 1", {{"1"}, {"3"}, {"4"}, {"10"}, {"20"}, {"30"}}},
        {"SELECT x, k FROM a UNION SELECT y, k FROM b ORDER BY 2, 1",
         {{"1", "1"}, {"2", "1"}, {"10", "1"}, {"20", "2"}, {"1", "3"}, {"30", "3"}, {"1", "4"}}},
        {"SELECT x AS p, k AS q FROM a UNION ALL SELECT y, k FROM b ORDER BY q DESC, p",
         {{"1", "4"}, {"1", "3"}, {"30", "3"}, {"20", "2"}, {"1", "1"}, {"2", "1"}, {"10", "1"}}},
        {"SELECT k FROM b EXCEPT SELECT k FROM a INTERSECT SELECT k FROM b WHERE y = 2 ORDER BY 1 DESC",
         {{"4"}, {"3"}}},
    };
    for (const GroupUnionCase& c : cases) EXPECT_EQ(Query(c.Sql), c.Expected) << c.Sql;
}

// A set operation's column takes the left column's type, or the wider
// common type of two numeric columns, so that no right value is cut.
TEST_F(GroupUnionQueryTest, SetOperationColumnTypes) {
    Run("CREATE TABLE r(v DOUBLE, n SMALLINT, s VARCHAR(10), id AUTOINC)");
    Run("INSERT INTO r(v, n, s) VALUES (1.5, 1, 'p'), (2.0, 2, 'q'), (-0.25, 7, 'r')");
    const GroupUnionCase rows[] = {
        {"SELECT k FROM a UNION SELECT v FROM r", {{"-0.25"}, {"1"}, {"1.5"}, {"2"}, {"3"}}},
        {"SELECT k FROM a UNION ALL SELECT v FROM r WHERE v < 2", {{"-0.25"}, {"1"}, {"1.5"}, {"2"}, {"3"}}},
        {"SELECT k FROM a EXCEPT SELECT v FROM r", {{"1"}, {"3"}}},
        {"SELECT v FROM r INTERSECT SELECT k FROM a", {{"2"}}},
    };
    for (const GroupUnionCase& c : rows) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    struct TypeCase {
        const char* Sql;
        uint8_t Type;
    };
    const TypeCase types[] = {
        {"SELECT k FROM a UNION SELECT v FROM r", adtFloat},
        {"SELECT v FROM r UNION SELECT k FROM a", adtFloat},
        {"SELECT k FROM a UNION SELECT n FROM r", adtInteger},
        {"SELECT n FROM r UNION SELECT k FROM a", adtInteger},
        {"SELECT n FROM r UNION SELECT id FROM r", adtInteger},
        {"SELECT s FROM r UNION SELECT k FROM a", adtString},
    };
    for (const TypeCase& c : types) {
        processor_.SetSQLText(c.Sql);
        TZODCursor* cursor = processor_.Execute();
        ASSERT_NE(cursor, nullptr) << c.Sql;
        EXPECT_EQ(cursor->VisibleFieldDefs.GetFieldDef(0).AdvancedType, c.Type) << c.Sql;
    }
}

// A WHERE over a derived set operation filters the set operation's rows,
// not the rows of its SELECTs (whose columns of that name differ).
TEST_F(GroupUnionQueryTest, WhereOverADerivedSetOperation) {
    const GroupUnionCase cases[] = {
        {"SELECT * FROM (SELECT x FROM a UNION SELECT k FROM b) u WHERE x > 3", {{"10"}, {"20"}, {"30"}, {"4"}}},
        {"SELECT u.k FROM (SELECT k FROM a UNION ALL SELECT y FROM b) u WHERE u.k BETWEEN 2 AND 3",
         {{"2"}, {"2"}, {"3"}}},
        {"SELECT k FROM (SELECT k FROM a EXCEPT SELECT k FROM b) d WHERE k < 3", {{"2"}}},
    };
    for (const GroupUnionCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
}

} // namespace
} // namespace zod::testing

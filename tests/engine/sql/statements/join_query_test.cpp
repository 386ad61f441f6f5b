// Queries over more than one input: joins written with commas and with
// JOIN ... ON and USING, and where their conditions are evaluated.
#include "engine/sql/statements/statement_errors.h"
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

class JoinQueryTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE a(k INTEGER, x INTEGER)");
        Run("INSERT INTO a VALUES (1, 10), (2, 20), (3, 30)");
        Run("CREATE TABLE b(k INTEGER, y INTEGER)");
        Run("INSERT INTO b VALUES (1, 1), (1, 2), (3, 1), (4, 1)");
    }
};

struct JoinCase {
    const char* Sql;
    Rows Expected;
};

TEST_F(JoinQueryTest, Joins) {
    const JoinCase cases[] = {
        {"SELECT a.k, y FROM a, b WHERE a.k = b.k", {{"1", "1"}, {"1", "2"}, {"3", "1"}}},
        {"SELECT a.k, y FROM a, b WHERE a.k = b.k AND y = 2", {{"1", "2"}}},
        {"SELECT a.k, y FROM a JOIN b ON a.k = b.k AND b.y = 1", {{"1", "1"}, {"3", "1"}}},
        {"SELECT a.k, y FROM a LEFT JOIN b ON a.k = b.k AND b.y = 1", {{"1", "1"}, {"2", "NULL"}, {"3", "1"}}},
        {"SELECT a.k, b.k FROM a RIGHT OUTER JOIN b ON a.k = b.k",
         {{"1", "1"}, {"1", "1"}, {"3", "3"}, {"NULL", "4"}}},
        {"SELECT x, y FROM a JOIN b USING (k) WHERE y > 1", {{"10", "2"}}},
        {"SELECT p.x FROM a p, a q WHERE p.k = q.k AND q.x > 15", {{"20"}, {"30"}}},
    };
    for (const JoinCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    EXPECT_EQ(Query("SELECT a.k, b.k FROM a, b").size(), 12u);  // no equality: a cross join
    // Joins whose result keeps no column of either input still count rows.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM a, b"), (Rows{{"12"}}));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM a, b WHERE a.k = b.k"), (Rows{{"3"}}));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM a CROSS JOIN b CROSS JOIN a c"), (Rows{{"36"}}));
    EXPECT_EQ(Sorted("SELECT 1 FROM a, b WHERE x = 10 AND y = 2"), (Rows{{"1"}}));
    ExpectError("SELECT * FROM a JOIN b ON a.k = c.k", kErrOnNotApplicable, "ON condition for JOIN is not applicable");
    // Both inputs have k and x: an unqualified k names two columns.
    ExpectError("SELECT k FROM a p, a q", kErrSelectColumnAmbiguous, "Ambiguous field reference to 'k'");
}

// An ORDER BY position names exactly one output column of a join, however
// many of the join's columns share its name, also under DISTINCT and TOP;
// the result keeps both columns of one name apart.
TEST_F(JoinQueryTest, OrderByPositionOverJoins) {
    const JoinCase cases[] = {
        {"SELECT a.k FROM a JOIN b ON a.k = b.k ORDER BY 1", {{"1"}, {"1"}, {"3"}}},
        {"SELECT a.k, b.k FROM a RIGHT JOIN b ON a.k = b.k ORDER BY 2 DESC, 1",
         {{"NULL", "4"}, {"3", "3"}, {"1", "1"}, {"1", "1"}}},
        {"SELECT DISTINCT b.k FROM a, b ORDER BY 1 DESC", {{"4"}, {"3"}, {"1"}}},
        {"SELECT TOP 2 a.k, b.k FROM a, b WHERE a.k = b.k ORDER BY 1 DESC, 2", {{"3", "3"}, {"1", "1"}}},
    };
    for (const JoinCase& c : cases) EXPECT_EQ(Query(c.Sql), c.Expected) << c.Sql;
    EXPECT_EQ(ColumnNames("SELECT TOP 1 a.k, b.k FROM a, b ORDER BY 1"), (std::vector<std::string>{"k", "k_1"}));
    EXPECT_EQ(Sorted("SELECT * FROM (SELECT a.k, b.k FROM a JOIN b ON a.k = b.k AND b.y = 2) d"),
              (Rows{{"1", "1"}}));
}

// One column name selected three times from a join: a repeated column and
// the other input's column of that name never share a result name.
TEST_F(JoinQueryTest, OneNameSelectedThreeTimes) {
    const JoinCase cases[] = {
        {"SELECT p.k, p.k, q.k FROM a p, a q WHERE p.k = q.k AND p.x = 20", {{"2", "2", "2"}}},
        {"SELECT q.x, p.x, p.x FROM a p JOIN a q ON p.k = q.k WHERE p.k = 1", {{"10", "10", "10"}}},
        {"SELECT DISTINCT a.k, b.k, a.k FROM a JOIN b ON a.k = b.k", {{"1", "1", "1"}, {"3", "3", "3"}}},
    };
    for (const JoinCase& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    EXPECT_EQ(ColumnNames("SELECT a.k, a.k, b.k FROM a, b"), (std::vector<std::string>{"k", "k_1", "k_2"}));
}

} // namespace
} // namespace zod::testing

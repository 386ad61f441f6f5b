// Columns named through join trees by the name of their table: its own
// name, an alias, a derived table's alias or a table inside the derived
// table, in any case. A join answers at once that no column goes by a name
// no table of its tree goes by, and a comma list passes over equalities
// that name neither table it tests; both must leave the rows, the columns
// and the errors as a full look-up gives them.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <string>

namespace zod::testing::join_names_test {
namespace {

class JoinNamesTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE p(id INTEGER, k INTEGER, v VARCHAR(5))");
        Run("CREATE TABLE q(id INTEGER, k INTEGER, w VARCHAR(5))");
        Run("CREATE TABLE r(id INTEGER, k INTEGER, u VARCHAR(5))");
        Run("INSERT INTO p VALUES (1, 1, 'a'), (2, 2, 'b'), (3, NULL, 'c')");
        Run("INSERT INTO q VALUES (10, 2, 'x'), (11, 1, 'y'), (12, 2, 'z')");
        Run("INSERT INTO r VALUES (20, 10, 'm'), (21, 12, 'n'), (22, 99, 'o')");
    }
};

TEST_F(JoinNamesTest, QualifiedColumnsResolveThroughJoinTrees) {
    struct Case {
        const char* Sql;
        Rows Expected;
    };
    const Rows pairs{{"a", "y"}, {"b", "x"}, {"b", "z"}};
    const Case cases[] = {
        {"SELECT P.V, Q.W FROM p, q WHERE Q.K = P.K", pairs},
        {"SELECT X.v, y.w FROM p x JOIN q Y ON x.k = y.k", pairs},
        {"SELECT d.v, q.w FROM (SELECT k, v FROM p) d JOIN q ON d.k = q.k", pairs},
        {"SELECT p.v, q.w FROM (SELECT k, v FROM p) d JOIN q ON d.k = q.k", pairs},
        {"SELECT A.ID, B.ID, C.ID FROM p a, r c, q b WHERE a.k = B.k AND C.k = b.id",
         {{"2", "10", "20"}, {"2", "12", "21"}}},
        {"SELECT d.v, c.u FROM r c, (SELECT id, k, v FROM p) d, q WHERE q.k = D.k AND c.k = Q.id",
         {{"b", "m"}, {"b", "n"}}},
        {"SELECT * FROM r c, p a, q b WHERE a.k = B.k AND C.k = b.id",
         {{"20", "10", "m", "2", "2", "b", "10", "2", "x"}, {"21", "12", "n", "2", "2", "b", "12", "2", "z"}}},
        {"SELECT c.*, b.w FROM r c, p a, q b WHERE a.k = B.k AND C.k = b.id",
         {{"20", "10", "m", "x"}, {"21", "12", "n", "z"}}},
        {"SELECT a.v, c.u FROM p a, r c, q b WHERE a.k = b.k AND c.k = b.id AND b.w <> 'z'", {{"b", "m"}}},
        {"SELECT a.v FROM p a, p b WHERE a.k = b.k", {{"a"}, {"b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.Sql), c.Expected) << c.Sql;
    EXPECT_EQ(ColumnNames("SELECT * FROM r c, p a, q b WHERE a.k = B.k AND C.k = b.id"),
              (std::vector<std::string>{"id", "k", "u", "id_1", "k_1", "v", "id_12", "k_12", "w"}));
}

TEST_F(JoinNamesTest, NamesNoTableGoesByFailAsBefore) {
    struct Case {
        const char* Sql;
        int32_t Code;
        const char* Text;
    };
    const Case cases[] = {
        {"SELECT z.v FROM p JOIN q ON p.k = q.k", 30711, "Cannot find field v"},
        // A table known by its alias goes by the alias alone.
        {"SELECT p.v FROM p x JOIN q Y ON x.k = y.k", 30711, "Cannot find field v"},
        {"SELECT p.v FROM p JOIN q ON p.k = z.k", 20270, "ON condition for JOIN is not applicable"},
        {"SELECT p.v FROM p, q WHERE p.k = z.k", 30144, "Search condition is not applicable"},
        {"SELECT p.v FROM p, p WHERE p.k = p.k", 10404, "Ambiguous field reference to 'k'"},
    };
    for (const Case& c : cases) ExpectError(c.Sql, c.Code, c.Text);
}

} // namespace
} // namespace zod::testing::join_names_test

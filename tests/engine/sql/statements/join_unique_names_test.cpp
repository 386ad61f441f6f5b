// Output names and column look-ups of joins of many tables that share
// column names: every further column named X becomes the first free one of
// X_1, X_12, X_123, ... (whatever tables came before, and names that
// already look like such suffixes), and names qualified or not resolve
// through eight-table trees built from a comma list or a JOIN ... ON chain,
// with the same errors for ambiguous and unknown names.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <string>
#include <vector>

namespace zod::testing::join_unique_names_test {
namespace {

using Names = std::vector<std::string>;

class JoinUniqueNamesTest : public StatementTest {
protected:
    void SetUp() override {
        // t1 .. t8: id 1..3, k = id, a column of their own (c1 .. c8).
        for (int t = 1; t <= 8; ++t) {
            const std::string n = std::to_string(t);
            Run("CREATE TABLE t" + n + "(id INTEGER, k INTEGER, c" + n + " VARCHAR(5))");
            Run("INSERT INTO t" + n + " VALUES (1, 1, 'a" + n + "'), (2, 2, 'b" + n + "'), (3, 3, 'c" + n + "')");
        }
        // Columns whose names are already renamed forms of "id".
        Run("CREATE TABLE s(id INTEGER, id_1 INTEGER, id_12 INTEGER)");
        Run("INSERT INTO s VALUES (1, 10, 100)");
    }

    // A comma list of t1 .. t<count> with each table's k equal to t<count>'s.
    static std::string StarFrom(int count) {
        std::string from = " FROM t1";
        std::string where = " WHERE ";
        for (int t = 2; t <= count; ++t) from += ", t" + std::to_string(t);
        for (int t = 1; t < count; ++t)
            where += (t > 1 ? " AND t" : "t") + std::to_string(t) + ".k = t" + std::to_string(count) + ".k";
        return from + where;
    }
    // t1 JOIN t2 ON ... JOIN t<count>, each on the previous table's k.
    static std::string ChainFrom(int count) {
        std::string from = " FROM t1";
        for (int t = 2; t <= count; ++t)
            from += " JOIN t" + std::to_string(t) + " ON t" + std::to_string(t - 1) + ".k = t" + std::to_string(t) + ".k";
        return from;
    }
};

TEST_F(JoinUniqueNamesTest, RepeatedNamesGetTheSameSuffixesAsBefore) {
    struct Case {
        std::string Sql;
        Names Expected;
    };
    const Case cases[] = {
        // A select list names its repeated columns name_1, name_2, ...
        {"SELECT t1.id, t2.id, t3.id, t4.id, t5.id" + StarFrom(5), {"id", "id_1", "id_2", "id_3", "id_4"}},
        {"SELECT *" + StarFrom(3), {"id", "k", "c1", "id_1", "k_1", "c2", "id_12", "k_12", "c3"}},
        {"SELECT *" + ChainFrom(4),
         {"id", "k", "c1", "id_1", "k_1", "c2", "id_12", "k_12", "c3", "id_123", "k_123", "c4"}},
        // A repeated name goes on after the suffixes tables already use.
        {"SELECT * FROM s, t1, t2 WHERE s.id = t1.id AND t1.id = t2.id",
         {"id", "id_1", "id_12", "id_123", "k", "c1", "id_1234", "k_1", "c2"}},
        {"SELECT t1.id, s.*, t2.id FROM s, t1, t2 WHERE s.id = t1.id AND t1.id = t2.id",
         {"id", "id_1", "id_1_1", "id_12", "id_2"}},
        // Derived tables among the inputs, one of them joined on a column
        // it does not show.
        {"SELECT *" + StarFrom(3).replace(0, 8, " FROM (SELECT c1, k FROM t1) t1"),
         {"id", "k", "c1", "id_1", "k_1", "c2", "id_12", "k_12", "c3"}},
        {"SELECT * FROM t2, (SELECT id, c1 FROM t1) d, t3 WHERE d.id = t3.id AND t2.id = t3.id",
         {"id", "k", "c2", "id_1", "k_1", "c1", "id_12", "k_12", "c3"}},
        // Aliases name the select list's columns, and the same alias twice
        // is made unique as a column name would be.
        {"SELECT t1.id AS x, t2.id AS x, t3.k AS x" + StarFrom(3), {"x", "x_1", "x_2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnNames(c.Sql), c.Expected) << c.Sql;
}

TEST_F(JoinUniqueNamesTest, NamesResolveThroughEightTableTrees) {
    const Rows expected{{"1", "a1", "a8", "a5"}, {"2", "b1", "b8", "b5"}, {"3", "c1", "c8", "c5"}};
    for (const std::string& from : {StarFrom(8), ChainFrom(8)}) {
        EXPECT_EQ(Sorted("SELECT t8.id, c1, T8.C8, t5.c5" + from), expected) << from;
        EXPECT_EQ(Sorted("SELECT t4.id, t1.c1, c8, c5" + from + (from == ChainFrom(8) ? " WHERE" : " AND") +
                         " t6.k = 2 AND c3 = 'b3'"),
                  (Rows{{"2", "b1", "b8", "b5"}}))
            << from;
        EXPECT_EQ(ColumnNames("SELECT t7.k, c2, t2.k, t1.id" + from), (Names{"k", "c2", "k_1", "id"})) << from;
    }
}

TEST_F(JoinUniqueNamesTest, AmbiguousAndUnknownNamesFailAsBefore) {
    struct Case {
        std::string Sql;
        int32_t Code;
        const char* Text;
    };
    const Case cases[] = {
        {"SELECT nosuch" + StarFrom(8), 30711, "Cannot find field nosuch"},
        {"SELECT t9.id" + StarFrom(8), 30711, "Cannot find field id"},
        {"SELECT t3.c4" + ChainFrom(8), 30711, "Cannot find field c4"},
        {"SELECT id" + StarFrom(8), 10411, "Ambiguous field reference to 'id'"},
        {"SELECT c2, k" + ChainFrom(8), 10411, "Ambiguous field reference to 'k'"},
    };
    for (const Case& c : cases) ExpectError(c.Sql, c.Code, c.Text);
}

} // namespace
} // namespace zod::testing::join_unique_names_test

// The values a query's result rows take from the rows they are made of:
// every column type of fixed layout (integers, floating point, currency,
// dates, booleans, fixed and variable text) and MEMO, NULL or not, copied
// into results whose columns come in another order than the table's, twice
// over, beside expressions, through a derived table with its own order of
// columns, through UNION, GROUP BY and ORDER BY, and from an AUTOINC
// column (an INTEGER in the result).
#include "tests/engine/sql/statements/statement_test_support.h"

#include <string>

namespace zod::testing::select_column_copy_test {
namespace {

class SelectColumnCopyTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE c (id AUTOINC, s SMALLINT, n INTEGER, f FLOAT, m MONEY, d DATE, b BOOLEAN, "
            "ch CHAR(3), v VARCHAR(30), note MEMO, PRIMARY KEY (id))");
        Run("CREATE INDEX byv ON c (v)");
        Run("INSERT INTO c (s, n, f, m, d, b, ch, v, note) VALUES "
            "(1, 10, 1.5, 2.25, '2024-01-31', TRUE, 'abc', 'first', 'one'), "
            "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'second', NULL), "
            "(-3, -30, -3.5, -4.75, '1999-12-31', FALSE, 'xyz', NULL, 'three')");
    }
};

struct CopyCase {
    const char* Sql;
    Rows Expected;
};

TEST_F(SelectColumnCopyTest, ResultColumnsHoldTheirSourceValues) {
    const CopyCase cases[] = {
        {"SELECT * FROM c ORDER BY id",
         {{"1", "1", "10", "1.5", "2.25", "01/31/24", "True", "abc", "first", "one"},
          {"2", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "second", "NULL"},
          {"3", "-3", "-30", "-3.5", "-4.75", "12/31/99", "False", "xyz", "NULL", "three"}}},
        {"SELECT note, v, ch, b, d, m, f, n, s, id FROM c WHERE id >= 1 ORDER BY id DESC",
         {{"three", "NULL", "xyz", "False", "12/31/99", "-4.75", "-3.5", "-30", "-3", "3"},
          {"NULL", "second", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "2"},
          {"one", "first", "abc", "True", "01/31/24", "2.25", "1.5", "10", "1", "1"}}},
        {"SELECT m, id, m, n + 1, v, v FROM c WHERE v BETWEEN 'A' AND 'Z' ORDER BY id",
         {{"2.25", "1", "2.25", "11", "first", "first"}, {"NULL", "2", "NULL", "NULL", "second", "second"}}},
        {"SELECT q.v, q.k FROM (SELECT n AS k, d, v FROM c WHERE id <> 1) q ORDER BY q.k",
         {{"second", "NULL"}, {"NULL", "-30"}}},
        {"SELECT ch, s FROM c WHERE id = 1 UNION ALL SELECT v, n FROM c WHERE id = 3",
         {{"abc", "1"}, {"NULL", "-30"}}},
        {"SELECT ch, s FROM c WHERE id = 1 UNION SELECT v, n FROM c WHERE id > 1 ORDER BY 2",
         {{"second", "NULL"}, {"NULL", "-30"}, {"abc", "1"}}},
        {"SELECT u.n, u.v FROM (SELECT n, v FROM c WHERE id = 3 UNION ALL SELECT s, ch FROM c WHERE id = 1) u "
         "ORDER BY u.n",
         {{"-30", "NULL"}, {"1", "abc"}}},
        {"SELECT b, COUNT(*), MAX(m) FROM c GROUP BY b ORDER BY b",
         {{"NULL", "1", "NULL"}, {"False", "1", "-4.75"}, {"True", "1", "2.25"}}},
        {"SELECT id, f FROM c WHERE f > 0 OR f IS NULL ORDER BY f DESC, id", {{"1", "1.5"}, {"2", "NULL"}}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(Query(c.Sql), c.Expected);
    }
}

} // namespace
} // namespace zod::testing::select_column_copy_test

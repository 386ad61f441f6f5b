// Joins of two to eight tables linked by equalities: the rows (checked
// against SQLite, a test-only reference, over the same tables), the columns
// of SELECT * whatever order the tables are joined in, the work a join of
// eight small tables does, and the key look-up of inner and left joins
// against the merge that right joins use.
#include "engine/sql/operators/ao_join.h"
#include "tests/engine/sql/statements/statement_test_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zod::testing::join_order_test {
namespace {

constexpr int kTables = 8;
constexpr int kRowsPerTable = 10;

// Row r (1..10) of table jt: k repeats (duplicates) and is NULL on some
// rows; v is a lower-case text, NULL on some rows.
std::string JoinTableScript(int t) {
    const std::string name = "j" + std::to_string(t);
    std::string sql = "INSERT INTO " + name + " VALUES ";
    for (int r = 1; r <= kRowsPerTable; ++r) {
        const std::string k = (r + t) % 7 == 0 ? "NULL" : std::to_string((r * (t + 2)) % 6);
        const std::string v = r % 4 == 0 ? "NULL" : "'" + std::string(1, static_cast<char>('a' + (r + t) % 26)) + "'";
        sql += (r > 1 ? ", (" : "(") + std::to_string(r) + ", " + k + ", " + v + ")";
    }
    return sql;
}

class JoinOrderTest : public StatementTest {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &reference_), SQLITE_OK);
        for (int t = 1; t <= kTables; ++t) {
            const std::string create = "CREATE TABLE j" + std::to_string(t) + "(id INTEGER, k INTEGER, v VARCHAR(10))";
            Both(create);
            Both(JoinTableScript(t));
        }
    }
    void TearDown() override { sqlite3_close(reference_); }

    void Both(const std::string& sql) {
        Run(sql);
        ASSERT_EQ(sqlite3_exec(reference_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // The reference's rows, in its order, "NULL" for NULL.
    Rows Reference(const std::string& sql) {
        Rows rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(reference_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row.push_back(text == nullptr ? "NULL" : reinterpret_cast<const char*>(text));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    Rows SortedReference(const std::string& sql) {
        Rows rows = Reference(sql);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    sqlite3* reference_ = nullptr;
};

std::string TableName(int t) { return "j" + std::to_string(t); }

// FROM j1, .., jn WHERE each table's k equals the centre's (`centre` is
// listed where the tables put it).
std::string StarSql(int n, int centre, const std::string& select, const std::string& filter) {
    std::string from;
    std::string where;
    for (int t = 1; t <= n; ++t) {
        from += (t > 1 ? ", " : "") + TableName(t);
        if (t == centre) continue;
        where += (where.empty() ? "" : " AND ") + TableName(t) + ".k = " + TableName(centre) + ".k";
    }
    return "SELECT " + select + " FROM " + from + " WHERE " + where + filter;
}

// A chain j1 - j2 - .. - jn written as a comma list in `order` (table
// numbers), its equalities in reverse.
std::string CommaChainSql(const std::vector<int>& order, const std::string& select) {
    std::string from;
    for (int t : order) from += (from.empty() ? "" : ", ") + TableName(t);
    const int n = static_cast<int>(order.size());
    std::string where;
    for (int t = n; t >= 2; --t)
        where += (where.empty() ? "" : " AND ") + TableName(t - 1) + ".k = " + TableName(t) + ".id";
    return "SELECT " + select + " FROM " + from + " WHERE " + where;
}

// A chain written as JOIN ... ON, with `kind` ("JOIN" or "LEFT JOIN")
// before every odd-numbered table after the first.
std::string OnChainSql(int n, const std::string& kind, const std::string& select) {
    std::string sql = "SELECT " + select + " FROM j1";
    for (int t = 2; t <= n; ++t)
        sql += " " + (t % 2 == 1 ? kind : std::string("JOIN")) + " " + TableName(t) + " ON " + TableName(t - 1) +
               ".k = " + TableName(t) + ".k";
    return sql;
}

TEST_F(JoinOrderTest, StarsAndChainsOfTwoToEightTablesGiveTheReferenceRows) {
    std::vector<std::string> queries;
    for (int n = 2; n <= kTables; ++n) {
        const std::string last = TableName(n);
        // The centre last, first and in the middle; a filter on one table.
        queries.push_back(StarSql(n, n, "j1.id, j1.v, " + last + ".id", ""));
        queries.push_back(StarSql(n, 1, "j1.id, " + last + ".id, " + last + ".v", ""));
        queries.push_back(StarSql(n, (n + 1) / 2, "COUNT(*)", ""));
        queries.push_back(StarSql(n, n, "j1.id, " + last + ".id", " AND j1.id <> 3 AND " + last + ".id > 3"));
        // Chains: in order, reversed, and every other table first.
        std::vector<int> order;
        for (int t = 1; t <= n; ++t) order.push_back(t);
        queries.push_back(CommaChainSql(order, "j1.id, " + last + ".v"));
        std::reverse(order.begin(), order.end());
        queries.push_back(CommaChainSql(order, "j1.id, j1.k, " + last + ".id"));
        std::stable_partition(order.begin(), order.end(), [](int t) { return t % 2 == 0; });
        queries.push_back(CommaChainSql(order, "COUNT(*)"));
        // JOIN ... ON chains, inner and with left joins mixed in.
        queries.push_back(OnChainSql(n, "JOIN", "j1.id, " + last + ".id"));
        queries.push_back(OnChainSql(n, "LEFT JOIN", "j1.id, j1.k, " + last + ".id, " + last + ".v"));
    }
    // A left join inside a comma list whose equalities link it last.
    queries.push_back("SELECT j1.id, j2.id, j3.id FROM j1 LEFT JOIN j2 ON j1.k = j2.k, j3 WHERE j3.id = j1.k");
    queries.push_back("SELECT j3.id, j1.id, j2.v FROM j3, j1 LEFT JOIN j2 ON j1.k = j2.k AND j2.id <> 5 "
                      "WHERE j3.k = j1.id");
    for (const std::string& sql : queries) {
        const Rows expected = SortedReference(sql);
        EXPECT_EQ(Sorted(sql), expected) << sql;
        // A second run of the statement reads the same rows again.
        EXPECT_EQ(Sorted(sql), expected) << "again: " << sql;
    }
}

// Whatever order the tables are joined in, SELECT * shows the columns of
// the order written, named as that order names them, and ORDER BY orders.
TEST_F(JoinOrderTest, SelectStarAndOrderByFollowTheWrittenOrder) {
    for (int n : {3, 5, 8}) {
        const std::string star = StarSql(n, n, "*", "");
        std::vector<std::string> names;
        for (int t = 1; t <= n; ++t)
            for (const char* column : {"id", "k", "v"})
                names.push_back(t == 1 ? std::string(column) : std::string(column) + "_" + std::to_string(t - 1));
        // The engine names repeated names x, x_1, x_12, x_123 ...
        for (std::string& name : names)
            if (name.size() > 2 && name.find('_') != std::string::npos) {
                const std::string base = name.substr(0, name.find('_'));
                const int repeat = std::stoi(name.substr(name.find('_') + 1));
                name = base + "_";
                for (int i = 1; i <= repeat; ++i) name += std::to_string(i);
            }
        EXPECT_EQ(ColumnNames(star), names) << star;
        EXPECT_EQ(Sorted(star), SortedReference(star)) << star;
        std::string orderBy = " ORDER BY ";
        for (int c = 1; c <= 3 * n; ++c) orderBy += (c > 1 ? ", " : "") + std::to_string(c);
        EXPECT_EQ(Query(star + orderBy), Reference(star + orderBy)) << star;
    }
}

// Eight ten-row tables whose equalities all meet the table listed last:
// joined in the order written the first seven would meet without a
// condition (ten million pairs); the joins test only pairs of equal keys.
TEST_F(JoinOrderTest, EightSmallTablesJoinWithBoundedWork) {
    for (int t = 1; t <= kTables; ++t) Run("CREATE TABLE u" + std::to_string(t) + "(id INTEGER, k INTEGER)");
    std::string from;
    std::string where;
    for (int t = 1; t <= kTables; ++t) {
        std::string insert = "INSERT INTO u" + std::to_string(t) + " VALUES ";
        for (int r = 1; r <= kRowsPerTable; ++r)
            insert += (r > 1 ? ", (" : "(") + std::to_string(r) + ", " + std::to_string(r) + ")";
        Run(insert);
        from += (t > 1 ? ", u" : "u") + std::to_string(t);
        if (t < kTables) where += (t > 1 ? " AND u" : "u") + std::to_string(t) + ".k = u8.k";
    }
    // Five of them first: a cross product there (ten thousand pairs) fails
    // quickly, before the eight would take minutes.
    const int64_t fiveBefore = TZODAOJoin::PairsTestedOnThread();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM u1, u2, u3, u4, u5 WHERE u1.k = u5.k AND u2.k = u5.k AND u3.k = u5.k "
                    "AND u4.k = u5.k"),
              (Rows{{"10"}}));
    ASSERT_LE(TZODAOJoin::PairsTestedOnThread() - fiveBefore, 4 * kRowsPerTable);
    const int64_t before = TZODAOJoin::PairsTestedOnThread();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM " + from + " WHERE " + where), (Rows{{"10"}}));
    const int64_t tested = TZODAOJoin::PairsTestedOnThread() - before;
    EXPECT_GT(tested, 0);
    EXPECT_LE(tested, 7 * kRowsPerTable);
    // Written as a chain of JOIN ... ON the same.
    std::string chain = "SELECT COUNT(*) FROM u1";
    for (int t = 2; t <= kTables; ++t)
        chain += " JOIN u" + std::to_string(t) + " ON u" + std::to_string(t - 1) + ".k = u" + std::to_string(t) + ".k";
    const int64_t chainBefore = TZODAOJoin::PairsTestedOnThread();
    EXPECT_EQ(Query(chain), (Rows{{"10"}}));
    EXPECT_LE(TZODAOJoin::PairsTestedOnThread() - chainBefore, 7 * kRowsPerTable);
}

// Inner and left joins look keys up; right joins merge both inputs in key
// order. On keys of one type, with NULLs and duplicate keys, with and
// without a residual ON condition, the two agree.
TEST_F(JoinOrderTest, KeyLookUpAgreesWithTheMerge) {
    Run("CREATE TABLE ni(id INTEGER, k INTEGER)");
    Run("INSERT INTO ni VALUES (1, 1), (2, 2), (3, NULL), (4, 2), (5, 7), (6, 10)");
    Run("CREATE TABLE nj(id INTEGER, k INTEGER)");
    Run("INSERT INTO nj VALUES (10, 2), (11, 1), (12, NULL), (13, 2), (14, 9), (15, 10), (16, 10)");
    const char* const conditions[] = {"ni.k = nj.k", "ni.k = nj.k AND nj.id <> 13", "nj.k = ni.k AND ni.id > 1"};
    for (const std::string on : conditions) {
        const Rows left = Sorted("SELECT ni.id, nj.id FROM ni LEFT JOIN nj ON " + on);
        const Rows right = Sorted("SELECT ni.id, nj.id FROM nj RIGHT JOIN ni ON " + on);
        EXPECT_EQ(left, right) << on;
        Rows matched;
        for (const auto& row : right)
            if (row[1] != "NULL") matched.push_back(row);
        EXPECT_FALSE(matched.empty()) << on;
        EXPECT_EQ(Sorted("SELECT ni.id, nj.id FROM ni JOIN nj ON " + on), matched) << on;
        EXPECT_EQ(Sorted("SELECT ni.id, nj.id FROM nj JOIN ni ON " + on), matched) << on;
    }
}

// Integer keys of each width, both sides of one type: negative values,
// values past 32 bits, duplicates and NULLs pair as the merge pairs them,
// and the rows come out in the larger (left) input's order, the matches of
// one left row in the smaller input's order.
TEST_F(JoinOrderTest, IntegerKeysOfEveryWidthPairInInputOrder) {
    const char* const types[] = {"SHORTINT", "SMALLINT", "INTEGER", "LARGEINT"};
    for (const std::string type : types) {
        SCOPED_TRACE(type);
        const bool wide = type == "LARGEINT";
        const std::string big = wide ? "5000000000" : "100";
        const std::string low = wide ? "-5000000000" : "-100";
        const std::string wl = "wl_" + type;
        const std::string wr = "wr_" + type;
        Run("CREATE TABLE " + wl + "(id INTEGER, k " + type + ")");
        Run("INSERT INTO " + wl + " VALUES (1, " + big + "), (2, -3), (3, NULL), (4, 0), (5, " + low +
            "), (6, -3), (7, 9), (8, " + big + ")");
        Run("CREATE TABLE " + wr + "(id INTEGER, k " + type + ")");
        Run("INSERT INTO " + wr + " VALUES (20, -3), (21, " + big + "), (22, NULL), (23, -3), (24, " + low +
            "), (25, 4)");
        const Rows inOrder{{"1", "21"}, {"2", "20"}, {"2", "23"}, {"5", "24"},
                           {"6", "20"}, {"6", "23"}, {"8", "21"}};
        EXPECT_EQ(Query("SELECT wl.id, wr.id FROM " + wl + " wl JOIN " + wr + " wr ON wl.k = wr.k"), inOrder);
        EXPECT_EQ(Query("SELECT wl.id, wr.id FROM " + wl + " wl, " + wr + " wr WHERE wr.k = wl.k"), inOrder);
        Rows merged;
        for (const auto& row :
             Sorted("SELECT wl.id, wr.id FROM " + wr + " wr RIGHT JOIN " + wl + " wl ON wl.k = wr.k"))
            if (row[1] != "NULL") merged.push_back(row);
        EXPECT_EQ(merged, Sorted("SELECT wl.id, wr.id FROM " + wl + " wl JOIN " + wr + " wr ON wl.k = wr.k"));
        const Rows left =
            Query("SELECT wl.id, wr.id FROM " + wl + " wl LEFT JOIN " + wr + " wr ON wl.k = wr.k AND wr.id <> 23");
        EXPECT_EQ(left, (Rows{{"1", "21"}, {"2", "20"}, {"3", "NULL"}, {"4", "NULL"}, {"5", "24"}, {"6", "20"},
                              {"7", "NULL"}, {"8", "21"}}));
    }
}

// An INTEGER key against a text key of digits: the look-up pairs the rows
// whose values are equal as a WHERE filter on the cross join compares them
// ('10' sorts before '2' as text, 10 after 2 as a number).
TEST_F(JoinOrderTest, KeysOfDifferentTypesMatchByValue) {
    Run("CREATE TABLE ni(id INTEGER, k INTEGER)");
    Run("INSERT INTO ni VALUES (1, 1), (2, 2), (3, NULL), (4, 2), (5, 7), (6, 10)");
    Run("CREATE TABLE ns(id INTEGER, s VARCHAR(4))");
    Run("INSERT INTO ns VALUES (10, '2'), (11, '1'), (12, NULL), (13, '2'), (14, '9'), (15, '10')");
    const Rows pairs{{"1", "11"}, {"2", "10"}, {"2", "13"}, {"4", "10"}, {"4", "13"}, {"6", "15"}};
    EXPECT_EQ(Sorted("SELECT ni.id, ns.id FROM ni CROSS JOIN ns WHERE ni.k = ns.s"), pairs);
    const char* const inner[] = {
        "SELECT ni.id, ns.id FROM ni JOIN ns ON ni.k = ns.s",
        "SELECT ni.id, ns.id FROM ns JOIN ni ON ns.s = ni.k",
        "SELECT ni.id, ns.id FROM ni, ns WHERE ni.k = ns.s",
    };
    for (const char* sql : inner) EXPECT_EQ(Sorted(sql), pairs) << sql;
    Rows withUnmatched = pairs;
    withUnmatched.push_back({"3", "NULL"});
    withUnmatched.push_back({"5", "NULL"});
    std::sort(withUnmatched.begin(), withUnmatched.end());
    EXPECT_EQ(Sorted("SELECT ni.id, ns.id FROM ni LEFT JOIN ns ON ni.k = ns.s"), withUnmatched);
}

// Column references resolved through joins of wide tables (more columns
// than a short list of matches holds) and narrow ones, with repeated
// column names: a table's own "*", a column named twice, DISTINCT over
// joined columns and a look-up through three tables read the rows SQLite
// reads, and "*" shows every column of the tables it names.
TEST_F(JoinOrderTest, ColumnsOfWideAndNarrowTablesResolveThroughJoins) {
    for (const char* name : {"wa", "wb"}) {
        std::string create = std::string("CREATE TABLE ") + name + "(id INTEGER, k INTEGER";
        for (int c = 1; c <= 10; ++c) create += ", c" + std::to_string(c) + " INTEGER";
        Both(create + ")");
        std::string insert = std::string("INSERT INTO ") + name + " VALUES ";
        for (int r = 1; r <= 6; ++r) {
            insert += r > 1 ? ", (" : "(";
            insert += std::to_string(r) + ", " + (r == 4 ? std::string("NULL") : std::to_string(r % 3));
            for (int c = 1; c <= 10; ++c) insert += ", " + std::to_string(r * 100 + c + (name[1] == 'b' ? 50 : 0));
            insert += ")";
        }
        Both(insert);
    }
    struct Case {
        std::string Sql;
        int Columns;
    };
    const Case cases[] = {
        {"SELECT * FROM wa, wb WHERE wa.k = wb.k", 24},
        {"SELECT wb.*, wa.id FROM wa, wb WHERE wa.k = wb.k", 13},
        {"SELECT wa.*, j1.v FROM wa JOIN j1 ON wa.k = j1.k", 13},
        {"SELECT j2.*, wa.c10, wb.c1 FROM j2, wa, wb WHERE j2.k = wa.k AND wa.id = wb.id", 5},
        {"SELECT wa.id, wa.id, wb.c3, wb.c3 FROM wa JOIN wb ON wa.k = wb.k", 4},
        {"SELECT DISTINCT wa.k, j1.v FROM wa JOIN j1 ON wa.k = j1.k", 2},
        {"SELECT DISTINCT * FROM j3, wa WHERE j3.k = wa.k", 15},
        {"SELECT c1, c10, j1.id FROM wa JOIN j1 ON wa.k = j1.k WHERE c2 > 200", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(c.Sql), SortedReference(c.Sql)) << c.Sql;
        EXPECT_EQ(static_cast<int>(ColumnNames(c.Sql).size()), c.Columns) << c.Sql;
    }
}

} // namespace
} // namespace zod::testing::join_order_test

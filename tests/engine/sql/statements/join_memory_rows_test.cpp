// A join below a join that looks keys up keeps its rows in memory instead
// of a result table (ao_join_memory.cpp). These cases check what the join
// above reads from them: every joined row with its values (NULLs, texts
// of changing lengths, duplicate and NULL keys, empty inputs), run after
// run of a kept tree while the tables change, in the row order the joins
// document (the memory rows on either side of the join above), and rows
// too many for memory, which go on in a result table. The top join, which
// fills a result table, takes the right input's columns from the values
// its look-up kept, and from the right rows themselves past as many values
// as it keeps: those rows are checked too.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing::join_memory_rows_test {
namespace {

struct ModelRow {
    int Id = 0;
    std::optional<int> Key;
    std::optional<std::string> Text;
};
using ModelTable = std::vector<ModelRow>;

std::string SqlValue(const std::optional<int>& value) { return value ? std::to_string(*value) : "NULL"; }
std::string SqlValue(const std::optional<std::string>& value) { return value ? "'" + *value + "'" : "NULL"; }
std::string CellText(const std::optional<std::string>& value) { return value ? *value : "NULL"; }

class JoinMemoryRowsTest : public StatementTest {
protected:
    // Makes T<n> hold exactly `rows`.
    void Fill(int table, const ModelTable& rows) {
        const std::string name = "T" + std::to_string(table);
        Run("DELETE FROM " + name);
        if (rows.empty()) return;
        std::string sql = "INSERT INTO " + name + " VALUES ";
        for (size_t i = 0; i < rows.size(); ++i)
            sql += (i > 0 ? ", (" : "(") + std::to_string(rows[i].Id) + ", " + SqlValue(rows[i].Key) + ", " +
                   SqlValue(rows[i].Text) + ")";
        Run(sql);
    }
    void MakeTables(int count) {
        for (int t = 1; t <= count; ++t)
            Run("CREATE TABLE T" + std::to_string(t) +
                " (ID INTEGER NOT NULL, K INTEGER, V VARCHAR(40), PRIMARY KEY (ID))");
    }
};

// T1 JOIN T2 ON T1.K = T2.K JOIN T3 ON T2.K = T3.K ..., or the same as a
// comma list whose conditions all go to the last table.
std::string JoinSql(int tables, bool star) {
    const std::string last = "T" + std::to_string(tables);
    std::string sql = "SELECT T1.ID, T1.V, T2.V, " + last + ".ID, " + last + ".V FROM T1";
    std::string where;
    for (int t = 2; t <= tables; ++t) {
        const std::string name = "T" + std::to_string(t);
        if (star) {
            sql += ", " + name;
            where += (t > 2 ? " AND T" : " WHERE T") + std::to_string(t - 1) + ".K = " + last + ".K";
        } else {
            sql += " JOIN " + name + " ON T" + std::to_string(t - 1) + ".K = " + name + ".K";
        }
    }
    return sql + where;
}

// The rows of JoinSql by nested loops over the model: every combination
// whose keys are all equal and not NULL.
Rows ExpectedRows(const std::vector<ModelTable>& tables) {
    Rows rows;
    std::vector<size_t> at(tables.size(), 0);
    for (const ModelTable& table : tables)
        if (table.empty()) return rows;
    for (;;) {
        const std::optional<int>& key = tables[0][at[0]].Key;
        bool match = key.has_value();
        for (size_t t = 1; t < tables.size() && match; ++t) match = tables[t][at[t]].Key == key;
        if (match) {
            const ModelRow& first = tables.front()[at.front()];
            const ModelRow& last = tables.back()[at.back()];
            rows.push_back({std::to_string(first.Id), CellText(first.Text), CellText(tables[1][at[1]].Text),
                            std::to_string(last.Id), CellText(last.Text)});
        }
        size_t t = 0;
        while (t < tables.size() && ++at[t] == tables[t].size()) at[t++] = 0;
        if (t == tables.size()) break;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A table of `count` rows from `seed`: keys 0..3 or NULL, texts of one to
// thirty characters or NULL.
ModelTable MakeModelTable(uint32_t& seed, size_t count) {
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    ModelTable rows;
    for (size_t i = 0; i < count; ++i) {
        ModelRow row;
        row.Id = static_cast<int>(i) + 1;
        if (const uint32_t key = next(5); key < 4) row.Key = static_cast<int>(key);
        if (next(6) != 0) row.Text = std::string(1 + next(30), static_cast<char>('a' + next(26)));
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST_F(JoinMemoryRowsTest, EveryRunOfAKeptChainOrStarGivesTheNestedLoopRows) {
    MakeTables(5);
    uint32_t seed = 7;
    for (int round = 0; round < 12; ++round) {
        // Sizes from empty to twelve rows, so that the joins swap their
        // inputs between runs and the memory rows sit on either side.
        std::vector<ModelTable> tables;
        for (int t = 1; t <= 5; ++t) {
            const size_t count = (round == 3 && t == 2) ? 0 : 1 + (seed >> 4) % 12;
            tables.push_back(MakeModelTable(seed, count));
            Fill(t, tables.back());
        }
        for (int count = 3; count <= 5; ++count) {
            const std::vector<ModelTable> used(tables.begin(), tables.begin() + count);
            const Rows expected = ExpectedRows(used);
            for (bool star : {false, true}) {
                SCOPED_TRACE(JoinSql(count, star) + " round " + std::to_string(round));
                EXPECT_EQ(Sorted(JoinSql(count, star)), expected);
            }
        }
    }
}

TEST_F(JoinMemoryRowsTest, TopJoinWritesTheRightRowsItKeptOrNullsForNoMatch) {
    // The top join copies the right input's columns from the values its
    // look-up kept; a left join's row without match has NULLs there.
    MakeTables(2);
    uint32_t seed = 11;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const ModelTable t1 = MakeModelTable(seed, 1 + (seed >> 4) % 12);
        const ModelTable t2 = MakeModelTable(seed, round == 2 ? 0 : 1 + (seed >> 4) % 12);
        Fill(1, t1);
        Fill(2, t2);
        Rows inner;
        Rows left;
        for (const ModelRow& a : t1) {
            bool matched = false;
            for (const ModelRow& b : t2) {
                if (!a.Key || b.Key != a.Key) continue;
                matched = true;
                inner.push_back({std::to_string(a.Id), std::to_string(b.Id), CellText(b.Text)});
                left.push_back(inner.back());
            }
            if (!matched) left.push_back({std::to_string(a.Id), "NULL", "NULL"});
        }
        std::sort(inner.begin(), inner.end());
        std::sort(left.begin(), left.end());
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(Sorted("SELECT T1.ID, T2.ID, T2.V FROM T1 JOIN T2 ON T1.K = T2.K"), inner);
            EXPECT_EQ(Sorted("SELECT T1.ID, T2.ID, T2.V FROM T1, T2 WHERE T2.K = T1.K"), inner);
            EXPECT_EQ(Sorted("SELECT T1.ID, T2.ID, T2.V FROM T1 LEFT JOIN T2 ON T1.K = T2.K"), left);
        }
    }
}

TEST_F(JoinMemoryRowsTest, RowsComeInTheOrderOfTheJoinAbove) {
    MakeTables(3);
    const std::string sql = "SELECT T1.ID, T2.ID, T3.ID, T2.V FROM T1 JOIN T2 ON T1.K = T2.K JOIN T3 ON T2.K = T3.K";
    const ModelTable t1 = {{1, 1, "a"}, {2, 2, "b"}, {3, 1, "c"}};
    const ModelTable t2 = {{1, 1, "x"}, {2, 1, std::nullopt}, {3, 2, "a longer text than x"}};
    // T1 JOIN T2 gives, in T1's order and for each T1 row in T2's order:
    // (1,1) (1,2) (2,3) (3,1) (3,2). With two rows of T3 the third join
    // reads those rows in order and keeps T3's; with eight it keeps them
    // and reads T3 in order, each key's rows in the order they came.
    const struct {
        ModelTable T3;
        std::string Rows;
    } cases[] = {
        {{{1, 2, "p"}, {2, 1, "q"}},
         "[1;1;2;x;] [1;2;2;NULL;] [2;3;1;a longer text than x;] [3;1;2;x;] [3;2;2;NULL;]"},
        {{{1, 2, "p"}, {2, 3, "q"}, {3, 1, "r"}, {4, 1, "s"}, {5, 2, "t"}, {6, 9, "u"}, {7, 1, "v"}, {8, 1, "w"}},
         "[2;3;1;a longer text than x;] [1;1;3;x;] [1;2;3;NULL;] [3;1;3;x;] [3;2;3;NULL;] [1;1;4;x;] "
         "[1;2;4;NULL;] [3;1;4;x;] [3;2;4;NULL;] [2;3;5;a longer text than x;] [1;1;7;x;] [1;2;7;NULL;] "
         "[3;1;7;x;] [3;2;7;NULL;] [1;1;8;x;] [1;2;8;NULL;] [3;1;8;x;] [3;2;8;NULL;]"},
        {{}, ""},
    };
    Fill(1, t1);
    Fill(2, t2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rows);
        Fill(3, c.T3);
        // The first run and the run of the kept tree.
        for (int run = 0; run < 2; ++run) {
            processor_.SetSQLText(sql);
            const std::string line = ExecuteAsLine(processor_);
            EXPECT_EQ(line, "written 0 columns ID ID_1 ID_2 V" + (c.Rows.empty() ? "" : " " + c.Rows));
        }
    }
}

TEST_F(JoinMemoryRowsTest, RowsTooManyForMemoryGoOnInAResultTable) {
    MakeTables(3);
    std::vector<ModelTable> tables(3);
    for (int id = 1; id <= 160; ++id) {
        tables[0].push_back({id, 1, "first" + std::to_string(id)});
        tables[1].push_back({id, id == 77 ? std::nullopt : std::optional<int>(1), "second" + std::to_string(id)});
    }
    tables[2] = {{1, 1, "third"}, {2, 2, "other"}};
    for (int t = 0; t < 3; ++t) Fill(t + 1, tables[static_cast<size_t>(t)]);
    // 160 x 159 joined rows of the first two tables: more values than the
    // memory takes.
    const Rows expected = ExpectedRows(tables);
    ASSERT_EQ(expected.size(), 160u * 159u);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(Sorted(JoinSql(3, false)), expected);
    }
}

TEST_F(JoinMemoryRowsTest, RightRowsPastTheKeptValuesAreReadAgainByPosition) {
    // A left join keeps its right input in memory however large: the
    // values of the first rows are kept, the later rows are gone back to.
    MakeTables(2);
    ModelTable t1 = {{1, 0, "zero"}, {2, 7, std::nullopt}, {3, 49, "last"}, {4, std::nullopt, "none"}, {5, 60, "x"}};
    ModelTable t2;
    for (int id = 1; id <= 22000; ++id) t2.push_back({id, id % 50, "v" + std::to_string(id)});
    Fill(1, t1);
    for (size_t from = 0; from < t2.size(); from += 2000) {
        std::string sql = "INSERT INTO T2 VALUES ";
        for (size_t i = from; i < from + 2000; ++i)
            sql += (i > from ? ", (" : "(") + std::to_string(t2[i].Id) + ", " + SqlValue(t2[i].Key) + ", " +
                   SqlValue(t2[i].Text) + ")";
        Run(sql);
    }
    Rows expected;
    for (const ModelRow& a : t1) {
        bool matched = false;
        for (const ModelRow& b : t2) {
            if (!a.Key || b.Key != a.Key) continue;
            matched = true;
            expected.push_back({std::to_string(a.Id), CellText(a.Text), std::to_string(b.Id), CellText(b.Text), "x"});
        }
        if (!matched) expected.push_back({std::to_string(a.Id), CellText(a.Text), "NULL", "NULL", "x"});
    }
    std::sort(expected.begin(), expected.end());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Rows got = Sorted("SELECT T1.ID, T1.V, T2.ID, T2.V, 'x' AS C FROM T1 LEFT JOIN T2 ON T1.K = T2.K");
        EXPECT_EQ(got, expected);
        got = Sorted("SELECT T1.ID, T1.V, T2.ID, T2.V FROM T1 LEFT JOIN T2 ON T1.K = T2.K");
        for (auto& row : got) row.push_back("x");
        EXPECT_EQ(got, expected);
    }
}

} // namespace
} // namespace zod::testing::join_memory_rows_test

// The key look-up of inner and left joins: the rows it pairs, in their
// order, checked against the same tables joined without keys (a cross join
// filtered by the equality, which tests every pair). Integer keys are
// found through a table indexed by key value when they lie close together
// and by a search of the sorted keys when they are spread out; both must
// pair the same rows, also when a table's keys change between two runs of
// the same statement. Keys of other types, NULL keys, duplicate keys on
// both sides and keys at the ends of the 64-bit range are covered too.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zod::testing::join_lookup_test {
namespace {

class JoinLookupTest : public StatementTest {
protected:
    // Creates `name` (id INTEGER, k `type`) holding rows id 1, 2, ... with
    // the key texts of `keys` ("NULL" for NULL).
    void MakeTable(const std::string& name, const std::string& type, const std::vector<std::string>& keys) {
        Run("CREATE TABLE " + name + "(id INTEGER, k " + type + ")");
        AddRows(name, 1, keys);
    }
    void AddRows(const std::string& name, int firstId, const std::vector<std::string>& keys) {
        if (keys.empty()) return;
        std::string sql = "INSERT INTO " + name + " VALUES ";
        for (size_t i = 0; i < keys.size(); ++i)
            sql += (i > 0 ? ", (" : "(") + std::to_string(firstId + static_cast<int>(i)) + ", " + keys[i] + ")";
        Run(sql);
    }

    // The join of `left` and `right` on k, as an inner join written two
    // ways, against the cross join filtered by the same equality: the same
    // rows in the same order (the left input is the larger, so it leads).
    void ExpectInnerJoinPairsAsCrossJoin(const std::string& left, const std::string& right) {
        const Rows expected =
            Query("SELECT a.id, b.id FROM " + left + " a CROSS JOIN " + right + " b WHERE a.k = b.k");
        EXPECT_EQ(Query("SELECT a.id, b.id FROM " + left + " a JOIN " + right + " b ON a.k = b.k"), expected)
            << left << " x " << right;
        EXPECT_EQ(Query("SELECT a.id, b.id FROM " + left + " a, " + right + " b WHERE b.k = a.k"), expected)
            << left << " x " << right;
    }

    // The left join against the inner join plus the left rows it leaves
    // out, NULL-extended.
    void ExpectLeftJoinKeepsEveryLeftRow(const std::string& left, const std::string& right) {
        const Rows matched = Sorted("SELECT a.id, b.id FROM " + left + " a CROSS JOIN " + right + " b WHERE a.k = b.k");
        Rows expected = matched;
        for (const auto& row : Query("SELECT id FROM " + left)) {
            bool found = false;
            for (const auto& pair : matched) found = found || pair[0] == row[0];
            if (!found) expected.push_back({row[0], "NULL"});
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Sorted("SELECT a.id, b.id FROM " + left + " a LEFT JOIN " + right + " b ON a.k = b.k"), expected)
            << left << " x " << right;
    }
};

std::vector<std::string> Spaced(int count, int64_t first, int64_t step) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(std::to_string(first + step * i));
    return keys;
}

// Integer keys close together, spread out, negative, repeated, with NULLs
// and at both ends of the 64-bit range; the probing rows include keys
// below, between, above and outside the kept ones.
TEST_F(JoinLookupTest, IntegerKeysDenseAndSpreadPairAsTheCrossJoin) {
    struct Case {
        const char* Name;
        const char* Type;
        std::vector<std::string> Kept;
    };
    const Case cases[] = {
        {"dense", "INTEGER", Spaced(100, 1, 1)},
        {"dense_from_negative", "INTEGER", Spaced(100, -50, 1)},
        {"gaps_within_limit", "INTEGER", Spaced(100, 0, 4)},
        {"spread", "INTEGER", Spaced(100, 0, 7)},
        {"one_key", "SMALLINT", {"5"}},
        {"duplicates_and_nulls", "INTEGER", {"3", "NULL", "3", "1", "9", "NULL", "1", "3", "2", "40"}},
        {"wide_range", "LARGEINT", {"-9223372036854775807", "0", "9223372036854775807", "7", "-1"}},
        {"near_the_top", "LARGEINT", {"9223372036854775806", "9223372036854775807", "9223372036854775805"}},
        {"near_the_bottom", "LARGEINT", {"-9223372036854775807", "-9223372036854775806", "-9223372036854775805"}},
    };
    std::vector<std::string> probes = {"NULL", "-9223372036854775807", "9223372036854775807", "-51", "-1", "0"};
    for (int64_t v = 1; v <= 110; ++v) probes.push_back(std::to_string(v * 3 % 701));
    probes.insert(probes.end(), {"9223372036854775806", "9223372036854775805", "-9223372036854775806", "3", "3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string kept = std::string("kept_") + c.Name;
        const std::string probe = std::string("probe_") + c.Name;
        MakeTable(kept, c.Type, c.Kept);
        MakeTable(probe, c.Type, {});
        // The probing side's keys, as far as the key type holds them.
        std::vector<std::string> fitting;
        for (const std::string& key : probes)
            if (std::string(c.Type) == "LARGEINT" || key.size() < 6) fitting.push_back(key);
        AddRows(probe, 1, fitting);
        ExpectInnerJoinPairsAsCrossJoin(probe, kept);
        ExpectLeftJoinKeepsEveryLeftRow(probe, kept);
    }
}

// The same statement run again after the kept table changed: its keys go
// from close together to spread out and back, and each run pairs the rows
// the table holds then.
TEST_F(JoinLookupTest, ARepeatedStatementSeesTheKeysOfEachRun) {
    MakeTable("grow_kept", "INTEGER", Spaced(40, 1, 1));
    MakeTable("grow_probe", "INTEGER", Spaced(400, 1, 2));
    const std::string join = "SELECT a.id, b.id FROM grow_probe a JOIN grow_kept b ON a.k = b.k";
    const std::string cross = "SELECT a.id, b.id FROM grow_probe a CROSS JOIN grow_kept b WHERE a.k = b.k";
    const Rows first = Query(join);
    EXPECT_EQ(first, Query(cross));
    EXPECT_EQ(first.size(), 20u);
    // Far keys: the range grows past what the indexed table covers.
    AddRows("grow_kept", 41, Spaced(10, 501, 60));
    const Rows spread = Query(join);
    EXPECT_EQ(spread, Query(cross));
    EXPECT_GT(spread.size(), first.size());
    Run("DELETE FROM grow_kept WHERE k >= 500");
    AddRows("grow_kept", 100, {"3", "3", "NULL"});
    const Rows again = Query(join);
    EXPECT_EQ(again, Query(cross));
    EXPECT_EQ(again.size(), first.size() + 2);
}

// Keys whose types differ between the inputs, and text keys that differ
// only in case, pair exactly the rows the equality accepts on the cross
// join (whatever it makes of them), inner and left.
TEST_F(JoinLookupTest, KeysOfOtherTypesPairAsTheEqualityDoes) {
    struct Case {
        const char* Name;
        const char* LeftType;
        std::vector<std::string> LeftKeys;
        const char* RightType;
        std::vector<std::string> RightKeys;
    };
    const std::vector<std::string> integers = {"1", "2", "NULL", "2", "7", "10", "-3", "0", "32000"};
    const Case cases[] = {
        {"int_smallint", "INTEGER", integers, "SMALLINT", {"2", "1", "NULL", "2", "9", "10", "-3"}},
        {"int_largeint", "INTEGER", integers, "LARGEINT", {"2", "1", "5000000000", "10", "-3", "32000"}},
        {"int_float", "INTEGER", integers, "FLOAT", {"2.0", "1.5", "NULL", "10", "-3", "7.25", "0"}},
        {"int_currency", "INTEGER", integers, "CURRENCY", {"2", "1.01", "10.00", "NULL", "-3", "32000"}},
        {"float_float", "FLOAT", {"0.5", "1", "NULL", "2.25", "0.5", "-10000000000.5"}, "FLOAT",
         {"0.5", "2.25", "3", "NULL", "-10000000000.5", "0.5"}},
        {"text_case", "VARCHAR(8)", {"'abc'", "'ABC'", "'Abc'", "NULL", "'x'", "'abc '", "''"}, "VARCHAR(8)",
         {"'ABC'", "'abc'", "'X'", "NULL", "'abd'", "'abc'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string left = std::string("tl_") + c.Name;
        const std::string right = std::string("tr_") + c.Name;
        MakeTable(left, c.LeftType, c.LeftKeys);
        MakeTable(right, c.RightType, c.RightKeys);
        const Rows expected =
            Sorted("SELECT a.id, b.id FROM " + left + " a CROSS JOIN " + right + " b WHERE a.k = b.k");
        EXPECT_EQ(Sorted("SELECT a.id, b.id FROM " + left + " a JOIN " + right + " b ON a.k = b.k"), expected);
        EXPECT_EQ(Sorted("SELECT a.id, b.id FROM " + right + " b JOIN " + left + " a ON b.k = a.k"), expected);
        ExpectLeftJoinKeepsEveryLeftRow(left, right);
        ExpectLeftJoinKeepsEveryLeftRow(right, left);
    }
}

// Eight tables of integer keys, as a star (every table's key against the
// last table's) and as a chain of JOIN ... ON, with repeated keys: each
// gives the rows of the same tables joined as cross joins under the
// equalities.
TEST_F(JoinLookupTest, StarAndChainOfEightTablesPairAsTheCrossJoin) {
    constexpr int kTables = 8;
    for (int t = 1; t <= kTables; ++t) {
        std::vector<std::string> keys;
        for (int r = 1; r <= 6; ++r) keys.push_back((r + t) % 5 == 0 ? "NULL" : std::to_string((r * t) % 3));
        MakeTable("s" + std::to_string(t), "INTEGER", keys);
    }
    std::string from;
    std::string where;
    std::string crossFrom;
    // The star's centre first, so that each equality can filter as soon as
    // its table is joined.
    std::string starCrossFrom = "s8";
    std::string chain = "SELECT s1.id, s4.id, s8.id FROM s1";
    std::string chainWhere;
    for (int t = 1; t <= kTables; ++t) {
        const std::string name = "s" + std::to_string(t);
        if (t < kTables) starCrossFrom += " CROSS JOIN " + name;
        from += (t > 1 ? ", " : "") + name;
        crossFrom += (t > 1 ? " CROSS JOIN " : "") + name;
        if (t < kTables) where += (t > 1 ? " AND " : "") + name + ".k = s8.k";
        if (t > 1) {
            const std::string previous = "s" + std::to_string(t - 1);
            chain += " JOIN " + name + " ON " + previous + ".k = " + name + ".k";
            chainWhere += (t > 2 ? " AND " : "") + previous + ".k = " + name + ".k";
        }
    }
    const std::string select = "SELECT s1.id, s4.id, s8.id FROM ";
    const Rows star = Sorted(select + from + " WHERE " + where);
    EXPECT_FALSE(star.empty());
    EXPECT_EQ(star, Sorted(select + starCrossFrom + " WHERE " + where));
    const Rows chained = Sorted(chain);
    EXPECT_FALSE(chained.empty());
    EXPECT_EQ(chained, Sorted(select + crossFrom + " WHERE " + chainWhere));
}

} // namespace
} // namespace zod::testing::join_lookup_test

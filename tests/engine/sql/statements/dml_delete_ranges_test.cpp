// DELETE of many rows of a table with a unique index, an index of long keys
// (few to a page, so that a range of rows spans many index pages that merge
// as they empty) and an index of duplicate keys: after each delete every
// index finds exactly the rows left, the deleted keys are gone (the unique
// index takes the same values again) and the table takes rows again.
#include "tests/engine/sql/statements/dml_test_support.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zod::testing {
namespace dml_delete_ranges_test {
namespace {

using DmlDeleteRangesTest = DmlTest;

constexpr int32_t kRows = 600;

std::string LongKey(int32_t a) {
    char text[16];
    std::snprintf(text, sizeof text, "k%04d", a);
    return std::string(text) + std::string(50, 'x');
}

std::string InsertRows(const std::string& table, const std::vector<int32_t>& ids) {
    std::string sql = "INSERT INTO " + table + " VALUES ";
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t a = ids[i];
        sql += (i == 0 ? "(" : ", (") + std::to_string(a) + ", '" + LongKey(a) + "', " + std::to_string(a % 3) + ")";
    }
    return sql;
}

TEST_P(DmlDeleteRangesTest, EveryIndexFindsExactlyTheRowsLeft) {
    struct Case {
        const char* name;
        const char* where; // the DELETE's condition; empty: every row
        bool (*deletes)(int32_t a);
    };
    const Case cases[] = {
        {"a range in the middle", " WHERE A BETWEEN 150 AND 449", [](int32_t a) { return a >= 150 && a <= 449; }},
        {"a range at the start", " WHERE A < 200", [](int32_t a) { return a < 200; }},
        {"a range at the end", " WHERE A >= 420", [](int32_t a) { return a >= 420; }},
        {"one duplicate key", " WHERE D = 1", [](int32_t a) { return a % 3 == 1; }},
        {"two of three duplicate keys", " WHERE D <> 2", [](int32_t a) { return a % 3 != 2; }},
        {"every row", "", [](int32_t) { return true; }},
    };
    int32_t tableNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A table of its own for each case.
        const std::string t = "T" + std::to_string(tableNo++);
        MakeTable(t, {{"A", adtInteger}, {"K", adtString, 60}, {"D", adtInteger}}, {"A"}, {"K", "D"});
        std::vector<int32_t> all;
        for (int32_t a = 0; a < kRows; ++a) all.push_back(a);
        ASSERT_EQ(Exec(InsertRows(t, all)), kRows);

        std::vector<int32_t> deleted;
        Rows left, leftD0;
        for (int32_t a = 0; a < kRows; ++a) {
            if (c.deletes(a)) {
                deleted.push_back(a);
            } else {
                left.push_back({std::to_string(a)});
                if (a % 3 == 0) leftD0.push_back({std::to_string(a)});
            }
        }
        // Sorted orders the rows as texts.
        std::sort(left.begin(), left.end());
        std::sort(leftD0.begin(), leftD0.end());
        EXPECT_EQ(Exec("DELETE FROM " + t + c.where), static_cast<int64_t>(deleted.size()));
        EXPECT_EQ(Sorted("SELECT A FROM " + t), left);
        EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE A >= 0"), left);
        EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE K >= 'k'"), left);
        EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE D = 0"), leftD0);
        for (const int32_t a : {0, 150, 299, 449, 599}) {
            const Rows one = c.deletes(a) ? Rows{} : Rows{{std::to_string(a)}};
            EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE K = '" + LongKey(a) + "'"), one) << a;
            EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE A = " + std::to_string(a)), one) << a;
        }

        // The deleted keys are gone from the unique index: the same rows go
        // in again, and every index finds all of them.
        if (!deleted.empty()) {
            EXPECT_EQ(Exec(InsertRows(t, deleted)), static_cast<int64_t>(deleted.size()));
        }
        Rows everyRow, everyD0;
        for (int32_t a = 0; a < kRows; ++a) {
            everyRow.push_back({std::to_string(a)});
            if (a % 3 == 0) everyD0.push_back({std::to_string(a)});
        }
        std::sort(everyRow.begin(), everyRow.end());
        std::sort(everyD0.begin(), everyD0.end());
        EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE K >= 'k'"), everyRow);
        EXPECT_EQ(Sorted("SELECT A FROM " + t + " WHERE D = 0"), everyD0);
        EXPECT_NE(db_->ErrorCode("INSERT INTO " + t + " VALUES (7, 'again', 0)"), 0);
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DmlDeleteRangesTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

} // namespace
} // namespace dml_delete_ranges_test
} // namespace zod::testing

// Filtered walks of a local cursor over a table of many record pages: the
// records a filter lets through, forwards and backwards, and their count,
// are those an unfiltered walk finds that pass the filter, before and after
// the first and last pages are emptied and records are updated and added,
// with NULL values and a MEMO column in every record; and a filtered walk
// that stops half-way goes on to see what another session (another
// connection of the process) and another cursor of its own session changed
// ahead of it meanwhile, on the page it stands on as well as further on.
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace zod::testing {
namespace local_cursor_filtered_walk_test {
namespace {

constexpr int32_t kRows = 600;

// The amount of key `k`: NULL for every eleventh key.
CursorValue AmountOf(int32_t k) { return k % 11 == 0 ? Null() : Int((k * 37) % 1000); }

// A record as the test sees it: its key, name and amount (-1 for NULL).
struct Row {
    int32_t Key;
    std::string Name;
    int32_t Amount;
    bool operator==(const Row&) const = default;
};

struct FilterCase {
    const char* Text;
    std::function<bool(const Row&)> Passes;
};

const std::vector<FilterCase>& FilterCases() {
    static const std::vector<FilterCase> cases = {
        {"A > 500", [](const Row& r) { return r.Amount > 500; }},
        {"A IS NULL", [](const Row& r) { return r.Amount == -1; }},
        {"A IS NOT NULL AND A < 100", [](const Row& r) { return r.Amount >= 0 && r.Amount < 100; }},
        {"K = 321", [](const Row& r) { return r.Key == 321; }},
        {"A > 5000", [](const Row&) { return false; }},
        {"K > 0", [](const Row&) { return true; }},
        {"S = 'name 77'", [](const Row& r) { return r.Name == "name 77"; }},
        {"S LIKE 'name 1%'", [](const Row& r) { return r.Name.rfind("name 1", 0) == 0; }},
        {"A IN (37, 74, 407, 999)",
         [](const Row& r) { return r.Amount == 37 || r.Amount == 74 || r.Amount == 407 || r.Amount == 999; }},
        {"A BETWEEN 100 AND 200", [](const Row& r) { return r.Amount >= 100 && r.Amount <= 200; }},
        {"K < A", [](const Row& r) { return r.Amount >= 0 && r.Key < r.Amount; }},
        {"A + K > 900", [](const Row& r) { return r.Amount >= 0 && r.Amount + r.Key > 900; }},
        {"S = 'name 5' OR A > 990", [](const Row& r) { return r.Name == "name 5" || r.Amount > 990; }},
        {"M IS NULL", [](const Row&) { return true; }},
    };
    return cases;
}

class LocalCursorFilteredWalk : public LocalCursorTest {
protected:
    void SetUp() override {
        Make("T", {{"K", adtInteger}, {"S", adtString, 40}, {"A", adtInteger}, {"M", adtMemo}});
        TZODLocalCursor& writer = Open("T");
        for (int32_t k = 1; k <= kRows; ++k)
            ASSERT_EQ(Insert(writer, {Int(k), Str("name " + std::to_string(k)), AmountOf(k)}), 0);
    }

    static Row Current(TZODLocalCursor& cursor) {
        const std::string amount = Text(cursor, 2);
        EXPECT_EQ(Text(cursor, 3), "NULL");
        return {std::stoi(Text(cursor, 0)), Text(cursor, 1), amount == "NULL" ? -1 : std::stoi(amount)};
    }
    // The records of `cursor` from its position on, forwards or backwards.
    static std::vector<Row> Rest(TZODLocalCursor& cursor, bool forward = true) {
        std::vector<Row> rows;
        while (cursor.GetRecord(forward ? gmNext : gmPrior) == grOK) rows.push_back(Current(cursor));
        return rows;
    }
    static std::vector<Row> Walk(TZODLocalCursor& cursor, bool forward) {
        if (forward)
            cursor.SetToBegin();
        else
            cursor.SetToEnd();
        return Rest(cursor, forward);
    }
    // The table in record order, unfiltered, through a cursor of its own.
    std::vector<Row> Reference() {
        TZODLocalCursor& cursor = Open("T");
        return Walk(cursor, true);
    }
    static std::vector<Row> Passing(const std::vector<Row>& rows, const FilterCase& filter) {
        std::vector<Row> passing;
        for (const Row& row : rows)
            if (filter.Passes(row)) passing.push_back(row);
        return passing;
    }
    // Every filter, forwards and backwards, and the count, against the
    // reference.
    void CheckEveryFilter(TZODLocalCursor& cursor) {
        const std::vector<Row> all = Reference();
        for (const FilterCase& filter : FilterCases()) {
            SCOPED_TRACE(filter.Text);
            cursor.SetFilter(filter.Text, false, false);
            const std::vector<Row> expected = Passing(all, filter);
            EXPECT_EQ(Walk(cursor, true), expected);
            const std::vector<Row> backward = Walk(cursor, false);
            EXPECT_EQ(std::vector<Row>(backward.rbegin(), backward.rend()), expected);
            EXPECT_EQ(cursor.GetRecordCount(), static_cast<int64_t>(expected.size()));
            cursor.ClearFilter();
        }
    }
    static void SetAmount(TZODLocalCursor& cursor, int32_t key, int32_t amount) {
        ASSERT_TRUE(Seek(cursor, key)) << key;
        ASSERT_EQ(Update(cursor, {Int(key), Str("name " + std::to_string(key)), Int(amount)}), 0);
    }
    static void Remove(TZODLocalCursor& cursor, int32_t key) {
        ASSERT_TRUE(Seek(cursor, key)) << key;
        cursor.DeleteRecord();
        ASSERT_EQ(cursor.ErrorCode, 0);
    }
};

TEST_P(LocalCursorFilteredWalk, FilteredWalksFindWhatAnUnfilteredWalkLetsThrough) {
    TZODLocalCursor& cursor = Open("T");
    {
        SCOPED_TRACE("as filled");
        CheckEveryFilter(cursor);
    }
    // Empty the first and the last pages (and more), change amounts so that
    // records start and stop passing, NULL some, add records (into freed
    // slots where the engine reuses them).
    TZODLocalCursor& editor = Open("T");
    for (int32_t k = 1; k <= 40; ++k) Remove(editor, k);
    for (int32_t k = kRows - 39; k <= kRows; ++k) Remove(editor, k);
    for (int32_t k = 100; k < 300; k += 7) SetAmount(editor, k, (k % 2 == 0) ? 999 : 1);
    for (int32_t k = 301; k < 320; ++k) {
        ASSERT_TRUE(Seek(editor, k));
        ASSERT_EQ(Update(editor, {Int(k), Str("n"), Null()}), 0);
    }
    for (int32_t k = 1001; k <= 1030; ++k) ASSERT_EQ(Insert(editor, {Int(k), Str("added"), AmountOf(k)}), 0);
    {
        SCOPED_TRACE("after the changes");
        CheckEveryFilter(cursor);
    }
}

TEST_P(LocalCursorFilteredWalk, AStoppedWalkSeesChangesMadeAheadOfItMeanwhile) {
    const FilterCase& filter = FilterCases()[0]; // A > 500
    struct Case {
        const char* Name;
        bool OtherSession;
    };
    for (const Case c : {Case{"another session", true}, Case{"another cursor of the walking session", false}}) {
        SCOPED_TRACE(c.Name);
        TZODLocalCursor& walker = Open("T");
        walker.SetFilter(filter.Text, false, false);
        walker.SetToBegin();
        std::vector<Row> before;
        for (int32_t i = 0; i < 100; ++i) {
            ASSERT_EQ(walker.GetRecord(gmNext), grOK);
            before.push_back(Current(walker));
        }
        const int32_t at = before.back().Key;
        // Neighbours of the walking record in record order: the same page
        // and the pages after it.
        const std::vector<Row> now = Reference();
        size_t position = 0;
        while (now[position].Key != at) ++position;
        ASSERT_LT(position + 40, now.size());
        TZODLocalCursor& changer = c.OtherSession ? Open("T", &Other()) : Open("T");
        const Row next = now[position + 1];
        const Row later = now[position + 2];
        SetAmount(changer, next.Key, next.Amount > 500 ? 3 : 777);
        SetAmount(changer, later.Key, later.Amount > 500 ? 4 : 778);
        for (size_t i = position + 10; i < position + 20; ++i) Remove(changer, now[i].Key);
        SetAmount(changer, now[position + 30].Key, 901);

        std::vector<Row> expected;
        bool past = false;
        for (const Row& row : Reference()) {
            if (past && filter.Passes(row)) expected.push_back(row);
            past = past || row.Key == at;
        }
        EXPECT_EQ(Rest(walker), expected);
        // The walk afresh sees the whole table as it is.
        EXPECT_EQ(Walk(walker, true), Passing(Reference(), filter));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorFilteredWalk,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Disk, CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace local_cursor_filtered_walk_test
} // namespace zod::testing

// Range scans, estimates and distinct counts of the B-tree record index over
// a table of random rows: every condition type, alone and in pairs, forward
// and backward, on leading columns, partial text keys and truncated text,
// checked against the rows of a sorted model that satisfy the conditions;
// scans that continue from a current record; the estimate's bounds; and
// ApplyDistinct on a bitmap of key positions.
#include "engine/storage/table/btree_record_index.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/btree/condition_model.h"
#include "tests/engine/storage/format/byte_fixture.h"
#include "tests/engine/storage/table/btree_record_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace btree_record_index_scan_test {
namespace {

using format_test::ExpectZODError;
using zod::testing::CompareModelRows;
using zod::testing::ConditionHolds;
using zod::testing::ConditionName;
using zod::testing::EngineMessage;
using zod::testing::ExpectSameOrder;
using zod::testing::IndexRow;
using zod::testing::IndexShape;
using zod::testing::IndexTable;
using zod::testing::ixAmount;
using zod::testing::ixCode;
using zod::testing::ixName;
using zod::testing::ixPad;
using zod::testing::RandomRow;

constexpr int32_t kRows = 1500;

// A key condition whose key buffer is the record image of `key`.
class KeyCondition {
public:
    KeyCondition(IndexTable& table, uint8_t op, const IndexRow& key, int32_t fieldCount, bool partial = false)
        : key_(key), buffer_(table.Buffer(key)) {
        condition_.Operator = op;
        condition_.KeyBuffer = buffer_.data();
        condition_.KeyBufferSize = static_cast<int32_t>(buffer_.size());
        condition_.FieldCount = fieldCount;
        condition_.PartialKey = partial;
    }
    KeyCondition(const KeyCondition&) = delete;
    KeyCondition& operator=(const KeyCondition&) = delete;

    const TZODScanSearchCondition& Get() const { return condition_; }

    // Whether `row` satisfies the condition by the model's order (a partial
    // key compares as many characters of the row's text as it has).
    bool Holds(const IndexShape& shape, IndexRow row) const {
        if (condition_.PartialKey) {
            auto cut = [](std::optional<std::string>& text, const std::optional<std::string>& key) {
                if (text && key) text = text->substr(0, key->size());
            };
            cut(row.name, key_.name);
            cut(row.code, key_.code);
            cut(row.pad, key_.pad);
        }
        return ConditionHolds(condition_.Operator, CompareModelRows(shape, row, key_, condition_.FieldCount));
    }

private:
    IndexRow key_;
    std::vector<uint8_t> buffer_;
    TZODScanSearchCondition condition_{true};
};

class RecordIndexScanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table = new IndexTable;
        table->Create({{"ByAmount", {{ixAmount}, {ixPad}}},
                       {"ByCode", {{ixCode, 1000, false, true}, {ixPad}}},
                       {"ByName", {{ixName, 6}}},
                       {"ByNameAmount", {{ixName, 6}, {ixAmount}}}});
        std::mt19937 rng(2024);
        for (int32_t i = 0; i < kRows; ++i) table->Insert(RandomRow(rng, i));
    }
    static void TearDownTestSuite() {
        delete table;
        table = nullptr;
    }

    // Every record a scan yields, restarted on the first step.
    static std::vector<TZODRecordID> Scan(const std::string& index, bool forward, const KeyCondition* start,
                                          const KeyCondition* end) {
        TZODBTreeRecordIndex& tree = table->Index(index);
        auto position = tree.CreateScanPosition();
        std::vector<TZODRecordID> ids;
        TZODRecordID id;
        bool restart = true;
        while (tree.ScanStep(table->SessionID(), restart, forward, start ? &start->Get() : nullptr,
                             end ? &end->Get() : nullptr, nullptr, id, position.get())) {
            ids.push_back(id);
            restart = false;
            if (ids.size() > static_cast<std::size_t>(kRows)) break;
        }
        if (!ids.empty()) {
            EXPECT_TRUE(position->Started);
            EXPECT_EQ(position->Forward, forward);
        }
        return ids;
    }

    // The model's records satisfying every condition, in scan order.
    static std::vector<TZODRecordID> Expected(const std::string& index, bool forward,
                                              const std::vector<const KeyCondition*>& conditions) {
        const IndexShape& shape = table->Shape(index);
        std::vector<TZODRecordID> ids;
        for (const TZODRecordID& id : table->ModelOrder(index)) {
            bool holds = true;
            for (const KeyCondition* condition : conditions) holds = holds && condition->Holds(shape, table->Row(id));
            if (holds) ids.push_back(id);
        }
        if (!forward) std::reverse(ids.begin(), ids.end());
        return ids;
    }

    struct ConditionCase {
        const char* name;
        const char* index;
        uint8_t op;
        IndexRow key;
        int32_t fieldCount;
        bool partial;
    };

    // Scans with each case's condition alone, both ways.
    static void RunConditionCases(const std::vector<ConditionCase>& cases) {
        for (const ConditionCase& c : cases) {
            const KeyCondition condition(*table, c.op, c.key, c.fieldCount, c.partial);
            for (bool forward : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (forward ? " forward" : " backward"));
                const std::vector<TZODRecordID> expected = Expected(c.index, forward, {&condition});
                EXPECT_FALSE(expected.empty());
                ExpectSameOrder(Scan(c.index, forward, &condition, nullptr), expected, "scan");
            }
        }
    }

    static IndexTable* table;
};

IndexTable* RecordIndexScanTest::table = nullptr;

IndexRow AmountKey(std::optional<int32_t> amount) { return IndexRow{.amount = amount}; }

// A range of amounts: a lower and an upper bound.
struct Range {
    uint8_t lowerOp;
    int32_t lower;
    uint8_t upperOp;
    int32_t upper;

    std::string Describe() const {
        return std::string(ConditionName(lowerOp)) + " " + std::to_string(lower) + " and " + ConditionName(upperOp) +
               " " + std::to_string(upper);
    }
};

TEST_F(RecordIndexScanTest, OneConditionYieldsTheRowsSatisfyingIt) {
    // The end of a scan with one condition is that condition sought from the
    // other side, so every type bounds the range on both sides.
    const std::optional<int32_t> keys[] = {std::nullopt, -1, 0, 17, 39, 50};
    for (uint8_t op = ctEqual; op <= ctGreaterOrEqual; ++op) {
        for (const std::optional<int32_t>& key : keys) {
            const KeyCondition condition(*table, op, AmountKey(key), 1);
            for (bool forward : {true, false}) {
                SCOPED_TRACE(std::string("amount ") + ConditionName(op) + " " + (key ? std::to_string(*key) : "NULL") +
                             (forward ? " forward" : " backward"));
                ExpectSameOrder(Scan("ByAmount", forward, &condition, nullptr),
                                Expected("ByAmount", forward, {&condition}), "scan");
            }
        }
    }
}

TEST_F(RecordIndexScanTest, TwoConditionsBoundTheRangeFromBothSides) {
    const Range ranges[] = {
        {ctGreaterOrEqual, 10, ctLessOrEqual, 20}, {ctGreater, 10, ctLess, 20},
        {ctGreaterOrEqual, 0, ctLess, 1},          {ctGreater, 38, ctLessOrEqual, 60},
        {ctGreaterOrEqual, 25, ctLessOrEqual, 15}, {ctGreater, 12, ctLess, 13},
        {ctGreaterOrEqual, -5, ctLessOrEqual, 3},
    };
    for (const Range& r : ranges) {
        const KeyCondition lower(*table, r.lowerOp, AmountKey(r.lower), 1);
        const KeyCondition upper(*table, r.upperOp, AmountKey(r.upper), 1);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(r.Describe() + (forward ? " forward" : " backward"));
            const KeyCondition& start = forward ? lower : upper;
            const KeyCondition& end = forward ? upper : lower;
            ExpectSameOrder(Scan("ByAmount", forward, &start, &end), Expected("ByAmount", forward, {&lower, &upper}),
                            "scan");
        }
    }
}

TEST_F(RecordIndexScanTest, ConditionsOnTwoColumnsAndOnPartialText) {
    RunConditionCases({
        {"amount and pad", "ByAmount", ctGreaterOrEqual, {.amount = 17, .pad = "P2"}, 2, false},
        {"amount and NULL pad", "ByAmount", ctEqual, {.amount = 17}, 2, false},
        {"code without case", "ByCode", ctEqual, {.code = "aB"}, 1, false},
        {"code starting with a", "ByCode", ctEqual, {.code = "a"}, 1, true},
        {"code from bc on", "ByCode", ctGreaterOrEqual, {.code = "bc"}, 1, true},
        {"code below B", "ByCode", ctLess, {.code = "B"}, 1, true},
        {"code up to ab", "ByCode", ctLessOrEqual, {.code = "AB"}, 1, true},
    });
}

// Seeks whose key differs from entries only behind a truncated prefix: most
// names share the full prefix "PREFIX", so the stored bytes tie on leaves
// and with separators, and both the first and the last entry of a range
// must be settled by the full names (a leaf once took every entry with the
// same prefix as equal, and inner pages chose children by the prefixes
// alone, starting ">" too far right and "<" too far left).
TEST_F(RecordIndexScanTest, ConditionsOnTruncatedText) {
    RunConditionCases({
        {"name equal behind the prefix", "ByName", ctEqual, {.name = "PREFIXAB"}, 1, false},
        {"name filling the prefix", "ByName", ctEqual, {.name = "PREFIX"}, 1, false},
        {"name above behind the prefix", "ByName", ctGreater, {.name = "PREFIXB"}, 1, false},
        {"name from behind the prefix", "ByName", ctGreaterOrEqual, {.name = "PREFIXAB"}, 1, false},
        {"name below behind the prefix", "ByName", ctLess, {.name = "PREFIXB"}, 1, false},
        {"name up to behind the prefix", "ByName", ctLessOrEqual, {.name = "PREFIXAC"}, 1, false},
        {"names starting PREFIXC", "ByName", ctEqual, {.name = "PREFIXC"}, 1, true},
        // A tie of full prefixes orders by the whole name before the amount.
        {"name and amount equal", "ByNameAmount", ctEqual, {.name = "PREFIX", .amount = 17}, 2, false},
        {"name and amount above", "ByNameAmount", ctGreater, {.name = "PREFIXAB", .amount = 20}, 2, false},
        {"name and amount from", "ByNameAmount", ctGreaterOrEqual, {.name = "PREFIXB", .amount = 5}, 2, false},
        {"name and amount below", "ByNameAmount", ctLess, {.name = "PREFIXB", .amount = 5}, 2, false},
        {"name and amount up to", "ByNameAmount", ctLessOrEqual, {.name = "PREFIXAC", .amount = 30}, 2, false},
        {"name alone above", "ByNameAmount", ctGreater, {.name = "PREFIXB"}, 1, false},
    });
}

// An equality alone ends where its equal keys end: after the first entry
// the scan looks at the next one before it seeks any end. Every key that
// occurs is sought, both ways: runs of one entry and long runs across
// pages, at both ends of the index, full names that tie with their
// neighbours on the stored prefix and differ behind it, and keys holding
// a value the equality does not compare.
TEST_F(RecordIndexScanTest, AnEqualityEndsWithTheLastEntryOfItsKey) {
    struct Column {
        const char* index;
        int32_t fieldCount;
        IndexRow (*key)(const IndexRow&);
    };
    const Column columns[] = {
        {"ByAmount", 1, [](const IndexRow& row) { return IndexRow{.amount = row.amount}; }},
        // The key's second column, which the equality does not compare,
        // lies above every row's.
        {"ByAmount", 1, [](const IndexRow& row) { return IndexRow{.amount = row.amount, .pad = "ZZ"}; }},
        {"ByName", 1, [](const IndexRow& row) { return IndexRow{.name = row.name}; }},
        {"ByNameAmount", 2, [](const IndexRow& row) { return IndexRow{.name = row.name, .amount = row.amount}; }},
    };
    for (const Column& column : columns) {
        const IndexShape& shape = table->Shape(column.index);
        std::vector<IndexRow> keys;
        for (const TZODRecordID& id : table->ModelOrder(column.index)) {
            const IndexRow key = column.key(table->Row(id));
            if (keys.empty() || CompareModelRows(shape, keys.back(), key, column.fieldCount) != 0) keys.push_back(key);
        }
        ASSERT_GT(keys.size(), 30u) << column.index;
        // About twenty keys of each index, the first and the last among them.
        const std::size_t stride = std::max<std::size_t>(1, keys.size() / 20);
        std::vector<IndexRow> sought;
        for (std::size_t k = 0; k < keys.size(); k += stride) sought.push_back(keys[k]);
        if ((keys.size() - 1) % stride != 0) sought.push_back(keys.back());
        for (const IndexRow& key : sought) {
            const KeyCondition condition(*table, ctEqual, key, column.fieldCount);
            for (bool forward : {true, false}) {
                SCOPED_TRACE(std::string(column.index) + " " + key.name.value_or("NULL") + " " +
                             (key.amount ? std::to_string(*key.amount) : "NULL") + (forward ? " forward" : " backward"));
                const std::vector<TZODRecordID> expected = Expected(column.index, forward, {&condition});
                ASSERT_FALSE(expected.empty());
                ExpectSameOrder(Scan(column.index, forward, &condition, nullptr), expected, "scan");
            }
        }
    }
}

TEST_F(RecordIndexScanTest, WithoutConditionsAScanRunsThroughTheWholeIndex) {
    const std::vector<TZODRecordID> model = table->ModelOrder("ByCode");
    ExpectSameOrder(Scan("ByCode", true, nullptr, nullptr), model, "forward");
    ExpectSameOrder(Scan("ByCode", false, nullptr, nullptr), std::vector<TZODRecordID>(model.rbegin(), model.rend()),
                    "backward");
    // An end condition alone still ends the scan.
    const KeyCondition below(*table, ctLess, AmountKey(5), 1);
    ExpectSameOrder(Scan("ByAmount", true, nullptr, &below), Expected("ByAmount", true, {&below}), "end only");
}

TEST_F(RecordIndexScanTest, AScanContinuesFromTheCurrentRecord) {
    TZODBTreeRecordIndex& tree = table->Index("ByAmount");
    const std::vector<TZODRecordID> model = table->ModelOrder("ByAmount");
    // The first records with amount 5 and 20 in index order.
    auto firstWith = [&](int32_t amount) {
        return *std::find_if(model.begin(), model.end(),
                             [&](const TZODRecordID& id) { return table->Row(id).amount == amount; });
    };
    struct Case {
        const char* name;
        bool forward;
        uint8_t op;
        int32_t key;
        int32_t current;
    };
    const Case cases[] = {
        {"before the range forward", true, ctGreaterOrEqual, 17, 5},
        {"inside the range forward", true, ctGreaterOrEqual, 17, 20},
        {"before the range backward", false, ctLessOrEqual, 10, 20},
        {"inside the range backward", false, ctLessOrEqual, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyCondition condition(*table, c.op, AmountKey(c.key), 1);
        const TZODRecordID current = firstWith(c.current);
        const std::vector<uint8_t> buffer = table->Buffer(table->Row(current));
        // What follows the current record in the direction of travel, kept
        // to the range.
        std::vector<TZODRecordID> expected;
        std::vector<TZODRecordID> order = c.forward ? model : std::vector<TZODRecordID>(model.rbegin(), model.rend());
        const auto after = std::find(order.begin(), order.end(), current) + 1;
        for (auto it = after; it != order.end(); ++it)
            if (condition.Holds(table->Shape("ByAmount"), table->Row(*it))) expected.push_back(*it);

        auto position = tree.CreateScanPosition();
        std::vector<TZODRecordID> ids;
        TZODRecordID id = current;
        while (tree.ScanStep(table->SessionID(), false, c.forward, &condition.Get(), nullptr, buffer.data(), id,
                             position.get()) &&
               ids.size() <= static_cast<std::size_t>(kRows))
            ids.push_back(id);
        ExpectSameOrder(ids, expected, "continued scan");
    }

    // Without a start condition the scan goes on from the record itself.
    const TZODRecordID current = model[100];
    const std::vector<uint8_t> buffer = table->Buffer(table->Row(current));
    auto position = tree.CreateScanPosition();
    TZODRecordID id = current;
    ASSERT_TRUE(tree.ScanStep(table->SessionID(), false, false, nullptr, nullptr, buffer.data(), id, position.get()));
    EXPECT_EQ(id, model[99]);
}

TEST_F(RecordIndexScanTest, ScanStepRefusesAMissingPositionAndARestartOfAStartedScan) {
    TZODBTreeRecordIndex& tree = table->Index("ByAmount");
    TZODRecordID id;
    ExpectZODError([&] { tree.ScanStep(table->SessionID(), true, true, nullptr, nullptr, nullptr, id, nullptr); },
                   kErrIndexNilScanPosition, EngineMessage("Pointer is nil", kErrIndexNilScanPosition));
    auto position = tree.CreateScanPosition();
    ASSERT_TRUE(tree.ScanStep(table->SessionID(), true, true, nullptr, nullptr, nullptr, id, position.get()));
    ExpectZODError(
        [&] { tree.ScanStep(table->SessionID(), true, true, nullptr, nullptr, nullptr, id, position.get()); },
        kErrIndexScanRestarted, EngineMessage("Index error: invalid params", kErrIndexScanRestarted));
}

TEST_F(RecordIndexScanTest, EstimatesStayWithinTheTotalAndNearTheTrueCount) {
    TZODBTreeRecordIndex& tree = table->Index("ByAmount");
    const int64_t total = kRows;
    auto estimate = [&](const KeyCondition* c1, const KeyCondition* c2) {
        const int64_t n = tree.EstimateRecordCount(table->SessionID(), c1 ? &c1->Get() : nullptr, total,
                                                   c2 ? &c2->Get() : nullptr);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, total);
        return n;
    };
    const Range ranges[] = {
        {ctGreaterOrEqual, 10, ctLessOrEqual, 20}, {ctGreater, 0, ctLess, 39},   {ctGreaterOrEqual, 30, ctLess, 100},
        {ctGreaterOrEqual, -9, ctLessOrEqual, 4},  {ctGreater, 20, ctLess, 22},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.Describe());
        const KeyCondition lower(*table, r.lowerOp, AmountKey(r.lower), 1);
        const KeyCondition upper(*table, r.upperOp, AmountKey(r.upper), 1);
        const auto actual = static_cast<int64_t>(Expected("ByAmount", true, {&lower, &upper}).size());
        const int64_t n = estimate(&lower, &upper);
        EXPECT_EQ(estimate(&upper, &lower), n) << "either order";
        // The relative positions of two seek paths: close, not exact.
        EXPECT_LE(std::llabs(n - actual), total / 10) << "estimate " << n << ", true count " << actual;
    }
    // An equality bounds both sides; an empty range estimates 0.
    const KeyCondition seventeen(*table, ctEqual, AmountKey(17), 1);
    EXPECT_LE(std::llabs(estimate(&seventeen, &seventeen) -
                         static_cast<int64_t>(Expected("ByAmount", true, {&seventeen}).size())),
              total / 10);
    const KeyCondition above(*table, ctGreater, AmountKey(60), 1);
    EXPECT_EQ(estimate(&above, &above), 0);
    // Open sides reach the ends of the index.
    EXPECT_GE(estimate(nullptr, nullptr), total - 1);
}

// ---- Distinct ----------------------------------------------------------------------

// Sets (or, for every third entry, leaves clear) the bit of every entry of
// the index; answers the entries' record IDs in order with their bits.
std::vector<std::pair<TZODRecordID, bool>> MarkEntries(IndexTable& table, const std::string& index,
                                                       TZODRecordBitmap& bitmap, bool skipSome) {
    TZODBTreeRecordIndex& tree = table.Index(index);
    std::vector<std::pair<TZODRecordID, bool>> entries;
    TZODKeyPath path;
    if (!tree.First(table.SessionID(), path)) return entries;
    do {
        TZODRecordID id;
        tree.GetRecordIDAtPath(table.SessionID(), path, id);
        const bool set = !skipSome || entries.size() % 3 != 1;
        if (set) bitmap.SetKeyPath(table.IndexID(index), path);
        entries.emplace_back(id, set);
    } while (tree.Next(table.SessionID(), path));
    return entries;
}

// Which entries keep their bits: the first set one of each run of equal
// leading columns among the set ones.
std::vector<bool> ModelDistinct(IndexTable& table, const std::string& index,
                                const std::vector<std::pair<TZODRecordID, bool>>& entries, int32_t fieldCount) {
    std::vector<bool> kept;
    const IndexRow* last = nullptr;
    for (const auto& [id, set] : entries) {
        const bool keep =
            set && (last == nullptr || CompareModelRows(table.Shape(index), *last, table.Row(id), fieldCount) != 0);
        if (keep) last = &table.Row(id);
        kept.push_back(keep);
    }
    return kept;
}

std::vector<bool> BitsOf(IndexTable& table, const std::string& index, const TZODRecordBitmap& bitmap) {
    TZODBTreeRecordIndex& tree = table.Index(index);
    std::vector<bool> bits;
    TZODKeyPath path;
    if (!tree.First(table.SessionID(), path)) return bits;
    do bits.push_back(bitmap.IsKeyPathSet(table.IndexID(index), path));
    while (tree.Next(table.SessionID(), path));
    return bits;
}

TEST_F(RecordIndexScanTest, ApplyDistinctKeepsTheFirstSetEntryOfEachKey) {
    struct Case {
        const char* index;
        int32_t fieldCount;
        bool skipSome;
    };
    for (const Case c : {Case{"ByAmount", 1, false}, Case{"ByAmount", 1, true}, Case{"ByAmount", 2, true},
                         Case{"ByCode", 1, false}, Case{"ByName", 1, true}}) {
        SCOPED_TRACE(std::string(c.index) + " over " + std::to_string(c.fieldCount) +
                     (c.skipSome ? " with bits clear" : ""));
        TZODRecordBitmap bitmap(&table->Table());
        const auto entries = MarkEntries(*table, c.index, bitmap, c.skipSome);
        table->Index(c.index).ApplyDistinct(table->SessionID(), &bitmap, c.fieldCount);
        const std::vector<bool> expected = ModelDistinct(*table, c.index, entries, c.fieldCount);
        EXPECT_EQ(BitsOf(*table, c.index, bitmap), expected);
        const auto columns = static_cast<int32_t>(table->Shape(c.index).columns.size());
        EXPECT_EQ(table->Index(c.index).KeyRef().ColumnCount, columns) << "the compared columns are put back";
    }
}

} // namespace
} // namespace btree_record_index_scan_test
} // namespace zod

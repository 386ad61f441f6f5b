// Deletions through every kind of index key the engine builds (an integer,
// a text kept as a prefix, two columns, a whole text, a wide text that makes
// deep trees), in key order, in reverse and in random order, over trees of
// many pages with long runs of equal keys: after each batch every index
// holds exactly the entries of the remaining rows, in the model's order,
// with a sound structure; deleting every row leaves empty trees that take
// new rows again.
#include "tests/engine/storage/table/btree_record_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_record_index_delete_order_test {
namespace {

enum class Order { Ascending, Descending, Random, Interleaved };

struct Case {
    std::string name;
    Order order;
    int32_t batch; // rows deleted between two checks
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Codes compare without case (the model's upper-case order; mixed-case
// codes order otherwise under the engine's collation).
const std::vector<IndexShape>& Shapes() {
    static const std::vector<IndexShape> shapes{
        {"IX_ID", {{ixID}}, true},
        {"IX_NAME_PREFIX", {{ixName, 6}}},
        {"IX_AMOUNT_CODE", {{ixAmount}, {ixCode, 1000, false, true}}},
        {"IX_CODE", {{ixCode, 1000, false, true}}},
        {"IX_PAD", {{ixPad}}},
    };
    return shapes;
}

// Rows with few distinct values per index, so that equal keys run across
// page boundaries and separators equal the keys searched for.
IndexRow DuplicateRichRow(std::mt19937& rng, int32_t id) {
    IndexRow row = RandomRow(rng, id);
    row.amount = id % 7;
    row.pad = std::string(250, static_cast<char>('A' + id % 3)) + std::to_string(id % 11);
    return row;
}

void ExpectIndexesMatchModel(IndexTable& table, const std::string& when) {
    for (const IndexShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name + " " + when);
        ExpectSameOrder(table.IndexOrder(shape.name), table.ModelOrder(shape.name), "index entries");
        table.CheckIntegrity(shape.name);
    }
}

std::vector<TZODRecordID> DeletionOrder(IndexTable& table, Order order, std::mt19937& rng) {
    // The rows in ID order (the integer index's order).
    std::vector<TZODRecordID> ids = table.ModelOrder("IX_ID");
    switch (order) {
    case Order::Ascending:
        break;
    case Order::Descending:
        std::reverse(ids.begin(), ids.end());
        break;
    case Order::Random:
        std::shuffle(ids.begin(), ids.end(), rng);
        break;
    case Order::Interleaved: {
        // Every other row first, then the rest: runs that skip entries.
        std::vector<TZODRecordID> mixed;
        for (std::size_t i = 0; i < ids.size(); i += 2) mixed.push_back(ids[i]);
        for (std::size_t i = 1; i < ids.size(); i += 2) mixed.push_back(ids[i]);
        ids = mixed;
        break;
    }
    }
    return ids;
}

class RecordIndexDeleteOrder : public ::testing::TestWithParam<Case> {};

TEST_P(RecordIndexDeleteOrder, EveryIndexKeepsExactlyTheRemainingRows) {
    const Case& c = GetParam();
    std::mt19937 rng(20261215);
    IndexTable table;
    table.Create(Shapes());
    constexpr int32_t kRows = 700;
    for (int32_t id = 1; id <= kRows; ++id) table.Insert(DuplicateRichRow(rng, id));
    ASSERT_GE(table.Depth("IX_PAD"), 3) << "the wide index must span several levels";
    ASSERT_GE(table.Depth("IX_ID"), 2) << "the integer index must span several pages";
    ExpectIndexesMatchModel(table, "after the inserts");

    const std::vector<TZODRecordID> order = DeletionOrder(table, c.order, rng);
    for (std::size_t i = 0; i < order.size(); ++i) {
        table.Delete(order[i]);
        if ((i + 1) % static_cast<std::size_t>(c.batch) == 0 || i + 1 == order.size())
            ExpectIndexesMatchModel(table, "after " + std::to_string(i + 1) + " deletions");
        if (::testing::Test::HasFailure()) return;
    }
    // Every page emptied, the roots too: the trees are empty and work on.
    for (const IndexShape& shape : Shapes()) EXPECT_TRUE(table.IndexOrder(shape.name).empty()) << shape.name;
    for (int32_t id = 1; id <= 40; ++id) table.Insert(DuplicateRichRow(rng, id));
    ExpectIndexesMatchModel(table, "after inserts into the emptied trees");
}

INSTANTIATE_TEST_SUITE_P(Orders, RecordIndexDeleteOrder,
                         ::testing::Values(Case{"Ascending", Order::Ascending, 50},
                                           Case{"Descending", Order::Descending, 50},
                                           Case{"Random", Order::Random, 35},
                                           Case{"Interleaved", Order::Interleaved, 70}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A leaf holding the same (key, record) twice (left so by damage) loses
// the first of them, as a search for the first equal entry would pick:
// deleting the record removes exactly one entry and leaves the rest.
TEST(RecordIndexDeleteOrderDuplicates, ADoubledEntryLosesOneCopyPerDeletion) {
    IndexTable table;
    table.Create({{"IX_AMOUNT", {{ixAmount}}}});
    std::vector<TZODRecordID> ids;
    for (int32_t id = 1; id <= 5; ++id) {
        IndexRow row;
        row.id = id;
        row.amount = 3;
        ids.push_back(table.Insert(row));
    }
    TZODBTreeRecordIndex& index = table.Index("IX_AMOUNT");
    TZODPageManager& pages = *table.Table().IndexManager->GetPageManager(index.IndexDef);
    // Double the entry of the third record in place (one leaf: the root).
    {
        TZODBTreePage root(&pages, &index.KeyRef());
        root.Open(table.SessionID(), index.IndexDef.RootPageNo);
        ASSERT_TRUE(root.IsLeaf());
        ASSERT_EQ(root.ItemCount(), 5);
        std::vector<uint8_t> entry(root.ItemKey(2), root.ItemKey(2) + root.ItemSize());
        root.InsertItemAt(2, entry.data(), entry.data() + root.KeySize());
        root.MarkModified();
    }
    ASSERT_EQ(table.IndexOrder("IX_AMOUNT").size(), 6u);
    table.Delete(ids[2]);
    const std::vector<TZODRecordID> left = table.IndexOrder("IX_AMOUNT");
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(left[0], ids[0]);
    EXPECT_EQ(left[1], ids[1]);
    EXPECT_EQ(left[2], ids[2]);
    EXPECT_EQ(left[3], ids[3]);
    EXPECT_EQ(left[4], ids[4]);
}

} // namespace
} // namespace btree_record_index_delete_order_test
} // namespace zod::testing

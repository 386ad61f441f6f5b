// Tests of the B-tree record index: a few thousand random rows posted,
// changed and deleted through the table layer under several index layouts
// (duplicates, descending, NO_CASE, NULLs, truncated text with shared
// prefixes), the leaves, navigation, record numbers and key-path ordinals
// checked against a sorted model after each phase; then the edge cases of
// navigation, the position cache, uniqueness, key maintenance, the storage
// operations and the errors, on small tables.
#include "engine/storage/table/btree_record_index.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/format/byte_fixture.h"
#include "tests/engine/storage/table/btree_record_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace btree_record_index_test {
namespace {

using format_test::ExpectZODError;
using zod::testing::EngineMessage;
using zod::testing::ExpectSameOrder;
using zod::testing::IndexShape;
using zod::testing::IndexTable;
using zod::testing::ixAmount;
using zod::testing::ixCode;
using zod::testing::ixName;
using zod::testing::ixPad;
using zod::testing::RandomRow;

// ---- The model over index layouts ----------------------------------------------

struct Layout {
    const char* name;
    IndexShape shape;
    int32_t minDepth; // levels the tree must reach with kRows rows
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

constexpr int32_t kRows = 2500;

// Pad is a 300-character column: keys that carry it hold about a dozen
// entries per page, so a few thousand rows make trees of four levels.
const Layout kLayouts[] = {
    {"Amount", {"ByAmount", {{ixAmount}, {ixPad}}}, 4},
    {"AmountDescending", {"ByAmountDesc", {{ixAmount, 1000, true}, {ixPad}}}, 4},
    {"CodeNoCase", {"ByCode", {{ixCode, 1000, false, true}, {ixPad}}}, 4},
    {"NameTruncated", {"ByName", {{ixName, 6}, {ixPad}}}, 4},
    {"Composite", {"ByMixed", {{ixCode, 1000, true, true}, {ixName, 6}, {ixAmount, 1000, true}}}, 2},
};

class RecordIndexModelTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        table.Create({GetParam().shape});
        std::mt19937 rng(4711);
        for (int32_t i = 0; i < kRows; ++i) table.Insert(RandomRow(rng, i));
    }

    const std::string& Name() const { return GetParam().shape.name; }

    // The leaves, a walk along the index by GetRecord in both directions
    // (with and without the position cache), and the tree's integrity.
    void CheckAgainstModel(const char* phase) {
        SCOPED_TRACE(phase);
        const std::vector<TZODRecordID> model = table.ModelOrder(Name());
        ExpectSameOrder(table.IndexOrder(Name()), model, "leaves");
        table.CheckIntegrity(Name());
        ExpectSameOrder(Walk(true, true), model, "next with the cache");
        std::vector<TZODRecordID> reversed(model.rbegin(), model.rend());
        ExpectSameOrder(Walk(false, true), reversed, "prior with the cache");
        ExpectSameOrder(Walk(true, false), model, "next searching");
    }

    // Every record reached by GetRecord from BOF (EOF), with the record read
    // into the request's buffer.
    std::vector<TZODRecordID> Walk(bool forward, bool useCache) {
        TZODBTreeRecordIndex& index = table.Index(Name());
        TZODIndexPositionCache cache;
        std::vector<uint8_t> buffer(static_cast<std::size_t>(table.Cursor().RecordBufferSize), 0);
        TZODNavigation navigation;
        navigation.Mode = forward ? nmNext : nmPrior;
        navigation.IndexID = table.IndexID(Name());
        navigation.Buffer = buffer.data();
        navigation.IsBOF = forward;
        navigation.IsEOF = !forward;
        const int32_t counter = table.Table().RecordManager->ChangeCounter;
        std::vector<TZODRecordID> ids;
        for (;;) {
            index.GetRecord(table.SessionID(), navigation, useCache ? &cache : nullptr, counter);
            if (navigation.Result != nrFound) break;
            EXPECT_FALSE(navigation.IsBOF || navigation.IsEOF);
            EXPECT_EQ(table.IDOf(buffer.data()), table.Row(navigation.RecordID).id);
            ids.push_back(navigation.RecordID);
            if (ids.size() > static_cast<std::size_t>(kRows)) break;
        }
        EXPECT_EQ(navigation.Result, forward ? nrEOF : nrBOF);
        EXPECT_EQ(navigation.IsEOF, forward);
        EXPECT_EQ(navigation.IsBOF, !forward);
        return ids;
    }

    IndexTable table;
};

TEST_P(RecordIndexModelTest, InsertsGrowTheTreeInModelOrder) {
    EXPECT_GE(table.Depth(Name()), GetParam().minDepth);
    CheckAgainstModel("after inserts");
}

TEST_P(RecordIndexModelTest, UpdatesAndDeletesKeepTheModelOrder) {
    std::mt19937 rng(815);
    std::vector<TZODRecordID> ids = table.IDs();
    std::shuffle(ids.begin(), ids.end(), rng);
    for (std::size_t i = 0; i < ids.size() / 5; ++i)
        table.Update(ids[i], RandomRow(rng, kRows + static_cast<int32_t>(i)));
    CheckAgainstModel("after updates");
    std::shuffle(ids.begin(), ids.end(), rng);
    // Deleting through the other cursor leaves the main one's position
    // cache behind on a record that is gone.
    for (std::size_t i = 0; i < ids.size() * 2 / 3; ++i) table.Delete(ids[i], &table.Other());
    CheckAgainstModel("after deletes");
    for (std::size_t i = ids.size() * 2 / 3; i < ids.size(); ++i) table.Delete(ids[i]);
    EXPECT_TRUE(table.IndexOrder(Name()).empty());
    EXPECT_EQ(table.Depth(Name()), 0);
    table.CheckIntegrity(Name());
}

// The same layout added to the filled table is built in one pass from the
// sorted rows (duplicates, NULLs, descending and NO_CASE columns, truncated
// text whose ties are decided by reading the records): it holds the
// entries of the index the inserts grew, in the same order, and follows
// later changes as that one does.
TEST_P(RecordIndexModelTest, AnIndexAddedToTheFilledTableHoldsWhatTheInsertsGrew) {
    IndexShape loaded = GetParam().shape;
    loaded.name += "Loaded";
    table.AddIndex(loaded);
    ExpectSameOrder(table.IndexOrder(loaded.name), table.IndexOrder(Name()), "loaded against grown");
    table.CheckIntegrity(loaded.name);
    EXPECT_GE(table.Depth(loaded.name), GetParam().minDepth - 1);

    std::mt19937 rng(816);
    std::vector<TZODRecordID> ids = table.IDs();
    std::shuffle(ids.begin(), ids.end(), rng);
    for (std::size_t i = 0; i < ids.size() / 5; ++i)
        table.Update(ids[i], RandomRow(rng, kRows + static_cast<int32_t>(i)));
    for (std::size_t i = ids.size() / 5; i < ids.size() / 2; ++i) table.Delete(ids[i]);
    for (int32_t i = 0; i < kRows / 4; ++i) table.Insert(RandomRow(rng, 2 * kRows + i));
    ExpectSameOrder(table.IndexOrder(loaded.name), table.ModelOrder(loaded.name), "loaded after changes");
    ExpectSameOrder(table.IndexOrder(Name()), table.ModelOrder(Name()), "grown after changes");
    table.CheckIntegrity(loaded.name);
}

// Indexes on one number column added to a filled table sort by the
// numbers and record IDs alone (NULLs, many equal values, descending).
TEST(RecordIndexLoadTest, IndexesOnOneNumberColumnFollowTheModel) {
    IndexTable table;
    table.Create({});
    std::mt19937 rng(4242);
    for (int32_t i = 0; i < 3000; ++i) table.Insert(RandomRow(rng, 1500 - i));
    const IndexShape shapes[] = {
        {"ByAmount", {{ixAmount}}},
        {"ByAmountDesc", {{ixAmount, 1000, true}}},
        {"ByID", {{zod::testing::ixID}}, true},
    };
    for (const IndexShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        table.AddIndex(shape);
        ExpectSameOrder(table.IndexOrder(shape.name), table.ModelOrder(shape.name), "loaded");
        table.CheckIntegrity(shape.name);
    }
}

TEST_P(RecordIndexModelTest, RecordNumbersAndOrdinalsNameModelPositions) {
    TZODBTreeRecordIndex& index = table.Index(Name());
    const std::vector<TZODRecordID> model = table.ModelOrder(Name());
    const auto count = static_cast<int64_t>(model.size());
    // Every 37th record and both ends: GetRecNo walks the leaves to the left.
    for (int64_t recNo = 1; recNo <= count; recNo = recNo == count ? count + 1 : std::min(recNo + 37, count)) {
        const TZODRecordID& id = model[static_cast<std::size_t>(recNo - 1)];
        const std::vector<uint8_t> buffer = table.Buffer(table.Row(id));
        EXPECT_EQ(index.GetRecNo(table.SessionID(), id, buffer.data()), recNo);
        TZODRecordID found;
        index.SetRecNo(table.SessionID(), found, recNo);
        EXPECT_EQ(found.PageNo(), id.PageNo()) << "record number " << recNo;
    }
    ExpectZODError([&] {
        TZODRecordID found;
        index.SetRecNo(table.SessionID(), found, count + 1);
    }, kErrIndexRecNoBeyond, EngineMessage("Cannot set RecNo greater than RecordCount", kErrIndexRecNoBeyond));

    // Each position survives the trip through its ordinal, which carries
    // item numbers only.
    const int32_t radix = index.GetKeyPathRadix();
    TZODKeyPath path;
    ASSERT_TRUE(index.First(table.SessionID(), path));
    std::size_t i = 0;
    int64_t previous = 0;
    do {
        const int64_t ordinal = path.ToOrdinal(radix);
        EXPECT_GT(ordinal, previous);
        previous = ordinal;
        TZODKeyPath items;
        items.FromOrdinal(ordinal, radix);
        TZODRecordID id;
        index.GetRecordIDByKeyPath(table.SessionID(), items, id);
        ASSERT_LT(i, model.size());
        EXPECT_EQ(id.PageNo(), model[i].PageNo()) << "entry " << i;
        ++i;
    } while (index.Next(table.SessionID(), path));
    EXPECT_EQ(i, model.size());
}

TEST_P(RecordIndexModelTest, CursorsStepAlongTheIndexThroughTheTableLayer) {
    const std::vector<TZODRecordID> model = table.ModelOrder(Name());
    ExpectSameOrder(table.CursorSteps(Name(), true), model, "cursor next");
    ExpectSameOrder(table.CursorSteps(Name(), false), std::vector<TZODRecordID>(model.rbegin(), model.rend()),
                    "cursor prior");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordIndexModelTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace btree_record_index_test
} // namespace zod

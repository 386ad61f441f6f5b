// Record keys in a real B-tree on memory pages: a few hundred random
// records (many sharing long name prefixes, NULLs, NO_CASE codes, equal
// keys) go in through the key reference, half of them come out again, and
// after each phase the leaves read in order must match a sort of the same
// rows by a model of the index's rules written here from the values
// (NULL first, direction, case, then the record ID).
#include "engine/storage/table/record_key_ref.h"

#include "engine/storage/btree/btree_page.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "tests/engine/storage/table/record_key_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace record_key_btree_test {
namespace {

using zod::testing::Bytes;
using zod::testing::Column;
using zod::testing::FakeRecordManager;
using zod::testing::FixtureTable;
using zod::testing::MakeIndex;
using zod::testing::Row;

constexpr int32_t kSession = 0;

// What a column of the model orders by.
enum class Value { Name, Big, Code, Amount, ID };

struct ModelColumn {
    Value value;
    bool descending = false;
};

struct Config {
    const char* name;
    std::vector<Column> index;
    std::vector<ModelColumn> model;
    int32_t records;
    // Some equal prefixes are resolved by reading records (the random names
    // share enough characters for the index's prefix).
    bool resolvesPrefixes = true;
};

void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

// Names are upper-case letters only, so that the collation orders them as
// plain strings; codes mix cases and compare as their upper-case forms.
struct ModelRow {
    Row row;
    std::string big; // "" when the name is NULL
    int32_t slot = 0;
};

int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

template <typename T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0); // NULL first
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

std::optional<std::string> Upper(const std::optional<std::string>& s) {
    if (!s) return s;
    std::string u = *s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

int CompareModel(const std::vector<ModelColumn>& columns, const ModelRow& a, const ModelRow& b) {
    for (const ModelColumn& column : columns) {
        int c = 0;
        switch (column.value) {
        case Value::Name: c = CompareOptional(a.row.name, b.row.name); break;
        case Value::Big: c = CompareOptional(a.row.name ? std::optional(a.big) : std::nullopt,
                                             b.row.name ? std::optional(b.big) : std::nullopt); break;
        case Value::Code: c = CompareOptional(Upper(a.row.code), Upper(b.row.code)); break;
        case Value::Amount: c = CompareOptional(a.row.amount, b.row.amount); break;
        case Value::ID: c = CompareOptional(a.row.id, b.row.id); break;
        }
        if (c != 0) return Sign(column.descending ? -c : c);
    }
    return a.slot < b.slot ? -1 : (a.slot > b.slot ? 1 : 0);
}

class RecordKeyTree : public ::testing::TestWithParam<Config> {
protected:
    RecordKeyTree() {
        table.Add("Big", adtString, 1100);
        table.fields.CalculateOffsets();
    }

    ModelRow RandomRow(std::mt19937& random) {
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        static const char* const kPrefixes[] = {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTUV",
                                                "MNOP"};
        ModelRow m;
        if (pick(10) != 0) {
            std::string name = kPrefixes[pick(4)];
            for (int n = pick(9); n > 0; --n) name += static_cast<char>('A' + pick(3));
            name.resize(std::min<std::size_t>(name.size(), 30));
            m.row.name = name;
            m.big = std::string(990, 'M') + name;
        }
        if (pick(10) != 0) {
            std::string code;
            for (int n = 1 + pick(3); n > 0; --n) code += "aAbB"[pick(4)];
            m.row.code = code;
        }
        static const double kAmounts[] = {-1.5, 0.0, 2.25, 7.0};
        if (pick(8) != 0) m.row.amount = kAmounts[pick(4)];
        m.row.id = pick(10) - 3;
        return m;
    }

    Bytes BufferOf(const ModelRow& m) const {
        Bytes buffer = table.Buffer(m.row);
        TZODVariant big;
        if (m.row.name) big.SetAsString(m.big);
        const int32_t bigNo = table.fields.Count() - 1;
        WriteRecordField(table.fields.GetFieldDef(bigNo), bigNo, buffer.data(), big);
        return buffer;
    }

    // The record slots of the leaf entries, left to right.
    std::vector<int32_t> Walk() {
        TZODKeyPath path;
        TZODBTreePage root(&pages, &ref);
        root.Open(kSession, rootPageNo);
        std::vector<int32_t> slots;
        if (!root.First(kSession, path)) return slots;
        root.Release();
        for (int32_t pageNo = path.Entry(path.Count() - 1).PageNo; pageNo != -1;) {
            TZODBTreePage leaf(&pages, &ref);
            leaf.Open(kSession, pageNo);
            for (int32_t i = 0; i < leaf.ItemCount(); ++i) slots.push_back(LoadLE<int32_t>(leaf.ItemData(i)));
            pageNo = leaf.RightPageNo();
        }
        return slots;
    }

    std::vector<int32_t> ModelOrder(const std::vector<ModelRow>& rows) const {
        std::vector<const ModelRow*> sorted;
        for (const ModelRow& r : rows) sorted.push_back(&r);
        std::sort(sorted.begin(), sorted.end(), [&](const ModelRow* a, const ModelRow* b) {
            return CompareModel(GetParam().model, *a, *b) < 0;
        });
        std::vector<int32_t> slots;
        for (const ModelRow* r : sorted) slots.push_back(r->slot);
        return slots;
    }

    FixtureTable table;
    TZODMemoryPageManager pages;
    TZODRecordKeyRef ref;
    int32_t rootPageNo = -1;
};

TEST_P(RecordKeyTree, InOrderWalkMatchesTheModel) {
    const Config& config = GetParam();
    FakeRecordManager records(table.fields.GetRecordBufferSize());
    ref.Init(*MakeIndex(config.index), &table.fields, &records);
    {
        TZODBTreePage root(&pages, &ref);
        root.AddNew(kSession);
        root.InitRoot();
        root.MarkModified();
        rootPageNo = root.PageNo();
    }
    pages.ApplyChanges(kSession);

    std::mt19937 random(20261212);
    std::vector<ModelRow> rows;
    std::vector<Bytes> buffers;
    Bytes key(static_cast<std::size_t>(ref.KeySize));
    for (int32_t n = 0; n < config.records; ++n) {
        ModelRow m = RandomRow(random);
        buffers.push_back(BufferOf(m));
        const TZODRecordID id = records.Add(buffers.back());
        m.slot = id.PageNo();
        rows.push_back(m);
        ref.BuildKey(buffers.back().data(), key.data());
        TZODKeyPath path;
        TZODBTreePage root(&pages, &ref);
        root.Open(kSession, rootPageNo);
        root.Insert(kSession, key.data(), id.Bytes.data(), path);
        root.Release();
        pages.ApplyChanges(kSession);
    }
    if (config.resolvesPrefixes) {
        EXPECT_GT(records.reads, 0) << "no equal prefix was resolved through the records";
    }
    {
        TZODBTreePage root(&pages, &ref);
        root.Open(kSession, rootPageNo);
        TZODKeyPath path;
        root.CheckIntegrity(kSession, path);
    }
    EXPECT_EQ(Walk(), ModelOrder(rows));

    // Every other record leaves the tree, found by its key and ID.
    std::vector<ModelRow> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % 2 == 1) {
            kept.push_back(rows[i]);
            continue;
        }
        ref.BuildKey(buffers[i].data(), key.data());
        const TZODRecordID id = TZODRecordID::Make(rows[i].slot, 0);
        TZODKeyPath path;
        TZODBTreePage root(&pages, &ref);
        root.Open(kSession, rootPageNo);
        ASSERT_TRUE(root.Delete(kSession, key.data(), id.Bytes.data(), path)) << "row " << i;
        root.Release();
        pages.ApplyChanges(kSession);
    }
    EXPECT_EQ(Walk(), ModelOrder(kept));
}

const Config kConfigs[] = {
    {"NameCodeAmount",
     {{"Name"}, {"Code", 20, true, true}, {"Amount"}},
     {{Value::Name}, {Value::Code, true}, {Value::Amount}},
     400},
    {"NameDescendingID", {{"Name", 20, true}, {"ID"}}, {{Value::Name, true}, {Value::ID}}, 400},
    {"AmountDescendingNameCode",
     {{"Amount", 20, true}, {"Name", 19}, {"Code", 2, false, true}},
     {{Value::Amount, true}, {Value::Name}, {Value::Code}},
     400},
    // A prefix of 29 of the name's 30 characters: the stored and the full
    // key have the same size although the name is cut, yet equal stored
    // names must not be taken for equal values when the tree is checked.
    {"NameCutBeforeItsLastCharacter", {{"Name", 29}, {"ID"}}, {{Value::Name}, {Value::ID}}, 400, false},
    // Whole texts and numbers only (no column cut, no record read): the
    // comparisons that never take the general column loop, many pages deep,
    // with ties on the first columns.
    {"WholeCodeNameDescendingID",
     {{"Code", 20, false, true}, {"Name", 31}, {"ID", 20, true}},
     {{Value::Code}, {Value::Name}, {Value::ID, true}},
     600,
     false},
    {"IDThenWholeName", {{"ID"}, {"Name", 31}}, {{Value::ID}, {Value::Name}}, 600, false},
    // Keys of the largest size taken: four entries to a leaf, a deep tree.
    {"LargestKeys", {{"Big", 995}, {"ID"}}, {{Value::Big}, {Value::ID}}, 300},
};

INSTANTIATE_TEST_SUITE_P(Indexes, RecordKeyTree, ::testing::ValuesIn(kConfigs),
                         [](const ::testing::TestParamInfo<Config>& info) { return std::string(info.param.name); });

} // namespace
} // namespace record_key_btree_test
} // namespace zod

// Seeks of every condition type, both ways, in B-trees whose keys keep only
// a prefix of their text, as the record indexes keep long text columns:
// hundreds of entries share one full prefix, so that their stored bytes tie
// with each other, with the separators and with the sought key, and only
// the full values, read from records, order them. Every seek is checked
// against a sorted vector of the full values over a one-page tree, a tree
// of several levels and the same tree after half of its entries went
// (merges leave separators below their children's first entries), and the
// records a seek reads show that it stays a descent: none where the key's
// prefix ties with no stored one, a few binary searches where it does.
#include "engine/storage/btree/key_path_stepping.h"
#include "tests/engine/storage/btree/btree_test_support.h"
#include "tests/engine/storage/btree/condition_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_truncated_key_seek_test {
namespace {

constexpr int32_t kSession = 0;

// The full values of a key: a text and a number.
struct TextRow {
    std::string text;
    int32_t number = 0;
};

int Sign(int c) { return (c > 0) - (c < 0); }

// The full order of two rows over their first `columns` columns (1: the
// text, 2: the text, then the number).
int CompareRows(const TextRow& a, const TextRow& b, int32_t columns) {
    const int c = Sign(a.text.compare(b.text));
    if (c != 0 || columns < 2) return c;
    return (a.number > b.number) - (a.number < b.number);
}

// Keys of two columns, as a record key lays out a truncated text column and
// a number: the text's first kPrefix bytes (zero-padded), a 2-byte zero
// tail, the number (int32), then zeros up to 250 bytes, so that a page
// holds about fifteen entries. Leaf payloads are 6-byte record IDs whose
// page number indexes `records`. Stored keys compare by the prefix; when
// two prefixes are equal, CompareKeys behaves as the record key reference
// does: without useRecords the keys tie; with recordID2 and a first text
// that fills the prefix, the full rows decide (key1's row is recordID1's,
// else `current`, as a key built from a record buffer); otherwise the
// number follows. Every row read through a record ID counts in `reads`.
class PrefixKeyRef final : public TZODBTreeKeyRef {
public:
    static constexpr int32_t kPrefix = 4;
    static constexpr int32_t kNumberOffset = kPrefix + 2;

    PrefixKeyRef() {
        KeySize = 250;
        FullKeySize = 400;
        DataSize = 6;
        SetColumnCount(2);
        ColumnCount = 2;
        Columns[0].KeyColumnSize = kPrefix + 2;
        Columns[0].TailSize = 2;
        Columns[1].KeyOffset = kNumberOffset;
        Columns[1].KeyColumnSize = 4;
    }

    // The stored key of `row`, which becomes the current row.
    std::vector<uint8_t> BuildKey(const TextRow& row) {
        std::vector<uint8_t> key(static_cast<std::size_t>(KeySize), 0);
        std::copy_n(row.text.begin(), std::min<std::size_t>(row.text.size(), kPrefix), key.begin());
        StoreLE<int32_t>(key.data() + kNumberOffset, row.number);
        current = row;
        return key;
    }

    int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t, const uint8_t* recordID1,
                    const uint8_t* recordID2) override {
        const int c = Sign(std::memcmp(key1, key2, kPrefix));
        if (c != 0 || !useRecords) return c;
        if (recordID2 != nullptr && key1[kPrefix - 1] != 0) {
            const TextRow row1 = recordID1 != nullptr ? Read(recordID1) : current;
            return CompareRows(row1, Read(recordID2), ColumnCount);
        }
        if (ColumnCount < 2) return 0;
        const int32_t a = LoadLE<int32_t>(key1 + kNumberOffset);
        const int32_t b = LoadLE<int32_t>(key2 + kNumberOffset);
        return (a > b) - (a < b);
    }
    int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) override {
        return CompareKeys(key1, key2, false, -1, nullptr, nullptr);
    }

    std::vector<TextRow> records;
    TextRow current;
    int64_t reads = 0;

private:
    const TextRow& Read(const uint8_t* recordID) {
        ++reads;
        return records.at(static_cast<std::size_t>(LoadLE<int32_t>(recordID)));
    }
};

struct Entry {
    TextRow row;
    int32_t recordNo = 0;
};

// Texts of the rows: most share the full prefix "PREF" (the prefix alone or
// with a tail of a and b), the rest have other prefixes or are too short to
// fill one. Numbers 0 .. 3 repeat, so that whole keys repeat too.
TextRow RandomRow(std::mt19937& random) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto tail = [&](int longest) {
        std::string text;
        for (int n = pick(longest + 1); n > 0; --n) text += "ab"[pick(2)];
        return text;
    };
    static const char* const kShort[] = {"P", "PR", "PRE", "A"};
    TextRow row;
    const int kind = pick(10);
    if (kind < 7)
        row.text = "PREF" + tail(3);
    else if (kind == 7)
        row.text = "PRED" + tail(2);
    else if (kind == 8)
        row.text = "PRF" + tail(2);
    else
        row.text = kShort[pick(4)];
    row.number = pick(4);
    return row;
}

// Sought keys: present and absent texts around and inside the shared
// prefix, with numbers below, among and above the stored ones.
std::vector<TextRow> SoughtKeys() {
    static const char* const kTexts[] = {"", "A", "PR", "PRD", "PRE", "PREC", "PRED", "PREDb", "PREE", "PREF", "PREFa",
                                         "PREFab", "PREFb", "PREFba", "PREFbbb", "PREFbbbb", "PREFc", "PREFzz", "PREG",
                                         "PRF", "PRFa", "Q"};
    std::vector<TextRow> keys;
    for (const char* text : kTexts)
        for (int32_t number : {-1, 0, 2, 4}) keys.push_back({text, number});
    return keys;
}

class TruncatedKeySeekTest : public ::testing::Test {
protected:
    TruncatedKeySeekTest() {
        TZODBTreePage root(&pages_, &keyRef_);
        root.AddNew(kSession);
        root.InitRoot();
        root.MarkModified();
        rootPageNo_ = root.PageNo();
        root.Release();
        pages_.ApplyChanges(kSession);
    }

    void Insert(const TextRow& row) {
        const auto recordNo = static_cast<int32_t>(keyRef_.records.size());
        keyRef_.records.push_back(row);
        const std::vector<uint8_t> key = keyRef_.BuildKey(row);
        TZODKeyPath path;
        Root()->Insert(kSession, key.data(), MakeRecordID(recordNo, 0).data(), path);
        pages_.ApplyChanges(kSession);
        const Entry entry{row, recordNo};
        model_.insert(std::upper_bound(model_.begin(), model_.end(), entry, ModelLess), entry);
    }

    void InsertRandomRows(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Insert(RandomRow(random_));
    }

    // Deletes every other entry of the model, in a shuffled order.
    void DeleteHalf() {
        std::vector<Entry> doomed;
        for (std::size_t i = 0; i < model_.size(); i += 2) doomed.push_back(model_[i]);
        std::shuffle(doomed.begin(), doomed.end(), random_);
        for (const Entry& entry : doomed) {
            const std::vector<uint8_t> key = keyRef_.BuildKey(entry.row);
            TZODKeyPath path;
            ASSERT_TRUE(Root()->Delete(kSession, key.data(), MakeRecordID(entry.recordNo, 0).data(), path))
                << entry.row.text << " " << entry.row.number;
            pages_.ApplyChanges(kSession);
            model_.erase(std::find_if(model_.begin(), model_.end(),
                                      [&](const Entry& e) { return e.recordNo == entry.recordNo; }));
        }
    }

    std::unique_ptr<TZODBTreePage> Root() {
        auto root = std::make_unique<TZODBTreePage>(&pages_, &keyRef_);
        root->Open(kSession, rootPageNo_);
        return root;
    }

    int32_t Depth() {
        TZODKeyPath path;
        return Root()->First(kSession, path) ? path.Count() : 0;
    }

    // Seeks `key` over its first `columns` columns; answers whether an entry
    // was found, with its path in `path`.
    bool Seek(bool forward, const TextRow& key, TZODConditionType mode, int32_t columns, TZODKeyPath& path) {
        const std::vector<uint8_t> stored = keyRef_.BuildKey(key);
        keyRef_.ColumnCount = columns;
        path.Clear();
        const bool found = Root()->Seek(kSession, forward, stored.data(), mode, path);
        keyRef_.ColumnCount = 2;
        return found;
    }

    // The position in the model of the first (forward) or last entry that
    // satisfies the condition by the full values; -1 when none does.
    int64_t Expected(bool forward, const TextRow& key, TZODConditionType mode, int32_t columns) const {
        int64_t answer = -1;
        for (std::size_t i = 0; i < model_.size(); ++i) {
            if (!ConditionHolds(mode, CompareRows(model_[i].row, key, columns))) continue;
            answer = static_cast<int64_t>(i);
            if (forward) break;
        }
        return answer;
    }

    int32_t RecordAt(const TZODKeyPath& path) {
        std::vector<uint8_t> recordID(6);
        ReadKeyPathEntry(pages_, keyRef_, kSession, path, nullptr, recordID.data(), 1);
        return LoadLE<int32_t>(recordID.data());
    }

    // Every sought key with every condition, both ways, over one and two
    // columns: the entry found is the model's, and its path steps on to the
    // model's next entry in the direction of the seek.
    void ExpectSeeksAgreeWithTheModel() {
        TZODKeyPath root;
        ASSERT_NO_THROW(Root()->CheckIntegrity(kSession, root));
        for (const TextRow& key : SoughtKeys()) {
            for (int32_t columns : {1, 2}) {
                for (int m = ctNone; m <= ctGreaterOrEqual; ++m) {
                    const auto mode = static_cast<TZODConditionType>(m);
                    for (bool forward : {true, false}) {
                        SCOPED_TRACE("'" + key.text + "' " + std::to_string(key.number) + " over " +
                                     std::to_string(columns) + " columns, " + ConditionName(mode) +
                                     (forward ? " forward" : " backward"));
                        ExpectSeek(forward, key, mode, columns);
                        if (::testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }

    void ExpectSeek(bool forward, const TextRow& key, TZODConditionType mode, int32_t columns) {
        const int64_t expected = Expected(forward, key, mode, columns);
        TZODKeyPath path;
        const bool found = Seek(forward, key, mode, columns, path);
        ASSERT_EQ(found, expected >= 0);
        if (!found) return;
        const Entry& entry = model_[static_cast<std::size_t>(expected)];
        ASSERT_EQ(RecordAt(path), entry.recordNo) << "found '" << keyRef_.records[RecordAt(path)].text << "', "
                                                  << "expected '" << entry.row.text << "'";
        const int64_t next = expected + (forward ? 1 : -1);
        const bool stepped = StepKeyPath(pages_, keyRef_, kSession, path, forward, 1, 2);
        ASSERT_EQ(stepped, next >= 0 && next < static_cast<int64_t>(model_.size()));
        if (stepped) {
            EXPECT_EQ(RecordAt(path), model_[static_cast<std::size_t>(next)].recordNo) << "after a step";
        }
    }

    static bool ModelLess(const Entry& a, const Entry& b) {
        const int c = CompareRows(a.row, b.row, 2);
        return c != 0 ? c < 0 : a.recordNo < b.recordNo;
    }

    PrefixKeyRef keyRef_;
    TZODMemoryPageManager pages_;
    int32_t rootPageNo_ = -1;
    std::vector<Entry> model_;
    std::mt19937 random_{20250611};
};

TEST_F(TruncatedKeySeekTest, SeeksFindTheEntryTheFullValuesOrderFirst) {
    // One leaf: the equal entries of a condition are bounded on the page.
    InsertRandomRows(12);
    ASSERT_EQ(Depth(), 1);
    ExpectSeeksAgreeWithTheModel();
    // Several levels: separators tie with the key by their stored bytes.
    InsertRandomRows(1800);
    ASSERT_GE(Depth(), 3);
    const auto shared = std::count_if(model_.begin(), model_.end(),
                                      [](const Entry& e) { return e.row.text.rfind("PREF", 0) == 0; });
    ASSERT_GE(shared, 1000) << "entries sharing the full prefix";
    ExpectSeeksAgreeWithTheModel();
    // After merges, separators may lie below the first entries they lead to.
    DeleteHalf();
    ASSERT_GE(Depth(), 3);
    ExpectSeeksAgreeWithTheModel();
}

TEST_F(TruncatedKeySeekTest, SeeksReadRecordsOnlyWhereStoredPrefixesTie) {
    InsertRandomRows(1800);
    const int32_t depth = Depth();
    ASSERT_GE(depth, 3);
    int64_t most = 0;
    for (const TextRow& key : SoughtKeys()) {
        const std::string prefix = key.text.substr(0, PrefixKeyRef::kPrefix);
        const bool tied = std::any_of(model_.begin(), model_.end(), [&](const Entry& e) {
            return e.row.text.substr(0, PrefixKeyRef::kPrefix) == prefix;
        });
        for (int m = ctEqual; m <= ctGreaterOrEqual; ++m) {
            const auto mode = static_cast<TZODConditionType>(m);
            for (bool forward : {true, false}) {
                SCOPED_TRACE("'" + key.text + "' " + ConditionName(mode) + (forward ? " forward" : " backward"));
                keyRef_.reads = 0;
                TZODKeyPath path;
                Seek(forward, key, mode, 2, path);
                if (!tied) {
                    EXPECT_EQ(keyRef_.reads, 0) << "no stored prefix ties with the key";
                }
                most = std::max(most, keyRef_.reads);
            }
        }
    }
    // A walk over the run of "PREF" entries would read one record for each
    // of its leaves at least (more than a hundred); binary searches on each
    // level read a few.
    EXPECT_LE(most, 12 * depth);
}

} // namespace
} // namespace btree_truncated_key_seek_test
} // namespace zod::testing

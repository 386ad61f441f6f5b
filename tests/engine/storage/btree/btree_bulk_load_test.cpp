// Bottom-up loading of sorted entries into an empty tree: the loaded tree
// holds the entries a tree grown by inserts holds, in the same order, on
// pages that pass the byte-level structure check; where the grown tree's
// pages are full or halved (a root leaf, one root split) the two trees are
// the same bytes; inserts and deletes go on over a loaded tree as over a
// grown one; and the refusals of the grown tree are the loader's.
#include "engine/storage/btree/btree_bulk_load.h"

#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "tests/engine/storage/btree/btree_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zod::testing {
namespace btree_bulk_load_test {
namespace {

// One entry: key bytes followed by the payload, as the loader takes it.
using Entry = std::vector<uint8_t>;

// `count` entries of `keySize`-byte keys in tree order: numbers 10, 20, 30
// ... each repeated `repeats` times with ascending record IDs, and a text
// after the number when the key has room.
std::vector<Entry> SortedEntries(int32_t keySize, int32_t count, int32_t repeats = 1) {
    std::vector<Entry> entries;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t number = 10 * (i / repeats + 1);
        Entry entry = MakeKey(keySize, number, "k" + std::to_string(number));
        const std::vector<uint8_t> id = MakeRecordID(i, static_cast<uint16_t>(i % 7));
        entry.insert(entry.end(), id.begin(), id.end());
        entries.push_back(std::move(entry));
    }
    return entries;
}

Entry KeyOf(const Entry& entry, int32_t keySize) { return {entry.begin(), entry.begin() + keySize}; }
Entry DataOf(const Entry& entry, int32_t keySize) { return {entry.begin() + keySize, entry.end()}; }

void Load(TestTree& tree, const std::vector<Entry>& entries) {
    std::vector<const uint8_t*> pointers;
    for (const Entry& entry : entries) pointers.push_back(entry.data());
    {
        auto root = tree.OpenRoot();
        LoadSortedEntries(*root, TestTree::kSession, pointers);
    }
    tree.pages->ApplyChanges(TestTree::kSession);
}

// Every leaf entry (key and payload) in order, after the structure check.
std::vector<Entry> Leaves(TestTree& tree) {
    std::vector<Entry> entries;
    const int32_t keySize = tree.keyRef.KeySize;
    const int32_t dataSize = tree.keyRef.DataSize;
    CheckTreeStructure(tree, [&](const uint8_t* key, const uint8_t* data) {
        Entry entry(key, key + keySize);
        entry.insert(entry.end(), data, data + dataSize);
        entries.push_back(std::move(entry));
    });
    tree.CheckIntegrity();
    return entries;
}

struct LoadCase {
    const char* what;
    int32_t keySize;
    int32_t count;
    int32_t repeats;
    bool headeredPages; // 40-byte page headers as in database files
};

TEST(BTreeBulkLoad, ALoadedTreeHoldsWhatInsertsGiveAndTakesFurtherChanges) {
    // With 6-byte payloads a leaf holds (4096 - 18) / (K + 6) entries and
    // an inner page (4096 - 18) / (K + 4): 407 and 509 for K = 4, 19 and
    // 19 for K = 200, 7 and 7 for K = 600 (4056-byte areas: 6 and 6).
    const LoadCase cases[] = {
        {"no entry", 4, 0, 1, false},
        {"one entry", 4, 1, 1, false},
        {"a full root leaf", 4, 407, 1, false},
        {"one entry more than a leaf", 4, 408, 1, false},
        {"two levels", 4, 20000, 1, false},
        {"three levels", 200, 1000, 1, false},
        {"four levels", 200, 10000, 1, false},
        {"runs of equal keys across leaves", 200, 3000, 45, false},
        {"large keys, few to a page", 600, 2000, 3, false},
        {"pages behind a page header", 600, 2000, 1, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto pagesFor = [&]() -> std::unique_ptr<TZODPageManager> {
            if (c.headeredPages) return std::make_unique<HeaderedPageManager>();
            return std::make_unique<TZODMemoryPageManager>();
        };
        const std::vector<Entry> sorted = SortedEntries(c.keySize, c.count, c.repeats);
        TestTree grown(c.keySize, pagesFor());
        grown.applyEachChange = false;
        std::vector<Entry> shuffled = sorted;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(c.count));
        for (const Entry& entry : shuffled) grown.Insert(KeyOf(entry, c.keySize), DataOf(entry, c.keySize));
        grown.pages->ApplyChanges(TestTree::kSession);
        TestTree loaded(c.keySize, pagesFor());
        Load(loaded, sorted);

        const std::vector<Entry> entries = Leaves(loaded);
        EXPECT_EQ(entries, sorted);
        EXPECT_EQ(entries, Leaves(grown));

        // The same changes to both: every third entry goes, new ones come
        // between and beyond the old keys.
        for (TestTree* tree : {&grown, &loaded}) {
            tree->applyEachChange = false;
            for (std::size_t i = 0; i < sorted.size(); i += 3)
                EXPECT_TRUE(tree->Delete(KeyOf(sorted[i], c.keySize), DataOf(sorted[i], c.keySize)));
            for (int32_t i = 0; i < c.count / 2 + 5; ++i)
                tree->Insert(MakeKey(c.keySize, 5 + 20 * i, "new"), MakeRecordID(1000000 + i, 0));
            tree->pages->ApplyChanges(TestTree::kSession);
        }
        EXPECT_EQ(Leaves(loaded), Leaves(grown));
    }
}

// The stored bytes of every page of a memory page manager.
std::vector<std::vector<uint8_t>> StoredPages(TestTree& tree) {
    auto& pages = static_cast<TZODMemoryPageManager&>(*tree.pages);
    std::vector<std::vector<uint8_t>> stored;
    for (int32_t pageNo = 0; pageNo < pages.PageBufferCount(); ++pageNo) {
        const uint8_t* buffer = pages.PageBuffer(pageNo);
        stored.emplace_back(buffer, buffer + TZODMemoryPageManager::MemoryPageSize);
    }
    return stored;
}

TEST(BTreeBulkLoad, WhereInsertsFillOrHalvePagesTheLoadedTreeIsTheSameBytes) {
    // Ascending inserts fill the root leaf (407 entries of 4-byte keys),
    // and the next one splits it into halves under an inner root: the
    // pages the loader writes for those counts.
    for (const int32_t count : {3, 407, 408, 1500}) {
        SCOPED_TRACE(count);
        const std::vector<Entry> sorted = SortedEntries(4, count);
        TestTree grown(4);
        for (const Entry& entry : sorted) grown.Insert(KeyOf(entry, 4), DataOf(entry, 4));
        TestTree loaded(4);
        Load(loaded, sorted);
        if (count <= 408) {
            EXPECT_EQ(StoredPages(loaded), StoredPages(grown));
        } else {
            // Past one split the grown leaves are halves, the loaded ones
            // full: the same entries on fewer pages.
            EXPECT_EQ(Leaves(loaded), Leaves(grown));
            EXPECT_LT(CheckTreeStructure(loaded).pageCount, CheckTreeStructure(grown).pageCount);
        }
    }
}

TEST(BTreeBulkLoad, RefusesWhatTheGrownTreeRefuses) {
    // A root that holds an entry is no empty tree.
    TestTree filled(4);
    filled.Insert(MakeKey(4, 1), MakeRecordID(1, 0));
    const std::vector<Entry> entries = SortedEntries(4, 2);
    EngineError(kErrBTreePageDamaged, [&] { Load(filled, entries); });

    // Keys so large that an inner page cannot hold two: the second insert
    // fails at the root split, the loader at once.
    constexpr int32_t kHuge = 2100;
    const std::vector<Entry> huge = SortedEntries(kHuge, 2);
    TestTree grown(kHuge);
    grown.Insert(KeyOf(huge[0], kHuge), DataOf(huge[0], kHuge));
    EngineError(kErrBTreeInsertIntoLeaf, [&] { grown.Insert(KeyOf(huge[1], kHuge), DataOf(huge[1], kHuge)); });
    TestTree loaded(kHuge);
    EngineError(kErrBTreeInsertIntoLeaf, [&] { Load(loaded, huge); });
    // One such key fits the root leaf.
    TestTree single(kHuge);
    Load(single, {huge[0]});
    EXPECT_EQ(Leaves(single), std::vector<Entry>{huge[0]});
}

} // namespace
} // namespace btree_bulk_load_test
} // namespace zod::testing

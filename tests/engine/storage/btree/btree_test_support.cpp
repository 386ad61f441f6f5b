// The structural check and the headered page manager of the B-tree tests
// (see btree_test_support.h).
#include "tests/engine/storage/btree/btree_test_support.h"

#include <algorithm>
#include <cstring>

namespace zod::testing {
namespace btree_test_support {
namespace {

// Walks the tree depth first from the root, checks each page's header before its entries, and
// records the visited pages level by level. When the walk succeeds, a second pass compares the
// sibling links with that record, so the walk has to come first. The first broken rule sets a flag
// that ends both passes. ReadIntegerTree runs this check while collecting entries, and
// ExpectSameIntegerTree does so for two trees and compares them with a model. The page manager at
// the end keeps byte copies of pages in vectors indexed by page number.
class StructureChecker {
public:
    StructureChecker(TestTree& tree, const EntryVisitor& visit)
        : tree_(tree), visit_(visit), keySize_(tree.keyRef.KeySize), dataSize_(tree.keyRef.DataSize) {}

    // The chain check is skipped after a failure because levels_ may then be incomplete. The
    // returned shape is still filled in, but covers just the pages reached before the failure.
    TreeShape Run() {
        Visit(tree_.rootPageNo, 0, nullptr, nullptr);
        if (!failed_) CheckChains();
        for (const auto& level : levels_) shape_.pageCount += static_cast<int32_t>(level.size());
        shape_.depth = static_cast<int32_t>(levels_.size());
        return std::move(shape_);
    }

private:
    // ADD_FAILURE does not leave the function, so callers go on until they look at failed_. Later
    // calls report nothing, which keeps follow-up errors out of the output.
    bool Fail(int32_t pageNo, const std::string& what) {
        if (!failed_) ADD_FAILURE() << "page " << pageNo << ": " << what;
        failed_ = true;
        return false;
    }

    int Compare(const uint8_t* a, const uint8_t* b) {
        return tree_.keyRef.CompareKeys(a, b, false, -1, nullptr, nullptr);
    }

    // Checks the subtree of `pageNo` at `depth`; copies the first and last
    // key of the subtree (KeySize bytes each) to `first` / `last` when it
    // has entries and they are not nullptr.
    void Visit(int32_t pageNo, int32_t depth, uint8_t* first, uint8_t* last) {
        if (failed_) return;
        if (depth > 31) {
            Fail(pageNo, "tree deeper than 32 levels");
            return;
        }
        auto view = tree_.View(pageNo);
        TZODBTreePage& page = *view;
        const bool isRoot = pageNo == tree_.rootPageNo;
        // Children are visited left to right, so each level lists its pages in sibling order,
        // which CheckChains relies on.
        if (levels_.size() <= static_cast<std::size_t>(depth)) levels_.resize(static_cast<std::size_t>(depth) + 1);
        levels_[static_cast<std::size_t>(depth)].push_back(pageNo);

        if (page.IsRoot() != isRoot) Fail(pageNo, "IsRoot flag wrong");
        if (page.KeySize() != keySize_) Fail(pageNo, "KeySize differs from the key reference");
        if (page.ExtensionSize() != 0 || page.DataArea()[11] != 0) Fail(pageNo, "reserved header bytes not zero");
        if (!isRoot && page.RootMark() != 0) Fail(pageNo, "root mark on a page that is not the root");
        const int32_t count = page.ItemCount();
        const int32_t size = page.ItemSize();
        const int32_t dataSize = page.DataSize();
        if (count * size + page.HeaderSize() > dataSize) Fail(pageNo, "page overfull");
        if (!isRoot && count == 0) Fail(pageNo, "page that is not the root holds no entry");
        if (isRoot && !page.IsLeaf() && count == 0) Fail(pageNo, "inner root without entries");
        const uint8_t* tail = page.DataArea() + page.HeaderSize() + count * size;
        const uint8_t* end = page.DataArea() + dataSize;
        // On an overfull page tail lies beyond end, and the comparison keeps the scan from
        // running.
        if (tail < end && std::any_of(tail, end, [](uint8_t b) { return b != 0; }))
            Fail(pageNo, "bytes behind the last entry are not zero");
        // The header checks above do not return one by one; this stops before entries are read
        // with a count or size that proved wrong.
        if (failed_) return;
        const auto keyBytes = static_cast<std::size_t>(keySize_);

        if (page.IsLeaf()) {
            if (leafDepth_ == -1) leafDepth_ = depth;
            if (leafDepth_ != depth) Fail(pageNo, "leaves at different depths");
            for (int32_t i = 0; i < count && !failed_; ++i) {
                const uint8_t* key = page.ItemKey(i);
                const uint8_t* data = page.ItemData(i);
                // Ascending (key, payload) across all leaves.
                if (!shape_.positions.empty()) {
                    // The previous entry is kept across leaves, so the first entry of a leaf is
                    // compared with the last one of the leaf before. Equal keys need strictly
                    // rising payloads: (20, r2) then (20, r3) passes, (20, r3) twice fails.
                    const int c = Compare(previousKey_.data(), key);
                    if (c > 0 || (c == 0 && CompareRecordIDs(previousData_.data(), data, dataSize_) >= 0))
                        Fail(pageNo, "leaf entries out of order at entry " + std::to_string(i));
                }
                previousKey_.assign(key, key + keySize_);
                previousData_.assign(data, data + dataSize_);
                shape_.positions.emplace_back(pageNo, i);
                if (visit_) visit_(key, data);
            }
            if (count > 0) {
                if (first) std::memcpy(first, page.ItemKey(0), keyBytes);
                if (last) std::memcpy(last, page.ItemKey(count - 1), keyBytes);
            }
            return;
        }
        // Per-depth scratch: the child's first and last key, and the last
        // key of the child before it.
        if (scratch_.size() <= static_cast<std::size_t>(depth)) scratch_.resize(static_cast<std::size_t>(depth) + 1);
        std::vector<uint8_t>& scratch = scratch_[static_cast<std::size_t>(depth)];
        scratch.resize(3 * keyBytes);
        // The recursion may grow scratch_ and move its inner vectors, but moving a vector keeps
        // its heap buffer. These three pointers therefore stay valid during the loop, while the
        // reference scratch may not.
        uint8_t* childFirst = scratch.data();
        uint8_t* childLast = childFirst + keyBytes;
        uint8_t* previousLast = childLast + keyBytes;
        for (int32_t i = 0; i < count && !failed_; ++i) {
            Visit(page.ChildPageNo(i), depth + 1, childFirst, childLast);
            if (failed_) return;
            // Entry 0 has no left sibling under this page, and its key is not compared: the
            // leftmost separator need not match a real key.
            if (i > 0) {
                // Equality is allowed on both sides, since duplicates may span leaves: separator
                // 20 may stand between a leaf ending in 20 and one starting with 20.
                if (Compare(previousLast, page.ItemKey(i)) > 0)
                    Fail(pageNo, "separator " + std::to_string(i) + " below the left child's last key");
                if (Compare(page.ItemKey(i), childFirst) > 0)
                    Fail(pageNo, "separator " + std::to_string(i) + " above the child's first key");
            }
            if (i == 0 && first) std::memcpy(first, childFirst, keyBytes);
            if (i == count - 1 && last) std::memcpy(last, childLast, keyBytes);
            // This copy follows the comparisons, which still need the last key of the child before
            // this one.
            std::memcpy(previousLast, childLast, keyBytes);
        }
    }

    void CheckChains() {
        for (const auto& level : levels_) {
            for (std::size_t i = 0; i < level.size() && !failed_; ++i) {
                auto view = tree_.View(level[i]);
                const int32_t left = i > 0 ? level[i - 1] : -1;
                const int32_t right = i + 1 < level.size() ? level[i + 1] : -1;
                if (view->LeftPageNo() != left) Fail(level[i], "LeftPageNo breaks the level chain");
                if (view->RightPageNo() != right) Fail(level[i], "RightPageNo breaks the level chain");
            }
        }
    }

    TestTree& tree_;
    // Held by reference, so the visitor must outlive the checker; CheckTreeStructure ensures this
    // by using the checker within a single expression.
    const EntryVisitor& visit_;
    int32_t keySize_;
    int32_t dataSize_;
    std::vector<uint8_t> previousKey_;
    std::vector<uint8_t> previousData_;
    std::vector<std::vector<uint8_t>> scratch_;
    bool failed_ = false;
    int32_t leafDepth_ = -1;
    std::vector<std::vector<int32_t>> levels_;
    TreeShape shape_;
};

} // namespace
} // namespace btree_test_support

TreeShape CheckTreeStructure(TestTree& tree, const EntryVisitor& visit) {
    return btree_test_support::StructureChecker(tree, visit).Run();
}

IntegerTreeContents ReadIntegerTree(TestTree& tree) {
    IntegerTreeContents contents;
    // The entries arrive through the callback during the walk, before the shape is assigned. The
    // engine's own integrity check then runs over the same tree.
    contents.shape = CheckTreeStructure(tree, [&](const uint8_t* key, const uint8_t* data) {
        contents.entries.emplace_back(LoadLE<int32_t>(key), LoadLE<int32_t>(data));
    });
    tree.CheckIntegrity();
    return contents;
}

// Takes the lowest free number: with pages 0, 1 and 2 allocated and 1 freed, the next page is 1
// again. The stored bytes are zeroed, so a reused page shows nothing of its former content when
// read before the first write.
void HeaderedPageManager::AllocatePage(TZODPage& page) {
    std::size_t pageNo = 0;
    while (pageNo < used_.size() && used_[pageNo]) ++pageNo;
    if (pageNo == used_.size()) {
        used_.push_back(false);
        stored_.emplace_back();
    }
    used_[pageNo] = true;
    SetTotalPageCount(TotalPageCount() + 1);
    stored_[pageNo].assign(PageSize(), 0);
    page.AllocateBuffer();
    page.SetPageNo(static_cast<int32_t>(pageNo));
}

// Freeing a page twice changes nothing the second time, so the count drops once. The number must
// have been handed out before, as it indexes the vector unchecked.
void HeaderedPageManager::DeallocatePage(int32_t pageNo) {
    if (!used_[static_cast<std::size_t>(pageNo)]) return;
    used_[static_cast<std::size_t>(pageNo)] = false;
    SetTotalPageCount(TotalPageCount() - 1);
}

// Freed and unknown pages answer false. A negative page number becomes a huge unsigned value and
// fails the same range test.
bool HeaderedPageManager::ReadPage(TZODPage& page) {
    const auto pageNo = static_cast<std::size_t>(page.PageNo());
    if (pageNo >= used_.size() || !used_[pageNo]) return false;
    if (page.Buffer() == nullptr) page.AllocateBuffer();
    std::memcpy(page.Buffer(), stored_[pageNo].data(), PageSize());
    return true;
}

// The page must have been allocated here, because stored_ is indexed without a check.
void HeaderedPageManager::WritePage(TZODPage& page) {
    const auto pageNo = static_cast<std::size_t>(page.PageNo());
    stored_[pageNo].assign(page.Buffer(), page.Buffer() + PageSize());
}

IntegerTreeContents ExpectSameIntegerTree(TestTree& tree, TestTree& reference,
                                          const std::vector<std::pair<int32_t, int32_t>>& model) {
    const IntegerTreeContents got = ReadIntegerTree(tree);
    const IntegerTreeContents expected = ReadIntegerTree(reference);
    // Both trees are held against the model, so an error they share is still noticed.
    EXPECT_EQ(got.entries, model);
    EXPECT_EQ(expected.entries, model);
    EXPECT_EQ(got.shape.positions, expected.shape.positions) << "the same entries on the same pages";
    EXPECT_EQ(got.shape.pageCount, expected.shape.pageCount);
    EXPECT_EQ(got.shape.depth, expected.shape.depth);
    return got;
}

} // namespace zod::testing

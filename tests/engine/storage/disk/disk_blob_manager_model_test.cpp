// TZODDiskBlobManager against a model: random values of every kind (small,
// large, with page lists over several pages, empty) are stored, replaced,
// read and deleted in record buffers and checked against a std::map. At
// every commit the pages in the file are exactly the page index's pages
// and the pages of the live values (no leak, nothing freed twice); when
// everything is deleted only the index root remains.
#include "tests/engine/storage/disk/disk_blob_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>

namespace zod::testing {
namespace disk_blob_manager_model_test {
namespace {

// Each slot of buffers_ stands for one table record, and model_ holds the bytes that a non-NULL
// BLOB or MEMO field should read back. A NULL field has no key in model_, so Run must change the
// buffer and the map together or CheckValue fails.
class BlobManagerModelTest : public BlobManagerTest {
protected:
    using Key = std::pair<int32_t, int32_t>; // slot, field

    std::vector<uint8_t> RandomValue() {
        // Of 20 kinds, 1 gives an empty value, 9 a size up to D - 25, 7 a size from D - 24 to 6 *
        // D and 3 a size from 20 * D to 50 * D. With 128 byte pages D is 88, so the ranges are 1
        // to 63, 64 to 528 and 1760 to 4400 bytes.
        const int kind = std::uniform_int_distribution<int>(0, 19)(random_);
        int64_t size;
        if (kind == 0) size = 0;
        else if (kind < 10) size = std::uniform_int_distribution<int64_t>(1, D() - 25)(random_);
        else if (kind < 17) size = std::uniform_int_distribution<int64_t>(D() - 24, 6 * D())(random_);
        else size = std::uniform_int_distribution<int64_t>(20 * D(), 50 * D())(random_);
        return Pattern(size, static_cast<uint8_t>(random_()));
    }

    // Pages of the live values, from their references.
    std::set<int32_t> OwnedPages() {
        // A set, because small values can share a page, and the last data page of a large value
        // can also be its first list page.
        std::set<int32_t> owned;
        for (const auto& buffer : buffers_)
            for (const int32_t field : {kBlobField, kMemoField}) {
                const TZODBlobRef ref = Ref(buffer, field);
                if (!ref.HasValue()) continue;
                if (ref.BlobID != TZODBlobRef::LargeBlobID) {
                    owned.insert(ref.PageNo);
                    continue;
                }
                TZODLargeBlobPages layout;
                EXPECT_TRUE(blobs->InspectLargeValue(kSession, ref.PageNo, layout));
                owned.insert(layout.DataPages.begin(), layout.DataPages.end());
                owned.insert(layout.ListPages.begin(), layout.ListPages.end());
            }
        return owned;
    }

    void CheckedCommit() {
        // Read before Commit, since the list covers only the pages freed since the last commit. It
        // keeps repeats, so a page freed twice makes it longer than the set built from it.
        const std::vector<int32_t> freed = FreedPages();
        const std::set<int32_t> distinct(freed.begin(), freed.end());
        ASSERT_EQ(distinct.size(), freed.size()) << "a page was freed twice";
        const std::set<int32_t> owned = OwnedPages();
        for (const int32_t pageNo : freed) ASSERT_EQ(owned.count(pageNo), 0u) << "live page " << pageNo << " freed";
        Commit();
        // Index pages belong to no value and are recognised by their page type. Any other stored
        // page that no live value owns is a leak and makes the sets differ, as does an owned page
        // that is gone.
        std::set<int32_t> expected = owned;
        for (const auto& [pageNo, image] : pages->stored)
            if (PageType(pageNo) == ptTableIndex) expected.insert(pageNo);
        ASSERT_EQ(PagesInUse(), expected);
    }

    void CheckValue(int32_t slot, int32_t field) {
        std::vector<uint8_t>& buffer = buffers_[static_cast<size_t>(slot)];
        const auto it = model_.find({slot, field});
        if (it == model_.end()) {
            ASSERT_TRUE(IsFieldNull(buffer.data(), field));
            return;
        }
        ASSERT_FALSE(IsFieldNull(buffer.data(), field));
        std::vector<uint8_t> data;
        TZODBLOBDataDescriptor descriptor;
        blobs->GetBLOBData(kSession, buffer.data(), data, descriptor, field);
        ASSERT_EQ(data, it->second) << "slot " << slot << " field " << field;
        EXPECT_EQ(descriptor.UncompressedSize, static_cast<int64_t>(it->second.size()));
        // Releases the cache entry the read made; Run expects an empty cache at its end.
        blobs->FreeBLOBData(buffer.data(), field);
    }

    void Run(uint16_t pageSize, uint32_t seed, int steps) {
        Make(pageSize);
        random_.seed(seed);
        model_.clear();
        buffers_.assign(16, NewBuffer());
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); };
        for (int step = 0; step < steps; ++step) {
            const int32_t slot = pick(static_cast<int>(buffers_.size()));
            const int32_t field = pick(2) == 0 ? kBlobField : kMemoField;
            std::vector<uint8_t>& buffer = buffers_[static_cast<size_t>(slot)];
            switch (pick(5)) {
            case 0:
            case 1: { // store a new value over whatever the field held
                const std::vector<uint8_t> value = RandomValue();
                Set(buffer, field, value);
                blobs->StoreRecordBlobs(kSession, buffer.data());
                if (value.empty()) {
                    // An empty value ends up as no reference and a NULL field, so its key leaves
                    // the model instead of mapping to empty bytes.
                    ASSERT_EQ(Ref(buffer, field), (TZODBlobRef{-1, -1}));
                    model_.erase({slot, field});
                } else {
                    model_[{slot, field}] = value;
                }
                break;
            }
            case 2: // delete the record
                blobs->CancelBLOBs(buffer.data());
                blobs->DeleteRecordBlobs(kSession, buffer.data());
                // A fresh buffer drops the references just deleted, so no later step can free
                // their pages again. Both keys leave the model, whichever field was drawn, because
                // the whole record went.
                buffer = NewBuffer();
                model_.erase({slot, kBlobField});
                model_.erase({slot, kMemoField});
                break;
            default:
                ASSERT_NO_FATAL_FAILURE(CheckValue(slot, field));
            }
            // Commits after steps 25, 50 and so on, so that stores, replacements and deletes also
            // meet within one uncommitted batch.
            if (step % 25 == 24) {
                ASSERT_NO_FATAL_FAILURE(CheckedCommit());
            }
        }
        ASSERT_NO_FATAL_FAILURE(CheckedCommit());
        for (int32_t slot = 0; slot < static_cast<int32_t>(buffers_.size()); ++slot)
            for (const int32_t field : {kBlobField, kMemoField}) {
                ASSERT_NO_FATAL_FAILURE(CheckValue(slot, field));
            }
        for (auto& buffer : buffers_) {
            blobs->DeleteRecordBlobs(kSession, buffer.data());
            buffer = NewBuffer();
        }
        model_.clear();
        ASSERT_NO_FATAL_FAILURE(CheckedCommit());
        // Page 0 is the index root made by Make; index pages added during the run must be gone
        // too.
        EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
        EXPECT_EQ(blobs->CacheSize(), 0);
    }

    std::mt19937 random_;
    std::map<Key, std::vector<uint8_t>> model_;
    std::vector<std::vector<uint8_t>> buffers_;
};

TEST_F(BlobManagerModelTest, RandomValuesMatchTheModelAndEveryPageComesBack) {
    const std::pair<uint16_t, uint32_t> runs[] = {{128, 1}, {128, 2}, {128, 3}, {512, 4}};
    for (const auto& [pageSize, seed] : runs) {
        SCOPED_TRACE(::testing::Message() << "page size " << pageSize << ", seed " << seed);
        Run(pageSize, seed, 600);
        // A failed ASSERT inside Run only returns from Run, so the loop has to stop here itself.
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace disk_blob_manager_model_test
} // namespace zod::testing

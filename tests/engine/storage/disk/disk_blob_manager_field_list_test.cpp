// The per-record BLOB work of the disk table (storing, cancelling and
// deleting the values of a record buffer) visits the BLOB fields the field
// manager lists when it lays the fields out. These cases put the BLOB
// fields at different places among other fields, and redefine the fields
// of one field manager, so that a field the list misses or keeps from an
// old layout shows up as a value left behind or a cache entry not freed.
#include "engine/foundation/types/data_types.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/memory/memory_record_manager.h"
#include "engine/storage/metadata/record_fields.h"
#include "tests/engine/storage/disk/disk_test_session.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_blob_manager_field_list_test {
namespace {

// One field type per character: 'i' INTEGER, 'b' BLOB, 'm' MEMO.
struct Layout {
    const char* name;
    std::string types;
};

const Layout kLayouts[] = {
    {"no BLOB field", "iii"},
    {"one MEMO field last of many", std::string(44, 'i') + "m"},
    {"BLOB fields first", "bmii"},
    {"BLOB fields among others", "ibiimiib"},
    {"only BLOB fields", "mbm"},
};

class BlobFieldListTest : public ::testing::Test {
protected:
    BlobFieldListTest() : pages_(128, 40) {}

    // Lays out `types` in the one field manager the test keeps, and makes
    // a BLOB manager over it with an empty page index, committed.
    void Define(const std::string& types) {
        blobs_.reset();
        records_.reset();
        fields_.FieldDefs.Clear();
        for (size_t i = 0; i < types.size(); ++i) {
            TZODFieldDef& def = fields_.FieldDefs.AddFieldDef();
            def.Name = "F" + std::to_string(i);
            def.SetDataType(types[i] == 'b' ? adtBlob : types[i] == 'm' ? adtMemo : adtInteger, 0);
        }
        fields_.CalculateOffsets();
        records_ = std::make_unique<TZODMemoryRecordManager>(fields_.RecordBufferSize(), 16);
        blobs_ = std::make_unique<TZODDiskBlobManager>(pages_, *records_, fields_);
        if (pageIndexRoot_ < 0) {
            blobs_->CreatePageIndex(kSession);
            pageIndexRoot_ = blobs_->BlobPageIndex().RootPageNo();
        } else {
            blobs_->BlobPageIndex().SetRootPageNo(pageIndexRoot_);
        }
        pages_.ApplyChanges(kSession);
        types_ = types;
    }

    std::vector<int32_t> BlobFields() const {
        std::vector<int32_t> numbers;
        for (size_t i = 0; i < types_.size(); ++i)
            if (types_[i] != 'i') numbers.push_back(static_cast<int32_t>(i));
        return numbers;
    }

    int32_t Offset(int32_t fieldNo) const { return fields_.FieldDefs.GetFieldDef(fieldNo).MemoryOffset; }

    // A buffer whose BLOB fields all hold a modified value (small and
    // large in turn), not yet stored.
    std::vector<uint8_t> BufferWithValues() {
        std::vector<uint8_t> buffer(static_cast<size_t>(fields_.RecordBufferSize()), 0);
        for (int32_t f = 0; f < fields_.FieldDefs.Count(); ++f) SetFieldNull(buffer.data(), f, true);
        int32_t n = 0;
        for (const int32_t f : BlobFields()) {
            TZODBlobRef{}.Store(buffer.data() + Offset(f));
            const std::vector<uint8_t> bytes(n++ % 2 == 0 ? 20 : 300, static_cast<uint8_t>(f + 1));
            TZODBLOBDataDescriptor descriptor;
            descriptor.BlockCount = 1;
            descriptor.UncompressedSize = static_cast<int64_t>(bytes.size());
            descriptor.StoredSize = static_cast<int64_t>(bytes.size());
            blobs_->SetBLOBData(buffer.data(), bytes, descriptor, f);
        }
        return buffer;
    }

    std::set<int32_t> PagesInUse() const {
        std::set<int32_t> used;
        for (const auto& [pageNo, image] : pages_.stored) used.insert(pageNo);
        return used;
    }

    MapPageManager pages_;
    TZODBaseFieldManager fields_;
    std::unique_ptr<TZODMemoryRecordManager> records_;
    std::unique_ptr<TZODDiskBlobManager> blobs_;
    int32_t pageIndexRoot_ = -1;
    std::string types_;
};

// Every BLOB field's value is stored, read back, and deleted with the
// record, whatever the layout; the pages return to what they were.
// The same field manager is laid out again for each layout, so that a list
// kept from the previous one would miss or invent fields.
TEST_F(BlobFieldListTest, EveryBlobFieldIsStoredAndDeletedWhereverItLies) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Define(layout.types);
        const std::set<int32_t> before = PagesInUse();

        std::vector<uint8_t> buffer = BufferWithValues();
        EXPECT_EQ(blobs_->CacheSize(), static_cast<int32_t>(BlobFields().size()));
        blobs_->StoreRecordBlobs(kSession, buffer.data());
        EXPECT_EQ(blobs_->CacheSize(), 0) << "storing frees every entry";
        pages_.ApplyChanges(kSession);
        for (const int32_t f : BlobFields()) {
            EXPECT_TRUE(TZODBlobRef::Load(buffer.data() + Offset(f)).HasValue()) << "field " << f;
            std::vector<uint8_t> data;
            TZODBLOBDataDescriptor descriptor;
            blobs_->GetBLOBData(kSession, buffer.data(), data, descriptor, f);
            ASSERT_FALSE(data.empty()) << "field " << f;
            EXPECT_EQ(data.front(), static_cast<uint8_t>(f + 1)) << "field " << f;
        }
        EXPECT_EQ(fields_.BlobFieldNos().size(), BlobFields().size());
        blobs_->CancelBLOBs(buffer.data());
        EXPECT_EQ(blobs_->CacheSize(), 0) << "cancelling frees the loaded entries";
        for (const int32_t f : BlobFields())
            EXPECT_EQ(LoadLE<uint32_t>(buffer.data() + Offset(f) + TZODBlobRef::StoredSize), 0u) << "field " << f;

        blobs_->DeleteRecordBlobs(kSession, buffer.data());
        pages_.ApplyChanges(kSession);
        EXPECT_EQ(PagesInUse(), before) << "every value's pages are freed";
    }
}

// Cancelling a record frees the modified entry of every BLOB field, the
// last field of a long record included; deleting a record whose values
// were never stored leaves the pages alone and clears Modified, so that a
// plain free releases the entries.
TEST_F(BlobFieldListTest, CancelAndDeleteReachEveryBlobFieldsCacheEntry) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Define(layout.types);
        const std::set<int32_t> before = PagesInUse();

        std::vector<uint8_t> cancelled = BufferWithValues();
        blobs_->CancelBLOBs(cancelled.data());
        EXPECT_EQ(blobs_->CacheSize(), 0);

        std::vector<uint8_t> deleted = BufferWithValues();
        blobs_->DeleteRecordBlobs(kSession, deleted.data());
        for (const int32_t f : BlobFields()) {
            const TZODBlobCacheEntry* entry = blobs_->CacheEntry(deleted.data(), f);
            ASSERT_NE(entry, nullptr) << "field " << f;
            EXPECT_FALSE(entry->Modified) << "field " << f;
            blobs_->FreeBLOB(deleted.data(), f, false);
        }
        EXPECT_EQ(blobs_->CacheSize(), 0);
        pages_.ApplyChanges(kSession);
        EXPECT_EQ(PagesInUse(), before);
    }
}

} // namespace
} // namespace disk_blob_manager_field_list_test
} // namespace zod::testing

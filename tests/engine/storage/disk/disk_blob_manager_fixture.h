// Fixture of the BLOB manager tests: a page store of small pages that keeps
// page images in a map (so that tests read what reached "the file"), a
// table of three fields (INTEGER, BLOB, MEMO) with its field manager, a
// memory record manager, and the BLOB manager over them with its page
// index created. Helpers set, store and read values the way the disk
// table drives the manager.
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_types.h"
#include "engine/storage/memory/memory_record_manager.h"
#include "engine/storage/metadata/record_fields.h"
#include "tests/engine/storage/disk/disk_test_session.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zod::testing {

inline constexpr int32_t kIntField = 0;
inline constexpr int32_t kBlobField = 1;
inline constexpr int32_t kMemoField = 2;

// Bytes 0, 1, 2, ... of `seed`'s pattern, `size` long.
inline std::vector<uint8_t> Pattern(int64_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

class BlobManagerTest : public ::testing::Test {
protected:
    // Makes the storage with pages of `pageSize` bytes (D = pageSize - 40)
    // and creates the page index (its root is page 0).
    void Make(uint16_t pageSize) {
        blobs.reset();
        records.reset();
        pages = std::make_unique<MapPageManager>(pageSize, 40);
        fields = std::make_unique<TZODBaseFieldManager>();
        AddField("ID", adtInteger);
        AddField("B", adtBlob);
        AddField("M", adtMemo);
        fields->CalculateOffsets();
        records = std::make_unique<TZODMemoryRecordManager>(fields->RecordBufferSize(), 16);
        blobs = std::make_unique<TZODDiskBlobManager>(*pages, *records, *fields);
        blobs->CreatePageIndex(kSession);
        Commit();
    }

    void SetUp() override { Make(128); }

    void TearDown() override {
        if (blobs) {
            EXPECT_EQ(blobs->CacheSize(), 0) << "a test left cache entries behind";
        }
    }

    int32_t D() const { return pages->DataSize(); }

    // A record buffer with every field NULL and no reference.
    std::vector<uint8_t> NewBuffer() const {
        std::vector<uint8_t> buffer(static_cast<size_t>(fields->RecordBufferSize()), 0);
        for (int32_t f = 0; f < fields->FieldDefs.Count(); ++f) SetFieldNull(buffer.data(), f, true);
        for (const int32_t f : {kBlobField, kMemoField}) TZODBlobRef{}.Store(buffer.data() + Offset(f));
        return buffer;
    }

    int32_t Offset(int32_t fieldNo) const { return fields->FieldDefs.GetFieldDef(fieldNo).MemoryOffset; }

    // The field's value becomes `bytes` (modified, not yet stored): one
    // block, uncompressed size = stored size.
    void Set(std::vector<uint8_t>& buffer, int32_t fieldNo, const std::vector<uint8_t>& bytes) {
        TZODBLOBDataDescriptor descriptor;
        descriptor.BlockCount = 1;
        descriptor.UncompressedSize = static_cast<int64_t>(bytes.size());
        descriptor.StoredSize = static_cast<int64_t>(bytes.size());
        blobs->SetBLOBData(buffer.data(), bytes, descriptor, fieldNo);
    }

    // A buffer holding `bytes` in the BLOB field, stored; answers the
    // reference.
    TZODBlobRef Store(const std::vector<uint8_t>& bytes, int32_t fieldNo = kBlobField) {
        std::vector<uint8_t> buffer = NewBuffer();
        Set(buffer, fieldNo, bytes);
        blobs->StoreRecordBlobs(kSession, buffer.data());
        return Ref(buffer, fieldNo);
    }

    TZODBlobRef Ref(const std::vector<uint8_t>& buffer, int32_t fieldNo) const {
        return TZODBlobRef::Load(buffer.data() + Offset(fieldNo));
    }

    // The stored bytes of the value `ref` names, read through a fresh
    // buffer (GetBLOBData); the entry is released again.
    std::vector<uint8_t> Read(const TZODBlobRef& ref, int32_t fieldNo = kBlobField) {
        std::vector<uint8_t> buffer = NewBuffer();
        ref.Store(buffer.data() + Offset(fieldNo));
        SetFieldNull(buffer.data(), fieldNo, false);
        std::vector<uint8_t> data;
        TZODBLOBDataDescriptor descriptor;
        blobs->GetBLOBData(kSession, buffer.data(), data, descriptor, fieldNo);
        EXPECT_EQ(descriptor.StoredSize, static_cast<int64_t>(data.size()));
        blobs->CancelBLOBs(buffer.data());
        return data;
    }

    // Deletes the value of `ref` as a record delete does.
    void Delete(const TZODBlobRef& ref, int32_t fieldNo = kBlobField) {
        std::vector<uint8_t> buffer = NewBuffer();
        ref.Store(buffer.data() + Offset(fieldNo));
        SetFieldNull(buffer.data(), fieldNo, false);
        blobs->DeleteRecordBlobs(kSession, buffer.data());
    }

    void Commit() { pages->ApplyChanges(kSession); }

    // The pages the session asked to free since the last commit.
    std::vector<int32_t> FreedPages() const {
        std::vector<int32_t> freed;
        if (TZODPageSessionRecord* session = pages->FindSession(kSession))
            for (int32_t i = 0; i < session->FreedPages.Count(); ++i) freed.push_back(session->FreedPages[i]);
        return freed;
    }

    // Allocated page numbers of the storage (after a commit).
    std::set<int32_t> PagesInUse() const {
        std::set<int32_t> used;
        for (const auto& [pageNo, image] : pages->stored) used.insert(pageNo);
        return used;
    }

    // The committed data area of `pageNo`.
    std::vector<uint8_t> DataArea(int32_t pageNo) const {
        const std::vector<uint8_t>& image = pages->stored.at(pageNo);
        return std::vector<uint8_t>(image.begin() + 40, image.end());
    }
    uint16_t PageType(int32_t pageNo) const { return LoadLE<uint16_t>(pages->stored.at(pageNo).data() + 8); }
    int32_t NextPageNo(int32_t pageNo) const { return LoadLE<int32_t>(pages->stored.at(pageNo).data() + 10); }

    std::unique_ptr<MapPageManager> pages;
    std::unique_ptr<TZODBaseFieldManager> fields;
    std::unique_ptr<TZODMemoryRecordManager> records;
    std::unique_ptr<TZODDiskBlobManager> blobs;

private:
    void AddField(const char* name, uint8_t type) {
        TZODFieldDef& def = fields->FieldDefs.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, 0);
    }
};

// Little-endian byte builder for hand-worked page images.
class Bytes {
public:
    explicit Bytes(int32_t size) : bytes_(static_cast<size_t>(size), 0) {}
    Bytes& U16(int32_t at, uint16_t v) { return Put(at, v); }
    Bytes& I32(int32_t at, int32_t v) { return Put(at, v); }
    Bytes& I64(int32_t at, int64_t v) { return Put(at, v); }
    Bytes& Raw(int32_t at, const std::vector<uint8_t>& v) {
        std::copy(v.begin(), v.end(), bytes_.begin() + at);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return bytes_; }

private:
    template <typename T>
    Bytes& Put(int32_t at, T v) {
        StoreLE<T>(bytes_.data() + at, v);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

} // namespace zod::testing

// Fixture of the disk record store tests: a page storage that treats freed
// pages as a database file does (the image stays readable with the freed
// page version, and the number is handed out again), answers for the
// database through fake checks, and a table of one INTEGER and one STRING
// field whose records carry an int32 key.
#pragma once

#include "engine/foundation/types/data_types.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/disk/disk_test_session.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace zod::testing {

// Page 0 stands for the file header and is never handed out.
class RecordPageStore : public MapPageManager {
public:
    explicit RecordPageStore(uint16_t pageSize) : MapPageManager(pageSize, 40) { Store(0, 1, 0); }

    // Page numbers given back, handed out again lowest first.
    std::set<int32_t> freed;
    // What the data area of a newly allocated page holds: storage may hand
    // out a page that held anything before.
    uint8_t newPageFill = 0;
    // Pages allocated so far; from allocation number refuseFrom on (when
    // above 0) AllocatePage leaves the number at -1.
    int32_t allocations = 0;
    int32_t refuseFrom = 0;

    void AllocatePage(TZODPage& page) override {
        if (allocateNoNumber || (refuseFrom > 0 && allocations + 1 >= refuseFrom)) return;
        ++allocations;
        int32_t pageNo = stored.rbegin()->first + 1;
        if (!freed.empty()) {
            pageNo = *freed.begin();
            freed.erase(freed.begin());
        }
        stored[pageNo] = std::vector<uint8_t>(PageSize(), 0);
        log.push_back("alloc " + std::to_string(pageNo));
        page.SetPageNo(pageNo);
        page.AllocateBuffer();
        std::memset(page.DataArea(), newPageFill, static_cast<size_t>(page.DataSize()));
    }

    void DeallocatePage(int32_t pageNo) override {
        log.push_back("dealloc " + std::to_string(pageNo));
        page_header::SetPageVersion(stored.at(pageNo), kFreedPageVersion);
        freed.insert(pageNo);
    }

    int32_t GetTotalPageCount() override { return stored.rbegin()->first + 1; }

    // The data area of stored page `pageNo`.
    std::vector<uint8_t> StoredData(int32_t pageNo) const {
        const std::vector<uint8_t>& image = stored.at(pageNo);
        return {image.begin() + HeaderSize(), image.end()};
    }
};

class FakeChecks : public TZODRecordPageChecks {
public:
    bool AcceptAnyRecordPage() override { return acceptAny; }
    bool IsPageInUse(int32_t pageNo) override { return notInUse.count(pageNo) == 0; }

    bool acceptAny = false;
    std::set<int32_t> notInUse;
};

// One table of the store: fields "Key" INTEGER and "Text" STRING(textSize),
// so that a record takes 1 + 4 + textSize + 1 bytes in both layouts.
class DiskTable {
public:
    DiskTable(RecordPageStore& pages, FakeChecks& checks, int32_t tableID, int32_t textSize)
        : records(pages, fields, tableID, checks) {
        AddField("Key", adtInteger, 0, 1);
        AddField("Text", adtString, textSize, 2);
        fields.CalculateOffsets();
        records.InitLayout(fields.RecordBufferSize(), fields.RecordDataSize());
        records.CreatePageIndex(kSession);
    }

    // The record of `key`: no NULL, the key, text bytes made from the key.
    std::vector<uint8_t> Record(int32_t key) const {
        std::vector<uint8_t> buffer(static_cast<size_t>(fields.RecordBufferSize()), 0);
        StoreLE<int32_t>(buffer.data() + 1, key);
        for (size_t i = 5; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(key * 7 + static_cast<int>(i));
        return buffer;
    }
    static int32_t KeyOf(const std::vector<uint8_t>& buffer) { return LoadLE<int32_t>(buffer.data() + 1); }

    TZODRecordID Insert(int32_t key) {
        TZODRecordID id;
        const std::vector<uint8_t> buffer = Record(key);
        EXPECT_TRUE(records.InsertRecord(kSession, buffer.data(), id)) << key;
        return id;
    }

    // One navigation step; `buffer` receives the record.
    TZODNavigation Step(uint8_t mode, const TZODRecordID& from, bool bof = false, bool eof = false) {
        buffer.assign(static_cast<size_t>(fields.RecordBufferSize()), 0);
        TZODNavigation navigation;
        navigation.Mode = mode;
        navigation.RecordID = from;
        navigation.Buffer = buffer.data();
        navigation.IsBOF = bof;
        navigation.IsEOF = eof;
        records.GetRecord(kSession, navigation);
        return navigation;
    }

    // The keys from BOF forwards / from EOF backwards, checking that each
    // record read back is the record of its key.
    std::vector<int32_t> Walk(bool forward) {
        std::vector<int32_t> keys;
        TZODNavigation at = Step(forward ? nmNext : nmPrior, {}, forward, !forward);
        while (at.Result == nrFound) {
            keys.push_back(KeyOf(buffer));
            EXPECT_EQ(buffer, Record(keys.back()));
            at = Step(forward ? nmNext : nmPrior, at.RecordID);
        }
        EXPECT_EQ(at.Result, forward ? nrEOF : nrBOF);
        return keys;
    }

    TZODBaseFieldManager fields;
    TZODDiskRecordManager records;
    std::vector<uint8_t> buffer;

private:
    void AddField(const char* name, uint8_t type, int32_t size, int32_t objectID) {
        TZODFieldDef& def = fields.FieldDefs.AddFieldDef();
        def.Name = name;
        def.ObjectID = objectID;
        def.SetDataType(type, size);
    }
};

} // namespace zod::testing

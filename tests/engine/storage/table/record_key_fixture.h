// Fixture of the record key tests: a small table's field definitions
// (ID INTEGER, Name STRING(30), Amount FLOAT, Day DATE, Code STRING(10),
// Title WIDESTRING(12), Notes MEMO), record buffers written through the
// field definitions, and a record manager that keeps records in a map and
// counts the reads the keys make.
#pragma once

#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/record_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {

using Bytes = std::vector<uint8_t>;

// Field numbers of the fixture table.
enum FixtureField : int32_t { fID, fName, fAmount, fDay, fCode, fTitle, fNotes };

// One row; an empty optional is NULL.
struct Row {
    std::optional<int32_t> id = {};
    std::optional<std::string> name = {};
    std::optional<double> amount = {};
    std::optional<int32_t> day = {};
    std::optional<std::string> code = {};
    std::optional<std::u16string> title = {};
};

struct FixtureTable {
    FixtureTable() {
        Add("ID", adtInteger, 0);
        Add("Name", adtString, 30);
        Add("Amount", adtFloat, 0);
        Add("Day", adtDate, 0);
        Add("Code", adtString, 10);
        Add("Title", adtWideString, 12);
        Add("Notes", adtMemo, 0);
        fields.CalculateOffsets();
    }

    void Add(const char* name, uint8_t type, int32_t size) {
        TZODFieldDef& def = fields.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }

    // A record buffer of `row` (zero-filled, every absent value NULL; the
    // MEMO field NULL).
    Bytes Buffer(const Row& row) const {
        Bytes buffer(static_cast<std::size_t>(fields.GetRecordBufferSize()), 0);
        auto put = [&](int32_t fieldNo, const auto& value, auto set) {
            TZODVariant v;
            if (value) set(v, *value);
            WriteRecordField(fields.GetFieldDef(fieldNo), fieldNo, buffer.data(), v);
        };
        put(fID, row.id, [](TZODVariant& v, int32_t x) { v.SetAsInteger(x); });
        put(fName, row.name, [](TZODVariant& v, const std::string& x) { v.SetAsString(x); });
        put(fAmount, row.amount, [](TZODVariant& v, double x) { v.SetAsDouble(x); });
        put(fDay, row.day, [](TZODVariant& v, int32_t x) { v.SetAsDate(x); });
        put(fCode, row.code, [](TZODVariant& v, const std::string& x) { v.SetAsString(x); });
        put(fTitle, row.title, [](TZODVariant& v, const std::u16string& x) { v.SetAsWideString(x); });
        SetFieldNull(buffer.data(), fNotes, true);
        return buffer;
    }

    TZODFieldDefs fields;
};

// One index column: field name, MaxIndexedSize, DESC, NO_CASE.
struct Column {
    const char* field;
    int32_t maxIndexedSize = TZODIndexColumn::kDefaultMaxIndexedSize;
    bool descending = false;
    bool caseInsensitive = false;
};

// An index definition over `columns` (definitions cannot be copied, so it
// comes on the heap; a temporary lives through the call it is passed to).
inline std::unique_ptr<TZODIndexDef> MakeIndex(const std::vector<Column>& columns, const char* name = "ByTest") {
    auto index = std::make_unique<TZODIndexDef>();
    index->Name = name;
    for (const Column& c : columns) {
        TZODIndexColumn& column = index->Columns.emplace_back();
        column.FieldName = c.field;
        column.MaxIndexedSize = c.maxIndexedSize;
        column.Descending = c.descending;
        column.CaseInsensitive = c.caseInsensitive;
    }
    return index;
}

// Records in a map by slot number (IDs made with TZODRecordID::Make(slot,
// 0)). GetRecord answers mode current only, copies RecordBufferSize bytes
// and counts every call; it also notes what each request carried.
class FakeRecordManager final : public TZODBaseRecordManager {
public:
    explicit FakeRecordManager(int32_t recordBufferSize) { RecordBufferSize = recordBufferSize; }

    TZODRecordID Add(const Bytes& buffer) {
        TZODRecordID id = TZODRecordID::Make(nextSlot_++, 0);
        records_[id.PageNo()] = buffer;
        records_[id.PageNo()].resize(static_cast<std::size_t>(RecordBufferSize), 0);
        ++RecordCount;
        return id;
    }

    void EmptyTable(int32_t) override { records_.clear(); }
    bool InsertRecord(int32_t, const uint8_t* buffer, TZODRecordID& recordID) override {
        recordID = Add(Bytes(buffer, buffer + RecordBufferSize));
        return true;
    }
    bool UpdateRecord(int32_t, const uint8_t*, const TZODRecordID&) override { return false; }
    bool DeleteRecord(int32_t, TZODRecordID&) override { return false; }
    void GetRecord(int32_t sessionID, TZODNavigation& navigation) override {
        ++reads;
        lastSession = sessionID;
        lastMode = navigation.Mode;
        lastRecordID = navigation.RecordID;
        const auto* b = navigation.Buffer;
        bufferWasZero = std::all_of(b, b + RecordBufferSize, [](uint8_t x) { return x == 0; });
        const auto found = records_.find(navigation.RecordID.PageNo());
        if (navigation.Mode != nmCurrent || found == records_.end()) {
            navigation.Result = nrRecordNotFound;
            return;
        }
        std::memcpy(navigation.Buffer, found->second.data(), found->second.size());
        navigation.Result = nrFound;
    }
    int CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const override {
        return a.PageNo() < b.PageNo() ? -1 : (a.PageNo() > b.PageNo() ? 1 : 0);
    }
    int64_t GetApproxRecNo(int32_t, const TZODRecordID& recordID) override { return recordID.PageNo(); }

    int32_t reads = 0;
    int32_t lastSession = 0;
    uint8_t lastMode = 0xFF;
    TZODRecordID lastRecordID;
    bool bufferWasZero = false;

private:
    std::map<int32_t, Bytes> records_;
    int32_t nextSlot_ = 1;
};

} // namespace zod::testing

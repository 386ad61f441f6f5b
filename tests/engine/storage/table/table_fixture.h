// Fixture of the table-layer tests: a database and a table class that keep
// records in the memory record manager and indexes in a memory page
// manager, but none of the memory engine's own behaviour (BLOBs are
// refused), a session, and cursors opened on the table the way the access
// layer's cursor opens them (connected, record buffers of the table's
// size, definitions copied from the table).
#pragma once

#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/memory/memory_record_manager.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_data.h"


#include <memory>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod::testing {

// Appends a field `name` of advanced type `type` (and `size`) to `fields`.
inline void AddField(TZODFieldDefs& fields, const char* name, uint8_t type, int32_t size = 0) {
    TZODFieldDef& def = fields.AddFieldDef();
    def.Name = name;
    def.SetDataType(type, size);
}

class FixtureTableData : public TZODTableData {
public:
    FixtureTableData(TZODDatabaseData& database, std::string name) : TZODTableData(database, std::move(name)) {
        PageManager = &pages_;
    }
    ~FixtureTableData() override {
        // Indexes and records go before the page manager they live in.
        IndexManager.reset();
        RecordManager.reset();
    }

    void CreateRecordManager() override {
        RecordManager = std::make_unique<TZODMemoryRecordManager>(GetRecordBufferSize(), 64);
    }
    void CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                     TZODConstraintDefs& constraintDefs) override {
        RunCreateTable(cursor, fieldDefs, indexDefs, constraintDefs);
    }
    int32_t GetBitmapSize(int32_t) override { return Records().BitmapSize(); }
    int32_t RecordIDToBitIndex(const TZODRecordID& recordID) override {
        return TZODMemoryRecordManager::RecordIDToBitIndex(recordID);
    }
    void BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) override {
        recordID = TZODMemoryRecordManager::BitIndexToRecordID(bitIndex);
    }
    void CloseBLOB(TZODCursor&, int32_t, TZODTableBLOBStream&) override { Refuse(); }
    std::unique_ptr<TZODTableBLOBStream> OpenBLOB(TZODCursor&, bool, uint8_t, int32_t) override { Refuse(); }
    void GetBLOBData(TZODCursor&, int32_t, std::vector<uint8_t>&, TZODBLOBDataDescriptor&, uint8_t*) override {
        Refuse();
    }
    void SetBLOBData(TZODCursor&, int32_t, const std::vector<uint8_t>&, const TZODBLOBDataDescriptor&,
                     uint8_t*) override {
        Refuse();
    }
    void InternalSetRecNo(TZODCursor& cursor, int64_t recNo) override {
        const int64_t slot = Records().IndexOfPosition(recNo - 1);
        if (slot != -1) cursor.RecordID = TZODRecordID::Make(static_cast<int32_t>(slot), 0);
    }
    int64_t InternalGetRecNo(TZODCursor& cursor) override { return Records().PositionOf(cursor.RecordID.PageNo()); }
    int64_t InternalGetRecordCount(TZODCursor&) override { return RecordManager->RecordCount; }

    TZODMemoryRecordManager& Records() { return static_cast<TZODMemoryRecordManager&>(*RecordManager); }
    TZODMemoryPageManager& Pages() { return pages_; }

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("the fixture table keeps no BLOBs"); }

    TZODMemoryPageManager pages_;
};

class FixtureDatabaseData : public TZODDatabaseData {
public:
    FixtureDatabaseData() : TZODDatabaseData("FIXTURE") {}
    TZODTableData* CreateTableData(TZODCursor& cursor) override {
        return AddTableData(std::make_unique<FixtureTableData>(*this, cursor.TableName));
    }
    int32_t GetNextObjectID() override {
        TZODDatabaseLock lock(*this);
        return ++objectIDs_;
    }

private:
    int32_t objectIDs_ = 0;
};

// A cursor connected to a table of the fixture database, with its own
// record buffers and bitmap, as the access layer's cursor keeps them.
class FixtureCursor : public TZODCursor {
public:
    FixtureCursor(TZODDatabaseData& database, TZODBaseSession& session, std::string tableName) {
        Session = &session;
        DatabaseData = &database;
        TableName = std::move(tableName);
    }
    ~FixtureCursor() override { Close(); }

    // The create sequence of the access layer's cursor.
    void Create(TZODFieldDefs& fields, TZODIndexDefs& indexes, TZODConstraintDefs& constraints) {
        TZODDatabaseLock lock(*DatabaseData);
        TZODTableData* table = DatabaseData->GetTableData(*this);
        table->CreateTable(this, fields, indexes, constraints);
    }
    // The open sequence: find the table, connect, copy the definitions,
    // allocate buffers and the bitmap.
    void Open() {
        TZODDatabaseLock lock(*DatabaseData);
        TableData = DatabaseData->FindTableData(*this);
        if (TableData == nullptr) throw std::runtime_error("no such table");
        TableData->ConnectCursor(*this);
        FieldDefs.Assign(TableData->FieldManager->FieldDefs);
        IndexDefs.Assign(TableData->IndexManager->IndexDefs);
        ConstraintDefs.Assign(TableData->ConstraintManager->ConstraintDefs);
        CalculateRecordSizes();
        CopyVisibleFieldDefs();
        record_.assign(static_cast<size_t>(RecordBufferSize), 0);
        old_.assign(static_cast<size_t>(RecordBufferSize), 0);
        RecordBuffer = record_.data();
        OldRecordBuffer = old_.data();
        bitmap_ = std::make_unique<TZODRecordBitmap>(TableData);
        RecordBitmap = bitmap_.get();
        SetToBegin();
        Opened = true;
    }
    void Close() {
        if (!Opened) return;
        TZODDatabaseLock lock(*DatabaseData);
        TableData->DisconnectCursor(*this);
        RecordBitmap = nullptr;
        bitmap_.reset();
        RecordBuffer = OldRecordBuffer = nullptr;
        TableData = nullptr;
        Opened = false;
    }
    void SetToBegin() override {
        IsBOF = true;
        IsEOF = false;
    }
    void SetToEnd() override {
        IsBOF = false;
        IsEOF = true;
    }
    // Selects index `name` ("" for the record order) and clears the bitmap.
    void UseIndex(const std::string& name) {
        SetIndexName(name);
        ClearBitmap();
    }

    // A new record in the buffer: every field NULL.
    void Prepare() { InitRecordBuffer(RecordBuffer, false); }
    // Sets table field `fieldNo` of the record buffer.
    void Set(int32_t fieldNo, const TZODVariant& value) { SetFieldValue(value, fieldNo, nullptr, true); }

    // Posts the record buffer as a new record under the table lock, as the
    // access layer's cursor does: autoincrement values, the constraints
    // (their errors pass), then the insert.
    bool Insert() {
        TZODDatabaseLock lock(*DatabaseData);
        TableData->FieldManager->FillAutoIncValues(*Session, RecordBuffer);
        TableData->ConstraintManager->CheckConstraints(Session->SessionID, RecordBuffer, true, true, RecordID, true,
                                                       nullptr);
        return TableData->InsertRecord(*this);
    }
    // Keeps the current record as the old one, lets `change` edit the
    // buffer, checks the constraints and updates.
    template <typename Change>
    bool Update(Change change) {
        TZODDatabaseLock lock(*DatabaseData);
        old_ = record_;
        change();
        TableData->ConstraintManager->CheckConstraints(Session->SessionID, RecordBuffer, true, true, RecordID, false,
                                                       OldRecordBuffer);
        return TableData->UpdateRecord(*this);
    }
    bool Delete() {
        TZODDatabaseLock lock(*DatabaseData);
        return TableData->DeleteRecord(*this);
    }
    uint8_t Step(uint8_t mode) { return TableData->GetRecord(*this, mode); }

    TZODRecordBitmap* Bitmap() { return bitmap_.get(); }

private:
    std::vector<uint8_t> record_;
    std::vector<uint8_t> old_;
    std::unique_ptr<TZODRecordBitmap> bitmap_;
};

} // namespace zod::testing

// TZODLocalCursor: opening and closing, table locks, indexes, record
// buffers and navigation (see local_cursor.h).
#include "engine/sql/access/local_cursor.h"

#include "engine/foundation/core/exact_cast.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/cursor/cursor_errors.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/local_blob_stream.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/constraint_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/index_manager.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_database_data.h"

#include <cstring>
#include <utility>

namespace zod {

TZODLocalCursor::TZODLocalCursor(TZODDatabaseData& database, TZODBaseSession& session, std::string tableName) {
    Session = &session;
    DatabaseData = &database;
    TableName = std::move(tableName);
}

TZODLocalCursor::~TZODLocalCursor() {
    try {
        CloseTable();
    } catch (...) {
        // Closing gives nothing back that a destructor's caller could use.
    }
}

// ---- Opening and closing

void TZODLocalCursor::AllocateOwnBuffers() {
    record_.assign(static_cast<size_t>(RecordBufferSize), 0);
    old_.assign(static_cast<size_t>(RecordBufferSize), 0);
    RecordBuffer = record_.data();
    OldRecordBuffer = old_.data();
}

void TZODLocalCursor::InitFieldDefs() {
    if (TableData == nullptr || !TableData->FieldManager) throw EZODException(kErrCursorNil, "Nil pointer occured");
    const TZODMetaObjectDefs::FrozenPtr frozen = CopyTableFieldDefs();
    // The table's frozen definitions are checked for their layout by the
    // first cursor that borrows them; the later ones take the sizes only.
    TZODBaseFieldManager& manager = *TableData->FieldManager;
    const bool borrowing = frozen && FieldDefs.IsBorrowing(frozen);
    const bool laidOut = borrowing && manager.LaidOutChecked == frozen;
    CalculateRecordSizes(laidOut);
    // A layout that needed changes made the list a copy of its own.
    if (!laidOut && borrowing && FieldDefs.IsBorrowing(frozen)) manager.LaidOutChecked = frozen;
    if (!ProjectionSet) {
        // Laying the records out changed nothing: the shown fields are the
        // table's numbered copy, made once for every cursor.
        if (frozen && FieldDefs.IsBorrowing(frozen) && VisibleFieldDefs.Parser() == nullptr)
            VisibleFieldDefs.Borrow(NumberedTableFieldDefs(frozen));
        else
            CopyVisibleFieldDefsOfCheckedDefs();
    }
    // Borrowed, as the fields are: a cursor opened for one statement reads
    // the table's definitions and seldom changes them.
    if (!SkipDefinitionLists) ConstraintDefs.AssignShared(TableData->ConstraintManager->ConstraintDefs);
    AllocateOwnBuffers();
}

TZODMetaObjectDefs::FrozenPtr TZODLocalCursor::CopyTableFieldDefs() {
    TZODBaseFieldManager& manager = *TableData->FieldManager;
    if (manager.NamesDistinct) {
        // The frozen copy is what AssignDistinct gives a list that lends
        // its definitions no parser of its own.
        if (FieldDefs.Parser() != nullptr) {
            FieldDefs.AssignDistinct(manager.FieldDefs);
            return nullptr;
        }
        TZODMetaObjectDefs::FrozenPtr frozen = manager.FieldDefs.FrozenCopy();
        FieldDefs.Borrow(frozen);
        return frozen;
    }
    FieldDefs.Assign(manager.FieldDefs);
    // Assign raised for a repeated name: the table's names are distinct.
    manager.NamesDistinct = true;
    return nullptr;
}

TZODMetaObjectDefs::FrozenPtr TZODLocalCursor::NumberedTableFieldDefs(const TZODMetaObjectDefs::FrozenPtr& frozen) {
    TZODBaseFieldManager& manager = *TableData->FieldManager;
    if (manager.NumberedFrom != frozen || !manager.Numbered) {
        manager.Numbered = TZODFieldDefs::NumberedFrozenCopy(*frozen);
        manager.NumberedFrom = frozen;
    }
    return manager.Numbered;
}

void TZODLocalCursor::ReleaseUnusedTable(TZODTableData* table) {
    if (auto* disk = ExactCast<TZODDiskTableData>(table)) disk->FreeIfUnused();
}

void TZODLocalCursor::OpenTable(TZODFieldDefs* fieldDefs, TZODIndexDefs* indexDefs,
                                TZODConstraintDefs* constraintDefs) {
    if (Opened) return;
    TZODDatabaseLock lock(*DatabaseData);
    // A table of a database file has no table object in this process
    // before its first open (GetTableData looks for one first, then makes
    // it); a missing table fails when the object connects.
    const bool diskDatabase = ExactCast<TZODDiskDatabaseData>(DatabaseData) != nullptr;
    TZODTableData* table = diskDatabase ? DatabaseData->GetTableData(*this) : DatabaseData->FindTableData(*this);
    if (table == nullptr && !diskDatabase && DesignTime && fieldDefs != nullptr && indexDefs != nullptr &&
        constraintDefs != nullptr) {
        DatabaseData->GetTableData(*this)->CreateTable(this, *fieldDefs, *indexDefs, *constraintDefs);
        table = DatabaseData->FindTableData(*this);
    }
    if (table == nullptr)
        throw EZODException::CreateFmt(kErrCursorTableNotFound, "Table not found, table name = %s", TableName);
    TableData = table;
    try {
        table->ConnectCursor(*this);
    } catch (...) {
        TableData = nullptr;
        ReleaseUnusedTable(table);
        throw;
    }
    try {
        if (!SkipDefinitionLists) IndexDefs.AssignShared(table->IndexManager->IndexDefs);
        blobStreams_ = std::make_unique<TZODBlobStreams>();
        BLOBStreams = blobStreams_.get();
        bitmap_ = std::make_unique<TZODRecordBitmap>(table);
        RecordBitmap = bitmap_.get();
        InitFieldDefs();
        if (!IndexName.empty()) SetIndexName(IndexName);
    } catch (...) {
        RecordBitmap = nullptr;
        bitmap_.reset();
        BLOBStreams = nullptr;
        blobStreams_.reset();
        table->DisconnectCursor(*this);
        TableData = nullptr;
        ReleaseUnusedTable(table);
        throw;
    }
    SetToBegin();
    Opened = true;
}

void TZODLocalCursor::AttachTableData(TZODTableData& table) {
    if (Opened) CloseTable();
    TZODDatabaseLock lock(table.DatabaseData);
    DatabaseData = &table.DatabaseData;
    TableData = &table;
    // Registration only: the table object is being worked on by its owner,
    // which holds whatever lock that needs.
    table.TZODTableData::ConnectCursor(*this);
    attached_ = true;
    try {
        SetToBegin();
        IndexDefs.Assign(table.IndexManager->IndexDefs);
        blobStreams_ = std::make_unique<TZODBlobStreams>();
        BLOBStreams = blobStreams_.get();
        InitFieldDefs();
        bitmap_ = std::make_unique<TZODRecordBitmap>(&table);
        RecordBitmap = bitmap_.get();
    } catch (...) {
        RecordBitmap = nullptr;
        bitmap_.reset();
        BLOBStreams = nullptr;
        blobStreams_.reset();
        table.TZODTableData::DisconnectCursor(*this);
        attached_ = false;
        TableData = nullptr;
        throw;
    }
    Opened = true;
}

void TZODLocalCursor::CloseTable() {
    if (!Opened) return;
    TZODDatabaseLock lock(*DatabaseData);
    TZODTableData* table = TableData;
    // The streams store nothing now: their content belonged to a record
    // that is not posted.
    try {
        ReleaseEditLocks();
    } catch (...) {
        // The locks go with the connection.
    }
    // The BLOB values a database file's table cached for the cursor's own
    // buffers go with them. With nothing cached there is nothing to free:
    // the buffers are not used again before AllocateOwnBuffers refills them.
    auto* diskTable = ExactCast<TZODDiskTableData>(table);
    if (diskTable != nullptr && diskTable->HasCachedBLOBs()) {
        try {
            if (!record_.empty()) table->FreeRecordBLOBs(record_.data());
            if (!old_.empty()) table->FreeRecordBLOBs(old_.data());
        } catch (...) {
            // Nothing is stored for a closing cursor.
        }
    }
    if (blobStreams_) {
        for (auto& stream : blobStreams_->Items)
            if (stream->OnClose) stream->OnClose(*stream);
        blobStreams_->Items.clear();
    }
    BLOBStreams = nullptr;
    blobStreams_.reset();
    RecordBitmap = nullptr;
    bitmap_.reset();
    ScanState.reset();
    FilterExpression.reset();
    WhereExpression = nullptr;
    DistinctFieldCount = 0;
    RecordBuffer = OldRecordBuffer = nullptr;
    TableData = nullptr;
    Opened = false;
    if (attached_) {
        attached_ = false;
        table->TZODTableData::DisconnectCursor(*this);
    } else {
        table->DisconnectCursor(*this);
        ReleaseUnusedTable(table);
    }
    FieldDefs.Clear();
    if (!ProjectionSet) VisibleFieldDefs.Clear();
    IndexDefs.Clear();
    ConstraintDefs.Clear();
}

// ---- Locks

void TZODLocalCursor::Lock() {
    if (TableData == nullptr) throw EZODException(kErrCursorLockNoTable, "Nil pointer occured");
    TableData->Lock();
}

void TZODLocalCursor::Unlock() {
    if (TableData == nullptr) throw EZODException(kErrCursorUnlockNoTable, "Nil pointer occured");
    TableData->Unlock();
}

bool TZODLocalCursor::LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag) {
    if (TableData == nullptr) throw EZODException(kErrCursorLockTableNoTable, "Pointer is nil");
    auto* disk = ExactCast<TZODDiskTableData>(TableData);
    if (disk == nullptr) return true;
    return disk->LockTable(Session->SessionID, lockType, flag, delayMs, retries);
}

bool TZODLocalCursor::UnlockTable(uint8_t lockType, bool flag) {
    if (TableData == nullptr) throw EZODException(kErrCursorUnlockTableNoTable, "Pointer is nil");
    auto* disk = ExactCast<TZODDiskTableData>(TableData);
    if (disk == nullptr) return true;
    return disk->UnlockTable(Session->SessionID, lockType, flag);
}

bool TZODLocalCursor::IsMemoryTable() const {
    return ExactCast<TZODMemoryDatabaseData>(DatabaseData) != nullptr;
}

bool TZODLocalCursor::IsDiskTable() const { return ExactCast<TZODDiskTableData>(TableData) != nullptr; }

bool TZODLocalCursor::IsTemporaryTable() const {
    return ExactCast<TZODTemporaryDatabaseData>(DatabaseData) != nullptr;
}

bool TZODLocalCursor::IsMultiUserDiskTable() const {
    auto* disk = ExactCast<TZODDiskTableData>(TableData);
    return disk != nullptr && disk->MultiUserMode() && Session != nullptr && Session->SessionID >= 0;
}

// ---- Indexes

TZODIndexDefs& TZODLocalCursor::GetIndexDefs() {
    if (TableData != nullptr && TableData->IndexManager) {
        TZODDatabaseLock lock(*DatabaseData);
        IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    }
    return IndexDefs;
}

void TZODLocalCursor::AddIndex(TZODIndexDef& indexDef) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    {
        TZODDatabaseLock lock(*DatabaseData);
        IndexDefs.Assign(TableData->IndexManager->IndexDefs);
        if (IndexDefs.FindByName(indexDef.Name) != nullptr)
            throw EZODException::CreateFmt(kErrCursorIndexExists, "Cannot create index '%s'. Index already exists",
                                           indexDef.Name);
    }
    TableData->AddIndex(indexDef, this);
    TZODDatabaseLock lock(*DatabaseData);
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    ConstraintDefs.Assign(TableData->ConstraintManager->ConstraintDefs);
}

void TZODLocalCursor::DeleteAllIndexes() {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    if (IndexID != -1) {
        SetIndexName("");
        DistinctFieldCount = 0;
        ClearBitmap();
    }
    try {
        TableData->DeleteAllIndexes(this);
    } catch (...) {
        ReloadDefinitions();
        throw;
    }
    ReloadDefinitions();
}

namespace {

// The table field names that visible field names stand for (a name that is
// no visible field is kept as it is).
TZODStringList TableFieldNames(const TZODCursor& cursor, const TZODStringList& names) {
    TZODStringList result;
    result.reserve(names.size());
    for (const std::string& name : names) {
        const TZODFieldDef* visible = cursor.VisibleFieldDefs.FindByName(name);
        if (visible != nullptr && visible->TableFieldNo >= 0 && visible->TableFieldNo < cursor.FieldDefs.Count())
            result.push_back(cursor.FieldDefs.GetFieldDef(visible->TableFieldNo).Name);
        else
            result.push_back(name);
    }
    return result;
}

} // namespace

void TZODLocalCursor::GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                        const TZODStringList& caseInsFields, std::string& indexName, bool& created) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    const int32_t indexID =
        TableData->GetIndexForFields(*this, TableFieldNames(*this, fieldNames), created, descFields, caseInsFields);
    TZODDatabaseLock lock(*DatabaseData);
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    indexName = IndexDefs.GetByID(indexID)->Name;
}

bool TZODLocalCursor::HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                        const TZODStringList& caseInsFields) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    return TableData->HasIndexForFields(*this, TableFieldNames(*this, fieldNames), descFields, caseInsFields);
}

void TZODLocalCursor::SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                       const TZODStringList& caseInsFields) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    std::string indexName;
    bool created = false;
    GetIndexForFields(fieldNames, descFields, caseInsFields, indexName, created);
    SetIndexName(indexName);
    DistinctFieldCount = static_cast<int32_t>(fieldNames.size());
    ClearBitmap();
    SetToBegin();
}

// ---- Record buffers

void TZODLocalCursor::CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target,
                                          int32_t targetFieldNo) {
    std::string blobBytes;
    CopyFieldFromCursor(fieldNo, tableFieldNo, target, targetFieldNo, blobBytes);
}

void TZODLocalCursor::CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target,
                                          int32_t targetFieldNo, std::string& blobBytes) {
    // The numbers are checked here, so the definitions are read unchecked.
    const int32_t sourceNo = tableFieldNo || fieldNo < 0 || fieldNo >= VisibleFieldDefs.Count()
                                 ? fieldNo
                                 : std::as_const(VisibleFieldDefs).FieldDefAt(fieldNo).TableFieldNo;
    const bool sourceBlob = sourceNo >= 0 && sourceNo < FieldDefs.Count() &&
                            IsBlobBaseType(std::as_const(FieldDefs).FieldDefAt(sourceNo).BaseType);
    // The cross-cast only for a BLOB: the other columns of every row copied
    // into a result skip it.
    auto* localTarget = sourceBlob ? dynamic_cast<TZODLocalCursor*>(&target) : nullptr;
    if (!sourceBlob || localTarget == nullptr || targetFieldNo < 0 ||
        targetFieldNo >= target.VisibleFieldDefs.Count()) {
        TZODCursor::CopyFieldFromCursor(fieldNo, tableFieldNo, target, targetFieldNo);
        return;
    }
    const int32_t targetNo = std::as_const(target.VisibleFieldDefs).GetFieldDef(targetFieldNo).TableFieldNo;
    if (IsFieldNull(RecordBuffer, sourceNo)) {
        SetFieldNull(target.RecordBuffer, targetNo, true);
        return;
    }
    ReadBlobInto(sourceNo, blobBytes);
    localTarget->WriteBlob(targetNo, blobBytes);
}

void TZODLocalCursor::InitRecordBuffer(uint8_t* buffer, bool applyDefaults) {
    TZODCursor::InitRecordBuffer(buffer, applyDefaults);
    if (applyDefaults && !Temporary && TableData != nullptr) TableData->FieldManager->SetDefaultValues(buffer);
}

void TZODLocalCursor::FreeRecordBuffer(uint8_t*& buffer) {
    if (buffer != nullptr && TableData != nullptr) TableData->FreeRecordBLOBs(buffer);
    TZODCursor::FreeRecordBuffer(buffer);
}

// ---- Navigation

int64_t TZODLocalCursor::GetRecordCount() {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    return TableData->GetRecordCount(*this);
}

uint8_t TZODLocalCursor::GetRecord(uint8_t getMode) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    const uint8_t result = TableData->GetRecord(*this, getMode);
    if (result == grOK && RecordBuffer != nullptr)
        std::memcpy(RecordBuffer + RecordDataSize, RecordID.Bytes.data(), RecordID.Bytes.size());
    return result;
}

void TZODLocalCursor::SetRecNo(int64_t recNo) {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    TableData->SetRecNo(*this, recNo);
}

int64_t TZODLocalCursor::GetRecNo() {
    if (TableData == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    return TableData->GetRecNo(*this);
}

// ---- BLOB values of the record buffer

void TZODLocalCursor::ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) {
    uint8_t* const saved = RecordBuffer;
    RecordBuffer = buffer;
    try {
        ReadBlobInto(fieldNo, bytes);
    } catch (...) {
        RecordBuffer = saved;
        throw;
    }
    RecordBuffer = saved;
}

std::string TZODLocalCursor::ReadBlob(int32_t fieldNo) {
    std::string bytes;
    ReadBlobInto(fieldNo, bytes);
    return bytes;
}

void TZODLocalCursor::ReadBlobInto(int32_t fieldNo, std::string& bytes) {
    TZODDatabaseLock lock(*DatabaseData);
    // An uncompressed value goes straight from the table's copy of it into
    // the string, without a stream holding one more copy.
    if (TableData->ReadBLOBValue(*this, fieldNo, bytes)) return;
    std::unique_ptr<TZODTableBLOBStream> stream = TableData->OpenBLOB(*this, false, bmRead, fieldNo);
    // The string keeps its storage: a reader that reads value after value
    // into one string has a value no longer than the last one neither
    // allocated nor zero-filled again (the read overwrites it).
    bytes.resize(static_cast<size_t>(stream->GetSize()));
    if (!bytes.empty())
        bytes.resize(static_cast<size_t>(stream->Read(bytes.data(), static_cast<int32_t>(bytes.size()))));
}

void TZODLocalCursor::WriteBlob(int32_t fieldNo, std::string_view bytes) {
    TZODDatabaseLock lock(*DatabaseData);
    std::unique_ptr<TZODTableBLOBStream> stream = TableData->OpenBLOB(*this, true, bmWrite, fieldNo);
    // An empty value is NULL: the stream is emptied, which replaces a value
    // the buffer held.
    if (bytes.empty())
        stream->SetSize(0);
    else
        stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    TableData->CloseBLOB(*this, fieldNo, *stream);
}

} // namespace zod

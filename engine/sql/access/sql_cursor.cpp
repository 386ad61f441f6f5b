// TZODSQLCursor: the SQL engine's cursor over a table of the table layer.
#include "engine/sql/access/sql_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/constraint_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/index_manager.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_database_data.h"

#include <utility>

namespace zod {

// Binds the table layer's objects to one cursor: the constructor only stores the database, session
// and table name, and OpenTable later finds the table, copies its definitions and sizes the
// buffers from them. From then on reads, inserts and BLOB access work on RecordBuffer, which
// points into a vector the cursor owns. Most operations take the database lock for their own
// scope. CloseTable undoes the connection and also runs from the destructor, so the database must
// still exist then.
TZODSQLCursor::TZODSQLCursor(TZODDatabaseData& database, TZODBaseSession& session, std::string tableName) {
    Session = &session;
    DatabaseData = &database;
    TableName = std::move(tableName);
}

TZODSQLCursor::~TZODSQLCursor() { CloseTable(); }

void TZODSQLCursor::CreateTable(TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(*DatabaseData);
    // GetTableData is used here rather than FindTableData because a table about to be created may
    // have no table object to find yet.
    TZODTableData* table = DatabaseData->GetTableData(*this);
    table->CreateTable(this, fieldDefs, indexDefs, constraintDefs);
}

// The three arguments are unnamed and ignored: an existing table's own definitions are copied
// instead. Opening an open cursor does nothing and keeps its position.
void TZODSQLCursor::OpenTable(TZODFieldDefs*, TZODIndexDefs*, TZODConstraintDefs*) {
    if (Opened) return;
    TZODDatabaseLock lock(*DatabaseData);
    TableData = DatabaseData->FindTableData(*this);
    // A table of a database file has no table object in this process
    // before its first open.
    if (TableData == nullptr && DatabaseData->TableExists(TableName)) TableData = DatabaseData->GetTableData(*this);
    if (TableData == nullptr)
        throw EZODException::CreateFmt(kErrAccessTableNotFound, "Table '%s' does not exist", TableName);
    TableData->ConnectCursor(*this);
    try {
        FieldDefs.Assign(TableData->FieldManager->FieldDefs);
        IndexDefs.Assign(TableData->IndexManager->IndexDefs);
        ConstraintDefs.Assign(TableData->ConstraintManager->ConstraintDefs);
        // The order matters: the sizes are worked out from the FieldDefs copied above, and
        // RecordBufferSize then sets the length of both buffers. RecordBuffer and OldRecordBuffer
        // point into the vectors, so resizing these elsewhere would leave the pointers dangling.
        CalculateRecordSizes();
        CopyVisibleFieldDefs();
        record_.assign(static_cast<size_t>(RecordBufferSize), 0);
        old_.assign(static_cast<size_t>(RecordBufferSize), 0);
        RecordBuffer = record_.data();
        OldRecordBuffer = old_.data();
        bitmap_ = std::make_unique<TZODRecordBitmap>(TableData);
        RecordBitmap = bitmap_.get();
        // An IndexName set while the cursor was closed takes effect here, once IndexDefs has been
        // filled.
        if (!IndexName.empty()) SetIndexName(IndexName);
    } catch (...) {
        // Opened is still false at this point, so CloseTable would return at once and the
        // destructor would not disconnect. The connection made above has to be undone here.
        TableData->DisconnectCursor(*this);
        TableData = nullptr;
        throw;
    }
    SetToBegin();
    Opened = true;
}

void TZODSQLCursor::CloseTable() {
    if (!Opened) return;
    TZODDatabaseLock lock(*DatabaseData);
    TableData->DisconnectCursor(*this);
    // The borrowed pointer is cleared before its owner bitmap_ frees the object, so it never
    // refers to a freed bitmap.
    RecordBitmap = nullptr;
    bitmap_.reset();
    RecordBuffer = OldRecordBuffer = nullptr;
    TableData = nullptr;
    WhereExpression = nullptr;
    DistinctFieldCount = 0;
    Opened = false;
}

void TZODSQLCursor::Lock() { DatabaseData->Lock(); }
void TZODSQLCursor::Unlock() { DatabaseData->Unlock(); }

void TZODSQLCursor::AddIndex(TZODIndexDef& indexDef) {
    TableData->AddIndex(indexDef, this);
    TZODDatabaseLock lock(*DatabaseData);
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
}

void TZODSQLCursor::GetIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                      const TZODStringList& caseInsFields, std::string& indexName, bool& created) {
    const int32_t indexID = TableData->GetIndexForFields(*this, fieldNames, created, descFields, caseInsFields);
    TZODDatabaseLock lock(*DatabaseData);
    // The call above may have created the index, so the cursor's copy is refreshed before the ID
    // is looked up in it. With the old copy a new index would be missing and GetByID would have
    // nothing to return a name from.
    IndexDefs.Assign(TableData->IndexManager->IndexDefs);
    indexName = IndexDefs.GetByID(indexID)->Name;
}

bool TZODSQLCursor::HasIndexForFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                      const TZODStringList& caseInsFields) {
    return TableData->HasIndexForFields(*this, fieldNames, descFields, caseInsFields);
}

void TZODSQLCursor::SetIndexByFields(const TZODStringList& fieldNames, const TZODStringList& descFields,
                                     const TZODStringList& caseInsFields) {
    std::string indexName;
    bool created = false;
    GetIndexForFields(fieldNames, descFields, caseInsFields, indexName, created);
    SetIndexName(indexName);
    // Two field names give a DistinctFieldCount of 2, even if the index was created by an earlier
    // call. The count is set after SetIndexName, and the cursor then starts again before the first
    // record of the new order.
    DistinctFieldCount = static_cast<int32_t>(fieldNames.size());
    ClearBitmap();
    SetToBegin();
}

void TZODSQLCursor::CopyFieldFromCursor(int32_t fieldNo, bool tableFieldNo, TZODCursor& target,
                                        int32_t targetFieldNo) {
    auto* sqlTarget = dynamic_cast<TZODSQLCursor*>(&target);
    // Field numbers come in two kinds: positions among the visible fields and positions in the
    // table. If visible field 1 has TableFieldNo 4, a call with fieldNo 1 and tableFieldNo false
    // reads table field 4. A number outside the visible range is passed through unchanged and is
    // range-checked below.
    const int32_t sourceNo = tableFieldNo || fieldNo < 0 || fieldNo >= VisibleFieldDefs.Count()
                                 ? fieldNo
                                 : VisibleFieldDefs.GetFieldDef(fieldNo).TableFieldNo;
    const bool sourceBlob = sourceNo >= 0 && sourceNo < FieldDefs.Count() &&
                            IsBlobBaseType(FieldDefs.GetFieldDef(sourceNo).BaseType);
    if (!sourceBlob || sqlTarget == nullptr || targetFieldNo < 0 ||
        targetFieldNo >= target.VisibleFieldDefs.Count()) {
        // The base copy gets the original fieldNo together with its flag, not sourceNo; passing
        // the mapped number with tableFieldNo false could apply the mapping twice.
        TZODCursor::CopyFieldFromCursor(fieldNo, tableFieldNo, target, targetFieldNo);
        return;
    }
    const int32_t targetNo = target.VisibleFieldDefs.GetFieldDef(targetFieldNo).TableFieldNo;
    if (IsFieldNull(RecordBuffer, sourceNo)) {
        SetFieldNull(target.RecordBuffer, targetNo, true);
        return;
    }
    // ReadBlob returns the whole value as a string and has given up the source database's lock
    // before WriteBlob takes the target's, so the two locks are not held together by this copy.
    sqlTarget->WriteBlob(targetNo, ReadBlob(sourceNo));
}

void TZODSQLCursor::InitRecordBuffer(uint8_t* buffer, bool applyDefaults) {
    TZODCursor::InitRecordBuffer(buffer, applyDefaults);
    if (applyDefaults && !Temporary && TableData != nullptr) TableData->FieldManager->SetDefaultValues(buffer);
}

int64_t TZODSQLCursor::GetRecordCount() { return TableData->GetRecordCount(*this); }

uint8_t TZODSQLCursor::GetRecord(uint8_t getMode) { return TableData->GetRecord(*this, getMode); }

void TZODSQLCursor::PostRecord(bool inserting) {
    if (!inserting) {
        PostUpdatedRecord();
        return;
    }
    TZODDatabaseLock lock(*DatabaseData);
    TZODMemoryUndoLog* log = ChangeLog();
    // The log starts watching the table before the insert and receives the insert only after it
    // succeeded, so a refused or raising insert adds no entry.
    if (log != nullptr) log->WatchTable(*this);
    // Autoincrement values are filled in first so that the constraint check below sees the values
    // that will be stored.
    TableData->FieldManager->FillAutoIncValues(*Session, RecordBuffer);
    if (dynamic_cast<TZODTemporaryDatabaseData*>(DatabaseData) == nullptr)
        TableData->ConstraintManager->CheckConstraints(Session->SessionID, RecordBuffer, true, true, RecordID, true,
                                                       nullptr);
    if (!TableData->InsertRecord(*this))
        throw EZODException::CreateFmt(kErrAccessInsertRefused, "Cannot insert record into table '%s'", TableName);
    if (log != nullptr) log->NoteInsert(*this);
}

void TZODSQLCursor::CancelRecord(bool inserting) {
    if (!inserting) {
        CancelEditedRecord();
        return;
    }
    TZODDatabaseLock lock(*DatabaseData);
    TableData->CancelBLOBs(RecordBuffer);
}

bool TZODSQLCursor::CheckConstraints(bool inserting) {
    TZODDatabaseLock lock(*DatabaseData);
    // The fourth argument is false here and true in PostRecord: this call returns the verdict,
    // while the posting paths rely on an exception and ignore the result.
    return TableData->ConstraintManager->CheckConstraints(Session->SessionID, RecordBuffer, true, false, RecordID,
                                                          inserting, OldRecordBuffer);
}

void TZODSQLCursor::ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) {
    // ReadBlob looks only at RecordBuffer, so the caller's buffer takes its place for the call.
    // Both the normal and the failing path must put the old pointer back, or later edits would go
    // to a buffer the cursor does not own.
    uint8_t* const saved = RecordBuffer;
    RecordBuffer = buffer;
    try {
        bytes = ReadBlob(fieldNo);
    } catch (...) {
        RecordBuffer = saved;
        throw;
    }
    RecordBuffer = saved;
}

std::string TZODSQLCursor::ReadBlob(int32_t fieldNo) {
    TZODDatabaseLock lock(*DatabaseData);
    std::unique_ptr<TZODTableBLOBStream> stream = TableData->OpenBLOB(*this, false, bmRead, fieldNo);
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    // The string is cut to the bytes actually read: a size of 100 with 60 bytes read gives 60. An
    // empty value skips the read.
    if (!bytes.empty()) bytes.resize(static_cast<size_t>(stream->Read(bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
}

void TZODSQLCursor::WriteBlob(int32_t fieldNo, std::string_view bytes) {
    TZODDatabaseLock lock(*DatabaseData);
    // The stream is declared after the lock and is therefore destroyed before it, so it is closed
    // and freed while the database is still locked.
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

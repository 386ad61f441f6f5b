// TZODSQLCursor: editing, updating and deleting records, the statement's
// auto-commit batch and the table locks of database files (the data
// changes of sql_cursor.h).
#include "engine/sql/access/sql_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/access_change_errors.h"
#include "engine/sql/access/memory_undo_log.h"
#include "engine/sql/access/process_session.h"
#include "engine/storage/disk/disk_table_data.h"
#include "engine/storage/memory/memory_database_data.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/constraint_manager.h"
#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/record_manager.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_database_data.h"

#include <cstring>
#include <exception>
#include <utility>

namespace zod {

// Changes records with a check that nobody altered them meanwhile, and makes a statement's changes
// reversible. An edit keeps a copy of the record, and posting compares the stored record with that
// copy before updating; a delete compares with RecordBuffer directly. On memory tables each change
// is also noted in the log that ChangeLog picks. StartAutoCommit opens a batch that ends in
// CommitAutoCommit or RollbackAutoCommit, with disk tables relying on the database's commit and
// rollback instead of a log.
bool TZODSQLCursor::IsMemoryTable() const { return dynamic_cast<TZODMemoryDatabaseData*>(DatabaseData) != nullptr; }

// This asks TableData, which is null while the cursor is closed, so a closed cursor answers false.
// IsMemoryTable asks the database and also works when closed.
bool TZODSQLCursor::IsDiskTable() const { return dynamic_cast<TZODDiskTableData*>(TableData) != nullptr; }

// ---- Table locks

bool TZODSQLCursor::LockTable(uint8_t lockType, int32_t retries, int32_t delayMs, bool flag) {
    auto* disk = dynamic_cast<TZODDiskTableData*>(TableData);
    if (disk == nullptr) return true;
    // The disk table takes flag, delay and retries in a different order from this method. Delay
    // and retries are both integers, so swapping them would still compile.
    return disk->LockTable(Session->SessionID, lockType, flag, delayMs, retries);
}

bool TZODSQLCursor::UnlockTable(uint8_t lockType, bool flag) {
    auto* disk = dynamic_cast<TZODDiskTableData*>(TableData);
    if (disk == nullptr) return true;
    return disk->UnlockTable(Session->SessionID, lockType, flag);
}

// ---- Undo logs of "MEMORY" tables

TZODMemoryUndoLog* TZODSQLCursor::ChangeLog() {
    // Result tables of the operators are nobody's to take back.
    if (Temporary || !IsMemoryTable()) return nullptr;
    // An open statement log takes precedence. StartAutoCommit creates one only outside a
    // transaction, so normally just one of the two logs applies.
    if (statementLog_) return statementLog_.get();
    if (Session != nullptr && Session->InTransaction)
        if (auto* session = dynamic_cast<TZODProcessSession*>(Session)) return &session->TransactionLog();
    return nullptr;
}

bool TZODSQLCursor::ReadStoredRecord(std::vector<uint8_t>& buffer) {
    // The stored record goes into a separate buffer and is fetched by RecordID through the record
    // manager, so pending edits in RecordBuffer are not overwritten.
    buffer.assign(static_cast<size_t>(RecordBufferSize), 0);
    TZODNavigation navigation;
    navigation.Mode = nmCurrent;
    navigation.RecordID = RecordID;
    navigation.Buffer = buffer.data();
    TableData->RecordManager->GetRecord(Session->SessionID, navigation);
    return navigation.Result == nrFound;
}

// ---- Editing and updating

void TZODSQLCursor::EditRecord() {
    if (dynamic_cast<TZODTemporaryDatabaseData*>(DatabaseData) != nullptr)
        throw EZODException(kErrAccessTemporaryUpdate, "Cannot update record in temporary mode");
    TZODDatabaseLock lock(*DatabaseData);
    // GetRecord also reloads RecordBuffer, so the edit starts from the stored values and the copy
    // below matches them.
    if (IsBOF || IsEOF || GetRecord(gmCurrent) != grOK)
        throw EZODException(kErrAccessUpdateDeleted, "Error updating record - record was deleted by other process");
    std::memcpy(OldRecordBuffer, RecordBuffer, static_cast<size_t>(RecordBufferSize));
}

void TZODSQLCursor::PostUpdatedRecord() {
    TZODDatabaseLock lock(*DatabaseData);
    std::vector<uint8_t> stored;
    if (!ReadStoredRecord(stored))
        throw EZODException(kErrAccessUpdateDeleted, "Error updating record - record was deleted by other process");
    // Example: EditRecord saw 10 in a field and another session has since stored 12. The stored 12
    // differs from the 10 in OldRecordBuffer, so the update is refused rather than overwriting the
    // 12.
    if (!TableData->FieldManager->RecordsEqual(stored.data(), OldRecordBuffer))
        throw EZODException(kErrAccessUpdateModified, "Error updating record - record was modified by other process");
    TableData->ConstraintManager->CheckConstraints(Session->SessionID, RecordBuffer, true, true, RecordID, false,
                                                   OldRecordBuffer);
    TZODMemoryUndoLog* log = ChangeLog();
    TZODMemoryUndoLog::TImage before;
    // The old image must be captured before UpdateRecord replaces the stored record; it is handed
    // to the log only once the update has succeeded.
    if (log != nullptr) before = TZODMemoryUndoLog::Capture(*this, stored.data());
    const TZODRecordID updated = RecordID;
    if (!TableData->UpdateRecord(*this)) throw EZODException(kErrAccessUpdateRefused, "Error updating record");
    if (log != nullptr) log->NoteUpdate(*this, updated, std::move(before));
}

void TZODSQLCursor::CancelEditedRecord() {
    TZODDatabaseLock lock(*DatabaseData);
    if (!IsMemoryTable()) {
        // Disk tables: the values cached for the buffer go; none is stored
        // before the update.
        TableData->CancelBLOBs(RecordBuffer);
        return;
    }
    // A memory record buffer shares the stored record's BLOB blocks: only
    // the values written since EditRecord are the buffer's own.
    for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
        const TZODFieldDef& def = FieldDefs.GetFieldDef(i);
        if (!IsBlobBaseType(def.BaseType) || IsFieldNull(RecordBuffer, i)) continue;
        // A field whose bytes match OldRecordBuffer still refers to the stored record's blocks,
        // and freeing it would damage that record. A field that was NULL before the edit and has a
        // value now counts as different and is freed.
        const bool same = !IsFieldNull(OldRecordBuffer, i) &&
                          std::memcmp(RecordBuffer + def.MemoryOffset, OldRecordBuffer + def.MemoryOffset,
                                      static_cast<size_t>(def.MemoryDataSize)) == 0;
        if (!same) TableData->FreeBLOB(RecordBuffer, i);
    }
}

// ---- Deleting

void TZODSQLCursor::DeleteRecord() {
    if (dynamic_cast<TZODTemporaryDatabaseData*>(DatabaseData) != nullptr)
        throw EZODException(kErrAccessTemporaryDelete, "Cannot delete record in temporary mode");
    TZODDatabaseLock lock(*DatabaseData);
    std::vector<uint8_t> stored;
    if (!ReadStoredRecord(stored))
        throw EZODException(kErrAccessDeleteDeleted, "Error deleting record - record was deleted by other process");
    if (!TableData->FieldManager->RecordsEqual(stored.data(), RecordBuffer))
        throw EZODException(kErrAccessDeleteModified, "Error deleting record - record was modified by other process");
    TZODMemoryUndoLog* log = ChangeLog();
    TZODMemoryUndoLog::TImage before;
    if (log != nullptr) before = TZODMemoryUndoLog::Capture(*this, stored.data());
    // The ID is saved first because a successful delete moves the cursor to a neighbouring record,
    // and the log needs the deleted one.
    const TZODRecordID deleted = RecordID;
    if (!TableData->DeleteRecord(*this)) throw EZODException(kErrAccessDeleteRefused, "Error deleting record");
    if (log != nullptr) log->NoteDelete(*this, deleted, std::move(before));
}

// ---- The auto-commit batch

void TZODSQLCursor::StartAutoCommit() {
    if (Session == nullptr || Session->InTransaction || autoCommit_) return;
    if (IsDiskTable()) {
        // For disk tables this flag is the whole batch: it tells commit and rollback that page
        // changes are waiting.
        AutoCommitPending = true;
    } else if (IsMemoryTable() && !Temporary) {
        statementLog_ = std::make_unique<TZODMemoryUndoLog>();
        statementLog_->WatchTable(*this);
    }
    // Set for temporary tables too, which get neither flag nor log; ending their batch just clears
    // it.
    autoCommit_ = true;
}

void TZODSQLCursor::CommitAutoCommit() {
    if (!autoCommit_) return;
    if (AutoCommitPending) {
        TZODDatabaseLock lock(*DatabaseData);
        // The database's commit: the session's page changes, with the table
        // locks a multi-user commit takes; then the table's temporary pages.
        // A failure leaves the batch open for RollbackAutoCommit.
        DatabaseData->Commit(Session->SessionID, false);
        TableData->ApplyChanges(Session->SessionID, false);
        AutoCommitPending = false;
    }
    // Memory tables already hold the changes, so committing them means only dropping the means to
    // undo them.
    statementLog_.reset();
    autoCommit_ = false;
}

void TZODSQLCursor::RollbackAutoCommit() {
    if (!autoCommit_) return;
    autoCommit_ = false;
    // The log leaves the cursor before it is played back. With statementLog_ empty, ChangeLog no
    // longer returns it, so the playback cannot add entries to the log it is reading.
    std::unique_ptr<TZODMemoryUndoLog> log = std::move(statementLog_);
    if (log) log->Undo(*Session);
    if (!AutoCommitPending) return;
    // Cleared before the database call, so the batch counts as closed even if Rollback raises.
    AutoCommitPending = false;
    DatabaseData->Rollback(Session->SessionID);
}

} // namespace zod

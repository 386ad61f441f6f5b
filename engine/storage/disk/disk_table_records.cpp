// TZODDiskTableData: inserting, updating and deleting records, the write
// lock and header re-read they run under in multi-user work, the
// autoincrement values drawn again when another connection took them, and
// what a rollback leaves to catch up with. See disk_table_data.h.
#include "engine/storage/disk/disk_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/temporary/temporary_page_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zod {

// ---- The disk field manager's note of drawn values

void TZODDiskTableFieldManager::FillAutoIncValues(TZODSequenceSession& session, uint8_t* buffer) {
    ForgetDrawn(buffer);
    Note note;
    for (const int32_t i : AutoIncFieldNos()) {
        if (!IsFieldNull(buffer, i)) continue;
        if (note.Drawn.empty()) note.Drawn.assign(static_cast<size_t>(FieldDefs.Count()), false);
        note.Drawn[static_cast<size_t>(i)] = true;
    }
    // A buffer none of whose fields is drawn needs no note: WasDrawn
    // answers false for it without one (most tables have no
    // autoincrement field, and this runs for every inserted row).
    if (!note.Drawn.empty()) {
        note.Buffer = buffer;
        if (notes_.size() >= kMaxNotes) notes_.erase(notes_.begin());
        notes_.push_back(std::move(note));
    }
    TZODBaseFieldManager::FillAutoIncValues(session, buffer);
}

bool TZODDiskTableFieldManager::WasDrawn(const uint8_t* buffer, int32_t fieldNo) const {
    for (const Note& note : notes_)
        if (note.Buffer == buffer)
            return fieldNo >= 0 && static_cast<size_t>(fieldNo) < note.Drawn.size() &&
                   note.Drawn[static_cast<size_t>(fieldNo)];
    return false;
}

void TZODDiskTableFieldManager::ForgetDrawn(const uint8_t* buffer) {
    std::erase_if(notes_, [buffer](const Note& note) { return note.Buffer == buffer; });
}

// The write lock of one multi-user record change, for a scope: type 4
// (write), released at the end of the scope after the change was applied;
// inside a transaction or an auto-commit batch type 3 (transaction write),
// which the database's Commit or Rollback releases. Single-user: nothing.
class TZODDiskTableWriteLock {
public:
    TZODDiskTableWriteLock(TZODDiskTableData& table, TZODCursor& cursor)
        : table_(table), sessionID_(CursorSessionID(&cursor)) {
        if (!table_.MultiUserMode()) return;
        const bool deferred = CursorInTransaction(&cursor) || cursor.AutoCommitPending;
        const uint8_t type = deferred ? ltTransactionWrite : ltWrite;
        granted_ = table_.LockTable(sessionID_, type, true, TZODDiskTableData::kWriteLockDelayMs,
                                    TZODDiskTableData::kWriteLockTries);
        held_ = granted_ && type == ltWrite;
    }
    ~TZODDiskTableWriteLock() {
        if (!held_) return;
        try {
            table_.UnlockTable(sessionID_, ltWrite, false);
        } catch (...) {
            // A lock byte that cannot be released goes with the connection.
        }
    }
    TZODDiskTableWriteLock(const TZODDiskTableWriteLock&) = delete;
    TZODDiskTableWriteLock& operator=(const TZODDiskTableWriteLock&) = delete;

    bool Granted() const { return granted_; }

private:
    TZODDiskTableData& table_;
    int32_t sessionID_;
    bool granted_ = true;
    bool held_ = false;
};

namespace {

[[noreturn]] void RaiseNil(int32_t code) { throw EZODException(code, "Nil pointer occured"); }

TZODRecordBitmap* BitmapOf(TZODCursor& cursor) { return dynamic_cast<TZODRecordBitmap*>(cursor.RecordBitmap); }

// Writes `value` into autoincrement field `fieldNo` of `buffer` as
// FillAutoIncValues does: its MemoryDataSize low bytes.
void StoreAutoIncValue(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, int64_t value) {
    uint8_t bytes[8];
    StoreLE<int64_t>(bytes, value);
    std::memcpy(buffer + def.MemoryOffset, bytes, static_cast<size_t>(std::clamp(def.MemoryDataSize, 0, 8)));
    SetFieldNull(buffer, fieldNo, false);
}

} // namespace

// ---- Helpers of the change sequences

void TZODDiskTableData::MarkRecordInBitmap(TZODCursor& cursor) {
    TZODRecordBitmap* bitmap = BitmapOf(cursor);
    if (bitmap == nullptr || !bitmap->Built) return;
    if (RecordMatchesCursor(cursor))
        bitmap->SetRecord(cursor.RecordID);
    else
        bitmap->ClearRecord(cursor.RecordID);
}

void TZODDiskTableData::RefreshHeaderForInsert(TZODCursor& cursor) {
    const int32_t sessionID = CursorSessionID(&cursor);
    TZODDiskTableFieldManager& fields = *DiskFields();
    // The last values as this process knows them: they include the values
    // drawn for records not yet inserted, this one's among them.
    const std::vector<int64_t> known = fields.LastAutoIncValues;
    ReadTableHeader(sessionID);
    const std::vector<int64_t> stored = fields.LastAutoIncValues;
    const int32_t count =
        std::min({fields.FieldDefs.Count(), static_cast<int32_t>(known.size()), static_cast<int32_t>(stored.size())});
    for (int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<size_t>(i);
        const TZODFieldDef& def = std::as_const(fields.FieldDefs).GetFieldDef(i);
        if (!IsAutoIncAdvancedType(def.AdvancedType)) continue;
        // The furthest value anybody handed out, in the sequence's
        // direction.
        const bool ascending = def.AutoincIncrement >= 0;
        const int64_t furthest =
            ascending ? std::max(known[index], stored[index]) : std::min(known[index], stored[index]);
        fields.LastAutoIncValues[index] = furthest;
        int64_t value = 0;
        if (cursor.Session == nullptr || !fields.WasDrawn(cursor.RecordBuffer, i) ||
            !LoadIntegerValue(cursor.RecordBuffer + def.MemoryOffset, def.BaseType, value))
            continue;
        // Another connection stored this value or one beyond it since it
        // was drawn: draw again from the furthest value.
        const bool taken = ascending ? stored[index] >= value : stored[index] <= value;
        if (taken) StoreAutoIncValue(def, i, cursor.RecordBuffer, fields.GetNextVal(*cursor.Session, i));
    }
}

// ---- Record changes

void TZODDiskTableData::CatchUpBeforeChange(TZODCursor& cursor, int32_t sessionID) {
    if (!MultiUserMode()) return;
    ReadTableHeader(sessionID);
    IndexManager->RefreshTemporaryIndexes(cursor);
}

bool TZODDiskTableData::InsertRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrDiskInsertNoRecordManager);
    if (cursor.RecordBuffer == nullptr) RaiseNil(kErrDiskInsertNoBuffer);
    bool inserted = false;
    try {
        inserted = DoInsertRecord(cursor);
    } catch (...) {
        DiskFields()->ForgetDrawn(cursor.RecordBuffer);
        throw;
    }
    DiskFields()->ForgetDrawn(cursor.RecordBuffer);
    return inserted;
}

bool TZODDiskTableData::DoInsertRecord(TZODCursor& cursor) {
    TZODDiskTableWriteLock write(*this, cursor);
    if (!write.Granted()) return false;
    const int32_t sessionID = CursorSessionID(&cursor);
    if (MultiUserMode()) {
        RefreshHeaderForInsert(cursor);
        IndexManager->RefreshTemporaryIndexes(cursor);
    }
    BlobManager->StoreRecordBlobs(sessionID, cursor.RecordBuffer);
    if (!RecordManager->InsertRecord(sessionID, cursor.RecordBuffer, cursor.RecordID)) return false;
    MarkRecordInBitmap(cursor);
    IndexManager->InsertKeys(cursor);
    cursor.IsBOF = false;
    cursor.IsEOF = false;
    WriteTableHeader(sessionID);
    ApplyCursorChanges(cursor);
    return true;
}

bool TZODDiskTableData::UpdateRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrDiskUpdateNoRecordManager);
    if (cursor.RecordBuffer == nullptr) RaiseNil(kErrDiskUpdateNoBuffer);
    return DoUpdateRecord(cursor);
}

bool TZODDiskTableData::DoUpdateRecord(TZODCursor& cursor) {
    TZODDiskTableWriteLock write(*this, cursor);
    if (!write.Granted()) return false;
    const int32_t sessionID = CursorSessionID(&cursor);
    CatchUpBeforeChange(cursor, sessionID);
    IndexManager->UpdateKeys(cursor, true);
    BlobManager->StoreRecordBlobs(sessionID, cursor.RecordBuffer);
    if (!RecordManager->UpdateRecord(sessionID, cursor.RecordBuffer, cursor.RecordID)) {
        // The record was not written: its old keys go back, so that the
        // indexes keep describing the stored record.
        if (cursor.OldRecordBuffer != nullptr) {
            std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
            try {
                IndexManager->UpdateKeys(cursor, false);
            } catch (...) {
                std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
                throw;
            }
            std::swap(cursor.RecordBuffer, cursor.OldRecordBuffer);
        }
        return false;
    }
    IndexManager->UpdateKeys(cursor, false);
    MarkRecordInBitmap(cursor);
    WriteTableHeader(sessionID);
    ApplyCursorChanges(cursor);
    return true;
}

bool TZODDiskTableData::DeleteRecord(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) RaiseNil(kErrDiskDeleteNoRecordManager);
    return DoDeleteRecord(cursor);
}

bool TZODDiskTableData::DoDeleteRecord(TZODCursor& cursor) {
    TZODDiskTableWriteLock write(*this, cursor);
    if (!write.Granted()) return false;
    const int32_t sessionID = CursorSessionID(&cursor);
    CatchUpBeforeChange(cursor, sessionID);
    const TZODRecordID deleted = cursor.RecordID;

    // Where the cursor goes afterwards: the next record in its order, else
    // the prior one, else BOF.
    TZODRecordID neighbour;
    const bool hasNeighbour = !cursor.SkipNeighbourOnDelete && FindDeleteNeighbour(cursor, neighbour);

    CancelBLOBs(cursor.RecordBuffer);
    // The stored record, not the buffer's copy, says which BLOB values go:
    // the copy may be older than another connection's update, and a record
    // another connection deleted meanwhile has no values left to free.
    TZODNavigation stored;
    stored.Mode = nmCurrent;
    stored.RecordID = deleted;
    stored.Buffer = cursor.RecordBuffer;
    RecordManager->GetRecord(sessionID, stored);
    if (stored.Result != nrFound) return false;
    BlobManager->DeleteRecordBlobs(sessionID, cursor.RecordBuffer);
    // The buffer holds the stored record just read: the keys go without a
    // second read.
    IndexManager->DeleteKeysOfReadRecord(cursor);
    const int32_t counterBefore = RecordManager->ChangeCounter;
    TZODRecordID target = deleted;
    if (!RecordManager->DeleteRecord(sessionID, target)) return false;
    WriteTableHeader(sessionID);
    ApplyCursorChanges(cursor);
    if (TZODRecordBitmap* bitmap = BitmapOf(cursor); bitmap != nullptr && bitmap->Built) {
        bitmap->ClearRecord(deleted);
        if (bitmap->Built && bitmap->SavedChangeCounter == counterBefore && !cursor.HasIndexFieldCount())
            bitmap->SavedChangeCounter = RecordManager->ChangeCounter;
    }
    cursor.IsEOF = false;
    if (hasNeighbour) {
        cursor.RecordID = neighbour;
        cursor.IsBOF = false;
    } else {
        cursor.RecordID = deleted;
        cursor.IsBOF = true;
    }
    return true;
}

// ---- Autoincrement values and rollback

int64_t TZODDiskTableData::GetLastAutoIncValue(int32_t fieldNo, TZODBaseSession* session) {
    TZODDatabaseLock lock(DatabaseData);
    if (!FieldManager) return TZODTableData::GetLastAutoIncValue(fieldNo, session);
    if (session != nullptr) return FieldManager->GetLastValue(*session, fieldNo);
    TZODBaseSession noSession;
    return FieldManager->GetLastValue(noSession, fieldNo);
}

int64_t TZODDiskTableData::RaiseLastAutoIncValue(TZODCursor& cursor, int32_t fieldNo, int64_t value) {
    TZODDatabaseLock lock(DatabaseData);
    if (!HeaderFile || !FieldManager) throw EZODException(kErrDiskTableNoHeaderFile, "Pointer is nil");
    TZODDiskTableWriteLock write(*this, cursor);
    if (!write.Granted()) throw EZODException(kErrDiskRaiseAutoIncLocked, "Table is locked");
    const int32_t sessionID = CursorSessionID(&cursor);
    if (MultiUserMode()) ReadTableHeader(sessionID);
    const int64_t before = FieldManager->RaiseLastValue(fieldNo, value);
    if (value > before) {
        WriteTableHeader(sessionID);
        ApplyCursorChanges(cursor);
    }
    return before;
}

void TZODDiskTableData::AfterRollback(int32_t sessionID) {
    TZODDatabaseLock lock(DatabaseData);
    if (!HeaderFile || !RecordManager) return;
    // The rolled-back session's header write went with its pages.
    headerPending_ = false;
    ReadTableHeader(sessionID);
    if (TempPageManager) TempPageManager->CancelChanges(sessionID);
    TZODTableData::AfterRollback(sessionID);
    if (TempPageManager) TempPageManager->ApplyChanges(sessionID);
}

} // namespace zod

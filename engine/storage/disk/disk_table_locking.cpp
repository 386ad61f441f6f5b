// TZODDiskTableData: table and record locks through the database's table
// lock manager, the read lock every multi-user read runs under, and the
// reads it wraps (navigation, record numbers, the record count). See
// disk_table_data.h.
#include "engine/storage/disk/disk_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/disk/table_lock_manager.h"
#include "engine/storage/disk/table_locks_file.h"
#include "engine/storage/temporary/temporary_page_manager.h"

namespace zod {

// The read lock of one multi-user read, for a scope (in this order):
//   1. the database's critical section; a table lock of type 1 for the
//      cursor's session (Granted() false when it cannot be had);
//   2. the header re-read, so that other connections' changes are seen;
//   3. (withTableStack) the table pages cache told that the session works
//      in this table;
//   4. (refreshTemporary) the session's stale temporary indexes rebuilt.
// The destructor undoes 3 and 1 and never raises. Single-user: only the
// critical section.
class TZODDiskTableReadLock {
public:
    TZODDiskTableReadLock(TZODDiskTableData& table, TZODCursor& cursor, bool withTableStack, bool refreshTemporary)
        : table_(table), lock_(table.DatabaseData), sessionID_(CursorSessionID(&cursor)) {
        if (!table_.MultiUserMode()) return;
        if (!table_.LockTable(sessionID_, ltRead, true, TZODDiskTableData::kReadLockDelayMs,
                              TZODDiskTableData::kReadLockTries)) {
            granted_ = false;
            return;
        }
        locked_ = true;
        try {
            table_.ReadTableHeader(sessionID_);
            if (withTableStack) {
                table_.DiskPages().TablePagesCache().PushTable(sessionID_, table_.TableID);
                pushed_ = true;
            }
            if (refreshTemporary && table_.IndexManager && table_.IndexManager->RefreshTemporaryIndexes(cursor) &&
                table_.TempPageManager)
                table_.TempPageManager->ApplyChanges(sessionID_);
        } catch (...) {
            Release();
            throw;
        }
    }
    ~TZODDiskTableReadLock() { Release(); }
    TZODDiskTableReadLock(const TZODDiskTableReadLock&) = delete;
    TZODDiskTableReadLock& operator=(const TZODDiskTableReadLock&) = delete;

    bool Granted() const { return granted_; }
    int32_t SessionID() const { return sessionID_; }

private:
    void Release() noexcept {
        try {
            if (pushed_) table_.DiskPages().TablePagesCache().PopTable(sessionID_, table_.TableID);
        } catch (...) {
            // The stack entry goes with the session.
        }
        pushed_ = false;
        try {
            if (locked_) table_.UnlockTable(sessionID_, ltRead, true);
        } catch (...) {
            // A lock byte that cannot be released goes with the connection.
        }
        locked_ = false;
    }

    TZODDiskTableData& table_;
    TZODDatabaseLock lock_;
    int32_t sessionID_;
    bool granted_ = true;
    bool locked_ = false;
    bool pushed_ = false;
};

namespace {

[[noreturn]] void RaiseTableLocked(int32_t code) { throw EZODException(code, "Table is locked"); }

[[noreturn]] void RaiseNotOpen() { throw EZODException(kErrDiskTableNoHeaderFile, "Pointer is nil"); }

} // namespace

// ---- Table and record locks

bool TZODDiskTableData::LockTable(int32_t sessionID, uint8_t lockType, bool flag, int32_t delayMs, int32_t retries) {
    TZODDatabaseLock lock(DatabaseData);
    if (!MultiUserMode() || sessionID < 0) return true;
    if (!LocksFile) return false;
    if (!diskDatabase_.LockManager()->LockTable(sessionID, lockType, flag, false, delayMs, retries, *LocksFile))
        return false;
    TZODDiskTablePagesCacheManager& cache = DiskPages().TablePagesCache();
    if (lockType == ltRead) cache.IncReadLock(sessionID, TableID);
    if (lockType == ltWrite) cache.IncWriteLock(sessionID, TableID);
    return true;
}

bool TZODDiskTableData::UnlockTable(int32_t sessionID, uint8_t lockType, bool flag) {
    TZODDatabaseLock lock(DatabaseData);
    if (!MultiUserMode() || sessionID < 0) return true;
    if (!LocksFile) return false;
    if (!diskDatabase_.LockManager()->UnlockTable(sessionID, lockType, false, flag, *LocksFile)) return false;
    TZODDiskTablePagesCacheManager& cache = DiskPages().TablePagesCache();
    if (lockType == ltRead) cache.DecReadLock(sessionID, TableID);
    if (lockType == ltWrite) cache.DecWriteLock(sessionID, TableID);
    return true;
}

bool TZODDiskTableData::LockRecord(int32_t sessionID, const TZODRecordID& recordID, int32_t delayMs,
                                   int32_t retries) {
    TZODDatabaseLock lock(DatabaseData);
    if (!MultiUserMode() || sessionID < 0) return true;
    if (!LocksFile) return false;
    return diskDatabase_.LockManager()->LockRecord(sessionID, *LocksFile, delayMs, retries, recordID);
}

bool TZODDiskTableData::UnlockRecord(int32_t sessionID, const TZODRecordID& recordID) {
    TZODDatabaseLock lock(DatabaseData);
    if (!MultiUserMode() || sessionID < 0) return true;
    if (!LocksFile) return false;
    return diskDatabase_.LockManager()->UnlockRecord(sessionID, *LocksFile, recordID);
}

bool TZODDiskTableData::IsRecordLocked(int32_t sessionID, const TZODRecordID& recordID) {
    TZODDatabaseLock lock(DatabaseData);
    if (!MultiUserMode() || sessionID < 0) return true;
    if (!LocksFile) return false;
    return diskDatabase_.LockManager()->IsRecordLocked(sessionID, *LocksFile, recordID);
}

// ---- Reads under the read lock

uint8_t TZODDiskTableData::GetRecord(TZODCursor& cursor, uint8_t mode) {
    TZODDiskTableReadLock read(*this, cursor, true, true);
    if (!read.Granted()) return grNotFound;
    return TZODTableData::GetRecord(cursor, mode);
}

bool TZODDiskTableData::Locate(TZODCursor& cursor, TZODStorageExpression* expression) {
    TZODDiskTableReadLock read(*this, cursor, true, true);
    if (!read.Granted()) RaiseTableLocked(kErrDiskLocateLocked);
    return TZODTableData::Locate(cursor, expression);
}

bool TZODDiskTableData::FindKey(TZODCursor& cursor, uint8_t searchType) {
    TZODDiskTableReadLock read(*this, cursor, true, true);
    if (!read.Granted()) RaiseTableLocked(kErrDiskFindKeyLocked);
    return TZODTableData::FindKey(cursor, searchType);
}

void TZODDiskTableData::SetRecNo(TZODCursor& cursor, int64_t recNo) {
    TZODDiskTableReadLock read(*this, cursor, true, true);
    if (!read.Granted()) RaiseTableLocked(kErrDiskSetRecNoLocked);
    TZODTableData::SetRecNo(cursor, recNo);
}

int64_t TZODDiskTableData::GetRecNo(TZODCursor& cursor) {
    TZODDiskTableReadLock read(*this, cursor, true, true);
    if (!read.Granted()) RaiseTableLocked(kErrDiskGetRecNoLocked);
    return TZODTableData::GetRecNo(cursor);
}

void TZODDiskTableData::InternalSetRecNo(TZODCursor& cursor, int64_t recNo) {
    TZODDiskTableReadLock read(*this, cursor, true, false);
    if (!read.Granted()) RaiseTableLocked(kErrDiskInternalSetRecNoLocked);
    if (!RecordManager) RaiseNotOpen();
    DiskRecords()->SetRecNo(read.SessionID(), cursor.RecordID, recNo);
}

int64_t TZODDiskTableData::InternalGetRecNo(TZODCursor& cursor) {
    TZODDiskTableReadLock read(*this, cursor, true, false);
    if (!read.Granted()) RaiseTableLocked(kErrDiskInternalGetRecNoLocked);
    if (!RecordManager) RaiseNotOpen();
    return DiskRecords()->GetRecNo(read.SessionID(), cursor.RecordID);
}

int64_t TZODDiskTableData::InternalGetRecordCount(TZODCursor& cursor) {
    TZODDiskTableReadLock read(*this, cursor, false, false);
    if (!read.Granted()) RaiseTableLocked(kErrDiskRecordCountLocked);
    if (!RecordManager) RaiseNotOpen();
    return RecordManager->RecordCount;
}

} // namespace zod

// TZODLocalSession: the engine session of one connected database component.
// It finds or creates the storage object of its database in the process's
// list (database_data_list.h): "MEMORY" and "TEMP" select the in-memory and
// temporary databases, any other name the disk object of DatabaseFileName
// and SessionName (SessionName is filled only in multi-user mode, so all
// single-user connections of the process to one file share one object).
// It registers with that object (the first registration opens the file),
// checks that a further connection to an open encrypted file gives the
// same password (20298), and runs the session's transactions.
//
// The creator fills DatabaseName, DatabaseFileName, Password, PageSize,
// ExtentPageCount, MaxConnections, ReadOnly, Exclusive, MultiUser and
// SessionName, calls SetConnected(true) or CreateDatabase, and after a
// connect reads back ReadOnly, NeedRepair, Password, PageSize,
// ExtentPageCount and MaxConnections. It calls SetConnected(false) before
// it frees the session.
//
// Disconnecting inside a transaction rolls the transaction back first, so
// that the session's uncommitted changes never outlive it. Tables of
// "MEMORY" have no pages to discard: the cursors note the transaction's
// changes to them in the session's undo log (TransactionUndoLog), which
// Rollback plays back after the database's rollback and Commit forgets.
//
// Thread safety: used by the thread of its database component; the
// storage objects are found, registered with and freed under the list's
// lock.
#pragma once

#include "engine/sql/access/memory_undo_log.h"
#include "engine/storage/format/password.h"
#include "engine/storage/table/base_session.h"

#include <cstdint>
#include <string_view>

namespace zod {
class TZODDiskDatabaseData;
} // namespace zod

namespace zod {

class TZODLocalSession final : public TZODBaseSession {
public:
    TZODLocalSession() = default;
    // A session still connected is disconnected (errors are dropped).
    ~TZODLocalSession() override;

    const char* ClassName() const override { return "TZODLocalSession"; }

    // True while a storage object is held.
    bool GetConnected() override;
    // Connects (find or create the storage object, register, read back the
    // file's settings) or disconnects (roll back an open transaction,
    // unregister, free a disk object nobody uses any more). A failed
    // connect leaves the session disconnected and passes the error on.
    void SetConnected(bool value) override;
    // The disk object's recovery flag (false when not connected or not on
    // a file); setting it is ignored then.
    bool GetRecoveryMode() override;
    void SetRecoveryMode(bool value) override;
    // Writes a new file from the session's settings. Raises 20092 "Cannot
    // create database. Database is already open" when the process holds
    // the file, and the storage engine's errors.
    void CreateDatabase() override;
    // The table names of the connected database. The storage engine's
    // errors pass on.
    void GetTablesList(TZODStringList& list) override;
    bool TableExists(std::string_view tableName) override;
    // Sets InTransaction with an empty undo log.
    void StartTransaction() override;
    // Commit and Rollback raise 20229 "Database is not within a
    // transaction. Cannot perform operation" outside a transaction. A
    // failed commit leaves the transaction open.
    void Commit(bool forceFlush) override;
    void Rollback() override;
    TZODMemoryUndoLog* TransactionUndoLog() override { return &transactionLog_; }
    void FlushDatabase() override;
    // Cuts unused pages off the end of a database file (nothing for
    // "MEMORY" and "TEMP").
    void TruncateDatabase();

    // The held object as a disk database, or nullptr.
    TZODDiskDatabaseData* DiskData() const;

    TZODPassword Password;
    int32_t PageSize = 4096;
    int32_t ExtentPageCount = 8;

private:
    void Connect();
    void Disconnect();
    // The storage object for the session's names, found or (for a file)
    // created and added to the list; under the list's lock.
    TZODDatabaseData& FindOrCreateData();
    // The storage object for the session's names, nullptr when the list
    // has none.
    TZODDatabaseData* FindData() const;
    // The object to ask for tables: the held one, else the list's.
    TZODDatabaseData& TablesData();

    TZODMemoryUndoLog transactionLog_;
};

} // namespace zod

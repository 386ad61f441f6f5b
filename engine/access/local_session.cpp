// The engine session of a connected database component (see
// local_session.h).
#include "engine/access/local_session.h"

#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/session_transaction.h"
#include "engine/storage/disk/disk_database_data.h"

#include <algorithm>
#include <exception>

namespace zod {

TZODLocalSession::~TZODLocalSession() {
    try {
        Disconnect();
    } catch (...) {
        // Freeing never fails; the storage object is released all the same.
    }
}

bool TZODLocalSession::GetConnected() { return DatabaseData != nullptr; }

void TZODLocalSession::SetConnected(bool value) {
    if (value)
        Connect();
    else
        Disconnect();
}

TZODDatabaseData* TZODLocalSession::FindData() const {
    TZODDatabaseDataList& list = DatabaseDataList();
    if (DatabaseName == TZODDatabaseDataList::kMemoryName) return &list.Memory();
    if (DatabaseName == TZODDatabaseDataList::kTemporaryName) return &list.Temporary();
    return list.FindDisk(DatabaseFileName, SessionName);
}

TZODDatabaseData& TZODLocalSession::FindOrCreateData() {
    if (TZODDatabaseData* found = FindData()) return *found;
    TZODDiskDatabaseData& data = DatabaseDataList().AddDisk(DatabaseFileName, SessionName);
    data.ReadOnly = ReadOnly;
    data.MaxConnections = MaxConnections;
    data.Password = Password;
    data.PageSize = PageSize;
    data.ExtentPageCount = ExtentPageCount;
    return data;
}

TZODDiskDatabaseData* TZODLocalSession::DiskData() const { return dynamic_cast<TZODDiskDatabaseData*>(DatabaseData); }

void TZODLocalSession::Connect() {
    if (DatabaseData != nullptr) return;
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.ListLock());
    TZODDatabaseData& data = FindOrCreateData();
    try {
        data.RegisterSession(*this);
        DatabaseData = &data;
        ReadOnly = data.ReadOnly;
        if (auto* disk = dynamic_cast<TZODDiskDatabaseData*>(&data)) {
            if (disk->GetEncrypted() && !disk->Password.Password.empty() &&
                disk->Password.Password != Password.Password)
                throw EZODException(kErrPasswordInvalid, "Database password is invalid.");
            Password = disk->Password;
            PageSize = disk->PageSize;
            ExtentPageCount = disk->ExtentPageCount;
            MaxConnections = disk->MaxConnections;
        }
    } catch (...) {
        // A failed connect leaves nothing behind: the registration is
        // undone and an object nobody uses is freed.
        const bool registered = std::find(data.Sessions.begin(), data.Sessions.end(), this) != data.Sessions.end();
        if (registered) {
            DatabaseData = &data;
            try {
                Disconnect();
            } catch (...) {
            }
        } else if (dynamic_cast<TZODDiskDatabaseData*>(&data) != nullptr && data.Sessions.empty()) {
            list.Remove(data);
        }
        DatabaseData = nullptr;
        SessionID = kUnregistered;
        throw;
    }
}

void TZODLocalSession::Disconnect() {
    if (DatabaseData == nullptr) return;
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.ListLock());
    TZODDatabaseData& data = *DatabaseData;
    std::exception_ptr failure;
    if (InTransaction) {
        try {
            Rollback();
        } catch (...) {
            failure = std::current_exception();
        }
        InTransaction = false;
    }
    try {
        if (std::find(data.Sessions.begin(), data.Sessions.end(), this) != data.Sessions.end())
            data.UnregisterSession(*this);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    DatabaseData = nullptr;
    SessionID = kUnregistered;
    if (dynamic_cast<TZODDiskDatabaseData*>(&data) != nullptr && data.Sessions.empty()) list.Remove(data);
    if (failure) std::rethrow_exception(failure);
}

bool TZODLocalSession::GetRecoveryMode() {
    TZODDiskDatabaseData* disk = DiskData();
    return disk != nullptr && disk->GetRecoveryMode();
}

void TZODLocalSession::SetRecoveryMode(bool value) {
    if (TZODDiskDatabaseData* disk = DiskData()) disk->SetRecoveryMode(value);
}

void TZODLocalSession::CreateDatabase() {
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.ListLock());
    if (list.FindDisk(DatabaseFileName, SessionName) != nullptr)
        throw EZODException(kErrDatabaseAlreadyOpen, "Cannot create database. Database is already open");
    std::unique_ptr<TZODDiskDatabaseData> data = list.MakeDisk(DatabaseFileName);
    data->ReadOnly = false;
    data->MaxConnections = MaxConnections;
    data->Password = Password;
    data->PageSize = PageSize;
    data->ExtentPageCount = ExtentPageCount;
    data->CreateDatabase();
}

TZODDatabaseData& TZODLocalSession::TablesData() {
    if (DatabaseData != nullptr) return *DatabaseData;
    TZODDatabaseDataList& list = DatabaseDataList();
    platform::CriticalSectionLock guard(list.ListLock());
    if (TZODDatabaseData* found = FindData()) return *found;
    throw EZODDatabaseError("Cannot perform this operation on a closed database");
}

void TZODLocalSession::GetTablesList(TZODStringList& list) { TablesData().GetTablesList(list); }

bool TZODLocalSession::TableExists(std::string_view tableName) { return TablesData().TableExists(tableName); }

void TZODLocalSession::StartTransaction() {
    transactionLog_.Clear();
    TZODBaseSession::StartTransaction();
}

void TZODLocalSession::Commit(bool forceFlush) { CommitSessionTransaction(*this, transactionLog_, forceFlush); }

void TZODLocalSession::Rollback() { RollbackSessionTransaction(*this, transactionLog_); }

void TZODLocalSession::FlushDatabase() {
    if (DatabaseData != nullptr) DatabaseData->Flush();
}

void TZODLocalSession::TruncateDatabase() {
    if (TZODDiskDatabaseData* disk = DiskData()) disk->TruncateFile();
}

} // namespace zod

// TZODDiskTableData: its managers, creating, opening, closing, deleting,
// emptying and renaming the table, structure changes and record bitmap
// positions. Files and the header are in disk_table_files.cpp, record
// changes in disk_table_records.cpp, locks and reads in
// disk_table_locking.cpp, BLOBs in disk_table_blobs.cpp. See
// disk_table_data.h.
#include "engine/storage/disk/disk_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_database_errors.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/disk/table_locks_file.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/temporary/temporary_page_manager.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace zod {

namespace {

// The cursor a structure operation works with: the caller's, or a scratch
// one of no session named after the table.
class CursorOrScratch {
public:
    CursorOrScratch(TZODCursor* cursor, const std::string& tableName) : cursor_(cursor) {
        if (cursor_ == nullptr) {
            scratch_.TableName = tableName;
            cursor_ = &scratch_;
        }
    }
    TZODCursor& operator*() const { return *cursor_; }

private:
    TZODCursor scratch_;
    TZODCursor* cursor_;
};

} // namespace

TZODDiskTableData::TZODDiskTableData(TZODDiskDatabaseData& database, std::string tableName)
    : TZODTableData(database, std::move(tableName)), diskDatabase_(database) {
    PageManager = database.PageManager;
    pageChecks_ = MakeRecordPageChecks();
}

TZODDiskTableData::~TZODDiskTableData() {
    FreeManagers();
    FreeFiles();
    PageManager = nullptr;
}

TZODDiskPageManager& TZODDiskTableData::DiskPages() const {
    TZODDiskPageManager* pages = diskDatabase_.DiskPages();
    if (pages == nullptr) throw EZODException(kErrDiskObjectIDNotOpen, "Error - database file is not opened.");
    return *pages;
}

bool TZODDiskTableData::MultiUserMode() const { return diskDatabase_.MultiUser && diskDatabase_.LockManager() != nullptr; }

TZODDiskRecordManager* TZODDiskTableData::DiskRecords() const {
    return static_cast<TZODDiskRecordManager*>(RecordManager.get());
}

TZODDiskTableFieldManager* TZODDiskTableData::DiskFields() const {
    return static_cast<TZODDiskTableFieldManager*>(FieldManager.get());
}

// ---- Managers

void TZODDiskTableData::NewRecordManager() {
    readLease_.Clear(); // its read epoch was the old manager's
    BlobManager.reset(); // it refers to the record manager about to go
    RecordManager.reset();
    RecordManager = std::make_unique<TZODDiskRecordManager>(*PageManager, *FieldManager, TableID, *pageChecks_);
}

void TZODDiskTableData::CreateRecordManager() {
    TZODDatabaseLock lock(DatabaseData);
    const int32_t diskRecordSize = GetDiskRecordSize();
    NewRecordManager();
    DiskRecords()->InitLayout(GetRecordBufferSize(), diskRecordSize);
}

void TZODDiskTableData::CreateFieldManager(TZODFieldDefs& fieldDefs) {
    TZODDatabaseLock lock(DatabaseData);
    FieldManager = std::make_unique<TZODDiskTableFieldManager>(DatabaseData.DefaultExpressionParser);
    TZODTableData::CreateFieldManager(fieldDefs);
}

void TZODDiskTableData::CreateIndexManager(TZODIndexDefs& indexDefs) {
    TZODDatabaseLock lock(DatabaseData);
    // The open indexes hold pages of the temporary page manager.
    IndexManager.reset();
    TempPageManager = std::make_unique<TZODTemporaryPageManager>(InMemoryBLOBs);
    IndexManager = std::make_unique<TZODBaseIndexManager>(*this, TempPageManager.get());
    TZODTableData::CreateIndexManager(indexDefs);
}

void TZODDiskTableData::CreateConstraintManager(TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(DatabaseData);
    TZODTableData::CreateConstraintManager(constraintDefs);
}

int32_t TZODDiskTableData::ConstraintKindNotImplementedCode() const { return kErrDiskTableConstraintKind; }

void TZODDiskTableData::CreateBlobManager() {
    TZODDatabaseLock lock(DatabaseData);
    BlobManager.reset();
    BlobManager = std::make_unique<TZODDiskBlobManager>(*PageManager, *RecordManager, *FieldManager);
}

void TZODDiskTableData::FreeManagers() noexcept {
    readLease_.Clear();
    // Each goes before what it refers to: the BLOB manager uses the record
    // and field managers, the indexes the temporary pages and the records,
    // the record manager the field definitions.
    BlobManager.reset();
    IndexManager.reset();
    ConstraintManager.reset();
    RecordManager.reset();
    TempPageManager.reset();
    FieldManager.reset();
    LastChangeCount = -1;
}

void TZODDiskTableData::ReleaseStorage() noexcept {
    TZODDatabaseLock lock(DatabaseData);
    FreeManagers();
    FreeFiles();
    for (TZODCursor* cursor : Cursors) cursor->TableLocked = false;
    PageManager = nullptr;
}

void TZODDiskTableData::ApplyChanges(int32_t sessionID, bool inTransaction) {
    WritePendingHeader();
    TZODTableData::ApplyChanges(sessionID, inTransaction);
    if (TempPageManager) TempPageManager->ApplyChanges(sessionID);
}

void TZODDiskTableData::CancelChanges(int32_t sessionID, bool inTransaction) {
    // Outside a transaction the session's page changes go, metadata that
    // kept storage parsed perhaps among them.
    if (!inTransaction) diskDatabase_.NoteStructureChange();
    headerPending_ = false;
    TZODTableData::CancelChanges(sessionID, inTransaction);
    if (TempPageManager) TempPageManager->CancelChanges(sessionID);
    // Positions and copies kept from the pages just given back go with them.
    if (TZODDiskRecordManager* records = DiskRecords()) records->NewReadEpoch();
}

void TZODDiskTableData::ApplyCursorChanges(TZODCursor& cursor) {
    if (!cursor.AutoCommitPending) ApplyChanges(CursorSessionID(&cursor), CursorInTransaction(&cursor));
}

// ---- Structure changes under session -2

namespace {

// Releases the database's tables lock on a failure path.
void UnlockTablesQuietly(TZODDiskDatabaseData& database) noexcept {
    try {
        database.UnlockTables();
    } catch (...) {
        // The caller's error is the one to report.
    }
}

} // namespace

void TZODDiskTableData::CreateTable(TZODCursor* cursor, TZODFieldDefs& fieldDefs, TZODIndexDefs& indexDefs,
                                    TZODConstraintDefs& constraintDefs) {
    TZODDatabaseLock lock(DatabaseData);
    if (fieldDefs.Count() == 0)
        throw EZODException(kErrDiskTableCreateNoFields, "Error creating table - no fields were specified");
    const std::string tableName = cursor != nullptr ? cursor->TableName : TableName;
    TZODDiskPageManager& pages = DiskPages();
    // Refused before anything of a table of that name (perhaps open) is
    // touched; the table list checks again when the entry is added.
    if (!Cursors.empty() || diskDatabase_.TableInList(tableName))
        throw EZODException::CreateFmt(kErrTableListDuplicate, "Cannot create table. Table '%s' already exists",
                                       tableName.c_str());
    TableName = tableName;
    if (cursor != nullptr) InMemoryBLOBs = cursor->NoTempFiles;
    PageManager = &pages;
    TableID = diskDatabase_.GetNextObjectID();
    diskDatabase_.LockTables();
    try {
        try {
            CreateFiles();
            CreateFieldManager(fieldDefs);
            CreateIndexManager(indexDefs);
            CreateConstraintManager(constraintDefs);
            CreateRecordManager();
            CreateBlobManager();
            WriteTableHeader(TZODPageManager::SystemSessionID);
            DiskRecords()->CreatePageIndex(TZODPageManager::SystemSessionID);
            if (FieldManager->HasBLOBFields()) BlobManager->CreatePageIndex(TZODPageManager::SystemSessionID);
            // Without cursor the index pages belong to session -2 too.
            IndexManager->CreateAllIndexes(nullptr);
            SaveMetadata(TZODPageManager::SystemSessionID);
            diskDatabase_.AddTableToList(TableID, TableName, LocksFile->GetLocksID(), HeaderFile->StartPageNo(),
                                         MetadataFile->StartPageNo());
        } catch (...) {
            FreeFiles();
            throw;
        }
        FreeFiles();
        diskDatabase_.ApplyStructureChanges();
    } catch (...) {
        diskDatabase_.CancelStructureChanges();
        FreeManagers();
        TableID = -1;
        UnlockTablesQuietly(diskDatabase_);
        throw;
    }
    // The first cursor that connects makes the managers again from the
    // file.
    FreeManagers();
    diskDatabase_.UnlockTables();
}

bool TZODDiskTableData::TakeTablesLock() {
    if (TablesLocked) return false;
    diskDatabase_.LockTables();
    return true;
}

void TZODDiskTableData::OpenStorage(TZODCursor& cursor) {
    const int32_t sessionID = CursorSessionID(&cursor);
    storageGeneration_ = diskDatabase_.StructureGeneration();
    InMemoryBLOBs = cursor.NoTempFiles;
    PageManager = &DiskPages();
    int32_t tableID = -1;
    int32_t locksID = -1;
    int32_t headerStart = -1;
    int32_t metadataStart = -1;
    diskDatabase_.FindTableInList(TableName, tableID, locksID, headerStart, metadataStart);
    TableID = tableID;
    try {
        OpenFiles(metadataStart, headerStart, locksID);
        // Taken before the metadata is read: a change in between makes the
        // kept storage look stale, never current.
        if (FileCheckNeeded()) metadataVersion_ = MetadataPageVersion();
        FieldManager = std::make_unique<TZODDiskTableFieldManager>(DatabaseData.DefaultExpressionParser);
        TempPageManager = std::make_unique<TZODTemporaryPageManager>(InMemoryBLOBs);
        IndexManager = std::make_unique<TZODBaseIndexManager>(*this, TempPageManager.get());
        ConstraintManager = std::make_unique<TZODBaseConstraintManager>(*this);
        NewRecordManager();
        CreateBlobManager();
        LoadMetadata(sessionID);
        DiskRecords()->InitLayout(GetRecordBufferSize(), GetDiskRecordSize());
        if (OpenFlag != 0)
            OpenWithRepair(sessionID);
        else
            ReadTableHeader(sessionID);
        OpenedExclusive = cursor.Exclusive;
    } catch (...) {
        FreeManagers();
        FreeFiles();
        throw;
    }
}

bool TZODDiskTableData::HasStorage() const {
    return LocksFile && MetadataFile && HeaderFile && FieldManager && IndexManager && ConstraintManager &&
           RecordManager && BlobManager && TempPageManager && TableID >= 0 && PageManager != nullptr &&
           PageManager == diskDatabase_.DiskPages();
}

bool TZODDiskTableData::KeptStorageCurrent() const {
    return HasStorage() && storageGeneration_ == diskDatabase_.StructureGeneration();
}

bool TZODDiskTableData::FileCheckNeeded() const { return MultiUserMode() || !diskDatabase_.SingleUserHold; }

int32_t TZODDiskTableData::MetadataPageVersion() {
    // From the file itself: a cached copy may be vouched for by the table
    // pages cache, whose stamps follow record changes, not metadata.
    return DiskPages().GetPageVersionOnDisk(MetadataFile->StartPageNo());
}

bool TZODDiskTableData::KeptStorageMatchesFile() {
    int32_t tableID = -1;
    int32_t locksID = -1;
    int32_t headerStart = -1;
    int32_t metadataStart = -1;
    try {
        diskDatabase_.FindTableInList(TableName, tableID, locksID, headerStart, metadataStart);
        // A version that cannot be read (the freed-page value) proves
        // nothing.
        const int32_t version = MetadataPageVersion();
        return tableID == TableID && locksID == LocksFile->GetLocksID() && headerStart == HeaderFile->StartPageNo() &&
               metadataStart == MetadataFile->StartPageNo() && version == metadataVersion_ &&
               version != kFreedPageVersion;
    } catch (...) {
        // Opening anew reports what is wrong.
        return false;
    }
}

bool TZODDiskTableData::ReuseKeptStorage(TZODCursor& cursor) {
    if (!KeptStorageCurrent() || OpenFlag != 0 || cursor.NoTempFiles != InMemoryBLOBs) return false;
    const int32_t sessionID = CursorSessionID(&cursor);
    if (FileCheckNeeded() && !KeptStorageMatchesFile()) return false;
    try {
        // Record count, change counter and autoincrement values as the
        // file (or the session's own changes) has them now.
        ReadTableHeader(sessionID);
    } catch (...) {
        return false;
    }
    OpenedExclusive = cursor.Exclusive;
    return true;
}

void TZODDiskTableData::KeepOrFreeStorage() noexcept {
    bool keep = KeptStorageCurrent();
    if (keep) {
        // Temporary indexes are the statements' own; a new open has none.
        const TZODIndexDefs& indexes = IndexManager->IndexDefs;
        for (int32_t i = 0; i < indexes.Count() && keep; ++i) keep = indexes.GetItem(i).Temporary == 0;
    }
    if (keep) return;
    FreeManagers();
    FreeFiles();
}

void TZODDiskTableData::ConnectCursor(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    // A single-user process that holds the file needs no tables lock to
    // take up storage it kept: nobody else changes the table list.
    bool reused = false;
    if (Cursors.empty() && !FileCheckNeeded() && !TablesLocked) reused = ReuseKeptStorage(cursor);
    const bool tablesLockTaken = reused ? false : TakeTablesLock();
    try {
        const bool connected = std::find(Cursors.begin(), Cursors.end(), &cursor) != Cursors.end();
        if (!Cursors.empty() && !connected && cursor.Exclusive && !OpenedExclusive)
            throw EZODException::CreateFmt(kErrDiskTableExclusiveByCursor,
                                           "Cannot access table '%s' in exclusive mode. Table is open by another cursors",
                                           TableName.c_str());
        if (Cursors.empty() && !reused && !ReuseKeptStorage(cursor)) {
            FreeManagers();
            FreeFiles();
            OpenStorage(cursor);
        }
        TZODTableData::ConnectCursor(cursor);
        if (!connected) {
            const uint8_t type = cursor.Exclusive ? ltExclusive : ltOpen;
            // A cursor whose lock is refused or fails goes from the list
            // again: its owner will not disconnect a cursor that never
            // opened, and a stale entry would outlive it.
            auto forget = [&] {
                TZODTableData::DisconnectCursor(cursor);
                if (Cursors.empty()) {
                    FreeManagers();
                    FreeFiles();
                }
            };
            bool locked = false;
            try {
                locked = LockTable(CursorSessionID(&cursor), type, true, kOpenLockDelayMs, kOpenLockTries);
            } catch (...) {
                forget();
                throw;
            }
            if (!locked) {
                forget();
                if (type == ltExclusive)
                    throw EZODException::CreateFmt(
                        kErrDiskTableExclusiveByUser,
                        "Cannot access table '%s' in exclusive mode. Table is open by another user", TableName.c_str());
                throw EZODException::CreateFmt(kErrDiskTableOpenLocked, "Cannot open table '%s'. Table is locked",
                                               TableName.c_str());
            }
            cursor.TableLocked = true;
        }
    } catch (...) {
        if (tablesLockTaken) UnlockTablesQuietly(diskDatabase_);
        throw;
    }
    if (tablesLockTaken) diskDatabase_.UnlockTables();
}

void TZODDiskTableData::ReleaseCursorLock(TZODCursor& cursor) noexcept {
    if (!cursor.TableLocked) return;
    cursor.TableLocked = false;
    if (!LocksFile) return;
    try {
        UnlockTable(CursorSessionID(&cursor), cursor.Exclusive ? ltExclusive : ltOpen, false);
    } catch (...) {
        // A lock byte that cannot be released goes with the connection.
    }
}

void TZODDiskTableData::DisconnectCursor(TZODCursor& cursor) {
    TZODDatabaseLock lock(DatabaseData);
    if (std::find(Cursors.begin(), Cursors.end(), &cursor) != Cursors.end()) ReleaseCursorLock(cursor);
    TZODTableData::DisconnectCursor(cursor);
    if (Cursors.empty()) KeepOrFreeStorage();
}

bool TZODDiskTableData::FreeIfUnused() {
    TZODDatabaseData& database = DatabaseData;
    TZODDatabaseLock lock(database);
    if (!Cursors.empty()) return false;
    if (KeptStorageCurrent())
        diskDatabase_.ParkTableData(this); // `this` may be gone
    else
        database.FreeTableData(this); // `this` is gone
    return true;
}

void TZODDiskTableData::DeleteTable(TZODCursor* cursor, bool force) {
    TZODDatabaseLock lock(DatabaseData);
    TZODTableData::DeleteTable(cursor, force);
    CursorOrScratch held(cursor, TableName);
    TZODCursor& c = *held;
    diskDatabase_.LockTables();
    const bool savedExclusive = c.Exclusive;
    TablesLocked = true;
    c.Exclusive = true;
    auto restore = [&] {
        c.Exclusive = savedExclusive;
        TablesLocked = false;
        UnlockTablesQuietly(diskDatabase_);
    };
    try {
        ConnectCursor(c);
    } catch (...) {
        restore();
        throw;
    }
    std::exception_ptr failure;
    try {
        // Everything goes under session -2, applied at once below.
        while (IndexManager->IndexDefs.Count() > 0)
            IndexManager->DeleteIndex(TZODPageManager::SystemSessionID, IndexManager->IndexDefs.GetItem(0).ObjectID);
        BlobManager->DropStorage(TZODPageManager::SystemSessionID);
        DiskRecords()->DropStorage(TZODPageManager::SystemSessionID);
        ReleaseCursorLock(c);
        DeleteFiles();
        FreeFiles();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        DisconnectCursor(c);
        if (failure) std::rethrow_exception(failure);
        diskDatabase_.RemoveTableFromList(TableName);
        diskDatabase_.ApplyStructureChanges();
        TableID = -1;
    } catch (...) {
        if (!failure) failure = std::current_exception();
        // A deletion that failed at any step leaves the table as it was.
        diskDatabase_.CancelStructureChanges();
    }
    restore();
    if (failure) std::rethrow_exception(failure);
}

void TZODDiskTableData::EmptyTable(TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    CursorOrScratch held(cursor, TableName);
    TZODCursor& c = *held;
    const int32_t sessionID = CursorSessionID(&c);
    // A cursor that has the table open keeps it; it then needs the table to
    // itself for the time being.
    const bool wasConnected = std::find(Cursors.begin(), Cursors.end(), &c) != Cursors.end();
    bool exclusiveTaken = false;
    const bool savedExclusive = c.Exclusive;
    if (wasConnected) {
        if (Cursors.size() > 1 && !OpenedExclusive)
            throw EZODException::CreateFmt(kErrDiskTableExclusiveByCursor,
                                           "Cannot access table '%s' in exclusive mode. Table is open by another cursors",
                                           TableName.c_str());
        if (!LockTable(sessionID, ltExclusive, true, kOpenLockDelayMs, kOpenLockTries))
            throw EZODException::CreateFmt(kErrDiskTableExclusiveByUser,
                                           "Cannot access table '%s' in exclusive mode. Table is open by another user",
                                           TableName.c_str());
        exclusiveTaken = true;
    } else {
        c.Exclusive = true;
        try {
            ConnectCursor(c);
        } catch (...) {
            c.Exclusive = savedExclusive;
            throw;
        }
    }
    std::exception_ptr failure;
    try {
        TZODTableData::EmptyTable(&c);
        BlobManager->DeleteAllBlobs(sessionID);
        RecordManager->EmptyTable(sessionID);
        WriteTableHeader(sessionID);
        ApplyChanges(sessionID, CursorInTransaction(&c));
    } catch (...) {
        failure = std::current_exception();
        // Nothing of an emptying that failed midway may reach the file with
        // the session's next commit: its changes go, and the table takes
        // its state from the file again. Inside a transaction they are the
        // transaction's, which its rollback undoes.
        if (!CursorInTransaction(&c)) {
            try {
                CancelChanges(sessionID, false);
                ReadTableHeader(sessionID);
            } catch (...) {
                // The first error is the one to report.
            }
        }
    }
    try {
        if (exclusiveTaken) UnlockTable(sessionID, ltExclusive, false);
        if (!wasConnected) DisconnectCursor(c);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    c.Exclusive = savedExclusive;
    if (failure) std::rethrow_exception(failure);
}

void TZODDiskTableData::RenameTable(std::string_view newName, TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    CursorOrScratch held(cursor, TableName);
    TZODCursor& c = *held;
    diskDatabase_.LockTables();
    const bool savedExclusive = c.Exclusive;
    TablesLocked = true;
    c.Exclusive = true;
    try {
        // Proves that nobody else has the table open.
        ConnectCursor(c);
        DisconnectCursor(c);
        diskDatabase_.RenameTableInList(TableName, newName);
        diskDatabase_.ApplyStructureChanges();
        TZODTableData::RenameTable(newName, &c);
    } catch (...) {
        diskDatabase_.CancelStructureChanges();
        c.Exclusive = savedExclusive;
        TablesLocked = false;
        UnlockTablesQuietly(diskDatabase_);
        throw;
    }
    c.Exclusive = savedExclusive;
    TablesLocked = false;
    diskDatabase_.UnlockTables();
}

// ---- Fields and indexes of an open table

namespace {

void RequireOpen(const TZODInternalDBTransactedAccessFile* headerFile) {
    if (headerFile == nullptr) throw EZODException(kErrDiskTableNoHeaderFile, "Pointer is nil");
}

} // namespace

void TZODDiskTableData::RenameField(std::string_view oldName, std::string_view newName) {
    TZODDatabaseLock lock(DatabaseData);
    RequireOpen(HeaderFile.get());
    TZODTableData::RenameField(oldName, newName);
    try {
        SaveMetadata(TZODPageManager::SystemSessionID);
        diskDatabase_.ApplyStructureChanges();
    } catch (...) {
        diskDatabase_.CancelStructureChanges();
        throw;
    }
}

int32_t TZODDiskTableData::AddIndex(TZODIndexDef& indexDef, TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    RequireOpen(HeaderFile.get());
    const int32_t indexID = TZODTableData::AddIndex(indexDef, cursor);
    const int32_t sessionID = CursorSessionID(cursor);
    SaveMetadata(sessionID);
    ApplyChanges(sessionID, CursorInTransaction(cursor));
    return indexID;
}

void TZODDiskTableData::DeleteIndex(int32_t indexID, TZODCursor* cursor) {
    TZODDatabaseLock lock(DatabaseData);
    RequireOpen(HeaderFile.get());
    const TZODIndexDef* def = IndexManager->IndexDefs.GetByID(indexID);
    const bool temporary = def != nullptr && def->Temporary != 0;
    TZODTableData::DeleteIndex(indexID, cursor);
    if (cursor == nullptr) return;
    const int32_t sessionID = CursorSessionID(cursor);
    if (!temporary) SaveMetadata(sessionID);
    ApplyChanges(sessionID, CursorInTransaction(cursor));
}

// ---- Record bitmap positions

namespace {

int32_t RecordsPerPageOf(const TZODDiskRecordManager* records) {
    return records != nullptr ? std::max<int32_t>(records->RecordsPerPage(), 1) : 1;
}

} // namespace

int32_t TZODDiskTableData::GetBitmapSize(int32_t sessionID) {
    TZODDatabaseLock lock(DatabaseData);
    if (!RecordManager) return 1;
    const int32_t lastPage = DiskRecords()->LastPageNo(sessionID);
    if (lastPage < 0) return 1;
    const int64_t size = (static_cast<int64_t>(lastPage) + 1) * RecordsPerPageOf(DiskRecords());
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

int32_t TZODDiskTableData::RecordIDToBitIndex(const TZODRecordID& recordID) {
    const int64_t index = static_cast<int64_t>(recordID.PageNo()) * RecordsPerPageOf(DiskRecords()) + recordID.SlotNo();
    return static_cast<int32_t>(std::min<int64_t>(index, INT32_MAX));
}

void TZODDiskTableData::BitIndexToRecordID(TZODRecordID& recordID, int32_t bitIndex) {
    const int32_t perPage = RecordsPerPageOf(DiskRecords());
    recordID = TZODRecordID::Make(bitIndex / perPage, static_cast<uint16_t>(bitIndex % perPage));
}

} // namespace zod

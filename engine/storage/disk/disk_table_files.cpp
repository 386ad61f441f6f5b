// TZODDiskTableData: the table's three internal files (metadata, header,
// locks), the metadata and header records kept in them, and opening with
// repair. See disk_table_data.h for the record layouts.
#include "engine/storage/disk/disk_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_database_data.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/disk_record_manager.h"
#include "engine/storage/disk/disk_table_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/disk/record_page_checks.h"
#include "engine/storage/disk/table_locks_file.h"
#include "platform/base/stream.h"

#include <span>

namespace zod {

namespace {

// Files of a format version below this one carry record pages without
// owner and version checks.
constexpr double kCheckedRecordPagesVersion = 2.99;

// What the record manager asks of the database about record pages.
class DiskTablePageChecks final : public TZODRecordPageChecks {
public:
    explicit DiskTablePageChecks(TZODDiskDatabaseData& database) : database_(database) {}

    bool AcceptAnyRecordPage() override {
        const TZODDiskPageManager* pages = database_.DiskPages();
        if (pages == nullptr) return false;
        return database_.GetRecoveryMode() || pages->GetDatabaseHeader().Version < kCheckedRecordPagesVersion;
    }
    bool IsPageInUse(int32_t pageNo) override {
        TZODDiskPageManager* pages = database_.DiskPages();
        return pages != nullptr && pages->FreeSpace() != nullptr && pages->FreeSpace()->IsPageInUse(pageNo);
    }

private:
    TZODDiskDatabaseData& database_;
};

[[noreturn]] void RaiseNoHeaderFile() { throw EZODException(kErrDiskTableNoHeaderFile, "Pointer is nil"); }

[[noreturn]] void RaiseInvalidHeader() { throw EZODException(kErrDiskTableHeaderTooLong, "Invalid table header data"); }

} // namespace

std::unique_ptr<TZODRecordPageChecks> TZODDiskTableData::MakeRecordPageChecks() {
    return std::make_unique<DiskTablePageChecks>(diskDatabase_);
}

// ---- Files

void TZODDiskTableData::CreateFiles() {
    TZODDiskPageManager& pages = DiskPages();
    FreeFiles();
    LocksFile = std::make_unique<TZODTableLocksFile>(pages, pages);
    LocksFile->CreateLocksFile(diskDatabase_.MaxConnections);
    MetadataFile = std::make_unique<TZODInternalDBTransactedAccessFile>(pages, kMetadataPageType);
    MetadataFile->CreateInternalFile(TZODPageManager::SystemSessionID);
    HeaderFile = std::make_unique<TZODInternalDBTransactedAccessFile>(pages, kHeaderPageType);
    HeaderFile->CreateInternalFile(TZODPageManager::SystemSessionID);
}

void TZODDiskTableData::OpenFiles(int32_t metadataStart, int32_t headerStart, int32_t locksID) {
    TZODDiskPageManager& pages = DiskPages();
    FreeFiles();
    LocksFile = std::make_unique<TZODTableLocksFile>(pages, pages);
    LocksFile->OpenLocksFile(locksID);
    MetadataFile = std::make_unique<TZODInternalDBTransactedAccessFile>(pages, kMetadataPageType);
    MetadataFile->Open(metadataStart);
    HeaderFile = std::make_unique<TZODInternalDBTransactedAccessFile>(pages, kHeaderPageType);
    HeaderFile->Open(headerStart);
}

void TZODDiskTableData::DeleteFiles() {
    diskDatabase_.NoteStructureChange();
    if (LocksFile) LocksFile->DeleteLocksFile();
    if (MetadataFile) MetadataFile->DeleteInternalFile(TZODPageManager::SystemSessionID, -1);
    if (HeaderFile) HeaderFile->DeleteInternalFile(TZODPageManager::SystemSessionID, -1);
}

void TZODDiskTableData::FreeFiles() noexcept {
    if (LocksFile) {
        try {
            LocksFile->CloseLocksFile();
        } catch (...) {
            // The object goes all the same.
        }
    }
    LocksFile.reset();
    MetadataFile.reset();
    HeaderFile.reset();
}

// ---- Metadata record

void TZODDiskTableData::LoadMetadata(int32_t sessionID) {
    if (!MetadataFile) RaiseNoHeaderFile();
    const std::vector<uint8_t> bytes = MetadataFile->ReadContent(sessionID, true);
    platform::TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    FieldManager->LoadFromStream(stream);
    IndexManager->LoadFromStream(stream);
    ConstraintManager->LoadFromStream(stream);
    DiskRecords()->LoadPageIndexRoot(stream);
    BlobManager->LoadPageIndexRoot(stream);
}

void TZODDiskTableData::SaveMetadata(int32_t sessionID) {
    if (!MetadataFile) RaiseNoHeaderFile();
    // Storage other objects kept (and this one's, once its cursors go) no
    // longer describes the file.
    diskDatabase_.NoteStructureChange();
    platform::TMemoryStream stream;
    FieldManager->SaveToStream(stream);
    IndexManager->SaveToStream(stream);
    ConstraintManager->SaveToStream(stream);
    DiskRecords()->SavePageIndexRoot(stream);
    BlobManager->SavePageIndexRoot(stream);
    MetadataFile->WriteFile(sessionID, std::span<const uint8_t>(stream.Memory(), static_cast<size_t>(stream.GetSize())),
                            kMetadataCompressionLevel, kMetadataCompression);
}

// ---- Header record

std::vector<uint8_t> TZODDiskTableData::BuildTableHeader() const {
    std::vector<uint8_t> record;
    BuildTableHeaderInto(record);
    return record;
}

void TZODDiskTableData::BuildTableHeaderInto(std::vector<uint8_t>& record) const {
    const int32_t fieldCount = FieldManager->FieldDefs.Count();
    record.assign(static_cast<size_t>(32) * static_cast<size_t>(fieldCount + 1), 0);
    // The autoincrement block and the record manager's 8 bytes must fit.
    if (static_cast<size_t>(FieldManager->AutoIncValuesSize()) + 8 > record.size()) RaiseInvalidHeader();
    int32_t offset = 0;
    FieldManager->SaveAutoIncValues(record, offset);
    DiskRecords()->WriteState(record, offset);
    record.resize(static_cast<size_t>(offset));
}

void TZODDiskTableData::WriteTableHeader(int32_t sessionID) {
    if (!HeaderFile) RaiseNoHeaderFile();
    if (inChangeRun_ && (!headerPending_ || headerPendingSession_ == sessionID)) {
        // The counts are current in memory; the record follows once.
        headerPending_ = true;
        headerPendingSession_ = sessionID;
        LastChangeCount = RecordManager->ChangeCounter;
        return;
    }
    WritePendingHeader();
    BuildTableHeaderInto(headerRecord_);
    HeaderFile->WriteFile(sessionID, headerRecord_, 0, 0);
    LastChangeCount = RecordManager->ChangeCounter;
}

void TZODDiskTableData::WritePendingHeader() {
    if (!headerPending_) return;
    // Cleared first: a failed write is not repeated by every later read.
    headerPending_ = false;
    if (!HeaderFile) RaiseNoHeaderFile();
    BuildTableHeaderInto(headerRecord_);
    HeaderFile->WriteFile(headerPendingSession_, headerRecord_, 0, 0);
}

void TZODDiskTableData::BeginChangeRun() { inChangeRun_ = true; }

void TZODDiskTableData::EndChangeRun() {
    inChangeRun_ = false;
    WritePendingHeader();
}

void TZODDiskTableData::ReadTableHeader(int32_t sessionID) {
    if (!HeaderFile) RaiseNoHeaderFile();
    WritePendingHeader();
    TZODDiskTablePagesCacheManager& cache = DiskPages().TablePagesCache();
    // Only a session that holds a read or write lock on the table (nobody
    // else can change it then) and has stamped it since may use its cached
    // copy; otherwise the page is checked against the file. A stamp taken
    // without such a lock would vouch for pages others may change.
    const TZODDTPCTableInfo& info = cache.Table(sessionID, TableID);
    const bool locked = info.ReadLockCount + info.WriteLockCount > 0;
    const bool checkCurrent = !(locked && info.HasStamp);
    HeaderFile->ReadContentInto(sessionID, checkCurrent, headerRead_);
    const std::vector<uint8_t>& record = headerRead_;
    if (record.size() < 4) RaiseInvalidHeader();
    int32_t offset = 0;
    FieldManager->LoadAutoIncValues(record, offset);
    if (record.size() < static_cast<size_t>(offset) + 8) RaiseInvalidHeader();
    DiskRecords()->ReadState(record, offset);
    LastChangeCount = RecordManager->ChangeCounter;
    if (locked) cache.SetStamp(sessionID, TableID, LastChangeCount);
}

void TZODDiskTableData::ResetHeaderFile(int32_t sessionID) {
    if (!HeaderFile) RaiseNoHeaderFile();
    HeaderFile->WriteFile(sessionID, {}, 0, 0);
}

// ---- Layout and repair

int32_t TZODDiskTableData::GetDiskRecordSize() const {
    if (!FieldManager || FieldManager->FieldDefs.Count() == 0)
        throw EZODException(kErrDiskTableNoFields, "Error creating table - no fields were specified");
    return FieldManager->FieldDefs.GetRecordDataSize();
}

void TZODDiskTableData::RepairPageIndex(int32_t sessionID) {
    if (GetDiskRecordSize() >= static_cast<int32_t>(DiskPages().DataSize()))
        throw EZODException::CreateFmt(kErrDiskTableCannotRepair,
                                       "Cannot repair page index for large table. Table name: \"%s\"",
                                       TableName.c_str());
    DiskRecords()->RepairPageIndex(sessionID);
}

void TZODDiskTableData::OpenWithRepair(int32_t sessionID) {
    try {
        ReadTableHeader(sessionID);
        DiskRecords()->VerifyPageIndex(sessionID);
        return;
    } catch (...) {
        // The header and the pages disagree (or the header is unreadable):
        // the pages are the truth.
    }
    RepairPageIndex(sessionID);
    SaveMetadata(sessionID);
    ResetHeaderFile(sessionID);
    WriteTableHeader(sessionID);
    ApplyChanges(sessionID, false);
}

} // namespace zod

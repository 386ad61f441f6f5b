// TZODDiskTableData: the BLOB operations of the table layer, each under the
// database's lock and handed to the table's BLOB manager
// (disk_blob_manager.h), which keeps the values of record buffers in its
// cache until a record change stores them. See disk_table_data.h.
#include "engine/storage/disk/disk_table_data.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_table_errors.h"

namespace zod {

namespace {

// The BLOB manager of an open table; "Pointer is nil" otherwise.
TZODDiskBlobManager& Blobs(const std::unique_ptr<TZODDiskBlobManager>& manager) {
    if (!manager) throw EZODException(kErrDiskTableNoHeaderFile, "Pointer is nil");
    return *manager;
}

} // namespace

void TZODDiskTableData::FreeRecordBLOBs(uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    // The BLOB manager releases values of the BLOB fields only: a table
    // without any has nothing to hand it.
    if (!FieldManager || FieldManager->BlobFieldNos().empty()) return;
    CancelBLOBs(buffer);
}

bool TZODDiskTableData::HasCachedBLOBs() const { return BlobManager && BlobManager->CacheSize() > 0; }

void TZODDiskTableData::CancelBLOBs(uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    if (BlobManager && buffer != nullptr) BlobManager->CancelBLOBs(buffer);
}

void TZODDiskTableData::FreeBLOB(uint8_t* buffer, int32_t fieldNo) {
    TZODDatabaseLock lock(DatabaseData);
    if (BlobManager) BlobManager->FreeBLOB(buffer, fieldNo, false);
}

void TZODDiskTableData::CloseBLOB(TZODCursor& cursor, int32_t fieldNo, TZODTableBLOBStream& stream) {
    TZODDatabaseLock lock(DatabaseData);
    Blobs(BlobManager).CloseBLOB(cursor.RecordBuffer, fieldNo, stream);
}

std::unique_ptr<TZODTableBLOBStream> TZODDiskTableData::OpenBLOB(TZODCursor& cursor, bool newRecord, uint8_t mode,
                                                                 int32_t fieldNo) {
    TZODDatabaseLock lock(DatabaseData);
    return Blobs(BlobManager).OpenBLOB(cursor, newRecord, mode, fieldNo, InMemoryBLOBs);
}

bool TZODDiskTableData::ReadBLOBValue(TZODCursor& cursor, int32_t fieldNo, std::string& bytes) {
    TZODDatabaseLock lock(DatabaseData);
    return Blobs(BlobManager).ReadValueInto(cursor, fieldNo, bytes);
}

void TZODDiskTableData::GetBLOBData(TZODCursor& cursor, int32_t fieldNo, std::vector<uint8_t>& data,
                                    TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    Blobs(BlobManager)
        .GetBLOBData(CursorSessionID(&cursor), buffer != nullptr ? buffer : cursor.RecordBuffer, data, descriptor,
                     fieldNo);
}

void TZODDiskTableData::SetBLOBData(TZODCursor& cursor, int32_t fieldNo, const std::vector<uint8_t>& data,
                                    const TZODBLOBDataDescriptor& descriptor, uint8_t* buffer) {
    TZODDatabaseLock lock(DatabaseData);
    Blobs(BlobManager).SetBLOBData(buffer != nullptr ? buffer : cursor.RecordBuffer, data, descriptor, fieldNo);
}

} // namespace zod

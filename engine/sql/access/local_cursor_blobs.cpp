// TZODLocalCursor: the BLOB streams of the current record (see
// local_cursor.h and local_blob_stream.h).
//
// OpenBlob: on a multi-user database file the table's read lock (kind 1,
// 2250 attempts 40 ms apart) is held while the stream is made (not
// obtained: no stream); a data set that is browsing and has no stream open
// has the current record read again first (no stream when that fails).
// The visible field must exist (10110); a writing mode refuses a second
// writing stream on the field (10115). The table makes the stream (the
// stored value unless the record is new, the mode writes only or the field
// is NULL), which joins BLOBStreams.
// CloseBlob: each stream on the field, in list order: a writing stream is
// handed to the table, which stores a modified content into the record
// buffer (NULL when empty); on a database file the cached value of an
// unmodified stream is dropped; the stream leaves the list and is freed.
#include "engine/sql/access/local_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/local_blob_stream.h"
#include "engine/sql/access/local_cursor_errors.h"
#include "engine/storage/cursor/cursor_errors.h"
#include "engine/storage/table/table_blob_stream.h"
#include "engine/storage/table/table_data.h"

#include <memory>
#include <string>
#include <utility>

namespace zod {

int32_t TZODLocalCursor::BlobTableFieldNo(int32_t fieldNo, int32_t code) const {
    if (fieldNo < 0 || fieldNo >= VisibleFieldDefs.Count())
        throw EZODException::CreateFmt(code, "Invalid field number - FieldNo = %d, FieldCount = %d", fieldNo,
                                       VisibleFieldDefs.Count());
    return VisibleFieldDefs.GetFieldDef(fieldNo).TableFieldNo;
}

TZODStream* TZODLocalCursor::OpenBlob(bool inserting, bool editing, bool /*browsing*/, uint8_t mode,
                                      int32_t fieldNo) {
    if (TableData == nullptr || blobStreams_ == nullptr || RecordBuffer == nullptr)
        throw EZODException(kErrCursorNil, "Nil pointer occured");
    TZODDatabaseLock lock(*DatabaseData);
    const bool readLock = IsMultiUserDiskTable();
    if (readLock && !LockTable(kReadLock, kBlobLockTries, kBlobLockDelayMs, true)) return nullptr;
    struct ReadLockScope {
        TZODLocalCursor& cursor;
        bool held;
        ~ReadLockScope() {
            try {
                if (held) cursor.UnlockTable(kReadLock, true);
            } catch (...) {
                // A lock byte that cannot be released goes with the connection.
            }
        }
    } scope{*this, readLock};
    if (readLock && !inserting && !editing && blobStreams_->Items.empty()) {
        // The record may have changed since it was shown.
        ZODBuffer position = SavePosition();
        const uint8_t read = GetRecord(gmCurrent);
        RestorePosition(position);
        if (read != grOK) return nullptr;
    }
    const int32_t tableFieldNo = BlobTableFieldNo(fieldNo, kErrCursorBlobFieldNo);
    const bool writing = mode != bmRead;
    if (writing) {
        for (const auto& stream : blobStreams_->Items)
            if (stream->FieldNo() == tableFieldNo && stream->Writable())
                throw EZODException::CreateFmt(kErrCursorBlobOpenTwice,
                                               "BLOB field already opened. FieldNo = %d, FieldName = %s", fieldNo,
                                               VisibleFieldDefs.GetFieldDef(fieldNo).Name);
    }
    std::unique_ptr<TZODTableBLOBStream> inner = TableData->OpenBLOB(*this, inserting, mode, tableFieldNo);
    blobStreams_->Items.push_back(std::make_unique<TZODLocalBLOBStream>(*this, std::move(inner)));
    return blobStreams_->Items.back().get();
}

void TZODLocalCursor::CloseStream(size_t index) {
    std::unique_ptr<TZODLocalBLOBStream> stream = std::move(blobStreams_->Items[index]);
    blobStreams_->Items.erase(blobStreams_->Items.begin() + static_cast<std::ptrdiff_t>(index));
    if (stream->OnClose) stream->OnClose(*stream);
    const int32_t tableFieldNo = stream->FieldNo();
    if (stream->Writable()) TableData->CloseBLOB(*this, tableFieldNo, stream->Inner());
    if (IsDiskTable() && !stream->Inner().Written()) TableData->FreeBLOB(RecordBuffer, tableFieldNo);
}

void TZODLocalCursor::CloseBlob(int32_t fieldNo) {
    if (TableData == nullptr || blobStreams_ == nullptr) throw EZODException(kErrCursorNil, "Nil pointer occured");
    const int32_t tableFieldNo = BlobTableFieldNo(fieldNo, kErrCursorCloseBlobFieldNo);
    TZODDatabaseLock lock(*DatabaseData);
    for (size_t i = 0; i < blobStreams_->Items.size();) {
        if (blobStreams_->Items[i]->FieldNo() == tableFieldNo)
            CloseStream(i);
        else
            ++i;
    }
}

void TZODLocalCursor::FreeBlobs(bool onlyWritable) {
    // The cursor's own list: nothing to close needs no database lock (each
    // record posted runs through here).
    if (TableData == nullptr || blobStreams_ == nullptr || blobStreams_->Items.empty()) return;
    TZODDatabaseLock lock(*DatabaseData);
    for (size_t i = 0; i < blobStreams_->Items.size();) {
        if (!onlyWritable || blobStreams_->Items[i]->Writable())
            CloseStream(i);
        else
            ++i;
    }
}

} // namespace zod

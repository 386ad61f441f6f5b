// The local cursor's BLOB stream (see local_blob_stream.h).
#include "engine/sql/access/local_blob_stream.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/local_cursor_errors.h"

#include <utility>

namespace zod {

// The inner stream must not be null, since every call goes to it unchecked, and the cursor, held
// by reference, must outlive this object.
TZODLocalBLOBStream::TZODLocalBLOBStream(TZODCursor& cursor, std::unique_ptr<TZODTableBLOBStream> inner)
    : cursor_(cursor), inner_(std::move(inner)) {}

TZODLocalBLOBStream::~TZODLocalBLOBStream() = default;

int64_t TZODLocalBLOBStream::GetSize() { return inner_->GetSize(); }

void TZODLocalBLOBStream::SetSize(int64_t newSize) {
    // Tested before the table's stream is touched, so a refused call changes neither its size nor
    // the modified flag.
    if (!Writable()) throw EZODException(kErrBlobStreamReadOnlySize, "Cannot write to read only stream");
    inner_->SetSize(newSize);
    SetModified(true);
}

int32_t TZODLocalBLOBStream::Read(void* buffer, int32_t count) { return inner_->Read(buffer, count); }

int32_t TZODLocalBLOBStream::Write(const void* buffer, int32_t count) {
    if (!Writable()) throw EZODException(kErrBlobStreamReadOnlyWrite, "Cannot write to read only stream");
    const int32_t written = inner_->Write(buffer, count);
    // A write that stored nothing leaves the flag as it was, and one that raises never gets here.
    if (written > 0) SetModified(true);
    return written;
}

int64_t TZODLocalBLOBStream::Seek(int64_t offset, int origin) { return inner_->Seek(offset, origin); }

} // namespace zod

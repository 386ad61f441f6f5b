// TZODTemporaryStream (see zod_temporary_stream.h).
#include "engine/foundation/streams/zod_temporary_stream.h"

#include "engine/foundation/streams/stream_routines.h"

namespace zod {

TZODTemporaryStream::TZODTemporaryStream(bool neverSpill, int32_t spillThreshold)
    : spillThreshold_(spillThreshold), memoryStream_(std::make_unique<TZODMemoryStream>()), neverSpill_(neverSpill) {}

// Looked up afresh on each call, since Spill destroys the memory stream and a reference kept
// across it would dangle.
TZODStream& TZODTemporaryStream::Current() {
    if (inMemory_) return *memoryStream_;
    return *fileStream_;
}

int64_t TZODTemporaryStream::GetSize() { return Current().GetSize(); }

void TZODTemporaryStream::SetSize(int64_t newSize) { Current().SetSize(newSize); }

int32_t TZODTemporaryStream::Read(void* buffer, int32_t count) { return Current().Read(buffer, count); }

int64_t TZODTemporaryStream::Seek(int64_t offset, int origin) { return Current().Seek(offset, origin); }

int32_t TZODTemporaryStream::Write(const void* buffer, int32_t count) {
    // The sum takes the stream's size, not its position, so overwriting counts too: at the default
    // threshold, size 1048000 plus 576 bytes stays in memory and plus 577 spills.
    if (inMemory_ && !neverSpill_ && memoryStream_->GetSize() + count > spillThreshold_) Spill();
    return Current().Write(buffer, count);
}

bool TZODTemporaryStream::EmptyInMemory() {
    if (!inMemory_) return false;
    memoryStream_->Empty();
    return true;
}

void TZODTemporaryStream::Spill() {
    std::string fileName;
    // If the copy fails, this local stream is destroyed and its file goes with it through
    // delete-on-close, while the members are still untouched.
    std::unique_ptr<TZODFileStream> file = CreateTemporaryFileStream(&fileName);
    file->LoadFromStream(*memoryStream_);
    // LoadFromStream puts the new file back at position 0, so the memory stream's position is
    // carried over separately.
    file->Seek(memoryStream_->GetPosition(), platform::soFromBeginning);
    // Only now that the file holds everything does the stream change state.
    fileStream_ = std::move(file);
    fileName_ = std::move(fileName);
    memoryStream_.reset();
    inMemory_ = false;
}

} // namespace zod

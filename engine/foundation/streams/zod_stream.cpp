// TZODStream block copies (see zod_stream.h).
#include "engine/foundation/streams/zod_stream.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/streams/stream_errors.h"
#include "engine/foundation/streams/stream_routines.h"

#include <algorithm>

namespace zod {

void TZODStream::DoProgress(double percent) {
    if (onProgress_) onProgress_(*this, percent);
}

namespace {

// The buffer of a copy between streams: every byte of it that is written
// on was read into it first, so it is not zero-filled (a BLOB's copy
// buffer is as large as the value).
ZODBuffer StreamCopyBuffer(int64_t size) { return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(size))); }

} // namespace

int64_t TZODStream::CopyBufferSize(int64_t bytes) const {
    // A short value (a memo of a few hundred bytes) need not have a whole
    // block allocated and zero-filled for its copy; at least one byte, as
    // an allocation of none is refused.
    return std::max<int64_t>(1, std::min<int64_t>(blockSize_, bytes));
}

void TZODStream::SaveToStream(platform::TStream& dest) {
    if (blockSize_ <= 0) throw EZODException(kErrReadBlockSizeZero, "Stream block size = 0 is not allowed");
    const int64_t ownPosition = GetPosition();
    const int64_t destPosition = dest.GetPosition();
    Seek(0, platform::soFromBeginning);
    DoProgress(0);
    const int64_t size = GetSize();
    ZODBuffer buffer = StreamCopyBuffer(CopyBufferSize(size));
    int64_t copied = 0;
    while (copied < size) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(blockSize_, size - copied));
        LoadDataFromStream(buffer.get(), n, *this, kErrSaveToStreamRead);
        SaveDataToStream(buffer.get(), n, dest, kErrSaveToStreamWrite);
        copied += n;
        DoProgress(static_cast<double>(copied) / static_cast<double>(size) * 100.0);
    }
    buffer.reset();
    Seek(ownPosition, platform::soFromBeginning);
    dest.Seek(destPosition, platform::soFromBeginning);
    DoProgress(100);
}

void TZODStream::LoadFromStream(platform::TStream& source, int64_t count, int64_t sourcePosition) {
    if (blockSize_ <= 0) throw EZODException(kErrWriteBlockSizeZero, "Stream block size = 0 is not allowed");
    const int64_t ownPosition = GetPosition();
    const int64_t sourceOldPosition = source.GetPosition();
    int64_t at = source.Seek(sourcePosition, platform::soFromBeginning);
    SetSize(0);
    Seek(0, platform::soFromBeginning);
    DoProgress(0);
    const int64_t end = sourcePosition + count;
    const int64_t sourceSize = source.GetSize();
    ZODBuffer buffer = StreamCopyBuffer(CopyBufferSize(end - at));
    while (at < end) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(blockSize_, end - at));
        LoadDataFromStream(buffer.get(), n, source, kErrLoadFromStreamRead);
        SaveDataToStream(buffer.get(), n, *this, kErrLoadFromStreamWrite);
        at += n;
        DoProgress(sourceSize > 0 ? static_cast<double>(at) / static_cast<double>(sourceSize) * 100.0 : 100.0);
    }
    buffer.reset();
    Seek(ownPosition, platform::soFromBeginning);
    source.Seek(sourceOldPosition, platform::soFromBeginning);
    DoProgress(100);
}

void TZODStream::LoadFromStream(platform::TStream& source) { LoadFromStream(source, source.GetSize(), 0); }

} // namespace zod

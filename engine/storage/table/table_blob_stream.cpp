// TZODTableBLOBStream: a BLOB field's stream and the image it owns. See
// table_blob_stream.h.
#include "engine/storage/table/table_blob_stream.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/streams/zod_temporary_stream.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>

namespace zod {

namespace {

// Stream transfers take 32-bit counts; larger values move in chunks.
constexpr int64_t kChunk = int64_t{1} << 30;

} // namespace

// The member order matters here: image_ is declared before compressed_, so by the time the
// compressed stream is built, the image has already moved into image_. Use *image_ from here on,
// since the parameter `image` is empty after the move.
TZODTableBLOBStream::TZODTableBLOBStream(int32_t fieldNo, uint8_t mode, std::unique_ptr<TZODStream> image,
                                         const TZODBlobDescriptor& descriptor, bool newBlob)
    : fieldNo_(fieldNo), mode_(mode), image_(std::move(image)),
      compressed_(std::make_unique<TZODCompressedBLOBStream>(*image_, descriptor, newBlob)) {}

TZODTableBLOBStream::~TZODTableBLOBStream() = default;

TZODBlobDescriptor TZODTableBLOBStream::DescriptorFor(const TZODFieldDef& field, int32_t zeroBlockSizeCode) {
    if (field.BlobBlockSize == 0) throw EZODException(zeroBlockSizeCode, "Stream block size = 0 is not allowed");
    TZODBlobDescriptor descriptor;
    descriptor.BlockSize = field.BlobBlockSize;
    descriptor.Algorithm = field.BlobCompressionAlgorithm;
    descriptor.Level = field.BlobCompressionMode;
    return descriptor;
}

std::unique_ptr<TZODTableBLOBStream> TZODTableBLOBStream::Open(int32_t fieldNo, uint8_t mode, bool inMemoryBLOBs,
                                                               const TZODBlobDescriptor& descriptor,
                                                               std::span<const uint8_t> stored) {
    auto image = std::make_unique<TZODTemporaryStream>(inMemoryBLOBs);
    // The minimum is taken in 64 bits before the narrowing, so a chunk never exceeds 2^30 and fits
    // the 32-bit count. A value of 2.5 GiB goes out as 1 GiB, 1 GiB and 0.5 GiB; an empty span
    // skips the loop.
    for (size_t done = 0; done < stored.size();) {
        const auto chunk = static_cast<int32_t>(std::min<int64_t>(kChunk, static_cast<int64_t>(stored.size() - done)));
        SaveDataToStream(stored.data() + done, chunk, *image, kErrTableBLOBImageWrite);
        done += static_cast<size_t>(chunk);
    }
    return std::make_unique<TZODTableBLOBStream>(fieldNo, mode, std::move(image), descriptor, stored.empty());
}

int64_t TZODTableBLOBStream::GetSize() { return compressed_->GetSize(); }

// The flag is set after the forwarded call, so a size change that raises does not mark the stream
// as written. Setting the size it already has still counts as a change.
void TZODTableBLOBStream::SetSize(int64_t newSize) {
    compressed_->SetSize(newSize);
    SetModified(true);
}

int32_t TZODTableBLOBStream::Read(void* buffer, int32_t count) { return compressed_->Read(buffer, count); }

int32_t TZODTableBLOBStream::Write(const void* buffer, int32_t count) {
    const int32_t written = compressed_->Write(buffer, count);
    // A write that moves no bytes leaves the flag as it was, so it does not by itself make
    // CloseBLOB store the value.
    if (written > 0) SetModified(true);
    return written;
}

int64_t TZODTableBLOBStream::Seek(int64_t offset, int origin) { return compressed_->Seek(offset, origin); }

} // namespace zod

// TZODTableBLOBStream: the stream a table's OpenBLOB hands out for one BLOB
// field of one record, and that its CloseBLOB takes back to store the
// value. It owns the image stream that holds the value's stored bytes (a
// temporary stream, kept in memory when the table's InMemoryBLOBs is set)
// and the compressed BLOB stream over that image, which shows the caller
// the uncompressed value. It knows the table field number and the open
// mode (TZODBLOBOpenMode), and whether it was written to: the Modified
// flag of the stream base, set by every write and size change (the
// access layer's wrapper may set it too). An engine's CloseBLOB stores
// nothing for a stream that was not written to.
//
// Read, Write, Seek, SetSize and GetSize forward to the compressed stream,
// with its behaviour and errors; the stream does not refuse writes in
// read mode (the access layer's wrapper does).
//
// Thread safety: one cursor uses a stream at a time, under its table's
// lock.
#pragma once

#include "engine/foundation/compression/blob_descriptor.h"
#include "engine/foundation/compression/compressed_blob_stream.h"
#include "engine/foundation/streams/zod_stream.h"
#include "engine/storage/metadata/field_def.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zod {

class TZODTableBLOBStream : public TZODStream {
public:
    // A stream on field `fieldNo` in `mode` over `image` (owned), as
    // `descriptor` describes it; `newBlob` starts an empty value whatever
    // the image holds (see TZODCompressedBLOBStream, whose errors the
    // constructor raises).
    TZODTableBLOBStream(int32_t fieldNo, uint8_t mode, std::unique_ptr<TZODStream> image,
                        const TZODBlobDescriptor& descriptor, bool newBlob);
    ~TZODTableBLOBStream() override;

    // The descriptor of a new value of `field`: its BLOB block size,
    // compression algorithm and level, no blocks, size 0, image start 0.
    // Raises EZODException(zeroBlockSizeCode, "Stream block size = 0 is not
    // allowed") for a field whose BlobBlockSize is 0; each engine passes
    // its own code.
    static TZODBlobDescriptor DescriptorFor(const TZODFieldDef& field, int32_t zeroBlockSizeCode);

    // A stream on field `fieldNo` in `mode` over a new temporary image
    // stream (never spilling to a file when `inMemoryBLOBs`). Without
    // `stored` bytes (empty span) the value starts new and empty; otherwise
    // they are written into the image and the value opens on them, with
    // `descriptor`'s BlockCount and UncompressedSize. Raises 10513 (the
    // write message of stream_routines.h) when the image takes fewer bytes,
    // and the constructor's errors.
    static std::unique_ptr<TZODTableBLOBStream> Open(int32_t fieldNo, uint8_t mode, bool inMemoryBLOBs,
                                                     const TZODBlobDescriptor& descriptor,
                                                     std::span<const uint8_t> stored);

    // Forwarded to the compressed stream; Write (of at least one byte) and
    // SetSize set Modified.
    int64_t GetSize() override;
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    int32_t FieldNo() const { return fieldNo_; }
    uint8_t Mode() const { return mode_; }
    // Whether the value was written to (Write or SetSize); CloseBLOB stores
    // nothing otherwise.
    bool Written() const { return Modified(); }
    // The compressed stream (its Descriptor holds BlockCount and
    // UncompressedSize) and the image under it, whose whole content is the
    // value's stored bytes.
    TZODCompressedBLOBStream& Compressed() { return *compressed_; }
    TZODStream& Image() { return *image_; }

private:
    int32_t fieldNo_;
    uint8_t mode_;
    // Declared first so that it outlives the compressed stream over it.
    std::unique_ptr<TZODStream> image_;
    std::unique_ptr<TZODCompressedBLOBStream> compressed_;
};

} // namespace zod

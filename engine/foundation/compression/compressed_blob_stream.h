// TZODCompressedBLOBStream: the stream through which a cursor reads and
// writes one BLOB value. It works over an image stream that holds the
// value's stored bytes (not owned) and shows the caller the uncompressed
// bytes; a TZODBlobDescriptor (blob_descriptor.h) says where the image
// starts and how it is built, and the stream keeps its own copy of it
// current for the engine to store. One stream serves one cursor; it is not
// thread-safe (PPM work is serialised inside the compression dispatch).
//
// Algorithm 0 (NONE): the image from StartPosition on is the raw value.
//
// Algorithms 1..3: the image from StartPosition on is BlockCount blocks,
// each a 20-byte header followed by CompressedSize bytes of compressed data:
//   offset 0   4 bytes  CompressedSize    signed 32-bit LE, > 0
//   offset 4   4 bytes  UncompressedSize  signed 32-bit LE: BlockSize for
//                                         every block but the last, which
//                                         holds 1..BlockSize bytes
//   offset 8   4 bytes  Crc32             CRC-32 (Crc32 with start 0) of
//                                         the block's uncompressed bytes
//   offset 12  8 bytes  NextOffset        signed 64-bit LE: 20 +
//                                         CompressedSize, the distance to
//                                         the next header
// The value is the blocks' uncompressed bytes in order; every block is
// compressed on its own, so a read decompresses only the blocks it touches.
// Bytes of the image after the last block (left by a truncation at a block
// boundary) are unused and overwritten by the next append.
//
// Writing at the end appends (the last, partial block is recompressed);
// writing inside the value recompresses the blocks it touches and moves the
// compressed blocks after them when their length changes; writing past the
// end first fills the gap with zero bytes. SetSize truncates (the last kept
// block is recompressed) or extends with zero bytes.
#pragma once

#include "engine/foundation/arrays/blob_block_array.h"
#include "engine/foundation/compression/blob_descriptor.h"
#include "engine/foundation/compression/heap_buffer.h"
#include "engine/foundation/streams/zod_stream.h"

#include <cstdint>

namespace zod {

class TZODCompressedBLOBStream : public TZODStream {
public:
    // A stream over `image` as `descriptor` describes it. For a new BLOB of
    // a compressed algorithm, a block size of 0 becomes
    // BlockSizeForLevel(Level) and the block count 0; for a new
    // uncompressed BLOB both sizes start at 0. The stream's BlockSize is the
    // descriptor's.
    // Raises EZODException:
    //   10103 "Cannot set stream position to %d. Position = %d, Size = %d"
    //         (StartPosition, the position reached, the image size) when the
    //         image cannot be positioned at StartPosition; 10079 likewise
    //         for an uncompressed image;
    //   10081 "Stream size = %d too small. Should be at least = %d" when an
    //         existing image starts beyond the end of its stream, or an
    //         existing uncompressed image is shorter than StartPosition +
    //         UncompressedSize;
    //   10084 "Invalid BLOB block size = %d" when a compressed BLOB has a
    //         block size of 0 or less, "Invalid BLOB size = %d" when an
    //         existing uncompressed BLOB claims a negative size;
    //   and the header-loading errors: 10080 (image not at StartPosition),
    //   10082 "Stream size = %d too small. Should be at least = %d" (a
    //   header or its block's compressed bytes run past the image), 10083
    //   (the next header cannot be reached), 10084 "Invalid BLOB block header. Position = %d,
    //   CompressedSize = %d, UncompressedSize = %d, NextOffset = %d" (a
    //   header whose sizes do not fit together or do not fit the block
    //   layout, or that claims more uncompressed bytes than its compressed
    //   bytes can decode to with the BLOB's algorithm).
    TZODCompressedBLOBStream(platform::TStream& image, const TZODBlobDescriptor& descriptor, bool newBlob);

    // The value's length.
    int64_t GetSize() override { return uncompressedSize_; }

    // Truncates or extends (with zero bytes) the value; the position is
    // lowered to the new size when it lay beyond it (an extension leaves it
    // at the new end). A size below 0 counts as 0.
    // Raises EZODException: the block errors of Read and Write; 10093
    // "Invalid stream size = %d. Should be = %d" and 10094 (position
    // message) when the image cannot be cut and positioned; 10095 and 10096
    // "Error writing to stream" for short writes of the recompressed last
    // block; 10097 (write message) for a short write while extending.
    void SetSize(int64_t newSize) override;

    // Copies up to `count` bytes from the position and advances; answers
    // the bytes delivered (0 at or past the end, or for count <= 0).
    // Raises EZODException for a damaged block: 10086 (read message) when
    // its compressed bytes cannot be read, 10087 "Decompress buffer failed.
    // CompAlg = %d, InSize = %d, OutSize = %d" when they do not decompress,
    // 10088 "Decompress buffer failed. UncompSize = %d, Header.UncompSize =
    // %d" when the length differs from its header (or a block's length does
    // not fit the block layout), 10089 "Decompress buffer failed. CheckSum =
    // %d, Header.Crc32 = %d" when the CRC-32 differs; 10090 "Cannot read
    // from stream. ReadSize = %d" when a read step would deliver nothing.
    int32_t Read(void* buffer, int32_t count) override;

    // Writes `count` bytes at the position and advances; answers `count`
    // (0 for count <= 0). A position beyond the end first extends the value
    // with zero bytes.
    // Raises EZODException: the Read errors for blocks that must be
    // decompressed; 10085 "Compress buffer failed. CompAlg = %d, CompMode =
    // %d, InSize = %d, OutSize = %d" when a block cannot be compressed;
    // 10091/10092 when the extension before the write does not reach the
    // position; 10099, 10102 (position message) and 10100, 10101 (write
    // message) when the image cannot be positioned or written.
    int32_t Write(const void* buffer, int32_t count) override;

    // Moves to `offset` from the start, the position or the end of the
    // value and answers the new position. Compressed: a target of 0 or less
    // gives 0; a target beyond the end is kept (reads there deliver nothing,
    // writes extend first). Uncompressed: the image's own seek.
    int64_t Seek(int64_t offset, int origin) override;

    // The size of the image stream.
    int64_t GetCompressedSize() { return image_->GetSize(); }

    const TZODBlobDescriptor& Descriptor() const { return descriptor_; }
    const TZODCompressedStreamBlockHeadersArray& Headers() const { return headers_; }
    int64_t UncompressedSize() const { return uncompressedSize_; }
    // Sum of the blocks' compressed sizes (the value's length uncompressed).
    int64_t CompressedSize() const { return compressedSize_; }
    int64_t StartPosition() const { return startPosition_; }
    int64_t CurrentBlock() const { return currentBlock_; }
    int64_t Position() const { return position_; }
    uint8_t Algorithm() const { return algorithm_; }
    uint8_t Level() const { return level_; }
    // (1 - CompressedSize / UncompressedSize) x 100; 0 when not compressed
    // or empty.
    double CompressionRate() const { return compressionRate_; }

private:
    bool Compressed() const { return algorithm_ != 0; }
    void LoadHeaders();
    HeapBuffer ReadBlock(int64_t index, int32_t& length);
    HeapBuffer CompressBlock(const uint8_t* data, int32_t size, TZODCompressedStreamBlockHeader& header);
    void WriteBlock(const uint8_t* data, int32_t size);
    void WriteHeaderAndData(const TZODCompressedStreamBlockHeader& header, const uint8_t* data, int32_t headerCode,
                            int32_t dataCode);
    void Append(const uint8_t* data, int64_t count);
    void Overwrite(const uint8_t* data, int64_t count);
    void MoveImageBytes(int64_t from, int64_t to, int64_t length);
    void Extend(int64_t newSize);
    void Truncate(int64_t newSize);
    void SizesChanged();

    platform::TStream* image_;
    TZODBlobDescriptor descriptor_;
    TZODCompressedStreamBlockHeadersArray headers_;
    int64_t uncompressedSize_ = 0;
    int64_t compressedSize_ = 0;
    int64_t startPosition_ = 0;
    int64_t currentBlock_ = 0;
    int64_t position_ = 0;
    uint8_t level_ = 0;
    uint8_t algorithm_ = 0;
    double compressionRate_ = 0;
};

} // namespace zod

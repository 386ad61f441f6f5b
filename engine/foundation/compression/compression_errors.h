// Native error codes raised by the compressed BLOB stream and the
// compression dispatch, so that callers and tests recognise a condition by
// number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Opening a value's image and loading its block headers.
inline constexpr int32_t kErrBlobStartPosition = 10103;       // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrBlobPlainStartPosition = 10079;  // same message, for an uncompressed value
inline constexpr int32_t kErrBlobHeadersPosition = 10080;     // same message: the image is not at the value's start
inline constexpr int32_t kErrBlobImageTooSmall = 10081;       // "Stream size = %d too small. Should be at least = %d"
inline constexpr int32_t kErrBlobBlockBeyondImage = 10082;    // same message, for a block header or its bytes
inline constexpr int32_t kErrBlobNextHeaderPosition = 10083;  // position message, for the next block header
inline constexpr int32_t kErrBlobDescriptorDamaged = 10084;   // "Invalid BLOB block size = %d" / "Invalid BLOB
                                                              // size = %d" / "Invalid BLOB block header. ..."

// Blocks: compressing, reading and decompressing.
inline constexpr int32_t kErrCompressBufferFailed = 10085;    // "Compress buffer failed. CompAlg = %d, ..."
inline constexpr int32_t kErrBlobBlockRead = 10086;           // "Cannot read from stream. Position = %d, ..."
inline constexpr int32_t kErrDecompressBufferFailed = 10087;  // "Decompress buffer failed. CompAlg = %d, ..."
inline constexpr int32_t kErrBlobBlockSizeMismatch = 10088;   // "Decompress buffer failed. UncompSize = %d, ..."
inline constexpr int32_t kErrBlobBlockChecksum = 10089;       // "Decompress buffer failed. CheckSum = %d, ..."
inline constexpr int32_t kErrBlobReadSize = 10090;            // "Cannot read from stream. ReadSize = %d"

// Writing, extending and cutting a value.
inline constexpr int32_t kErrBlobExtendPosition = 10091;      // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrBlobExtendSize = 10092;          // "Invalid stream size = %d. Should be = %d"
inline constexpr int32_t kErrBlobImageCut = 10093;            // "Invalid stream size = %d. Should be = %d"
inline constexpr int32_t kErrBlobImageEndPosition = 10094;    // position message, after the image is cut
inline constexpr int32_t kErrBlobCutHeaderWrite = 10095;      // "Error writing to stream"
inline constexpr int32_t kErrBlobCutDataWrite = 10096;        // "Error writing to stream"
inline constexpr int32_t kErrBlobExtendWrite = 10097;         // "Cannot write to stream. Position = %d, ..."
inline constexpr int32_t kErrBlobExtensionSize = 10098;       // "Invalid extension size. NewSize = %d, ..."
inline constexpr int32_t kErrBlobBlockPosition = 10099;       // position message, before a block is written
inline constexpr int32_t kErrBlobHeaderWrite = 10100;         // "Cannot write to stream. ..." (block header)
inline constexpr int32_t kErrBlobDataWrite = 10101;           // "Cannot write to stream. ..." (block bytes)
inline constexpr int32_t kErrBlobAppendPosition = 10102;      // position message, before blocks are appended

} // namespace zod

// The block directory of a compressed BLOB stream: for every block of the
// compressed image its 20-byte header and the position of that header in
// the image, in block order. The compressed BLOB stream owns one and is its
// only user. Not thread-safe.
//
// Block header, as stored at the start of every block of a compressed image
// (little-endian, no padding):
//   offset 0   4 bytes  CompressedSize    signed 32-bit: bytes of compressed
//                                         data after the header
//   offset 4   4 bytes  UncompressedSize  signed 32-bit: bytes of the block
//                                         before compression
//   offset 8   4 bytes  Crc32             CRC-32 (start 0) of the block's
//                                         uncompressed bytes
//   offset 12  8 bytes  NextOffset        signed 64-bit: distance from this
//                                         header to the next, 20 +
//                                         CompressedSize
//
// Invariants of the array: Headers and Offsets both hold Capacity elements,
// Count of them in use; 0 <= Count <= Capacity; the steps never exceed
// MaxStep once doubled. Offsets ascend (the caller's duty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zod {

struct TZODCompressedStreamBlockHeader {
    static constexpr int32_t StoredSize = 20;

    int32_t CompressedSize = 0;
    int32_t UncompressedSize = 0;
    uint32_t Crc32 = 0;
    int64_t NextOffset = 0;

    // Writes the 20-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 20-byte stored form.
    static TZODCompressedStreamBlockHeader Decode(std::span<const uint8_t, StoredSize> in);

    friend bool operator==(const TZODCompressedStreamBlockHeader&, const TZODCompressedStreamBlockHeader&) = default;
};

class TZODCompressedStreamBlockHeadersArray {
public:
    // Empty; steps 10, maximum step 10000.
    TZODCompressedStreamBlockHeadersArray() = default;

    // Makes the array `n` blocks long, both arrays together, by the growth
    // rule of TZODIntegerArray in 64-bit arithmetic (see integer_array.h).
    // Entries coming into use are zero headers at offset 0. n >= 0.
    void SetSize(int64_t n);

    // Appends a block: its header and the start offset given with it.
    void Add(const TZODCompressedStreamBlockHeader& header, int64_t startOffset);

    // The index of the last block whose start offset is not above
    // `position`, clamped to 0 .. Count - 1; 0 when the array is empty.
    int64_t FindBlock(int64_t position) const;

    int64_t Count() const { return count_; }
    int64_t Capacity() const { return static_cast<int64_t>(headers_.size()); }
    int64_t GrowStep() const { return growStep_; }
    int64_t ShrinkStep() const { return shrinkStep_; }
    int64_t MaxStep() const { return maxStep_; }

    // The Count blocks in use: Headers()[i] and Offsets()[i] describe block i.
    std::span<TZODCompressedStreamBlockHeader> Headers() { return {headers_.data(), Used()}; }
    std::span<const TZODCompressedStreamBlockHeader> Headers() const { return {headers_.data(), Used()}; }
    std::span<int64_t> Offsets() { return {offsets_.data(), Used()}; }
    std::span<const int64_t> Offsets() const { return {offsets_.data(), Used()}; }

private:
    std::size_t Used() const { return static_cast<std::size_t>(count_); }

    int64_t growStep_ = 10;
    int64_t shrinkStep_ = 10;
    int64_t maxStep_ = 10000;
    std::vector<TZODCompressedStreamBlockHeader> headers_; // Capacity elements
    std::vector<int64_t> offsets_;                          // Capacity elements
    int64_t count_ = 0;
};

} // namespace zod

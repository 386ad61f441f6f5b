// TZODBitsArray: a bit array that keeps count of its set bits, so that the
// n-th set bit and the rank of a bit are found a byte at a time. Cursors'
// record bitmaps are built on it. The bit bytes come from the engine memory
// manager. Not thread-safe.
//
// Invariants:
// 1. Bits holds ceil(BitCount / 8) bytes, and is null exactly when BitCount
//    is 0.
// 2. SetBitCount is the number of 1 bits among bits 0 .. BitCount - 1.
// 3. Bits at BitCount and beyond in the last byte are outside the array;
//    they are cleared before growth brings them into it.
//
// Stream form (SaveToStream / LoadFromStream), little-endian, no padding:
//   offset 0  4 bytes  BitCount, signed 32-bit
//   offset 4  4 bytes  SetBitCount, signed 32-bit
//   offset 8  ceil(BitCount / 8) bytes  the bit bytes (none when BitCount 0)
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "platform/base/stream.h"

#include <array>
#include <cstdint>

namespace zod {

class TZODBitsArray {
public:
    // Number of 1 bits of each byte value.
    static const std::array<uint8_t, 256> BitCountTable;

    // An empty array.
    TZODBitsArray() = default;
    TZODBitsArray(const TZODBitsArray&) = delete;
    TZODBitsArray& operator=(const TZODBitsArray&) = delete;

    // Makes the array `n` bits long. 0 frees the bytes; otherwise the bytes
    // are resized to ceil(n / 8), new bits reading as 0; when shrinking,
    // SetBitCount is recounted over the bits kept. Raises the memory
    // manager's errors (30014, 30015, 30004), leaving the array as it was.
    void SetSize(int32_t n);

    // Bit `n`. Raises 10394 "Invalid bit no = %d, number of bits = %d"
    // (n, BitCount) unless 0 <= n < BitCount.
    bool GetBit(int32_t n) const;

    // Sets bit `n` to `value`, keeping SetBitCount. Raises 10395 (message of
    // GetBit) unless 0 <= n < BitCount.
    void SetBit(int32_t n, bool value);

    // The number of 1 bits among the first BitCount bits, counted afresh.
    int32_t CountSetBits() const;

    // The position of the set bit with ordinal `n` (0 = the first set bit).
    // Raises 10428 "Invalid bit no = %d, number of bits = %d" (n,
    // SetBitCount) unless 0 <= n < SetBitCount.
    int32_t GetNthSetBit(int32_t n) const;

    // -1 plus the number of set bits at positions 0 .. n: for a set bit its
    // ordinal among the set bits. Raises 10429 (n, BitCount) unless
    // 0 <= n < BitCount.
    int32_t GetSetBitOrdinal(int32_t n) const;

    // Sets every bit.
    void SetAllBits();

    // The lowest bit equal to `value` in `n`; false (n untouched) when there
    // is none.
    bool FindFirst(bool value, int32_t& n) const;

    // The next set bit in `n`, walking forward (+1) or backward (-1): from
    // bit 0 (restart, forward), the last bit (restart, backward), else from
    // `from` + step; `from` itself is never answered without restart. False
    // when the walk leaves the array without meeting a set bit.
    bool FindNext(bool restart, bool forward, int32_t from, int32_t& n) const;

    // Writes the stream form at the stream's position. Raises 10399 "Nil
    // pointer occured" when BitCount > 0 without bytes; short writes raise
    // the write message of stream_routines.h with 10398 (bit count), 10427
    // (set-bit count) or 10400 (bits).
    void SaveToStream(platform::TStream& stream) const;

    // Replaces the array by the stream form read at the stream's position.
    // Short reads raise the read message with 10401 (bit count), 10426
    // (set-bit count) or 10402 (bits), the last also before anything is
    // allocated when the stream holds fewer bytes than the bit count needs;
    // a negative bit count raises 10401 "Invalid number of bits = %d".
    // SetBitCount is recounted from the bits
    // read, so that a damaged count cannot mislead the searches.
    void LoadFromStream(platform::TStream& stream);

    int32_t BitCount() const { return bitCount_; }
    int32_t SetBitCount() const { return setBitCount_; }
    const uint8_t* Bits() const { return bits_.get(); }
    int32_t ByteCount() const { return static_cast<int32_t>((int64_t{bitCount_} + 7) / 8); }

private:
    // Set bits among the first `bits` bits of the buffer.
    int32_t CountBits(int32_t bits) const;
    // Clears the bits from BitCount to the end of the last byte.
    void ClearTail();

    ZODBuffer bits_;
    int32_t bitCount_ = 0;
    int32_t setBitCount_ = 0;
};

} // namespace zod

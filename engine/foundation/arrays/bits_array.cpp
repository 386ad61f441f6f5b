// TZODBitsArray (see bits_array.h).
#include "engine/foundation/arrays/bits_array.h"

#include "engine/foundation/arrays/bit_routines.h"
#include "engine/foundation/arrays/array_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"

#include <cassert>
#include <cstring>

namespace zod {
namespace {

// Counts the 1 bits of each byte value by shifting it down to zero; 0x2C (00101100) gives 3. The
// counting and searching methods look bytes up here instead of testing eight bits each.
constexpr std::array<uint8_t, 256> MakeBitCountTable() {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int count = 0;
        for (int v = b; v != 0; v >>= 1) count += v & 1;
        table[static_cast<size_t>(b)] = static_cast<uint8_t>(count);
    }
    return table;
}

// Mask of the bits below `bits` (0..8) in one byte.
constexpr uint8_t LowMask(int32_t bits) { return static_cast<uint8_t>((1u << bits) - 1u); }

// Being noreturn, it lets GetNthSetBit end in this call without a return value.
[[noreturn]] void InvalidBit(int32_t code, int32_t n, int32_t count) {
    throw EZODException::CreateFmt(code, "Invalid bit no = %d, number of bits = %d", n, count);
}

// Shifts work on the value, not on its memory, so the stream bytes are the same on any host: 300
// is stored as 2C 01 00 00. The unsigned copy keeps the shifts free of sign bits.
void StoreLE32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t LoadLE32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

} // namespace

// The initialiser is a constant expression, so the table is filled before any dynamic
// initialisation could use it.
const std::array<uint8_t, 256> TZODBitsArray::BitCountTable = MakeBitCountTable();

// Whole bytes go through the table and the rest is masked: for 11 bits, byte 0 is counted in full
// and byte 1 under mask 0x07. `bits` must not reach past the buffer.
int32_t TZODBitsArray::CountBits(int32_t bits) const {
    const uint8_t* p = bits_.get();
    int32_t total = 0;
    const int32_t whole = bits / 8;
    for (int32_t i = 0; i < whole; ++i) total += BitCountTable[p[i]];
    // For a multiple of 8 there is no partial byte, and p[whole] could lie just past the buffer,
    // hence the test.
    if (bits % 8) total += BitCountTable[p[whole] & LowMask(bits % 8)];
    return total;
}

// Uses the current bitCount_, so SetSize must call it before storing the new length.
void TZODBitsArray::ClearTail() {
    if (bitCount_ % 8) bits_.get()[bitCount_ / 8] &= LowMask(bitCount_ % 8);
}

void TZODBitsArray::SetSize(int32_t n) {
    assert(n >= 0);
    if (n <= 0) {
        bits_.reset();
        bitCount_ = setBitCount_ = 0;
        return;
    }
    // 64-bit, because adding 7 to a length near the int32_t maximum would overflow.
    const int64_t bytes = (int64_t{n} + 7) / 8;
    if (!bits_) {
        bits_.reset(static_cast<uint8_t*>(MemoryManager().AllocMem(bytes)));
    } else {
        // Shrinking leaves old bits in the last byte. Going from 8 bits to 4 and back to 8 keeps
        // one byte throughout, so without this masking with 0x0F bits 4 to 7 would reappear with
        // their old values, uncounted.
        if (n > bitCount_) ClearTail();
        if (bytes != ByteCount()) {
            // Ownership leaves bits_ while the block may move and is put back on both paths, so
            // bits_ never frees a block that has been replaced.
            void* p = bits_.release();
            try {
                MemoryManager().ReallocMemZero(p, bytes);
            } catch (...) {
                bits_.reset(static_cast<uint8_t*>(p));
                throw;
            }
            bits_.reset(static_cast<uint8_t*>(p));
        }
    }
    // Only shrinking can drop set bits; growth adds zeros and leaves the count valid. Both sizes
    // change last, after every step that can throw.
    if (n < bitCount_) setBitCount_ = CountBits(n);
    bitCount_ = n;
}

bool TZODBitsArray::GetBit(int32_t n) const {
    if (n < 0 || n >= bitCount_) InvalidBit(kErrBitsGetInvalid, n, bitCount_);
    return IsBitSet(n, bits_.get());
}

void TZODBitsArray::SetBit(int32_t n, bool value) {
    if (n < 0 || n >= bitCount_) InvalidBit(kErrBitsSetInvalid, n, bitCount_);
    // An unchanged bit must return here, or the count below would move without a bit having moved.
    if (IsBitSet(n, bits_.get()) == value) return;
    setBitCount_ += value ? 1 : -1;
    SetBufferBit(value, n, bits_.get());
}

int32_t TZODBitsArray::CountSetBits() const { return bitCount_ > 0 ? CountBits(bitCount_) : 0; }

// Skips whole bytes by their counts, then walks the byte holding the answer. With bytes 05 12 and
// n = 3, byte 0 accounts for two set bits, and in byte 1 bit 1 is ordinal 2 and bit 4 is ordinal
// 3, so the result is 12.
int32_t TZODBitsArray::GetNthSetBit(int32_t n) const {
    if (n < 0 || n >= setBitCount_) InvalidBit(kErrBitsNthSetInvalid, n, setBitCount_);
    // With every bit set, position and ordinal are the same number, so no scan is needed.
    if (bitCount_ == setBitCount_) return n;
    const uint8_t* p = bits_.get();
    const int32_t bytes = ByteCount();
    int32_t total = 0;
    for (int32_t i = 0; i < bytes; ++i) {
        const int32_t inByte = BitCountTable[p[i]];
        if (total + inByte <= n) {
            total += inByte;
            continue;
        }
        // Bits past the end of the array may be set in the last byte, after SetAllBits for
        // instance, and must not be answered.
        const int32_t limit = i == bytes - 1 && bitCount_ % 8 ? bitCount_ % 8 : 8;
        for (int32_t bit = 0; bit < limit; ++bit) {
            if (p[i] & (1u << bit)) {
                if (total == n) return i * 8 + bit;
                ++total;
            }
        }
    }
    // Unreachable while SetBitCount counts the bits; a guard all the same.
    InvalidBit(kErrBitsNthSetInvalid, n, setBitCount_);
}

int32_t TZODBitsArray::GetSetBitOrdinal(int32_t n) const {
    if (n < 0 || n >= bitCount_) InvalidBit(kErrBitsOrdinalInvalid, n, bitCount_);
    if (bitCount_ == setBitCount_) return n;
    const uint8_t* p = bits_.get();
    // Starting at -1 turns a count into a zero-based ordinal. For byte 2C and n = 3, the mask 0x0F
    // leaves two set bits, giving 1. A clear bit gets the ordinal of the nearest set bit below it,
    // or -1 if there is none.
    int32_t ordinal = -1;
    for (int32_t i = 0; i < n / 8; ++i) ordinal += BitCountTable[p[i]];
    return ordinal + BitCountTable[p[n / 8] & LowMask(n % 8 + 1)];
}

void TZODBitsArray::SetAllBits() {
    // Also sets the unused bits of the last byte; the count excludes them, and SetSize clears them
    // before growth.
    if (bitCount_ > 0) std::memset(bits_.get(), 0xFF, static_cast<size_t>(ByteCount()));
    setBitCount_ = bitCount_;
}

bool TZODBitsArray::FindFirst(bool value, int32_t& n) const {
    if (bitCount_ <= 0) return false;
    const uint8_t* p = bits_.get();
    // A byte with this value cannot hold the bit sought and is passed over whole.
    const uint8_t skip = value ? 0x00 : 0xFF;
    const int32_t bytes = ByteCount();
    for (int32_t i = 0; i < bytes; ++i) {
        if (p[i] == skip) continue;
        for (int32_t bit = 0; bit < 8; ++bit) {
            const int32_t at = i * 8 + bit;
            // Only unused bits of the last byte remain from here, so a match among them does not
            // count.
            if (at >= bitCount_) return false;
            if (((p[i] >> bit) & 1u) == (value ? 1u : 0u)) {
                n = at;
                return true;
            }
        }
    }
    return false;
}

bool TZODBitsArray::FindNext(bool restart, bool forward, int32_t from, int32_t& n) const {
    const int64_t step = forward ? 1 : -1;
    // 64-bit, so stepping from the largest int32_t cannot overflow. A `from` of -1 walking forward
    // starts at bit 0; a start outside the array fails the loop test at once, which also covers an
    // empty array with null bytes.
    int64_t i = restart ? (forward ? 0 : int64_t{bitCount_} - 1) : int64_t{from} + step;
    const uint8_t* p = bits_.get();
    while (i >= 0 && i < bitCount_) {
        const uint8_t byte = p[i >> 3];
        // From bit 13 in an empty byte the walk goes on at 16 forward or at 7 backward.
        if (byte == 0) {
            // Nothing set in this byte: go past it in the walk's direction.
            i = forward ? (i | 7) + 1 : (i & ~int64_t{7}) - 1;
            continue;
        }
        if (byte & (1u << (i & 7))) {
            n = static_cast<int32_t>(i);
            return true;
        }
        i += step;
    }
    return false;
}

void TZODBitsArray::SaveToStream(platform::TStream& stream) const {
    if (bitCount_ > 0 && !bits_) throw EZODException(kErrBitsArrayNil, "Nil pointer occured");
    uint8_t field[4];
    StoreLE32(field, bitCount_);
    SaveDataToStream(field, 4, stream, kErrBitsWriteCount);
    StoreLE32(field, setBitCount_);
    SaveDataToStream(field, 4, stream, kErrBitsWriteSetCount);
    // Whole bytes are written, so unused bits of the last byte go out as they stand; a reader must
    // ignore them.
    if (bitCount_ > 0) SaveDataToStream(bits_.get(), ByteCount(), stream, kErrBitsWriteBits);
}

void TZODBitsArray::LoadFromStream(platform::TStream& stream) {
    uint8_t field[4];
    LoadDataFromStream(field, 4, stream, kErrBitsReadCount);
    const int32_t bitCount = LoadLE32(field);
    // Read to move past the field; its value is not used.
    LoadDataFromStream(field, 4, stream, kErrBitsReadSetCount);
    if (bitCount < 0) throw EZODException::CreateFmt(kErrBitsReadCount, "Invalid number of bits = %d", bitCount);
    // Bytes are read into this local buffer first, so a failed read leaves the array with its
    // earlier content.
    ZODBuffer bits;
    const int32_t bytes = static_cast<int32_t>((int64_t{bitCount} + 7) / 8);
    // The claimed size is only believed when the stream holds that many
    // bytes: a damaged count must not allocate what the stream cannot fill.
    const int64_t position = stream.GetPosition();
    const int64_t available = stream.GetSize() - position;
    if (bytes > available)
        throw EZODException::CreateFmt(
            kErrBitsReadBits,
            "Cannot read from stream. Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d",
            position, stream.GetSize(), bytes, 0);
    if (bitCount > 0) {
        bits.reset(static_cast<uint8_t*>(MemoryManager().GetMem(bytes)));
        LoadDataFromStream(bits.get(), bytes, stream, kErrBitsReadBits);
    }
    bits_ = std::move(bits);
    bitCount_ = bitCount;
    // Must follow the two assignments above, since the count reads both the new bytes and the new
    // length.
    setBitCount_ = CountSetBits();
}

} // namespace zod

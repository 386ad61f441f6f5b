// Block headers and the block directory of the compressed BLOB stream (see
// blob_block_array.h).
#include "engine/foundation/arrays/blob_block_array.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace zod {
namespace {

// Writes the lowest byte first, as many bytes as the argument's type has. Encode's fixed offsets
// therefore depend on the field types, and a changed type must be matched there and in Decode.
template <typename T>
void Store(uint8_t* p, T v) {
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

template <typename T>
T Load(const uint8_t* p) {
    using U = std::make_unsigned_t<T>;
    // Assembled unsigned and converted at the end, so a negative value comes back unchanged.
    U u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(p[i]) << (8 * i));
    return static_cast<T>(u);
}

} // namespace

void TZODCompressedStreamBlockHeader::Encode(std::span<uint8_t, StoredSize> out) const {
    Store(out.data() + 0, CompressedSize);
    Store(out.data() + 4, UncompressedSize);
    Store(out.data() + 8, Crc32);
    Store(out.data() + 12, NextOffset);
}

// Fields sit at 0, 4, 8 and 12, the last taking eight bytes. Values are returned as read, with no
// check of sizes or checksum.
TZODCompressedStreamBlockHeader TZODCompressedStreamBlockHeader::Decode(std::span<const uint8_t, StoredSize> in) {
    TZODCompressedStreamBlockHeader h;
    h.CompressedSize = Load<int32_t>(in.data() + 0);
    h.UncompressedSize = Load<int32_t>(in.data() + 4);
    h.Crc32 = Load<uint32_t>(in.data() + 8);
    h.NextOffset = Load<int64_t>(in.data() + 12);
    return h;
}

// Keeps room beyond the entries in use, so repeated Add calls seldom reallocate. Both vectors
// change together and share one index per block.
void TZODCompressedStreamBlockHeadersArray::SetSize(int64_t n) {
    assert(n >= 0);
    if (n <= 0) {
        // Swapping with an empty vector gives up the memory, which clear() need not do. The step
        // sizes stay as they have grown.
        std::vector<TZODCompressedStreamBlockHeader>().swap(headers_);
        std::vector<int64_t>().swap(offsets_);
        count_ = 0;
        return;
    }
    const int64_t capacity = Capacity();
    int64_t newCapacity = capacity;
    if (n > capacity) {
        // The step doubles up to maxStep_. From capacity 10 and step 4, asking for 11 gives step 8
        // and capacity 18; asking for 30 gives exactly 30.
        growStep_ = std::min(growStep_ * 2, maxStep_);
        // Memory is given back only when the surplus exceeds the shrink step, which then doubles
        // too, so a length going up and down does not reallocate each time.
        newCapacity = capacity + growStep_ > n ? capacity + growStep_ : n;
    } else if (n < count_ && capacity - n > shrinkStep_) {
        shrinkStep_ = std::min(shrinkStep_ * 2, maxStep_);
        newCapacity = n;
    }
    if (newCapacity != capacity) {
        headers_.resize(static_cast<std::size_t>(newCapacity));
        offsets_.resize(static_cast<std::size_t>(newCapacity));
        if (newCapacity < capacity) {
            headers_.shrink_to_fit();
            offsets_.shrink_to_fit();
        }
    }
    // Entries coming into use start empty, whatever an earlier, longer
    // content left in them.
    if (n > count_) {
        std::fill(headers_.begin() + count_, headers_.begin() + n, TZODCompressedStreamBlockHeader{});
        std::fill(offsets_.begin() + count_, offsets_.begin() + n, 0);
    }
    count_ = n;
}

void TZODCompressedStreamBlockHeadersArray::Add(const TZODCompressedStreamBlockHeader& header, int64_t startOffset) {
    SetSize(count_ + 1);
    headers_[Used() - 1] = header;
    offsets_[Used() - 1] = startOffset;
}

// Finds the last block starting at or before `position`, which needs ascending offsets. With
// starts 0, 100 and 250, position 120 gives 1 and 100 also gives 1. Positions before the first
// start give 0 and those past the last start give the last block. An empty directory answers 0 as
// well, so callers must check the count.
int64_t TZODCompressedStreamBlockHeadersArray::FindBlock(int64_t position) const {
    if (count_ == 0) return 0;
    const auto used = Offsets();
    const int64_t after = std::upper_bound(used.begin(), used.end(), position) - used.begin();
    return std::clamp<int64_t>(after - 1, 0, count_ - 1);
}

} // namespace zod

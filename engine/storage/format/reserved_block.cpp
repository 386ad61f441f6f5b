// Stored form of header block 3 and of NextObjectID (see reserved_block.h).
#include "engine/storage/format/reserved_block.h"

#include "engine/storage/format/little_endian.h"

#include <algorithm>

namespace zod {

// Stores header block 3 and the NextObjectID value as little-endian bytes. Encode writes the whole
// block, including the two bytes that serve as locks, whereas DecodeBlockSize needs just the
// leading size field.
void TZODReservedBlock::Encode(std::span<uint8_t, StoredSize> out) const {
    StoreLE<int16_t>(out.data(), BlockSize);
    std::copy(Reserved.begin(), Reserved.end(), out.data() + 2);
}

TZODReservedBlock TZODReservedBlock::Decode(std::span<const uint8_t, StoredSize> in) {
    TZODReservedBlock block;
    block.BlockSize = LoadLE<int16_t>(in.data());
    std::copy(in.data() + 2, in.data() + StoredSize, block.Reserved.begin());
    return block;
}

// The two-byte span lets a caller read the size without touching the lock bytes at offsets 3 and
// 4.
int16_t TZODReservedBlock::DecodeBlockSize(std::span<const uint8_t, BlockSizeFieldSize> in) {
    return LoadLE<int16_t>(in.data());
}

void EncodeNextObjectID(int32_t value, std::span<uint8_t, kNextObjectIDStoredSize> out) {
    StoreLE<int32_t>(out.data(), value);
}

int32_t DecodeNextObjectID(std::span<const uint8_t, kNextObjectIDStoredSize> in) {
    return LoadLE<int32_t>(in.data());
}

} // namespace zod

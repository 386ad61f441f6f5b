// TZODReservedBlock: header block 3 of a database file, with its encoder
// and decoder. Only its size field has a meaning; two of its bytes are the
// tables lock and the header lock (lock_byte_map.h), which other processes
// may hold, so opening a file reads nothing of it but the first two bytes
// (DecodeBlockSize). Value type; any thread.
//
// Stored form, 20 bytes at S + 356 (after block 2), little-endian:
//   offset  size  type   field      meaning
//   0       2     int16  BlockSize  20
//   2       18    bytes  Reserved   zero (bytes 3 and 4 serve as lock bytes
//                                   and are never written with data)
#pragma once

#include "engine/storage/format/file_format_constants.h"

#include <array>
#include <cstdint>
#include <span>

namespace zod {

struct TZODReservedBlock {
    static constexpr int32_t StoredSize = 20;
    // The part that opening a file reads.
    static constexpr int32_t BlockSizeFieldSize = 2;

    int16_t BlockSize = kReservedBlockBlockSize;
    std::array<uint8_t, 18> Reserved{};

    // Writes the 20-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 20-byte stored form; nothing is checked.
    static TZODReservedBlock Decode(std::span<const uint8_t, StoredSize> in);
    // Reads BlockSize from the first two bytes of the block.
    static int16_t DecodeBlockSize(std::span<const uint8_t, BlockSizeFieldSize> in);

    friend bool operator==(const TZODReservedBlock&, const TZODReservedBlock&) = default;
};

// NextObjectID, the int32 after block 3: the last object identifier handed
// out in the database (0 in a new file). Its byte 0 is the object
// identifier lock.
inline constexpr int32_t kNextObjectIDStoredSize = kNextObjectIDSize;
void EncodeNextObjectID(int32_t value, std::span<uint8_t, kNextObjectIDStoredSize> out);
int32_t DecodeNextObjectID(std::span<const uint8_t, kNextObjectIDStoredSize> in);

} // namespace zod

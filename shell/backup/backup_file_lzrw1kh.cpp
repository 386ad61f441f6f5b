// LZRW1/KH expansion of the old archive generation's blocks.
//
// Block layout (offsets from 0):
//   0      flag: 0x80 the rest of the block is the data as it was;
//          any other value: compressed, as follows
//   1..2   control word, high byte first; its bits, from the highest,
//          say what the next 16 items are
//   3..    items; after every 16 items the next two bytes are the next
//          control word
// Item with bit 0: one literal byte.
// Item with bit 1: bytes B0 B1; offset = B0 * 16 + B1 / 16.
//   offset > 0: copy (B1 % 16) + 3 bytes, one at a time, from the output
//     `offset` bytes back (the copy may overlap what it writes);
//   offset = 0: a run: two more bytes B2 B3; B3 written
//     B1 * 256 + B2 + 16 times.
// A block expands to at most 32,768 bytes. Every read and write is checked
// against the block and the room: damaged blocks raise, never overrun.
#include "shell/backup/backup_file.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace shell {
namespace {

constexpr uint8_t kLzrwStoredFlag = 0x80;

[[noreturn]] void LzrwDamaged() {
    throw EBackupArchiveError(kBackupErrorArchiveType, std::string(TBackupFile::ErrorText(kBackupErrorArchiveType)));
}

} // namespace

int32_t Lzrw1KHDecompress(std::span<const uint8_t> source, std::span<uint8_t> dest) {
    const size_t room = std::min<size_t>(dest.size(), static_cast<size_t>(kBackupOldBlockSize));
    const size_t size = source.size();
    if (size == 0) LzrwDamaged();
    if (source[0] == kLzrwStoredFlag) {
        if (size - 1 > room) LzrwDamaged();
        if (size > 1) std::memcpy(dest.data(), source.data() + 1, size - 1);
        return static_cast<int32_t>(size - 1);
    }
    if (size < 3) LzrwDamaged();
    uint32_t control = (static_cast<uint32_t>(source[1]) << 8) | source[2];
    int bitsLeft = 16;
    size_t in = 3;
    size_t out = 0;
    while (in < size) {
        if (bitsLeft == 0) {
            if (in + 2 > size) LzrwDamaged();
            control = (static_cast<uint32_t>(source[in]) << 8) | source[in + 1];
            in += 2;
            bitsLeft = 16;
            // A control word must be followed by its first item.
            if (in >= size) LzrwDamaged();
        }
        if ((control & 0x8000u) == 0) {
            if (out >= room) LzrwDamaged();
            dest[out++] = source[in++];
        } else {
            if (in + 2 > size) LzrwDamaged();
            const uint32_t b0 = source[in];
            const uint32_t b1 = source[in + 1];
            const size_t offset = b0 * 16 + b1 / 16;
            if (offset != 0) {
                const size_t count = (b1 % 16) + 3;
                if (offset > out || count > room - out) LzrwDamaged();
                for (size_t k = 0; k < count; ++k, ++out) dest[out] = dest[out - offset];
                in += 2;
            } else {
                if (in + 4 > size) LzrwDamaged();
                const size_t count = b1 * 256 + source[in + 2] + 16;
                if (count > room - out) LzrwDamaged();
                std::memset(dest.data() + out, source[in + 3], count);
                out += count;
                in += 4;
            }
        }
        control = (control << 1) & 0xFFFFu;
        --bitsLeft;
    }
    return static_cast<int32_t>(out);
}

} // namespace shell

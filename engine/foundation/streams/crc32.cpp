// Crc32 (see crc32.h) over zlib's crc32, which computes the same polynomial
// division with the register inverted on entry and on exit. Inverting the
// start value before and the result after cancels both inversions, so
//   Crc32(start, data) = ~crc32(~start, data).
#include "engine/foundation/streams/crc32.h"

#include <zlib.h>

namespace zod {

uint32_t Crc32(uint32_t start, const void* data, int64_t length) {
    if (!data || length <= 0) return start;
    const uLong crc = crc32_z(~start & 0xFFFFFFFFu, static_cast<const Bytef*>(data), static_cast<z_size_t>(length));
    return ~static_cast<uint32_t>(crc);
}

} // namespace zod

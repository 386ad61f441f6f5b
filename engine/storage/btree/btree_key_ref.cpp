// TZODBTreeKeyRef and CompareRecordIDs (see btree_key_ref.h).
#include "engine/storage/btree/btree_key_ref.h"

#include "engine/storage/format/little_endian.h"

#include <cstring>

namespace zod {

// Sets the length of the column descriptor list, a negative count giving an empty one, and orders
// leaf payloads so that equal keys have a definite sequence.
void TZODBTreeKeyRef::SetColumnCount(int32_t count) {
    Columns.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

int CompareRecordIDs(const uint8_t* a, const uint8_t* b, int32_t size) {
    if (size == 6) {
        // Comparing the stored little-endian bytes would misplace numbers: 256 begins with byte 0
        // and would come before 1.
        const int32_t pageA = LoadLE<int32_t>(a);
        const int32_t pageB = LoadLE<int32_t>(b);
        if (pageA != pageB) return pageA < pageB ? -1 : 1;
        const uint16_t slotA = LoadLE<uint16_t>(a + 4);
        const uint16_t slotB = LoadLE<uint16_t>(b + 4);
        if (slotA != slotB) return slotA < slotB ? -1 : 1;
        return 0;
    }
    if (size <= 0) return 0;
    const int c = std::memcmp(a, b, static_cast<std::size_t>(size));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace zod

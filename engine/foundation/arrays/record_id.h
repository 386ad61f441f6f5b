// TZODRecordID: the 6 bytes that name one record within one table. Only the
// table's record manager interprets them: the disk engine stores the record
// page number (signed 32-bit) and the slot on that page (unsigned 16-bit),
// the memory engine the slot index and 0, the temporary engine a 48-bit
// insertion number. Stored and copied as 6 little-endian bytes. A value
// type; safe to copy between threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zod {

struct TZODRecordID {
    std::array<uint8_t, 6> Bytes{};

    // The identifier of (pageNo, slotNo): pageNo in bytes 0..3, slotNo in 4..5.
    static TZODRecordID Make(int32_t pageNo, uint16_t slotNo) {
        TZODRecordID id;
        const uint32_t page = static_cast<uint32_t>(pageNo);
        for (int i = 0; i < 4; ++i) id.Bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(page >> (8 * i));
        id.Bytes[4] = static_cast<uint8_t>(slotNo);
        id.Bytes[5] = static_cast<uint8_t>(slotNo >> 8);
        return id;
    }

    // The signed 32-bit number in bytes 0..3.
    int32_t PageNo() const {
        uint32_t page = 0;
        for (int i = 0; i < 4; ++i) page |= static_cast<uint32_t>(Bytes[static_cast<std::size_t>(i)]) << (8 * i);
        return static_cast<int32_t>(page);
    }

    // The unsigned 16-bit number in bytes 4..5.
    uint16_t SlotNo() const { return static_cast<uint16_t>(Bytes[4] | Bytes[5] << 8); }

    friend bool operator==(const TZODRecordID&, const TZODRecordID&) = default;
};

static_assert(sizeof(TZODRecordID) == 6);

} // namespace zod

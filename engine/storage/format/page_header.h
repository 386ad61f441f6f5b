// The 40-byte header at the start of every page of a database file: the
// TZODPageHeader value with its encoder and decoder, in-place accessors of
// single fields for the page classes that work on page buffers, and the
// rules of the page version counter. The remaining PageSize - 40 bytes, the
// data area, belong to the structure that owns the page. Value type and
// pure functions; any thread.
//
// Stored form, 40 bytes at the start of the page, little-endian:
//   offset  size  type    field            meaning
//   0       4     chars   Magic            "DOVU" (44 4F 56 55); written, never
//                                          checked
//   4       4     int32   PageVersion      change counter, 0..0x7FFFFFFC; a new
//                                          page starts at a random value below
//                                          0x3FFFFFFF; each write adds 1 and
//                                          0x7FFFFFFC is followed by 0;
//                                          0x7FFFFFFF marks a freed page
//   8       2     uint16  PageType         page_types.h
//   10      4     int32   NextPageNo       next page of a chain, -1 for none
//   14      4     uint32  DataCRC          Crc32 (start 0) of the plain data
//                                          area; set only on encrypted pages
//   18      1     uint8   Reserved18       0
//   19      1     uint8   Reserved19       0
//   20      1     uint8   CryptoAlgorithm  algorithm the data area is stored
//                                          encrypted with
//   21      1     uint8   Reserved21       0
//   22      4     int32   OwnerTableID     table owning a record page, -1 none
//   26      4     int32   Reserved26       -1
//   30      2     int16   Reserved30       0
//   32      8     bytes   Reserved32       zero
// The page header itself is never encrypted.
#pragma once

#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/little_endian.h"

#include <array>
#include <cstdint>
#include <span>

namespace zod {

struct TZODPageHeader {
    static constexpr int32_t StoredSize = kPageHeaderSize;

    // Defaults are the default page header of a new page buffer.
    std::array<uint8_t, 4> Magic = {'D', 'O', 'V', 'U'};
    int32_t PageVersion = 0;
    uint16_t PageType = 0;
    int32_t NextPageNo = kNoPageNo;
    uint32_t DataCRC = 0;
    uint8_t Reserved18 = 0;
    uint8_t Reserved19 = 0;
    uint8_t CryptoAlgorithm = 0;
    uint8_t Reserved21 = 0;
    int32_t OwnerTableID = -1;
    int32_t Reserved26 = -1;
    int16_t Reserved30 = 0;
    std::array<uint8_t, 8> Reserved32{};

    // Writes the 40-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 40-byte stored form; nothing is checked.
    static TZODPageHeader Decode(std::span<const uint8_t, StoredSize> in);

    friend bool operator==(const TZODPageHeader&, const TZODPageHeader&) = default;
};

// The page version counter.
inline constexpr int32_t kMaxPageVersion = 0x7FFFFFFC;
// Record pages whose version exceeds this are not live record pages.
inline constexpr int32_t kLastLivePageVersion = 0x7FFFFFFD;
// The version written into a page when it is freed, and the version a failed
// read of a page reports.
inline constexpr int32_t kFreedPageVersion = 0x7FFFFFFF;
// New pages start at a random version from 0 up to, not including, this.
inline constexpr int32_t kNewPageVersionLimit = 0x3FFFFFFF;

// The version a page gets when it is written: version + 1, or 0 when that
// is 0x7FFFFFFD or more (also for a freed page's 0x7FFFFFFF, without
// overflowing).
constexpr int32_t NextPageVersion(int32_t version) {
    const int64_t next = static_cast<int64_t>(version) + 1;
    return next >= kLastLivePageVersion ? 0 : static_cast<int32_t>(next);
}

// In-place access to single fields of a page buffer. Precondition for every
// function: `page` has at least 40 bytes.
namespace page_header {

inline constexpr int32_t kMagicOffset = 0;
inline constexpr int32_t kPageVersionOffset = 4;
inline constexpr int32_t kPageTypeOffset = 8;
inline constexpr int32_t kNextPageNoOffset = 10;
inline constexpr int32_t kDataCRCOffset = 14;
inline constexpr int32_t kCryptoAlgorithmOffset = 20;
inline constexpr int32_t kOwnerTableIDOffset = 22;

// Writes the default page header (TZODPageHeader{}) into the first 40 bytes.
void Init(std::span<uint8_t> page);

inline int32_t GetPageVersion(std::span<const uint8_t> page) {
    return LoadLE<int32_t>(page.data() + kPageVersionOffset);
}
inline void SetPageVersion(std::span<uint8_t> page, int32_t v) {
    StoreLE<int32_t>(page.data() + kPageVersionOffset, v);
}
inline uint16_t GetPageType(std::span<const uint8_t> page) {
    return LoadLE<uint16_t>(page.data() + kPageTypeOffset);
}
inline void SetPageType(std::span<uint8_t> page, uint16_t v) {
    StoreLE<uint16_t>(page.data() + kPageTypeOffset, v);
}
inline int32_t GetNextPageNo(std::span<const uint8_t> page) {
    return LoadLE<int32_t>(page.data() + kNextPageNoOffset);
}
inline void SetNextPageNo(std::span<uint8_t> page, int32_t v) {
    StoreLE<int32_t>(page.data() + kNextPageNoOffset, v);
}
inline uint32_t GetDataCRC(std::span<const uint8_t> page) {
    return LoadLE<uint32_t>(page.data() + kDataCRCOffset);
}
inline void SetDataCRC(std::span<uint8_t> page, uint32_t v) {
    StoreLE<uint32_t>(page.data() + kDataCRCOffset, v);
}
inline uint8_t GetCryptoAlgorithm(std::span<const uint8_t> page) {
    return page[kCryptoAlgorithmOffset];
}
inline void SetCryptoAlgorithm(std::span<uint8_t> page, uint8_t v) {
    page[kCryptoAlgorithmOffset] = v;
}
inline int32_t GetOwnerTableID(std::span<const uint8_t> page) {
    return LoadLE<int32_t>(page.data() + kOwnerTableIDOffset);
}
inline void SetOwnerTableID(std::span<uint8_t> page, int32_t v) {
    StoreLE<int32_t>(page.data() + kOwnerTableIDOffset, v);
}

} // namespace page_header

} // namespace zod

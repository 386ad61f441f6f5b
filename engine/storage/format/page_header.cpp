// Stored form of the page header (see page_header.h).
#include "engine/storage/format/page_header.h"

#include <algorithm>

namespace zod {

// Converts a page header between its in-memory value and the packed little-endian bytes at the
// start of a page. Encode and Decode mirror each other field by field, so an offset or width
// changed in one must change in the other and in the in-place accessors' offset constants. Encode
// fills all 40 bytes without gaps, so nothing from an earlier use of the buffer survives in the
// header.
void TZODPageHeader::Encode(std::span<uint8_t, StoredSize> out) const {
    uint8_t* p = out.data();
    std::copy(Magic.begin(), Magic.end(), p);
    StoreLE<int32_t>(p + 4, PageVersion);
    StoreLE<uint16_t>(p + 8, PageType);
    StoreLE<int32_t>(p + 10, NextPageNo);
    StoreLE<uint32_t>(p + 14, DataCRC);
    p[18] = Reserved18;
    p[19] = Reserved19;
    p[20] = CryptoAlgorithm;
    p[21] = Reserved21;
    StoreLE<int32_t>(p + 22, OwnerTableID);
    StoreLE<int32_t>(p + 26, Reserved26);
    StoreLE<int16_t>(p + 30, Reserved30);
    std::copy(Reserved32.begin(), Reserved32.end(), p + 32);
}

TZODPageHeader TZODPageHeader::Decode(std::span<const uint8_t, StoredSize> in) {
    const uint8_t* p = in.data();
    TZODPageHeader header;
    std::copy(p, p + 4, header.Magic.begin());
    header.PageVersion = LoadLE<int32_t>(p + 4);
    header.PageType = LoadLE<uint16_t>(p + 8);
    header.NextPageNo = LoadLE<int32_t>(p + 10);
    header.DataCRC = LoadLE<uint32_t>(p + 14);
    header.Reserved18 = p[18];
    header.Reserved19 = p[19];
    header.CryptoAlgorithm = p[20];
    header.Reserved21 = p[21];
    header.OwnerTableID = LoadLE<int32_t>(p + 22);
    header.Reserved26 = LoadLE<int32_t>(p + 26);
    header.Reserved30 = LoadLE<int16_t>(p + 30);
    std::copy(p + 32, p + 40, header.Reserved32.begin());
    return header;
}

namespace page_header {

// Going through Encode keeps the struct's member defaults the single source of a new header. The
// data area behind it keeps whatever the buffer held.
void Init(std::span<uint8_t> page) {
    TZODPageHeader{}.Encode(page.first<TZODPageHeader::StoredSize>());
}

} // namespace page_header

} // namespace zod

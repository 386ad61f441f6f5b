// Stored form of header block 1 (see database_header.h).
#include "engine/storage/format/database_header.h"

#include "engine/storage/format/little_endian.h"

#include <algorithm>

namespace zod {

// Builds a new file's header and converts headers to and from their packed bytes, field by field
// because a double at offset 18 would not match the struct's own alignment. Encode and Decode
// mirror each other, so an offset changed in one must change in the other.
TZODDatabaseHeader TZODDatabaseHeader::ForNewFile(int16_t pageSize, uint16_t extentPageCount, bool encrypted) {
    TZODDatabaseHeader header;
    header.PageSize = pageSize;
    header.ExtentPageCount = extentPageCount;
    header.Encrypted = encrypted ? kEncryptedFlag : 0;
    return header;
}

void TZODDatabaseHeader::Encode(std::span<uint8_t, StoredSize> out) const {
    uint8_t* p = out.data();
    std::copy(Signature.begin(), Signature.end(), p);
    StoreLE<int16_t>(p + 16, BlockSize);
    // Each offset is the previous one plus its field's size: 18 + 8 puts PageSize at 26.
    StoreLE<double>(p + 18, Version);
    StoreLE<int16_t>(p + 26, PageSize);
    StoreLE<uint16_t>(p + 28, ExtentPageCount);
    StoreLE<int32_t>(p + 30, TotalPageCount);
    StoreLE<int32_t>(p + 34, LastUsedPageNo);
    StoreLE<int32_t>(p + 38, ChangeCounter);
    p[42] = State;
    p[43] = Encrypted;
    // Bytes that Decode read go back unchanged, ending at 44 + 32 = 76, the span's size.
    std::copy(Reserved.begin(), Reserved.end(), p + 44);
}

TZODDatabaseHeader TZODDatabaseHeader::Decode(std::span<const uint8_t, StoredSize> in) {
    const uint8_t* p = in.data();
    // Every default is overwritten below, so a wrong signature stays visible to HasSignature.
    TZODDatabaseHeader header;
    std::copy(p, p + 16, header.Signature.begin());
    header.BlockSize = LoadLE<int16_t>(p + 16);
    header.Version = LoadLE<double>(p + 18);
    header.PageSize = LoadLE<int16_t>(p + 26);
    header.ExtentPageCount = LoadLE<uint16_t>(p + 28);
    header.TotalPageCount = LoadLE<int32_t>(p + 30);
    header.LastUsedPageNo = LoadLE<int32_t>(p + 34);
    header.ChangeCounter = LoadLE<int32_t>(p + 38);
    header.State = p[42];
    header.Encrypted = p[43];
    std::copy(p + 44, p + 76, header.Reserved.begin());
    return header;
}

} // namespace zod

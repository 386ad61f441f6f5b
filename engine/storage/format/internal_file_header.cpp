// Stored form of the internal file header and the position map (see
// internal_file_header.h).
#include "engine/storage/format/internal_file_header.h"

#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/little_endian.h"

namespace zod {

// Converts the header of an internal file to and from its packed bytes and maps file positions to
// pages of the chain. Encode and Decode use the same byte offsets, so they must change together.
// Locating a position and counting pages both add the header size before dividing.
void TZODInternalFileHeader::Encode(std::span<uint8_t, kInternalFileHeaderSize> out) const {
    uint8_t* p = out.data();
    p[0] = HeaderLength;
    StoreLE<int32_t>(p + 1, StoredSize);
    StoreLE<int32_t>(p + 5, UncompressedSize);
    p[9] = Compression;
}

TZODInternalFileHeader TZODInternalFileHeader::Decode(std::span<const uint8_t, kInternalFileHeaderSize> in) {
    const uint8_t* p = in.data();
    TZODInternalFileHeader header;
    header.HeaderLength = p[0];
    header.StoredSize = LoadLE<int32_t>(p + 1);
    header.UncompressedSize = LoadLE<int32_t>(p + 5);
    header.Compression = p[9];
    return header;
}

int64_t TZODInternalFilePlace::InPageOffset() const { return DataOffset + kPageHeaderSize; }

TZODInternalFilePlace LocateInternalFilePosition(int64_t position, int32_t dataSize) {
    const int64_t stream = position + kInternalFileHeaderSize;
    // With 4056 data bytes per page, position 4045 is the last byte of page 0 and position 4046
    // opens page 1.
    return {stream / dataSize, stream % dataSize};
}

int64_t InternalFilePageCount(int64_t size, int32_t dataSize) {
    // Adding dataSize - 1 rounds up; an empty file still needs one page for its header.
    return (size + kInternalFileHeaderSize + dataSize - 1) / dataSize;
}

} // namespace zod

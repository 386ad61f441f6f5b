// The internal file header: the 10 bytes that open the byte stream of every
// internal file (a chain of pages linked through the page headers'
// NextPageNo; the data areas of the pages, in chain order, form the stream),
// with its encoder and decoder, and the map from a position of the file to
// its page and offset. The system directory, the table list, the table
// metadata and header files, the active sessions file and the table locks
// files are internal files. Value type and pure functions; any thread.
//
// Stored form, 10 bytes at data offset 0 of the file's first page,
// little-endian, packed:
//   offset  size  type   field             meaning
//   0       1     uint8  HeaderLength      10
//   1       4     int32  StoredSize        bytes after the header as stored
//                                          (compressed or not); the size of a
//                                          direct-access file
//   5       4     int32  UncompressedSize  transacted files: size before
//                                          compression
//   9       1     uint8  Compression       transacted files: 0 none, 1 ZLIB,
//                                          2 BZIP, 3 PPM
//
// Position p of the file (0 = the first byte after the header) lies in the
// page of chain index (p + 10) div D at data offset (p + 10) mod D, that is
// at byte (p + 10) mod D + 40 of the page, D being the page data size; a
// file of s bytes needs ceil((s + 10) / D) pages.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

inline constexpr int32_t kInternalFileHeaderSize = 10;

struct TZODInternalFileHeader {
    uint8_t HeaderLength = kInternalFileHeaderSize;
    int32_t StoredSize = 0;
    int32_t UncompressedSize = 0;
    uint8_t Compression = 0;

    // Writes the 10-byte stored form.
    void Encode(std::span<uint8_t, kInternalFileHeaderSize> out) const;
    // Reads the 10-byte stored form; nothing is checked.
    static TZODInternalFileHeader Decode(std::span<const uint8_t, kInternalFileHeaderSize> in);

    friend bool operator==(const TZODInternalFileHeader&, const TZODInternalFileHeader&) = default;
};

// Where one position of an internal file lies.
struct TZODInternalFilePlace {
    int64_t ChainIndex = 0; // index of the page in the chain, 0 = first page
    int64_t DataOffset = 0; // offset within that page's data area
    // Offset within the whole page (page header included).
    int64_t InPageOffset() const;

    friend bool operator==(const TZODInternalFilePlace&, const TZODInternalFilePlace&) = default;
};

// The place of file position `position` with page data size `dataSize`.
// Preconditions: position >= 0, dataSize > 0.
TZODInternalFilePlace LocateInternalFilePosition(int64_t position, int32_t dataSize);

// The number of pages a file of `size` bytes needs: ceil((size + 10) / D).
// Preconditions: size >= 0, dataSize > 0.
int64_t InternalFilePageCount(int64_t size, int32_t dataSize);

} // namespace zod

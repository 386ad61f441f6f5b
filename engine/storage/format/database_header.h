// TZODDatabaseHeader: header block 1 of a database file, the file header,
// with its encoder and decoder. The disk page manager keeps one in memory
// and reads and writes it at the signature position S. Value type; any
// thread.
//
// Stored form, 76 bytes at S, little-endian, no padding:
//   offset  size  type     field            meaning
//   0       16    chars    Signature        "ROV0UZIZEVEZURIZ", no terminator
//   16      2     int16    BlockSize        76
//   18      8     float64  Version          6.2 in new files (0x4018CCCCCCCCCCCD)
//   26      2     int16    PageSize         bytes per page, page header included
//   28      2     uint16   ExtentPageCount  pages per extent of the free-space maps
//   30      4     int32    TotalPageCount   pages in the file
//   34      4     int32    LastUsedPageNo   highest used page that is not a map
//                                           page; -1 when none
//   38      4     int32    ChangeCounter    +1 at the end of every commit that
//                                           wrote pages
//   42      1     uint8    State            2 consistent, 1 a commit is being
//                                           written
//   43      1     uint8    Encrypted        0xFF with a password, else 0
//   44      32    bytes    Reserved         zero in files this engine writes
#pragma once

#include "engine/storage/format/file_format_constants.h"

#include <array>
#include <cstdint>
#include <span>

namespace zod {

struct TZODDatabaseHeader {
    static constexpr int32_t StoredSize = 76;
    // Where ChangeCounter and State lie (see the table above): a reader
    // that only watches for commits reads these 5 bytes.
    static constexpr int32_t ChangeCounterOffset = 38;
    static constexpr int32_t StateOffset = 42;

    // Defaults are those of a page manager before Create or Open: the
    // signature, BlockSize 76, Version 6.2, no pages, LastUsedPageNo -1,
    // State 2; every other byte zero.
    std::array<uint8_t, 16> Signature = SignatureBytes();
    int16_t BlockSize = kDatabaseHeaderBlockSize;
    double Version = kDatabaseVersion;
    int16_t PageSize = 0;
    uint16_t ExtentPageCount = 0;
    int32_t TotalPageCount = 0;
    int32_t LastUsedPageNo = kNoPageNo;
    int32_t ChangeCounter = 0;
    uint8_t State = kStateConsistent;
    uint8_t Encrypted = 0;
    std::array<uint8_t, 32> Reserved{};

    // The header of a file being created: the defaults above with the given
    // page size and extent page count, and Encrypted 0xFF when `encrypted`.
    static TZODDatabaseHeader ForNewFile(int16_t pageSize, uint16_t extentPageCount, bool encrypted);

    // The signature as 16 bytes.
    static constexpr std::array<uint8_t, 16> SignatureBytes() {
        std::array<uint8_t, 16> bytes{};
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(kDatabaseSignature[i]);
        return bytes;
    }

    // Whether Signature holds the 16 signature characters.
    bool HasSignature() const { return Signature == SignatureBytes(); }

    // Writes the 76-byte stored form.
    void Encode(std::span<uint8_t, StoredSize> out) const;
    // Reads the 76-byte stored form; nothing is checked.
    static TZODDatabaseHeader Decode(std::span<const uint8_t, StoredSize> in);

    friend bool operator==(const TZODDatabaseHeader&, const TZODDatabaseHeader&) = default;
};

} // namespace zod

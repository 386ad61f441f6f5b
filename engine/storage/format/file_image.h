// A database file held in memory: building the header area of a new file,
// opening the header area of an existing one with every check of the
// opening (header_checks.h), and reading one page. It serves the tests of
// the format and any caller that has a whole file in memory; the disk page
// manager does the same steps on the open file through the file layer.
// Reads never go past the end of the given bytes: bytes a block or page
// would need beyond it read as zero, as a short file read leaves them.
// Pure functions; any thread.
#pragma once

#include "engine/storage/format/database_header.h"
#include "engine/storage/format/file_layout.h"
#include "engine/storage/format/password.h"
#include "engine/storage/format/password_check_block.h"
#include "engine/storage/format/reserved_block.h"

#include <cstdint>
#include <span>

namespace zod {

// Bytes of the header area of a file with the default block sizes.
inline constexpr int32_t kDefaultHeaderAreaSize = static_cast<int32_t>(kDefaultFirstPageOffset);

// What opening learns from the header area.
struct TZODHeaderArea {
    TZODFileLayout Layout;
    TZODDatabaseHeader Header;
    TZODPasswordCheckBlock CheckBlock;
    int16_t ReservedBlockSize = 0;
    int32_t NextObjectID = 0;
    // The caller's password record; in an encrypted file its Algorithm is
    // the one block 2 names.
    TZODPassword Password;
    bool NeedsRepair = false;
};

// Writes the 380-byte header area of a file with the default block sizes:
// block 1, block 2, block 3 and NextObjectID, in this order.
void EncodeHeaderArea(const TZODDatabaseHeader& header, const TZODPasswordCheckBlock& checkBlock,
                      const TZODReservedBlock& reservedBlock, int32_t nextObjectID,
                      std::span<uint8_t, kDefaultHeaderAreaSize> out);

// Opens the header area of the database in `file` (possibly behind other
// bytes) with `password`. Raises, in the order of the checks:
// EZODException 10470 "Invalid file format. Found signature: '%s',
// expected: '%s'"; 20237 "Invalid database format" (geometry); 30445
// "Cannot open database - incorrect password"; 20237 (block 2 size); 20237
// (block 3 size).
TZODHeaderArea ReadHeaderArea(std::span<const uint8_t> file, const TZODPassword& password);

// Copies page `pageNo` of `pageSize` bytes from `file` laid out as `layout`
// into `page` (exactly pageSize bytes), zero-filling what lies beyond the
// end of the file, and answers how many bytes came from the file. Raises
// EZODException 10471 "Invalid PageNo = %d" for a negative number.
int64_t ReadPageBytes(std::span<const uint8_t> file, const TZODFileLayout& layout, int32_t pageSize, int32_t pageNo,
                      std::span<uint8_t> page);

} // namespace zod

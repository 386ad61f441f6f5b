// The fixed numbers of the database file: the signature, the sizes and
// default positions of the header blocks, the format version, the default
// geometry, the header states and the fixed page numbers. Every offset is
// relative to the signature position S (0 unless the database is appended
// behind other bytes). The byte layouts themselves are in
// database_header.h, password_check_block.h, reserved_block.h,
// page_header.h and lock_byte_map.h. Constants only; any thread.
//
// Header area (offsets from S, default block sizes):
//   0     76   header block 1, the file header (TZODDatabaseHeader)
//   76    280  header block 2, the password check block (TZODPasswordCheckBlock)
//   356   20   header block 3, reserved (TZODReservedBlock)
//   376   4    NextObjectID, int32: the last object identifier handed out
//   380   ...  pages 0, 1, 2, ... of PageSize bytes each
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace zod {

// The 16 characters that open header block 1, stored without terminator.
inline constexpr std::string_view kDatabaseSignature = "ROV0UZIZEVEZURIZ";
inline constexpr int32_t kSignatureSize = 16;

// Sizes of the header blocks, as their BlockSize fields state them.
inline constexpr int16_t kDatabaseHeaderBlockSize = 76;
inline constexpr int16_t kCheckBlockBlockSize = 280;
inline constexpr int16_t kReservedBlockBlockSize = 20;
inline constexpr int32_t kNextObjectIDSize = 4;

// Default positions of the blocks relative to S.
inline constexpr int64_t kDefaultCheckBlockOffset = 76;
inline constexpr int64_t kDefaultReservedBlockOffset = 356;
inline constexpr int64_t kDefaultObjectIDOffset = 376;
inline constexpr int64_t kDefaultFirstPageOffset = 380;

// The format version written into new files, and its exact bits.
inline constexpr double kDatabaseVersion = 6.2;
inline constexpr uint64_t kDatabaseVersionBits = 0x4018CCCCCCCCCCCDull;
static_assert(std::bit_cast<uint64_t>(kDatabaseVersion) == kDatabaseVersionBits);
// Files of a version below this are of an older format: they open with the
// repair flag set, and their record pages skip the version and owner checks.
inline constexpr double kFirstCurrentVersion = 2.99;

// Geometry of a new file unless its creator asks for other values.
inline constexpr int16_t kDefaultPageSize = 4096;
inline constexpr uint16_t kDefaultExtentPageCount = 8;
// Every page starts with a page header of this size (page_header.h).
inline constexpr int32_t kPageHeaderSize = 40;

// Values of the header's State byte.
inline constexpr uint8_t kStateCommitting = 1; // a commit is being written
inline constexpr uint8_t kStateConsistent = 2;

// Value of the header's Encrypted byte in a database with a password.
inline constexpr uint8_t kEncryptedFlag = 0xFF;

// Number of random check bytes of the password check block.
inline constexpr int32_t kCheckByteCount = 256;

// Page number that stands for "no page" throughout the engine.
inline constexpr int32_t kNoPageNo = -1;
// Fixed pages: the first page free space map, the first extent allocation
// map, and the first page of the system directory.
inline constexpr int32_t kFirstPFSPageNo = 0;
inline constexpr int32_t kFirstEAMPageNo = 1;
inline constexpr int32_t SystemDirectoryPageNo = 2;

} // namespace zod

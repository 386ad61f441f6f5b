// The checks that opening a database file makes on its header blocks, and
// the repair rule. The disk page manager calls them after each block read;
// file_image.h runs them in order on a file held in memory. Pure functions;
// any thread.
//
// Order of opening (each check raises and stops the opening):
//   1. find S (signature_search.h; not found: S = 0) and read block 1 there;
//      NeedsRepair
//   2. CheckSignature                              10470
//   3. CheckHeaderGeometry                         20237
//   4. read block 2 at S + block 1 BlockSize; when Encrypted is non-zero the
//      password's algorithm becomes block 2's CryptoAlgorithm and
//      CheckPassword (password_check_block.h)     30445
//   5. CheckCheckBlockSize                         20237
//   6. read block 3's BlockSize; CheckReservedBlockSize   20237
//   7. (a hot journal played back, the header read again)
//      CheckAllocationCounters                     20237
#pragma once

#include "engine/storage/format/database_header.h"
#include "engine/storage/format/password_check_block.h"

#include <cstdint>

namespace zod {

// Whether an opened file must be repaired or converted before use: its
// State is not 2 (a commit was interrupted) or its Version is below 2.99 (a
// file of an older format).
bool NeedsRepair(const TZODDatabaseHeader& header);

// Raises EZODException 10470 "Invalid file format. Found signature: '%s',
// expected: '%s'" unless block 1 begins with the signature. The found text
// is the 16 bytes up to the first zero byte (a file shorter than the header
// shows an empty text rather than control bytes).
void CheckSignature(const TZODDatabaseHeader& header);

// Raises EZODException 20237 "Invalid database format" when block 1 is
// shorter than 76 bytes (block 2 would overlap it), PageSize does not exceed
// the 40-byte page header, or ExtentPageCount is 0: values no file of this
// format holds, with which page offsets and free-space arithmetic would
// break.
void CheckHeaderGeometry(const TZODDatabaseHeader& header);

// Raises EZODException 20237 "Invalid database format" unless block 2's
// BlockSize is 280 (block 2 must end where block 3 begins).
void CheckCheckBlockSize(const TZODPasswordCheckBlock& block);

// Raises EZODException 20237 "Invalid database format" when block 3's
// BlockSize is below 20 (NextObjectID would overlap the block).
void CheckReservedBlockSize(int16_t reservedBlockSize);

// Raises EZODException 20237 "Invalid database format" unless block 1's
// allocation counters fit each other and a file of `fileSize` bytes whose
// page 0 begins at `firstPageOffset`:
//   TotalPageCount >= 0 and -1 <= LastUsedPageNo < TotalPageCount (an empty
//   file holds -1 and 0);
//   the file lacks at most one growth step of the pages TotalPageCount
//   declares: max(TotalPageCount / 10, ExtentPageCount) + 2 whole pages.
// A file longer than its pages is accepted (an allocation whose header write
// was lost leaves one: the free-space manager reconciles the counters with
// its map), and so is a last page cut short. So is a file that lacks the
// pages of one growth: the growth sets the size and then writes the header,
// in place and unsynced, and a power loss may keep the header only; those
// pages were never committed (a commit syncs the file), and writing them
// extends the file again. A file shorter than that has lost pages, or its
// counter is damaged and would make the first allocation grow the file to
// its value.
// Precondition: CheckHeaderGeometry passed.
void CheckAllocationCounters(const TZODDatabaseHeader& header, int64_t firstPageOffset, int64_t fileSize);

} // namespace zod

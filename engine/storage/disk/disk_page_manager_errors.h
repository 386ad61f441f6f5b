// Native error codes raised by the disk page manager (TZODDiskPageManager)
// and its commit journal, so that callers and tests recognise a condition by
// its number. Format errors it passes on (signature, password, checksum,
// page number) are in engine/storage/format/format_errors.h. Constants only;
// any thread.
#pragma once

#include <cstdint>

namespace zod {

// Lifecycle.
inline constexpr int32_t kErrDiskCreateInUse = 10461;        // "Error - database file %s is in use."
inline constexpr int32_t kErrDiskOpenInUse = 10462;          // "Error - database file %s is in use."
inline constexpr int32_t kErrDiskOpenLocked = 20230;         // "Database is locked"
inline constexpr int32_t kErrDiskPageCountLocked = 20236;    // "Database is locked"
inline constexpr int32_t kErrDiskCommitLocked = 20213;       // "Database is locked"
// A page read that waits out another process's commit under the header
// lock and cannot get it: the same condition as the page count's.
inline constexpr int32_t kErrDiskReadPageLocked = kErrDiskPageCountLocked; // "Database is locked"

// Header blocks: closed file, then read / write failures.
inline constexpr int32_t kErrReadHeaderClosed = 10459;       // "Error - database file is not opened."
inline constexpr int32_t kErrWriteHeaderClosed = 10460;      // "Error - database file is not opened."
inline constexpr int32_t kErrReadHeader = 10464;             // file error
inline constexpr int32_t kErrWriteHeader = 10462;            // file error
inline constexpr int32_t kErrReadCheckBlockClosed = 30436;   // "Error - database file is not opened."
inline constexpr int32_t kErrWriteCheckBlockClosed = 30437;  // "Error - database file is not opened."
inline constexpr int32_t kErrReadCheckBlock = 30439;         // file error
inline constexpr int32_t kErrWriteCheckBlock = 30438;        // file error
inline constexpr int32_t kErrReadReservedClosed = 30441;     // "Error - database file is not opened."
inline constexpr int32_t kErrWriteReservedClosed = 30443;    // "Error - database file is not opened."
inline constexpr int32_t kErrReadReserved = 30442;           // file error
inline constexpr int32_t kErrWriteReserved = 30444;          // file error

// Pages.
inline constexpr int32_t kErrPageOffsetRead = 10476;         // "Error - invalid page offset = %d, page size = %d"
inline constexpr int32_t kErrPageOffsetWrite = 10477;        // "Error - invalid page offset = %d, page size = %d"
inline constexpr int32_t kErrReadAtPageOffset = 10474;       // file error
inline constexpr int32_t kErrWriteAtPageOffset = 10475;      // file error
inline constexpr int32_t kErrWritePage = 10469;              // file error
inline constexpr int32_t kErrReadPageVersion = 20197;        // never raised: the version counts as 0x7FFFFFFF
inline constexpr int32_t kErrWritePageVersion = 20198;       // file error
// Whole-page reads of the free-space maps (the page cache's reads answer
// false instead of raising).
inline constexpr int32_t kErrReadMapPage = 10479;            // file error

// Object identifiers.
inline constexpr int32_t kErrObjectIDClosed = 30399;         // "Error - database file is not opened."
inline constexpr int32_t kErrObjectIDLocked = 30401;         // "Cannot get NextObjectID. File area is Locked."
inline constexpr int32_t kErrReadObjectID = 30400;           // file error
inline constexpr int32_t kErrWriteObjectID = 30404;          // file error
inline constexpr int32_t kErrCreateObjectID = 30406;         // file error

// Operations that need an open file (GetTotalPageCount, GrowFile, ...).
inline constexpr int32_t kErrDiskNotOpen = 10480;            // "Error - database file is not opened."

// The commit journal (commit_journal.h).
inline constexpr int32_t kErrJournalWrite = 10481;           // "Cannot write commit journal '%s': %s"
inline constexpr int32_t kErrJournalRead = 10482;            // "Cannot read commit journal '%s': %s"
inline constexpr int32_t kErrJournalRollback = 10483;        // "Cannot roll back an interrupted commit of '%s': %s"
// A commit asked of a database opened read-only (it would leave a journal
// behind that no write could follow).
inline constexpr int32_t kErrCommitReadOnly = 10484;         // "Cannot change database file %s: it is opened read-only"

} // namespace zod

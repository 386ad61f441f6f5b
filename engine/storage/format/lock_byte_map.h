// The map of lock bytes: the byte positions of the database file on which
// processes take one-byte locks to coordinate. A locked byte cannot be read
// by another process, so readers avoid bytes that others may hold. This file
// only computes positions; the file layer takes the locks and the disk page
// manager, the internal files, the sessions file and the table lock manager
// decide when. Pure functions; any thread.
//
// Header area (S = signature position; defaults in brackets):
//   position                     lock                   held
//   block 3 + 3      [S + 359]   tables lock            while a table is created,
//                                                       deleted or renamed and while
//                                                       a cursor connects to a table
//   block 3 + 4      [S + 360]   header lock            while block 1 or the free-
//                                                       space maps are read and
//                                                       changed (opening, page
//                                                       allocation and freeing, page
//                                                       count, commits)
//   NextObjectID + 0 [S + 376]   object identifier lock while NextObjectID is read
//                                                       and incremented
//
// Internal files (positions are positions of the internal file's stream;
// internal_file_header.h maps them to pages):
//   byte 0 of the first page of a direct-access internal file (the first
//   byte of its page header): the file lock of that file, held while its
//   lock bytes are examined or changed; a table's exclusive lock (type 6)
//   is held through the file lock of its table locks file.
//   Active sessions file of N slots: position n = the byte of connection
//   slot n, held for as long as the connection is open.
//   Table locks file of N slots (12 * N bytes):
//     t * N + s      lock byte of type t (0-5) for slot s
//     5 * N + s      record lock byte of slot s (the type-5 byte)
//     6 * N + 6 * s  6 bytes: the record identifier slot s has locked (data,
//                    not a lock)
#pragma once

#include "engine/storage/format/file_layout.h"

#include <cstdint>

namespace zod {

// Table lock types.
enum TZODTableLockType : uint8_t {
    ltOpen = 0,             // a cursor has the table open
    ltRead = 1,             // records are being read
    ltEdit = 2,             // a record is edited outside a transaction
    ltTransactionWrite = 3, // a record is changed inside a transaction
    ltWrite = 4,            // a change is written outside a transaction, or a commit
    ltRecord = 5,           // the type of record locks
    ltExclusive = 6,        // the table is open exclusively; no byte of its own
};

inline constexpr int32_t kTablesLockBlockOffset = 3; // within block 3
inline constexpr int32_t kHeaderLockBlockOffset = 4; // within block 3
inline constexpr int32_t kInternalFileLockPageOffset = 0;
inline constexpr int32_t kTableLocksBytesPerSlot = 12;
inline constexpr int32_t kLockedRecordIDSize = 6;

// Header-area lock bytes of a file laid out as `layout`.
int64_t TablesLockPosition(const TZODFileLayout& layout);
int64_t HeaderLockPosition(const TZODFileLayout& layout);
int64_t ObjectIDLockPosition(const TZODFileLayout& layout);

// The position of connection slot `slot` in the active sessions file.
// Precondition: slot >= 0.
int64_t SessionSlotPosition(int32_t slot);

// Size in bytes of a table locks file for `slotCount` slots, and the slot
// count of a table locks file of `fileSize` bytes (fileSize div 12).
int64_t TableLocksFileSize(int32_t slotCount);
int32_t TableLocksSlotCount(int64_t fileSize);

// The position of the lock byte of type `type` for slot `slot` in a table
// locks file of `slotCount` slots; -1 for ltExclusive, which has no byte.
// Preconditions: 0 <= slot < slotCount, type <= ltExclusive.
int64_t TableLockBytePosition(int32_t slotCount, TZODTableLockType type, int32_t slot);

// The record lock byte of slot `slot` (the type-5 byte).
int64_t RecordLockBytePosition(int32_t slotCount, int32_t slot);

// The position of the 6-byte record identifier that slot `slot` has locked.
int64_t LockedRecordIDPosition(int32_t slotCount, int32_t slot);

} // namespace zod

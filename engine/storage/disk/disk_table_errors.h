// Native error codes raised by the disk table object (TZODDiskTableData), so
// that callers and tests recognise a condition by its number. Errors of the
// record pages, BLOB pages, internal files and lock files pass through with
// their own codes.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Structure.
inline constexpr int32_t kErrDiskTableCreateNoFields = 20128; // "Error creating table - no fields were specified"
inline constexpr int32_t kErrDiskTableNoFields = 20142;       // "Error creating table - no fields were specified"
inline constexpr int32_t kErrDiskTableConstraintKind = 30040; // "Not implemented yet"
inline constexpr int32_t kErrDiskTableCannotRepair = 10512;   // "Cannot repair page index for large table. Table name: "%s""

// Record changes without record manager or record buffer.
inline constexpr int32_t kErrDiskInsertNoRecordManager = 20135; // "Nil pointer occured"
inline constexpr int32_t kErrDiskInsertNoBuffer = 20136;        // "Nil pointer occured"
inline constexpr int32_t kErrDiskDeleteNoRecordManager = 20137; // "Nil pointer occured"
inline constexpr int32_t kErrDiskUpdateNoRecordManager = 20138; // "Nil pointer occured"
inline constexpr int32_t kErrDiskUpdateNoBuffer = 20139;        // "Nil pointer occured"

// The table header record.
inline constexpr int32_t kErrDiskTableHeaderTooLong = 20164; // "Invalid table header data"
inline constexpr int32_t kErrDiskTableNoHeaderFile = 20176;  // "Pointer is nil"

// Opening conflicts.
inline constexpr int32_t kErrDiskTableExclusiveByUser = 20208;   // "Cannot access table '%s' in exclusive mode. Table is open by another user"
inline constexpr int32_t kErrDiskTableOpenLocked = 20209;        // "Cannot open table '%s'. Table is locked"
inline constexpr int32_t kErrDiskTableExclusiveByCursor = 20242; // "Cannot access table '%s' in exclusive mode. Table is open by another cursors"

// The read lock of a multi-user read could not be had: "Table is locked".
inline constexpr int32_t kErrDiskLocateLocked = 20214;
inline constexpr int32_t kErrDiskFindKeyLocked = 20215;
inline constexpr int32_t kErrDiskSetRecNoLocked = 20216;
inline constexpr int32_t kErrDiskGetRecNoLocked = 20217;
inline constexpr int32_t kErrDiskRecordCountLocked = 20218;
inline constexpr int32_t kErrDiskInternalSetRecNoLocked = 20219;
inline constexpr int32_t kErrDiskInternalGetRecNoLocked = 20220;
// The write lock of raising an autoincrement value could not be had.
inline constexpr int32_t kErrDiskRaiseAutoIncLocked = 20243; // "Table is locked"

} // namespace zod

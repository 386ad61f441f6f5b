// Native error codes raised by the SQL engine's table access when records
// are edited, updated and deleted, and by the transactions of the process
// databases' sessions, so that callers and tests recognise a condition by
// number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// ---- Record changes of the cursor and the table.
inline constexpr int32_t kErrAccessUpdateModified = 30780;
// "Error updating record - record was modified by other process"
inline constexpr int32_t kErrAccessUpdateDeleted = 30781;
// "Error updating record - record was deleted by other process"
inline constexpr int32_t kErrAccessDeleteModified = 30782;
// "Error deleting record - record was modified by other process"
inline constexpr int32_t kErrAccessDeleteDeleted = 30783;
// "Error deleting record - record was deleted by other process"
inline constexpr int32_t kErrAccessUpdateRefused = 30784;      // "Error updating record"
inline constexpr int32_t kErrAccessDeleteRefused = 30785;      // "Error deleting record"
inline constexpr int32_t kErrAccessTemporaryUpdate = 30786;    // "Cannot update record in temporary mode"
inline constexpr int32_t kErrAccessTemporaryDelete = 30787;    // "Cannot delete record in temporary mode"
inline constexpr int32_t kErrAccessNoCurrentRecord = 30788;    // "No current record"
inline constexpr int32_t kErrAccessFieldNotFound = 30789;      // "Field '%s' not found"
inline constexpr int32_t kErrAccessRecordLocked = 30798;       // "Record is locked"
inline constexpr int32_t kErrAccessTableLocked = 30799;        // "Table is locked"

// ---- Transactions of the process databases.
inline constexpr int32_t kErrAccessAlreadyInTransaction = 30790;  // "Database is already within a transaction"
inline constexpr int32_t kErrAccessNotInTransaction = 20229;
// "Database is not within a transaction. Cannot perform operation"

} // namespace zod

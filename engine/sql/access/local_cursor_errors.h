// Native error codes the local cursor raises itself (local_cursor.h), so
// that callers and tests recognise a condition by number. Constants only;
// any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrCursorLockNoTable = 10260;       // "Nil pointer occured" (Lock)
inline constexpr int32_t kErrCursorUnlockNoTable = 10261;     // "Nil pointer occured" (Unlock)
inline constexpr int32_t kErrCursorLockTableNoTable = 20221;  // "Pointer is nil" (LockTable)
inline constexpr int32_t kErrCursorUnlockTableNoTable = 20222; // "Pointer is nil" (UnlockTable)
inline constexpr int32_t kErrCursorTableNotFound = 10028;     // "Table not found, table name = %s"
inline constexpr int32_t kErrCursorIndexExists = 20022;       // "Cannot create index '%s'. Index already exists"
inline constexpr int32_t kErrCursorBlobFieldNo = 10110;       // "Invalid field number - FieldNo = %d, FieldCount = %d"
inline constexpr int32_t kErrCursorBlobOpenTwice = 10115;     // "BLOB field already opened. FieldNo = %d, FieldName = %s"
inline constexpr int32_t kErrCursorCloseBlobFieldNo = 10118;  // "Invalid field number - FieldNo = %d, FieldCount = %d"
// Writing to a BLOB stream opened for reading: "Cannot write to read only
// stream" (Write, SetSize).
inline constexpr int32_t kErrBlobStreamReadOnlyWrite = 10115;
inline constexpr int32_t kErrBlobStreamReadOnlySize = 10116;

// Outcomes of the record changes, left in the cursor's ErrorCode: the codes
// of the data set's engine error (EZODEngineError of the access layer,
// which holds their texts; a test there checks that the two agree).
enum TZODCursorResult : int32_t {
    crOK = 0,
    crInsertRefused = -1,
    crUpdateRefused = -2,
    crDeleteRefused = -3,
    crUpdateModified = -4,
    crDeleteModified = -5,
    crUpdateDeleted = -6,
    crDeleteDeleted = -7,
    crPrepareFailed = -8,
    crTemporaryUpdate = -9,
    crTemporaryDelete = -10,
    crRecordLocked = -12,
    crTableLocked = -13,
};

} // namespace zod

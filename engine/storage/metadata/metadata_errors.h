// Native error codes raised by the table metadata definitions (fields,
// indexes, constraints and their lists) and by record-buffer field access,
// so that callers and tests recognise a condition by number. Constants
// only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Index definitions.
inline constexpr int32_t kErrIndexListLengthsDesc = 10276;    // "Error - different list lengths. L1 = %d, L2 = %d"
inline constexpr int32_t kErrIndexListLengthsCase = 10277;
inline constexpr int32_t kErrIndexColumnsLengthsDesc = 10278;
inline constexpr int32_t kErrIndexColumnsLengthsCase = 10279;
inline constexpr int32_t kErrIndexFieldNamesNil = 10389;      // "Nil pointer occured"
inline constexpr int32_t kErrIndexDescFieldsNil = 10390;
inline constexpr int32_t kErrIndexCaseFieldsNil = 10391;

// Definition lists.
inline constexpr int32_t kErrDuplicateFieldName = 10424;      // "Duplicate field name %s"
inline constexpr int32_t kErrListIndexOutOfBounds = 10592;    // "List index out of bounds (%d)"
inline constexpr int32_t kErrDefinitionNil = 10596;           // "Nil pointer occured"

// Field definitions and record layout.
inline constexpr int32_t kErrUnsupportedDataType = 30007;     // "Unsupported data type '%s'"
inline constexpr int32_t kErrInvalidFieldSize = 10593;        // "Invalid size %d of field '%s'"
inline constexpr int32_t kErrRecordTooLarge = 10594;          // "Record size exceeds %d bytes"
inline constexpr int32_t kErrReadBlobFromBuffer = 10590;      // "Cannot read BLOB field '%s' from a record buffer"
inline constexpr int32_t kErrWriteBlobIntoBuffer = 10591;     // "Cannot write BLOB field '%s' into a record buffer"

// Constraint definitions.
inline constexpr int32_t kErrNotImplemented = 30035;          // "Not implemented yet"
inline constexpr int32_t kErrUnknownConstraintType = 30316;   // "Unknown Constraint Type: '%d'"

} // namespace zod

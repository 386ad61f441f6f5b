// Native error codes raised by the table layer (table data, record keys,
// record indexes and the managers of a table), so that callers and tests
// recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Record keys (record_key_ref.h).
inline constexpr int32_t kErrKeyTooLarge = 20042;          // "Key of index '%s' takes %d bytes, more than the %d bytes ..."
inline constexpr int32_t kErrKeyFieldNotFound = 20043;     // "Cannot find index field '%s'"
inline constexpr int32_t kErrKeyNoFieldManager = 20044;    // "Pointer is nil" (raised by the table data)
inline constexpr int32_t kErrKeyNoFieldDefs = 20045;       // "Pointer is nil"
inline constexpr int32_t kErrKeyRecordNotRead = 20170;     // "Cannot retrieve record for index"
inline constexpr int32_t kErrKeyBlobField = 20295;         // "Cannot index BLOB field '%s'. Direct indexing ..."

// Field manager and sequences (field_manager.h).
inline constexpr int32_t kErrFieldNotFound = 30402;        // "Field #%d not found" (beyond the definitions)
inline constexpr int32_t kErrAutoIncFieldNotFound = 30403; // "Field #%d not found" (beyond the last values)
inline constexpr int32_t kErrAutoIncMaxExceeded = 20160;   // "Autoinc max value exceeded for field '%s'"
inline constexpr int32_t kErrAutoIncOutOfRange = 20163;    // "Next autoinc value of field '%s' does not fit its type %s"
inline constexpr int32_t kErrAutoIncBlockInvalid = 20165;  // "Invalid autoinc value block at offset %d"
inline constexpr int32_t kErrAutoIncBlockNoRoom = 20166;   // "No room for the autoinc value block at offset %d"
inline constexpr int32_t kErrNoSequenceLastValue = 30012;  // "No SequenceLastValue in session for sequence '%s'. ..."
inline constexpr int32_t kErrBlobBlockSizeZero = 10421;    // "BLOB block size should be > 0 for field %s"

// BLOB streams of the table layer (table_blob_stream.h).
// The image stream took fewer of a value's stored bytes than written.
inline constexpr int32_t kErrTableBLOBImageWrite = 10513;  // "Cannot write to stream. Position = %d, ..."

} // namespace zod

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

// Table and database data (table_data.h).
inline constexpr int32_t kErrTableOpenDelete = 20017;      // "Cannot delete table '%s'. Table is open by another dataset"
inline constexpr int32_t kErrTableOpenRename = 10150;      // "Cannot rename table '%s'. Table is open by another dataset"
inline constexpr int32_t kErrRenameFieldNotFound = 30343;  // "Field '%s' not found"
inline constexpr int32_t kErrRenameFieldExists = 30344;    // "Cannot rename field '%s'. Field '%s' already exists"
inline constexpr int32_t kErrConstraintKindNotImplemented = 30058; // "Not implemented yet"
inline constexpr int32_t kErrTableNoFields = 10131;        // "Error creating table - no fields were specified"
inline constexpr int32_t kErrIndexIDNotFound = 10324;      // "Cannot find index by ID = %d"
inline constexpr int32_t kErrInsertNoRecordManager = 10010; // "Nil pointer occured"
inline constexpr int32_t kErrDeleteNoRecordManager = 10013; // "Nil pointer occured"
inline constexpr int32_t kErrUpdateNoRecordManager = 10014; // "Nil pointer occured"
inline constexpr int32_t kErrInsertNoBuffer = 10018;       // "Nil pointer occured"
inline constexpr int32_t kErrUpdateNoBuffer = 10017;       // "Nil pointer occured"

// Record navigation (table_navigation.cpp).
inline constexpr int32_t kErrNavigationNoRecordManager = 10015; // "Nil pointer occured"
inline constexpr int32_t kErrNavigationNoIndexManager = 10380;  // "Nil pointer occured"
inline constexpr int32_t kErrNavigationNoBuffer = 10016;        // "Nil pointer occured"
inline constexpr int32_t kErrLocateNoExpression = 10272;        // "Nil pointer occured"

// Index manager (index_manager.h).
inline constexpr int32_t kErrIndexNotFound = 20018;        // "Index not found"

// BLOB streams of the table layer (table_blob_stream.h).
// The image stream took fewer of a value's stored bytes than written.
inline constexpr int32_t kErrTableBLOBImageWrite = 10513;  // "Cannot write to stream. Position = %d, ..."

} // namespace zod

// Native error codes raised by the table layer (table data, record keys,
// record indexes and the managers of a table), so that callers and tests
// recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Record keys (record_key_ref.h).
inline constexpr int32_t kErrKeyTooLarge = 20042;          // "Key of index '%s' takes %d bytes, more than the %d bytes ..."
inline constexpr int32_t kErrKeyFieldNotFound = 20043;     // "Cannot find index field '%s'"
inline constexpr int32_t kErrKeyNoFieldManager = 20044;    // "Pointer is nil" (raised by the record index)
inline constexpr int32_t kErrKeyNoFieldDefs = 20045;       // "Pointer is nil"
inline constexpr int32_t kErrKeyRecordNotRead = 20170;     // "Cannot retrieve record for index"
inline constexpr int32_t kErrKeyBlobField = 20295;         // "Cannot index BLOB field '%s'. Direct indexing ..."

// Record indexes (btree_record_index.h). An operation on a definition
// without a tree (RootPageNo -1) raises "Invalid page number" with the code
// of the operation.
inline constexpr int32_t kErrIndexDropNoRoot = 20119;       // "Invalid page number"
inline constexpr int32_t kErrIndexEmptyNoRoot = 20120;      // "Invalid page number"
inline constexpr int32_t kErrIndexFirstNoRoot = 20121;      // "Invalid page number"
inline constexpr int32_t kErrIndexLastNoRoot = 20122;       // "Invalid page number"
inline constexpr int32_t kErrIndexGetRecordNoRoot = 20123;  // "Invalid page number"
inline constexpr int32_t kErrIndexFindNoRoot = 20124;       // "Invalid page number"
inline constexpr int32_t kErrIndexEstimateNoRoot = 20125;   // "Invalid page number"
inline constexpr int32_t kErrIndexUniquenessNoRoot = 20126; // "Invalid page number"
inline constexpr int32_t kErrIndexInsertNoRoot = 20127;     // "Invalid page number"
inline constexpr int32_t kErrIndexNearKeyNoRoot = 20293;    // "Invalid page number"
inline constexpr int32_t kErrIndexCurrentMode = 20053;      // "Invalid 'get record' mode for index: grmCurrent"
inline constexpr int32_t kErrIndexPathPosition = 20068;     // "Index error: invalid position" (reading an entry)
inline constexpr int32_t kErrIndexStepPosition = 20069;     // "Index error: invalid position" (next, prior)
inline constexpr int32_t kErrIndexNextPage = 20070;         // "Index error: invalid page number"
inline constexpr int32_t kErrIndexPriorPage = 20071;        // "Index error: invalid page number"
inline constexpr int32_t kErrIndexEmptyRecNo = 20074;       // "Cannot retrieve record from empty index"
inline constexpr int32_t kErrIndexRecNoBeyond = 20075;      // "Cannot set RecNo greater than RecordCount"
inline constexpr int32_t kErrIndexNilBitmap = 20076;        // "Pointer is nil"
inline constexpr int32_t kErrIndexNilScanPosition = 20077;  // "Pointer is nil"
inline constexpr int32_t kErrIndexScanRestarted = 20078;    // "Index error: invalid params"
inline constexpr int32_t kErrIndexNilKeyPathA = 10384;      // "Nil pointer occured"
inline constexpr int32_t kErrIndexNilKeyPathB = 10385;      // "Nil pointer occured"
inline constexpr int32_t kErrIndexDeleteMissing = 20027;    // "Index error: cannot delete entry. Entry not found"
inline constexpr int32_t kErrIndexUpdateMissing = 20250;    // "Index error: cannot delete entry. Entry not found"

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

// Scan planning and execution (scan_planner.h).
inline constexpr int32_t kErrScanKeySearchNoIndex = 20258;  // "No active index is set for Key search. ..."
inline constexpr int32_t kErrScanInvalidCondition = 10382;  // "Invalid condition number = %d, count = %d"
inline constexpr int32_t kErrScanCostNoIndex = 20058;       // "Pointer is nil" (cost of a condition)
inline constexpr int32_t kErrScanPairNoIndex = 20273;       // "Pointer is nil" (ordering a chosen pair)
// "Cannot find record position in index %d, RecordID = %d %d": the current
// record of a reordered scan unreadable / not in the cursor's index
// (forward, backward), or a found record not in the cursor's index.
inline constexpr int32_t kErrScanCurrentNotRead = 10387;
inline constexpr int32_t kErrScanCurrentNotReadBackward = 10415;
inline constexpr int32_t kErrScanCurrentNoPosition = 10386;
inline constexpr int32_t kErrScanCurrentNoPositionBackward = 10414;
inline constexpr int32_t kErrScanFoundNoPosition = 10432;

// Index manager (index_manager.h).
inline constexpr int32_t kErrIndexNotFound = 20018;        // "Index not found"

// Constraint manager (constraint_manager.h). "Not implemented yet" has one
// code per operation that meets a kind it does not know.
inline constexpr int32_t kErrPrimaryIndexNotFound = 30325;  // "Index '%s' not found"
inline constexpr int32_t kErrUniqueIndexNotFound = 30326;   // "Index '%s' not found"
inline constexpr int32_t kErrPrimaryFieldNotFound = 30331;  // "Field '%s' not found" (a key column)
inline constexpr int32_t kErrUniqueFieldNotFound = 30332;   // "Field '%s' not found" (a key column)
inline constexpr int32_t kErrConstraintFieldNotFound = 30027; // "Field '%s' not found" (NOT NULL, CHECK)
inline constexpr int32_t kErrResolveKindUnknown = 30037;    // "Not implemented yet"
inline constexpr int32_t kErrNameKindUnknown = 30038;       // "Not implemented yet"
inline constexpr int32_t kErrCheckKindUnknown = 30036;      // "Not implemented yet"
inline constexpr int32_t kErrPrimaryFieldIDNotFound = 30329; // "Field #%d not found"
inline constexpr int32_t kErrNotNullFieldIDNotFound = 30024; // "Field #%d not found"
inline constexpr int32_t kErrCheckFieldIDNotFound = 30028;  // "Field #%d not found"
// "Constraint '%s' violated. Value in field '%s' cannot be null":
inline constexpr int32_t kErrPrimaryKeyNull = 30330;        // every key column NULL
inline constexpr int32_t kErrPrimaryKeyDuplicate = 30319;   // "Primary Key constraint '%s' violated. Duplicate found."
inline constexpr int32_t kErrUniqueKeyDuplicate = 30320;    // "Constraint unique '%s' violated. Duplicate found."
inline constexpr int32_t kErrNotNullViolated = 30026;       // the NOT NULL field NULL
// "Constraint '%s' violated. Value in field '%s' cannot be lower than '%s'" /
// "... cannot be greater than '%s'":
inline constexpr int32_t kErrCheckBelowMinimum = 30029;
inline constexpr int32_t kErrCheckAboveMaximum = 30030;

// Record bitmap (record_bitmap.h).
inline constexpr int32_t kErrBitmapNoTable = 10425;         // "Nil pointer occured"

// BLOB streams of the table layer (table_blob_stream.h).
// The image stream took fewer of a value's stored bytes than written.
inline constexpr int32_t kErrTableBLOBImageWrite = 10513;  // "Cannot write to stream. Position = %d, ..."

} // namespace zod

// Native error codes raised by the temporary engine (its record manager,
// page manager, database and table objects), so that callers and tests
// recognise a condition by its number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// TZODTemporaryRecordManager
inline constexpr int32_t kErrTemporaryRecordSize = 10124;      // "Invalid record size = %d"
inline constexpr int32_t kErrTemporaryWriteBufferFull = 10126; // "Invalid record count = %d. Limit is %d"
inline constexpr int32_t kErrTemporaryFlushSeek = 10128;       // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporaryFlushWrite = 10125;      // "Error writing to stream"
inline constexpr int32_t kErrTemporaryReadSeek = 10129;        // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporaryReadShort = 10130;       // "Cannot read from stream. Position = %d, ..."
// Whatever failed while a record was read (the codes above, the file's
// errors) is reported under this one.
inline constexpr int32_t kErrTemporaryRecordRead = 10127;      // "Error retrieving record"

// TZODTemporaryPageManager
inline constexpr int32_t kErrTemporaryPageReadUnallocated = 10396;  // "Page allocation not released"
inline constexpr int32_t kErrTemporaryPageWriteUnallocated = 10397; // "Page allocation not released"
inline constexpr int32_t kErrTemporaryPageNoFile = 30482;           // "Invalid pointer"
// A page of the temporary file could not be written whole.
inline constexpr int32_t kErrTemporaryPageWrite = 10138;            // "Cannot write to stream. Position = %d, ..."

// TZODTemporaryTableData: structure and record numbers.
inline constexpr int32_t kErrTemporaryNoFields = 10132;        // "Error creating table - no fields were specified"
inline constexpr int32_t kErrTemporaryInsertNoRecords = 10134; // "Nil pointer occured"
inline constexpr int32_t kErrTemporaryInsertNoBuffer = 10135;  // "Nil pointer occured"
inline constexpr int32_t kErrTemporarySetRecNo = 10136;        // "Nil pointer occured"
inline constexpr int32_t kErrTemporaryGetRecNo = 10137;        // "Nil pointer occured"
inline constexpr int32_t kErrTemporaryRecordCount = 10133;     // "Nil pointer occured"

// TZODTemporaryTableData: BLOB values. "Nil pointer occured" without a
// BLOB stream (a table without BLOB fields, or emptied).
inline constexpr int32_t kErrTemporaryCloseNoStream = 10144;   // "Nil pointer occured" (CloseBLOB)
inline constexpr int32_t kErrTemporaryCloseSeekEnd = 10422;    // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporaryCloseWrite = 10145;      // "Cannot write to stream. Position = %d, ..."
inline constexpr int32_t kErrTemporaryOpenNoStream = 10140;    // "Nil pointer occured" (OpenBLOB)
inline constexpr int32_t kErrTemporaryOpenSeek = 10141;        // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporaryOpenRead = 10142;        // "Cannot read from stream. Position = %d, ..."
inline constexpr int32_t kErrTemporaryGetSeek = 10509;         // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporaryGetRead = 10510;         // "Cannot read from stream. ..." (descriptor)
inline constexpr int32_t kErrTemporarySetNoStream = 10506;     // "Nil pointer occured" (SetBLOBData)
inline constexpr int32_t kErrTemporarySetSeekEnd = 10507;      // "Cannot set stream position to %d. ..."
inline constexpr int32_t kErrTemporarySetWrite = 10508;        // "Cannot write to stream. Position = %d, ..."
// GetBLOBData of a non-NULL field of a table without BLOB stream.
inline constexpr int32_t kErrTemporaryGetNoStream = 10143;     // "Nil pointer occured" (GetBLOBData)
// GetBLOBData: the stored bytes behind the descriptor end early.
inline constexpr int32_t kErrTemporaryGetReadBytes = 10514;    // "Cannot read from stream. ..." (stored bytes)
// A BLOB operation named a field that is not a BLOB field.
inline constexpr int32_t kErrTemporaryNotBLOBField = 10139;    // "Field #%d is not a BLOB field"
// The field's BLOB block size is 0 (OpenBLOB).
inline constexpr int32_t kErrTemporaryBLOBBlockSizeZero = 10423; // "Stream block size = 0 is not allowed"
// CloseBLOB, GetBLOBData or SetBLOBData without a record buffer.
inline constexpr int32_t kErrTemporaryBLOBNoBuffer = 10516;    // "Nil pointer occured"
// SetBLOBData: the descriptor's StoredSize differs from the bytes given.
inline constexpr int32_t kErrTemporaryBLOBDataSize = 10517;    // "Invalid BLOB data size = %d. Should be = %d"

} // namespace zod

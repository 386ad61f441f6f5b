// Native error codes raised by the memory engine (its record manager, its
// database and table objects), so that callers and tests recognise a
// condition by its number.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// TZODMemoryRecordManager
inline constexpr int32_t kErrMemoryRecordSize = 10011;    // "Invalid record size = %d"
inline constexpr int32_t kErrMemoryRecordGrowBy = 10012;  // "Invalid record array growth = %d"
// The slot array cannot grow: its slot count would pass INT32_MAX. Insert
// reports it as False.
inline constexpr int32_t kErrMemoryRecordsFull = 10020;   // "Too many records in memory table. Capacity = %d"

// TZODMemoryTableData: structure and record numbers.
inline constexpr int32_t kErrMemoryNoFields = 10025;              // "Error creating table - no fields were specified"
inline constexpr int32_t kErrMemoryConstraintKind = 30040;        // "Not implemented yet"
inline constexpr int32_t kErrMemoryNoRecordsSetRecNo = 10074;     // "Nil pointer occured"
inline constexpr int32_t kErrMemoryNoRecordsGetRecNo = 10033;     // "Nil pointer occured"
inline constexpr int32_t kErrMemoryNoRecordsCount = 10009;        // "Nil pointer occured"

// TZODMemoryTableData: BLOB values. "Nil pointer occured" stands for a
// record image whose BLOB handle names no live block.
inline constexpr int32_t kErrMemoryBLOBBlockSizeZero = 10420;     // "Stream block size = 0 is not allowed"
inline constexpr int32_t kErrMemoryBLOBOpenNoBlock = 10112;       // "Nil pointer occured" (OpenBLOB)
inline constexpr int32_t kErrMemoryBLOBShortRead = 10117;         // "Cannot read from stream. Position = %d, ..."
inline constexpr int32_t kErrMemoryBLOBFreeNoBlock = 10118;       // "Nil pointer occured" (FreeBLOB)
inline constexpr int32_t kErrMemoryBLOBGetNoBlock = 10511;        // "Nil pointer occured" (GetBLOBData)
// A BLOB operation named a field that is not a BLOB field (or the table
// has no fields): its bytes hold no handle.
inline constexpr int32_t kErrMemoryNotBLOBField = 10113;          // "Field #%d is not a BLOB field"
// CloseBLOB, GetBLOBData or SetBLOBData without a record buffer.
inline constexpr int32_t kErrMemoryBLOBNoBuffer = 10114;          // "Nil pointer occured"
// SetBLOBData: the descriptor's StoredSize differs from the bytes given.
inline constexpr int32_t kErrMemoryBLOBDataSize = 10119;          // "Invalid BLOB data size = %d. Should be = %d"

} // namespace zod

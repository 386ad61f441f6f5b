// Native error codes raised by the memory engine (TZODMemoryRecordManager),
// so that callers and tests recognise a condition by its number.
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

} // namespace zod

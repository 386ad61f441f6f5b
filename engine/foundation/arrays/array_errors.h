// Native error codes raised by the scan-condition arrays, so that callers
// and tests recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrScanConditionInvalid = 10388;    // "Invalid scan condition - indexID = %d, count = %d"
inline constexpr int32_t kErrScanItemNumber = 10413;          // "Invalid item number - ItemNo = %d, ItemCount = %d"
inline constexpr int32_t kErrScanItemNil = 10414;             // "Nil pointer occured"

} // namespace zod

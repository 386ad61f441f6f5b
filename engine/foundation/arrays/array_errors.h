// Native error codes raised by the scan-condition arrays, the bit array and
// the index key path, so that callers
// and tests recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrScanConditionInvalid = 10388;    // "Invalid scan condition - indexID = %d, count = %d"
inline constexpr int32_t kErrScanItemNumber = 10413;          // "Invalid item number - ItemNo = %d, ItemCount = %d"
inline constexpr int32_t kErrScanItemNil = 10414;             // "Nil pointer occured"

// TZODBitsArray.
inline constexpr int32_t kErrBitsGetInvalid = 10394;          // "Invalid bit no = %d, number of bits = %d" (GetBit)
inline constexpr int32_t kErrBitsSetInvalid = 10395;          // same message (SetBit)
inline constexpr int32_t kErrBitsNthSetInvalid = 10428;       // same message (GetNthSetBit)
inline constexpr int32_t kErrBitsOrdinalInvalid = 10429;      // same message (GetSetBitOrdinal)
inline constexpr int32_t kErrBitsArrayNil = 10399;            // "Nil pointer occured"
// Stream form of TZODBitsArray: one code per item, writing / reading.
inline constexpr int32_t kErrBitsWriteCount = 10398;
inline constexpr int32_t kErrBitsWriteSetCount = 10427;
inline constexpr int32_t kErrBitsWriteBits = 10400;
inline constexpr int32_t kErrBitsReadCount = 10401;           // also "Invalid number of bits = %d"
inline constexpr int32_t kErrBitsReadSetCount = 10426;
inline constexpr int32_t kErrBitsReadBits = 10402;            // "Cannot read from stream. Position = %d, ..."

// TZODKeyPath.
inline constexpr int32_t kErrKeyPathInvalid = 20051;          // "Invalid index key path"
inline constexpr int32_t kErrKeyPathPagesDiffer = 20052;      // "Invalid index key path" (paths through other pages)

} // namespace zod

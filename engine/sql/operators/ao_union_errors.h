// Native error codes raised by the set operator (TZODAOUnion: UNION,
// INTERSECT, EXCEPT), so that callers and tests recognise a condition by
// number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Empty field list, item count = %d"
inline constexpr int32_t kErrUnionEmptyCorrespondingList = 30741;  // CORRESPONDING BY ()
inline constexpr int32_t kErrUnionNoColumnPairs = 30742;           // no column pairs the inputs
// "Error - different list lengths. L1 = %d, L2 = %d": the inputs of a
// positional set operation have different numbers of columns.
inline constexpr int32_t kErrUnionColumnCounts = 30743;
// "Invalid union type = %d"
inline constexpr int32_t kErrUnionInvalidKind = 30744;
// "Cannot compare values for fields: %s, %s. Error: %s"
inline constexpr int32_t kErrUnionCompare = 30745;

} // namespace zod

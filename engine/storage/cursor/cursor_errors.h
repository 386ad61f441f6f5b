// Native error codes raised by the cursor base, so that callers and tests
// recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrProjectionListLengths = 10321;   // "Error - different list lengths. L1 = %d, L2 = %d"
inline constexpr int32_t kErrProjectionEmpty = 10322;         // "No fields were specified while setting projection"
inline constexpr int32_t kErrProjectionFieldMissing = 10323;  // "Cannot find field %s"
inline constexpr int32_t kErrInvalidSourceFieldNo = 10501;    // "Invalid field number - FieldNo = %d, FieldCount = %d"
inline constexpr int32_t kErrInvalidTargetFieldNo = 10502;
// GetFieldValue / SetFieldValue with a field number out of range
// ("Invalid field number - FieldNo = %d, FieldCount = %d").
inline constexpr int32_t kErrGetTableFieldNo = 20191;
inline constexpr int32_t kErrGetVisibleFieldNo = 10317;
inline constexpr int32_t kErrSetTableFieldNo = 20192;
inline constexpr int32_t kErrSetVisibleFieldNo = 20193;
inline constexpr int32_t kErrCursorNil = 10597;               // "Nil pointer occured"
inline constexpr int32_t kErrRenameFieldMissing = 30345;      // "Field '%s' not found"
inline constexpr int32_t kErrRenameFieldExists = 30346;       // "Cannot rename field '%s'. Field '%s' already exists"

} // namespace zod

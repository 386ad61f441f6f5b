// Native error codes raised by the typed value (TZODVariant), its buffers,
// conversions, comparison and arithmetic, the data-type tables and the date
// formatter, so that callers and tests recognise a condition by number.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// Data-type tables.
inline constexpr int32_t kErrUnknownFieldType = 30289;        // "Unknown DataType: '%s'" (field type ordinal)
inline constexpr int32_t kErrUnknownBaseType = 30050;         // "Unknown DataType: '%s'" (buffer size of a type)

// Value buffers and conversions.
inline constexpr int32_t kErrCopyValueFailed = 30054;         // "Cannot copy data into new memory"
inline constexpr int32_t kErrCastNotPossible = 30052;         // "Cannot cast from '%s' to '%s'" (no conversion exists)
inline constexpr int32_t kErrCastFailed = 30051;              // "Cannot cast from '%s' to '%s'" (value does not convert)

// TZODVariant.
inline constexpr int32_t kErrValueNull = 30016;               // "Value is Null"
inline constexpr int32_t kErrValueBufferTooSmall = 20056;     // "Buffer size exceeded"
inline constexpr int32_t kErrVariantTypeUnsupported = 30113;  // "Unsupported Variant Type %s" (from a platform variant)
inline constexpr int32_t kErrVariantTypeNotMapped = 30114;    // "Unsupported Variant Type %s" (to a platform variant)
// Stream form of TZODVariant: one code per item, writing / reading.
inline constexpr int32_t kErrVariantWriteType = 10179;
inline constexpr int32_t kErrVariantWriteNull = 10180;
inline constexpr int32_t kErrVariantWriteSize = 10181;
inline constexpr int32_t kErrVariantWriteData = 10182;
inline constexpr int32_t kErrVariantReadType = 10183;
inline constexpr int32_t kErrVariantReadNull = 10184;
inline constexpr int32_t kErrVariantReadSize = 10185;
// "Cannot read from stream. ..." or "Invalid value in stream. DataType = %d, DataSize = %d"
inline constexpr int32_t kErrVariantReadData = 10186;

// Comparison.
inline constexpr int32_t kErrCompareUnknownType = 30047;      // "Unknown DataType: '%s'"
inline constexpr int32_t kErrCompareNull = 30140;             // "Value is Null"
inline constexpr int32_t kErrCompareIncompatible = 30044;     // "Cannot compare Incompatible DataTypes: '%s' and '%s'"

// Arithmetic.
inline constexpr int32_t kErrAddNotNumeric = 30124;           // "Not numeric argument in numeric operator '%s'" ('+')
inline constexpr int32_t kErrMultiplyNotNumeric = 30126;      // ... ('*')
inline constexpr int32_t kErrDivideNotNumeric = 30127;        // ... ('/')
inline constexpr int32_t kErrDivision = 30128;                // "Division error: %s"
inline constexpr int32_t kErrInvertNotNumeric = 30123;        // "Cannot invert value with not numeric type '%s'"

// TDateFormater.
inline constexpr int32_t kErrAmPmExpected = 30129;            // "AM/PM word expected, but '%s' found"

} // namespace zod

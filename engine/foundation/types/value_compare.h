// How two values of possibly different base data types meet: the common
// type of two operand types, and the comparison of two value buffers with
// NULLs, the fixed collation, case and prefix options. The B-tree indexes
// compare keys with CompareKeyValues; expressions and typed values with
// CompareValueBuffers. Pure functions, safe from any thread.
#pragma once

#include <cstdint>

namespace zod {

// Result codes of CompareValueBuffers.
enum TZODCompareResult : int {
    crEqual = 0,
    crLess = 1,
    crGreater = 2,
    crLeftNull = 3,
    crRightNull = 4,
    crBothNull = 5,
};

// The common base type that operands of `first` and `second` are converted
// to, for arithmetic or for comparison (text meeting a date is read as a
// date only for comparison); 0 when incompatible. Not symmetric.
uint8_t GetTypeCompatibility(uint8_t first, uint8_t second, bool forComparison);

// The advanced type of a binary operation's result: the first operand's
// advanced type when the common base type is its base type, else the
// second's when it is that one's, else the first advanced type of the
// common base type (0 when incompatible).
uint8_t GetResultDataType(uint8_t firstAdvanced, uint8_t secondAdvanced, bool forComparison);

// Compares two value buffers. Sizes are the buffers' byte counts, -1 when
// the buffer form bounds the value (text ends at its terminator).
// partialLength >= 0 compares only that many characters of each text.
// DATETIME values order by day, then by time of day (the magnitude of the
// stored milliseconds, which are negative before 1899-12-30).
// Returns a TZODCompareResult. Errors: 30044 "Cannot compare Incompatible
// DataTypes: '%s' and '%s'"; 30140 "Value is Null" for a missing buffer;
// 30047 "Unknown DataType: '%s'" for types that do not compare (BLOB ...);
// conversion errors (30051, 30052) pass through.
int CompareValueBuffers(const void* leftData, const void* rightData, uint8_t leftType, uint8_t rightType,
                        bool caseInsensitive, int32_t partialLength, bool leftIsNull, bool rightIsNull,
                        int32_t leftSize = -1, int32_t rightSize = -1);

// -1, 0 or +1 with NULL before every value (two NULLs equal). Sizes as for
// CompareValueBuffers: index keys pass the bytes of each column so that a
// text filling its whole column is never read beyond it.
int CompareKeyValues(const void* leftData, const void* rightData, uint8_t leftType, uint8_t rightType,
                     bool caseInsensitive, int32_t partialLength, bool leftIsNull, bool rightIsNull,
                     int32_t leftSize = -1, int32_t rightSize = -1);

} // namespace zod

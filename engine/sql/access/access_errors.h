// Native error codes raised by the SQL engine's table access (the table
// and cursor that operators read stored tables and result tables through),
// so that callers and tests recognise a condition by number. Constants
// only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrAccessTableNil = 30761;          // "Nil pointer occured" (no open cursor)
inline constexpr int32_t kErrAccessTableNotFound = 30762;     // "Table '%s' does not exist"
inline constexpr int32_t kErrAccessTableOpen = 30763;         // "Cannot perform this operation on an open table"
inline constexpr int32_t kErrAccessNoDatabase = 30764;        // "Database '%s' not found"
inline constexpr int32_t kErrAccessNotInserting = 30765;      // "Table is not in insert mode"
inline constexpr int32_t kErrAccessFieldNo = 30766;           // "Invalid field number - FieldNo = %d, FieldCount = %d"
inline constexpr int32_t kErrAccessTableExists = 30767;       // "Table '%s' already exists"
inline constexpr int32_t kErrAccessInsertRefused = 30768;     // "Cannot insert record into table '%s'"

} // namespace zod

// Native error codes of the structure operations of the SQL engine's table
// and cursor (creating from advanced definitions, emptying, renaming,
// restructuring, deleting indexes), so that callers and tests recognise a
// condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Cannot perform '%s' operation on a database in transaction", one code
// per operation.
inline constexpr int32_t kErrStructAddIndexInTransaction = 20175;
inline constexpr int32_t kErrStructDeleteIndexInTransaction = 20177;
inline constexpr int32_t kErrStructRenameFieldInTransaction = 20179;
inline constexpr int32_t kErrStructRenameTableInTransaction = 20181;
inline constexpr int32_t kErrStructCreateTableInTransaction = 20182;
inline constexpr int32_t kErrStructDeleteTableInTransaction = 20183;
inline constexpr const char* kStructInTransactionMessage = "Cannot perform '%s' operation on a database in transaction";

// Checks of the advanced field definitions before a table is created.
inline constexpr int32_t kErrStructMissingFieldName = 30499;  // "Missing field name. FieldNo=%d, table '%s'"
inline constexpr int32_t kErrStructFieldSize = 30453;         // "Cannot create table '%s' with field: %s %s(%d)"
inline constexpr int32_t kErrStructBlobMode = 20257;
// "Invalid BlobCompressionMode (must be in 1..9 range) for blob field '%s'. Cannot create table '%s'"

// Indexes added through the table.
inline constexpr int32_t kErrStructIndexName = 20046;      // "Invalid index name '%s'"
inline constexpr int32_t kErrStructIndexNoFields = 20047;  // "Cannot find index field '%s'"

// The cursor's structure operations.
inline constexpr int32_t kErrStructDeleteIndexNotFound = 20021;  // "Cannot delete index '%s'. Index not found"
inline constexpr int32_t kErrStructDeleteTableNotFound = 20132;  // "Table '%s' not found"
inline constexpr int32_t kErrStructEmptyTableNotFound = 20133;   // "Table '%s' not found"
inline constexpr int32_t kErrStructRenameTableNotFound = 20134;  // "Table '%s' not found"
inline constexpr int32_t kErrStructRenameTableExists = 30451;    // "Table %s already exists"
inline constexpr int32_t kErrStructRenameTableItself = 30452;    // "Cannot rename table '%s' into itself"

// Copying records into a restructured table.
inline constexpr int32_t kErrStructCopyField = 10499;

} // namespace zod

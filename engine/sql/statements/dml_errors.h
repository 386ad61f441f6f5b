// Native error codes raised by the data-changing statements (INSERT,
// UPDATE, DELETE), so that callers and tests recognise a condition by
// number. Where one message is raised under several codes, each code names
// the place it comes from. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// ---- INSERT grammar.
inline constexpr int32_t kErrInsertBlank = 30204;            // "Blank SQL command"
inline constexpr int32_t kErrInsertEndAfterInsert = 30205;
// "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrInsertIntoExpected = 30206;
// "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertTableName = 30207;
// "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertMemoryTableName = 30208;  // (as kErrInsertTableName)
inline constexpr int32_t kErrInsertEndAfterName = 30209;     // (as kErrInsertEndAfterInsert)
inline constexpr int32_t kErrInsertNameAfterDot = 30493;     // (as kErrInsertTableName)
inline constexpr int32_t kErrInsertPassword = 30210;
// "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertEndAfterPassword = 30211;  // (as kErrInsertEndAfterInsert)
inline constexpr int32_t kErrInsertQueryParen = 20256;       // "Missing symbol ')' at line %d, column %d"
inline constexpr int32_t kErrInsertFieldName = 2156;
// "Field name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertColumnSeparator = 30212;
// "')' or ',' symbol expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertEndAfterColumns = 30213;  // (as kErrInsertEndAfterInsert)
inline constexpr int32_t kErrInsertOpenParen = 30214;
// "'(' symbol expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertValueEnded = 30203;       // (as kErrInsertEndAfterInsert)
inline constexpr int32_t kErrInsertValueMissing = 30357;
// "Error parsing parameter '%s' at line %d, column %d"
inline constexpr int32_t kErrInsertValueSeparator = 30791;   // (as kErrInsertColumnSeparator), between values
inline constexpr int32_t kErrInsertTrailingToken = 30792;
// "End of SQL command expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertFieldCount = 20259;
// "Number of field names does not equal the number of field values: %d <> %d. Found at line %d, column %d"

// ---- INSERT execution.
inline constexpr int32_t kErrInsertValueUndefined = 30356;
// "Parameter Value undefined (FieldName='%s', Type='%s')"
inline constexpr int32_t kErrAssignValueNull = 30359;        // "Value is Null"
inline constexpr int32_t kErrInsertTableLocked = 20224;      // "Table is locked"
inline constexpr int32_t kErrInsertImport = 30796;
// "Error importing table. Cannot copy data due to error: %s"

// ---- UPDATE grammar.
inline constexpr int32_t kErrUpdateBlank = 30216;            // "Blank SQL command"
inline constexpr int32_t kErrUpdateTableName = 30217;
// "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrUpdateSetExpected = 30220;
// "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrUpdateRowParen = 30494;         // (as kErrUpdateSetExpected), ")"
inline constexpr int32_t kErrUpdateRowEquals = 30495;        // (as kErrUpdateSetExpected), "="
inline constexpr int32_t kErrUpdateEquals = 30221;           // (as kErrUpdateSetExpected), "="
inline constexpr int32_t kErrUpdateComma = 30222;            // (as kErrUpdateSetExpected), ","
inline constexpr int32_t kErrUpdateEndAfterComma = 30223;
// "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrUpdateValueMissing = 30795;
// "Expression expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrUpdateTrailingToken = 30793;    // (as kErrInsertTrailingToken)

// ---- DELETE grammar.
inline constexpr int32_t kErrDeleteTrailingToken = 30794;    // (as kErrInsertTrailingToken)

// ---- UPDATE and DELETE execution.
inline constexpr int32_t kErrChangeTableLocked = 20223;      // "Table is locked"
inline constexpr int32_t kErrChangeNotStoredTable = 30797;
// "Cannot change the rows of table '%s': the query does not read the stored table"

} // namespace zod

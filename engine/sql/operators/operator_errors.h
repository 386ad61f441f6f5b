// Native error codes raised by the relational-algebra operators (the base
// class, table scans, pass-through nodes, opening and materialisation), so
// that callers and tests recognise a condition by number. Where one message
// is raised under several codes, each code names the place it comes from.
// Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Invalid field number - FieldNo = %d, FieldCount = %d"
inline constexpr int32_t kErrAOFieldValueNo = 30701;      // GetFieldValue
inline constexpr int32_t kErrAOFieldNameNo = 30702;       // GetFieldName
inline constexpr int32_t kErrAOFieldTypeNo = 30703;       // GetFieldDataType
inline constexpr int32_t kErrAOFieldSizeNo = 30704;       // GetFieldSize
inline constexpr int32_t kErrAOFieldPrecisionNo = 30705;  // GetFieldPrecision
// "Invalid field number in ORDER BY clause: %d"
inline constexpr int32_t kErrAOOrderByFieldNo = 30706;
// "Invalid field link: table name = %s, FieldNo = %d"
inline constexpr int32_t kErrAOInvalidFieldLink = 30707;
// "Cannot access hidden field: table name = %s, field name = %s, display
// name = %s, FieldNo = %d"
inline constexpr int32_t kErrAOHiddenFieldValue = 30708;   // GetFieldValue
inline constexpr int32_t kErrAOHiddenFieldCreate = 30709;  // CreateResultTable
inline constexpr int32_t kErrAOHiddenFieldRelink = 30710;  // FinishResultTable
// "Cannot find field %s"
inline constexpr int32_t kErrAOFieldNotFound = 30711;
// "Nil pointer occured"
inline constexpr int32_t kErrAOOrderIndexNoTable = 30712;  // SetOrderIndex
inline constexpr int32_t kErrAOTakeOrderNoTable = 30715;   // TakeOrderFrom
// "Error on opening table \"%s\" (InMemory = %d) in SQL query: %s"
inline constexpr int32_t kErrAOTableOpen = 30713;
// "Invalid table name in reference. Table name = %s, table alias = %s,
// tname = %s"
inline constexpr int32_t kErrAOInvalidTableReference = 30714;
// "Cannot open table %s, InMemory = %d" (the grouping look-ahead table)
inline constexpr int32_t kErrAOLookAheadOpen = 30716;

} // namespace zod

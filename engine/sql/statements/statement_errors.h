// Native error codes raised by the query statements (SELECT, UNION and
// their operator trees), by subqueries run inside expressions, and by the
// small CREATE TABLE and INSERT ... VALUES statements, so that callers and
// tests recognise a condition by number. Where one message is raised under
// several codes, each code names the place it comes from. Constants only;
// any thread.
#pragma once

#include <cstdint>

namespace zod {

// ---- Query expression (UNION / EXCEPT / INTERSECT).
inline constexpr int32_t kErrUnionParenExpected = 30193;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrUnionSelectExpected = 30194;  // (as kErrUnionParenExpected)
inline constexpr int32_t kErrUnionWithInto = 20272;
inline constexpr const char* kUnionWithIntoMessage =
    "UNION subselect cannot contain INTO caluse. Use SELECT * INTO table FROM (select ... union select ...) instead";

// ---- SELECT clauses.
inline constexpr int32_t kErrSelectBlank = 30155;           // "Blank SQL command"
inline constexpr int32_t kErrSelectExpected = 30156;  // "SQL token expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrTopCountExpected = 30158;  // "Integer expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrTopFirstRowExpected = 30159;    // (as kErrTopCountExpected)
inline constexpr int32_t kErrSelectItemExpected = 30160;  // "Expression expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrSelectAliasExpected = 30162;  // "Field pseudonym expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrIntoTableExpected = 30165;  // "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrIntoTableAfterDot = 30166;      // (as kErrIntoTableExpected)
inline constexpr int32_t kErrUsingParenExpected = 30167;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrAfterCross = 30168;  // "Unexpected token '%s' found at line %d, column %d"
inline constexpr int32_t kErrAfterNatural = 30169;           // (as kErrAfterCross)
inline constexpr int32_t kErrAfterInner = 30170;             // (as kErrAfterCross)
inline constexpr int32_t kErrAfterLeft = 30171;              // (as kErrAfterCross)
inline constexpr int32_t kErrAfterRight = 30172;             // (as kErrAfterCross)
inline constexpr int32_t kErrAfterFull = 30173;              // (as kErrAfterCross)
inline constexpr int32_t kErrAfterOuter = 30174;             // (as kErrAfterCross)
inline constexpr int32_t kErrJoinExpected = 30175;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrJoinTableExpected = 30176;  // "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrFromPasswordExpected = 30178;
inline constexpr int32_t kErrNestedReferenceExpected = 30179;  // "Field name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrFromFirstTableToken = 30180;  // "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrFromNextTableToken = 30181;     // (as kErrFromFirstTableToken)
inline constexpr int32_t kErrFromNextTable = 30182;          // (as kErrFromFirstTableToken)
inline constexpr int32_t kErrFromFirstTable = 30183;         // (as kErrFromFirstTableToken)
inline constexpr int32_t kErrFromExpected = 30184;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrGroupByExpected = 30185;        // (as kErrFromExpected)
inline constexpr int32_t kErrOrderQualifiedToken = 30186;  // "Unexpected token '%s' found at line %d, column %d"
inline constexpr int32_t kErrOrderItemExpected = 30187;  // "Field name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrOrderByExpected = 30188;        // (as kErrFromExpected)
inline constexpr int32_t kErrOrderNextToken = 30189;         // (as kErrOrderQualifiedToken)

// ---- Operator trees.
inline constexpr int32_t kErrSearchNotApplicable = 30144;    // "Search condition is not applicable"
inline constexpr int32_t kErrHavingNotApplicable = 20244;    // "'Having' condition is not applicable"
inline constexpr int32_t kErrOnNotApplicable = 20270;        // "ON condition for JOIN is not applicable"
inline constexpr int32_t kErrOrderColumnNotFound = 30195;    // "Column '%s' from ORDER BY clause not found"
// A select-list or ORDER BY column that names more than one column of the
// query's source: "Ambiguous field reference to '%s'".
inline constexpr int32_t kErrSelectColumnAmbiguous = 10411;
inline constexpr int32_t kErrOrderColumnAmbiguous = 10412;

// ---- Subqueries.
inline constexpr int32_t kErrSubqueryFieldCount = 20246;
// "Subquery must have only one result field, but subquery's FieldCount=%d"
inline constexpr int32_t kErrSubqueryTwoRows = 20247;        // "Subquery must have only one row"
inline constexpr int32_t kErrSubqueryNoRows = 20249;  // "Subquery must have one row, but it contains 0 rows"

// ---- The small CREATE TABLE and INSERT ... VALUES statements.
inline constexpr int32_t kErrCreateTableToken = 30246;  // "Unexpected token '%s' found at line %d, column %d"
inline constexpr int32_t kErrCreateTableSyntax = 30247;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrCreateTableType = 30248;  // "Unknown data type '%s' at line %d, column %d"
inline constexpr int32_t kErrInsertSyntax = 30249;     // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertValueCount = 30250;
// "Count of values (%d) not equal count of fields (%d)"
inline constexpr int32_t kErrInsertValue = 30251;  // "Expression expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrInsertField = 30252;  // "Field '%s' not found"

} // namespace zod

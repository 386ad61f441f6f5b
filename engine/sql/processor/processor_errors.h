// Native error codes raised by the SQL processor, the statement base
// classes and the transaction statements, so that callers and tests
// recognise a condition by number. Where one message is raised under
// several codes, each code names the place it comes from. Constants only;
// any thread.
//
// Raised here under a name kept elsewhere: kErrMethodNotOverridden
// (core_errors.h), for a statement kind the statement factory does not
// make and for a transaction statement run without a database.
#pragma once

#include <cstdint>

namespace zod {

// ---- The processor: choosing the statement of each command.
inline constexpr int32_t kErrScriptBlank = 30145;            // "Blank SQL command"
inline constexpr int32_t kErrCommandBlank = 30146;           // "Blank SQL command"
inline constexpr int32_t kErrCreateObjectType = 30147;  // "Object type keyword expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrCreateEnded = 30148;  // "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrDropObjectType = 30149;         // (as kErrCreateObjectType)
inline constexpr int32_t kErrDropEnded = 30150;              // (as kErrCreateEnded)
inline constexpr int32_t kErrAlterObjectType = 30151;        // (as kErrCreateObjectType)
inline constexpr int32_t kErrAlterEnded = 30152;             // (as kErrCreateEnded)
inline constexpr int32_t kErrRenameEnded = 30353;            // (as kErrCreateEnded)
inline constexpr int32_t kErrUnknownStatementKeyword = 30153;  // "SQL token expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrStatementNotKeyword = 30154;    // (as kErrUnknownStatementKeyword)
inline constexpr int32_t kErrQueryTrailingToken = 20260;  // "End of SQL command expected, but '%s' found at line %d, column %d"

// ---- TZODSQLCommand token and name helpers.
inline constexpr int32_t kErrCommandEnded = 30161;  // "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrAliasExpected = 30177;  // "Field pseudonym expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrTableNameExpected = 30230;  // "Table name expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrMemoryTableNameExpected = 30231;  // (as kErrTableNameExpected)
inline constexpr int32_t kErrTablePasswordExpected = 30238;
// "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d"
inline constexpr int32_t kErrNameListToken = 10406;  // "Unexpected token '%s' found at line %d, column %d"
inline constexpr int32_t kErrNameListNextName = 10407;
// "Field name expected, but expression '%s...' found at line %d, column %d"
inline constexpr int32_t kErrNameListFirstName = 10408;      // (as kErrNameListNextName)
inline constexpr int32_t kErrExpressionListNotField = 10409;  // (as kErrNameListNextName)
inline constexpr int32_t kErrExpressionListToken = 10410;    // (as kErrNameListToken)

// ---- Result-set statements.
inline constexpr int32_t kErrTableLocked = 20225;            // "Table is locked"
inline constexpr int32_t kErrCannotUnlockRetry = 20226;      // "Cannot unlock table"
inline constexpr int32_t kErrCannotUnlockAfterOpen = 20227;  // "Cannot unlock table"
inline constexpr int32_t kErrImportIntoFailed = 10403;
// "Error importing table. Cannot copy data due to error: %s\r\n"

// ---- Transaction statements.
inline constexpr int32_t kErrStartBlank = 30457;             // "Blank SQL command"
inline constexpr int32_t kErrStartExpected = 30458;  // "Token '%s' expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrStartEnded = 30459;  // "Unexpected end of SQL command found at line %d, column %d"
inline constexpr int32_t kErrTransactionExpected = 30460;    // (as kErrStartExpected)
inline constexpr int32_t kErrCommitBlank = 30461;            // "Blank SQL command"
inline constexpr int32_t kErrCommitExpected = 30462;         // (as kErrStartExpected)
inline constexpr int32_t kErrRollbackBlank = 30463;          // "Blank SQL command"
inline constexpr int32_t kErrRollbackExpected = 30464;       // (as kErrStartExpected)

} // namespace zod

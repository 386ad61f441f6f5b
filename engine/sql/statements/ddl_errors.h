// Native error codes of the DDL statements (CREATE, DROP, TRUNCATE, ALTER
// and RENAME TABLE, CREATE and DROP INDEX): their parse errors and the
// wrappers around the table component's errors, so that callers and tests
// recognise a condition by number. Where one message is raised under
// several codes, each code names the place it comes from. Constants only;
// any thread.
#pragma once

#include <cstdint>

namespace zod {

// ---- Messages.
inline constexpr const char* kDDLTokenExpectedMessage = "Token '%s' expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLUnexpectedTokenMessage = "Unexpected token '%s' found at line %d, column %d";
inline constexpr const char* kDDLUnexpectedEndMessage = "Unexpected end of SQL command found at line %d, column %d";
inline constexpr const char* kDDLFieldNameMessage = "Field name expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLCloseOrCommaMessage =
    "')' or ',' symbol expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLIndexKeywordMessage = "'INDEX' keyword expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLIndexNameMessage = "index name expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLIntegerMessage = "Integer expected, but '%s' found at line %d, column %d";
inline constexpr const char* kDDLPasswordMessage =
    "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d";

// ---- Column and index definitions (CREATE TABLE, ALTER TABLE ADD/MODIFY).
// "'NULL' expected (for NOT NULL), but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLNullExpected = 2011;
inline constexpr int32_t kErrDDLColumnsParen = 30226;       // Token "(" expected
inline constexpr int32_t kErrDDLColumnName = 30227;         // Field name expected
inline constexpr int32_t kErrDDLFieldType = 30228;  // "Field type expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLColumnEnd = 30229;          // ')' or ',' expected
inline constexpr int32_t kErrDDLUnknownType = 30232;  // "Unknown field type '%s' at line %d, column %d"
inline constexpr int32_t kErrDDLSizeParen = 30233;  // "'(' symbol expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLSizeValue = 30235;  // "Decimal constant expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLSizeClose = 30236;          // ')' or ',' expected
inline constexpr int32_t kErrDDLAfterNot = 30237;           // Unexpected end
inline constexpr int32_t kErrDDLIndexKeywordAfterUnique = 30267;
inline constexpr int32_t kErrDDLIndexKeyword = 30268;
inline constexpr int32_t kErrDDLIndexName = 30269;
inline constexpr int32_t kErrDDLIndexColumnName = 30274;    // Field name expected
inline constexpr int32_t kErrDDLAutoincOptionsEnded = 30290; // Unexpected end
inline constexpr int32_t kErrDDLAutoincNumberRange = 30291; // Integer expected (does not convert)
inline constexpr int32_t kErrDDLAutoincNumber = 30292;      // Integer expected
inline constexpr int32_t kErrDDLAutoincOption = 30294;      // Unexpected token
inline constexpr int32_t kErrDDLAutoincType = 30295;  // "Unsupported Autoinc DataType (%s) found at line %d, column %d"
inline constexpr int32_t kErrDDLDefault = 30297;     // "Error parsing parameter '%s' at line %d, column %d"
inline constexpr int32_t kErrDDLDefaultTwice = 30299;  // "default value for column '%s' declared twice"
inline constexpr int32_t kErrDDLMinMaxValue = 30300;        // Unexpected end / Integer expected
inline constexpr int32_t kErrDDLIndexColumnsEnded = 30333;  // Unexpected end
inline constexpr int32_t kErrDDLColumnIfNot = 30488;        // Token "NOT" expected
inline constexpr int32_t kErrDDLColumnIfExists = 30489;     // Token "EXISTS" expected

// ---- Statements on tables.
inline constexpr int32_t kErrDDLTrailingToken = 30246;     // Unexpected token
inline constexpr int32_t kErrDDLTableExists = 30247;  // "Cannot create table. Table '%s' already exists"
inline constexpr int32_t kErrDDLCreateFailed = 30248;      // "Error creating table: '%s'"
inline constexpr int32_t kErrDDLCreateBlank = 30249;       // "Blank SQL command"
inline constexpr int32_t kErrDDLDropFailed = 30250;        // "Error dropping table: '%s'"
inline constexpr int32_t kErrDDLDropBlank = 30251;         // "Blank SQL command"
// "ADD, DROP or MODIFY keyword expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLAlterKeyword = 30252;
inline constexpr int32_t kErrDDLAlterToken = 30253;        // (as kErrDDLAlterKeyword)
inline constexpr int32_t kErrDDLModifyNotFound = 30259;    // "Field '%s' not found"
inline constexpr int32_t kErrDDLAlterBlank = 30261;        // "Blank SQL command"
inline constexpr int32_t kErrDDLAlterFailed = 30265;       // "Error altering table: '%s'"
inline constexpr int32_t kErrDDLRestructure = 30347;       // "Restructure table error: '%s'"
inline constexpr int32_t kErrDDLAddExists = 30351;         // "Field by name '%s' already exists"
inline constexpr int32_t kErrDDLRenameColumnTo = 30352;    // Token "TO" expected
inline constexpr int32_t kErrDDLRenameBlank = 30354;       // "Blank SQL command"
inline constexpr int32_t kErrDDLRenameTo = 30355;          // Token "TO" expected
inline constexpr int32_t kErrDDLDropIfExists = 30485;      // Token "EXISTS" expected
inline constexpr int32_t kErrDDLCreateIfNot = 30486;       // Token "NOT" expected
inline constexpr int32_t kErrDDLCreateIfExists = 30487;    // Token "EXISTS" expected
inline constexpr int32_t kErrDDLTruncateBlank = 30490;     // "Blank SQL command"
inline constexpr int32_t kErrDDLTruncateFailed = 30491;    // "Error truncating table: '%s'"

// ---- CREATE INDEX and DROP INDEX.
inline constexpr int32_t kErrDDLCreateIndexBlank = 30266;  // "Blank SQL command"
inline constexpr int32_t kErrDDLOnKeyword = 30270;  // "'ON' keyword expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLOnExpected = 30271;        // (as kErrDDLOnKeyword)
inline constexpr int32_t kErrDDLIndexParen = 30273;  // "'(' symbol expected, but '%s' found at line %d, column %d"
inline constexpr int32_t kErrDDLIndexPassword = 30275;     // Quoted password expected
inline constexpr int32_t kErrDDLIndexPasswordEnd = 30276;  // ')' or ',' expected
inline constexpr int32_t kErrDDLCreateIndexEnded = 30277;  // Unexpected end
inline constexpr int32_t kErrDDLDropIndexEnded = 30278;    // Unexpected end
inline constexpr int32_t kErrDDLDropIndexName = 30281;     // Unexpected end (no index name after ".")
inline constexpr int32_t kErrDDLDropIndexPassword = 30282; // Quoted password expected
inline constexpr int32_t kErrDDLDropIndexTable = 30498;  // "Table name expected, but '%s' found at line %d, column %d"

// ---- A statement naming a database file the catalog does not hold:
// "Cannot open database file '%s': no open database has that name".
inline constexpr int32_t kErrDDLDatabaseFile = 30800;

} // namespace zod

// The engine's data types. A field is declared with an advanced data type
// (an SQL type such as AUTOINC or MEMO); every advanced type is stored as
// one base data type, which decides the bytes of a value in a record buffer
// or a typed value. The 62-row data-type table joins SQL names, advanced
// types, base types and data-set field types; every lookup scans it from the
// first row and takes the first match, so the row order is significant.
// All routines are pure and safe from any thread.
#pragma once

#include "platform/dataset/field_type.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zod {

// Base data types: how a value is stored (0 = unknown).
enum TZODBaseType : uint8_t {
    bdtUnknown = 0,
    bdtChar = 1,        // fixed-length ANSI text, zero-terminated
    bdtWideChar = 2,    // fixed-length UTF-16 text, zero-terminated
    bdtString = 3,      // variable-length ANSI text, zero-terminated
    bdtWideString = 4,  // variable-length UTF-16 text, zero-terminated
    bdtShortInt = 5,    // int8
    bdtSmallInt = 6,    // int16
    bdtInteger = 7,     // int32
    bdtLargeInt = 8,    // int64
    bdtByte = 9,        // uint8
    bdtWord = 10,       // uint16
    bdtCardinal = 11,   // uint32
    bdtSingle = 12,     // IEEE single
    bdtFloat = 13,      // IEEE double
    bdtExtended = 14,   // x87 80-bit extended, 10 bytes
    bdtDate = 15,       // day number, int32 (0001-01-01 = 1)
    bdtTime = 16,       // milliseconds since midnight, int32
    bdtDateTime = 17,   // day number then milliseconds, 2 x int32
    bdtBlob = 18,       // binary large object
    bdtMemo = 19,       // ANSI text large object
    bdtWideMemo = 20,   // UTF-16 text large object
    bdtLogical = 21,    // uint16, 0 false, anything else true (true written as 0xFFFF)
    bdtCurrency = 22,   // IEEE double holding the amount
    bdtBytes = 23,      // fixed-length bytes
    bdtVarBytes = 24,   // variable-length bytes
};
constexpr uint8_t kMaxBaseType = 24;

// Advanced data types: how a field is declared (0 = unknown).
enum TZODAdvancedType : uint8_t {
    adtUnknown = 0,
    adtChar = 1,
    adtString = 2,
    adtWideChar = 3,
    adtWideString = 4,
    adtShortInt = 5,
    adtSmallInt = 6,
    adtInteger = 7,
    adtLargeInt = 8,
    adtByte = 9,
    adtWord = 10,
    adtCardinal = 11,
    adtAutoInc = 12,
    adtAutoIncShortInt = 13,
    adtAutoIncSmallInt = 14,
    adtAutoIncInteger = 15,
    adtAutoIncLargeInt = 16,
    adtAutoIncByte = 17,
    adtAutoIncWord = 18,
    adtAutoIncCardinal = 19,
    adtSingle = 20,
    adtFloat = 21,
    adtExtended = 22,
    adtLogical = 23,
    adtCurrency = 24,
    adtDate = 25,
    adtTime = 26,
    adtDateTime = 27,
    adtTimeStamp = 28,
    adtBytes = 29,
    adtVarBytes = 30,
    adtBlob = 31,
    adtGraphic = 32,
    adtMemo = 33,
    adtFormattedMemo = 34,
    adtWideMemo = 35,
    adtGuid = 36,
};

// One row of the data-type table.
struct TSQLFieldType {
    std::string_view SQLName;
    uint8_t AdvancedType;
    uint8_t BaseType;
    platform::TFieldType FieldType;
};

// The 62 rows in lookup order.
std::span<const TSQLFieldType> SQLFieldTypes();

// Table lookups; each scans from the first row and takes the first match.
uint8_t AdvancedTypeToBaseType(uint8_t advanced);          // 0 when absent
uint8_t BaseTypeToAdvancedType(uint8_t base);              // 0 when absent
uint8_t FieldTypeToAdvancedType(platform::TFieldType ft);  // 30289 "Unknown DataType: '%s'" (ordinal) when absent
platform::TFieldType AdvancedTypeToFieldType(uint8_t advanced); // ftUnknown when absent
std::string_view GetAdvancedTypeName(uint8_t advanced);    // "Unknown" when absent
std::string_view GetBaseTypeName(uint8_t base);            // "Unknown" when absent

// Type predicates on codes.
constexpr bool IsBlobBaseType(uint8_t t) { return t >= 18 && t <= 20; }
constexpr bool IsBlobAdvancedType(uint8_t t) { return t >= 31 && t <= 35; }
constexpr bool IsStringBaseType(uint8_t t) { return t >= 1 && t <= 4; }
constexpr bool IsStringAdvancedType(uint8_t t) { return (t >= 1 && t <= 4) || t == 36; }
constexpr bool IsWideStringBaseType(uint8_t t) { return t == 2 || t == 4; }
constexpr bool IsWideStringAdvancedType(uint8_t t) { return t == 3 || t == 4; }
constexpr bool IsBytesAdvancedType(uint8_t t) { return t == 29 || t == 30; }
constexpr bool IsAutoIncAdvancedType(uint8_t t) { return t >= 12 && t <= 19; }
constexpr bool IsNumericBaseType(uint8_t t) { return (t >= 5 && t <= 14) || t == 22; }
constexpr bool IsDateTimeBaseType(uint8_t t) { return t >= 15 && t <= 17; }
constexpr bool AdvancedTypeHasSize(uint8_t t) { return (t >= 1 && t <= 4) || t == 29 || t == 30; }
constexpr bool IsComparableAdvancedType(uint8_t t) { return (t >= 1 && t <= 28) || (t >= 33 && t <= 35); }

// Bytes a value of base type `base` and declared size `size` takes in a
// buffer. 30050 "Unknown DataType: '%s'" for any other code.
int32_t GetDataBufferSize(uint8_t base, int32_t size);

} // namespace zod

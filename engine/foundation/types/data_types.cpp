// The data-type table and its lookups (see data_types.h).
#include "engine/foundation/types/data_types.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/types_errors.h"

#include <array>

namespace zod {
namespace {

using namespace platform;

// Conversions between SQL type names, advanced codes, base codes and data-set field types all read
// one constant table. Each lookup hands a one-field test to FindRow, which walks the rows from the
// top, and then takes another field from the row found. Several rows share a code, so their order
// settles which name or type stands for it, and moving a row can change results. GetDataBufferSize
// works from a switch instead, turning a base code and declared size into a byte count.
constexpr std::array<TSQLFieldType, 62> kTable{{
    {"CHAR", 1, 1, ftFixedChar},
    {"FIXEDCHAR", 1, 1, ftFixedChar},
    {"STRING", 2, 3, ftString},
    {"VARCHAR", 2, 3, ftString},
    {"VARCHAR2", 2, 3, ftString},
    {"WIDECHAR", 3, 2, ftWideString},
    {"FIXEDWIDECHAR", 3, 2, ftWideString},
    {"WIDESTRING", 4, 4, ftWideString},
    {"WIDEVARCHAR", 4, 4, ftWideString},
    {"SMALLINT", 6, 6, ftSmallint},
    {"SIGNEDINT16", 6, 6, ftSmallint},
    {"SHORTINT", 5, 5, ftSmallint},
    {"SIGNEDINT8", 5, 5, ftSmallint},
    {"INTEGER", 7, 7, ftInteger},
    {"SIGNEDINT32", 7, 7, ftInteger},
    {"LARGEINT", 8, 8, ftLargeint},
    {"INT64", 8, 8, ftLargeint},
    {"SIGNEDINT64", 8, 8, ftLargeint},
    {"WORD", 10, 10, ftWord},
    {"UNSIGNEDINT16", 10, 10, ftWord},
    {"BYTE", 9, 9, ftWord},
    {"UNSIGNEDINT8", 9, 9, ftWord},
    {"CARDINAL", 11, 11, ftLargeint},
    {"UNSIGNEDINT32", 11, 11, ftLargeint},
    {"AUTOINC", 12, 7, ftAutoInc},
    {"AUTOINCSHORTINT", 13, 5, ftAutoInc},
    {"AUTOINCSMALLINT", 14, 6, ftAutoInc},
    {"AUTOINCINTEGER", 15, 7, ftAutoInc},
    {"AUTOINCLARGEINT", 16, 8, ftLargeint},
    {"AUTOINCBYTE", 17, 9, ftAutoInc},
    {"AUTOINCWORD", 18, 10, ftAutoInc},
    {"AUTOINCCARDINAL", 19, 11, ftAutoInc},
    {"FLOAT", 21, 13, ftFloat},
    {"FLOAT", 21, 13, ftBCD},
    {"SINGLE", 20, 12, ftFloat},
    {"DOUBLE", 21, 13, ftFloat},
    {"EXTENDED", 22, 14, ftFloat},
    {"LOGICAL", 23, 21, ftBoolean},
    {"BOOLEAN", 23, 21, ftBoolean},
    {"BOOL", 23, 21, ftBoolean},
    {"BIT", 23, 21, ftBoolean},
    {"CURRENCY", 24, 22, ftCurrency},
    {"MONEY", 24, 22, ftCurrency},
    {"DATE", 25, 15, ftDate},
    {"TIME", 26, 16, ftTime},
    {"DATETIME", 27, 17, ftDateTime},
    {"TIMESTAMP", 28, 17, ftTimeStamp},
    {"BYTES", 29, 23, ftBytes},
    {"VARBYTES", 30, 24, ftVarBytes},
    {"BLOB", 31, 18, ftBlob},
    {"BLOB", 31, 18, ftParadoxOle},
    {"BLOB", 31, 18, ftTypedBinary},
    {"BLOB", 31, 18, ftDBaseOle},
    {"BLOB", 31, 18, ftOraBlob},
    {"BLOB", 31, 18, ftOraClob},
    {"GRAPHIC", 32, 18, ftGraphic},
    {"MEMO", 33, 19, ftMemo},
    {"CLOB", 33, 19, ftMemo},
    {"FORMATTEDMEMO", 34, 19, ftFmtMemo},
    {"WIDEMEMO", 35, 20, ftBlob},
    {"WIDECLOB", 35, 20, ftBlob},
    {"GUID", 36, 1, ftGuid},
}};

// The returned pointer refers to a row of the constant table, so it stays valid for the whole run.
// Callers must test it for null before reading a field.
template <typename Pred>
const TSQLFieldType* FindRow(Pred pred) {
    for (const auto& row : kTable)
        if (pred(row)) return &row;
    return nullptr;
}

} // namespace

std::span<const TSQLFieldType> SQLFieldTypes() { return kTable; }

// An advanced code may fill several rows, but these agree on the base type: all six BLOB rows with
// code 31 give 18.
uint8_t AdvancedTypeToBaseType(uint8_t advanced) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.AdvancedType == advanced; });
    return row ? row->BaseType : 0;
}

// Not an exact inverse of AdvancedTypeToBaseType: AUTOINC (12) maps to base 7, but base 7 maps
// back to INTEGER (7), whose row comes first.
uint8_t BaseTypeToAdvancedType(uint8_t base) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.BaseType == base; });
    return row ? row->AdvancedType : 0;
}

uint8_t FieldTypeToAdvancedType(platform::TFieldType ft) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.FieldType == ft; });
    // Unlike the other lookups, a miss raises here instead of returning 0, so callers never
    // receive an unknown code.
    if (!row)
        throw EZODException::CreateFmt(kErrUnknownFieldType, "Unknown DataType: '%s'",
                                       std::to_string(static_cast<int>(ft)));
    return row->AdvancedType;
}

// For code 21 the ftFloat row precedes the ftBCD row, so ftFloat is returned; the ftBCD row
// matters only when searching by field type.
platform::TFieldType AdvancedTypeToFieldType(uint8_t advanced) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.AdvancedType == advanced; });
    return row ? row->FieldType : platform::ftUnknown;
}

// The first spelling wins among synonyms: code 23 gives "LOGICAL", not "BOOLEAN". The view refers
// to a string literal and needs no owner.
std::string_view GetAdvancedTypeName(uint8_t advanced) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.AdvancedType == advanced; });
    return row ? row->SQLName : "Unknown";
}

// Base types have no names of their own, so this borrows the SQL name of the first row stored that
// way, such as "CHAR" for 1, which GUID also uses.
std::string_view GetBaseTypeName(uint8_t base) {
    const auto* row = FindRow([&](const TSQLFieldType& r) { return r.BaseType == base; });
    return row ? row->SQLName : "Unknown";
}

int32_t GetDataBufferSize(uint8_t base, int32_t size) {
    switch (base) {
    // Only the text and byte types depend on size; a bdtChar of 20 takes 21 bytes. The fixed-width
    // cases below ignore it.
    case bdtChar:
    case bdtString:
    case bdtBytes:
    case bdtVarBytes: return size + 1;
    // The extra unit is added before doubling, which leaves room for a two-byte terminator: size
    // 10 gives 22 bytes.
    case bdtWideChar:
    case bdtWideString: return (size + 1) * 2;
    case bdtShortInt:
    case bdtByte: return 1;
    case bdtSmallInt:
    case bdtWord:
    case bdtLogical: return 2;
    case bdtInteger:
    case bdtCardinal:
    case bdtSingle:
    case bdtDate:
    case bdtTime: return 4;
    case bdtLargeInt:
    case bdtFloat:
    case bdtDateTime:
    case bdtCurrency: return 8;
    case bdtExtended:
    case bdtBlob:
    case bdtMemo:
    case bdtWideMemo: return 10;
    default: throw EZODException::CreateFmt(kErrUnknownBaseType, "Unknown DataType: '%s'", GetBaseTypeName(base));
    }
}

} // namespace zod

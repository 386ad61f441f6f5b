// Type compatibility and value comparison (see value_compare.h).
#include "engine/foundation/types/value_compare.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/engine_date_time.h"
#include "engine/foundation/types/types_errors.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_conversion.h"
#include "engine/foundation/types/zod_variant.h"
#include "platform/text/collation.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zod {
namespace {

// Common type for arithmetic; rows are the first operand, columns the
// second, both base types 1..24.
constexpr uint8_t kArithmetic[24][24] = {
    { 1,  2,  3,  4,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  0,  1,  2,  1,  1,  0,  0}, // 1 CHAR
    { 2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  0,  2,  2,  2,  2,  0,  0}, // 2 WIDECHAR
    { 3,  2,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  0,  3,  4,  3,  3,  0,  0}, // 3 STRING
    { 4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  0,  4,  4,  4,  4,  0,  0}, // 4 WIDESTRING
    { 1,  2,  3,  4,  5,  6,  7,  8,  6, 10, 11, 12, 13, 14, 15, 16, 17,  0,  0,  0,  5, 22,  0,  0}, // 5 SHORTINT
    { 1,  2,  3,  4,  6,  6,  7,  8,  6, 10, 11, 12, 13, 14, 15, 16, 17,  0,  0,  0,  6, 22,  0,  0}, // 6 SMALLINT
    { 1,  2,  3,  4,  7,  7,  7,  8,  7,  7,  8, 12, 13, 14, 15, 16, 17,  0,  0,  0,  7, 22,  0,  0}, // 7 INTEGER
    { 1,  2,  3,  4,  8,  8,  8,  8,  8,  8,  8, 12, 13, 14, 15, 16, 17,  0,  0,  0,  8, 22,  0,  0}, // 8 LARGEINT
    { 1,  2,  3,  4,  6,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 16, 17,  0,  0,  0,  9, 22,  0,  0}, // 9 BYTE
    { 1,  2,  3,  4,  7,  7,  7,  8, 10, 10, 11, 12, 13, 14, 15, 16, 17,  0,  0,  0, 10, 22,  0,  0}, // 10 WORD
    { 1,  2,  3,  4,  8,  8,  8,  8, 11, 11, 11, 12, 13, 14, 15, 16, 17,  0,  0,  0, 11, 22,  0,  0}, // 11 CARDINAL
    { 1,  2,  3,  4, 12, 12, 12, 12, 12, 12, 12, 12, 13, 14, 15, 16, 17,  0,  0,  0, 12, 22,  0,  0}, // 12 SINGLE
    { 1,  2,  3,  4, 13, 13, 13, 13, 13, 13, 13, 13, 13, 14, 15, 16, 17,  0,  0,  0, 13, 22,  0,  0}, // 13 FLOAT
    { 1,  2,  3,  4, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 15, 16, 17,  0,  0,  0, 14, 22,  0,  0}, // 14 EXTENDED
    { 1,  2,  3,  4, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 17, 17,  0,  0,  0,  0,  0,  0,  0}, // 15 DATE
    { 1,  2,  3,  4, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 17, 16, 17,  0,  0,  0,  0,  0,  0,  0}, // 16 TIME
    { 1,  2,  3,  4, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17,  0,  0,  0,  0,  0,  0,  0}, // 17 DATETIME
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 18 BLOB
    { 1,  2,  3,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  2,  0,  0,  0,  0}, // 19 MEMO
    { 2,  2,  4,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2,  0,  0,  0,  0}, // 20 WIDEMEMO
    { 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14,  0,  0,  0,  0,  0,  0, 21,  0,  0,  0}, // 21 LOGICAL
    { 1,  2,  3,  4, 22, 22, 22, 22, 22, 22, 22, 12, 13, 14,  0,  0,  0,  0,  0,  0,  0, 22,  0,  0}, // 22 CURRENCY
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 23 BYTES
    { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}, // 24 VARBYTES
};

// Needs only operator< on T, so it serves signed, unsigned and bool operands alike. Both arguments
// must have the same type, which keeps a signed value from being compared as unsigned.
template <typename T>
int Order(T a, T b) {
    return a < b ? crLess : (b < a ? crGreater : crEqual);
}

// SINGLE and FLOAT values widen to long double without loss, so this one function orders all the
// floating-point types and CURRENCY.
int OrderFloat(long double a, long double b) {
    if (a < b) return crLess;
    if (a > b) return crGreater;
    return crEqual; // equal, or unordered (NaN)
}


// Only the sign of the collation's answer counts. It has to be mapped because the result codes are
// not signed: crLess is 1 and crGreater is 2.
int FromCollation(int c) { return c < 0 ? crLess : (c > 0 ? crGreater : crEqual); }

// The length of ANSI text up to its terminator, within `size` bytes when
// size >= 0 (memchr rather than a byte loop: this runs for both operands of
// every text comparison).
size_t AnsiLength(const uint8_t* p, int32_t size) {
    // Without a size the terminator is the only bound, so the text must have one.
    if (size < 0) return std::strlen(reinterpret_cast<const char*>(p));
    const void* end = std::memchr(p, 0, static_cast<size_t>(size));
    // A text that fills its column has no terminator, and the column size is then its length.
    return end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - p) : static_cast<size_t>(size);
}

// Identical texts are equal at every level of the collation (and texts
// equal case-sensitively are identical), so the byte compare settles the
// common equal case without weighing characters.
int CompareAnsiText(std::string_view a, std::string_view b, bool caseInsensitive) {
    // The size test comes first so that memcmp reads no more than either text holds. Texts of
    // different length go to the collation, which alone decides their order.
    if (a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0)) return crEqual;
    return FromCollation(platform::CompareAnsi(a, b, caseInsensitive));
}

// The prefix limit only shortens. With partial 3, "Smithson" becomes "Smi", while "Sm" stays as it
// is.
std::string_view AnsiView(const uint8_t* p, int32_t size, int32_t partial) {
    size_t n = AnsiLength(p, size);
    if (partial >= 0) n = std::min<size_t>(n, static_cast<size_t>(partial));
    return {reinterpret_cast<const char*>(p), n};
}

// The limit counts characters, not bytes. The returned view is read as char16_t, so callers must
// have checked the alignment of p first.
std::u16string_view WideView(const uint8_t* p, int32_t size, int32_t partial) {
    size_t n = WideTextLength(p, size);
    if (partial >= 0) n = std::min<size_t>(n, static_cast<size_t>(partial));
    // Wide buffers may be unaligned; the comparison reads them as char16_t,
    // so compare through an aligned view when needed.
    return {reinterpret_cast<const char16_t*>(p), n};
}

// Both buffers must be non-null and already of this type. The sizes, the prefix length and the
// case option matter only to the text-like cases at the top; the fixed-size cases read as many
// bytes as their type has.
int CompareSameType(const uint8_t* l, const uint8_t* r, uint8_t type, bool caseInsensitive, int32_t partial,
                    int32_t lsize, int32_t rsize) {
    switch (type) {
    case bdtChar:
    case bdtString:
    case bdtBytes:
        return CompareAnsiText(AnsiView(l, lsize, partial), AnsiView(r, rsize, partial), caseInsensitive);
    case bdtWideChar:
    case bdtWideString: {
        // Both sides must be aligned to be compared in place; one odd address sends both through
        // the copies below.
        if (reinterpret_cast<uintptr_t>(l) % alignof(char16_t) == 0 && reinterpret_cast<uintptr_t>(r) % alignof(char16_t) == 0)
            return FromCollation(platform::CompareWide(WideView(l, lsize, partial), WideView(r, rsize, partial), caseInsensitive));
        // memcpy has no alignment needs, so the strings become aligned copies of the two texts,
        // each bounded by its own size.
        std::u16string a(WideTextLength(l, lsize), u'\0'), b(WideTextLength(r, rsize), u'\0');
        std::memcpy(a.data(), l, a.size() * 2);
        std::memcpy(b.data(), r, b.size() * 2);
        // The same cut as in WideView, so that the result doesn't depend on where the buffers
        // happen to lie in memory.
        if (partial >= 0) {
            a.resize(std::min<size_t>(a.size(), static_cast<size_t>(partial)));
            b.resize(std::min<size_t>(b.size(), static_cast<size_t>(partial)));
        }
        return FromCollation(platform::CompareWide(a, b, caseInsensitive));
    }
    case bdtShortInt: return Order(LoadValue<int8_t>(l), LoadValue<int8_t>(r));
    case bdtSmallInt: return Order(LoadValue<int16_t>(l), LoadValue<int16_t>(r));
    case bdtInteger:
    case bdtDate:
    case bdtTime: return Order(LoadValue<int32_t>(l), LoadValue<int32_t>(r));
    case bdtLargeInt: return Order(LoadValue<int64_t>(l), LoadValue<int64_t>(r));
    case bdtByte: return Order(LoadValue<uint8_t>(l), LoadValue<uint8_t>(r));
    case bdtWord: return Order(LoadValue<uint16_t>(l), LoadValue<uint16_t>(r));
    // Signedness decides the order here: the bytes FF FF FF FF are 4294967295 as CARDINAL, but -1
    // in the INTEGER case above.
    case bdtCardinal: return Order(LoadValue<uint32_t>(l), LoadValue<uint32_t>(r));
    // The day number is in the first four bytes and the time in the next four. Different days
    // settle the order without looking at the time.
    case bdtDateTime: {
        const int c = Order(LoadValue<int32_t>(l), LoadValue<int32_t>(r));
        // Before 1899-12-30 the stored time carries the day count's sign
        // (1800-01-01 01:00 is -3600000): compare the times of day.
        if (c != crEqual) return c;
        // For two values on the same early day, -3600000 (01:00) and -7200000 (02:00) compare as
        // 3600000 and 7200000, so 01:00 comes first. The raw numbers would give the reverse.
        return Order(EngineTimeOfDay(LoadValue<int32_t>(l + 4)), EngineTimeOfDay(LoadValue<int32_t>(r + 4)));
    }
    case bdtSingle: return OrderFloat(LoadValue<float>(l), LoadValue<float>(r));
    case bdtFloat:
    case bdtCurrency: return OrderFloat(LoadValue<double>(l), LoadValue<double>(r));
    case bdtExtended: return OrderFloat(LoadExtended(l), LoadExtended(r));
    // Reduced to bool first, so any nonzero value counts as true: 1 and 0xFFFF are equal, and
    // false sorts before true.
    case bdtLogical: return Order(LoadValue<uint16_t>(l) != 0, LoadValue<uint16_t>(r) != 0);
    // Types with no ordering end here, even when both operands have the same type, because
    // CompareValueBuffers passes equal types on without consulting the table.
    default: throw EZODException::CreateFmt(kErrCompareUnknownType, "Unknown DataType: '%s'", GetBaseTypeName(type));
    }
}

} // namespace

uint8_t GetTypeCompatibility(uint8_t first, uint8_t second, bool forComparison) {
    // This check must come before the lookup, which subtracts 1 from each type: type 0 would index
    // before the table. The table has 24 rows and columns, so kMaxBaseType must not grow past 24
    // without extending it.
    if (first < 1 || first > kMaxBaseType || second < 1 || second > kMaxBaseType) return 0;
    if (forComparison) {
        // The table alone would choose the text type here: STRING with DATE gives STRING. For a
        // comparison the date type wins on either side, so the order is by calendar and not by
        // characters.
        if (IsStringBaseType(first) && IsDateTimeBaseType(second)) return second;
        if (IsDateTimeBaseType(first) && IsStringBaseType(second)) return first;
    }
    // The order of the operands matters: CHAR with STRING gives CHAR, STRING with CHAR gives
    // STRING. The result may also be a type that neither operand has, as INTEGER with CARDINAL
    // gives LARGEINT.
    return kArithmetic[first - 1][second - 1];
}

// The decision is made on base types, and the advanced type is then recovered from the operand
// that already has the common base type.
uint8_t GetResultDataType(uint8_t firstAdvanced, uint8_t secondAdvanced, bool forComparison) {
    const uint8_t firstBase = AdvancedTypeToBaseType(firstAdvanced);
    const uint8_t secondBase = AdvancedTypeToBaseType(secondAdvanced);
    const uint8_t common = GetTypeCompatibility(firstBase, secondBase, forComparison);
    if (common == 0) return 0;
    // Tested before the second operand, so when both have the common base type the first one's
    // advanced type is kept.
    if (common == firstBase) return firstAdvanced;
    if (common == secondBase) return secondAdvanced;
    // Reached when both operands change type, as SHORTINT with BYTE, whose common type is
    // SMALLINT.
    return BaseTypeToAdvancedType(common);
}

int CompareValueBuffers(const void* leftData, const void* rightData, uint8_t leftType, uint8_t rightType,
                        bool caseInsensitive, int32_t partialLength, bool leftIsNull, bool rightIsNull,
                        int32_t leftSize, int32_t rightSize) {
    // NULLs are settled before any pointer or type is looked at, so an operand flagged NULL may
    // come without a buffer, and a NULL never raises a type error.
    if (leftIsNull || rightIsNull) {
        if (leftIsNull && rightIsNull) return crBothNull;
        return leftIsNull ? crLeftNull : crRightNull;
    }
    const auto* l = static_cast<const uint8_t*>(leftData);
    const auto* r = static_cast<const uint8_t*>(rightData);
    // Equal types need no conversion. The two memo types are left out because CompareSameType has
    // no case for them; the table turns a pair of MEMO values into CHAR and a pair of WIDEMEMO
    // values into WIDECHAR.
    if (leftType == rightType && leftType != bdtMemo && leftType != bdtWideMemo) {
        if (!l || !r) throw EZODException(kErrCompareNull, "Value is Null");
        return CompareSameType(l, r, leftType, caseInsensitive, partialLength, leftSize, rightSize);
    }
    // Asked with the comparison rules, so text that meets a date or time is converted to that
    // type, and text that can't be read as one raises a conversion error.
    const uint8_t common = GetTypeCompatibility(leftType, rightType, true);
    if (common == 0)
        throw EZODException::CreateFmt(kErrCompareIncompatible, "Cannot compare Incompatible DataTypes: '%s' and '%s'",
                                       GetBaseTypeName(leftType), GetBaseTypeName(rightType));
    // These own the converted copies. l and r may point into them, so they have to live until the
    // comparison at the end has returned.
    ZODBuffer leftHolder, rightHolder;
    if (l && leftType != common) {
        // leftSize is both input and output. The source size is passed by value, so it is read
        // before being overwritten; afterwards leftSize describes the converted buffer, which is
        // what the final comparison needs.
        leftHolder = ConvertValueBuffer(l, leftSize, leftType, leftSize, common);
        l = leftHolder.get();
    }
    // Handled apart from the left side, since both may need converting: SHORTINT against BYTE
    // turns each into SMALLINT.
    if (r && rightType != common) {
        rightHolder = ConvertValueBuffer(r, rightSize, rightType, rightSize, common);
        r = rightHolder.get();
    }
    // Missing buffers skip the conversions above and are reported here, so incompatible types are
    // reported ahead of a missing buffer.
    if (!l || !r) throw EZODException(kErrCompareNull, "Value is Null");
    return CompareSameType(l, r, common, caseInsensitive, partialLength, leftSize, rightSize);
}

// Folds the result codes into the sign form that ordered searches use. Errors from the comparison
// pass through, so a caller must be ready for exceptions as well as for the three results.
int CompareKeyValues(const void* leftData, const void* rightData, uint8_t leftType, uint8_t rightType,
                     bool caseInsensitive, int32_t partialLength, bool leftIsNull, bool rightIsNull,
                     int32_t leftSize, int32_t rightSize) {
    switch (CompareValueBuffers(leftData, rightData, leftType, rightType, caseInsensitive, partialLength, leftIsNull,
                                rightIsNull, leftSize, rightSize)) {
    case crLess:
    case crLeftNull: return -1;
    case crGreater:
    case crRightNull: return 1;
    // Covers crEqual and crBothNull: two NULL keys count as the same key.
    default: return 0;
    }
}

// The prefix length comes from the other value alone, so the two sides are not interchangeable.
// With a length of 3 from "Smi", "Smithson" compares equal to it; the other way round the limit is
// 8 and "Smi" stays the shorter text.
int TZODVariant::Compare(const TZODVariant& other, bool rawCodes, bool usePartialLength, bool caseInsensitive) const {
    const int code = CompareValueBuffers(data_, other.data_, dataType_, other.dataType_, caseInsensitive,
                                         usePartialLength ? other.GetStringLength() : -1, IsNull(), other.IsNull(),
                                         dataSize_, other.dataSize_);
    // Raw codes let the caller tell a NULL operand from an ordinary difference. Otherwise the
    // switch below sorts NULL before every value and makes two NULLs equal.
    if (rawCodes) return code;
    switch (code) {
    case crLeftNull: return crLess;
    case crRightNull: return crGreater;
    case crBothNull: return crEqual;
    default: return code;
    }
}

} // namespace zod

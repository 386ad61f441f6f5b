// Common types of operand pairs and the comparison of values across types,
// with NULLs, collation, case and prefix options.
#include "engine/foundation/types/value_compare.h"

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

namespace zod {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

TZODVariant Int(int32_t v) {
    TZODVariant x(bdtInteger);
    x.SetAsInteger(v);
    return x;
}
TZODVariant Str(const char* v, uint8_t type = bdtString) {
    TZODVariant x(type);
    x.SetAsString(v);
    return x;
}

TEST(TypeCompatibility, AsymmetricPairsFollowOperandOrder) {
    struct Case {
        uint8_t first, second, arithmetic, comparison;
    } cases[] = {
        {bdtShortInt, bdtWord, bdtWord, bdtWord},       {bdtWord, bdtShortInt, bdtInteger, bdtInteger},
        {bdtSmallInt, bdtWord, bdtWord, bdtWord},       {bdtWord, bdtSmallInt, bdtInteger, bdtInteger},
        {bdtShortInt, bdtCardinal, bdtCardinal, bdtCardinal}, {bdtCardinal, bdtShortInt, bdtLargeInt, bdtLargeInt},
        {bdtSingle, bdtCurrency, bdtCurrency, bdtCurrency}, {bdtCurrency, bdtSingle, bdtSingle, bdtSingle},
        {bdtFloat, bdtCurrency, bdtCurrency, bdtCurrency}, {bdtCurrency, bdtExtended, bdtExtended, bdtExtended},
        {bdtString, bdtDate, bdtString, bdtDate},       {bdtDate, bdtString, bdtString, bdtDate},
        {bdtWideChar, bdtDateTime, bdtWideChar, bdtDateTime}, {bdtTime, bdtChar, bdtChar, bdtTime},
        {bdtString, bdtInteger, bdtString, bdtString},  {bdtDate, bdtTime, bdtDateTime, bdtDateTime},
        {bdtString, bdtWideMemo, bdtWideString, bdtWideString}, {bdtMemo, bdtMemo, bdtChar, bdtChar},
        {bdtLogical, bdtInteger, bdtInteger, bdtInteger}, {bdtLogical, bdtDate, 0, 0},
        {bdtBlob, bdtBlob, 0, 0},                       {bdtBytes, bdtBytes, 0, 0},
        {0, bdtInteger, 0, 0},                          {bdtInteger, 25, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetTypeCompatibility(c.first, c.second, false), c.arithmetic) << int(c.first) << "," << int(c.second);
        EXPECT_EQ(GetTypeCompatibility(c.first, c.second, true), c.comparison) << int(c.first) << "," << int(c.second);
    }
}

TEST(TypeCompatibility, ResultTypeKeepsAnOperandsAdvancedType) {
    EXPECT_EQ(GetResultDataType(adtAutoInc, adtSmallInt, false), adtAutoInc);   // INTEGER base is the first's
    EXPECT_EQ(GetResultDataType(adtSmallInt, adtTimeStamp, false), adtTimeStamp); // DATETIME base is the second's
    EXPECT_EQ(GetResultDataType(adtWord, adtShortInt, false), adtInteger);       // neither: first row of INTEGER
    EXPECT_EQ(GetResultDataType(adtGuid, adtDate, true), adtDate);
    EXPECT_EQ(GetResultDataType(adtBlob, adtInteger, false), 0);
}

TEST(CompareValues, NullsSortFirst) {
    TZODVariant null(bdtInteger);
    const TZODVariant five = Int(5);
    EXPECT_EQ(null.Compare(five, true, false, false), crLeftNull);
    EXPECT_EQ(null.Compare(five, false, false, false), crLess);
    EXPECT_EQ(five.Compare(null, true, false, false), crRightNull);
    EXPECT_EQ(five.Compare(null, false, false, false), crGreater);
    EXPECT_EQ(null.Compare(null, true, false, false), crBothNull);
    EXPECT_EQ(null.Compare(null, false, false, false), crEqual);
    // A NULL is never converted, even to an incompatible type.
    TZODVariant blob(bdtBlob);
    EXPECT_EQ(blob.Compare(five, true, false, false), crLeftNull);
}

TEST(CompareValues, AcrossTypes) {
    struct Case {
        TZODVariant left;
        TZODVariant right;
        int expected;
    };
    TZODVariant date(bdtDate);
    date.SetAsDate(738900);
    TZODVariant dateLater(bdtDate);
    dateLater.SetAsDate(738901);
    TZODVariant b(bdtByte);
    b.SetAsByte(200);
    TZODVariant sh(bdtShortInt);
    sh.SetAsShortInt(-1);
    TZODVariant f(bdtFloat);
    f.SetAsDouble(2.5);
    TZODVariant cur(bdtCurrency);
    cur.SetAsCurrency(2.5);
    TZODVariant t(bdtLogical);
    t.SetAsBoolean(true);
    TZODVariant t2(bdtLogical);
    t2.SetBuffer("\x01\x00", 2, true, bdtLogical);
    TZODVariant fls(bdtLogical);
    fls.SetAsBoolean(false);
    TZODVariant dt(bdtDateTime);
    dt.SetAsDateTime({738900, 1});
    std::vector<Case> cases;
    cases.push_back({Str("10"), Int(9), crLess});        // compared as text: "10" < "9"
    cases.push_back({Int(9), Int(10), crLess});
    cases.push_back({Str("2024-01-15"), std::move(date), crEqual});
    cases.push_back({Str("2024-01-15"), std::move(dateLater), crLess});
    cases.push_back({std::move(b), std::move(sh), crGreater}); // SMALLINT 200 > -1
    cases.push_back({std::move(f), std::move(cur), crEqual});
    cases.push_back({std::move(t), std::move(t2), crEqual}); // true is true whatever the bits
    cases.push_back({std::move(fls), Int(0), crEqual});
    cases.push_back({Str("abc"), Str("ABC"), crLess});     // lower case first
    cases.push_back({Str("abc"), Str("abd"), crLess});
    cases.push_back({Str("b"), Str("B", bdtChar), crLess});
    cases.push_back({std::move(dt), Int(738900), crGreater});
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].left.Compare(cases[i].right, true, false, false), cases[i].expected) << "case " << i;
}

TEST(CompareValues, CaseAndPrefixOptions) {
    EXPECT_EQ(Str("ABCD").Compare(Str("ab"), true, true, true), crEqual);
    EXPECT_EQ(Str("ABCD").Compare(Str("ab"), true, true, false), crGreater);
    EXPECT_EQ(Str("ABCD").Compare(Str("ab"), true, false, true), crGreater);
    EXPECT_EQ(Str("abc").Compare(Str("ABC"), true, false, true), crEqual);
    TZODVariant w(bdtWideString);
    w.SetAsWideString(u"ABCD");
    TZODVariant w2(bdtWideString);
    w2.SetAsWideString(u"ab");
    EXPECT_EQ(w.Compare(w2, true, true, true), crEqual);
    EXPECT_EQ(w.Compare(Str("abcd"), true, false, true), crEqual);
}

TEST(CompareValues, Errors) {
    TZODVariant blob(bdtBlob);
    blob.SetBuffer("x", 2, true, bdtBlob);
    EXPECT_EQ(EngineErrorMessage([&] { blob.Compare(Int(1), true, false, false); }),
              "Cannot compare Incompatible DataTypes: 'BLOB' and 'INTEGER' - Native error: 30044");
    EXPECT_EQ(EngineErrorMessage([&] { blob.Compare(blob, true, false, false); }),
              "Unknown DataType: 'BLOB' - Native error: 30047");
    EXPECT_EQ(EngineErrorCode([&] { Str("not a date").Compare([] {
                  TZODVariant d(bdtDate);
                  d.SetAsDate(1);
                  return d;
              }(), true, false, false); }),
              30051);
    uint8_t one = 1;
    EXPECT_EQ(EngineErrorCode([&] { CompareValueBuffers(&one, nullptr, bdtByte, bdtByte, false, -1, false, false); }),
              30140);
}

TEST(CompareValues, KeyValuesFoldToSigns) {
    const int32_t a = 1, b = 2;
    EXPECT_EQ(CompareKeyValues(&a, &b, bdtInteger, bdtInteger, false, -1, false, false), -1);
    EXPECT_EQ(CompareKeyValues(&b, &a, bdtInteger, bdtInteger, false, -1, false, false), 1);
    EXPECT_EQ(CompareKeyValues(&a, &a, bdtInteger, bdtInteger, false, -1, false, false), 0);
    EXPECT_EQ(CompareKeyValues(nullptr, &a, bdtInteger, bdtInteger, false, -1, true, false), -1);
    EXPECT_EQ(CompareKeyValues(&a, nullptr, bdtInteger, bdtInteger, false, -1, false, true), 1);
    EXPECT_EQ(CompareKeyValues(nullptr, nullptr, bdtInteger, bdtInteger, false, -1, true, true), 0);
}

} // namespace
} // namespace zod

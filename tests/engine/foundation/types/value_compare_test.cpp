// Common types of operand pairs and the comparison of values across types,
// with NULLs, collation, case and prefix options.
#include "engine/foundation/types/value_compare.h"

#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/engine_date_time.h"
#include "engine/foundation/types/zod_variant.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod {
namespace value_compare_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

TZODVariant Int(int32_t v) {
    TZODVariant x(bdtInteger);
    x.SetAsInteger(v);
    return x;
}
// The type is fixed at construction and the setter fills a value of that type, so Str("B",
// bdtChar) gives a CHAR operand, while the default gives a STRING one.
TZODVariant Str(const char* v, uint8_t type = bdtString) {
    TZODVariant x(type);
    x.SetAsString(v);
    return x;
}

// Each row is looked up twice, with the last argument false for the arithmetic type and true for
// the comparison type. Swapping the operands may change the answer: SHORTINT with WORD gives WORD,
// WORD with SHORTINT gives INTEGER. Text with a date stays text in arithmetic but becomes the date
// type in a comparison, whichever side it is on.
TEST(TypeCompatibility, AsymmetricPairsFollowOperandOrder) {
    struct Case {
        // A result of 0 means the pair has no common type.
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
        // The casts to int make a failure print type numbers; a streamed uint8_t would come out as
        // a character.
        EXPECT_EQ(GetTypeCompatibility(c.first, c.second, false), c.arithmetic) << int(c.first) << "," << int(c.second);
        EXPECT_EQ(GetTypeCompatibility(c.first, c.second, true), c.comparison) << int(c.first) << "," << int(c.second);
    }
}

// The base types of both operands give a common base type first, as in the table above, and that
// is then mapped back to an advanced type. An operand whose own base matches passes its advanced
// type on, so AUTOINC survives next to SMALLINT.
TEST(TypeCompatibility, ResultTypeKeepsAnOperandsAdvancedType) {
    EXPECT_EQ(GetResultDataType(adtAutoInc, adtSmallInt, false), adtAutoInc);   // INTEGER base is the first's
    EXPECT_EQ(GetResultDataType(adtSmallInt, adtTimeStamp, false), adtTimeStamp); // DATETIME base is the second's
    EXPECT_EQ(GetResultDataType(adtWord, adtShortInt, false), adtInteger);       // neither: first row of INTEGER
    EXPECT_EQ(GetResultDataType(adtGuid, adtDate, true), adtDate);
    // No common base type gives 0 here too, not an error.
    EXPECT_EQ(GetResultDataType(adtBlob, adtInteger, false), 0);
}

// The second argument chooses how a NULL is reported: true gives the separate NULL codes, false
// folds them into an order in which NULL is less than a value and equal to another NULL.
TEST(CompareValues, NullsSortFirst) {
    // A variant built with a type and not yet set is NULL.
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
    // The same pair of types with a value in the BLOB raises an error in the Errors test below, so
    // the NULL has to be settled before a common type is looked for.
    EXPECT_EQ(blob.Compare(five, true, false, false), crLeftNull);
}

TEST(CompareValues, AcrossTypes) {
    struct Case {
        TZODVariant left;
        TZODVariant right;
        int expected;
    };
    TZODVariant date(bdtDate);
    // Days count from 0001-01-01 as day 1, which makes 738900 the day 2024-01-15 used as text in
    // the cases below.
    date.SetAsDate(738900);
    TZODVariant dateLater(bdtDate);
    dateLater.SetAsDate(738901);
    // 200 and -1 need a type that holds both. Read as a signed byte, 200 would be -56, and read as
    // an unsigned byte, -1 would be 255; either way the order would turn round.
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
    // Writes the two stored bytes directly instead of going through SetAsBoolean, so the test
    // controls the bit pattern of this true value.
    t2.SetBuffer("\x01\x00", 2, true, bdtLogical);
    TZODVariant fls(bdtLogical);
    fls.SetAsBoolean(false);
    TZODVariant dt(bdtDateTime);
    // The day equals the integer it is compared with below, so only the time part of 1 can make
    // this value the greater one.
    dt.SetAsDateTime({738900, 1});
    std::vector<Case> cases;
    cases.push_back({Str("10"), Int(9), crLess});        // compared as text: "10" < "9"
    cases.push_back({Int(9), Int(10), crLess});
    // The text is converted to a date because the comparison type of STRING and DATE is DATE.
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

// The third argument lets the right operand match as a prefix of the left, the fourth ignores
// case. "ABCD" against "ab" needs both: without the fourth, 'A' sorts after 'a'; without the
// third, the longer text is greater.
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
    // A wide operand and a narrow one are compared as text of a common type, so the options hold
    // across the two.
    EXPECT_EQ(w.Compare(Str("abcd"), true, false, true), crEqual);
}

TEST(CompareValues, Errors) {
    TZODVariant blob(bdtBlob);
    blob.SetBuffer("x", 2, true, bdtBlob);
    EXPECT_EQ(EngineErrorMessage([&] { blob.Compare(Int(1), true, false, false); }),
              "Cannot compare Incompatible DataTypes: 'BLOB' and 'INTEGER' - Native error: 30044");
    // Two BLOBs have no common type either, but equal types fail with a different error from a
    // mismatched pair.
    EXPECT_EQ(EngineErrorMessage([&] { blob.Compare(blob, true, false, false); }),
              "Unknown DataType: 'BLOB' - Native error: 30047");
    // The comparison type is DATE, so the text must convert, and a failed conversion raises an
    // error instead of falling back to a text comparison.
    EXPECT_EQ(EngineErrorCode([&] { Str("not a date").Compare([] {
                  TZODVariant d(bdtDate);
                  d.SetAsDate(1);
                  return d;
              }(), true, false, false); }),
              30051);
    uint8_t one = 1;
    // A null pointer whose NULL flag, one of the last two arguments, is false is an error, not a
    // NULL value.
    EXPECT_EQ(EngineErrorCode([&] { CompareValueBuffers(&one, nullptr, bdtByte, bdtByte, false, -1, false, false); }),
              30140);
}

// Key comparison returns -1, 0 or 1 in place of the cr codes. The last two arguments flag the left
// and right value as NULL, and NULL sorts first here as well.
TEST(CompareValues, KeyValuesFoldToSigns) {
    const int32_t a = 1, b = 2;
    EXPECT_EQ(CompareKeyValues(&a, &b, bdtInteger, bdtInteger, false, -1, false, false), -1);
    EXPECT_EQ(CompareKeyValues(&b, &a, bdtInteger, bdtInteger, false, -1, false, false), 1);
    EXPECT_EQ(CompareKeyValues(&a, &a, bdtInteger, bdtInteger, false, -1, false, false), 0);
    EXPECT_EQ(CompareKeyValues(nullptr, &a, bdtInteger, bdtInteger, false, -1, true, false), -1);
    EXPECT_EQ(CompareKeyValues(&a, nullptr, bdtInteger, bdtInteger, false, -1, false, true), 1);
    EXPECT_EQ(CompareKeyValues(nullptr, nullptr, bdtInteger, bdtInteger, false, -1, true, true), 0);
}

// Text that fills its column has no terminator inside it: with the column's
// size the comparison stops at the column's end instead of reading the
// bytes behind it (here a differing byte that must not count).
TEST(CompareValues, KeyValuesStopAtTheGivenSizes) {
    const uint8_t left[] = {'A', 'B', 'C', 'x'};
    const uint8_t right[] = {'A', 'B', 'C', 'y'};
    EXPECT_EQ(CompareKeyValues(left, right, bdtString, bdtString, false, -1, false, false, 3, 3), 0);
    // With size 4 the last byte belongs to the text, so 'x' against 'y' decides.
    EXPECT_EQ(CompareKeyValues(left, right, bdtString, bdtString, false, -1, false, false, 4, 4), -1);
    // A terminator inside the size still ends the text: this is "AB", which sorts before "ABC".
    const uint8_t shorter[] = {'A', 'B', 0, 'z'};
    EXPECT_EQ(CompareKeyValues(shorter, left, bdtString, bdtString, false, -1, false, false, 3, 3), -1);
    const char16_t wideLeft[] = {u'a', u'b', u'x'};
    const char16_t wideRight[] = {u'A', u'B', u'y'};
    // Sizes are in bytes, so 4 covers two char16_t units and leaves out the differing third. The
    // true after the types ignores case, which makes "ab" equal "AB".
    EXPECT_EQ(CompareKeyValues(wideLeft, wideRight, bdtWideString, bdtWideString, true, -1, false, false, 4, 4), 0);
}

// Date-times before 1899-12-30 are stored with a negative time (the
// platform's date-time counts those days negative and keeps the time as
// the fraction's magnitude), so 1800-01-01 01:00 compared greater than
// 1800-01-01 12:30. Every pair of instants in the list, before and after
// that day and across it, must compare and sort in time order, both as
// values and as index keys.
TEST(CompareValues, DateTimesFollowTimeOrderBeforeAndAfter1899) {
    struct Instant {
        int year, month, day, hour, minute;
    };
    // The expected results come from the positions alone, so the list must stay strictly ascending
    // without duplicates, and index 3 must stay 1800-01-01 01:00, which is used by number below.
    const std::vector<Instant> ascending = {
        {1, 1, 1, 0, 0},         {1, 1, 1, 23, 59},      {1800, 1, 1, 0, 0},   {1800, 1, 1, 1, 0},
        {1800, 1, 1, 12, 30},    {1800, 1, 1, 23, 59},   {1800, 1, 2, 0, 1},   {1899, 12, 29, 6, 0},
        {1899, 12, 29, 18, 0},   {1899, 12, 30, 0, 0},   {1899, 12, 30, 6, 0}, {1899, 12, 30, 18, 0},
        {1899, 12, 31, 1, 0},    {2000, 1, 1, 1, 0},     {2000, 1, 1, 12, 30}, {9999, 12, 31, 23, 59},
    };
    std::vector<TZODTimeStamp> stamps;
    for (const Instant& i : ascending) {
        // 1800-01-01 is day -36522, so 01:00 on it is about -36522.042. Adding the time instead
        // would give about -36521.958, which means 23:00 on the following day.
        const platform::TDateTime day = platform::EncodeDate(i.year, i.month, i.day);
        const platform::TDateTime time = platform::EncodeTime(i.hour, i.minute, 0, 0);
        // The platform's form: the time adds to the day count's magnitude.
        stamps.push_back(DateTimeToEngineTimeStamp(day < 0 ? day - time : day + time));
    }
    // Without a negative stored time the pairs below would no longer exercise this form, so the
    // test stops here.
    ASSERT_LT(stamps[3].Time, 0) << "1800-01-01 01:00 is stored with a negative time";
    // Runs through both orders of every pair and each instant against itself, so a comparison that
    // is right in only one direction fails.
    for (size_t a = 0; a < stamps.size(); ++a) {
        for (size_t b = 0; b < stamps.size(); ++b) {
            SCOPED_TRACE(::testing::Message() << "instants " << a << " and " << b);
            const int expected = a < b ? crLess : (a > b ? crGreater : crEqual);
            EXPECT_EQ(CompareValueBuffers(&stamps[a], &stamps[b], bdtDateTime, bdtDateTime, false, -1, false, false),
                      expected);
            EXPECT_EQ(CompareKeyValues(&stamps[a], &stamps[b], bdtDateTime, bdtDateTime, false, -1, false, false),
                      a < b ? -1 : (a > b ? 1 : 0));
        }
    }
    // The same instant written with a positive time compares equal.
    const TZODTimeStamp positive{stamps[3].Date, -stamps[3].Time};
    EXPECT_EQ(CompareValueBuffers(&positive, &stamps[3], bdtDateTime, bdtDateTime, false, -1, false, false), crEqual);
}

} // namespace
} // namespace value_compare_test
} // namespace zod

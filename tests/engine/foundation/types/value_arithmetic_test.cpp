// Arithmetic on typed values: common types, wrapping, NULLs, text
// concatenation, date parts with carry, and the errors.
#include "engine/foundation/types/zod_variant.h"

#include "engine/foundation/types/engine_date_time.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace zod {
namespace value_arithmetic_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Builds a value in two steps: the constructor fixes the data type and leaves the value NULL, then
// the setter fills it in. The setter has to suit `type`, since the helper does not check that they
// agree.
template <typename Setter>
TZODVariant Make(uint8_t type, Setter set) {
    TZODVariant v(type);
    set(v);
    return v;
}
TZODVariant Int(int32_t v) { return Make(bdtInteger, [&](TZODVariant& x) { x.SetAsInteger(v); }); }
TZODVariant Str(const char* v) { return Make(bdtString, [&](TZODVariant& x) { x.SetAsString(v); }); }
TZODVariant Logical(bool v) { return Make(bdtLogical, [&](TZODVariant& x) { x.SetAsBoolean(v); }); }
// Takes the stored pair as it is, day number and milliseconds, without bringing the sign of the
// time into line. Tests below rely on this to set up a start in the less usual form.
TZODVariant Stamp(int32_t d, int32_t t) { return Make(bdtDateTime, [&](TZODVariant& x) { x.SetAsDateTime({d, t}); }); }

enum class Op { Add, Mul, Div };

// The result replaces the left operand, and its data type may change with it: an Integer 3 plus a
// Float 0.5 leaves `a` as a Float.
void Apply(Op op, TZODVariant& a, const TZODVariant& b) {
    switch (op) {
    case Op::Add: a.Add(b); break;
    case Op::Mul: a.Multiply(b); break;
    case Op::Div: a.Divide(b); break;
    }
}

// Each row gives both operands, the common type expected and the result as text. 100 + 100 in
// ShortInt is 200, which wraps to 200 - 256 = -56, and 65536 * 65536 is 2^32, which leaves 0 in 32
// bits. Word with ShortInt moves to Integer, so 5 + -6 can be -1. Integer division drops the
// fraction towards zero: -7 / 2 is -3.
TEST(Arithmetic, IntegersWrapInTheirWidth) {
    struct Case {
        // Operands are stored as functions so that each case builds its own values when it runs,
        // inside the loop, rather than while the table is being set up.
        std::function<TZODVariant()> left;
        Op op;
        std::function<TZODVariant()> right;
        uint8_t resultType;
        const char* result;
    } cases[] = {
        {[] { return Int(2147483647); }, Op::Add, [] { return Int(1); }, bdtInteger, "-2147483648"},
        {[] { return Make(bdtShortInt, [](TZODVariant& v) { v.SetAsShortInt(100); }); }, Op::Add,
         [] { return Make(bdtShortInt, [](TZODVariant& v) { v.SetAsShortInt(100); }); }, bdtShortInt, "-56"},
        {[] { return Make(bdtLargeInt, [](TZODVariant& v) { v.SetAsLargeInt(INT64_MAX); }); }, Op::Add,
         [] { return Int(1); }, bdtLargeInt, "-9223372036854775808"},
        {[] { return Make(bdtCardinal, [](TZODVariant& v) { v.SetAsCardinal(4294967295u); }); }, Op::Add,
         [] { return Make(bdtByte, [](TZODVariant& v) { v.SetAsByte(2); }); }, bdtCardinal, "1"},
        {[] { return Int(65536); }, Op::Mul, [] { return Int(65536); }, bdtInteger, "0"},
        {[] { return Int(7); }, Op::Div, [] { return Int(2); }, bdtInteger, "3"},
        {[] { return Int(-7); }, Op::Div, [] { return Int(2); }, bdtInteger, "-3"},
        {[] { return Make(bdtCardinal, [](TZODVariant& v) { v.SetAsCardinal(4000000000u); }); }, Op::Div,
         [] { return Make(bdtByte, [](TZODVariant& v) { v.SetAsByte(2); }); }, bdtCardinal, "2000000000"},
        {[] { return Make(bdtWord, [](TZODVariant& v) { v.SetAsWord(5); }); }, Op::Add,
         [] { return Make(bdtShortInt, [](TZODVariant& v) { v.SetAsShortInt(-6); }); }, bdtInteger, "-1"},
        {[] { return Int(3); }, Op::Add, [] { return Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(0.5); }); },
         bdtFloat, "3.5"},
        {[] { return Make(bdtCurrency, [](TZODVariant& v) { v.SetAsCurrency(0.1); }); }, Op::Add,
         [] { return Make(bdtCurrency, [](TZODVariant& v) { v.SetAsCurrency(0.2); }); }, bdtCurrency, "0.3"},
        {[] { return Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(1); }); }, Op::Div,
         [] { return Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(4); }); }, bdtFloat, "0.25"},
        {[] { return Str("ab"); }, Op::Add, [] { return Int(12); }, bdtString, "ab12"},
        {[] { return Int(12); }, Op::Add, [] { return Str("ab"); }, bdtString, "12ab"},
        {[] { return Logical(false); }, Op::Mul, [] { return Logical(true); }, bdtLogical, "True"},
        {[] { return Logical(false); }, Op::Add, [] { return Logical(true); }, bdtLogical, "True"},
        {[] { return Logical(false); }, Op::Add, [] { return Logical(false); }, bdtLogical, "False"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TZODVariant a = cases[i].left();
        const TZODVariant b = cases[i].right();
        Apply(cases[i].op, a, b);
        EXPECT_EQ(a.DataType(), cases[i].resultType) << "case " << i;
        // Comparing as text lets one column serve every result type. The type needs its own check
        // above, since "3" could come from several of them.
        EXPECT_EQ(a.GetAsString(), cases[i].result) << "case " << i;
    }
}

// Dates and times are combined part by part, then whole days move from the milliseconds to the day
// number. Here 50000000 + 50000000 is 100000000 ms, one day of 86400000 and 13600000 left over, so
// the day is 10 + 1 + 1 = 12.
TEST(Arithmetic, DatePartsCarry) {
    TZODVariant a = Stamp(10, 50000000);
    a.Add(Stamp(1, 50000000));
    // Day number 12 lies before 1899-12-30: its time is stored negative.
    EXPECT_EQ(a.GetAsDateTime(), (TZODTimeStamp{12, -13600000}));
    TZODVariant m = Stamp(2, 50000000);
    // Days multiply with days and milliseconds with milliseconds: 2 * 3 is 6, and 50000000 * 2
    // carries one day, giving 7. The product keeps its time positive, unlike the sum above.
    m.Multiply(Stamp(3, 2));
    EXPECT_EQ(m.GetAsDateTime(), (TZODTimeStamp{7, 13600000}));
    TZODVariant d = Stamp(9, 50000000);
    // The parts divide separately as well. 9 / 2 gives 4, and the half day left over is dropped,
    // not passed on to the time, which is just 50000000 / 2.
    d.Divide(Stamp(2, 2));
    EXPECT_EQ(d.GetAsDateTime(), (TZODTimeStamp{4, 25000000}));
    TZODVariant date = Make(bdtDate, [](TZODVariant& v) { v.SetAsDate(738900); });
    // An integer added to a DATE counts days, and the result stays a DATE instead of becoming an
    // Integer.
    date.Add(Int(31));
    EXPECT_EQ(date.DataType(), bdtDate);
    EXPECT_EQ(date.GetAsDate(), 738931);
    TZODVariant time = Make(bdtTime, [](TZODVariant& v) { v.SetAsTime(86000000); });
    time.Add(Int(1000000));
    EXPECT_EQ(time.GetAsTime(), 87000000) << "no wrap at midnight";
}

// A calendar instant, to the millisecond.
struct Instant {
    int year, month, day, hour, minute, second, msec;
};

// The instant in the platform's form: days before 1899-12-30 count
// negative and the time of day adds to the count's magnitude.
platform::TDateTime PlatformForm(const Instant& i) {
    const platform::TDateTime day = platform::EncodeDate(i.year, i.month, i.day);
    const platform::TDateTime time = platform::EncodeTime(i.hour, i.minute, i.second, i.msec);
    // For 1899-12-29 18:00 the day is -1 and the time 0.75, giving -1.75. Adding them would give
    // -0.25, which reads as 06:00 on 1899-12-30. Day 0 itself takes the adding branch.
    return day < 0 ? day - time : day + time;
}

// The instant as the engine stores it, built from the calendar alone: day
// number, and the time of day, negative on days before 1899-12-30.
TZODTimeStamp StoredForm(const Instant& i) {
    // The time of day is worked out in whole milliseconds, so the expected pair carries no
    // rounding from a floating-point time. For 1899-12-29 18:00 the result is day 693593 with
    // -64800000.
    const int32_t date = DateTimeToEngineDate(platform::EncodeDate(i.year, i.month, i.day));
    const int32_t time = ((i.hour * 60 + i.minute) * 60 + i.second) * 1000 + i.msec;
    return {date, date < EngineDateDelta ? -time : time};
}

// Added to a DATETIME, such a value is a number of days, so 0.5 stands for twelve hours.
TZODVariant Float(double v) { return Make(bdtFloat, [&](TZODVariant& x) { x.SetAsDouble(v); }); }
TZODVariant Time(int32_t ms) { return Make(bdtTime, [&](TZODVariant& x) { x.SetAsTime(ms); }); }

// Regression: DATETIME sums added days and milliseconds apart, ignoring
// that times before 1899-12-30 are stored negative and leaving negative
// results unnormalised, so 1800-01-01 01:00 plus 12 hours gave 11:00. A
// number of days (fractions included, negative to go back), a TIME or a
// DATETIME interval added to an instant before, on or after 1899-12-30, with
// or without crossing midnight, must give the instant reached, in the
// engine's stored form.
TEST(Arithmetic, DateTimeSumsReachTheInstantBeforeAndAfter1899) {
    struct Case {
        Instant start;
        std::function<TZODVariant()> addend;
        Instant expected;
    };
    // One row traced: 1900-01-01 12:00 is 2.5 days after 1899-12-30 00:00, and 2.5 - 2.75 is
    // -0.25, six hours before that midnight, hence 1899-12-29 18:00. The row adding 1.0 / 86400000
    // moves by a single millisecond, so it also shows that the fraction is rounded to a whole
    // millisecond and not cut off.
    const Case cases[] = {
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Float(0.5); }, {1800, 1, 1, 13, 0, 0, 0}},
        {{1800, 1, 1, 13, 0, 0, 0}, [] { return Float(0.5); }, {1800, 1, 2, 1, 0, 0, 0}},
        {{1800, 1, 2, 1, 0, 0, 0}, [] { return Float(-0.5); }, {1800, 1, 1, 13, 0, 0, 0}},
        {{1800, 1, 1, 13, 0, 0, 0}, [] { return Float(-0.25); }, {1800, 1, 1, 7, 0, 0, 0}},
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Int(-1); }, {1799, 12, 31, 1, 0, 0, 0}},
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Int(1); }, {1800, 1, 2, 1, 0, 0, 0}},
        {{1800, 1, 1, 23, 59, 59, 999}, [] { return Float(1.0 / 86400000); }, {1800, 1, 2, 0, 0, 0, 0}},
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Time(12 * 3600000); }, {1800, 1, 1, 13, 0, 0, 0}},
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Stamp(2, 0); }, {1800, 1, 3, 1, 0, 0, 0}},
        {{1, 1, 1, 0, 0, 0, 0}, [] { return Float(0.5); }, {1, 1, 1, 12, 0, 0, 0}},
        {{1899, 12, 29, 18, 0, 0, 0}, [] { return Float(0.25); }, {1899, 12, 30, 0, 0, 0, 0}},
        {{1899, 12, 29, 18, 0, 0, 0}, [] { return Float(0.5); }, {1899, 12, 30, 6, 0, 0, 0}},
        {{1899, 12, 30, 6, 0, 0, 0}, [] { return Float(0.5); }, {1899, 12, 30, 18, 0, 0, 0}},
        {{1899, 12, 30, 6, 0, 0, 0}, [] { return Float(-0.5); }, {1899, 12, 29, 18, 0, 0, 0}},
        {{1899, 12, 31, 1, 0, 0, 0}, [] { return Float(-1.25); }, {1899, 12, 29, 19, 0, 0, 0}},
        {{1900, 1, 1, 12, 0, 0, 0}, [] { return Float(-2.75); }, {1899, 12, 29, 18, 0, 0, 0}},
        {{2000, 1, 1, 1, 0, 0, 0}, [] { return Float(0.5); }, {2000, 1, 1, 13, 0, 0, 0}},
        {{2000, 1, 1, 23, 0, 0, 0}, [] { return Float(0.125); }, {2000, 1, 2, 2, 0, 0, 0}},
        {{2000, 1, 1, 1, 0, 0, 0}, [] { return Float(-0.25); }, {1999, 12, 31, 19, 0, 0, 0}},
        {{2000, 1, 1, 1, 0, 0, 0}, [] { return Float(-36525.5); }, {1899, 12, 30, 13, 0, 0, 0}},
        {{1800, 1, 1, 1, 0, 0, 0}, [] { return Float(73048.5); }, {2000, 1, 1, 13, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "case " << i);
        TZODVariant v(bdtDateTime);
        // The start goes in through the platform's form and the sum is read back in both forms, so
        // the conversions each way are exercised along with the addition.
        v.SetAsTDateTime(PlatformForm(c.start));
        v.Add(c.addend());
        // The sum has to stay a DATETIME even when the addend is a Float, whereas an Integer plus
        // a Float turns into a Float.
        EXPECT_EQ(v.DataType(), bdtDateTime);
        EXPECT_EQ(v.GetAsDateTime(), StoredForm(c.expected));
        // The stored pair is compared exactly, but the platform form is a double and gets a
        // tolerance. 1e-9 days is about 0.09 ms, still less than one millisecond.
        EXPECT_NEAR(v.GetAsTDateTime(), PlatformForm(c.expected), 1e-9);
    }
    // The start written with a positive time (the same instant) sums alike.
    const TZODTimeStamp start = StoredForm({1800, 1, 1, 1, 0, 0, 0});
    // Negating the stored time gives day 657072 with +3600000, another spelling of 01:00. The sum
    // must come out with the negative time, so Add has to settle the sign as well as the amount.
    TZODVariant positive = Stamp(start.Date, -start.Time);
    positive.Add(Float(0.5));
    EXPECT_EQ(positive.GetAsDateTime(), StoredForm({1800, 1, 1, 13, 0, 0, 0}));
    // Two times without a date add as times.
    TZODVariant timeOnly = Stamp(EmptyDate, 3600000);
    // One hour plus two hours is 10800000 ms, and EmptyDate passes through unchanged. It is the
    // smallest 32-bit number, so treating it as an ordinary day would give a meaningless date.
    timeOnly.Add(Time(7200000));
    EXPECT_EQ(timeOnly.GetAsDateTime(), (TZODTimeStamp{EmptyDate, 10800000}));
    // A sum beyond the day numbers raises.
    TZODVariant last = Stamp(INT32_MAX, 0);
    // Day numbers raise at the end of their range, unlike plain Integers, which wrap in the first
    // test.
    EXPECT_THROW(last.Add(Int(1)), platform::EIntOverflow);
}

// NULL acts as empty text when strings are added, whichever side it is on. In the other sums,
// products and quotients here one NULL operand makes the result NULL, while the data type is kept.
TEST(Arithmetic, Nulls) {
    TZODVariant text = Str("ab");
    text.Add(TZODVariant(bdtString));
    EXPECT_EQ(text.GetAsString(), "ab");
    TZODVariant nullText(bdtString);
    nullText.Add(Str("ab"));
    EXPECT_EQ(nullText.GetAsString(), "ab");
    TZODVariant five = Int(5);
    five.Add(TZODVariant(bdtInteger));
    EXPECT_TRUE(five.IsNull());
    EXPECT_EQ(five.DataType(), bdtInteger);
    TZODVariant nullInt(bdtInteger);
    nullInt.Add(Int(1));
    EXPECT_TRUE(nullInt.IsNull());
    TZODVariant textTimesNull = Str("ab");
    // The NULL decides before the operand types are looked at: text times a number that is not
    // NULL raises the not-numeric error, as the next test shows.
    textTimesNull.Multiply(TZODVariant(bdtInteger));
    EXPECT_TRUE(textTimesNull.IsNull());
    TZODVariant div = Int(4);
    // A NULL divisor gives NULL and is not taken for zero, which would raise.
    div.Divide(TZODVariant(bdtInteger));
    EXPECT_TRUE(div.IsNull());
}

// Each case must raise with exactly this text, including the native error number where there is
// one. Integer division has two ways to fail: a zero divisor, and INT32_MIN / -1, whose result
// 2147483648 does not fit.
TEST(Arithmetic, Errors) {
    struct Case {
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {[] { TZODVariant a = Int(7); a.Divide(Int(0)); }, "Division error: Division by zero - Native error: 30128"},
        {[] { TZODVariant a = Int(INT32_MIN); a.Divide(Int(-1)); }, "Division error: Integer overflow - Native error: 30128"},
        {[] {
             // A Float divided by zero has two messages: 1 / 0 reports a division by zero, while 0
             // / 0 below has no defined result and reports an invalid operation.
             TZODVariant a = Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(1); });
             a.Divide(Int(0));
         },
         "Division error: Floating point division by zero - Native error: 30128"},
        {[] {
             TZODVariant a = Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(0); });
             a.Divide(Int(0));
         },
         "Division error: Invalid floating point operation - Native error: 30128"},
        {[] {
             // 1e308 * 10 exceeds the largest double, about 1.8e308. This message arrives without
             // the division prefix and without a native error number.
             TZODVariant a = Make(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(1e308); });
             a.Multiply(Int(10));
         },
         "Floating point overflow"},
        {[] { TZODVariant a = Str("a"); a.Multiply(Int(2)); }, "Not numeric argument in numeric operator '*' - Native error: 30126"},
        {[] { TZODVariant a = Str("a"); a.Divide(Int(2)); }, "Not numeric argument in numeric operator '/' - Native error: 30127"},
        {[] { TZODVariant a = Str("a"); a.Divide(Str("b")); }, "Not numeric argument in numeric operator '/' - Native error: 30127"},
        {[] {
             // A BLOB has no common type with an Integer, so Add fails on the cast and names the
             // target 'Unknown'. Text, by contrast, is joined by Add and refused only by the other
             // two operators.
             TZODVariant a = Make(bdtBlob, [](TZODVariant& v) { v.SetBuffer("x", 2, true, bdtBlob); });
             a.Add(Int(1));
         },
         "Cannot cast from 'BLOB' to 'Unknown' - Native error: 30052"},
    };
    for (const auto& c : cases) {
        // A try block is used because EXPECT_THROW alone cannot look at the message. Catching the
        // base class covers engine and platform errors alike, and a case that raises nothing is
        // reported under the message it was meant to give.
        try {
            c.run();
            ADD_FAILURE() << c.message;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Byte and Word wrap when negated, 256 - 5 = 251 and 65536 - 1 = 65535, and ShortInt -128 stays
// -128 because 128 does not fit. A Logical is flipped, and a NULL stays empty.
TEST(Arithmetic, Invert) {
    struct Case {
        std::function<TZODVariant()> value;
        const char* result;
    } cases[] = {
        {[] { return Int(5); }, "-5"},
        {[] { return Make(bdtByte, [](TZODVariant& v) { v.SetAsByte(5); }); }, "251"},
        {[] { return Make(bdtWord, [](TZODVariant& v) { v.SetAsWord(1); }); }, "65535"},
        {[] { return Make(bdtShortInt, [](TZODVariant& v) { v.SetAsShortInt(-128); }); }, "-128"},
        {[] { return Make(bdtCardinal, [](TZODVariant& v) { v.SetAsCardinal(0); }); }, "0"},
        {[] { return Make(bdtCurrency, [](TZODVariant& v) { v.SetAsCurrency(2.5); }); }, "-2.5"},
        {[] { return Make(bdtExtended, [](TZODVariant& v) { v.SetAsExtended(-0.5L); }); }, "0.5"},
        {[] { return Make(bdtDate, [](TZODVariant& v) { v.SetAsDate(3); }); }, "-3"},
        {[] { return Logical(true); }, "False"},
        {[] { return TZODVariant(bdtInteger); }, ""},
    };
    for (const auto& c : cases) {
        TZODVariant v = c.value();
        v.Invert();
        // A DATE is checked through its day number against a fixed -3, so the text in its row is
        // not compared. A second DATE row with another value would need this branch changed.
        if (v.DataType() == bdtDate)
            EXPECT_EQ(v.GetAsDate(), -3);
        else
            EXPECT_EQ(v.GetAsString(), c.result);
    }
    TZODVariant card = Make(bdtCardinal, [](TZODVariant& v) { v.SetAsCardinal(1); });
    // Cardinal and Integer raise where the narrower types wrap: -1 has no Cardinal form, and
    // negating INT32_MIN gives 2147483648. A Cardinal 0 in the table above still inverts to 0.
    EXPECT_THROW(card.Invert(), platform::EIntOverflow);
    TZODVariant min = Int(INT32_MIN);
    EXPECT_THROW(min.Invert(), platform::EIntOverflow);
    TZODVariant text = Str("a");
    EXPECT_EQ(EngineErrorMessage([&] { text.Invert(); }),
              "Cannot invert value with not numeric type 'STRING' - Native error: 30123");
    TZODVariant time = Make(bdtTime, [](TZODVariant& v) { v.SetAsTime(1); });
    // TIME is refused with the same code as text, although DATE can be inverted. Only the code is
    // compared here, since the full message was checked just above for STRING.
    EXPECT_EQ(EngineErrorCode([&] { time.Invert(); }), 30123);
}

} // namespace
} // namespace value_arithmetic_test
} // namespace zod

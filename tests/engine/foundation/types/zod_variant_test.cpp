// Typed values: NULL handling, buffers, setters and getters across types,
// the stream form, variant exchange and type changes.
#include "engine/foundation/types/zod_variant.h"

#include "engine/foundation/types/value_conversion.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/format_settings.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace zod {
namespace zod_variant_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Pins down what TZODVariant stores, returns and refuses, with exact numbers, text, bytes and
// native error codes. The tests build their own values and drive them through setters, getters,
// conversions and streams, so they share no state. EngineErrorCode yields 0 when the call raises
// nothing, which lets one table hold both accepted and refused rows. StreamBytes gives a value's
// written form, so the stream tests can compare type, null flag, size and data in one step. Where
// a setter or a load is refused, the tests also look at what is left behind: a NULL.
std::vector<uint8_t> StreamBytes(const TZODVariant& v) {
    platform::TMemoryStream s;
    v.SaveToStream(s);
    return {s.Memory(), s.Memory() + s.GetSize()};
}

// Empty text is stored as NULL before any parsing, which is why INTEGER is in the list: it does
// not raise the 30051 that unreadable text gives. The getters then differ, as GetAsString answers
// a NULL with empty text while GetAsInteger raises 30016.
TEST(TZODVariant, EmptyTextIsNull) {
    for (uint8_t type : {bdtString, bdtChar, bdtWideString, bdtInteger}) {
        TZODVariant v(type);
        v.SetAsString("");
        EXPECT_TRUE(v.IsNull()) << int(type);
        EXPECT_EQ(v.GetAsString(), "");
        EXPECT_EQ(EngineErrorCode([&] { v.GetAsInteger(); }), 30016);
        v.SetAsWideString(u"");
        EXPECT_TRUE(v.IsNull());
        EXPECT_EQ(v.DataType(), type) << "setters keep the type";
    }
}

// A value constructed with a type converts what it is given to that type, whereas one constructed
// without a type takes it from the setter, as SetAsLargeInt shows.
TEST(TZODVariant, SettersKeepTheValuesOwnType) {
    TZODVariant s(bdtString);
    s.SetAsInteger(42);
    EXPECT_EQ(s.DataType(), bdtString);
    EXPECT_EQ(s.GetAsString(), "42");
    // Text sizes count the terminator: two digits and one zero byte make 3.
    EXPECT_EQ(s.DataSize(), 3);

    TZODVariant untyped;
    untyped.SetAsLargeInt(7);
    EXPECT_EQ(untyped.DataType(), bdtLargeInt);

    TZODVariant i(bdtInteger);
    i.SetAsString("12");
    EXPECT_EQ(i.GetAsInteger(), 12);
    // A refused setter does not leave the earlier 12 in place. The value becomes NULL and keeps
    // its type, so callers cannot rely on the old content after an error.
    EXPECT_EQ(EngineErrorCode([&] { i.SetAsString("12.5"); }), 30051);
    EXPECT_TRUE(i.IsNull());
    EXPECT_EQ(i.DataType(), bdtInteger);
}

// Two codes separate the failures: 30051 means the content could not be read as the destination
// type, 30052 that the pair of types has no conversion.
TEST(TZODVariant, CastMessagesNameBothTypes) {
    TZODVariant i(bdtInteger);
    EXPECT_EQ(EngineErrorMessage([&] { i.SetAsString("x"); }),
              "Cannot cast from 'STRING' to 'INTEGER' - Native error: 30051");
    TZODVariant b(bdtBlob);
    b.SetBuffer("ab", 3, true, bdtBlob);
    EXPECT_EQ(EngineErrorMessage([&] { b.ConvertToType(bdtString); }),
              "Cannot cast from 'BLOB' to 'STRING' - Native error: 30052");
    // CastTo accepts the pair that ConvertToType has just refused: it raises nothing, drops the
    // content and leaves a NULL of the new type.
    b.CastTo(bdtString);
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(b.DataType(), bdtString);
}

// Text read as other types: the text, the destination type, and the
// expected value as the destination's text form (or an error code).
TEST(TZODVariant, TextConvertsToEveryReadableType) {
    // Rows that should succeed leave code at 0. Narrow integers keep the low bits of the parsed
    // number: 300 is 0x12C, whose low byte 0x2C is 44, and 65537 is 0x10001, whose low word is 1.
    // The SINGLE row prints 0.100000001490116 because the nearest four-byte float to 0.1 is shown
    // with 15 digits. An unrecognised word such as yes reads as a False LOGICAL instead of
    // raising.
    struct Case {
        const char* text;
        uint8_t type;
        const char* expected; // GetAsString of the result
        int32_t code = 0;
    } cases[] = {
        {"300", bdtShortInt, "44"},           // low 8 bits of a 32-bit parse
        {"-1", bdtByte, "255"},
        {"65537", bdtWord, "1"},
        {"4294967295", bdtCardinal, "", 30051}, // beyond the 32-bit parse
        {"-2147483648", bdtInteger, "-2147483648"},
        {"9223372036854775807", bdtLargeInt, "9223372036854775807"},
        {" 12", bdtInteger, "12"},
        {"$1F", bdtInteger, "31"},
        {"1.5", bdtFloat, "1.5"},
        {"1,5", bdtFloat, "", 30051},
        {"-2.5E3", bdtExtended, "-2500"},
        {"0.1", bdtSingle, "0.100000001490116"},
        {"TRUE", bdtLogical, "True"},
        {"true", bdtLogical, "True"},
        {"1", bdtLogical, "True"},
        {"yes", bdtLogical, "False"},
        {"12.34", bdtCurrency, "12.34"},
        {"2024-01-15", bdtDate, "01/15/24"},
        {"01/15/2024", bdtDate, "01/15/24"},
        {"2024-13-01", bdtDate, "", 30051},
        {"12:30:15", bdtTime, "12:30:15 PM"},
        {"2024-01-15 12:30:00", bdtDateTime, "01/15/24 12:30:00 PM"},
        {"2024-01-15", bdtDateTime, "01/15/24"},
        {"abc", bdtBlob, "abc"},
        {"abc", bdtMemo, "", 30052},
        {"abc", bdtBytes, "", 30052},
    };
    for (const auto& c : cases) {
        TZODVariant v(c.type);
        const int32_t code = EngineErrorCode([&] { v.SetAsString(c.text); });
        EXPECT_EQ(code, c.code) << c.text << " -> " << GetBaseTypeName(c.type);
        if (c.code == 0) EXPECT_EQ(v.GetAsString(), c.expected) << c.text << " -> " << GetBaseTypeName(c.type);
        else EXPECT_TRUE(v.IsNull());
    }
}

// The engine counts days from 0001-01-01 as day 1, and times in milliseconds. The platform's dates
// count from 1899-12-30, which is engine day 693594, so 738900 becomes 738900 - 693594 = 45306.
TEST(TZODVariant, DatesUseDayNumbers) {
    TZODVariant d(bdtDate);
    d.SetAsString("2024-01-15");
    EXPECT_EQ(d.GetAsDate(), 738900);
    EXPECT_EQ(d.GetAsInteger(), 738900);
    EXPECT_DOUBLE_EQ(d.GetAsTDate(), 45306.0);

    TZODVariant dt(bdtDateTime);
    dt.SetAsDateTime({693595, 43200000});
    // 43200000 of a day's 86400000 milliseconds is one half, hence 693595.5. GetAsInteger drops
    // that half and gives the day alone.
    EXPECT_DOUBLE_EQ(dt.GetAsDouble(), 693595.5);
    EXPECT_EQ(dt.GetAsInteger(), 693595);
    EXPECT_EQ(dt.GetAsTime(), 43200000);
    EXPECT_TRUE(dt.GetAsBoolean());

    TZODVariant empty(bdtDateTime);
    // EmptyDate with a zero time counts as no moment at all, so it gives empty text, False and
    // 0.0. With a nonzero time, as in the next value, the text shows the time alone.
    empty.SetAsDateTime({EmptyDate, 0});
    EXPECT_EQ(empty.GetAsString(), "");
    EXPECT_FALSE(empty.GetAsBoolean());
    EXPECT_DOUBLE_EQ(empty.GetAsDouble(), 0.0);

    TZODVariant timeOnly(bdtDateTime);
    timeOnly.SetAsDateTime({EmptyDate, 3600000});
    EXPECT_EQ(timeOnly.GetAsString(), "1:00:00 AM");

    TZODVariant t(bdtTime);
    // Midnight as a TIME gives empty text and False, so neither getter can tell it from an empty
    // value.
    t.SetAsTime(0);
    EXPECT_EQ(t.GetAsString(), "");
    EXPECT_FALSE(t.GetAsBoolean());
    // SetAsTTime takes a fraction of a day: 0.75 * 86400000 = 64800000, which is 18:00.
    t.SetAsTTime(0.75);
    EXPECT_EQ(t.GetAsTime(), 64800000);
    EXPECT_EQ(t.GetAsString(), "6:00:00 PM");
    EXPECT_EQ(t.GetAsDateTime(), (TZODTimeStamp{EmptyDate, 64800000}));

    TZODVariant ed(bdtDate);
    ed.SetAsDate(EmptyDate);
    EXPECT_EQ(ed.GetAsString(), "");
    EXPECT_FALSE(ed.GetAsBoolean());

    TZODVariant fromFloat(bdtDateTime);
    fromFloat.SetAsDouble(10.25);
    // Day number 10 lies before 1899-12-30: its time is stored negative.
    EXPECT_EQ(fromFloat.GetAsDateTime(), (TZODTimeStamp{10, -21600000}));
    fromFloat.SetAsDouble(738594.25);
    EXPECT_EQ(fromFloat.GetAsDateTime(), (TZODTimeStamp{738594, 21600000}));
    TZODVariant timeFromFloat(bdtTime);
    // Unlike SetAsTTime, SetAsDouble on a TIME takes milliseconds. 86400001.9 loses its fraction
    // and then one whole day of 86400000, leaving 1.
    timeFromFloat.SetAsDouble(86400001.9);
    EXPECT_EQ(timeFromFloat.GetAsTime(), 1);

    TZODVariant stamp(bdtDateTime);
    // In the platform's form the fraction's size is the time of day even when the number is
    // negative: -1.5 is one day before 1899-12-30, at 12:00. That gives day 693594 - 1 = 693593
    // and half a day stored negative.
    stamp.SetAsTDateTime(-1.5);
    EXPECT_EQ(stamp.GetAsDateTime(), (TZODTimeStamp{693593, -43200000}));
    EXPECT_DOUBLE_EQ(stamp.GetAsTDateTime(), -1.5);
}

// Regression: a date-time before 1899-12-30 stores its time negative, and
// its conversions read that sign as it stood: 1800-01-01 01:00 gave the TIME
// -3600000 (EXTRACT(HOUR) 23), the number 657071.958 (1799-12-31 23:00),
// and a number converted back stored the time positive, which printed as
// the next day at 23:00. Every conversion of a date-time, before, on and
// after 1899-12-30, must read its time of day, and the stored time's sign
// (either sign on 1899-12-30 itself, as the platform's form gives) must not
// matter.
TEST(TZODVariant, DateTimeConversionsReadTheTimeOfDayBeforeAndAfter1899) {
    // dayNumber is the engine's count for the date. The text has a two-digit year, so 1800 and
    // 2000 both print as 00, and dayNumber is what tells those rows apart.
    struct Case {
        int year, month, day, hour, minute;
        int32_t dayNumber;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, 1, 12, 0, 1, "01/01/01 12:00:00 PM"},
        {1800, 1, 1, 1, 0, 657072, "01/01/00 1:00:00 AM"},
        {1800, 1, 1, 23, 59, 657072, "01/01/00 11:59:00 PM"},
        {1899, 12, 29, 18, 0, 693593, "12/29/99 6:00:00 PM"},
        {1899, 12, 30, 6, 0, 693594, "12/30/99 6:00:00 AM"},
        {1899, 12, 31, 1, 0, 693595, "12/31/99 1:00:00 AM"},
        {2000, 1, 1, 13, 30, 730120, "01/01/00 1:30:00 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                          << c.minute);
        const platform::TDateTime day = platform::EncodeDate(c.year, c.month, c.day);
        const platform::TDateTime time = platform::EncodeTime(c.hour, c.minute, 0, 0);
        // The platform's form counts days before 1899-12-30 negative and
        // adds the time to the count's magnitude (1899-12-30 06:00 written
        // as -0.25 here, to give that day a negative time too).
        const platform::TDateTime instant = day == 0 ? -time : (day < 0 ? day - time : day + time);
        const int32_t timeOfDay = (c.hour * 60 + c.minute) * 60000;
        // The engine's number adds the time of day whatever the era, unlike the platform's form.
        // For 1899-12-29 18:00, timeOfDay is 64800000 and number is 693593.75, while instant is -1
        // - 0.75 = -1.75.
        const double number = c.dayNumber + timeOfDay / 86400000.0;
        TZODVariant stored(bdtDateTime);
        stored.SetAsTDateTime(instant);
        // The checks below build on the stored day, so a wrong one ends the test here instead of
        // producing a run of misleading failures.
        ASSERT_EQ(stored.GetAsDateTime().Date, c.dayNumber);
        const TZODTimeStamp asStored = stored.GetAsDateTime();
        // The second form flips the sign of the stored time: 1800-01-01 01:00 is tried with
        // -3600000 and with 3600000, and both must read as 01:00.
        for (const TZODTimeStamp form : {asStored, TZODTimeStamp{asStored.Date, -asStored.Time}}) {
            SCOPED_TRACE(form.Time);
            TZODVariant v(bdtDateTime);
            v.SetAsDateTime(form);
            EXPECT_EQ(v.GetAsTime(), timeOfDay);
            EXPECT_EQ(v.GetAsDate(), c.dayNumber);
            EXPECT_EQ(v.GetAsString(), c.text);
            EXPECT_DOUBLE_EQ(v.GetAsDouble(), number);
            // For 1899-12-30 the expected result is 0.25 although -0.25 went in, since that day
            // reads back in the positive form. The tolerance of 1e-9 days is under a tenth of a
            // millisecond, enough for rounding but not for a wrong time.
            EXPECT_NEAR(v.GetAsTDateTime(), day < 0 ? day - time : day + time, 1e-9);
        }
        // A number goes back to the same instant, in the engine's form.
        TZODVariant fromNumber(bdtDateTime);
        // SetAsDouble settles on one sign per day, whichever sign was stored before: negative
        // below EngineDateDelta, positive from it onwards.
        fromNumber.SetAsDouble(number);
        EXPECT_EQ(fromNumber.GetAsDateTime(),
                  (TZODTimeStamp{c.dayNumber, c.dayNumber < EngineDateDelta ? -timeOfDay : timeOfDay}));
    }
    // A time without a date keeps its own value and sign.
    TZODVariant timeOnly(bdtDateTime);
    timeOnly.SetAsDateTime({EmptyDate, -3600000});
    EXPECT_EQ(timeOnly.GetAsTime(), -3600000);
}

// Integers are cut to the destination's width without an error, so 0x100000005 keeps its low 32
// bits, 5. Doubles are truncated towards zero, -7.9 to -7, but one that is out of range or not a
// number raises 30051 instead of wrapping.
TEST(TZODVariant, NumbersConvertByWidthAndTruncation) {
    TZODVariant b(bdtByte);
    b.SetAsInteger(-1);
    EXPECT_EQ(b.GetAsByte(), 255);
    TZODVariant i(bdtInteger);
    i.SetAsLargeInt(0x100000005LL);
    EXPECT_EQ(i.GetAsInteger(), 5);
    i.SetAsDouble(-7.9);
    EXPECT_EQ(i.GetAsInteger(), -7);
    EXPECT_EQ(EngineErrorCode([&] { i.SetAsDouble(1e30); }), 30051);
    EXPECT_EQ(EngineErrorCode([&] { i.SetAsDouble(NAN); }), 30051);
    TZODVariant c(bdtCardinal);
    // The sign is extended to 32 bits before the value is stored, so -1 becomes 4294967295 and not
    // 255. Reading it as a large integer then keeps it positive.
    c.SetAsShortInt(-1);
    EXPECT_EQ(c.GetAsCardinal(), 4294967295u);
    EXPECT_EQ(c.GetAsLargeInt(), 4294967295LL);
    TZODVariant cur(bdtCurrency);
    // CURRENCY text shows four decimals, rounded: 12.34567 prints as 12.3457. Reading it as an
    // integer truncates, so 12.3457 gives 12 and -0.5 gives 0.
    cur.SetAsDouble(12.34567);
    EXPECT_EQ(cur.GetAsString(), "12.3457");
    EXPECT_EQ(cur.GetAsInteger(), 12);
    cur.SetAsCurrency(-0.5);
    EXPECT_EQ(cur.GetAsInteger(), 0);
    EXPECT_EQ(EngineErrorCode([&] { cur.GetAsDate(); }), 30052);
    TZODVariant logical(bdtLogical);
    // A LOGICAL keeps the truth of the number, not the number: 2 goes in and 1 comes out.
    logical.SetAsInteger(2);
    EXPECT_EQ(logical.GetAsWord(), 1);
    EXPECT_EQ(logical.GetAsString(), "True");
    EXPECT_EQ(logical.GetAsWideString(), u"True");
    EXPECT_EQ(EngineErrorCode([&] { logical.GetAsCurrency(); }), 30052);
    EXPECT_EQ(EngineErrorCode([&] { logical.GetAsDate(); }), 30052);
    TZODVariant e(bdtExtended);
    e.SetAsString("0.1");
    // The comparison is exact on purpose. Where long double is wider than double, text parsed by
    // way of a double would not equal 0.1L.
    EXPECT_EQ(e.GetAsExtended(), 0.1L);
}

TEST(TZODVariant, FloatTextUsesTheFixedDecimalPoint) {
    TZODVariant s(bdtString);
    s.SetAsDouble(1.5);
    EXPECT_EQ(s.GetAsString(), "1.5");
    TZODVariant f(bdtFloat);
    EXPECT_EQ(EngineErrorCode([&] { f.SetAsString("1,5"); }), 30051);
}

TEST(TZODVariant, WideTextConvertsThroughTheCodePage) {
    TZODVariant w(bdtWideString);
    w.SetAsString("caf\xE9"); // é in Windows-1252
    EXPECT_EQ(w.GetAsWideString(), u"caf\u00E9");
    // Length counts characters without the terminator, while size counts bytes with it: (4 + 1) *
    // 2 = 10.
    EXPECT_EQ(w.GetStringLength(), 4);
    EXPECT_EQ(w.DataSize(), 10);
    EXPECT_EQ(w.GetAsString(), "caf\xE9");
    TZODVariant n(bdtInteger);
    n.SetAsWideString(u"77");
    EXPECT_EQ(n.GetAsInteger(), 77);
    TZODVariant d(bdtDate);
    // Wide text is read as a date by the display format only.
    EXPECT_EQ(EngineErrorCode([&] { d.SetAsWideString(u"2024-01-15"); }), 30051);
    d.SetAsWideString(u"1/15/2024");
    EXPECT_EQ(d.GetAsDate(), 738900);
}

TEST(TZODVariant, MemoConversions) {
    TZODVariant m;
    // The five bytes are given without a terminator. Converting to STRING adds one, which is why
    // DataSize is 6 afterwards.
    m.SetBuffer("hello", 5, true, bdtMemo);
    EXPECT_EQ(m.GetAsString(), "hello");
    m.ConvertToType(bdtString);
    EXPECT_EQ(m.DataType(), bdtString);
    EXPECT_EQ(m.DataSize(), 6);
    EXPECT_EQ(m.GetAsString(), "hello");
    TZODVariant big;
    // 5000000000 exceeds the 32-bit limit of 2147483647 and is refused here, whereas a LargeInt
    // value set from text accepts numbers up to 9223372036854775807.
    big.SetBuffer("5000000000", 10, true, bdtMemo);
    EXPECT_EQ(EngineErrorCode([&] { big.GetAsLargeInt(); }), 30051) << "memo text reads large integers as 32-bit";
    TZODVariant wm;
    // The size is in bytes, so 4 covers two UTF-16 units and no terminator.
    wm.SetBuffer(u"x\u00FF", 4, true, bdtWideMemo);
    EXPECT_EQ(wm.GetAsString(), "x\xFF");
}

TEST(TZODVariant, NullAndCopyToBuffer) {
    TZODVariant v(bdtInteger);
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(EngineErrorMessage([&] { v.CheckNotNull(); }), "Value is Null - Native error: 30016");
    v.SetAsInteger(9);
    uint8_t small[2];
    EXPECT_EQ(EngineErrorCode([&] { v.CopyToBuffer(small, 2); }), 20056);
    uint8_t buf[4];
    // With -1 no buffer size is stated, so the caller must provide the room: buf has exactly the
    // four bytes an INTEGER needs. A stated size that is too small raises 20056, as above.
    EXPECT_TRUE(v.CopyToBuffer(buf, -1));
    EXPECT_EQ(buf[0], 9);
    v.SetNull();
    EXPECT_TRUE(v.IsNull());
    // Because the old bytes stay after SetNull, DataSize says nothing about NULL. Code must ask
    // IsNull, and CopyToBuffer has to return false even though four bytes are still there.
    EXPECT_EQ(v.DataSize(), 4) << "SetNull keeps the buffer";
    EXPECT_FALSE(v.CopyToBuffer(buf, 4));
    TZODVariant s(bdtString);
    s.SetBuffer("", 1, true, bdtString);
    EXPECT_FALSE(s.CopyToBuffer(buf, 4)) << "a terminator alone is no value to copy";
}

TEST(TZODVariant, AssignCopiesOrBorrows) {
    TZODVariant src(bdtString);
    src.SetAsString("abc");
    TZODVariant borrowed;
    // With false, Assign shares the source's pointer, so the source must outlive the borrower.
    // Here src is declared first and is therefore destroyed last.
    borrowed.Assign(src, false);
    EXPECT_TRUE(borrowed.BufferBorrowed());
    EXPECT_EQ(borrowed.Data(), src.Data());
    TZODVariant copy;
    copy.Assign(src, true);
    EXPECT_FALSE(copy.BufferBorrowed());
    EXPECT_NE(copy.Data(), src.Data());
    EXPECT_EQ(copy.GetAsString(), "abc");
    // Changing a borrowing value never writes into the lender's buffer.
    TZODVariant num(bdtInteger);
    num.SetAsInteger(5);
    TZODVariant alias;
    alias.Assign(num, false);
    TZODVariant one(bdtInteger);
    one.SetAsInteger(1);
    alias.Add(one);
    EXPECT_EQ(alias.GetAsInteger(), 6);
    EXPECT_EQ(num.GetAsInteger(), 5);
    alias.Invert();
    EXPECT_EQ(num.GetAsInteger(), 5);
}

// The written form is a type byte, a flag byte (0xFF for NULL, 0x00 otherwise), a four-byte size
// with the low byte first, and the data. A NULL ends after the flag. The integer 5 thus takes 1 +
// 1 + 4 + 4 = 10 bytes, and the text ab has size 3 because its terminator is written too.
TEST(TZODVariant, StreamFormIsExact) {
    TZODVariant nullInt(bdtInteger);
    EXPECT_EQ(StreamBytes(nullInt), (std::vector<uint8_t>{0x07, 0xFF}));
    TZODVariant five(bdtInteger);
    five.SetAsInteger(5);
    EXPECT_EQ(StreamBytes(five), (std::vector<uint8_t>{0x07, 0x00, 0x04, 0, 0, 0, 0x05, 0, 0, 0}));
    TZODVariant text(bdtString);
    text.SetAsString("ab");
    EXPECT_EQ(StreamBytes(text), (std::vector<uint8_t>{0x03, 0x00, 0x03, 0, 0, 0, 'a', 'b', 0}));
}

TEST(TZODVariant, StreamRoundTripsEveryType) {
    std::vector<TZODVariant> values;
    auto add = [&](uint8_t type, auto setter) {
        TZODVariant v(type);
        setter(v);
        values.push_back(std::move(v));
    };
    add(bdtChar, [](TZODVariant& v) { v.SetAsString("fixed"); });
    add(bdtWideChar, [](TZODVariant& v) { v.SetAsWideString(u"w\u0100"); });
    add(bdtString, [](TZODVariant& v) { v.SetAsString("text"); });
    add(bdtWideString, [](TZODVariant& v) { v.SetAsWideString(u"wide"); });
    add(bdtShortInt, [](TZODVariant& v) { v.SetAsShortInt(-5); });
    add(bdtSmallInt, [](TZODVariant& v) { v.SetAsSmallInt(-300); });
    add(bdtInteger, [](TZODVariant& v) { v.SetAsInteger(INT32_MIN); });
    add(bdtLargeInt, [](TZODVariant& v) { v.SetAsLargeInt(INT64_MAX); });
    add(bdtByte, [](TZODVariant& v) { v.SetAsByte(200); });
    add(bdtWord, [](TZODVariant& v) { v.SetAsWord(60000); });
    add(bdtCardinal, [](TZODVariant& v) { v.SetAsCardinal(4000000000u); });
    add(bdtSingle, [](TZODVariant& v) { v.SetAsSingle(1.25f); });
    add(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(-0.1); });
    add(bdtExtended, [](TZODVariant& v) { v.SetAsExtended(1.0L / 3); });
    add(bdtDate, [](TZODVariant& v) { v.SetAsDate(738900); });
    add(bdtTime, [](TZODVariant& v) { v.SetAsTime(1234); });
    add(bdtDateTime, [](TZODVariant& v) { v.SetAsDateTime({1, 2}); });
    // The literal holds three bytes and its own terminator makes the fourth, so size 4 includes
    // the ending zero without which a stored BLOB is refused on loading.
    add(bdtBlob, [](TZODVariant& v) { v.SetBuffer("\x01\x00\x02", 4, true, bdtBlob); });
    add(bdtLogical, [](TZODVariant& v) { v.SetAsBoolean(true); });
    add(bdtCurrency, [](TZODVariant& v) { v.SetAsCurrency(99.99); });
    // The setter does nothing, so this value stays NULL and covers the two-byte form.
    add(bdtInteger, [](TZODVariant&) {});
    for (const auto& v : values) {
        const auto bytes = StreamBytes(v);
        platform::TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.SetPosition(0);
        // Starting without a type means that the type checked below can have come from the stream
        // alone.
        TZODVariant back;
        back.LoadFromStream(s);
        EXPECT_EQ(StreamBytes(back), bytes) << GetBaseTypeName(v.DataType());
        EXPECT_EQ(back.DataType(), v.DataType());
        EXPECT_EQ(back.IsNull(), v.IsNull());
    }
}

TEST(TZODVariant, DamagedStreamsFailCleanly) {
    // Sizes are signed 32-bit numbers, low byte first: FF FF FF 7F claims 2147483647 bytes with a
    // single one behind it, and 00 00 00 80 reads as -2147483648.
    const std::vector<std::vector<uint8_t>> bad = {
        {},                                      // nothing
        {0x07},                                  // no null flag
        {0x07, 0x00, 0x04, 0x00},                // short size
        {0x07, 0x00, 0x04, 0, 0, 0, 0x05},       // short data
        {0x07, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1}, // absurd size
        {0x07, 0x00, 0x00, 0x00, 0x00, 0x80},    // negative size
        {0x07, 0x00, 0x00, 0x00, 0x00, 0x00},    // zero size
    };
    for (const auto& bytes : bad) {
        platform::TMemoryStream s;
        // An empty vector may have a null data pointer, so the write is skipped and the stream
        // stays empty.
        if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.SetPosition(0);
        TZODVariant v(bdtString);
        const int32_t code = EngineErrorCode([&] { v.LoadFromStream(s); });
        // The rows break off at different parts of the form, so the test accepts the range of load
        // errors, 10183 to 10186, rather than one code per row.
        EXPECT_GE(code, 10183) << bytes.size();
        EXPECT_LE(code, 10186) << bytes.size();
        EXPECT_TRUE(v.IsNull());
    }
}

// A FLOAT of DataSize 1 was accepted, and GetAsDouble then read the
// memory manager's guard and fill bytes behind the one byte. Stored bytes
// that cannot be a value of their type are refused with 10186.
TEST(TZODVariant, StoredSizeMustFitTheType) {
    struct Case {
        const char* name;
        uint8_t type;
        std::vector<uint8_t> data;
        bool sound;
    };
    // Fixed-width types need their exact size: FLOAT is refused with 1 or 9 bytes and accepted
    // with 8. Text, BLOB and byte strings must end in a zero byte. Wide text must have an even
    // size and end in a whole zero unit, so 'a', 0, 'b', 0 fails although its last byte is zero.
    const std::vector<Case> cases = {
        {"FloatOfOneByte", bdtFloat, {0x40}, false},
        {"FloatOfNineBytes", bdtFloat, std::vector<uint8_t>(9, 0), false},
        {"FloatOfEightBytes", bdtFloat, std::vector<uint8_t>(8, 0), true},
        {"IntegerOfTwoBytes", bdtInteger, {1, 2}, false},
        {"LogicalOfOneByte", bdtLogical, {1}, false},
        {"ExtendedOfEightBytes", bdtExtended, std::vector<uint8_t>(8, 0), false},
        {"DateTimeOfFourBytes", bdtDateTime, {1, 0, 0, 0}, false},
        {"TextWithoutTerminator", bdtString, {'a', 'b'}, false},
        {"TextWithTerminator", bdtString, {'a', 'b', 0}, true},
        {"WideTextOfOddSize", bdtWideString, {'a', 0, 0}, false},
        {"WideTextWithoutTerminator", bdtWideString, {'a', 0, 'b', 0}, false},
        {"BlobWithoutEndingZero", bdtBlob, {1, 2}, false},
        // Found by fuzzing: comparing such a value as an index key scanned
        // past the buffer for the ending zero.
        {"BytesWithoutEndingZero", bdtBytes, {0xFF, 0x7E}, false},
        {"VarBytesWithoutEndingZero", bdtVarBytes, {0xFF, 0x7E}, false},
        {"BytesWithEndingZero", bdtBytes, {0xFF, 0x7E, 0}, true},
        {"UnknownTypeCode", 99, {1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header is the type, a not-NULL flag and four size bytes. Filling in the lowest size
        // byte alone is enough while a row's data stays below 256 bytes; the longest here has 9.
        std::vector<uint8_t> bytes = {c.type, 0x00, 0, 0, 0, 0};
        bytes[2] = static_cast<uint8_t>(c.data.size());
        bytes.insert(bytes.end(), c.data.begin(), c.data.end());
        platform::TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.SetPosition(0);
        TZODVariant v;
        const int32_t code = EngineErrorCode([&] { v.LoadFromStream(s); });
        EXPECT_EQ(code, c.sound ? 0 : 10186);
        EXPECT_EQ(v.IsNull(), !c.sound);
    }
}

TEST(TZODVariant, VariantExchange) {
    using platform::Variant;
    // The exchange is not symmetric, hence separate in and out columns. A single comes back as a
    // double, and a currency, passed as an integer scaled by 10000, comes back as one too: 123456
    // / 10000 = 12.3456.
    struct Case {
        Variant in;
        uint8_t type;
        Variant out;
    } cases[] = {
        {Variant::FromSmallint(-3), bdtSmallInt, Variant::FromSmallint(-3)},
        {Variant::FromInteger(7), bdtInteger, Variant::FromInteger(7)},
        {Variant::FromSingle(1.5f), bdtSingle, Variant::FromDouble(1.5)},
        {Variant::FromDouble(2.5), bdtFloat, Variant::FromDouble(2.5)},
        {Variant::FromCurrency(123456), bdtCurrency, Variant::FromDouble(12.3456)},
        {Variant::FromDate(45306.5), bdtDateTime, Variant::FromDate(45306.5)},
        {Variant::FromOleStr(u"w"), bdtWideString, Variant::FromOleStr(u"w")},
        {Variant::FromBoolean(true), bdtLogical, Variant::FromBoolean(true)},
        {Variant::FromShortInt(-8), bdtShortInt, Variant::FromShortInt(-8)},
        {Variant::FromByte(8), bdtByte, Variant::FromByte(8)},
        {Variant::FromWord(9), bdtWord, Variant::FromWord(9)},
        {Variant::FromLongWord(10), bdtCardinal, Variant::FromLongWord(10)},
        {Variant::FromInt64(-11), bdtLargeInt, Variant::FromInt64(-11)},
        {Variant::FromString("s"), bdtString, Variant::FromString("s")},
    };
    for (const auto& c : cases) {
        TZODVariant v;
        v.SetAsVariant(c.in);
        EXPECT_EQ(v.DataType(), c.type) << c.in.VarType();
        EXPECT_EQ(v.GetAsVariant(), c.out) << c.in.VarType();
    }
    TZODVariant v(bdtInteger);
    v.SetAsInteger(1);
    // A NULL variant clears the value but does not change its type, unlike the rows above, where
    // an untyped value took its type from the variant.
    v.SetAsVariant(Variant::Null());
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.DataType(), bdtInteger);
    EXPECT_TRUE(v.GetAsVariant().IsNull());
    // The 9 in the message is the numeric code of varDispatch. An unsupported variant coming in
    // raises 30113, while a type that cannot go out, such as MEMO below, raises 30114.
    EXPECT_EQ(EngineErrorMessage([&] { v.SetAsVariant(Variant::OfUnsupportedType(platform::varDispatch)); }),
              "Unsupported Variant Type 9 - Native error: 30113");
    TZODVariant memo;
    memo.SetBuffer("m", 1, true, bdtMemo);
    EXPECT_EQ(EngineErrorMessage([&] { memo.GetAsVariant(); }), "Unsupported Variant Type MEMO - Native error: 30114");
    TZODVariant blob;
    blob.SetBuffer("xy", 3, true, bdtBlob);
    // Size 3 counted the terminator, which is not part of the string handed out.
    EXPECT_EQ(blob.GetAsVariant(), Variant::FromString("xy"));
}

// SetData takes every byte of a large-object or byte-string value, not the
// few bytes of the type's fixed buffer size; the stored form ends with one
// zero byte, and empty input leaves the value NULL as for text.
TEST(TZODVariant, SetDataKeepsWholeLargeObjects) {
    std::vector<uint8_t> payload(100 * 1024);
    // As 7 is odd, the pattern passes through all 256 byte values before it repeats, so data that
    // is shifted by a few bytes or cut and restarted is likely to fail the comparison.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7 + 3);
    payload[5] = 0; // embedded zero bytes are data, not an end
    for (const uint8_t type : {bdtBlob, bdtMemo, bdtWideMemo, bdtBytes, bdtVarBytes}) {
        for (const bool typed : {true, false}) {
            TZODVariant v = typed ? TZODVariant(type) : TZODVariant();
            v.SetData(payload.data(), static_cast<int32_t>(payload.size()), type);
            ASSERT_FALSE(v.IsNull()) << GetBaseTypeName(type);
            EXPECT_EQ(v.DataType(), type);
            // The size is checked with ASSERT because memcmp below reads the full payload length
            // and would run past the end of a shorter buffer.
            ASSERT_EQ(v.DataSize(), static_cast<int32_t>(payload.size()) + 1) << GetBaseTypeName(type);
            EXPECT_EQ(std::memcmp(v.Data(), payload.data(), payload.size()), 0) << GetBaseTypeName(type);
            EXPECT_EQ(v.Data()[payload.size()], 0);
            // A second, shorter value replaces the first entirely.
            v.SetData("xyz", 3, type);
            ASSERT_EQ(v.DataSize(), 4);
            // Four bytes are compared so that the literal's own terminator also checks the stored
            // ending zero.
            EXPECT_EQ(std::memcmp(v.Data(), "xyz", 4), 0);
            v.SetData(payload.data(), 0, type);
            EXPECT_TRUE(v.IsNull());
        }
    }
    TZODVariant blob(bdtBlob);
    blob.SetData("abc", 3, bdtBlob);
    EXPECT_EQ(blob.GetAsString(), "abc");
    // Into a value of another type the bytes go through the conversion,
    // which refuses BLOB to STRING and leaves the value NULL.
    TZODVariant text(bdtString);
    EXPECT_EQ(EngineErrorMessage([&] { text.SetData("abcdefghijklmnop", 16, bdtBlob); }),
              "Cannot cast from 'BLOB' to 'STRING' - Native error: 30052");
    EXPECT_TRUE(text.IsNull());
}

TEST(TZODVariant, MovesTransferOwnership) {
    // The total is taken before the block and compared after it, when the destructors of a, b and
    // c have run. A difference would mean that a move lost a buffer or released one twice.
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODVariant a(bdtString);
        a.SetAsString("moved");
        TZODVariant b(std::move(a));
        EXPECT_TRUE(a.IsNull());
        EXPECT_EQ(b.GetAsString(), "moved");
        TZODVariant c;
        c = std::move(b);
        EXPECT_EQ(c.GetAsString(), "moved");
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

// GetAsDouble reads a CURRENCY's double in place; the answer is the one the
// conversion to FLOAT gives, for whole, fractional, negative, huge and
// signed-zero amounts, and a NULL still raises.
TEST(TZODVariant, CurrencyReadsAsDoubleAsTheConversionGives) {
    for (const double amount : {0.0, -0.0, 1.0, 12.3456, -9000.01, 1e300, -1e-4, 922337203685477.5807}) {
        TZODVariant v;
        v.SetAsCurrency(amount);
        TZODVariant converted;
        // ConvertToType changes a value in place, so it works on a copy. The original has to stay
        // CURRENCY for GetAsDouble to read it directly.
        converted.Assign(v, true);
        converted.ConvertToType(bdtFloat);
        const double read = v.GetAsDouble();
        const double expected = converted.GetAsDouble();
        // The bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << amount;
        EXPECT_EQ(std::signbit(read), std::signbit(amount)) << amount;
    }
    TZODVariant null(bdtCurrency);
    EXPECT_TRUE(null.IsNull());
    EXPECT_ANY_THROW(null.GetAsDouble());
}

} // namespace
} // namespace zod_variant_test
} // namespace zod

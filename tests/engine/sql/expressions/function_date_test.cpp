// The date and time functions: the current date and time read from an
// installed manual clock, TODATE with the result type its picture and value
// decide, TOSTRING, EXTRACT, NULL arguments, and the parse errors.
#include "function_test_support.h"

#include "engine/foundation/types/engine_date_time.h"
#include "engine/sql/expressions/expr_node_date_function.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"

namespace zod::testing {
namespace function_date_test {
namespace {

// Turns a calendar date into the engine's day number. Consecutive days differ by one across month
// ends, which the date arithmetic cases rely on.
int32_t DayNumber(int year, int month, int day) {
    return DateTimeToEngineDate(platform::EncodeDate(year, month, day));
}

// Milliseconds since midnight, the unit of the engine's time part: 10:30:45.123 is 37845 seconds
// and gives 37845123. The last moment of a day is 86399999, well inside 32 bits.
constexpr int32_t Milliseconds(int hour, int minute, int second, int ms = 0) {
    return ((hour * 60 + minute) * 60 + second) * 1000 + ms;
}

// The clock stands at Monday 2024-07-15 10:30:45.123; the record has
// d DATE 2024-02-29, nd DATE NULL, nul STRING(10) NULL.
class DateFunctionTest : public ::testing::Test {
protected:
    // Only d receives a value. The fields nd and nul are left unset and must read as NULL in the
    // cases below. The date is a leap day, so d + 1 has to land on 1 March.
    DateFunctionTest() {
        TZODVariant day(bdtDate);
        day.SetAsDate(DayNumber(2024, 2, 29));
        record_.Set("d", day);
    }
    TZODCursor* Cursor() { return record_.Get(); }

    // The third number is the day of the week and the fourth the day of the month: 1 is Monday and
    // 15 the date. Both must be changed together when the clock is moved.
    platform::ManualClock clock_{{2024, 7, 1, 15, 10, 30, 45, 123}};
    // Declared after clock_ because it refers to it: members are destroyed in reverse order, so
    // the clock is uninstalled before it ceases to exist.
    platform::ScopedClock scoped_{clock_};
    RecordCursor record_{{"d", adtDate}, {"nd", adtDate}, {"nul", adtString, 10}};
};

TEST_F(DateFunctionTest, CurrentDateAndTimeComeFromTheClock) {
    // The day and the millisecond part are split as the engine stores them, so the DATE and TIME
    // checks below can each compare one half of the same moment.
    const TZODTimeStamp now{DayNumber(2024, 7, 15), Milliseconds(10, 30, 45, 123)};
    // The names are synonyms and their letter case does not matter; each yields date and time
    // together.
    for (const char* text : {"SYSDATE", "NOW", "CURRENT_TIMESTAMP", "current_timestamp"}) {
        SCOPED_TRACE(text);
        ParsedValue parsed(text);
        EXPECT_EQ(parsed.Root().GetDataType(), adtDateTime);
        // ASSERT stops the test here, so that GetAsDateTime is not called on a value of another
        // type.
        ASSERT_EQ(parsed.Value().DataType(), bdtDateTime);
        EXPECT_EQ(parsed.Value().GetAsDateTime(), now);
    }
    ParsedValue date("CURRENT_DATE");
    EXPECT_EQ(date.Root().GetDataType(), adtDate);
    ASSERT_EQ(date.Value().DataType(), bdtDate);
    EXPECT_EQ(date.Value().GetAsDate(), now.Date);

    ParsedValue time("CURRENT_TIME");
    EXPECT_EQ(time.Root().GetDataType(), adtTime);
    ASSERT_EQ(time.Value().DataType(), bdtTime);
    EXPECT_EQ(time.Value().GetAsTime(), now.Time);

    // Every evaluation reads the clock anew.
    clock_.SetTime({2024, 12, 2, 31, 23, 59, 59, 999});
    // The two expressions parsed before the clock moved are evaluated again without parsing, which
    // shows that the time is not fixed when the text is parsed.
    EXPECT_EQ(date.Value().GetAsDate(), DayNumber(2024, 12, 31));
    EXPECT_EQ(time.Value().GetAsTime(), Milliseconds(23, 59, 59, 999));
    EXPECT_EQ(date.Root().GetDataSize(), 0);
}

// The declared type and the type of the value are two separate results. The node answers
// GetDataType from the picture alone, before any value is known, while the value may end as a
// narrower type. Callers cannot assume that the two agree.
TEST_F(DateFunctionTest, ToDateTypeFollowsPictureAndValue) {
    struct Case {
        const char* Text;
        uint8_t DeclaredType;
        uint8_t ValueType;
        TZODTimeStamp Expected; // the date or time part as the value type holds it
    };
    // The picture letters NN stand for minutes, since MM is the month. With AMPM the hour is read
    // on the 12-hour clock: '07:15 PM' becomes 19:15, or 69300000 milliseconds.
    const Case cases[] = {
        {"TODATE('2024-07-15', 'YYYY-MM-DD')", adtDate, bdtDate, {DayNumber(2024, 7, 15), 0}},
        {"TODATE('10:30', 'HH24:NN')", adtTime, bdtTime, {0, Milliseconds(10, 30, 0)}},
        {"TODATE('2024-07-15 10:30', 'YYYY-MM-DD HH24:NN')", adtDateTime, bdtDateTime,
         {DayNumber(2024, 7, 15), Milliseconds(10, 30, 0)}},
        // No time of day: a DATE whatever the picture says.
        {"TODATE('2024-07-15 00:00', 'YYYY-MM-DD HH24:NN')", adtDateTime, bdtDate, {DayNumber(2024, 7, 15), 0}},
        // The value 0 ends as a DATE (1899-12-30).
        {"TODATE('00:00', 'HH24:NN')", adtTime, bdtDate, {EngineDateDelta, 0}},
        {"TODATE('07:15 PM', 'HH:NN AMPM')", adtTime, bdtTime, {0, Milliseconds(19, 15, 0)}},
        {"TODATE('x' || '2024', '\"x\"YYYY')", adtDate, bdtDate, {EngineDateDelta, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text);
        EXPECT_EQ(parsed.Root().GetDataType(), c.DeclaredType);
        const TZODVariant& value = parsed.Value();
        ASSERT_EQ(value.DataType(), c.ValueType);
        // Each value is read through the accessor of its own type, so only that part of Expected
        // is compared; the other part is 0 in the DATE and TIME rows.
        if (c.ValueType == bdtDate) {
            EXPECT_EQ(value.GetAsDate(), c.Expected.Date);
        } else if (c.ValueType == bdtTime) {
            EXPECT_EQ(value.GetAsTime(), c.Expected.Time);
        } else {
            EXPECT_EQ(value.GetAsDateTime(), c.Expected);
        }
    }
    // A NULL argument gives a NULL typed as DATETIME whatever the picture says; 'YYYY-MM-DD' would
    // otherwise lead to a DATE.
    for (const char* text : {"TODATE(NULL, 'YYYY')", "TODATE(nul, 'YYYY-MM-DD')"}) {
        SCOPED_TRACE(text);
        ParsedValue parsed(text, Cursor());
        EXPECT_EQ(parsed.Value().DataType(), bdtDateTime);
        EXPECT_TRUE(parsed.Value().IsNull());
    }
    // A picture with neither date nor time parts is declared as DATETIME. Only the type is checked
    // here, because 'x' is no date.
    EXPECT_EQ(ParsedValue("TODATE('x', 'TXT')").Root().GetDataType(), adtDateTime);
    EXPECT_EQ(EvaluationError("TODATE('10:30 XM', 'HH:NN AMPM')"), 30129);
    EXPECT_EQ(EvaluationError("TODATE('ab', 'YY')"), -1); // the platform's conversion error
}

TEST_F(DateFunctionTest, ToStringFormatsByThePicture) {
    struct Case {
        const char* Text;
        const char* Expected;
        int32_t Size;
    };
    // The size is the longest text the picture can produce, not the length of this value.
    // 'YYYY/M/D' counts two digits each for M and D and gives 4 + 1 + 2 + 1 + 2 = 10, while
    // "2024/2/29" has 9 characters. 'HH:NN AMPM' gives 8, since the marker prints as two letters.
    // A NULL value leaves the size unchanged.
    const Case cases[] = {
        {"TOSTRING(DATE '2024-01-05', 'YYYY-MM-DD')", "2024-01-05", 10},
        {"TOSTRING(TIMESTAMP '2024-01-05 13:45:00', 'HH:NN AMPM')", "01:45 PM", 8},
        {"TOSTRING(CURRENT_DATE FROM 'DD.MM.YYYY')", "15.07.2024", 10},
        {"TOSTRING(d, 'YYYY/M/D')", "2024/2/29", 10},
        {"TOSTRING(CURRENT_TIMESTAMP, 'HH24:NN:SS')", "10:30:45", 8},
        {"TOSTRING(d + 1, 'DD')", "01", 2},
        {"TOSTRING(NULL, 'YYYY')", "NULL", 4},
        {"TOSTRING(nd, 'YYYY')", "NULL", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        ExpectValue(parsed.Value(), bdtString, c.Expected);
        EXPECT_EQ(parsed.Root().GetDataType(), adtString);
        EXPECT_EQ(parsed.Root().GetDataSize(), c.Size);
    }
}

TEST_F(DateFunctionTest, ExtractParts) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Parts come back as bdtWord, also when the argument is NULL. CURRENT_DATE must stand in
    // parentheses after FROM; the bare form is an error, listed in ParseErrors below.
    const Case cases[] = {
        {"EXTRACT(YEAR FROM DATE '2024-07-15')", "2024"},
        {"EXTRACT(MONTH FROM DATE '2024-07-15')", "7"},
        {"EXTRACT(DAY FROM DATE '2024-07-15')", "15"},
        {"EXTRACT(HOUR FROM TIMESTAMP '2024-07-15 10:31:45')", "10"},
        {"EXTRACT(MINUTE FROM TIMESTAMP '2024-07-15 10:31:45')", "31"},
        {"EXTRACT(SECOND FROM TIMESTAMP '2024-07-15 10:31:45')", "45"},
        {"EXTRACT(DAY FROM TIMESTAMP '2024-07-15 10:31:45')", "15"},
        {"EXTRACT(HOUR FROM TIME '23:59:58')", "23"},
        {"EXTRACT(YEAR FROM (CURRENT_DATE))", "2024"},
        {"EXTRACT(MONTH FROM d)", "2"},
        {"EXTRACT(DAY FROM d)", "29"},
        {"extract(day from nd)", "NULL"},
        {"EXTRACT(MONTH FROM d) + 1", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        // In the row with "+" the root is the sum and not the EXTRACT node, so the WORD type is
        // not expected there and only the shown value is compared.
        if (std::string_view(c.Text).find('+') == std::string_view::npos) {
            ExpectValue(parsed.Value(), bdtWord, c.Expected);
            EXPECT_EQ(parsed.Root().GetDataType(), adtWord);
        } else {
            EXPECT_EQ(Show(parsed.Value()), c.Expected);
        }
    }
}

// Date arithmetic reads left to right like the numeric sum: every "-"
// applies to its own term only (it once negated the whole rest of the
// expression, so that "- 1 - 1" subtracted nothing).
TEST_F(DateFunctionTest, DateArithmeticIsLeftAssociative) {
    struct Case {
        const char* Text;
        int32_t Expected; // day number
    };
    // The mixed rows tell the groupings apart. For - 10 + 3 - 2, left to right goes from 10 March
    // to 29 February, 3 March and 1 March; subtracting the whole rest, 11 days, would end on 28
    // February. Products still bind tighter: - 2 * 3 + 1 is 10 - 6 + 1, or 5 March.
    const Case cases[] = {
        {"TODATE('2024-03-10','YYYY-MM-DD') - 1", DayNumber(2024, 3, 9)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - 1 - 1", DayNumber(2024, 3, 8)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - 1 + 1", DayNumber(2024, 3, 10)},
        {"TODATE('2024-03-10','YYYY-MM-DD') + 1 - 1", DayNumber(2024, 3, 10)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - 10 + 3 - 2", DayNumber(2024, 3, 1)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - 2 * 3 + 1", DayNumber(2024, 3, 5)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - (1 + 1)", DayNumber(2024, 3, 8)},
        {"TODATE('2024-03-10','YYYY-MM-DD') - -1 - 1", DayNumber(2024, 3, 10)},
        {"(TODATE('2024-03-10','YYYY-MM-DD') - 1 - 1)", DayNumber(2024, 3, 8)},
        {"CURRENT_DATE - 1 - 1", DayNumber(2024, 7, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        EXPECT_EQ(parsed.Value().GetAsDate(), c.Expected);
    }
}

TEST(NumericArithmetic, IsLeftAssociative) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // The same rule for plain numbers, with division included: 12 / 2 / 3 is 2, where grouping
    // from the right would give 18. The parentheses in 10 - (2 - 3) must still override the order
    // and give 11.
    const Case cases[] = {
        {"10 - 2 - 3", "5"},    {"10 - 2 + 3", "11"},   {"10 + 2 - 3", "9"},  {"12 / 2 / 3", "2"},
        {"12 / 2 * 3", "18"},   {"2 * 6 / 3", "4"},     {"10 - 2 * 3 - 1", "3"}, {"-10 - 2 - 3", "-15"},
        {"10 - (2 - 3)", "11"}, {"1.5 - 0.5 - 0.25", "0.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text);
        EXPECT_EQ(Show(parsed.Value()), c.Expected);
    }
}

TEST_F(DateFunctionTest, ParseErrors) {
    struct Case {
        const char* Text;
        int32_t Code;
    };
    // TODATE separates its arguments with a comma only and rejects FROM with 30108, whereas
    // TOSTRING accepts both. The picture must be a string constant, so a field is refused even
    // when its type is text: TODATE('a', nul) gives 30109. EXTRACT takes its part as a bare word,
    // not as a string literal.
    const Case cases[] = {
        {"EXTRACT YEAR", 20277},
        {"EXTRACT(WEEK FROM d)", 20278},
        {"EXTRACT('YEAR' FROM d)", 20278},
        {"EXTRACT(DATE FROM d)", 20279},
        {"EXTRACT(YEAR d)", 20280},
        {"EXTRACT(YEAR FROM CURRENT_DATE)", 20281},
        {"EXTRACT(YEAR FROM)", 20281},
        {"EXTRACT(YEAR FROM d 1)", 20282},
        {"TODATE 'a'", 30105},
        {"TODATE()", 30107},
        {"TODATE('a' 'b')", 30108},
        {"TODATE('a' FROM 'b')", 30108},
        {"TODATE('a', 5)", 30109},
        {"TODATE('a', nul)", 30109},
        {"TODATE('a', 'YY' 1)", 30106},
        {"TOSTRING 1", 30093},
        {"TOSTRING()", 30094},
        {"TOSTRING(1 'x')", 30095},
        {"TOSTRING(1, 2)", 30096},
        {"TOSTRING(1, 'YY' 2)", 30097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The cursor is passed so that d and nul resolve as fields; otherwise a row could fail on
        // the field name and not on the mistake it is meant to show.
        EXPECT_EQ(EvaluationError(c.Text, Cursor()), c.Code);
    }
    // No cursor is needed, because parsing stops at WEEK in column 9, before the field x is
    // reached.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("EXTRACT(WEEK FROM x)"); }),
              "Token 'YEAR or MONTH or DAY or HOUR or MINUTE or SECOND' expected, but 'WEEK' found at line 1, "
              "column 9 - Native error: 20278");
    EXPECT_EQ(ErrorMessage([] { ParsedValue("EXTRACT(YEAR FROM CURRENT_DATE)"); }),
              "Argument expected for function 'EXTRACT (... FROM ...)' at line 1, column 19 - Native error: 20281");
    EXPECT_EQ(ErrorMessage([] { ParsedValue("TOSTRING(1, 2)"); }),
              "Const DateFormat string expected, but '2' found at line 1, column 13 - Native error: 30096");
    EXPECT_EQ(ErrorMessage([] { ParsedValue("TODATE()"); }),
              "Argument expected for function 'ToDate' at line 1, column 8 - Native error: 30107");
}

// The operator eoCast is valid for expression nodes but not for this class. It is accepted by the
// constructor, and evaluation and the type query each refuse it with their own code.
TEST(DateFunctionNode, UnknownOperator) {
    TZODExprNodeDateFunction node(eoCast);
    EXPECT_EQ(ErrorCode([&] { node.GetValue(); }), 30130);
    EXPECT_EQ(ErrorCode([&] { node.GetDataType(); }), 30287);
}

} // namespace
} // namespace function_date_test
} // namespace zod::testing

// Integers, floating-point numbers and booleans as text: accepted forms,
// range limits (2147483648 is no 32-bit integer), hexadecimal bit patterns,
// blanks, and the separator rules of StrToFloat.
#include "platform/datetime/number_text.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace platform {
namespace {

// Checks the conversions between numbers and text in both directions, using tables of accepted and
// refused spellings. Accepted text goes through both the Try function and its throwing
// counterpart, which must agree; refused text must leave the caller's variable alone, and the
// throwing form must raise EConvertError. Integer and floating-point readers differ in what they
// tolerate, so their tables cannot be merged: a trailing blank is an error for StrToInt but not
// for StrToFloat.
TEST(NumberText, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
    // The magnitude of INT64_MIN does not fit in an int64_t, so negating the value before writing
    // its digits would overflow.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

// Leading spaces, one sign and either hexadecimal prefix may precede the digits. The sign is
// applied after the hexadecimal value is read, so -$10 is -16.
TEST(NumberText, StrToIntAcceptedForms) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"0", 0},
        {"123", 123},
        {"-123", -123},
        {"+7", 7},
        {"  42", 42},
        {"000123", 123},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$7FFFFFFF", INT32_MAX},
        {"$FFFFFFFF", -1},          // hexadecimal is the bit pattern
        {"$80000000", INT32_MIN},
        {"$000000001", 1},          // leading zeros do not count against the width
    };
    for (const auto& c : cases) {
        // 99 is not an expected result in this table, so a call that returns true without storing
        // anything is caught.
        int32_t value = 99;
        EXPECT_TRUE(TryStrToInt(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
        // Read 64 bits wide, an unsigned hexadecimal pattern stays positive.
        EXPECT_EQ(StrToInt64(c.text), c.text[0] == '$' && c.expected < 0 ? int64_t{c.expected} + (int64_t{1} << 32)
                                                                           : int64_t{c.expected})
            << c.text;
    }
}

TEST(NumberText, StrToIntRejections) {
    // Only spaces are skipped in front, so a tab fails, and a space after the sign fails as well.
    // $100000000 needs 33 bits and is refused rather than cut down to 0.
    const char* bad[] = {"",          " ",         "2147483648", "-2147483649", "99999999999", "12 ",
                         "1.5",       "1e3",       "abc",        "$",           "0x",          "$100000000",
                         "--1",       "+-1",       "1,000",      "- 1",         "$G",          "0x-1",
                         "\t1",       "1 2",       "+",          "-"};
    for (const char* text : bad) {
        int32_t value = 99;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, 99) << text;
        try {
            StrToInt(text);
            ADD_FAILURE() << "'" << text << "' read as an integer";
        } catch (const EConvertError& e) {
            // The message quotes the text exactly as given, blanks included, so the input "12 "
            // appears with its trailing space.
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// 18446744073709551616 is 2^64, which a 64-bit accumulator without an overflow check would wrap to
// 0 and accept. Sixteen hexadecimal digits fill the width and set the sign bit; a seventeenth
// significant digit is refused.
TEST(NumberText, StrToInt64Range) {
    struct Case {
        const char* text;
        bool ok;
        int64_t expected;
    } cases[] = {
        {"2147483648", true, 2147483648LL},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"18446744073709551616", false, 0},
        {"$FFFFFFFFFFFFFFFF", true, -1},
        {"$8000000000000000", true, INT64_MIN},
        {"$10000000000000000", false, 0},
        {" -$1", true, -1},
    };
    for (const auto& c : cases) {
        int64_t value = 99;
        EXPECT_EQ(TryStrToInt64(c.text, value), c.ok) << c.text;
        // For refused rows the expected column is ignored and the start value 99 must survive.
        EXPECT_EQ(value, c.ok ? c.expected : 99) << c.text;
        if (!c.ok) {
            EXPECT_THROW(StrToInt64(c.text), EConvertError) << c.text;
        }
    }
}

TEST(NumberText, FloatToStrUsesFifteenDigitsAndTheSeparator) {
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1.5L), "1.5");
    EXPECT_EQ(FloatToStr(1.5L, comma), "1,5");
    EXPECT_EQ(FloatToStr(0.1L), "0.1");
    // The fifteen digits are rounded, not cut: two thirds ends in 7. The exponent form has a
    // capital E and no plus sign, as 1E20 shows.
    EXPECT_EQ(FloatToStr(1.0L / 3), "0.333333333333333");
    EXPECT_EQ(FloatToStr(-2.0L / 3, comma), "-0,666666666666667");
    EXPECT_EQ(FloatToStr(1e20L), "1E20");
    EXPECT_EQ(FloatToStr(0), "0");
}

// The separator is passed in per call. Spaces on both sides are tolerated, and digits may be
// missing on one side of the separator. The rows 0.1 and 1e4000 need parsing in full long double
// precision and range; where long double is wider than double, going through double would change
// the first and overflow the second.
TEST(NumberText, StrToFloatAcceptedForms) {
    struct Case {
        const char* text;
        char separator;
        long double expected;
    } cases[] = {
        {"1.5", '.', 1.5L},
        {" -2.25 ", '.', -2.25L},
        {"+3", '.', 3.0L},
        {".5", '.', 0.5L},
        {"5.", '.', 5.0L},
        {"1e3", '.', 1000.0L},
        {"1E-3", '.', 0.001L},
        {"1.5e+2", '.', 150.0L},
        {"-0", '.', 0.0L},
        {"0.1", '.', 0.1L},
        {"123456789012345678901234567890", '.', 123456789012345678901234567890.0L},
        {"1e-5000", '.', 0.0L}, // too small: zero
        {"1e4000", '.', 1e4000L},
        {"1,5", ',', 1.5L},
        {"-0,25e1", ',', -2.5L},
    };
    for (const auto& c : cases) {
        long double value = 99;
        EXPECT_TRUE(TryStrToFloat(c.text, value, c.separator)) << c.text;
        // Negative zero compares equal to zero, so the row "-0" does not check the sign of the
        // result.
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(StrToFloat(c.text, c.separator), c.expected) << c.text;
    }
}

// INF, NAN and 0x10 are forms the C library's strtold accepts, so its success alone does not
// decide validity. Overflow is an error (1e5000), although underflow quietly gives zero. Thousands
// separators are refused under either decimal separator.
TEST(NumberText, StrToFloatRejections) {
    struct Case {
        const char* text;
        char separator;
    } cases[] = {
        {"", '.'},      {" ", '.'},       {".", '.'},       {"1,5", '.'},   {"1,000.5", '.'}, {"1.5.2", '.'},
        {"e5", '.'},    {"1e", '.'},      {"1e+", '.'},     {"--1", '.'},   {"INF", '.'},     {"NAN", '.'},
        {"0x10", '.'},  {"1 2", '.'},     {"$1", '.'},      {"1e5000", '.'}, {"1.5 x", '.'},  {"1.5", ','},
        {"1.000,5", ','}, {"1e1.5", '.'}, {"- 1", '.'},
    };
    for (const auto& c : cases) {
        long double value = 99;
        EXPECT_FALSE(TryStrToFloat(c.text, value, c.separator)) << c.text;
        EXPECT_EQ(value, 99) << c.text;
        try {
            StrToFloat(c.text, c.separator);
            ADD_FAILURE() << "'" << c.text << "' read as a number";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

TEST(NumberText, FloatTextRoundTrips) {
    const long double values[] = {0.1L, 2.5L, -1234.5678L, 1e-7L, 6.02214076e23L, 1.0L / 7};
    for (long double v : values) {
        const std::string text = FloatToStr(v);
        // The texts are compared, not the numbers, because fifteen digits cannot hold every bit of
        // a long double. One seventh becomes 0.142857142857143, which reads back as a slightly
        // different number but prints the same again.
        EXPECT_EQ(FloatToStr(StrToFloat(text, '.')), text) << text;
    }
}

TEST(NumberText, BoolToStr) {
    // True is written as -1, not 1, unless the second argument asks for words; those words then
    // come from the format settings and can be replaced.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
    TFormatSettings fs;
    fs.TrueBoolStr = "Yes";
    EXPECT_EQ(BoolToStr(true, true, fs), "Yes");
}

} // namespace
} // namespace platform

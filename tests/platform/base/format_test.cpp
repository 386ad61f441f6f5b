// Directives, padding and argument errors of the message formatter, and the
// decimal text of floating-point numbers.
#include "platform/base/float_text.h"
#include "platform/base/format.h"

#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(Format, Directives) {
    EXPECT_EQ(Format("%d", 42), "42");
    EXPECT_EQ(Format("%d", -7), "-7");
    EXPECT_EQ(Format("%.5d", 5), "00005");
    EXPECT_EQ(Format("%.5d", -5), "-00005");
    EXPECT_EQ(Format("%5d", 5), "    5");
    EXPECT_EQ(Format("%-5d|", 5), "5    |");
    EXPECT_EQ(Format("%u", 4000000000u), "4000000000");
    EXPECT_EQ(Format("%x", 255), "FF");
    EXPECT_EQ(Format("%.4x", 255), "00FF");
    EXPECT_EQ(Format("%x", -1), "FFFFFFFF");
    EXPECT_EQ(Format("%s and %s", "a", std::string("b")), "a and b");
    EXPECT_EQ(Format("%.2s", "abcdef"), "ab");
    EXPECT_EQ(Format("%8s|", "ab"), "      ab|");
    EXPECT_EQ(Format("%f", 2.5), "2.50");
    EXPECT_EQ(Format("%.3f", -0.0005), "-0.001");
    EXPECT_EQ(Format("%g", 1.5), "1.5");
    EXPECT_EQ(Format("%n", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("%e", 1234.5), "1.23450000000000E+003");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%1:s %0:s", "a", "b"), "b a");
    EXPECT_EQ(Format("%*d", 4, 7), "   7");
    EXPECT_EQ(Format("%d", int64_t{9223372036854775807}), "9223372036854775807");
    EXPECT_EQ(Format("%d", INT64_MIN), "-9223372036854775808");
}

TEST(Format, MismatchesRaiseConvertError) {
    const char* bad[] = {"%d", "%s", "%z", "%", "%.5"};
    for (const char* f : bad) EXPECT_THROW(Format(f), EConvertError) << f;
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%s", 5), EConvertError);
    EXPECT_THROW(Format("%f", 5), EConvertError);
    try {
        Format("%d");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Format '%d' invalid or incompatible with argument");
    }
}

TEST(FloatText, GeneralFormat) {
    struct Case {
        long double value;
        const char* expected;
    } cases[] = {
        {0.0L, "0"},       {1.5L, "1.5"},         {-2.25L, "-2.25"},          {0.1L, "0.1"},
        {100.0L, "100"},   {1e15L, "1E15"},       {123456789012345.0L, "123456789012345"},
        {1e-5L, "1E-5"},   {0.0001L, "0.0001"},  {0.00012L, "0.00012"}, {0.000012L, "1.2E-5"},      {1e20L, "1E20"},
        {1.0L / 3, "0.333333333333333"},          {2.0L / 3, "0.666666666666667"},
        {-1.5e-7L, "-1.5E-7"},                    {static_cast<long double>(0.1 + 0.2), "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToTextGeneral(c.value, 15), c.expected) << static_cast<double>(c.value);
    EXPECT_EQ(FloatToTextGeneral(1.5L, 15, ','), "1,5");
    EXPECT_EQ(FloatToTextGeneral(NAN, 15), "NAN");
    EXPECT_EQ(FloatToTextGeneral(-INFINITY, 15), "-INF");
}

TEST(FloatText, FixedAndExponent) {
    EXPECT_EQ(FloatToTextFixed(2.675L, 2), "2.67"); // binary value lies below the half
    EXPECT_EQ(FloatToTextFixed(-0.001L, 2), "0.00");
    EXPECT_EQ(FloatToTextFixed(12.0L, 0), "12");
    EXPECT_EQ(FloatToTextExponent(-0.5L, 3, 2), "-5.00E-01");
    EXPECT_EQ(FloatToTextNumber(-1234.5L, 1), "-1,234.5");
    EXPECT_EQ(FloatToTextNumber(999.0L, 0), "999");
}

} // namespace
} // namespace platform

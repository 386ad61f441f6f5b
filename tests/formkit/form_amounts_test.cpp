// Amounts as printed forms show them: the picture formats (sections,
// forced and optional digits, grouping, rounding, digits beyond the
// places) and the zero rules of FormatAmount, FormatAmountEx and
// FormatAmountIfEither under PrefSuppressZero and PrintCorrected.
#include "formkit/description/form_amounts.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/base/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

constexpr std::string_view kTotalFormat = "0000000000.00;(000000000.00)";

platform::Currency Cents(int64_t cents) { return platform::Currency::FromCents(cents); }

// Pictures, amounts (ten-thousandths) and what each writes.
struct PictureCase {
    std::string_view format;
    int64_t scaled;
    std::string_view expected;
};
constexpr PictureCase kPictureCases[] = {
    // The transmittal's totals: six zeros before 1234.50.
    {kTotalFormat, 12345000, "0000001234.50"},
    {kTotalFormat, -12345000, "(000001234.50)"},
    {kTotalFormat, 0, "0000000000.00"},
    // More digits than places: the extra ones at the first place.
    {"00000000.00;(0000000.00)", 1234567891200, "123456789.12"},
    // Grouping, and rounding halves away from zero.
    {"#,##0.00", 12345678910, "1,234,567.89"},
    {"#,##0.00", 50, "0.01"},
    {"#,##0.00", -50, "-0.01"},
    {"#,##0.00", 9999950, "1,000.00"},
    // A negative amount that rounds to zero has no sign.
    {"#,##0.00", -40, "0.00"},
    // Zero section; optional decimals.
    {"##0.0000;(##0.0000);0.00", 0, "0.00"},
    {"##0.0000;(##0.0000);0.00", 15000, "1.5000"},
    {"##0.0000;(##0.0000);0.00", -2500, "(0.2500)"},
    {"0.##", 50000, "5"},
    {"0.##", 51000, "5.1"},
    {"0", 25000, "3"},
    // Literal text, quoted and not.
    {"$#,##0", 12340000, "$1,234"},
    {"\"USD \"0.00", 10000, "USD 1.00"},
    // No negative section: the first with a minus.
    {"0000.00", -12345000, "-1234.50"},
    // More forced places than an amount has digits; more decimals than
    // it keeps; no places before the point.
    {"00000000000000000000000000.00", 12345000, "00000000000000000000001234.50"},
    {"0.000000", 12345, "1.234500"},
    {".00", 12345000, "1234.50"},
    {"#,##0.00", 9223372036854775807, "922,337,203,685,477.58"},
};

TEST(FormAmountPictureTest, WritesEachSectionAsTheWindowingLibraryDoes) {
    for (const PictureCase& c : kPictureCases) {
        EXPECT_EQ(FormatAmountPicture(c.format, platform::Currency::FromScaled(c.scaled)), c.expected)
            << c.format << " with " << c.scaled;
    }
}

// A print job reads its picture once and appends each amount to a buffer
// it keeps: the same text, after what the buffer holds, also from a copy
// of the picture whose first copy is gone.
TEST(FormAmountPictureTest, APictureReadOnceWritesAsTheFormatDoes) {
    for (const PictureCase& c : kPictureCases) {
        const platform::Currency amount = platform::Currency::FromScaled(c.scaled);
        std::optional<AmountPicture> first(std::in_place, c.format);
        const AmountPicture copy = *first;
        first.reset();
        std::string out = "box 1:";
        copy.Append(out, amount);
        EXPECT_EQ(out, "box 1:" + std::string(c.expected)) << c.format << " with " << c.scaled;

        std::string text = "|";
        copy.AppendText(text, amount);
        EXPECT_EQ(text, "|" + datamodel::SuppressLeadingZeros(c.expected)) << c.format << " with " << c.scaled;
        if (c.scaled != 0) {
            EXPECT_EQ(text.substr(1), FormatAmount(AmountZeroRules{}, c.format, amount)) << c.format;
        }
    }
}

TEST(FormAmountZeroRulesTest, SuppressedZerosAndCorrectedRuns) {
    struct Case {
        const char* name;
        bool suppressZero;
        bool printCorrected;
        bool showZero;
        int64_t cents;
        std::string_view amount;   // FormatAmount
        std::string_view amountEx; // FormatAmountEx with showZero
    };
    const Case cases[] = {
        {"a suppressed zero prints nothing", true, false, false, 0, "", ""},
        {"a corrected run prints the zero", true, true, false, 0, "         0.00", "         0.00"},
        {"zeros are printed when not suppressed", false, false, false, 0, "         0.00", "         0.00"},
        {"ShowZero prints a suppressed zero", true, false, true, 0, "", "         0.00"},
        {"an amount loses its leading zeros", true, false, false, 123450, "      1234.50", "      1234.50"},
        {"a negative amount keeps its parentheses", true, false, false, -123450, "(     1234.50)",
         "(     1234.50)"},
    };
    for (const Case& c : cases) {
        datamodel::ProgramValues program;
        program.PrefSuppressZero = c.suppressZero;
        program.PrintCorrected = c.printCorrected;
        EXPECT_EQ(FormatAmount(program, kTotalFormat, Cents(c.cents)), c.amount) << c.name;
        EXPECT_EQ(FormatAmountEx(program, kTotalFormat, c.showZero, Cents(c.cents)), c.amountEx) << c.name;
    }
}

TEST(FormAmountZeroRulesTest, IfEitherPrintsAZeroAmountBesideANonZeroOther) {
    struct Case {
        int64_t other;
        int64_t amount;
        std::string_view expected;
    };
    const Case cases[] = {
        {500, 0, "         0.00"},
        {0, 0, ""},
        {0, 700, "         7.00"},
        {-500, 0, "         0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatAmountIfEither(kTotalFormat, Cents(c.other), Cents(c.amount)), c.expected)
            << c.other << " / " << c.amount;
    }
}

} // namespace
} // namespace formkit::testing

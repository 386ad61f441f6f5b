// The 1099-R form-image tokens as the print fill reads them from a return
// (the zero preference on): box 2a written as zero only for the codes that
// ask for it, the other amounts left blank at zero, the percentages with
// their leading zeros blanked, the check boxes, box 15's state and payer number and the date of
// payment; and box 2b's arrow for each focused box.
#include "datamodel/program_values.h"
#include "formkit/printing/return_print_step.h"
#include "forms/retirement/r_hooks.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/datetime/date_time.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::retirement {
namespace {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;

ColumnSpec Text(const char* name) { return {name, platform::ftString, 40}; }
ColumnSpec Money(const char* name) { return {name, platform::ftCurrency}; }
ColumnSpec Flag(const char* name) { return {name, platform::ftBoolean}; }
ColumnSpec Whole(const char* name) { return {name, platform::ftInteger}; }

// One 1099-R return: `code` in box 7, `gross` and `taxable` in dollars,
// and the rest of the boxes the tokens read.
struct OneReturn {
    OneReturn(const char* code, int64_t gross, int64_t taxable, bool suppressZero = true, int32_t otherPct = 5)
        : returns({Text("DistCode"), Money("Gross"), Money("Taxable"), Money("Federal"), Flag("TaxableNotDetermined"),
                   Flag("TotalDist"), Flag("IRASEP"), Flag("FATCA"), Whole("OtherPct"), Whole("YourPct"),
                   Text("RothDate"), Text("State1"), Text("PayerState1Number"), Money("State1Tax"), Text("State2"),
                   Text("PayerState2Number"), Text("Local1"), Money("Local2Dist"),
                   {"DateOfPayment", platform::ftDate}}) {
        returns.Load({{Variant::FromString(code), Variant::FromCurrency(gross * 10000),
                       Variant::FromCurrency(taxable * 10000), Variant::FromCurrency(1600 * 10000),
                       Variant::FromBoolean(true), Variant::FromBoolean(false), Variant::FromBoolean(true),
                       Variant::FromBoolean(false), Variant::FromInteger(otherPct), Variant::FromInteger(100),
                       Variant::FromString("2019"), Variant::FromString("CA"), Variant::FromString("123-4567-8"),
                       Variant::FromCurrency(400 * 10000), Variant::FromString(""), Variant::FromString(""),
                       Variant::FromString("SACRAMENTO"), Variant::FromCurrency(0),
                       Variant::FromDate(platform::EncodeDate(2024, 3, 15))}});
        program.PrefSuppressZero = suppressZero;
    }
    std::optional<std::string> Token(const char* token) const {
        return formkit::ReturnOwnTokenValue(returns, client, kRDescription, program, token);
    }
    VectorDataSet returns;
    VectorDataSet client{{{"TaxYear", platform::ftString, 4}}};
    datamodel::ProgramValues program;
};

// A token's text without the blanks that right-align it; "?" for none.
std::string Shown(const std::optional<std::string>& token) {
    if (!token) return "?";
    const std::size_t first = token->find_first_not_of(' ');
    return first == std::string::npos ? std::string() : token->substr(first);
}

TEST(RTokens, BoxTwoAPrintsZeroOnlyForTheCodesThatAskForIt) {
    const struct {
        const char* code;
        int64_t gross;
        int64_t taxable;
        const char* shown;
    } cases[] = {
        {"7", 10000, 8000, "8000.00"}, {"7", 10000, 0, ""},  {"", 10000, 0, ""},   {"7G", 10000, 0, "0.00"},
        {"G", 0, 0, "0.00"},           {"8", 500, 0, "0.00"}, {"8", 0, 0, ""},     {"J", 1, 0, "0.00"},
        {"4", 100, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("code \"") + c.code + "\" gross " + std::to_string(c.gross));
        const OneReturn one(c.code, c.gross, c.taxable);
        EXPECT_EQ(Shown(one.Token("~2A")), c.shown);
    }
}

TEST(RTokens, TheOtherBoxesOfAReturn) {
    const OneReturn one("7G", 10000, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"~7.1", "7G"},    {"~2B.1", "+"}, {"~2B.2", ","},          {"~7.2", "+"},    {"~FFI", ","},
        {"~8.2", "5"},     {"~9A", "100"}, {"~11", "2019"},         {"~15A", "CA/123-4567-8"},
        {"~15B", ""},      {"~18A", "SACRAMENTO"},                   {"~19B", ""},     {"~DOP", "03/15/2024"},
    };
    for (const auto& [token, shown] : cases) EXPECT_EQ(Shown(one.Token(token)), shown) << token;
    // Without the zero preference every zero amount prints.
    const OneReturn unsuppressed("7", 0, 0, false);
    EXPECT_EQ(Shown(unsuppressed.Token("~2A")), "0.00");
    EXPECT_EQ(Shown(unsuppressed.Token("~19B")), "0.00");
}

// Percentages are written as the amounts are, with the picture "000":
// leading zeros blanked (so a zero prints as blanks), and left out
// altogether under the zero preference.
TEST(RTokens, PercentagesAndTheBoxTwoBArrow) {
    const struct {
        int32_t stored;
        bool suppressZero;
        const char* written;
    } percentages[] = {{5, true, "  5"}, {42, true, " 42"}, {100, true, "100"}, {0, true, ""}, {0, false, "   "}};
    for (const auto& c : percentages) {
        const OneReturn one("7", 100, 100, c.suppressZero, c.stored);
        EXPECT_EQ(one.Token("~8.2"), std::optional<std::string>(c.written))
            << c.stored << (c.suppressZero ? " suppressed" : "");
    }
    EXPECT_EQ(TaxableArrow("TaxableNotDetermined"), "\u21D0");
    EXPECT_EQ(TaxableArrow("TotalDist"), "\u21D2");
    EXPECT_EQ(TaxableArrow("Gross"), "");
    EXPECT_EQ(TaxableArrow(""), "");
}

} // namespace
} // namespace forms::retirement

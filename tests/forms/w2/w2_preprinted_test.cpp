// The W-2's and W-3's values on preprinted paper, placed by the
// preprinted drawer: Jane's W-2 at the columns (tenths of an inch) and
// lines (sixths of an inch) of the preprinted Copy A - her SSN at column
// 26, line 4.85 (2.5 in across from the slot's edge, 0.81 in down), box 12
// amounts only when not zero, box 11 the sum of its two columns, the
// kind-of-payer box of a 941 employer -
// and the W-3's count at column 12, line 10.9 (1.1 in, 1.82 in).
#include "forms/w2/w2_preprinted.h"
#include "forms/w2/w3_preprinted.h"

#include "formkit/preprinted_drawer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace forms::w2 {
namespace {

class FakeValues final : public formkit::PreprintedReturnValues {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int64_t, std::less<>> amounts; // ten-thousandths
    std::set<std::string, std::less<>> flags;

    std::string Text(std::string_view field) const override {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    }
    bool Flag(std::string_view field) const override { return flags.contains(field); }
    platform::Currency Amount(std::string_view field) const override {
        const auto found = amounts.find(field);
        return platform::Currency::FromScaled(found != amounts.end() ? found->second : 0);
    }
};

using Placed = std::tuple<std::string, float, float>;

std::vector<Placed> Trimmed(const std::vector<formkit::PreprintedPlacement>& placements) {
    std::vector<Placed> out;
    for (const formkit::PreprintedPlacement& p : placements) {
        const std::size_t first = p.Text.find_first_not_of(' ');
        out.emplace_back(first == std::string::npos ? std::string() : p.Text.substr(first), p.Column, p.Line);
    }
    return out;
}

bool Has(const std::vector<Placed>& placed, const std::string& text, float column, float line) {
    for (const auto& [t, c, l] : placed)
        if (t == text && c == column && l == line) return true;
    return false;
}

bool HasText(const std::vector<Placed>& placed, const std::string& text) {
    for (const auto& [t, c, l] : placed)
        if (t == text) return true;
    return false;
}

formkit::PreprintedContext Context() {
    formkit::PreprintedContext context;
    context.Filer = {"C001 EMPLOYER INC", "100 MAIN ST", "SPRINGFIELD, IL 62701", "", ""};
    context.ClientTINType = "EIN";
    context.ClientTIN = "271234567";
    context.Recipient = {"12 ELM ST", "SPRINGFIELD, IL 62701", "", "", "", ""};
    return context;
}

TEST(W2PreprintedTest, JanesW2AtThePositionsOfThePreprintedCopyA) {
    FakeValues jane;
    jane.texts = {{"TINType", "SSN"},   {"TIN", "412345678"},  {"FirstName", "JANE"}, {"LastName", "PUBLIC"},
                  {"Control", "C-17"},  {"B12Code1", "D"},     {"B12Code2", "DD"},    {"State1", "CA"},
                  {"Local1", "SF"}};
    jane.amounts = {{"Wages", 50000'0000}, {"Federal", 6000'0000}, {"B12Amt1", 1000'0000}, {"State1Wages", 50000'0000},
                    {"Nonqual", 10'0000}, {"NonqualNot457", 5'5000}};
    jane.flags = {"RetirementPlan"};
    const std::vector<Placed> placed =
        Trimmed(formkit::PreprintedPlacements(kW2Preprinted, jane, Context()));
    struct Case {
        const char* text;
        float column, line;
    };
    const Case cases[] = {
        {"412-34-5678", 26, 4.85F},     {"27-1234567", 20, 6.9F},  {"50000.00", 49, 6.9F},
        {"6000.00", 66, 6.9F},          {"C001 EMPLOYER INC", 7, 8.9F}, {"SPRINGFIELD, IL 62701", 7, 10.9F},
        {"C-17", 20, 14.8F},            {"JANE", 7, 16.85F},       {"PUBLIC", 26, 16.85F},
        {"D", 65.5F, 16.9F},            {"1000.00", 69, 16.9F},    {"X", 55, 18.95F},
        {"12 ELM ST", 7, 20},           {"CA", 7, 25.8F},          {"50000.00", 29, 25.8F},
        {"SF", 74.08F, 25.8F},          {"15.50", 49, 16.9F},
    };
    for (const Case& c : cases) EXPECT_TRUE(Has(placed, c.text, c.column, c.line)) << c.text;
    // Box 12b has its code but a zero amount: the amount stays off the
    // form; the clear box 13 marks too.
    EXPECT_TRUE(Has(placed, "DD", 65.5F, 18.9F));
    for (const auto& [text, column, line] : placed) {
        EXPECT_FALSE(column == 69 && line == 18.9F) << text;
        EXPECT_FALSE(text == "X" && column != 55) << column;
    }
    EXPECT_EQ(kW2Preprinted.fontSize, 12);
    EXPECT_EQ(kW2Preprinted.formsPerSheet, 2);
    EXPECT_DOUBLE_EQ(kW2Preprinted.slotHeight, 5.5);
}

TEST(W2PreprintedTest, TheW3FromItsTotalsAtThePositionsOfThePreprintedForm) {
    FakeValues totals;
    totals.texts = {{"FormCount", "2"}, {"W2TypeOfEmployer", "R"}, {"W2KindOfEmployer", "S"}, {"W3State", "X"},
                    {"Contact", "PAT PAYROLL"}};
    totals.amounts = {{"Wages", 100000'0000}, {"Federal", 12000'0000}, {"StateWages", 100000'0000}};
    const std::vector<Placed> placed =
        Trimmed(formkit::PreprintedPlacements(kW3Preprinted, totals, Context()));
    struct Case {
        const char* text;
        float column, line;
    };
    const Case cases[] = {
        {"X", 18, 7},         {"X", 52, 9},            {"2", 12, 10.9F},   {"100000.00", 42, 10.9F},
        {"12000.00", 65, 10.9F}, {"27-1234567", 15, 12.9F}, {"C001 EMPLOYER INC", 7, 14.9F},
        {"X", 8, 24.9F},      {"100000.00", 7, 26.9F}, {"PAT PAYROLL", 8, 28.9F},
    };
    for (const Case& c : cases) EXPECT_TRUE(Has(placed, c.text, c.column, c.line)) << c.text << " " << c.column;
    // Only the applying kind boxes are marked; no third-party sick pay.
    int marks = 0;
    for (const auto& [text, column, line] : placed)
        if (text == "X" && line < 10) ++marks;
    EXPECT_EQ(marks, 2);
    EXPECT_FALSE(HasText(placed, "0.00"));
    EXPECT_EQ(kW3Preprinted.fontSize, 10);
}

} // namespace
} // namespace forms::w2

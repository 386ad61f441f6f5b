// The W-2's and W-3's values on preprinted paper, placed by the
// preprinted drawer: Jane's W-2 at the columns (tenths of an inch) and
// lines (sixths of an inch) of the preprinted Copy A - her SSN at column
// 26, line 4.85 (2.5 in across from the slot's edge, 0.81 in down), box 12
// amounts only when not zero, box 11 the sum of its two columns, the
// kind-of-payer box of a 941 employer, the amounts in their boxes'
// pictures, the notice above the form, the first name in its 16
// characters, the whole name unless the employer keeps it off, the
// private plan "99" as NJ - and the W-3's count at column 12, line 10.9
// (1.1 in, 1.82 in), its employer lines cut to 36 characters and the
// other EIN written as an EIN.
#include "forms/w2/w2_preprinted.h"
#include "forms/w2/w3_preprinted.h"

#include "formkit/description/form_hooks.h"
#include "formkit/printing/preprinted_drawer.h"
#include "forms/w2/w2_image_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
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

// The return's columns as the W-2's hooks read them.
class PreprintedRecord final : public formkit::RecordView {
public:
    explicit PreprintedRecord(const FakeValues& values) : values_(values) {}
    std::string Text(std::string_view field) const override { return values_.Text(field); }
    bool Flag(std::string_view field) const override { return values_.Flag(field); }
    int64_t Amount(std::string_view field) const override { return values_.Amount(field).Scaled(); }

private:
    const FakeValues& values_;
};

// The context of `values`' W-2: its image tokens from the W-2's hooks, box
// a's SSN as the image fill gives it; the employer's "suppress full name"
// as `suppressFullName`.
formkit::PreprintedContext Context(const FakeValues* values = nullptr, bool suppressFullName = false) {
    formkit::PreprintedContext context;
    context.Filer = {"C001 EMPLOYER INC", "100 MAIN ST", "SPRINGFIELD, IL 62701", "", ""};
    context.ClientTINType = "EIN";
    context.ClientTIN = "271234567";
    context.Recipient = {"12 ELM ST", "SPRINGFIELD, IL 62701", "", "", "", ""};
    if (values != nullptr) {
        context.Token = [values](std::string_view token) -> std::optional<std::string> {
            if (token == "~A") return "412-34-5678";
            return W2HookTokenValue(PreprintedRecord(*values), token);
        };
    }
    context.ClientFlag = [suppressFullName](std::string_view column) {
        return column == "W2SuppressFullName" && suppressFullName;
    };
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
        Trimmed(formkit::PreprintedPlacements(kW2Preprinted, jane, Context(&jane)));
    struct Case {
        const char* text;
        float column, line;
    };
    const Case cases[] = {
        {"412-34-5678", 26, 4.85F},     {"27-1234567", 20, 6.9F},  {"50000.00", 49, 6.9F},
        {"6000.00", 66, 6.9F},          {"C001 EMPLOYER INC", 7, 8.9F}, {"SPRINGFIELD, IL 62701", 7, 10.9F},
        {"C-17", 20, 14.8F},            {"JANE", 7, 16.85F},       {"PUBLIC", 26, 16.85F},
        {"D", 65.5F, 16.9F},            {"1000.00", 69, 16.9F},    {"X", 55, 18.95F},
        {"JANE PUBLIC", 7, 19},         {"12 ELM ST", 7, 20},      {"CA", 7, 25.8F},
        {"50000.00", 29, 25.8F},        {"SF", 74.08F, 25.8F},     {"15.50", 49, 16.9F},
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
    // Neither corrected nor reissued: no notice above the form.
    for (const auto& [text, column, line] : placed) EXPECT_FALSE(line < 4) << text;
}

// Each amount is written in its box's picture, its leading zeros blanked:
// ten digits for boxes 1 to 11, seven for box 12 and the state and local
// wages, six for their taxes.
TEST(W2PreprintedTest, TheAmountsFillThePicturesOfTheirBoxes) {
    FakeValues jane;
    jane.amounts = {{"Wages", 50000'0000},     {"B12Amt1", 1000'0000},  {"State1Wages", 50000'0000},
                    {"State1Tax", 1234'5600},  {"Local2Tax", 12'0000},  {"Nonqual", 10'0000}};
    jane.texts = {{"B12Code1", "D"}, {"State1", "CA"}, {"State2", "NY"}};
    struct Case {
        float column, line;
        std::string text;
    };
    const Case cases[] = {
        {49, 6.9F, "     50000.00"},  // "0000000000.00"
        {49, 16.9F, "        10.00"}, // box 11
        {69, 16.9F, "   1000.00"},    // "0000000.00"
        {29, 25.8F, "  50000.00"},
        {41, 25.8F, "  1234.56"}, // "000000.00"
        {64, 27.7F, "    12.00"},
    };
    const std::vector<formkit::PreprintedPlacement> placements =
        formkit::PreprintedPlacements(kW2Preprinted, jane, Context(&jane));
    for (const Case& c : cases) {
        const auto found = std::find_if(placements.begin(), placements.end(), [&c](const auto& p) {
            return p.Column == c.column && p.Line == c.line;
        });
        ASSERT_NE(found, placements.end()) << c.text;
        EXPECT_EQ(found->Text, c.text);
    }
}

// The notice above the form, the first name in the room of its box, the
// whole name kept off by the employer, and the New Jersey private plan
// printed as NJ.
TEST(W2PreprintedTest, TheNoticeTheNamesAndThePrivatePlanState) {
    struct Case {
        const char* what;
        std::set<std::string, std::less<>> flags;
        bool suppressFullName;
        std::string notice, fullName;
    };
    const Case cases[] = {
        {"plain", {}, false, "", "MARIANNABELLA JO Q PUBLIC"},
        {"reissued", {"Reissue"}, false, "REISSUED STATEMENT", "MARIANNABELLA JO Q PUBLIC"},
        {"corrected and reissued", {"Reissue", "Corrected"}, true, "- CORRECTED -", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeValues mary;
        mary.texts = {{"FirstName", "MARIANNABELLA JO"}, {"MiddleInitial", "Q"}, {"LastName", "PUBLIC"},
                      {"State1", "99"}, {"PayerState1Number", "FLI PP# PP12345"}, {"State2", "NJ"}};
        mary.flags = c.flags;
        const std::vector<Placed> placed =
            Trimmed(formkit::PreprintedPlacements(kW2Preprinted, mary, Context(&mary, c.suppressFullName)));
        const auto at = [&placed](float column, float line) {
            for (const auto& [text, col, l] : placed)
                if (col == column && l == line) return text;
            return std::string();
        };
        EXPECT_EQ(at(61, 2.5F), c.notice);
        // "MARIANNABELLA JO Q" cut to 16 characters.
        EXPECT_EQ(at(7, 16.85F), "MARIANNABELLA JO");
        EXPECT_EQ(at(7, 19), c.fullName);
        EXPECT_EQ(at(7, 25.8F), "NJ");
        EXPECT_EQ(at(11, 25.8F), "FLI PP# PP12345");
        EXPECT_EQ(at(7, 27.7F), "NJ");
    }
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

// The W-3's employer lines are cut to the 36 characters of their box and
// the other EIN is written as an EIN.
TEST(W2PreprintedTest, TheW3CutsTheEmployerLinesAndWritesTheOtherEin) {
    FakeValues totals;
    totals.texts = {{"W3OtherEIN", "987654321"}};
    formkit::PreprintedContext context = Context();
    context.Filer = {"C001 EMPLOYER INC AND ITS VERY LONG NAME THAT GOES ON", "100 MAIN ST", "", "", ""};
    std::vector<Placed> placed = Trimmed(formkit::PreprintedPlacements(kW3Preprinted, totals, context));
    // 36 characters, the last a blank.
    EXPECT_TRUE(Has(placed, "C001 EMPLOYER INC AND ITS VERY LONG ", 7, 14.9F));
    EXPECT_TRUE(Has(placed, "98-7654321", 15, 22.9F));
    context.SuppressDashes = true;
    placed = Trimmed(formkit::PreprintedPlacements(kW3Preprinted, totals, context));
    EXPECT_TRUE(Has(placed, "987654321", 15, 22.9F));
    // No other EIN: nothing in its box.
    totals.texts.clear();
    placed = Trimmed(formkit::PreprintedPlacements(kW3Preprinted, totals, context));
    for (const auto& [text, column, line] : placed) EXPECT_FALSE(line == 22.9F) << text;
}

} // namespace
} // namespace forms::w2

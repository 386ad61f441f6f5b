// The values the W-2 and W-3 images print for their tokens: the W-2's
// own hook tokens for Jane (her name, the notices, box 11's two amounts,
// the box 13 marks, the private-plan state "99" as NJ), those that follow
// the program's settings (the control number, box 11) and the W-3's from
// a totals record (the kind-of-payer and kind-of-employer boxes "+" or
// ",", the count, the state, the amounts with zeros left empty, the
// employer's lines cut to 36 characters); a token the W-3 does not know
// prints as written.
#include "forms/w2/w2_image_tokens.h"

#include "datamodel/program_values.h"

#include "formkit/description/form_hooks.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/description/summary_record_tokens.h"
#include "platform/text/trim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace forms::w2 {
namespace {

class FakeRecord final : public formkit::RecordView {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int64_t, std::less<>> amounts; // ten-thousandths
    std::set<std::string, std::less<>> flags;

    std::string Text(std::string_view field) const override {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    }
    bool Flag(std::string_view field) const override { return flags.contains(field); }
    int64_t Amount(std::string_view field) const override {
        const auto found = amounts.find(field);
        return found != amounts.end() ? found->second : 0;
    }
};

// A token's value without the blanks of the amount pictures' suppressed
// zeros; "<none>" for a token the list does not know.
std::string Shown(const std::optional<std::string>& value) {
    return value ? platform::TrimStr(*value) : std::string("<none>");
}

FakeRecord Jane() {
    FakeRecord jane;
    jane.texts = {{"FirstName", "JANE"}, {"MiddleInitial", "Q"}, {"LastName", "PUBLIC"}, {"Suffix", "JR"},
                  {"State1", "CA"},      {"State2", "99"}};
    jane.amounts = {{"Nonqual", 10'0000}, {"NonqualNot457", 5'5000}};
    jane.flags = {"RetirementPlan"};
    return jane;
}

TEST(W2ImageTokensTest, JanesHookTokens) {
    FakeRecord jane = Jane();
    const std::map<std::string, std::string> expected = {
        {"~F.0", "JANE Q PUBLIC JR"}, {"~E.1", "JANE Q"}, {"~RE", ""}, {"~13A", ""}, {"~13B", "X"},
        {"~13C", ""},                 {"~S1", "CA"},      {"~S2", "NJ"},
    };
    for (const auto& [token, value] : expected) EXPECT_EQ(Shown(W2HookTokenValue(jane, token)), value) << token;
    EXPECT_EQ(W2HookTokenValue(jane, "~1"), std::nullopt);

    // The notice: corrected before reissued.
    jane.flags.insert("Reissue");
    EXPECT_EQ(W2HookTokenValue(jane, "~RE"), "REISSUED STATEMENT");
    jane.flags.insert("Corrected");
    EXPECT_EQ(W2HookTokenValue(jane, "~RE"), "- CORRECTED -");
}

// The tokens that follow the program's settings: the control number and
// payment entity only while the control number is not suppressed, the
// name the same either way, box 11's two plans under the zero rules.
TEST(W2ImageTokensTest, TheTokensOfTheProgramsSettings) {
    FakeRecord jane = Jane();
    jane.texts["Control"] = " C-17 ";
    jane.texts["PaymentEntity"] = "PAYROLL CO ";
    struct Case {
        const char* what;
        bool suppressControl, suppressZero, printCorrected;
        bool box11;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"as shipped", true, true, false, true,
         {{"~PSD.C", ""}, {"~PSD.E", ""}, {"~E", "JANE Q PUBLIC JR"}, {"~11", "15.50"}}},
        {"control number shown", false, true, false, true,
         {{"~PSD.C", "C-17"}, {"~PSD.E", "PAYROLL CO"}, {"~E", "JANE Q PUBLIC JR"}}},
        {"no box 11, zeros suppressed", true, true, false, false, {{"~11", ""}}},
        {"no box 11, zeros written", true, false, false, false, {{"~11", "0.00"}}},
        {"no box 11, corrected", true, true, true, false, {{"~11", "0.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datamodel::ProgramValues program;
        program.PrefSuppressControlNumber = c.suppressControl;
        program.PrefSuppressZero = c.suppressZero;
        program.PrintCorrected = c.printCorrected;
        FakeRecord record = jane;
        if (!c.box11) record.amounts.clear();
        for (const auto& [token, value] : c.expected)
            EXPECT_EQ(Shown(W2SettingsTokenValue(record, program, token)), value) << token;
    }
    EXPECT_EQ(W2SettingsTokenValue(jane, datamodel::ProgramValues{}, "~S1"), std::nullopt);
}

TEST(W2ImageTokensTest, EveryHookTokenOfTheListIsAnsweredByTheHooks) {
    const FakeRecord jane = Jane();
    const datamodel::ProgramValues program;
    for (const formkit::Token& token : kW2ImageTokens) {
        if (token.format != formkit::TokenFormat::Hook) continue;
        // One of the two answers, never both.
        EXPECT_NE(W2HookTokenValue(jane, token.name).has_value(),
                  W2SettingsTokenValue(jane, program, token.name).has_value())
            << token.name;
    }
}

TEST(W2ImageTokensTest, TheW3FromItsTotalsRecord) {
    FakeRecord totals;
    totals.texts = {{"FormCount", "2"},
                    {"W2TypeOfEmployer", "R"},
                    {"W2KindOfEmployer", "S"},
                    {"W3State", "X"},
                    {"W3StateId", ""},
                    {"TINType", "EIN"},
                    {"TIN", "271234567"},
                    {"W3OtherEIN", "987654321"},
                    {"Contact", "PAT PAYROLL"}};
    totals.amounts = {{"Wages", 100000'0000}, {"SSTax", 6200'0000}, {"NQPlans", 0}};
    totals.flags = {"W3ThirdPartySickPayPayer"};
    formkit::SummaryTokenInputs inputs;
    inputs.Filer = {"C001 EMPLOYER INC AND ITS VERY LONG NAME THAT GOES ON", "100 MAIN ST", "", "", ""};
    const std::map<std::string, std::string> expected = {
        {"~A", ""},
        {"~B1", "+"},
        {"~B2", ","},
        {"~B8", ","},
        {"~B7", "+"},
        {"~B9", ","},
        {"~B11", "+"},
        {"~B13", ","},
        {"~C", "2"},
        {"~E", "27-1234567"},
        {"~H", "98-7654321"},
        {"~F", "C001 EMPLOYER INC AND ITS VERY LONG"}, // 36 characters, the last a blank
        {"~G.1", "100 MAIN ST"},
        {"~15", "X"},
        {"~15.1", ""},
        {"~1", "100000.00"},
        {"~4", "6200.00"},
        {"~11", ""},
        {"~13", ""},
        {"~CONTACT", "PAT PAYROLL"},
    };
    for (const auto& [token, value] : expected)
        EXPECT_EQ(Shown(formkit::SummaryTokenValue(kW3ImageTokens, totals, inputs, token)), value) << token;
    EXPECT_EQ(formkit::SummaryTokenValue(kW3ImageTokens, totals, inputs, "~S1ID"), std::nullopt);

    // Through the image fill: a token the W-3 does not know prints as
    // written, a plain text unchanged.
    const formkit::TokenValues fill = formkit::SummaryRecordTokens(
        kW3ImageTokens, std::make_shared<FakeRecord>(totals), inputs);
    EXPECT_EQ(formkit::FillImageText("~c", fill), "2");
    EXPECT_EQ(formkit::FillImageText("~S1ID", fill), "~S1ID");
    EXPECT_EQ(formkit::FillImageText("Wages, tips", fill), "Wages, tips");
}

TEST(W2ImageTokensTest, AZeroAmountIsWrittenWhenTheZeroRulesSaySo) {
    FakeRecord totals;
    formkit::SummaryTokenInputs inputs;
    inputs.ZeroRules.SuppressZero = false;
    EXPECT_EQ(Shown(formkit::SummaryTokenValue(kW3ImageTokens, totals, inputs, "~16")), "0.00");
    inputs.ZeroRules.SuppressZero = true;
    EXPECT_EQ(Shown(formkit::SummaryTokenValue(kW3ImageTokens, totals, inputs, "~16")), "");
}

} // namespace
} // namespace forms::w2

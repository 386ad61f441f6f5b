// The rules of the 1099-CAP, 1099-PATR and 1099-LTC returns: a table of
// (form, client kind, return) against the first check the post refuses,
// its message and the box that takes the focus; the box 12 type code the
// post keeps or empties; the codes computed from the 1099-LTC check boxes
// and the insured's TIN as shown; and the lines Verify writes of returns
// after the shared 1099 lines.
#include "formkit/description/form_rule_engine.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace cap_patr_ltc_rules_test {
namespace {

using forms::cap_patr_ltc::kCapDescription;
using forms::cap_patr_ltc::kLtcDescription;
using forms::cap_patr_ltc::kPatrDescription;
using Values = std::map<std::string, std::string, std::less<>>;

// A complete domestic return of every one of the three forms (the other
// forms' columns are simply not read) with `changes` over it.
Values Return(const Values& changes) {
    Values values{{"TIN", "412345678"},       {"TINType", "SSN"},          {"Name1", "JANE DOE"},
                  {"Street", "1 MAIN ST"},    {"City", "ALBANY"},          {"State", "NY"},
                  {"Zip", "12207"},           {"TransactionDate", "06/30/2024"}, {"InsTIN", "412345678"},
                  {"InsName1", "JOHN DOE"},   {"InsStreet", "2 ELM ST"},   {"InsCity", "TROY"},
                  {"InsState", "NY"},         {"InsZip", "121800001"},     {"Box12", "0"}};
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

EntryRecordView ViewOf(const Values& values) {
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : std::string();
    };
    return {.Text = text, .Flag = [text](std::string_view field) { return text(field) == "X"; }};
}

TEST(CapPatrLtcRulesTest, ThePostRefusesTheFirstFailingCheck) {
    const std::string kCorrection = "You must specify either a type \"G\" or type \"C\" correction";
    const std::string kDate = "Date of sale or exchange required";
    const auto NeedsInput = [](const char* label) { return "Field \"" + std::string(label) + "\" requires input"; };
    const struct {
        const char* name;
        const FormDescription& form;
        bool correctionClient;
        Values record;
        std::optional<EntryCheck> check;
        std::string message;
        std::string focus;
    } cases[] = {
        {"1099-CAP complete", kCapDescription, false, Return({}), std::nullopt, "", ""},
        {"1099-CAP without a date", kCapDescription, false, Return({{"TransactionDate", ""}}),
         EntryCheck::RequiredDate, kDate, "TransactionDate"},
        {"1099-CAP without date nor TIN: the date first", kCapDescription, false,
         Return({{"TransactionDate", ""}, {"TIN", ""}}), EntryCheck::RequiredDate, kDate, "TransactionDate"},
        {"1099-CAP of a correction client without indicator", kCapDescription, true,
         Return({{"TransactionDate", ""}}), EntryCheck::CorrectionType, kCorrection, "CorrectedG"},
        {"1099-CAP of a correction client, CORR (G), no date", kCapDescription, true,
         Return({{"TransactionDate", ""}, {"CorrectedG", "X"}}), EntryCheck::RequiredDate, kDate, "TransactionDate"},
        {"1099-CAP with the date, without TIN", kCapDescription, false, Return({{"TIN", ""}}),
         EntryCheck::TinMissing, "", "TIN"},
        {"1099-PATR complete", kPatrDescription, false, Return({}), std::nullopt, "", ""},
        {"1099-PATR needs no date", kPatrDescription, false, Return({{"TransactionDate", ""}}), std::nullopt, "",
         ""},
        {"1099-LTC complete", kLtcDescription, false, Return({}), std::nullopt, "", ""},
        {"1099-LTC without the insured's TIN", kLtcDescription, false, Return({{"InsTIN", ""}}),
         EntryCheck::RequiredText, NeedsInput("Insured's Social Security"), "InsTIN"},
        {"1099-LTC without the insured's name", kLtcDescription, false, Return({{"InsName1", " "}}),
         EntryCheck::RequiredText, NeedsInput("Insured's Name Line 1"), "InsName1"},
        {"1099-LTC without the insured's street", kLtcDescription, false, Return({{"InsStreet", ""}}),
         EntryCheck::RequiredText, NeedsInput("Insured's Street Address"), "InsStreet"},
        {"1099-LTC: the policyholder's street before the insured", kLtcDescription, false,
         Return({{"Street", ""}, {"InsTIN", ""}}), EntryCheck::RequiredText, NeedsInput("Street Address"), "Street"},
        {"1099-LTC domestic without the insured's state", kLtcDescription, false, Return({{"InsState", ""}}),
         EntryCheck::RequiredText, NeedsInput("Insured's State"), "InsState"},
        {"1099-LTC domestic without either state: the policyholder's first", kLtcDescription, false,
         Return({{"InsState", ""}, {"State", ""}}), EntryCheck::RequiredText, NeedsInput("State"), "State"},
        {"1099-LTC foreign needs neither state", kLtcDescription, false,
         Return({{"Foreign", "X"}, {"InsState", ""}, {"State", ""}}), std::nullopt, "", ""},
        {"1099-LTC foreign still needs the insured's name", kLtcDescription, false,
         Return({{"Foreign", "X"}, {"InsName1", ""}}), EntryCheck::RequiredText, NeedsInput("Insured's Name Line 1"),
         "InsName1"},
        {"1099-LTC of a correction client needs no insured", kLtcDescription, true,
         Return({{"CorrectedC", "X"}, {"InsTIN", ""}, {"InsName1", ""}, {"InsStreet", ""}, {"InsState", ""}}),
         std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryRecordView view = ViewOf(c.record);
        const std::string tin = view.Text("TIN");
        const std::optional<EntryCheckFailure> failure = FirstFailingCheck(
            c.form, view, {.TinText = tin, .TinTypeText = "SSN", .CorrectionClient = c.correctionClient});
        ASSERT_EQ(failure.has_value(), c.check.has_value());
        if (!failure) continue;
        EXPECT_EQ(failure->Check, *c.check);
        if (!c.message.empty()) {
            EXPECT_EQ(failure->Text, c.message);
        }
        EXPECT_EQ(failure->FocusField, c.focus);
    }
}

// The box 12 type code goes with a box 12 amount: a post of an amount of
// zero empties it, whatever else the return holds; the other forms keep
// every text.
TEST(CapPatrLtcRulesTest, ThePostEmptiesTheBoxTwelveTypeOfAZeroAmount) {
    const struct {
        const char* name;
        const FormDescription& form;
        Values record;
        std::vector<std::string_view> cleared;
    } cases[] = {
        {"zero amount with a type", kPatrDescription, Return({{"Box12", "0"}, {"Box12Type", "ABC"}}), {"Box12Type"}},
        {"empty amount with a type", kPatrDescription, Return({{"Box12", ""}, {"Box12Type", "ABC"}}), {"Box12Type"}},
        {"25.00 keeps its type", kPatrDescription, Return({{"Box12", "25.00"}, {"Box12Type", "ABC"}}), {}},
        {"a negative amount keeps its type", kPatrDescription, Return({{"Box12", "-1.00"}, {"Box12Type", "ABC"}}),
         {}},
        {"zero without a type: nothing to empty", kPatrDescription, Return({{"Box12", "0"}}), {}},
        {"another form keeps its texts", kLtcDescription, Return({{"Box12", "0"}, {"Box12Type", "ABC"}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PostClearedTexts(c.form, ViewOf(c.record)), c.cleared);
    }
    // The rule is no check: a zero box 12 with a type posts.
    const Values typed = Return({{"Box12Type", "ABC"}});
    EXPECT_FALSE(FirstFailingCheck(kPatrDescription, ViewOf(typed), {.TinText = "412345678", .TinTypeText = "SSN"}));
}

// The 1099-LTC's computed columns: the type of payment and of illness from
// their pairs of check boxes (the second wins), the insured's TIN as an SSN.
TEST(CapPatrLtcRulesTest, TheInsuredsCodesAndTinAreComputedFromTheReturn) {
    const auto calculated = [](std::string_view field) -> const Box& {
        for (const Box& box : kLtcDescription.calculated)
            if (box.field == field) return box;
        throw std::logic_error("no calculated " + std::string(field));
    };
    const struct {
        const char* name;
        Values record;
        std::string payment;
        std::string illness;
    } cases[] = {
        {"neither", {}, "", ""},
        {"per diem, chronically ill", {{"PerDiem", "X"}, {"Chronic", "X"}}, "1", "1"},
        {"reimbursed, terminally ill", {{"Reimbursed", "X"}, {"Terminal", "X"}}, "2", "2"},
        {"both of each", {{"PerDiem", "X"}, {"Reimbursed", "X"}, {"Chronic", "X"}, {"Terminal", "X"}}, "2", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryRecordView view = ViewOf(c.record);
        EXPECT_EQ(ComputedText(calculated("TypeOfPayment"), view, false, false), c.payment);
        EXPECT_EQ(ComputedText(calculated("TypeOfIllness"), view, false, false), c.illness);
    }
    const Values insuredValues = {{"InsTIN", "412345678"}, {"TINType", "EIN"}};
    const EntryRecordView insured = ViewOf(insuredValues);
    EXPECT_EQ(ComputedText(calculated("InsuredSSN"), insured, false, false), "412-34-5678");
    EXPECT_EQ(ComputedText(calculated("InsuredSSN"), insured, false, true), "412345678");
    const std::string truncated = ComputedText(calculated("InsuredSSN"), insured, true, false);
    EXPECT_TRUE(truncated.ends_with("5678")) << truncated;
    EXPECT_EQ(truncated.find("412"), std::string::npos) << truncated;
}

// One return in a source of its own, Counter 7, every currency column at
// `amount` cents.
class OneReturn final : public VerifyReturnSource {
public:
    explicit OneReturn(Values values, int64_t amount = 0) : values_(std::move(values)), amount_(amount) {}
    void Begin(std::span<const std::string_view>) override { read_ = false; }
    bool Next() override { return !std::exchange(read_, true); }
    bool IsVoid() const override { return false; }
    bool IsSummary() const override { return true; }
    std::string Tin() const override { return Text("TIN"); }
    int64_t Amount(std::size_t) const override { return amount_; }
    int32_t Counter() const override { return 7; }
    bool Flag(std::string_view field) const override { return Text(field) == "X"; }
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found != values_.end() ? found->second : std::string();
    }

private:
    Values values_;
    int64_t amount_ = 0;
    bool read_ = false;
};

TEST(CapPatrLtcRulesTest, VerifyReportsTheDateTheSharesTheCfspCodeAndTheInsured) {
    const std::string kCfsp = "ID # 7: A Combined Federal State Code (CFSP) may be required";
    const struct {
        const char* name;
        const FormDescription& form;
        bool cfspClient;
        Values record;
        std::vector<std::string> lines;
    } cases[] = {
        {"1099-CAP complete", kCapDescription, true, Return({}), {}},
        {"1099-CAP without a date", kCapDescription, false, Return({{"TransactionDate", ""}}),
         {"ID # 7: Date is required"}},
        {"1099-CAP negative shares, then the date", kCapDescription, false,
         Return({{"Shares", "-5"}, {"TransactionDate", ""}}),
         {"ID # 7: \"Shares\" must be nonnegative", "ID # 7: Date is required"}},
        {"1099-CAP minus zero shares", kCapDescription, false, Return({{"Shares", "-0"}}), {}},
        {"1099-PATR of a combined client without a code", kPatrDescription, true, Return({}), {kCfsp}},
        {"1099-PATR of a combined client with a code", kPatrDescription, true, Return({{"CFSP", "NY"}}), {}},
        {"1099-PATR of another client", kPatrDescription, false, Return({}), {}},
        {"1099-LTC complete", kLtcDescription, true, Return({}), {}},
        {"1099-LTC domestic, insured ZIP blank", kLtcDescription, false, Return({{"InsZip", ""}}),
         {"ID # 7: Insured Zip Code required"}},
        {"1099-LTC domestic, insured bare", kLtcDescription, false,
         Return({{"InsName1", ""}, {"InsStreet", ""}, {"InsCity", ""}, {"InsState", ""}, {"InsZip", ""}}),
         {"ID # 7: Insured name line 1 required", "ID # 7: Insured street address line 1 required",
          "ID # 7: Insured city required", "ID # 7: Insured state required", "ID # 7: Insured Zip Code required"}},
        {"1099-LTC foreign, only name and street", kLtcDescription, false,
         Return({{"Foreign", "X"}, {"InsName1", ""}, {"InsStreet", ""}, {"InsCity", ""}, {"InsState", ""},
                 {"InsZip", ""}}),
         {"ID # 7: Insured name line 1 required", "ID # 7: Insured street address line 1 required"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneReturn source(c.record);
        std::vector<std::string> lines;
        VerifyClient client;
        client.CFSP = c.cfspClient;
        VerifyReturnLines(c.form, client, source, {},
                          [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines);
    }
}

// Verify names the negative amounts of a 1099-PATR with boxes 10 and 11
// before boxes 7 to 9, whatever the table's order; the 1099-LTC's in its
// table's order.
TEST(CapPatrLtcRulesTest, VerifyNamesTheNegativeAmountsInTheFormsOrder) {
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<std::string_view> tableOrder;
        std::vector<std::string_view> named;
    } cases[] = {
        {"1099-PATR",
         kPatrDescription,
         {"Patronage", "NonPatronage", "PerUnitRetain", "Federal", "Redemption", "DomesticDeduction",
          "QualifiedPayments", "QualifiedItems", "SSTBItems", "InvestmentCredit", "WorkOpportunityCredit", "Box12"},
         {"Patronage", "NonPatronage", "PerUnitRetain", "Federal", "Redemption", "DomesticDeduction",
          "InvestmentCredit", "WorkOpportunityCredit", "QualifiedPayments", "QualifiedItems", "SSTBItems", "Box12"}},
        {"1099-LTC", kLtcDescription, {"Box1", "Box2"}, {"Box1", "Box2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneReturn source(Return({}), -100);
        std::vector<std::string> lines;
        VerifyReturnLines(c.form, VerifyClient{}, source, c.tableOrder,
                          [&lines](std::string_view line) { lines.emplace_back(line); });
        std::vector<std::string> expected;
        for (const std::string_view column : c.named)
            expected.push_back("ID # 7: Field \"" + std::string(column) + "\" must not be negative");
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
} // namespace cap_patr_ltc_rules_test
} // namespace formkit

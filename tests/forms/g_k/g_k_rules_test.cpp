// The 1099-G and 1099-K descriptions as pure functions: what each window
// is (class, codes, captions, size, boxes and their bounds); the 1099-G
// post refusing a box 2 amount above zero without its tax year; the lines
// Verify writes of each form's returns (the tax year, the months against
// box 1a, the negatives in column order); and the sums, TIN hash and 1096
// figures Totals makes of each (the 1099-K's count of transactions).
#include "formkit/description/form_rule_engine.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "forms/g_k/g_k_descriptions.h"
#include "tests/formkit/map_verify_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace g_k_rules_test {
namespace {

using forms::g_k::kGDescription;
using forms::g_k::kKDescription;

const Box* BoxOf(const FormDescription& form, std::string_view field) {
    for (const Box& box : form.boxes)
        if (box.field == field) return &box;
    return nullptr;
}

TEST(GkDescriptions, EachWindowIsWhatItsFormSays) {
    const struct {
        const FormDescription& form;
        int formType;
        std::string className, noun, code, omb, revision, locateTitle, editBox, filerTin, tinCaption;
        int width, height;
    } cases[] = {
        {kGDescription, 11, "TqlG", "recipient", "F", "OMB No. 1545-0120", "(Rev. 3-2024)", "Recipient's Name", "Box1",
         "PAYER'S TIN", "RECIPIENT'S TIN", 752, 418},
        {kKDescription, 4, "TqlK", "payee", "MC", "OMB No. 1545-2205", "(Rev. 3-2024)", "Payee's Name", "Gross",
         "FILER'S TIN", "PAYEE'S TIN", 783, 552},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.form.formType, c.formType);
        EXPECT_EQ(c.form.className, c.className);
        EXPECT_EQ(c.form.recordNoun, c.noun);
        EXPECT_EQ(c.form.returnTypeCode, c.code);
        EXPECT_EQ(c.form.frame.ombCaption, c.omb);
        EXPECT_EQ(c.form.frame.revision, c.revision);
        EXPECT_EQ(c.form.window.locateGrid.nameTitle, c.locateTitle);
        EXPECT_EQ(c.form.window.searchEditBox, c.editBox);
        EXPECT_EQ(c.form.frame.filerTinCaption, c.filerTin);
        EXPECT_EQ(c.form.frame.width, c.width);
        EXPECT_EQ(c.form.frame.height, c.height);
        ASSERT_NE(BoxOf(c.form, "TIN"), nullptr);
        EXPECT_EQ(BoxOf(c.form, "TIN")->caption, c.tinCaption);
        ASSERT_NE(BoxOf(c.form, c.editBox), nullptr);
        EXPECT_TRUE(c.form.efile.filing.combinedFederalState);
        EXPECT_TRUE(CellsAreDistinct(c.form.boxes));
        ASSERT_NE(c.form.frame.stateLines, nullptr);
        EXPECT_EQ(c.form.frame.stateLines->columns.size(), 2u);
    }
}

TEST(GkDescriptions, TheBoxesTakeWhatTheirFormAllows) {
    // Box 3: a year of the ten before the program's 2024.
    const Box* year = BoxOf(kGDescription, "Box3");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->kind, BoxKind::YearRange);
    EXPECT_EQ(2024 + year->low, 2014);
    EXPECT_EQ(2024 + year->high, 2023);
    EXPECT_TRUE(year->hint.starts_with("Valid range: 2014 through 2023"));
    // The filer's-use box names its help while focused.
    const Box* filerUse = BoxOf(kGDescription, "BlankBox");
    ASSERT_NE(filerUse, nullptr);
    EXPECT_EQ(std::string(filerUse->caption) + std::string(filerUse->focusCaption), "For filer's use (F1 for Help)");
    // 1099-K: one to four digits of MCC, the telephone's mask, the count.
    EXPECT_EQ(BoxOf(kKDescription, "MCC")->accept, "9000");
    EXPECT_EQ(BoxOf(kKDescription, "PSEPhone")->accept, "000-000-0000");
    EXPECT_EQ(BoxOf(kKDescription, "NumTrx")->kind, BoxKind::Integer);
    EXPECT_EQ(BoxOf(kKDescription, "TypePC")->exclusiveWith, "TypeTP");
    EXPECT_EQ(BoxOf(kKDescription, "TypeTP")->exclusiveWith, "TypePC");
    int months = 0;
    for (std::string_view month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        months += BoxOf(kKDescription, month) != nullptr && BoxOf(kKDescription, month)->kind == BoxKind::Amount;
    EXPECT_EQ(months, 12);
}

ReturnValues Complete(const ReturnValues& changes) {
    ReturnValues values{{"TIN", "412345678"}, {"TINType", "SSN"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                        {"City", "ALBANY"},   {"State", "NY"},    {"Zip", "12207"},      {"CFSP", "NY"}};
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

EntryRecordView ViewOf(const ReturnValues& values) {
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : std::string();
    };
    return {.Text = text, .Flag = [text](std::string_view field) { return text(field) == "True"; }};
}

TEST(GkRules, ThePostAsksTheYearOfABoxTwoAmountAboveZero) {
    const std::string kYear = "Enter the tax year for the amount in box 2";
    const struct {
        const char* name;
        const FormDescription& form;
        ReturnValues record;
        std::optional<EntryCheck> check;
        std::string message;
        std::string focus;
    } cases[] = {
        {"150.00 without a year", kGDescription, Complete({{"Box2", "150.00"}}), EntryCheck::RequiredText, kYear,
         "Box3"},
        {"a blank year", kGDescription, Complete({{"Box2", "0.01"}, {"Box3", "    "}}), EntryCheck::RequiredText,
         kYear, "Box3"},
        {"150.00 for 2023", kGDescription, Complete({{"Box2", "150.00"}, {"Box3", "2023"}}), std::nullopt, "", ""},
        {"0.00 needs no year", kGDescription, Complete({{"Box2", "0.00"}}), std::nullopt, "", ""},
        {"a negative amount needs no year", kGDescription, Complete({{"Box2", "-5.00"}}), std::nullopt, "", ""},
        {"the name first", kGDescription, Complete({{"Name1", ""}, {"Box2", "150.00"}}), EntryCheck::RequiredText,
         "Field \"Name Line 1\" requires input", "Name1"},
        {"1099-K: months off box 1a post", kKDescription, Complete({{"Gross", "100.00"}, {"Jan", "99.99"}}),
         std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryRecordView view = ViewOf(c.record);
        const std::optional<EntryCheckFailure> failure =
            FirstFailingCheck(c.form, view, {.TinText = view.Text("TIN"), .TinTypeText = "SSN"});
        ASSERT_EQ(failure.has_value(), c.check.has_value());
        if (!failure) continue;
        EXPECT_EQ(failure->Check, *c.check);
        EXPECT_EQ(failure->Text, c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
}


// The stored currency columns of each table, in its column order.
constexpr std::string_view kGCurrency[] = {"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Box9", "BlankBox",
                                           "State1Tax", "State2Tax"};
constexpr std::string_view kKCurrency[] = {"Gross", "CardNotPresent", "Federal", "Jan", "Feb", "Mar", "Apr", "May",
                                           "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "State1Tax",
                                           "State2Tax"};

std::vector<std::string> VerifyLinesOf(const FormDescription& form, std::vector<ReturnValues> returns) {
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME";
    client.Street1 = "1 ST";
    client.City = "ALBANY";
    client.State = "NY";
    client.Zip = "12207";
    client.CFSP = true;
    MapVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    VerifyAll(form, client, source, &form == &kGDescription ? std::span<const std::string_view>(kGCurrency)
                                                     : std::span<const std::string_view>(kKCurrency),
              [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Twelve months of `each`, beside a gross of `gross`.
ReturnValues Months(std::string_view each, std::string_view gross, std::string_view last = {}) {
    ReturnValues values{{"Gross", std::string(gross)}};
    for (std::string_view month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov"})
        values[std::string(month)] = std::string(each);
    values["Dec"] = std::string(last.empty() ? each : last);
    return Complete(values);
}

TEST(GkRules, VerifyWritesEachFormsLines) {
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<ReturnValues> returns;
        std::vector<std::string> lines;
    } cases[] = {
        {"1099-G: an amount in box 2 without its year", kGDescription, {Complete({{"Box2", "150.00"}})},
         {"ID # 1: Tax year is required"}},
        {"1099-G: box 2 zero without a year", kGDescription, {Complete({{"Box2", "0.00"}})}, {}},
        {"1099-G: box 2 with its year", kGDescription, {Complete({{"Box2", "1.00"}, {"Box3", "2023"}})}, {}},
        {"1099-G: a negative box 2 without a year: both", kGDescription, {Complete({{"Box2", "-1.00"}})},
         {"ID # 1: Field \"Box2\" must not be negative", "ID # 1: Tax year is required"}},
        {"1099-G: negatives in column order", kGDescription,
         {Complete({{"State2Tax", "-1.00"}, {"BlankBox", "-1.00"}, {"Box1", "-1.00"}})},
         {"ID # 1: Field \"Box1\" must not be negative", "ID # 1: Field \"BlankBox\" must not be negative",
          "ID # 1: Field \"State2Tax\" must not be negative"}},
        {"1099-K: months of 100.00 beside 100.00", kKDescription, {Months("0.00", "100.00", "100.00")}, {}},
        {"1099-K: months of 99.99 beside 100.00", kKDescription, {Months("0.00", "100.00", "99.99")},
         {"ID # 1: Out of balance"}},
        {"1099-K: half a cent apart is out", kKDescription, {Months("0.00", "100.00", "99.9949")},
         {"ID # 1: Out of balance"}},
        {"1099-K: 0.004 apart is equal", kKDescription, {Months("0.00", "100.00", "99.996")}, {}},
        {"1099-K: the balance before the negatives", kKDescription,
         {Months("0.00", "-1.00", "0.00")},
         {"ID # 1: Out of balance", "ID # 1: Field \"Gross\" must not be negative"}},
        {"1099-K: no CFSP code", kKDescription, {Complete({{"CFSP", ""}})},
         {"ID # 1: A Combined Federal State Code (CFSP) may be required"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerifyLinesOf(c.form, c.returns), c.lines);
    }
}

TEST(GkRules, TotalsAddEveryBoxAndReportEachFormsOwnOn1096) {
    // 1099-G: nothing reported, box 4 withheld.
    {
        MapReturnSource source({{{"TIN", "000000012"}, {"Box1", "10.00"}, {"Box2", "5.00"}, {"Box3", "2023"},
                                 {"Box4", "1.25"}, {"BlankBox", "0.50"}, {"State2Tax", "2.00"}},
                                {{"TIN", "30"}, {"Box1", "1.00"}, {"Box9", "3.00"}, {"Box4", "0.75"}},
                                {{"TIN", "ABCDEFGHI"}, {"Box7", "1.00"}},
                                {{"Void", "True"}, {"TIN", "999999999"}, {"Box1", "1000.00"}}});
        const FormTotals totals = ComputeTotals(kGDescription, source, false);
        EXPECT_EQ(totals.formCount, 3);
        EXPECT_EQ(totals.tinHash, 42);
        EXPECT_EQ(totals.totalReported, 0);
        EXPECT_EQ(totals.taxWithheld, 20000);
        EXPECT_EQ(totals.sums.size(), std::size(kGCurrency));
        EXPECT_EQ(totals.SumOf("Box1"), 110000);
        EXPECT_EQ(totals.SumOf("Box9"), 30000);
        EXPECT_EQ(totals.SumOf("BlankBox"), 5000);
        EXPECT_EQ(totals.SumOf("Box7"), 10000);
        EXPECT_THROW(totals.SumOf("Box3"), std::invalid_argument);
    }
    // 1099-K: box 1a reported, box 4 withheld, the transactions counted.
    {
        MapReturnSource source({{{"TIN", "12"}, {"Gross", "100.00"}, {"Federal", "4.00"}, {"Jan", "100.00"},
                                 {"NumTrx", "7"}, {"CardNotPresent", "3.00"}},
                                {{"TIN", "30"}, {"Gross", "50.50"}, {"Dec", "50.50"}, {"NumTrx", "5"}},
                                {{"Void", "True"}, {"TIN", "1"}, {"Gross", "1.00"}, {"NumTrx", "100"}}});
        const FormTotals totals = ComputeTotals(kKDescription, source, false);
        EXPECT_EQ(totals.formCount, 2);
        EXPECT_EQ(totals.tinHash, 42);
        EXPECT_EQ(totals.totalReported, 1505000);
        EXPECT_EQ(totals.taxWithheld, 40000);
        EXPECT_EQ(totals.SumOf("NumTrx"), 120000);
        EXPECT_EQ(totals.SumOf("Jan"), 1000000);
        EXPECT_EQ(totals.SumOf("Dec"), 505000);
        EXPECT_EQ(totals.SumOf("CardNotPresent"), 30000);
        EXPECT_EQ(totals.sums.size(), std::size(kKCurrency) + 1);
    }
}

} // namespace
} // namespace g_k_rules_test
} // namespace formkit::testing

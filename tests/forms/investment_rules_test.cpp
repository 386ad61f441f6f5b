// The rules of the 1099-B, 1099-DIV, 1099-INT and 1099-OID returns as pure
// functions of their descriptions: the 1099-DIV post refusing the first
// detail box above its total (of a correction client too); the three texts
// each Form 8949 code stands for; the lines Verify writes of each form's
// returns (the detail relations, the amounts each form lets be negative,
// the 1099-B description); and the sums, TIN hash and 1096 figures Totals
// makes of each form's returns; the Locate grid's columns of each form and
// the box its Edit button focuses; the statements the Tools menu's indicator
// commands and Filtering's void run on each form's table of client C001.
#include "datamodel/form_registry.h"
#include "datamodel/string_resources.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/window/indicator_statements.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/description/return_entry_checks.h"
#include "forms/investment/investment_descriptions.h"
#include "tests/formkit/map_return_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace investment_rules_test {
namespace {

using forms::investment::kBDescription;
using forms::investment::kDivDescription;
using forms::investment::kIntDescription;
using forms::investment::kOidDescription;

// A complete domestic return with `changes` over it.
ReturnValues Complete(const ReturnValues& changes) {
    // The defaults fill what the checks ask for, so a case fails only over what it changes. The
    // CFSP code and the description are there for Verify, which writes a line when the case blanks
    // them.
    ReturnValues values{{"TIN", "412345678"}, {"TINType", "SSN"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                        {"City", "ALBANY"},   {"State", "NY"},    {"Zip", "12207"},      {"CFSP", "NY"},
                        {"Description", "100 SH XYZ"}};
    // The changes go in after the defaults, so a field named in both takes the case's value:
    // {"Name1", ""} blanks the name, while a field the defaults lack, such as an amount, is added.
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

// Both callables reach `values` by reference, so the map must outlive the view. The tests pass a
// named record or one held in their table of cases, not a temporary.
EntryRecordView ViewOf(const ReturnValues& values) {
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        // A field the record lacks reads as empty text, which lets a case leave out the boxes it
        // does not care about.
        return found != values.end() ? found->second : std::string();
    };
    // A flag is set by the exact text "True"; an absent field, or another spelling such as "true",
    // reads as unset.
    return {.Text = text, .Flag = [text](std::string_view field) { return text(field) == "True"; }};
}

// Each detail is compared with its total by itself: S1250 and S1202 of 60.00 each pass under a
// Capital of 100.00 although they add up to 120.00. Equality passes, and one cent more fails. With
// Capital at -1.00 and no details given, S1250 counts as zero, lies above the total and is the
// first one named.
TEST(InvestmentRules, TheDividendPostRefusesTheFirstDetailAboveItsTotal) {
    // The number in each constant's name is the string-table number its case expects in
    // `resource`; the quoted box titles are part of the text compared.
    const std::string k1062 = "\"Qualified dividends\" must not exceed \"Total ordinary dividends\"";
    const std::string k1074 = "\"Section 897 ordinary dividends\" must not exceed \"Total ordinary dividends\"";
    const std::string k1065 =
        "\"Unrecaptured section 1250 gain\" must not exceed \"Total capital gain distribution\"";
    const std::string k1066 = "\"Section 1202 gain\" must not exceed \"Total capital gain distribution\"";
    const std::string k1070 = "\"28% rate gain\" must not exceed \"Total capital gain distribution\"";
    const std::string k1075 = "\"Section 897 capital gain\" must not exceed \"Total capital gain distribution\"";
    const struct {
        const char* name;
        // The correction case leaves Name1, Street and State blank and still gets as far as the
        // dividend relation. Without this flag a blank Name1 stops the post first, as the last
        // case shows.
        bool correctionClient;
        ReturnValues record;
        // No value means the post accepts the record; the resource, message and focus of such a
        // case are then not looked at.
        std::optional<EntryCheck> check;
        int32_t resource;
        std::string message;
        // The box to focus is the detail that is too high, not the total it is compared with.
        std::string focus;
    } cases[] = {
        {"qualified one cent above ordinary", false, Complete({{"Ordinary", "100.00"}, {"QualifiedDividends", "100.01"}}),
         EntryCheck::DetailAboveTotal, 1062, k1062, "QualifiedDividends"},
        {"qualified equal to ordinary", false, Complete({{"Ordinary", "100.00"}, {"QualifiedDividends", "100.00"}}),
         std::nullopt, 0, "", ""},
        {"a correction client too", true,
         Complete({{"CorrectedG", "True"}, {"Name1", ""}, {"Street", ""}, {"State", ""}, {"Ordinary", "100.00"},
                   {"QualifiedDividends", "100.01"}}),
         EntryCheck::DetailAboveTotal, 1062, k1062, "QualifiedDividends"},
        {"qualified and 1250 above: the first", false,
         Complete({{"Ordinary", "100.00"}, {"QualifiedDividends", "200.00"}, {"Capital", "10.00"}, {"S1250", "20.00"}}),
         EntryCheck::DetailAboveTotal, 1062, k1062, "QualifiedDividends"},
        {"897 ordinary above ordinary", false, Complete({{"Ordinary", "5.00"}, {"S897ordinary", "6.00"}}),
         EntryCheck::DetailAboveTotal, 1074, k1074, "S897ordinary"},
        {"1250 above capital", false, Complete({{"Capital", "5.00"}, {"S1250", "6.00"}}),
         EntryCheck::DetailAboveTotal, 1065, k1065, "S1250"},
        {"1202 above capital", false, Complete({{"Capital", "5.00"}, {"S1202", "6.00"}}),
         EntryCheck::DetailAboveTotal, 1066, k1066, "S1202"},
        {"collectibles above capital", false, Complete({{"Capital", "5.00"}, {"Collectibles", "6.00"}}),
         EntryCheck::DetailAboveTotal, 1070, k1070, "Collectibles"},
        {"897 capital above capital", false, Complete({{"Capital", "5.00"}, {"S897capital", "6.00"}}),
         EntryCheck::DetailAboveTotal, 1075, k1075, "S897capital"},
        {"each detail within the total, their sum above", false,
         Complete({{"Capital", "100.00"}, {"S1250", "60.00"}, {"S1202", "60.00"}}), std::nullopt, 0, "", ""},
        {"a negative total below its zero detail", false, Complete({{"Capital", "-1.00"}}),
         EntryCheck::DetailAboveTotal, 1065, k1065, "S1250"},
        {"the name before the details", false,
         Complete({{"Name1", ""}, {"Ordinary", "1.00"}, {"QualifiedDividends", "2.00"}}), EntryCheck::RequiredText,
         datamodel::kStrFieldRequiresInput, "Field \"Name Line 1\" requires input", "Name1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryRecordView view = ViewOf(c.record);
        // A single failure comes back, so the order of the rules shows: with QualifiedDividends
        // 200.00 over 100.00 and S1250 20.00 over 10.00, the first relation is the one reported.
        const std::optional<EntryCheckFailure> failure = FirstFailingCheck(
            kDivDescription, view,
            {.TinText = view.Text("TIN"), .TinTypeText = "SSN", .CorrectionClient = c.correctionClient});
        // This has to be an ASSERT: a mismatch ends the test here, so the dereferences of
        // `failure` and `c.check` below are reached only when both hold a value.
        ASSERT_EQ(failure.has_value(), c.check.has_value());
        if (!failure) continue;
        EXPECT_EQ(failure->Check, *c.check);
        EXPECT_EQ(failure->Resource, c.resource);
        EXPECT_EQ(failure->Text, c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
}

TEST(InvestmentRules, TheOtherFormsCompareNoAmounts) {
    // One record serves the three forms. For the 1099-INT, TaxExempt 9.00 stands above
    // InterestIncome 1.00, which a relation like those of the dividend form would refuse; the
    // negative amounts must not stop the post either.
    const ReturnValues negative = Complete({{"Profit", "-5.00"}, {"Proceeds", "-1.00"}, {"TaxExempt", "9.00"},
                                            {"InterestIncome", "1.00"}, {"OriginalUS", "-3.00"}});
    for (const FormDescription* form : {&kBDescription, &kIntDescription, &kOidDescription}) {
        SCOPED_TRACE(std::string(form->className));
        const EntryRecordView view = ViewOf(negative);
        EXPECT_FALSE(FirstFailingCheck(*form, view, {.TinText = "412345678", .TinTypeText = "SSN"}).has_value());
    }
}

// The Form 8949 code's three texts, as the window computes them.
TEST(InvestmentRules, EachForm8949CodeStandsForThreeTexts) {
    // The codes are matched exactly: lower-case "e" and the unlisted "C" give three empty texts,
    // just as a blank code does, rather than an error or a leftover text.
    const struct {
        const char* code;
        std::vector<std::string> texts;
    } cases[] = {
        {"A", {"A", "SHORT-TERM", "REPORTED TO IRS"}},
        {"B", {"B", "SHORT-TERM", "NOT REPORTED TO IRS"}},
        {"D", {"D", "LONG-TERM", "REPORTED TO IRS"}},
        {"E", {"E", "LONG-TERM", "NOT REPORTED TO IRS"}},
        {"X", {"X", "CANNOT DETERMINE", "THE BOX TO CHECK"}},
        {"", {"", "", ""}},
        {"e", {"", "", ""}},
        {"C", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The record holds nothing but the code, so the three texts can come from no other field.
        const ReturnValues record{{"CB8949", c.code}};
        const EntryRecordView view = ViewOf(record);
        std::vector<std::string> texts;
        // Walking the field names on the outside fixes the order of the texts as A, B, C, wherever
        // the boxes stand in the description. A missing box would leave the list short and fail
        // the comparison.
        for (std::string_view field : {"CB8949A", "CB8949B", "CB8949C"})
            for (const Box& box : kBDescription.boxes)
                if (box.field == field) texts.push_back(ComputedText(box, view, false, false));
        EXPECT_EQ(texts, c.texts);
    }
}

// Returns held in memory for Verify (see map_return_source.h).
class InvestmentVerifySource final : public VerifyReturnSource {
public:
    explicit InvestmentVerifySource(std::vector<ReturnValues> returns) : returns_(std::move(returns)) {}
    // Begin has to come before Amount, whose index counts into the list given here. The names are
    // kept as views, so their characters must stay alive while the source is in use. Setting
    // `next_` back to zero lets the same returns be walked again.
    void Begin(std::span<const std::string_view> amountFields) override {
        fields_.assign(amountFields.begin(), amountFields.end());
        next_ = 0;
    }
    // `next_` is the one-based number of the current return. The bound is tested before the
    // increment, and `++next_ > 0` merely folds the step into the condition. With two returns the
    // calls give true, true, false, and the failed call leaves `next_` at 2.
    bool Next() override { return next_ < returns_.size() && ++next_ > 0; }
    bool IsVoid() const override { return Flag("Void"); }
    bool IsSummary() const override { return Flag("Summary"); }
    std::string Tin() const override { return Text("TIN"); }
    // The amount is in ten-thousandths, so "1.50" becomes 15000. An index outside the list given
    // to Begin throws from `at` instead of reading past its end.
    int64_t Amount(std::size_t index) const override { return TenThousandthsOf(Text(fields_.at(index))); }
    // The one-based position serves as the return's ID, which is why the first return appears as
    // "ID # 1" in the expected lines.
    int32_t Counter() const override { return static_cast<int32_t>(next_); }
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    std::string Text(std::string_view field) const override {
        // A successful Next must come first. Before it `next_` is 0, the subtraction wraps round
        // to the largest index and `at` throws. The flags, the TIN and the amounts all read
        // through here and share this condition.
        const ReturnValues& current = returns_.at(next_ - 1);
        const auto found = current.find(field);
        return found == current.end() ? std::string() : found->second;
    }

private:
    std::vector<ReturnValues> returns_;
    std::vector<std::string_view> fields_;
    std::size_t next_ = 0;
};

// The stored currency columns of the form's table, in its column order.
std::vector<std::string_view> CurrencyColumnsOf(const FormDescription& form) {
    // The summed amounts of the description double as the list of currency columns. The names are
    // borrowed, not copied, so the description must outlive the result.
    std::vector<std::string_view> columns;
    for (std::string_view column : form.totals.summedAmounts) columns.push_back(column);
    return columns;
}

std::vector<std::string> VerifyLinesOf(const FormDescription& form, std::vector<ReturnValues> returns) {
    // The client is filled in completely because the cases that expect an empty list would fail
    // over a line about the client itself.
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME";
    client.Street1 = "1 ST";
    client.City = "ALBANY";
    client.State = "NY";
    client.Zip = "12207";
    // With this flag set, the dividend case that blanks the return's own CFSP code expects the
    // line saying that one may be required.
    client.CFSP = true;
    InvestmentVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    // Each line is copied into a string as it arrives, so the result does not depend on how long
    // the text behind the view lives.
    VerifyAll(form, client, source, CurrencyColumnsOf(form), [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Unlike the post, Verify goes on after a failed relation. In the long dividend case Ordinary is
// -1.00, so QualifiedDividends 0.01 and the absent S897ordinary, read as zero, both lie above it.
// Capital is absent and counts as zero, so S1250 1.00 and S897capital 2.00 are named, while S1202
// and Collectibles, zero themselves, are not.
TEST(InvestmentRules, VerifyWritesEachFormsLines) {
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<ReturnValues> returns;
        // The lines are compared in order, blank ones included. In the last case one missing TIN
        // among five returns is 1 / 5 = 20.00%, and an empty line parts the return's own line from
        // the summary.
        std::vector<std::string> lines;
    } cases[] = {
        {"1099-B: a loss on contracts passes", kBDescription,
         {Complete({{"Profit", "-5.00"}, {"UnrealLastYear", "-1.00"}, {"Proceeds", "-2.00"}})}, {}},
        {"1099-B: a negative cost is named", kBDescription, {Complete({{"Cost", "-5.00"}})},
         {"ID # 1: Field \"Cost\" must not be negative"}},
        {"1099-B: no description, after the negatives", kBDescription,
         {Complete({{"Description", " "}, {"Federal", "-1.00"}})},
         {"ID # 1: Field \"Federal\" must not be negative", "ID # 1: A description should be supplied"}},
        {"1099-OID: a negative OID on Treasury obligations passes", kOidDescription,
         {Complete({{"OriginalUS", "-5.00"}})}, {}},
        {"1099-OID: a negative state tax is named", kOidDescription, {Complete({{"State1Tax", "-5.00"}})},
         {"ID # 1: Field \"State1Tax\" must not be negative"}},
        {"1099-INT: a negative box 12 is named", kIntDescription, {Complete({{"BondPremiumOnTreasury", "-1.00"}})},
         {"ID # 1: Field \"BondPremiumOnTreasury\" must not be negative"}},
        {"1099-DIV: the relations in order, before the CFSP code and the negatives", kDivDescription,
         {Complete({{"CFSP", ""}, {"Ordinary", "-1.00"}, {"QualifiedDividends", "0.01"}, {"S1250", "1.00"},
                    {"S897capital", "2.00"}})},
         {"ID # 1: \"Qualified dividends\" must not exceed \"Total ordinary dividends\"",
          "ID # 1: \"Section 897 ordinary dividends\" must not exceed \"Total ordinary dividends\"",
          "ID # 1: \"Unrecaptured section 1250 gain\" must not exceed \"Total capital gain distribution\"",
          "ID # 1: \"Section 897 capital gain\" must not exceed \"Total capital gain distribution\"",
          "ID # 1: A Combined Federal State Code (CFSP) may be required",
          "ID # 1: Field \"Ordinary\" must not be negative"}},
        {"1099-DIV: equal amounts pass", kDivDescription,
         {Complete({{"Ordinary", "10.00"}, {"QualifiedDividends", "10.00"}, {"S897ordinary", "10.00"}})}, {}},
        {"1 TIN missing of 5", kIntDescription,
         {Complete({{"TIN", ""}}), Complete({}), Complete({}), Complete({}), Complete({})},
         {"ID # 1: Taxpayer ID (TIN) not specified", "", "Too many TINS are missing!",
          "Percentage of TINS missing = 20.00%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The returns are passed by value, so the helper can move its copy into the source while
        // the table of cases stays unchanged.
        EXPECT_EQ(VerifyLinesOf(c.form, c.returns), c.lines);
    }
}

TEST(InvestmentRules, TheDetailMessagesAreTheStringTable) {
    for (const FormRule& rule : kDivDescription.rules) {
        // Only these rules are compared, since they carry both a string-table number for the post
        // and a text for Verify; the check keeps the two wordings the same.
        if (rule.kind != RuleKind::DetailNotAboveTotal) continue;
        SCOPED_TRACE(rule.postResource);
        EXPECT_EQ(datamodel::LoadStr(rule.postResource), rule.verifyText);
    }
}

// The amounts include boxes that are summed but stay out of the 1096 figure. For the 1099-B,
// 100.00 + 7.00 + 1.00 = 108.00 is reported, without Cost, Profit or Aggregate. The 1099-DIV
// leaves out QualifiedDividends, Private and S199A, the 1099-INT BondPremiumOnTreasury and Early,
// and the 1099-OID TaxExemptOID and BondPremium.
TEST(InvestmentRules, TotalsAddEachFormsBoxesAndReportItsOwnOn1096) {
    const struct {
        const FormDescription& form;
        ReturnValues first;
        ReturnValues second;
        // In ten-thousandths, like the sums: 108.00 is written 1080000.
        int64_t reported;
    } cases[] = {
        {kBDescription, {{"Proceeds", "100.00"}, {"Bartering", "7.00"}, {"Cost", "50.00"}, {"Profit", "-30.00"}},
         {{"Proceeds", "1.00"}, {"Aggregate", "9.00"}}, 1080000},
        {kDivDescription,
         {{"Ordinary", "10.00"}, {"Capital", "1.00"}, {"Nondividend", "1.00"}, {"Cash", "1.00"}, {"NonCash", "1.00"},
          {"Exempt", "1.00"}, {"QualifiedDividends", "9.00"}, {"Private", "4.00"}},
         {{"Ordinary", "5.00"}, {"S199A", "3.00"}}, 200000},
        {kIntDescription,
         {{"InterestIncome", "10.00"}, {"InterestOnBonds", "1.00"}, {"TaxExempt", "1.00"}, {"MarketDiscount", "1.00"},
          {"BondPremium", "1.00"}, {"BondPremiumOnExemptBond", "1.00"}, {"BondPremiumOnTreasury", "50.00"}},
         {{"Early", "3.00"}}, 150000},
        {kOidDescription,
         {{"Original", "10.00"}, {"Other", "1.00"}, {"MarketDiscount", "1.00"}, {"AcquisitionPremium", "1.00"},
          {"OriginalUS", "1.00"}, {"TaxExemptOID", "8.00"}},
         {{"BondPremium", "2.00"}}, 140000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form.className));
        ReturnValues first = c.first;
        // The hash adds the TINs as numbers, so leading zeros carry no weight and a short TIN
        // counts too: 12 + 30 = 42.
        first["TIN"] = "000000012";
        first["Federal"] = "4.00";
        ReturnValues second = c.second;
        second["TIN"] = "30";
        second["Federal"] = "1.50";
        // The void return has a large TIN and a large tax, so counting it by mistake would show at
        // once in the form count, the hash and the tax withheld.
        ReturnValues voided{{"Void", "True"}, {"TIN", "999999999"}, {"Federal", "1000.00"}};
        MapReturnSource source({first, second, voided});
        const FormTotals totals = ComputeTotals(c.form, source, false);
        EXPECT_EQ(totals.formCount, 2);
        EXPECT_EQ(totals.tinHash, 42);
        // 4.00 + 1.50 = 5.50, with the 1000.00 of the void return left out.
        EXPECT_EQ(totals.taxWithheld, 55000);
        EXPECT_EQ(totals.totalReported, c.reported);
        EXPECT_EQ(totals.sums.size(), c.form.totals.summedAmounts.size());
        // The fields walked are those of the first return, and the second adds its amount where it
        // has the same field: Proceeds is 100.00 + 1.00, or 1010000.
        for (const auto& [field, value] : c.first) {
            // This `second` is the text of one amount and hides the return of the same name. A
            // field the second return lacks gives empty text, which adds zero.
            const std::string second = c.second.contains(field) ? c.second.at(field) : "";
            EXPECT_EQ(totals.SumOf(field), TenThousandthsOf(value) + TenThousandthsOf(second)) << field;
        }
    }
    EXPECT_EQ(FormsTalliedText(2), "Total forms tallied = 2");
    EXPECT_EQ(TinHashText(42), "Hash of TIN: 42");
}

TEST(InvestmentRules, LocateShowsEachFormsColumnsAndEditsItsFirstBox) {
    // The forms differ here in two widths and the box to edit. The 1099-B gives the account more
    // room at the cost of the name, 20 + 20 against 25 + 15, so both come to 40; the other columns
    // are the same for the four forms.
    const struct {
        const FormDescription& form;
        int nameWidth;
        int accountWidth;
        std::string_view editBox;
    } cases[] = {
        {kBDescription, 20, 20, "CB8949"},
        {kDivDescription, 25, 15, "Ordinary"},
        {kIntDescription, 25, 15, "InterestIncome"},
        {kOidDescription, 25, 15, "Original"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form.className));
        // A column is flattened into one text of field, width and title, with " [x]" for a check
        // box, so one comparison covers order, widths, titles and check boxes, and a failure
        // prints them readably.
        std::vector<std::string> shown;
        for (const platform::ui::TDataSetColumn& column :
             LocateColumns(c.form.window.locateGrid, c.form.roles, [](std::string_view) { return true; }))
            shown.push_back(column.FieldName + " " + std::to_string(column.Width) + " " + column.Title +
                            (column.CheckBox ? " [x]" : ""));
        const std::vector<std::string> expected = {"Name1 " + std::to_string(c.nameWidth) + " Recipient's Name",
                                                   "TIN 9 Taxpayer ID",
                                                   "Counter 6 ID #",
                                                   "Account " + std::to_string(c.accountWidth) + " Account",
                                                   "Zip 5 Zip",
                                                   "ZipExt 4 Ext",
                                                   "CFSP 4 CFSP",
                                                   "Void 4 Void [x]",
                                                   "Mag 3 Efile [x]",
                                                   "Summary 4 1096 [x]",
                                                   "Printed 5 Printed [x]"};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(c.form.window.searchEditBox, c.editBox);
    }
}

// The table each indicator statement updates is the form's own for the
// client, and its columns the ones the form's roles name.
TEST(InvestmentIndicatorStatements, EachCommandUpdatesTheFormsTableOfTheClient) {
    // The form type indexes the registry to get the table's prefix, and the client's ID follows
    // it: the dividend form's table for C001 is T001C001. A description with the wrong type would
    // therefore update another form's table.
    const auto table = [](const FormDescription& form) {
        return ReturnTable{datamodel::FormTypes[static_cast<std::size_t>(form.formType)].TablePrefix, "C001",
                           form.roles};
    };
    // The range begins with " AND " because it is added to the end of a statement that already has
    // its WHERE condition.
    constexpr std::string_view kStateRange = " AND (State >= 'CA' AND State <= 'NY')";
    // The setting and clearing statements touch only rows that would change. The two corrected
    // marks exclude each other: setting one skips rows that hold the other, while clearing resets
    // both columns in one statement. The SQL is compared as text, so the differing case of True
    // and TRUE matters.
    const struct {
        const FormDescription& form;
        IndicatorCommand command;
        std::string_view range;
        std::string_view sql;
    } cases[] = {
        {kDivDescription, IndicatorCommand::SetVoid, "", "UPDATE T001C001 SET VOID=True WHERE VOID=False"},
        {kDivDescription, IndicatorCommand::ClearVoid, kStateRange,
         "UPDATE T001C001 SET VOID=False WHERE VOID=True AND (State >= 'CA' AND State <= 'NY')"},
        {kDivDescription, IndicatorCommand::Set1096, "", "UPDATE T001C001 SET SUMMARY=True WHERE SUMMARY=False"},
        {kBDescription, IndicatorCommand::SetPrinted, kStateRange,
         "UPDATE T00BC001 SET PRINTED=True WHERE PRINTED=False AND (State >= 'CA' AND State <= 'NY')"},
        {kBDescription, IndicatorCommand::ClearEfile, "", "UPDATE T00BC001 SET MAG=False WHERE MAG=True"},
        {kBDescription, IndicatorCommand::SetVoid, "", "UPDATE T00BC001 SET VOID=True WHERE VOID=False"},
        {kIntDescription, IndicatorCommand::SetEfile, "", "UPDATE T006C001 SET MAG=True WHERE MAG=False"},
        {kIntDescription, IndicatorCommand::ClearCorrected, "",
         "UPDATE T006C001 SET CORRECTEDG=FALSE, CORRECTEDC=FALSE WHERE (CORRECTEDG<>FALSE OR CORRECTEDC<>FALSE)"},
        {kIntDescription, IndicatorCommand::Clear1096, "", "UPDATE T006C001 SET SUMMARY=False WHERE SUMMARY=True"},
        {kOidDescription, IndicatorCommand::SetCorrectedG, "",
         "UPDATE T00DC001 SET CORRECTEDG=TRUE WHERE CORRECTEDC=FALSE"},
        {kOidDescription, IndicatorCommand::SetCorrectedC, kStateRange,
         "UPDATE T00DC001 SET CORRECTEDC=TRUE WHERE CORRECTEDG=FALSE AND (State >= 'CA' AND State <= 'NY')"},
        {kOidDescription, IndicatorCommand::ClearPrinted, "", "UPDATE T00DC001 SET PRINTED=False WHERE PRINTED=True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.className);
        // Several cases share a form, so the command's number is printed to tell which of them
        // failed.
        EXPECT_EQ(BuildIndicatorUpdate(c.command, table(c.form), c.range), c.sql) << static_cast<int>(c.command);
    }
    // Filtering's void: the rows of the filter's condition, or every row.
    EXPECT_EQ(BuildVoidWhereUpdate(table(kDivDescription), "(Ordinary < 10) AND (Federal = 0)"),
              "UPDATE T001C001 SET VOID=TRUE WHERE ((Ordinary < 10) AND (Federal = 0))");
    // With no condition the result is the same statement as the SetVoid command without a range,
    // the first case above.
    EXPECT_EQ(BuildVoidAllUpdate(table(kDivDescription), true), "UPDATE T001C001 SET VOID=True WHERE VOID=False");
}

} // namespace
} // namespace investment_rules_test
} // namespace formkit::testing

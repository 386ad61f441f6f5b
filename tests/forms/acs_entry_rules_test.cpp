// The rules of the 1099-A, 1099-C and 1099-S returns: a table of (form,
// client kind, return) against the first check the post refuses, its
// message and the box that takes the focus; and one of returns against the
// lines Verify writes of them after the shared 1099 lines.
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "forms/acs/acs_descriptions.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace acs_entry_rules_test {
namespace {

using forms::acs::kADescription;
using forms::acs::kCDescription;
using forms::acs::kSDescription;
using Values = std::map<std::string, std::string, std::less<>>;

// A complete domestic return of `form`'s date column `date` (one of its
// descriptions filled) with `changes` over it.
Values Return(std::string_view date, const Values& changes) {
    Values values{{"TIN", "412345678"}, {"TINType", "SSN"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                  {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"Description1", "LOT 7"},
                  {"ECode", "A"}, {std::string(date), "12/31/2024"}};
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

TEST(AcsEntryRulesTest, ThePostRefusesTheFirstFailingCheck) {
    const std::string kCorrection = "You must specify either a type \"G\" or type \"C\" correction";
    const struct {
        const char* name;
        const FormDescription& form;
        bool correctionClient;
        Values record;
        std::optional<EntryCheck> check;
        std::string message;
        std::string focus;
    } cases[] = {
        {"1099-A without a date", kADescription, false, Return("Acquired", {{"Acquired", ""}}), EntryCheck::RequiredDate,
         "Date of lender's acquisition or knowledge of abandonment required", "Acquired"},
        {"1099-A without date nor TIN", kADescription, false, Return("Acquired", {{"Acquired", ""}, {"TIN", ""}}),
         EntryCheck::RequiredDate, "Date of lender's acquisition or knowledge of abandonment required", "Acquired"},
        {"correction client, no indicator", kADescription, true, Return("Acquired", {{"Acquired", ""}}),
         EntryCheck::CorrectionType, kCorrection, "CorrectedG"},
        {"correction client, indicator, no date", kADescription, true,
         Return("Acquired", {{"Acquired", ""}, {"CorrectedG", "X"}, {"Name1", ""}}), EntryCheck::RequiredDate,
         "Date of lender's acquisition or knowledge of abandonment required", "Acquired"},
        {"1099-A complete", kADescription, false, Return("Acquired", {}), std::nullopt, "", ""},
        {"1099-C without a date", kCDescription, false, Return("Canceled", {{"Canceled", ""}}),
         EntryCheck::RequiredDate, "You must supply the date of the identifiable event", "Canceled"},
        {"1099-C with a blank code posts", kCDescription, false, Return("Canceled", {{"ECode", ""}}), std::nullopt,
         "", ""},
        {"1099-C without a description posts", kCDescription, false, Return("Canceled", {{"Description1", ""}}),
         std::nullopt, "", ""},
        {"1099-S without a date", kSDescription, false, Return("Closing", {{"Closing", ""}}),
         EntryCheck::RequiredDate, "Date of closing required", "Closing"},
        {"1099-S, the date there, no name", kSDescription, false, Return("Closing", {{"Name1", ""}}),
         EntryCheck::RequiredText, "Field \"Name Line 1\" requires input", "Name1"},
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
        EXPECT_EQ(failure->Text, c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
}

// One return in a source of its own, Counter 7.
class OneReturn final : public VerifyReturnSource {
public:
    explicit OneReturn(Values values) : values_(std::move(values)) {}
    void Begin(std::span<const std::string_view>) override { read_ = false; }
    bool Next() override { return !std::exchange(read_, true); }
    bool IsVoid() const override { return false; }
    bool IsSummary() const override { return true; }
    std::string Tin() const override { return Text("TIN"); }
    int64_t Amount(std::size_t) const override { return 0; }
    int32_t Counter() const override { return 7; }
    bool Flag(std::string_view field) const override { return Text(field) == "X"; }
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found != values_.end() ? found->second : std::string();
    }

private:
    Values values_;
    bool read_ = false;
};

TEST(AcsEntryRulesTest, VerifyReportsTheDateTheEventCodeAndTheDescription) {
    const struct {
        const char* name;
        const FormDescription& form;
        Values record;
        std::vector<std::string> lines;
    } cases[] = {
        {"1099-A complete", kADescription, Return("Acquired", {}), {}},
        {"1099-A bare", kADescription, Return("Acquired", {{"Acquired", ""}, {"Description1", ""}}),
         {"ID # 7: Date is required", "ID # 7: A description should be supplied"}},
        {"1099-A second line only", kADescription,
         Return("Acquired", {{"Description1", ""}, {"Description2", "LOT 7"}}), {}},
        {"1099-C blank code", kCDescription, Return("Canceled", {{"ECode", ""}}),
         {"ID # 7: An identifiable event code is required"}},
        {"1099-C third line only", kCDescription, Return("Canceled", {{"Description1", ""}, {"Description3", "X1"}}),
         {}},
        {"1099-C bare", kCDescription, Return("Canceled", {{"Canceled", ""}, {"ECode", ""}, {"Description1", ""}}),
         {"ID # 7: Date is required", "ID # 7: An identifiable event code is required",
          "ID # 7: A description should be supplied"}},
        {"1099-S fourth line only", kSDescription, Return("Closing", {{"Description1", ""}, {"Description4", "X1"}}),
         {}},
        {"1099-S bare, no name", kSDescription, Return("Closing", {{"Closing", ""}, {"Description1", ""}, {"Name1", ""}}),
         {"ID # 7: Name line 1 required", "ID # 7: Date is required", "ID # 7: A description should be supplied"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneReturn source(c.record);
        std::vector<std::string> lines;
        VerifyReturnLines(c.form, VerifyClient{}, source, {},
                          [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace acs_entry_rules_test
} // namespace formkit

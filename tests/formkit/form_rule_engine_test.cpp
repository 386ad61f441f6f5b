// The rule engine as a table: one rule, one record and the client's kind
// against the post's message (and the control it focuses) and Verify's
// line, so that each kind of row is read the same way at the post and in
// Verify; a form's list runs in its order; the 1099 list is the checks
// every 1099 form ran before there were rows; and the computed boxes'
// closed set of computations.
#include "formkit/description/form_description.h"
#include "formkit/description/form_rule_engine.h"
#include "formkit/description/form_rules.h"
#include "formkit/description/return_entry_checks.h"
#include "tests/formkit/map_return_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

// The correction columns the rows read: a form of the 1099 family.
constexpr RoleColumns kRulesRoles{.correctedG = "CorrectedG", .correctedC = "CorrectedC"};

// One stored return for Verify.
class OneReturnSource final : public VerifyReturnSource {
public:
    // The source keeps its own copy of the record, so the caller's values may change or go away
    // afterwards.
    explicit OneReturnSource(ReturnValues values) : values_(std::move(values)) {}
    // Sets the list that Amount's index refers to, replacing an earlier one. Only views of the
    // names are kept, so the text behind them must outlive this source.
    void Begin(std::span<const std::string_view> amountFields) override {
        fields_.assign(amountFields.begin(), amountFields.end());
    }
    // The one return is current from the start, so there is never another to step to.
    bool Next() override { return false; }
    bool IsVoid() const override { return false; }
    bool IsSummary() const override { return true; }
    std::string Tin() const override { return Text("TIN"); }
    // The index is a position in Begin's list, not in the record. A position past its end throws
    // std::out_of_range, as any position does before Begin.
    int64_t Amount(std::size_t index) const override { return TenThousandthsOf(Text(fields_.at(index))); }
    int32_t Counter() const override { return 1; }
    // Only the exact text "True" sets a flag; "true", "1", a blank or an absent column all read as
    // not set.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    std::string Text(std::string_view field) const override {
        // An absent column and a blank one both read as empty text, so a case may leave a column
        // out instead of blanking it.
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : found->second;
    }

private:
    ReturnValues values_;
    std::vector<std::string_view> fields_;
};

// The post's view of the same record: text, flag and amount readers, in that order, with absent
// columns read as empty, false and 0. The readers hold the record by reference, so it must outlive
// the view.
EntryRecordView RulesViewOf(const ReturnValues& values) {
    return {[&values](std::string_view field) {
                const auto found = values.find(field);
                return found != values.end() ? found->second : std::string();
            },
            [&values](std::string_view field) {
                const auto found = values.find(field);
                return found != values.end() && found->second == "True";
            },
            [&values](std::string_view field) -> int64_t {
                const auto found = values.find(field);
                return found != values.end() ? TenThousandthsOf(found->second) : 0;
            }};
}

// A domestic payee with name, address and TIN, and no correction mark or amount. Cases start from
// it so that a failure comes from what the case changes.
ReturnValues RulesPayee() {
    return {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
            {"City", "SACRAMENTO"}, {"State", "CA"},   {"Zip", "95814"}};
}

// The two readings differ in shape: the post stops at its first failure and so gives at most one,
// while Verify adds a line for each row that fails.
struct RuleOutcome {
    std::optional<EntryCheckFailure> post;
    std::vector<std::string> verify;
};

// Runs one list over one record both ways, with the client's kind given to the post's context and
// to Verify's client alike, so that a difference in outcome comes from the rows and not from the
// input.
RuleOutcome RunRules(std::span<const FormRule> rules, const ReturnValues& values, bool correctionClient,
                     std::span<const std::string_view> currencyColumns = {}) {
    const FormDescription form{.formType = 99, .className = "TqlRules", .recordNoun = "payee", .roles = kRulesRoles,
                               .rules = rules};
    EntryCheckContext context;
    // A lookup with at() throws on an absent key, so a record without a TIN or its type is given
    // empty text here.
    const std::string tin = values.contains("TIN") ? values.at("TIN") : std::string();
    const std::string tinType = values.contains("TINType") ? values.at("TINType") : std::string();
    context.TinText = tin;
    context.TinTypeText = tinType;
    context.CorrectionClient = correctionClient;
    RuleOutcome outcome;
    const EntryRecordView view = RulesViewOf(values);
    outcome.post = FirstFailingCheck(form, view, context);
    VerifyClient client;
    client.CorrectedReturns = correctionClient;
    OneReturnSource returns(values);
    // Begin must precede VerifyRuleLines, and both take the same list so that positions agree.
    // With the default empty list any call of Amount would throw; the rows that compare two
    // columns run that way.
    returns.Begin(currencyColumns);
    int32_t missing = 0;
    VerifyRuleLines(form, client, returns, currencyColumns, missing,
                    [&outcome](std::string_view line) { outcome.verify.emplace_back(line); });
    return outcome;
}

// One text serves both readings of the date rule, so the cases can expect the same words from the
// post and from Verify.
constexpr std::string_view kRulesDateText = "Date of lender's acquisition or knowledge of abandonment required";
constexpr FormRule kRulesDate[] = {
    {.kind = RuleKind::RequiredDate, .columns = {"Acquired"}, .postText = kRulesDateText,
     .verifyText = kRulesDateText},
};
// The order of the columns matters: the detail stands first and the total second. The first is
// also the column the post focuses when the detail is larger.
constexpr FormRule kRulesTaxable[] = {
    {.kind = RuleKind::DetailNotAboveTotal, .columns = {"Taxable", "Gross"},
     .postText = "The taxable amount cannot exceed the gross distribution",
     .verifyText = "Taxable amount exceeds gross"},
};
// Verify has no text here because the row runs at the post only. As it is for domestic returns
// only, the same blank column passes once Foreign is "True".
constexpr FormRule kRulesPostOnlyText[] = {
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Post, .columns = {"InsState"},
     .postText = "Field \"Insured's State\" requires input", .domesticOnly = true},
};
// The mirror of the row above: it runs in Verify only, so it has no post text and the post passes
// even with the column blank.
constexpr FormRule kRulesVerifyOnlyCode[] = {
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"ECode"},
     .verifyText = "An identifiable event code is required"},
};

// The columns compared with one another. The first is also the one focused on a duplicate,
// wherever the duplicate stands: equal codes in Code2 and Code3 still focus Code1.
constexpr std::string_view kRulesCodeColumns[] = {"Code1", "Code2", "Code3"};
constexpr FormRule kRulesDistinctCodes[] = {
    {.kind = RuleKind::DistinctTexts, .postText = "Duplicate codes are unacceptable",
     .verifyText = "Duplicate codes", .among = kRulesCodeColumns},
};

TEST(FormRuleEngine, EachRuleIsReadTheSameAtThePostAndInVerify) {
    struct Case {
        const char* name;
        std::span<const FormRule> rules;
        ReturnValues record;
        bool correctionClient;
        // The post's text and focused column; empty: the post passes.
        std::string postText;
        // Compared only when a post text is expected, so passing cases leave it empty.
        std::string focus;
        // Verify's lines.
        std::vector<std::string> verify;
    };
    // Each call starts from a fresh payee and adds or replaces the named columns, so no case sees
    // another's changes.
    const auto with = [](std::initializer_list<std::pair<const std::string, std::string>> changes) {
        ReturnValues values = RulesPayee();
        for (const auto& [field, value] : changes) values[field] = value;
        return values;
    };
    // The edges are the point of these rows. 100.00 of 100.00 passes and 100.01 fails; -1.00 is
    // above -5.00 and fails, since signs are kept. Codes are compared trimmed, so " D" equals "D
    // ", but "D" and "d" differ, and two blanks are not a duplicate.
    const std::vector<Case> cases = {
        {"a date present passes", kRulesDate, with({{"Acquired", "03/15/2024"}}), false, "", "", {}},
        {"no date", kRulesDate, with({}), false, std::string(kRulesDateText), "Acquired",
         {std::string(kRulesDateText)}},
        {"no date of a correction client", kRulesDate, with({{"CorrectedG", "True"}}), true,
         std::string(kRulesDateText), "Acquired", {std::string(kRulesDateText)}},
        {"a detail below its total", kRulesTaxable, with({{"Gross", "100.00"}, {"Taxable", "99.99"}}), false, "",
         "", {}},
        {"a detail equal to its total", kRulesTaxable, with({{"Gross", "100.00"}, {"Taxable", "100.00"}}), false,
         "", "", {}},
        {"a detail above its total", kRulesTaxable, with({{"Gross", "100.00"}, {"Taxable", "100.01"}}), false,
         "The taxable amount cannot exceed the gross distribution", "Taxable", {"Taxable amount exceeds gross"}},
        {"negative amounts compare as they are", kRulesTaxable, with({{"Gross", "-5.00"}, {"Taxable", "-1.00"}}),
         false, "The taxable amount cannot exceed the gross distribution", "Taxable",
         {"Taxable amount exceeds gross"}},
        {"a post-only text, domestic", kRulesPostOnlyText, with({}), false, "Field \"Insured's State\" requires input",
         "InsState", {}},
        {"a post-only text, foreign", kRulesPostOnlyText, with({{"Foreign", "True"}}), false, "", "", {}},
        {"a post-only text of a correction client", kRulesPostOnlyText, with({{"CorrectedC", "True"}}), true, "", "",
         {}},
        {"a Verify-only text", kRulesVerifyOnlyCode, with({}), false, "", "",
         {"An identifiable event code is required"}},
        {"distinct codes with a gap", kRulesDistinctCodes, with({{"Code1", "D"}, {"Code3", "E"}}), false, "", "",
         {}},
        {"a code given twice, trimmed", kRulesDistinctCodes, with({{"Code2", " D"}, {"Code3", "D "}}), false,
         "Duplicate codes are unacceptable", "Code1", {"Duplicate codes"}},
        {"codes differing in case", kRulesDistinctCodes, with({{"Code1", "D"}, {"Code2", "d"}}), false, "", "", {}},
        {"blank codes", kRulesDistinctCodes, with({{"Code1", " "}, {"Code2", " "}}), false, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuleOutcome outcome = RunRules(c.rules, c.record, c.correctionClient);
        if (c.postText.empty()) {
            // The streamed text is evaluated only when the expectation fails, which is when there
            // is a failure to read it from.
            EXPECT_FALSE(outcome.post.has_value()) << outcome.post->Text;
        } else {
            // ASSERT leaves the test here, because the lines below read through the optional.
            ASSERT_TRUE(outcome.post.has_value());
            EXPECT_EQ(outcome.post->Text, c.postText);
            EXPECT_EQ(outcome.post->FocusField, c.focus);
            EXPECT_EQ(outcome.post->Message, EntryMessage::ErrorAbort);
        }
        // Compares the whole list, so an extra line, a lost line or a changed order fails as well
        // as a changed text.
        EXPECT_EQ(outcome.verify, c.verify);
    }
}

// Runs the list a description has when it names none. Several records break two rules at once to
// show the order: with no street and -1.00, the post reports the street alone, while Verify
// reports the street and then the negative amount.
TEST(FormRuleEngine, TheOneThousandNinetyNineListIsTheFixedChecksInTheirOrder) {
    // Position 0 of this list is what Amount(0) reads, so the negative amount check sees the
    // Nonemployee column.
    constexpr std::string_view kCurrency[] = {"Nonemployee"};
    struct Case {
        const char* name;
        ReturnValues record;
        bool correctionClient;
        std::string postText;
        std::vector<std::string> verify;
    };
    // Adds a positive amount to the payee, so the negative amount line appears only in the case
    // that asks for it.
    const auto with = [](std::initializer_list<std::pair<const std::string, std::string>> changes) {
        ReturnValues values = RulesPayee();
        values["Nonemployee"] = "5.00";
        for (const auto& [field, value] : changes) values[field] = value;
        return values;
    };
    const std::vector<Case> cases = {
        {"a complete return", with({}), false, "", {}},
        {"a correction client's return unmarked", with({{"TIN", ""}}), true,
         "You must specify either a type \"G\" or type \"C\" correction",
         {"Client is marked for corrections but return is not", "Taxpayer ID (TIN) not specified"}},
        {"a marked return of a plain client", with({{"CorrectedG", "True"}}), false, "",
         {"Return is marked CORRECTED but client is not a correction client"}},
        {"a short TIN", with({{"TIN", "12345"}}), false, "A taxpayer id must have nine digits.",
         {"Taxpayer ID (TIN) \"12345\" is not valid"}},
        {"no street, a negative amount", with({{"Street", ""}, {"Nonemployee", "-1.00"}}), false,
         "Field \"Street Address\" requires input",
         {"Street address line 1 required", "Field \"Nonemployee\" must not be negative"}},
        {"a foreign return needs no city, state or ZIP", with({{"Foreign", "True"}, {"City", ""}, {"State", ""},
                                                               {"Zip", ""}}),
         false, "", {}},
    };
    // The second value is the caption the post quotes, as in Field "Street Address" requires
    // input; Verify words the same lack its own way. State alone carries the third value, and the
    // foreign case passes with it blank.
    constexpr RequiredText kRequired[] = {{"Name1", "Name Line 1"}, {"Street", "Street Address"},
                                          {"State", "State", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list a description starts with.
        const FormDescription form{.formType = 99, .className = "TqlRules", .recordNoun = "payee",
                                   .roles = kRulesRoles, .required = kRequired};
        // Compares addresses, not contents: a description that sets no rules must refer to the
        // shared list itself, and an equal copy would fail.
        EXPECT_EQ(form.rules.data(), k1099Rules.data());
        EntryCheckContext context;
        // Every record here comes from the payee, which has a TIN column, so at() finds it even
        // where a case blanks it.
        const std::string tin = c.record.at("TIN");
        context.TinText = tin;
        context.TinTypeText = "SSN";
        context.CorrectionClient = c.correctionClient;
        const std::optional<EntryCheckFailure> post = FirstFailingCheck(form, RulesViewOf(c.record), context);
        // A pass is turned into empty text, so one comparison covers both passing and failing
        // cases.
        EXPECT_EQ(post ? post->Text : std::string(), c.postText);
        VerifyClient client;
        client.CorrectedReturns = c.correctionClient;
        OneReturnSource returns(c.record);
        returns.Begin(kCurrency);
        std::vector<std::string> lines;
        int32_t missing = 0;
        VerifyRuleLines(form, client, returns, kCurrency, missing,
                        [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.verify);
    }
}

TEST(FormRuleEngine, AFormsRowsRunInTheOrderItJoinsThem) {
    // The date rule of 1099-A stands after the correction rows and before
    // the TIN's: a correction client's unmarked return hears of the
    // correction first, and of the date only once it is marked.
    constexpr auto kRules = JoinRules(k1099CorrectionRules, kRulesDate, k1099PayeeRules);
    // Joining happens at compile time; the count shows that no row is dropped or added, the 1
    // being the date rule.
    static_assert(kRules.size() == std::size(k1099CorrectionRules) + 1 + std::size(k1099PayeeRules));
    ReturnValues values = RulesPayee();
    // The record starts with all three faults: unmarked, undated and without a TIN. Each step
    // below mends only the one just reported, so the next failure shows which row comes next.
    values["TIN"] = "";
    EXPECT_EQ(RunRules(kRules, values, true).post->Text,
              "You must specify either a type \"G\" or type \"C\" correction");
    values["CorrectedG"] = "True";
    EXPECT_EQ(RunRules(kRules, values, true).post->Text, kRulesDateText);
    values["Acquired"] = "01/02/2024";
    // The TIN rows come last, so the blank TIN is reported only once the mark and the date are in
    // place.
    EXPECT_EQ(RunRules(kRules, values, true).post->Check, EntryCheck::TinMissing);
}

// FlagCode gives the position, counted from 1, of the last flag set, so with both set the answer
// is "2", and with none it is empty. Joined trims each text and puts one space between them, so "
// LOT 7 " and "A-1" give "LOT 7 A-1"; a missing text leaves no stray space.
TEST(ComputedText, EachComputationOfTheClosedSet) {
    struct Case {
        const char* name;
        Computation compute;
        // A computation of one column, such as SsnText, fills the first place and leaves the
        // second an empty name.
        std::array<std::string_view, 2> from;
        ReturnValues record;
        bool truncate;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"an SSN with dashes", Computation::SsnText, {"InsTIN"}, {{"InsTIN", "123456789"}}, false, "123-45-6789"},
        {"no flag set", Computation::FlagCode, {"PerDiem", "Reimbursed"}, {}, false, ""},
        {"the first flag", Computation::FlagCode, {"PerDiem", "Reimbursed"}, {{"PerDiem", "True"}}, false, "1"},
        {"the second flag wins", Computation::FlagCode, {"PerDiem", "Reimbursed"},
         {{"PerDiem", "True"}, {"Reimbursed", "True"}}, false, "2"},
        {"two texts joined", Computation::Joined, {"Desc1", "Account"}, {{"Desc1", " LOT 7 "}, {"Account", "A-1"}},
         false, "LOT 7 A-1"},
        {"one text alone", Computation::Joined, {"Desc1", "Account"}, {{"Account", "A-1"}}, false, "A-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Box box{.field = "Computed", .kind = BoxKind::Computed, .at = {}, .compute = c.compute, .from = c.from};
        EXPECT_EQ(ComputedText(box, RulesViewOf(c.record), c.truncate, false), c.expected);
    }
}

} // namespace
} // namespace formkit::testing

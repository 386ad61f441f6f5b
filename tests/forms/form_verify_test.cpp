// The Verify checks as a pure function: tables of a client's values and of
// returns against the warning lines they must give, in order (the client's
// lines, each return's checks, the summary of missing TINs); the CFSP check
// only on a form with a CFSP box; one line per negative currency column in
// the table's column order; the 20% line at its edge; and the lines found
// before a failing read kept with the caller; and the checks that read a
// column by its role left out on a form without that role.
#include "datamodel/table_schema.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "forms/catalog/program_form_catalog.h"
#include "tests/formkit/map_return_source.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

// Returns held in memory for Verify: each a map from column to its text
// (flags "True"; amounts as typed; the Counter as digits, else its place
// from 1). `failAt` (1-based) makes the read of that return fail.
class MapVerifySource final : public VerifyReturnSource {
public:
    explicit MapVerifySource(std::vector<ReturnValues> returns, std::size_t failAt = 0)
        : returns_(std::move(returns)), failAt_(failAt) {}

    void Begin(std::span<const std::string_view> amountFields) override {
        fields_.assign(amountFields.begin(), amountFields.end());
        next_ = 0;
    }
    bool Next() override {
        if (next_ >= returns_.size()) return false;
        if (++next_ == failAt_) throw std::runtime_error("read failed");
        return true;
    }
    bool IsVoid() const override { return Flag("Void"); }
    bool IsSummary() const override { return Flag("Summary"); }
    std::string Tin() const override { return Text("TIN"); }
    int64_t Amount(std::size_t index) const override { return TenThousandthsOf(Text(fields_.at(index))); }
    int32_t Counter() const override {
        const std::string counter = Text("Counter");
        return counter.empty() ? static_cast<int32_t>(next_) : std::stoi(counter);
    }
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    std::string Text(std::string_view field) const override {
        const ReturnValues& current = returns_.at(next_ - 1);
        const auto found = current.find(field);
        return found == current.end() ? std::string() : found->second;
    }

private:
    std::vector<ReturnValues> returns_;
    std::size_t failAt_;
    std::vector<std::string_view> fields_;
    std::size_t next_ = 0;
};

const FormDescription& VerifyNec() { return *forms::ProgramFormCatalog().ByType(1); }
const FormDescription& VerifyMisc() { return *forms::ProgramFormCatalog().ByType(0); }

// A form with two amount boxes and nothing else: no CFSP box, no state
// lines, no code of its own.
constexpr Box kVerifyGadgetBoxes[] = {
    {.caption = "1 Gadget income", .field = "Nonemployee", .kind = BoxKind::Amount, .at = {0, 1, 0, 200}},
    {.caption = "2 Gadget tax", .field = "Federal", .kind = BoxKind::Amount, .at = {1, 1, 0, 200}},
};
constexpr FormDescription kVerifyGadget{.formType = 1, .className = "TqlGadget", .recordNoun = "gadget",
                                        .boxes = kVerifyGadgetBoxes};

// The stored currency columns of a return table, in its column order.
std::vector<std::string_view> VerifyCurrencyColumnsOf(std::string_view prefix) {
    std::vector<std::string_view> columns;
    for (const datamodel::ColumnDef& column : datamodel::FindTableSchema(prefix)->Columns)
        if (column.Type == datamodel::ColumnType::Currency) columns.push_back(column.Name);
    return columns;
}

// A client with nothing to report.
VerifyClient VerifyGoodClient() {
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME TOOLS INC";
    client.Street1 = "100 MARKET ST";
    client.City = "SACRAMENTO";
    client.State = "CA";
    client.Zip = "95814";
    client.CFSP = true;
    return client;
}

// A return with nothing to report, then `changes` (an empty text clears).
ReturnValues VerifyGoodReturn(std::vector<std::pair<std::string, std::string>> changes = {}) {
    ReturnValues values{{"TIN", "412345678"},  {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                        {"City", "SACRAMENTO"}, {"State", "CA"},       {"Zip", "95814"},
                        {"CFSP", "CA"},         {"Nonemployee", "5000.00"}};
    for (auto& [field, value] : changes) values[field] = std::move(value);
    return values;
}

std::vector<std::string> VerifyClientLinesOf(const VerifyClient& client) {
    std::vector<std::string> lines;
    VerifyClientLines(client, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> VerifyReturnLinesOf(const FormDescription& form, const VerifyClient& client,
                                     std::vector<ReturnValues> returns, VerifyCounts* counts = nullptr) {
    std::vector<std::string> lines;
    MapVerifySource source(std::move(returns));
    const std::vector<std::string_view> columns = VerifyCurrencyColumnsOf(form.formType == 0 ? "T00A" : "T0NE");
    const VerifyCounts got =
        VerifyReturnLines(form, client, source, columns, [&lines](std::string_view line) { lines.emplace_back(line); });
    if (counts != nullptr) *counts = got;
    return lines;
}

TEST(FormVerify, ClientValuesGiveTheirLinesInOrder) {
    using Change = void (*)(VerifyClient&);
    struct Case {
        const char* name;
        Change change;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a complete client", [](VerifyClient&) {}, {}},
        {"a TIN of five digits", [](VerifyClient& c) { c.TIN = "27123"; },
         {"Taxpayer ID (TIN) for client \"C001\" is not valid"}},
        {"a TIN never issued", [](VerifyClient& c) { c.TIN = "123456789"; },
         {"Taxpayer ID (TIN) for client \"C001\" is not valid"}},
        {"a blank TIN: one line, not two", [](VerifyClient& c) { c.TIN = "   "; },
         {"Taxpayer ID (TIN) for client \"C001\" is not valid"}},
        {"everything blank of a domestic client",
         [](VerifyClient& c) {
             const std::string id = c.Id;
             c = VerifyClient{};
             c.Id = id;
         },
         {"Taxpayer ID (TIN) for client \"C001\" is not valid", "Name line 1 for client \"C001\" not specified",
          "Address line 1 for client \"C001\" not specified", "City for client \"C001\" not specified",
          "State for client \"C001\" not specified", "Zip Code for client \"C001\" not specified"}},
        {"a foreign client needs no city, state or ZIP",
         [](VerifyClient& c) {
             c.Foreign = true;
             c.City = c.State = c.Zip = "";
         },
         {}},
        {"a corporate name and address that apply but are blank",
         [](VerifyClient& c) { c.CorporateApplies = true; },
         {"Corporate name line 1 for client \"C001\" not specified",
          "Corporate address line 1 for client \"C001\" not specified",
          "Corporate city for client \"C001\" not specified", "Corporate state for client \"C001\" not specified",
          "Corporate Zip Code for client \"C001\" not specified"}},
        {"a foreign corporate address needs no city, state or ZIP",
         [](VerifyClient& c) {
             c.CorporateApplies = true;
             c.CorporateForeign = true;
             c.CorporateName1 = "ACME HOLDING";
         },
         {"Corporate address line 1 for client \"C001\" not specified"}},
        {"blank corporate values that do not apply", [](VerifyClient& c) { c.CorporateApplies = false; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerifyClient client = VerifyGoodClient();
        c.change(client);
        EXPECT_EQ(VerifyClientLinesOf(client), c.lines);
    }
}

TEST(FormVerify, EachReturnGivesTheLinesOfItsChecksInOrder) {
    using Changes = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Changes changes;
        bool correctionClient;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a complete return", {}, false, {}},
        {"a stored TIN of fewer than nine digits is named", {{"TIN", "12345"}}, false,
         {"ID # 1: Taxpayer ID (TIN) \"12345\" is not valid"}},
        {"a TIN with a letter", {{"TIN", "41234567X"}}, false,
         {"ID # 1: Taxpayer ID (TIN) \"41234567X\" is not valid"}},
        {"a TIN of one digit repeated", {{"TIN", "111111111"}}, false,
         {"ID # 1: Taxpayer ID (TIN) \"111111111\" is not valid"}},
        {"no TIN, whatever its type", {{"TIN", ""}, {"TINType", "N/A"}}, false,
         {"ID # 1: Taxpayer ID (TIN) not specified"}},
        {"corrected under a client that is not a correction client", {{"CorrectedG", "True"}}, false,
         {"ID # 1: Return is marked CORRECTED but client is not a correction client"}},
        {"both corrected indicators", {{"CorrectedG", "True"}, {"CorrectedC", "True"}}, false,
         {"ID # 1: Return is marked CORRECTED but client is not a correction client"}},
        {"a correction client's return without an indicator", {}, true,
         {"ID # 1: Client is marked for corrections but return is not"}},
        {"a correction client's corrected return", {{"CorrectedC", "True"}}, true, {}},
        {"a blank address of a domestic return, every check in order",
         {{"TIN", ""}, {"Name1", " "}, {"Street", ""}, {"City", ""}, {"State", ""}, {"Zip", ""}, {"CFSP", ""},
          {"Nonemployee", "-1.00"}},
         true,
         {"ID # 1: Client is marked for corrections but return is not", "ID # 1: Taxpayer ID (TIN) not specified",
          "ID # 1: Name line 1 required", "ID # 1: Street address line 1 required", "ID # 1: City required",
          "ID # 1: State required", "ID # 1: Zip Code required",
          "ID # 1: A Combined Federal State Code (CFSP) may be required",
          "ID # 1: Field \"Nonemployee\" must not be negative"}},
        {"a foreign return needs no city, state or ZIP",
         {{"Foreign", "True"}, {"City", ""}, {"State", ""}, {"Zip", ""}}, false, {}},
        {"the negative amounts in the table's column order, not the order of the boxes summed",
         {{"State2IncomeTax", "-0.01"}, {"Federal", "-3.00"}, {"Nonemployee", "-5.00"}, {"State1Income", "0"}},
         false,
         {"ID # 1: Field \"Nonemployee\" must not be negative", "ID # 1: Field \"Federal\" must not be negative",
          "ID # 1: Field \"State2IncomeTax\" must not be negative"}},
        {"a void return is not looked at", {{"Void", "True"}, {"TIN", ""}, {"Name1", ""}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerifyClient client = VerifyGoodClient();
        client.CorrectedReturns = c.correctionClient;
        EXPECT_EQ(VerifyReturnLinesOf(VerifyNec(), client, {VerifyGoodReturn(c.changes)}), c.lines);
    }
}

TEST(FormVerify, TheCfspCodeIsAskedForOnlyOnAFormWithACfspBoxOfACfspClient) {
    struct Case {
        const char* name;
        const FormDescription* form;
        bool cfspClient;
        const char* cfsp;
        bool asked;
    };
    const Case cases[] = {
        {"1099-NEC, CFSP client, no code", &VerifyNec(), true, "", true},
        {"1099-MISC, CFSP client, no code", &VerifyMisc(), true, "  ", true},
        {"1099-NEC, CFSP client, a code", &VerifyNec(), true, "CA", false},
        {"1099-NEC, client not in CFSP", &VerifyNec(), false, "", false},
        {"a form without a CFSP box", &kVerifyGadget, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerifyClient client = VerifyGoodClient();
        client.CFSP = c.cfspClient;
        const std::vector<std::string> lines = VerifyReturnLinesOf(*c.form, client, {VerifyGoodReturn({{"CFSP", c.cfsp}})});
        EXPECT_EQ(lines, c.asked ? std::vector<std::string>{"ID # 1: A Combined Federal State Code (CFSP) may be "
                                                            "required"}
                                 : std::vector<std::string>{});
    }
    EXPECT_TRUE(HasCfspBox(VerifyNec()));
    EXPECT_TRUE(HasCfspBox(VerifyMisc()));
    EXPECT_FALSE(HasCfspBox(kVerifyGadget));
}

TEST(FormVerify, MiscNamesItsNegativeBoxesByColumn) {
    EXPECT_EQ(VerifyReturnLinesOf(VerifyMisc(), VerifyGoodClient(),
                          {VerifyGoodReturn({{"Nonemployee", ""}, {"Nonqual", "-2"}, {"Rents", "-1"}, {"Royalties", "7"}})}),
              (std::vector<std::string>{"ID # 1: Field \"Rents\" must not be negative",
                                        "ID # 1: Field \"Nonqual\" must not be negative"}));
}

TEST(FormVerify, ReturnsAreNamedByTheirCounterAndOnlyNonVoidOnesCount) {
    VerifyCounts counts;
    const std::vector<std::string> lines =
        VerifyReturnLinesOf(VerifyNec(), VerifyGoodClient(),
                    {VerifyGoodReturn({{"Counter", "17"}, {"TIN", ""}}), VerifyGoodReturn({{"Counter", "18"}, {"Void", "True"}}),
                     VerifyGoodReturn({{"Counter", "19"}, {"Name1", ""}, {"TIN", "12345678"}}),
                     VerifyGoodReturn({{"Counter", "20"}, {"TIN", ""}, {"Void", "True"}})},
                    &counts);
    EXPECT_EQ(lines, (std::vector<std::string>{"ID # 17: Taxpayer ID (TIN) not specified",
                                               "ID # 19: Taxpayer ID (TIN) \"12345678\" is not valid",
                                               "ID # 19: Name line 1 required"}));
    EXPECT_EQ(counts.returns, 2);
    EXPECT_EQ(counts.missingTins, 1);
}

TEST(FormVerify, TheSummaryTellsTheShareOfMissingTins) {
    struct Case {
        int32_t returns;
        int32_t missing;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {4, 1, {"", "Too many TINS are missing!", "Percentage of TINS missing = 25.00%"}},
        {5, 1, {"", "Too many TINS are missing!", "Percentage of TINS missing = 20.00%"}},
        {10000, 1999, {"", "Percentage of TINS missing = 19.99%"}},
        {10000, 2000, {"", "Too many TINS are missing!", "Percentage of TINS missing = 20.00%"}},
        {3, 1, {"", "Too many TINS are missing!", "Percentage of TINS missing = 33.33%"}},
        {3, 3, {"", "Too many TINS are missing!", "Percentage of TINS missing = 100.00%"}},
        {4, 0, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.missing) + " of " + std::to_string(c.returns));
        std::vector<std::string> lines;
        VerifySummaryLines({c.returns, c.missing}, [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(FormVerify, OneMissingTinAmongFourReturnsAndAVoidOneIsTooMany) {
    VerifyClient client = VerifyGoodClient();
    client.Zip = "";
    MapVerifySource source({VerifyGoodReturn({{"Name1", "JANE DOE"}}), VerifyGoodReturn({{"Name1", "JOHN ROE"}, {"TIN", "512345679"}}),
                            VerifyGoodReturn({{"TIN", ""}, {"Void", "True"}}), VerifyGoodReturn({{"TIN", ""}}),
                            VerifyGoodReturn({{"TIN", "612345678"}})});
    EXPECT_EQ(VerifyWarnings(VerifyNec(), client, source, VerifyCurrencyColumnsOf("T0NE")),
              (std::vector<std::string>{"Zip Code for client \"C001\" not specified",
                                        "ID # 4: Taxpayer ID (TIN) not specified", "", "Too many TINS are missing!",
                                        "Percentage of TINS missing = 25.00%"}));
}

TEST(FormVerify, NineteenPointNineNinePercentMissingIsNotTooMany) {
    std::vector<ReturnValues> returns(10000, VerifyGoodReturn());
    for (std::size_t i = 0; i < 1999; ++i) returns[i * 5]["TIN"] = "";
    std::vector<std::string> lines;
    MapVerifySource source(std::move(returns));
    const VerifyCounts counts = VerifyAll(VerifyNec(), VerifyGoodClient(), source, VerifyCurrencyColumnsOf("T0NE"),
                                          [&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(counts.returns, 10000);
    EXPECT_EQ(counts.missingTins, 1999);
    ASSERT_EQ(lines.size(), 1999u + 2);
    EXPECT_EQ(lines[1998], "ID # 9991: Taxpayer ID (TIN) not specified");
    EXPECT_EQ(lines[1999], "");
    EXPECT_EQ(lines[2000], "Percentage of TINS missing = 19.99%");
}

TEST(FormVerify, AFailedReadKeepsTheLinesFoundBeforeIt) {
    VerifyClient client = VerifyGoodClient();
    client.Name1 = "";
    MapVerifySource source({VerifyGoodReturn({{"TIN", ""}}), VerifyGoodReturn({{"City", ""}}), VerifyGoodReturn({{"Zip", ""}})},
                           /*failAt=*/3);
    std::vector<std::string> lines;
    const std::vector<std::string_view> columns = VerifyCurrencyColumnsOf("T0NE");
    EXPECT_THROW(VerifyAll(VerifyNec(), client, source, columns, [&lines](std::string_view line) { lines.emplace_back(line); }),
                 std::runtime_error);
    EXPECT_EQ(lines, (std::vector<std::string>{"Name line 1 for client \"C001\" not specified",
                                               "ID # 1: Taxpayer ID (TIN) not specified", "ID # 2: City required"}));
}

TEST(FormVerify, AMadeUpFormWithTwoAmountBoxesIsVerifiedWithNoCodeOfItsOwn) {
    VerifyClient client = VerifyGoodClient();
    MapVerifySource source({VerifyGoodReturn({{"Federal", "-1.00"}, {"CFSP", ""}}), VerifyGoodReturn({{"TIN", ""}})});
    const std::vector<std::string_view> columns = {"Nonemployee", "Federal"};
    EXPECT_EQ(VerifyWarnings(kVerifyGadget, client, source, columns),
              (std::vector<std::string>{"ID # 1: Field \"Federal\" must not be negative",
                                        "ID # 2: Taxpayer ID (TIN) not specified", "", "Too many TINS are missing!",
                                        "Percentage of TINS missing = 50.00%"}));
}

// A form without a role's column: each check that reads the role leaves
// it out, and none names the missing column. The 1099-NEC description
// with one role emptied at a time stands for such a form; the return is a
// correction client's return marked CORR (C) or not marked at all.
TEST(FormRoles, AFormWithoutARoleLeavesOutTheChecksOnIt) {
    struct Case {
        const char* name;
        void (*drop)(RoleColumns&);
        bool correctionTypeChecked; // the post asks for CORR (G) or (C)
        bool correctionVerified;    // Verify tells an unmarked return of a correction client
        bool duplicateAskedOfC;     // the duplicate-TIN question comes for a CORR (C) return
    };
    const Case cases[] = {
        {"every role", [](RoleColumns&) {}, true, true, false},
        {"no CORR (G)", [](RoleColumns& r) { r.correctedG = {}; }, false, false, false},
        {"no CORR (C)", [](RoleColumns& r) { r.correctedC = {}; }, false, false, true},
        {"no account", [](RoleColumns& r) { r.account = {}; }, true, true, false},
        {"no W-9 date", [](RoleColumns& r) { r.w9Date = {}; }, true, true, false},
        {"no Printed", [](RoleColumns& r) { r.printed = {}; }, true, true, false},
        {"no VOID", [](RoleColumns& r) { r.voided = {}; }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormDescription form = VerifyNec();
        c.drop(form.roles);
        const ReturnValues unmarked = VerifyGoodReturn();
        const ReturnValues markedC = VerifyGoodReturn({{"CorrectedC", "True"}});
        const auto viewOf = [](const ReturnValues& values) {
            return EntryRecordView{[&values](std::string_view field) {
                                       const auto found = values.find(field);
                                       return found != values.end() ? found->second : std::string();
                                   },
                                   [&values](std::string_view field) {
                                       const auto found = values.find(field);
                                       return found != values.end() && found->second == "True";
                                   }};
        };
        const EntryCheckContext context{.TinText = "412345678", .TinTypeText = "SSN", .CorrectionClient = true,
                                        .Inserting = true};
        const std::optional<EntryCheckFailure> failure = FirstFailingCheck(form, viewOf(unmarked), context);
        EXPECT_EQ(failure.has_value() && failure->Check == EntryCheck::CorrectionType, c.correctionTypeChecked);
        if (failure) {
            EXPECT_EQ(failure->FocusField, form.roles.correctedG);
        }

        VerifyClient client = VerifyGoodClient();
        client.CorrectedReturns = true;
        const std::vector<std::string> lines = VerifyReturnLinesOf(form, client, {unmarked});
        const std::vector<std::string> correctionLine{"ID # 1: Client is marked for corrections but return is not"};
        EXPECT_EQ(lines == correctionLine, c.correctionVerified) << (lines.empty() ? "" : lines.front());
        if (!c.correctionVerified) {
            EXPECT_TRUE(lines.empty());
        }

        EXPECT_EQ(AsksDuplicateTin(form, viewOf(markedC), context, true), c.duplicateAskedOfC);
    }
}

} // namespace
} // namespace formkit::testing

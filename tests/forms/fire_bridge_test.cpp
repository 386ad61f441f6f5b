// The FIRE payee record made from a form's description: the 1099-A,
// 1099-B, 1099-C and 1099-S records the e-file walk writes from a table of
// returns (the dated returns' description lines joined, a form without
// state lines filtered by the address state), checked
// byte for byte against the positions of IRS Publication 1220 (2024) kept
// here apart from the writers; every record read back through the RIRIDE
// import by the same list gives the values it was written from, also
// split from a state file's bytes; a form whose list names a place its
// writer lacks is refused. The investment forms: their own fields and
// every amount at its code, the 1099-B's indicators from its check boxes,
// the sign kept only where the record carries one, both state lines. The
// 1099-CAP, 1099-PATR and 1099-LTC records: their fields and amount codes,
// the insured person, and what comes back of them.
// 1099-R: its boxes at their codes and code A the gross of an IRA, its own
// fields, state lines with their local tax, a state file's own line, a
// negative gross refused.
// 1098: its own fields, box 8's lines joined and read back into two lines,
// its amounts at their codes.
#include "efile/fire_writer.h"
#include "efile/fire_writer_table.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/description/fire_fields.h"
#include "forms/catalog/program_form_catalog.h"
#include "formkit/description/form_description.h"
#include "formkit/files/riride_import.h"
#include "platform/base/exception.h"
#include "forms/retirement/r_hooks.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;

constexpr int kBridgeFormA = 7;
constexpr int kBridgeFormB = 8;
constexpr int kBridgeFormC = 9;
constexpr int kBridgeFormS = 14;
constexpr int kBridgeFormDiv = 2;
constexpr int kBridgeFormInt = 3;
constexpr int kBridgeFormOid = 5;
constexpr int kBridgeFormK = 4;
constexpr int kBridgeFormG = 11;
constexpr int kBridgeForm1098 = 17;
constexpr std::size_t kBridgeFirstOwn = 544;
constexpr std::size_t kBridgeOwnLength = 748 - 544 + 1;

// ---- IRS Publication 1220 (2024), payee record "B", 544-748 ------------------------

struct PubField {
    int start;
    int length;
    const char* name;
};
constexpr PubField kPubA[] = {
    {547, 1, "personal liability indicator"},
    {548, 8, "date of lender's acquisition or knowledge of abandonment"},
    {556, 39, "description of property"},
};
constexpr PubField kPubC[] = {
    {547, 1, "identifiable event code"},
    {548, 8, "date of identifiable event"},
    {556, 39, "debt description"},
    {595, 1, "personal liability indicator"},
};
constexpr PubField kPubS[] = {
    {547, 1, "property or services indicator"},
    {548, 8, "date of closing"},
    {556, 39, "address or legal description"},
    {595, 1, "foreign transferor"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
};
constexpr PubField kPubB[] = {
    {544, 1, "second TIN notice"},
    {545, 1, "noncovered security indicator"},
    {546, 1, "type of gain or loss indicator"},
    {547, 1, "gross proceeds indicator"},
    {548, 8, "date sold or disposed"},
    {556, 13, "CUSIP number"},
    {569, 39, "description of property"},
    {608, 8, "date acquired"},
    {616, 1, "loss not allowed indicator"},
    {617, 1, "applicable check box of Form 8949"},
    {618, 1, "applicable check box for collectibles"},
    {619, 1, "FATCA filing requirement indicator"},
    {620, 1, "applicable check box for QOF"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
};

constexpr PubField kPubDiv[] = {
    {544, 1, "second TIN notice"},
    {547, 40, "foreign country or U.S. possession"},
    {587, 1, "FATCA filing requirement indicator"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr PubField kPubInt[] = {
    {544, 1, "second TIN notice"},
    {547, 40, "foreign country or U.S. possession"},
    {587, 13, "CUSIP number"},
    {600, 1, "FATCA filing requirement indicator"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr PubField kPubG[] = {
    {544, 1, "second TIN notice"},
    {547, 1, "trade or business indicator"},
    {548, 4, "tax year of refund"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr PubField kPubK[] = {
    {544, 1, "second TIN notice"},
    {547, 1, "type of filer indicator"},
    {548, 1, "type of payment indicator"},
    {549, 13, "number of payment transactions"},
    {565, 40, "payment settlement entity's name and phone number"},
    {605, 4, "merchant category code"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr PubField kPubOid[] = {
    {544, 1, "second TIN notice"},
    {547, 39, "description"},
    {586, 1, "FATCA filing requirement indicator"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};

// The payee record's payment amount fields, twelve positions each, by
// amount code.
struct PubAmountField {
    char code;
    int start;
};
constexpr PubAmountField kPubAmountFields[] = {
    {'1', 55},  {'2', 67},  {'3', 79},  {'4', 91},  {'5', 103}, {'6', 115}, {'7', 127}, {'8', 139}, {'9', 151},
    {'A', 163}, {'B', 175}, {'C', 187}, {'D', 199}, {'E', 211}, {'F', 223}, {'G', 235}, {'H', 247}, {'J', 259},
};
constexpr int kPubAmountLength = 12;

// Positions 544-748 as the publication fills them: `texts` by field name,
// each in its field's place (blanks elsewhere).
std::string PubTail(std::span<const PubField> layout, const std::map<std::string, std::string>& texts) {
    std::string tail(kBridgeOwnLength, ' ');
    for (const PubField& field : layout) {
        const auto found = texts.find(field.name);
        if (found == texts.end()) continue;
        EXPECT_EQ(found->second.size(), static_cast<std::size_t>(field.length)) << field.name;
        tail.replace(static_cast<std::size_t>(field.start) - kBridgeFirstOwn, found->second.size(), found->second);
    }
    return tail;
}

// ---- Returns and the walk ---------------------------------------------------------------

// A return: column -> value (flags, texts, dates, numbers, amounts).
using BridgeReturn = std::map<std::string, Variant>;

Variant Text(const char* value) { return Variant::FromString(value); }
Variant Set() { return Variant::FromBoolean(true); }
Variant Day(int year, int month, int day) { return Variant::FromDate(platform::EncodeDate(year, month, day)); }

platform::TFieldType ColumnTypeOf(FireFieldKind kind) {
    switch (kind) {
    case FireFieldKind::Text: return platform::ftString;
    case FireFieldKind::Date: return platform::ftDate;
    case FireFieldKind::Count: return platform::ftInteger;
    case FireFieldKind::Indicator: return platform::ftBoolean;
    case FireFieldKind::Amount: return platform::ftCurrency;
    }
    return platform::ftString;
}

// A table with the columns `form` names for its FIRE record and its state
// lines, "Mag" and "Foreign", holding `returns` (each e-filed).
std::unique_ptr<VectorDataSet> BridgeTable(const FormDescription& form, const std::vector<BridgeReturn>& returns) {
    std::vector<ColumnSpec> columns = {
        {"Mag", platform::ftBoolean},  {"Foreign", platform::ftBoolean}, {"State", platform::ftString, 2},
        {"Counter", platform::ftInteger}, {"Name1", platform::ftString, 40}, {"CFSP", platform::ftString, 2}};
    std::set<std::string_view> named;
    for (const FireField& field : form.efile.fireFields) {
        for (const std::string_view name : field.columns)
            if (!name.empty() && named.insert(name).second)
                columns.push_back({std::string(name), ColumnTypeOf(field.kind), 60});
        for (const std::string_view name : field.joined)
            if (named.insert(name).second) columns.push_back({std::string(name), platform::ftString, 60});
    }
    // A column a code carries in some years and another code in others
    // (the 1098-F's) is one column.
    for (const FireAmount& amount : form.efile.fireAmounts)
        if (named.insert(amount.field).second) columns.push_back({std::string(amount.field), platform::ftCurrency});
    for (const StateLineColumns& line : StateLineColumnsOf(form)) {
        for (const std::string_view name : {line.state, line.payerStateId, line.locality})
            if (!name.empty()) columns.push_back({std::string(name), platform::ftString, 20});
        for (const std::string_view name : {line.withheld, line.income, line.localTax, line.localIncome})
            if (!name.empty()) columns.push_back({std::string(name), platform::ftCurrency});
    }
    auto table = std::make_unique<VectorDataSet>(columns);
    std::vector<std::vector<Variant>> rows;
    for (const BridgeReturn& values : returns) {
        std::vector<Variant> row(columns.size());
        row[0] = Set();
        for (std::size_t i = 1; i < columns.size(); ++i)
            if (const auto found = values.find(columns[i].name); found != values.end()) row[i] = found->second;
        rows.push_back(row);
    }
    table->Load(rows);
    return table;
}

class FireBridgeTest : public ::testing::Test {
protected:
    // The payee records the walk writes for `returns` of `form`, leaving
    // out a return whose state lines are all `excluded`.
    std::vector<std::string> Records(const FormDescription& form, const std::vector<BridgeReturn>& returns,
                                     std::function<bool(std::string_view, bool)> excluded = {},
                                     const std::string& efileState = {},
                                     const platform::TDataSet* client = nullptr) {
        const std::unique_ptr<VectorDataSet> table = BridgeTable(form, returns);
        const std::unique_ptr<FireFormWriter> made =
            FireFormWriter::Make(form.returnTypeCode, efile::MagServices{dialogs_, mainWindow_});
        if (!made) throw std::logic_error("no writer");
        efile::TMagBase& writer = made->Writer();
        writer.RecordBuffer.assign(efile::kFireRecordLength, ' ');
        writer.EfileState = efileState;
        writer.CombinedFederalState = static_cast<bool>(cfsfCodes_);
        EfileWalkSettings settings;
        settings.TaxYear = "2024";
        settings.TaxYearNumber = 2024;
        settings.IsExcluded = std::move(excluded);
        settings.Client = client;
        settings.CombinedFederalState = static_cast<bool>(cfsfCodes_);
        settings.CfsfCode = cfsfCodes_;
        EfileReturnWalk walk(form, *table, *made, dialogs_, std::move(settings));
        std::vector<std::string> records;
        walk.Run({}, [&] {
            writer.WriteBRecord();
            records.push_back(writer.RecordBuffer);
        });
        return records;
    }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    // The CF/SF codes of a combined federal/state filer's run; empty: the
    // client files federal only.
    std::function<int32_t(std::string_view)> cfsfCodes_;
};

struct BridgeCase {
    const char* name;
    BridgeReturn values;
    std::map<std::string, std::string> expected;
};

void CheckTails(const std::vector<std::string>& records, const std::vector<BridgeCase>& cases,
                std::span<const PubField> layout) {
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(records[i].substr(kBridgeFirstOwn - 1, kBridgeOwnLength), PubTail(layout, cases[i].expected))
            << cases[i].name;
}

TEST_F(FireBridgeTest, Form1099AFieldsComeFromTheirColumns) {
    const std::vector<BridgeCase> cases = {
        {"every field",
         {{"Responsible", Set()}, {"Acquired", Day(2024, 8, 9)}, {"Description1", Text("Lot 4 Maple Ave")}},
         {{"personal liability indicator", "1"},
          {"date of lender's acquisition or knowledge of abandonment", "20240809"},
          {"description of property", "LOT 4 MAPLE AVE                        "}}},
        {"nothing", {}, {}},
        {"only the date", {{"Acquired", Day(2023, 12, 31)}},
         {{"date of lender's acquisition or knowledge of abandonment", "20231231"}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(*forms::ProgramFormCatalog().ByType(kBridgeFormA), returns), cases, kPubA);
}

// The description of the dated returns: every line of the form's
// description trimmed and joined by one blank, cut or padded to 39.
TEST_F(FireBridgeTest, DatedReturnsCarryTheirDescriptionLinesJoined) {
    const std::string zeroTax(12, '0');
    const auto padded = [](std::string text) {
        text.resize(39, ' ');
        return text;
    };
    const std::vector<BridgeCase> casesA = {
        {"five characters and an empty second line", {{"Description1", Text("HOUSE")}, {"Description2", Text("")}},
         {{"description of property", padded("HOUSE")}}},
        {"both lines", {{"Description1", Text("LOT 4 ")}, {"Description2", Text(" MAPLE AVE")}},
         {{"description of property", padded("LOT 4 MAPLE AVE")}}},
    };
    const std::vector<BridgeCase> casesC = {
        {"every field",
         {{"ECode", Text("F")}, {"Canceled", Day(2024, 3, 15)}, {"Description1", Text("CREDIT CARD")},
          {"Description3", Text("ACCT 9")}, {"Liable", Set()}},
         {{"identifiable event code", "F"},
          {"date of identifiable event", "20240315"},
          {"debt description", padded("CREDIT CARD  ACCT 9")},
          {"personal liability indicator", "1"}}},
        {"one letter each around an empty line", {{"Description1", Text("A")}, {"Description3", Text("B")}},
         {{"debt description", padded("A  B")}}},
        {"no code, no date", {{"Description2", Text("  LOAN  ")}}, {{"debt description", padded("LOAN")}}},
    };
    const std::vector<BridgeCase> casesS = {
        {"a foreign transferor of property",
         {{"Receive", Set()}, {"Closing", Day(2024, 6, 30)}, {"Description1", Text("12 OAK LANE")},
          {"ForeignTransferor", Set()}},
         {{"property or services indicator", "1"},
          {"date of closing", "20240630"},
          {"address or legal description", padded("12 OAK LANE")},
          {"foreign transferor", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"four lines beyond 39 characters",
         {{"Description1", Text("123 MAIN STREET")}, {"Description2", Text("SPRINGFIELD COUNTY")},
          {"Description3", Text("LOT 14")}, {"Description4", Text("BLOCK 9")}},
         {{"address or legal description", "123 MAIN STREET SPRINGFIELD COUNTY LOT "},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
    };
    const auto run = [this](int formType, const std::vector<BridgeCase>& cases, std::span<const PubField> layout) {
        std::vector<BridgeReturn> returns;
        for (const BridgeCase& c : cases) returns.push_back(c.values);
        CheckTails(Records(*forms::ProgramFormCatalog().ByType(formType), returns), cases, layout);
    };
    run(kBridgeFormA, casesA, kPubA);
    run(kBridgeFormC, casesC, kPubC);
    run(kBridgeFormS, casesS, kPubS);
}

// A form without state lines leaves a return out by the state of the
// recipient's address.
TEST_F(FireBridgeTest, AFormWithoutStateLinesIsFilteredByTheAddressState) {
    const auto texasExcluded = [](std::string_view state, bool) { return state == "TX"; };
    const std::vector<BridgeReturn> returns = {
        {{"State", Text("TX")}, {"Description1", Text("TEXAS")}},
        {{"State", Text("OH")}, {"Description1", Text("OHIO")}},
        {{"Description1", Text("NONE")}},
    };
    for (const int formType : {kBridgeFormA, kBridgeFormC, kBridgeFormS}) {
        SCOPED_TRACE(formType);
        std::vector<std::string> written;
        for (const std::string& record : Records(*forms::ProgramFormCatalog().ByType(formType), returns, texasExcluded))
            written.push_back(record.substr(555, 4));
        EXPECT_EQ(written, (std::vector<std::string>{"OHIO", "NONE"}));
    }
}

TEST_F(FireBridgeTest, Form1099BFieldsAndIndicatorChoicesComeFromTheirColumns) {
    const std::string zeroTax(12, '0');
    const std::vector<BridgeCase> cases = {
        {"every field",
         {{"SecondTINNotice", Set()},
          {"Noncovered", Set()},
          {"ShortTerm", Set()},
          {"Gp", Set()},
          {"Disposition", Day(2024, 12, 31)},
          {"Cusip", Text("037833100")},
          {"Description", Text("100 sh Example Corp")},
          {"Acquisition", Day(2021, 1, 4)},
          {"LossNotAllowed", Set()},
          {"CB8949", Text("a")},
          {"Collectibles", Set()},
          {"FATCA", Set()},
          {"QOF", Set()}},
         {{"second TIN notice", "2"},
          {"noncovered security indicator", "1"},
          {"type of gain or loss indicator", "1"},
          {"gross proceeds indicator", "1"},
          {"date sold or disposed", "20241231"},
          {"CUSIP number", "    037833100"},
          {"description of property", "100 SH EXAMPLE CORP                    "},
          {"date acquired", "20210104"},
          {"loss not allowed indicator", "1"},
          {"applicable check box of Form 8949", "A"},
          {"applicable check box for collectibles", "1"},
          {"FATCA filing requirement indicator", "1"},
          {"applicable check box for QOF", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"noncovered with basis reported, long-term ordinary, net of commissions",
         {{"Noncovered", Set()}, {"BasisReported", Set()}, {"LongTerm", Set()}, {"Ordinary", Set()}, {"Gplc", Set()}},
         {{"noncovered security indicator", "2"},
          {"type of gain or loss indicator", "4"},
          {"gross proceeds indicator", "2"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"short-term ordinary; basis reported alone writes nothing",
         {{"BasisReported", Set()}, {"ShortTerm", Set()}, {"Ordinary", Set()}},
         {{"type of gain or loss indicator", "3"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"long-term alone", {{"LongTerm", Set()}},
         {{"type of gain or loss indicator", "2"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(*forms::ProgramFormCatalog().ByType(kBridgeFormB), returns), cases, kPubB);
}

// ---- The investment forms --------------------------------------------------------------

Variant Money(int64_t cents) { return Variant::FromCurrency(cents * 100); }
// An amount field as the publication writes it: twelve digits of cents,
// a negative one "-" and eleven.
std::string PubAmount(int64_t cents) {
    std::string digits = std::to_string(cents < 0 ? -cents : cents);
    const std::size_t width = cents < 0 ? kPubAmountLength - 1 : kPubAmountLength;
    digits.insert(0, width - digits.size(), '0');
    return cents < 0 ? "-" + digits : digits;
}
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST_F(FireBridgeTest, InvestmentFormsFieldsComeFromTheirColumns) {
    const std::string zeroTax = PubAmount(0);
    const std::vector<BridgeCase> div = {
        {"every field",
         {{"SecondTINNotice", Set()}, {"ForeignCountry", Text("France")}, {"FATCA", Set()}},
         {{"second TIN notice", "2"},
          {"foreign country or U.S. possession", Padded("FRANCE", 40)},
          {"FATCA filing requirement indicator", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"nothing", {}, {{"state income tax withheld", zeroTax}, {"local income tax withheld", zeroTax}}},
    };
    const std::vector<BridgeCase> interest = {
        {"every field",
         {{"SecondTINNotice", Set()}, {"ForeignCountry", Text("Canada")}, {"CUSIP", Text("912828ZT0")},
          {"FATCA", Set()}},
         {{"second TIN notice", "2"},
          {"foreign country or U.S. possession", Padded("CANADA", 40)},
          {"CUSIP number", "    912828ZT0"},
          {"FATCA filing requirement indicator", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"a CUSIP of thirteen", {{"CUSIP", Text("ABCDEFGHIJKLM")}},
         {{"CUSIP number", "ABCDEFGHIJKLM"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
    };
    const std::vector<BridgeCase> oid = {
        {"three lines joined",
         {{"SecondTINNotice", Set()}, {"Description1", Text(" US TREAS ")}, {"Description2", Text("ZERO CPN")},
          {"Description3", Text("2034")}, {"FATCA", Set()}},
         {{"second TIN notice", "2"},
          {"description", Padded("US TREAS ZERO CPN 2034", 39)},
          {"FATCA filing requirement indicator", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"beyond 39 characters",
         {{"Description1", Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}, {"Description2", Text("0123456789ABCDEF")},
          {"Description3", Text("XYZ")}},
         {{"description", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789AB"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"the last line alone", {{"Description3", Text("BOND")}},
         {{"description", Padded("BOND", 39)},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
    };
    const auto run = [this](int formType, const std::vector<BridgeCase>& cases, std::span<const PubField> layout) {
        std::vector<BridgeReturn> returns;
        for (const BridgeCase& c : cases) returns.push_back(c.values);
        CheckTails(Records(*forms::ProgramFormCatalog().ByType(formType), returns), cases, layout);
    };
    run(kBridgeFormDiv, div, kPubDiv);
    run(kBridgeFormInt, interest, kPubInt);
    run(kBridgeFormOid, oid, kPubOid);
}

// Every box of the four forms at its amount code's place, each with its
// own amount; the codes the form has no box for are zero.
TEST_F(FireBridgeTest, InvestmentFormsAmountsLandAtTheirCodes) {
    struct Case {
        const char* name;
        int formType;
        std::vector<std::pair<char, const char*>> codes;
    };
    const Case cases[] = {
        {"1099-B", kBridgeFormB,
         {{'2', "Proceeds"}, {'3', "Cost"}, {'4', "Federal"}, {'5', "WashSaleLoss"}, {'7', "Bartering"},
          {'9', "Profit"}, {'A', "UnrealLastYear"}, {'B', "UnrealThisYear"}, {'C', "Aggregate"}, {'D', "Accrued"}}},
        {"1099-DIV", kBridgeFormDiv,
         {{'1', "Ordinary"}, {'2', "QualifiedDividends"}, {'3', "Capital"}, {'5', "S199A"}, {'6', "S1250"},
          {'7', "S1202"}, {'8', "Collectibles"}, {'9', "Nondividend"}, {'A', "Federal"}, {'B', "Investment"},
          {'C', "ForeignTax"}, {'D', "Cash"}, {'E', "NonCash"}, {'F', "Exempt"}, {'G', "Private"},
          {'H', "S897ordinary"}, {'J', "S897capital"}}},
        {"1099-INT", kBridgeFormInt,
         {{'1', "InterestIncome"}, {'2', "Early"}, {'3', "InterestOnBonds"}, {'4', "Federal"}, {'5', "Investment"},
          {'6', "ForeignTax"}, {'8', "TaxExempt"}, {'9', "PrivateActivity"}, {'A', "MarketDiscount"},
          {'B', "BondPremium"}, {'D', "BondPremiumOnExemptBond"}, {'E', "BondPremiumOnTreasury"}}},
        {"1099-OID", kBridgeFormOid,
         {{'1', "Original"}, {'2', "Other"}, {'3', "Early"}, {'4', "Federal"}, {'5', "BondPremium"},
          {'6', "OriginalUS"}, {'7', "Investment"}, {'A', "MarketDiscount"}, {'B', "AcquisitionPremium"},
          {'C', "TaxExemptOID"}}},
        {"1099-G", kBridgeFormG,
         {{'1', "Box1"}, {'2', "Box2"}, {'4', "Box4"}, {'5', "Box5"}, {'6', "Box6"}, {'7', "Box7"}, {'9', "Box9"}}},
        {"1099-K", kBridgeFormK,
         {{'1', "Gross"}, {'2', "CardNotPresent"}, {'4', "Federal"}, {'5', "Jan"}, {'6', "Feb"}, {'7', "Mar"},
          {'8', "Apr"}, {'9', "May"}, {'A', "Jun"}, {'B', "Jul"}, {'C', "Aug"}, {'D', "Sep"}, {'E', "Oct"},
          {'F', "Nov"}, {'G', "Dec"}}},
        // Code 5 is the filer's own: the real estate taxes; code 6 the
        // outstanding principal.
        {"1098", kBridgeForm1098,
         {{'1', "Interest"}, {'2', "PointsPaid"}, {'3', "Refund"}, {'4', "Insurance"}, {'5', "RETax"},
          {'6', "Principal"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeReturn values;
        std::map<char, int64_t> expected;
        int64_t cents = 100;
        for (const auto& [code, column] : c.codes) {
            cents += 10101;
            values[column] = Money(cents);
            expected[code] = cents;
        }
        const std::vector<std::string> records = Records(*forms::ProgramFormCatalog().ByType(c.formType), {values});
        ASSERT_EQ(records.size(), 1u);
        for (const PubAmountField& field : kPubAmountFields) {
            const auto found = expected.find(field.code);
            EXPECT_EQ(records[0].substr(static_cast<std::size_t>(field.start) - 1, kPubAmountLength),
                      PubAmount(found != expected.end() ? found->second : 0))
                << "amount code " << field.code;
        }
    }
}

// ---- Form 1098 -------------------------------------------------------------------------

// Publication 1220 (2024), Form 1098's own fields of the payee record.
constexpr PubField kPub1098[] = {
    {544, 8, "mortgage origination date"},
    {552, 1, "property securing mortgage indicator"},
    {553, 39, "property address securing mortgage"},
    {670, 4, "number of properties securing the mortgage"},
    {723, 8, "mortgage acquisition date"},
};

TEST_F(FireBridgeTest, Form1098FieldsComeFromTheirColumns) {
    const std::vector<BridgeCase> cases = {
        {"every field",
         {{"Origination", Day(2019, 6, 1)}, {"PropertyAddress1", Text("12 Oak St")},
          {"PropertyAddress2", Text("Springfield IL")}, {"NumProperties", Variant::FromInteger(2)},
          {"Acquisition", Day(2024, 2, 29)}},
         {{"mortgage origination date", "20190601"},
          {"property address securing mortgage", Padded("12 OAK ST SPRINGFIELD IL", 39)},
          {"number of properties securing the mortgage", "0002"},
          {"mortgage acquisition date", "20240229"}}},
        {"the payer's own address: the indicator and no property lines",
         {{"PropertyIndicator", Set()}, {"PropertyAddress1", Text("IGNORED")},
          {"NumProperties", Variant::FromInteger(3)}},
         {{"property securing mortgage indicator", "1"}, {"number of properties securing the mortgage", "0003"}}},
        {"one property is written as none",
         {{"PropertyAddress1", Text("LOT 7")}, {"NumProperties", Variant::FromInteger(1)}},
         {{"property address securing mortgage", Padded("LOT 7", 39)},
          {"number of properties securing the mortgage", "0000"}}},
        {"five lines joined by blanks and cut at 39",
         {{"PropertyAddress1", Text("1234 LONG BOULEVARD NAME")}, {"PropertyAddress2", Text("APARTMENT 12")},
          {"PropertyAddress3", Text("SPRINGFIELD")}, {"PropertyAddress4", Text("IL")},
          {"PropertyAddress5", Text("62704")}},
         {{"property address securing mortgage", "1234 LONG BOULEVARD NAME APARTMENT 12 S"},
          {"number of properties securing the mortgage", "0000"}}},
        {"nothing", {}, {{"number of properties securing the mortgage", "0000"}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(*forms::ProgramFormCatalog().ByType(kBridgeForm1098), returns), cases, kPub1098);
}

// The amount codes the payer record announces are the codes the 1099-G,
// 1099-K and 1098 descriptions fill.
TEST_F(FireBridgeTest, GAndKPayerRecordsAnnounceTheCodesTheirReturnsFill) {
    const struct {
        int formType;
        const char* announced;
    } cases[] = {{kBridgeFormG, "1245679"}, {kBridgeFormK, "12456789ABCDEFG"}, {kBridgeForm1098, "123456"}};
    for (const auto& c : cases) {
        const FormDescription& form = *forms::ProgramFormCatalog().ByType(c.formType);
        std::string filled;
        for (const FireAmount& amount : form.efile.fireAmounts) filled += amount.code;
        EXPECT_EQ(filled, c.announced);
        EXPECT_EQ(efile::FireAmountCodes(form.returnTypeCode, "2024"), c.announced);
    }
}

// Every form's payer record announces exactly the amount codes its payee
// records carry: a return with every amount column filled and every
// indicator set (the 1099-R's IRA box fills code A through its hooks)
// carries an amount under each announced code and under no other.
TEST_F(FireBridgeTest, EveryPayerRecordAnnouncesExactlyTheCodesItsPayeesCarry) {
    int filed = 0;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        if (form->efile.fireAmounts.empty()) continue;
        SCOPED_TRACE(std::string(form->returnTypeCode));
        ++filed;
        BridgeReturn values;
        int64_t cents = 100;
        for (const FireAmount& amount : form->efile.fireAmounts)
            values[std::string(amount.field)] = Money(cents += 101);
        for (const FireField& field : form->efile.fireFields)
            if (field.kind == FireFieldKind::Indicator && !field.ofClient && field.choices.size() == 1)
                values[std::string(field.columns[0])] = Set();
        const std::vector<std::string> records = Records(*form, {values});
        ASSERT_EQ(records.size(), 1u);
        std::string carried;
        for (const PubAmountField& field : kPubAmountFields)
            if (records[0].substr(static_cast<std::size_t>(field.start) - 1, kPubAmountLength) != PubAmount(0))
                carried += field.code;
        EXPECT_EQ(efile::FireAmountCodes(form->returnTypeCode, "2024"), carried);
    }
    EXPECT_GT(filed, 0);
}

TEST_F(FireBridgeTest, Form1099GFieldsComeFromTheirColumns) {
    const std::string zeroTax = PubAmount(0);
    const std::vector<BridgeCase> cases = {
        {"every field",
         {{"SecondTINNotice", Set()}, {"Box8", Set()}, {"Box3", Text("2023")}},
         {{"second TIN notice", "2"},
          {"trade or business indicator", "1"},
          {"tax year of refund", "2023"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax}}},
        {"nothing", {}, {{"state income tax withheld", zeroTax}, {"local income tax withheld", zeroTax}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(*forms::ProgramFormCatalog().ByType(kBridgeFormG), returns), cases, kPubG);
}

// A client row holding the 1099-K filer's roles and its default PSE.
std::unique_ptr<VectorDataSet> KFiler(bool pse, bool epf, bool tpp, const char* pseName = "",
                                      const char* psePhone = "") {
    auto client = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{{"T99KPSE", platform::ftBoolean},
                                                                          {"T99KEPF", platform::ftBoolean},
                                                                          {"T99KTPP", platform::ftBoolean},
                                                                          {"T99KPSEName", platform::ftString, 40},
                                                                          {"T99KPSEPhone", platform::ftString, 15}});
    client->Load({{Variant::FromBoolean(pse), Variant::FromBoolean(epf), Variant::FromBoolean(tpp), Text(pseName),
                   Text(psePhone)}});
    client->First();
    return client;
}

// The filer type from the client's roles, the payment type, the count, the
// PSE's name (cut to 29) and telephone digits and the merchant code, for a
// PSE, an EPF and a TPP filer.
TEST_F(FireBridgeTest, Form1099KFieldsComeFromTheReturnAndTheFilersRole) {
    const std::string zeroTax = PubAmount(0);
    struct Case {
        const char* name;
        bool pse, epf, tpp;
        BridgeCase record;
    };
    const std::vector<Case> cases = {
        {"PSE filer, card payments, a PSE of the return's own", true, false, false,
         {"",
          {{"TypePC", Set()}, {"NumTrx", Variant::FromInteger(1234)}, {"MCC", Text("5411")},
           {"PSEName", Text("OTHER PSE")}, {"PSEPhone", Text("555-999-8888")}},
          {{"type of filer indicator", "1"},
           {"type of payment indicator", "1"},
           {"number of payment transactions", "0000000001234"},
           {"merchant category code", "5411"},
           {"state income tax withheld", zeroTax},
           {"local income tax withheld", zeroTax}}}},
        {"EPF filer, network payments, a long PSE name", false, true, false,
         {"",
          {{"SecondTINNotice", Set()}, {"TypeTP", Set()}, {"NumTrx", Variant::FromInteger(7)},
           {"PSEName", Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678")}, {"PSEPhone", Text("(555) 123-4567")},
           {"MCC", Text("742")}},
          {{"second TIN notice", "2"},
           {"type of filer indicator", "2"},
           {"type of payment indicator", "2"},
           {"number of payment transactions", "0000000000007"},
           {"payment settlement entity's name and phone number", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012 5551234567"},
           {"merchant category code", "0742"},
           {"state income tax withheld", zeroTax},
           {"local income tax withheld", zeroTax}}}},
        {"TPP filer, no kind, no count, the client's default PSE", false, false, true,
         {"",
          {{"PSEName", Text("  ")}},
          {{"type of filer indicator", "2"},
           {"number of payment transactions", "0000000000000"},
           {"payment settlement entity's name and phone number", Padded("PAY CO 5550001111", 40)},
           {"merchant category code", "0000"},
           {"state income tax withheld", zeroTax},
           {"local income tax withheld", zeroTax}}}},
        {"PSE and TPP filer, both kinds", true, false, true,
         {"", {{"TypePC", Set()}, {"TypeTP", Set()}, {"PSEName", Text("OTHER PSE")}},
          {{"type of filer indicator", "2"},
           {"type of payment indicator", "2"},
           {"number of payment transactions", "0000000000000"},
           {"merchant category code", "0000"},
           {"state income tax withheld", zeroTax},
           {"local income tax withheld", zeroTax}}}},
    };
    const FormDescription& form = *forms::ProgramFormCatalog().ByType(kBridgeFormK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VectorDataSet> client = KFiler(c.pse, c.epf, c.tpp, " Pay Co ", "555-000-1111");
        CheckTails(Records(form, {c.record.values}, {}, {}, client.get()), {c.record}, kPubK);
    }
}

// An Illinois file stops at a 1099-K return without transactions, naming
// it; the federal file takes the same return with a count of 0.
TEST_F(FireBridgeTest, AnIllinoisFileRequiresTheNumberOfTransactions) {
    const FormDescription& form = *forms::ProgramFormCatalog().ByType(kBridgeFormK);
    const std::unique_ptr<VectorDataSet> client = KFiler(false, true, false);
    const BridgeReturn counted = {{"Name1", Text("ANN LEE")}, {"NumTrx", Variant::FromInteger(3)},
                                  {"State1", Text("IL")}};
    const BridgeReturn none = {{"Counter", Variant::FromInteger(2)}, {"Name1", Text("BOB ROE")}, {"State1", Text("IL")}};
    const auto onlyIllinois = [](std::string_view state, bool) { return state != "IL"; };
    try {
        Records(form, {counted, none}, onlyIllinois, "IL", client.get());
        ADD_FAILURE() << "no refusal";
    } catch (const platform::Exception& refused) {
        EXPECT_EQ(refused.Message(), "Record ID = 2\r\nRecipient = BOB ROE\r\n\r\n"
                                     "Illinois requires the number of payment transactions");
    }
    const std::vector<std::string> federal = Records(form, {counted, none}, {}, {}, client.get());
    ASSERT_EQ(federal.size(), 2u);
    EXPECT_EQ(federal[1].substr(548, 13), "0000000000000");
    // Another state's file takes it too.
    EXPECT_EQ(Records(form, {none}, {}, "NY", client.get()).size(), 1u);
}

// Positions 545 to 547 of the 1099-B from its check boxes.
TEST_F(FireBridgeTest, Form1099BIndicatorsFromItsCheckBoxes) {
    struct Case {
        std::vector<const char*> set;
        const char* written; // 545-547
    };
    const Case cases[] = {
        {{}, "   "},
        {{"Noncovered"}, "1  "},
        {{"Noncovered", "BasisReported"}, "2  "},
        {{"BasisReported"}, "   "},
        {{"ShortTerm"}, " 1 "},
        {{"LongTerm"}, " 2 "},
        {{"ShortTerm", "Ordinary"}, " 3 "},
        {{"LongTerm", "Ordinary"}, " 4 "},
        {{"ShortTerm", "LongTerm"}, " 2 "},
        {{"Ordinary"}, "   "},
        {{"Gp"}, "  1"},
        {{"Gplc"}, "  2"},
        {{"Gp", "Gplc"}, "  2"},
        {{"Noncovered", "LongTerm", "Ordinary", "Gplc"}, "142"},
        {{"ShortTerm", "LongTerm", "Ordinary"}, " 4 "},
        {{"Noncovered", "BasisReported", "ShortTerm", "LongTerm", "Ordinary", "Gp", "Gplc"}, "242"},
    };
    std::vector<BridgeReturn> returns;
    for (const Case& c : cases) {
        BridgeReturn values;
        for (const char* column : c.set) values[column] = Set();
        returns.push_back(values);
    }
    const std::vector<std::string> records = Records(*forms::ProgramFormCatalog().ByType(kBridgeFormB), returns);
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].substr(544, 3), cases[i].written) << "case " << i;

    // Every choice of the description's indicators, which the import reads
    // back by, is the character the record carries for its check boxes.
    const FormDescription& b = *forms::ProgramFormCatalog().ByType(kBridgeFormB);
    for (const FireField& field : b.efile.fireFields) {
        if (field.kind != FireFieldKind::Indicator) continue;
        for (const FireChoice& choice : field.choices) {
            BridgeReturn values;
            for (std::size_t i = 0; i < field.columns.size(); ++i)
                if ((choice.columnsSet & (1u << i)) != 0) values[std::string(field.columns[i])] = Set();
            const std::vector<std::string> written = Records(b, {values});
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0][field.at - 1u], choice.character) << "position " << field.at;
        }
    }
}

// Every form's indicators, one source for both directions: each character
// the description reads back is the one the form's writer puts there for
// those check boxes, and with every box of the indicator clear the writer
// leaves the place blank unless the description names a character for
// that too.
TEST_F(FireBridgeTest, EveryIndicatorWritesTheCharactersItsDescriptionReadsBack) {
    int indicators = 0;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        if (form->efile.fireAmounts.empty()) continue;
        for (const FireField& field : form->efile.fireFields) {
            if (field.kind != FireFieldKind::Indicator || field.ofClient || field.importOnly) continue;
            SCOPED_TRACE(std::string(form->returnTypeCode) + " at " + std::to_string(field.at));
            ++indicators;
            BridgeReturn base;
            if (field.when == FireWhen::Foreign) base["Foreign"] = Set();
            std::vector<BridgeReturn> returns = {base};
            std::string expected = " ";
            for (const FireChoice& choice : field.choices) {
                if (choice.columnsSet == 0) {
                    expected[0] = choice.character;
                    continue;
                }
                BridgeReturn values = base;
                for (std::size_t i = 0; i < field.columns.size(); ++i)
                    if ((choice.columnsSet & (1u << i)) != 0) values[std::string(field.columns[i])] = Set();
                returns.push_back(values);
                expected += choice.character;
            }
            const std::vector<std::string> records = Records(*form, returns);
            ASSERT_EQ(records.size(), returns.size());
            std::string written;
            for (const std::string& record : records) written += record[field.at - 1u];
            EXPECT_EQ(written, expected) << "all clear first, then each choice in the description's order";
        }
    }
    EXPECT_GT(indicators, 0);
}

// The 1099-B and 1099-OID records carry a sign; a negative 1099-DIV or
// 1099-INT amount stops the walk naming the return and its box.
TEST_F(FireBridgeTest, OnlyTheSignedFormsWriteANegativeAmount) {
    const std::vector<std::string> b =
        Records(*forms::ProgramFormCatalog().ByType(kBridgeFormB), {{{"Profit", Money(-250050)}, {"Proceeds", Money(1000)}}});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].substr(150, 12), "-00000250050");
    EXPECT_EQ(b[0].substr(66, 12), "000000001000");
    const std::vector<std::string> oid =
        Records(*forms::ProgramFormCatalog().ByType(kBridgeFormOid), {{{"Original", Money(-1234)}, {"Other", Money(-5)}}});
    ASSERT_EQ(oid.size(), 1u);
    EXPECT_EQ(oid[0].substr(54, 24), "-00000001234-00000000005");

    struct Refused {
        int formType;
        const char* column;
        const char* box;
    };
    const Refused refused[] = {
        {kBridgeFormDiv, "Ordinary", "1a Total ordinary dividends"},
        {kBridgeFormInt, "InterestIncome", "1 Interest income"},
        {kBridgeFormDiv, "State2Tax", "State2Tax"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.column);
        dialogs_.ExpectMessageBox(std::string("ID # 0: the amount in \"") + r.box +
                                      "\" is negative.\r\n\r\nNegative amounts cannot be reported. Correct the return "
                                      "and run Electronic Reporting again.",
                                  "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
        std::vector<std::string> written;
        EXPECT_THROW(written = Records(*forms::ProgramFormCatalog().ByType(r.formType), {{{r.column, Money(-100)}}}),
                     platform::EAbort);
        EXPECT_TRUE(written.empty());
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
}

// Both state lines of every investment form count: a state-only file
// writes a return one of whose lines is its state with that line's tax
// only; the federal file both taxes; a return whose lines are all
// excluded is left out.
TEST_F(FireBridgeTest, InvestmentFormsStateOnlyFileTakesTheLineOfItsState) {
    // The New York file leaves out every other state and a line without one.
    const auto otherThanNewYork = [](std::string_view state, bool) { return state != "NY"; };
    const BridgeReturn twoStates = {{"State1", Text("CA")}, {"State1Tax", Money(1500)}, {"State2", Text("NY")},
                                    {"State2Tax", Money(275)}};
    const BridgeReturn californiaOnly = {{"State1", Text("CA")}, {"State1Tax", Money(900)}};
    for (const int formType : {kBridgeFormB, kBridgeFormDiv, kBridgeFormInt, kBridgeFormOid, kBridgeFormG, kBridgeFormK}) {
        SCOPED_TRACE(formType);
        const FormDescription& form = *forms::ProgramFormCatalog().ByType(formType);
        std::vector<std::string> stateTaxes;
        for (const std::string& record : Records(form, {twoStates, californiaOnly}, otherThanNewYork, "NY"))
            stateTaxes.push_back(record.substr(722, 12));
        EXPECT_EQ(stateTaxes, (std::vector<std::string>{"000000000275"}));
        std::vector<std::string> federal;
        for (const std::string& record : Records(form, {twoStates, californiaOnly})) federal.push_back(record.substr(722, 12));
        EXPECT_EQ(federal, (std::vector<std::string>{"000000001775", "000000000900"}));
    }
}

// ---- Written and read back -------------------------------------------------------------

// Forms described here only, for the kinds 1099-A and 1099-B do not use:
// the 1099-LTC insured's domestic or foreign block with its local tax, and
// the 1099-K counts.
constexpr FireChoice kLtcPayments[] = {{'1', 0b01}, {'2', 0b10}};
constexpr FireField kLtcFields[] = {
    {.kind = FireFieldKind::Indicator, .at = 547, .columns = {"PerDiem", "Reimbursed"}, .choices = kLtcPayments},
    {.kind = FireFieldKind::Text, .at = 557, .width = 40, .columns = {"InsuredName"}},
    {.kind = FireFieldKind::Text, .at = 637, .width = 40, .columns = {"InsuredCity"}, .when = FireWhen::Domestic},
    {.kind = FireFieldKind::Text, .at = 677, .width = 2, .columns = {"InsuredState"}, .when = FireWhen::Domestic},
    {.kind = FireFieldKind::Text, .at = 637, .width = 51, .columns = {"InsuredAbroad"}, .when = FireWhen::Foreign},
    {.kind = FireFieldKind::Date, .at = 689, .width = 8, .columns = {"Certified"}},
    {.kind = FireFieldKind::Amount, .at = 735, .width = 12, .columns = {"LocalTax"}},
};
constexpr FireAmount kLtcAmounts[] = {{'1', "Gross"}};
const FormDescription kLtcForm{.returnTypeCode = "T", .efile = {.fireAmounts = kLtcAmounts, .fireFields = kLtcFields}};
constexpr FireField kKFields[] = {
    FireIndicator(544, "SecondTINNotice", kFireSetIs2),
    {.kind = FireFieldKind::Count, .at = 549, .width = 13, .columns = {"Transactions"}},
    {.kind = FireFieldKind::Count, .at = 605, .width = 4, .columns = {"Mcc"}},
};
const FormDescription kKForm{.returnTypeCode = "MC", .efile = {.fireFields = kKFields}};

// What the import reads of a record as column -> value, every kind alike.
std::map<std::string, Variant> ReadBack(const std::string& record, const FormDescription& form) {
    const RiridePayee payee = ReadRiridePayee(record, form, true);
    std::map<std::string, Variant> values;
    for (const auto& flag : payee.Flags) values[std::string(flag.Field)] = Variant::FromBoolean(flag.Set);
    for (const auto& text : payee.Texts) values[std::string(text.Field)] = Variant::FromString(text.Value);
    for (const auto& date : payee.Dates) values[std::string(date.Field)] = Variant::FromDate(date.Value);
    for (const auto& count : payee.Counts)
        values[std::string(count.Field)] = Variant::FromInteger(static_cast<int32_t>(count.Value));
    for (const auto& amount : payee.Amounts) values[std::string(amount.Field)] = Variant::FromCurrency(amount.Value.Scaled());
    return values;
}

// `values` as the import gives them back: every column of the form's list
// and amounts, clear, empty or zero where `values` has none; a text kept as
// written blank-filled to its width.
std::map<std::string, Variant> AsReadBack(const FormDescription& form, const BridgeReturn& values, bool foreign) {
    std::map<std::string, Variant> expected;
    for (const FireField& field : form.efile.fireFields) {
        if ((field.when == FireWhen::Domestic && foreign) || (field.when == FireWhen::Foreign && !foreign)) continue;
        for (const std::string_view name : field.columns) {
            if (name.empty()) continue;
            const std::string column(name);
            const auto found = values.find(column);
            switch (field.kind) {
            case FireFieldKind::Indicator:
                expected[column] = found != values.end() ? found->second : Variant::FromBoolean(false);
                break;
            case FireFieldKind::Text:
                if (field.untrimmed) {
                    // Read as written: the text blank-filled to its place's width.
                    std::string text = found != values.end() ? found->second.String() : std::string();
                    text.resize(field.width, ' ');
                    expected[column] = Variant::FromString(text);
                } else {
                    expected[column] = found != values.end() ? found->second : Variant::FromString("");
                }
                break;
            case FireFieldKind::Date:
                expected[column] = found != values.end() ? found->second : Variant::FromDate(0);
                break;
            case FireFieldKind::Count:
                expected[column] = found != values.end() ? found->second : Variant::FromInteger(0);
                break;
            case FireFieldKind::Amount:
                expected[column] = found != values.end() ? found->second : Variant::FromCurrency(0);
                break;
            }
        }
    }
    for (const FireAmount& amount : form.efile.fireAmounts) {
        const auto found = values.find(std::string(amount.field));
        expected[std::string(amount.field)] = found != values.end() ? found->second : Variant::FromCurrency(0);
    }
    for (const std::string_view tax : {RirideStateLine(form).withheld, RirideStateLine(form).localTax})
        if (!tax.empty()) expected[std::string(tax)] = Variant::FromCurrency(0);
    return expected;
}

TEST_F(FireBridgeTest, AWrittenPayeeRecordReadsBackToTheValuesItWasWrittenFrom) {
    struct Case {
        const char* name;
        const FormDescription* form;
        BridgeReturn values;
    };
    const std::vector<Case> cases = {
        {"1099-A", forms::ProgramFormCatalog().ByType(kBridgeFormA),
         {{"Responsible", Set()}, {"Acquired", Day(2024, 8, 9)}, {"Description1", Text("LOT 4 MAPLE AVE")},
          {"Balance", Variant::FromCurrency(1'250'000'000)}, {"FairMarket", Variant::FromCurrency(990'000'000)}}},
        {"1099-B", forms::ProgramFormCatalog().ByType(kBridgeFormB),
         {{"SecondTINNotice", Set()}, {"Noncovered", Set()}, {"BasisReported", Set()}, {"LongTerm", Set()},
          {"Ordinary", Set()}, {"Gplc", Set()}, {"Disposition", Day(2024, 12, 31)}, {"Cusip", Text("037833100")},
          {"Description", Text("100 SH EXAMPLE CORP")}, {"Acquisition", Day(2021, 1, 4)},
          {"CB8949", Text("X")}, {"QOF", Set()}, {"Proceeds", Variant::FromCurrency(55'000'000)},
          {"Cost", Variant::FromCurrency(41'000'000)}}},
        {"1099-B short-term", forms::ProgramFormCatalog().ByType(kBridgeFormB), {{"ShortTerm", Set()}, {"Gp", Set()}}},
        {"1099-DIV", forms::ProgramFormCatalog().ByType(kBridgeFormDiv),
         {{"SecondTINNotice", Set()}, {"ForeignCountry", Text("FRANCE")}, {"FATCA", Set()},
          {"Ordinary", Variant::FromCurrency(12'345'000)}, {"S897capital", Variant::FromCurrency(10'000)}}},
        {"1099-INT", forms::ProgramFormCatalog().ByType(kBridgeFormInt),
         {{"ForeignCountry", Text("CANADA")}, {"CUSIP", Text("912828ZT0")}, {"FATCA", Set()},
          {"InterestIncome", Variant::FromCurrency(7'500'000)}, {"BondPremiumOnTreasury", Variant::FromCurrency(1'000'000)}}},
        {"1099-OID", forms::ProgramFormCatalog().ByType(kBridgeFormOid),
         {{"SecondTINNotice", Set()}, {"Description1", Text("US TREAS ZERO CPN")},
          {"Original", Variant::FromCurrency(-2'500'000)}, {"TaxExemptOID", Variant::FromCurrency(300'000)}}},
        {"1099-MISC", forms::ProgramFormCatalog().ByType(0), {{"SecondTINNotice", Set()}, {"DirectSalesIndicator", Set()}, {"FATCA", Set()}}},
        {"1099-NEC", forms::ProgramFormCatalog().ByType(1), {{"DirectSalesIndicator", Set()}}},
        {"1099-R", forms::ProgramFormCatalog().ByType(13),
         {{"DistCode", Text("4D")}, {"TaxableNotDetermined", Set()}, {"IRASEP", Set()}, {"TotalDist", Set()},
          {"YourPct", Variant::FromInteger(5)}, {"RothDate", Text("2019")}, {"FATCA", Set()},
          {"DateOfPayment", Day(2024, 3, 15)}, {"Gross", Variant::FromCurrency(100'000'000)},
          {"Taxable", Variant::FromCurrency(80'000'000)}, {"InRothRollover", Variant::FromCurrency(10'000)}}},
        {"domestic insured", &kLtcForm,
         {{"Reimbursed", Set()}, {"InsuredName", Text("ANN LEE")}, {"InsuredCity", Text("SPRINGFIELD")},
          {"InsuredState", Text("IL")}, {"Certified", Day(2024, 3, 1)}, {"LocalTax", Variant::FromCurrency(123'400)},
          {"Gross", Variant::FromCurrency(10'000'000)}}},
        {"foreign insured", &kLtcForm,
         {{"Foreign", Set()}, {"PerDiem", Set()}, {"InsuredAbroad", Text("12 RUE X 75001 PARIS FRANCE")}}},
        {"counts", &kKForm, {{"Transactions", Variant::FromInteger(1234567)}, {"Mcc", Variant::FromInteger(5411)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> records = Records(*c.form, {c.values});
        ASSERT_EQ(records.size(), 1u);
        const bool foreign = c.values.contains("Foreign");
        BridgeReturn values = c.values;
        values.erase("Foreign");
        const std::map<std::string, Variant> expected = AsReadBack(*c.form, values, foreign);
        // The record alone, and each record of a state file (750
        // characters, then CR LF) split from the file's bytes.
        const std::string stateFile = records[0] + "\r\n" + records[0] + "\r\n";
        std::vector<std::string> read = SplitRirideRecords(stateFile);
        ASSERT_EQ(read.size(), 2u);
        read.insert(read.begin(), records[0]);
        for (const std::string& record : read) {
            const std::map<std::string, Variant> back = ReadBack(record, *c.form);
            ASSERT_EQ(back.size(), expected.size());
            for (const auto& [column, value] : expected) {
                const auto found = back.find(column);
                ASSERT_NE(found, back.end()) << column;
                EXPECT_TRUE(found->second == value) << column;
            }
        }
    }
}

// Read back, box 8's joined text fills line 1 with its first 26 characters
// and line 2 with the next 13; the other lines, the dates, the count and
// the amounts come back as written: the principal from code 6, the real
// estate taxes from code 5.
TEST_F(FireBridgeTest, A1098RecordReadsBackIntoTheFirstTwoPropertyLines) {
    const FormDescription& form = *forms::ProgramFormCatalog().ByType(kBridgeForm1098);
    const BridgeReturn values = {
        {"PropertyAddress1", Text("1234 LONG BOULEVARD NAME")}, {"PropertyAddress2", Text("APARTMENT 12")},
        {"PropertyAddress3", Text("SPRINGFIELD")},              {"Origination", Day(2019, 6, 1)},
        {"Acquisition", Day(2024, 2, 29)},                      {"NumProperties", Variant::FromInteger(3)},
        {"Interest", Money(1'000'000)},                         {"RETax", Money(25'000)},
        {"Principal", Money(15'000'000)},
    };
    const std::vector<std::string> records = Records(form, {values});
    ASSERT_EQ(records.size(), 1u);
    const std::map<std::string, Variant> back = ReadBack(records[0], form);
    const auto text = [&back](const char* column) {
        const auto found = back.find(column);
        return found == back.end() ? std::string("(none)") : found->second.String();
    };
    EXPECT_EQ(text("PropertyAddress1"), "1234 LONG BOULEVARD NAME A");
    EXPECT_EQ(text("PropertyAddress2"), "PARTMENT 12 S");
    EXPECT_FALSE(back.contains("PropertyAddress3"));
    ASSERT_TRUE(back.contains("NumProperties"));
    EXPECT_TRUE(back.at("NumProperties") == Variant::FromInteger(3));
    EXPECT_TRUE(back.at("Origination") == Day(2019, 6, 1));
    EXPECT_TRUE(back.at("Acquisition") == Day(2024, 2, 29));
    EXPECT_TRUE(back.at("PropertyIndicator") == Variant::FromBoolean(false));
    EXPECT_TRUE(back.at("Interest") == Money(1'000'000));
    EXPECT_TRUE(back.at("Principal") == Money(15'000'000));
    EXPECT_TRUE(back.at("RETax") == Money(25'000));
}

// A combined federal/state filer's return of a state whose row of the
// combined filing states holds no code stops the run naming the return and
// the state; a state with its code writes it, one outside the program 0.
TEST_F(FireBridgeTest, ACombinedFilingStateWithoutItsCodeStopsTheRunNamingTheReturn) {
    cfsfCodes_ = [](std::string_view state) {
        if (state == "CA") return 6;
        return state == "ZZ" ? kEfileWalkNoCfsfCode : 0;
    };
    const FormDescription& g = *forms::ProgramFormCatalog().ByType(kBridgeFormG);
    const std::vector<std::string> written =
        Records(g, {{{"CFSP", Text("CA")}}, {{"CFSP", Text("TX")}}, {{"CFSP", Text("CA")}, {"Foreign", Set()}}});
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].substr(746, 2), "06");
    EXPECT_EQ(written[1].substr(746, 2), "  ");
    EXPECT_EQ(written[2].substr(746, 2), "  ");
    dialogs_.ExpectMessageBox("ID # 12: the Combined Federal/State Filing state \"ZZ\" has no code.\r\n\r\n"
                              "Choose another state for the return, or clear it, and run Electronic Reporting again.",
                              "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    EXPECT_THROW(Records(g, {{{"CFSP", Text("CA")}}, {{"Counter", Variant::FromInteger(12)}, {"CFSP", Text("ZZ")}}}),
                 platform::EAbort);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

// The 1099-G and 1099-K records read back: the 1099-K's kind of payments,
// count, PSE place (name and telephone as written) and merchant code, never
// the filer's role; the payment block only with the amounts; a count of
// letters leaves the return's own.
TEST_F(FireBridgeTest, GAndKRecordsReadBackWithoutTheFilersRole) {
    const std::unique_ptr<VectorDataSet> client = KFiler(false, true, false);
    const FormDescription& k = *forms::ProgramFormCatalog().ByType(kBridgeFormK);
    const std::vector<std::string> kRecords =
        Records(k,
                {{{"SecondTINNotice", Set()}, {"TypeTP", Set()}, {"NumTrx", Variant::FromInteger(40)},
                  {"PSEName", Text("PAY CO")}, {"PSEPhone", Text("555-000-1111")}, {"MCC", Text("5411")},
                  {"Gross", Money(98765)}, {"Dec", Money(98765)}}},
                {}, {}, client.get());
    ASSERT_EQ(kRecords.size(), 1u);
    const std::map<std::string, Variant> read = ReadBack(kRecords[0], k);
    const std::map<std::string, Variant> expected = {
        {"SecondTINNotice", Set()},
        {"TypePC", Variant::FromBoolean(false)},
        {"TypeTP", Set()},
        {"NumTrx", Variant::FromInteger(40)},
        {"PSEName", Text("PAY CO 5550001111")},
        {"MCC", Text("5411")},
    };
    for (const auto& [column, value] : expected) {
        ASSERT_TRUE(read.contains(column)) << column;
        EXPECT_TRUE(read.at(column) == value) << column;
    }
    EXPECT_TRUE(read.at("Gross") == Money(98765));
    EXPECT_TRUE(read.at("Dec") == Money(98765));
    for (const char* role : {"T99KPSE", "T99KEPF", "T99KTPP", "PSEPhone", "T99KPSEName"})
        EXPECT_FALSE(read.contains(role)) << role;

    // Letters in the count: the return keeps its own.
    std::string letters = kRecords[0];
    letters.replace(548, 13, "ABCDEFGHIJKLM");
    EXPECT_FALSE(ReadBack(letters, k).contains("NumTrx"));
    // Without the amounts: the payee's identity and codes only.
    const RiridePayee identity = ReadRiridePayee(kRecords[0], k, false);
    std::set<std::string> columns;
    for (const auto& flag : identity.Flags) columns.insert(std::string(flag.Field));
    for (const auto& text : identity.Texts) columns.insert(std::string(text.Field));
    EXPECT_TRUE(identity.Counts.empty());
    EXPECT_TRUE(identity.Amounts.empty());
    EXPECT_EQ(columns, (std::set<std::string>{"SecondTINNotice", "PSEName", "MCC"}));

    const FormDescription& g = *forms::ProgramFormCatalog().ByType(kBridgeFormG);
    const std::vector<std::string> gRecords =
        Records(g, {{{"Box8", Set()}, {"Box3", Text("2023")}, {"Box1", Money(98765)}, {"Box9", Money(1)}}});
    ASSERT_EQ(gRecords.size(), 1u);
    const std::map<std::string, Variant> gRead = ReadBack(gRecords[0], g);
    EXPECT_TRUE(gRead.at("Box8") == Set());
    EXPECT_TRUE(gRead.at("Box3") == Text("2023"));
    EXPECT_TRUE(gRead.at("Box1") == Money(98765));
    EXPECT_TRUE(gRead.at("Box9") == Money(1));
    const RiridePayee gIdentity = ReadRiridePayee(gRecords[0], g, false);
    EXPECT_TRUE(gIdentity.Texts.empty());
    ASSERT_EQ(gIdentity.Flags.size(), 1u);
    EXPECT_EQ(gIdentity.Flags[0].Field, "SecondTINNotice");
}

// A form of one state line, and one of three four-part lines: every line's
// tax counts in the state tax withheld, and a return is left out only when
// every line's state is excluded.
constexpr StateLineColumns kOneStateLine[] = {{.state = "LineState1", .withheld = "LineTax1"}};
constexpr StateLineColumns kThreeStateLines[] = {
    {.state = "LineState1", .withheld = "LineTax1", .payerStateId = "LineId1", .income = "LineIncome1"},
    {.state = "LineState2", .withheld = "LineTax2", .payerStateId = "LineId2", .income = "LineIncome2"},
    {.state = "LineState3", .withheld = "LineTax3", .payerStateId = "LineId3", .income = "LineIncome3"},
};
constexpr StateLines kOneLine{.columns = kOneStateLine};
constexpr StateLines kThreeLines{.columns = kThreeStateLines};

FormDescription NecWithStateLines(const StateLines& lines) {
    FormDescription form = *forms::ProgramFormCatalog().ByType(1);
    form.frame.stateLines = &lines;
    return form;
}

TEST_F(FireBridgeTest, EveryStateLineOfTheFormCountsWhateverTheirNumber) {
    const FormDescription one = NecWithStateLines(kOneLine);
    const FormDescription three = NecWithStateLines(kThreeLines);
    const auto money = [](int64_t cents) { return Variant::FromCurrency(cents * 100); };
    const auto texasExcluded = [](std::string_view state, bool) { return state == "TX"; };
    struct Case {
        const char* name;
        const FormDescription* form;
        BridgeReturn values;
        std::function<bool(std::string_view, bool)> excluded;
        std::vector<std::string> taxes; // positions 723-734 of each record written
    };
    const std::vector<Case> cases = {
        {"one line", &one, {{"LineState1", Text("CA")}, {"LineTax1", money(1000)}}, {}, {"000000001000"}},
        {"one line excluded", &one, {{"LineState1", Text("TX")}, {"LineTax1", money(1000)}}, texasExcluded, {}},
        {"three lines",
         &three,
         {{"LineState1", Text("CA")}, {"LineTax1", money(100)}, {"LineState2", Text("NY")}, {"LineTax2", money(20)},
          {"LineState3", Text("OR")}, {"LineTax3", money(3)}},
         {},
         {"000000000123"}},
        {"the third line not excluded",
         &three,
         {{"LineState1", Text("TX")}, {"LineState2", Text("TX")}, {"LineState3", Text("OR")}, {"LineTax3", money(3)}},
         texasExcluded,
         {"000000000003"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> taxes;
        for (const std::string& record : Records(*c.form, {c.values}, c.excluded)) taxes.push_back(record.substr(722, 12));
        EXPECT_EQ(taxes, c.taxes) << c.name;
    }
}

// A 1099-R whose two state lines each have a local part: the local tax
// of every line is the record's local income tax withheld, beside the state
// tax, in the places of IRS Publication 1220 (2024), and reads back into
// the first line's local tax.
constexpr PubField kPubR[] = {
    {545, 2, "distribution code"},
    {547, 1, "taxable amount not determined indicator"},
    {548, 1, "IRA/SEP/SIMPLE indicator"},
    {549, 1, "total distribution indicator"},
    {550, 2, "percentage of total distribution"},
    {552, 4, "first year of designated Roth contribution"},
    {556, 1, "FATCA filing requirement indicator"},
    {557, 8, "date of payment"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr StateLineColumns kLocalStateLines[] = {
    {.state = "LineState1", .withheld = "LineTax1", .income = "LineIncome1", .locality = "Locality1",
     .localTax = "LocalTax1", .localIncome = "LocalIncome1"},
    {.state = "LineState2", .withheld = "LineTax2", .income = "LineIncome2", .locality = "Locality2",
     .localTax = "LocalTax2", .localIncome = "LocalIncome2"},
};
constexpr StateLines kLocalLines{.columns = kLocalStateLines};
constexpr FireAmount kLocalFormAmounts[] = {{'1', "Gross"}};

TEST_F(FireBridgeTest, TheLocalTaxOfTheStateLinesIsWrittenInItsPlaceAndReadsBack) {
    FormDescription form{.returnTypeCode = "9", .efile = {.fireAmounts = kLocalFormAmounts}};
    form.frame.stateLines = &kLocalLines;
    const auto money = [](int64_t cents) { return Variant::FromCurrency(cents * 100); };
    const std::vector<BridgeCase> cases = {
        {"the first line's local part",
         {{"Gross", money(500000)}, {"LineState1", Text("OH")}, {"LineTax1", money(2500)},
          {"LineIncome1", money(500000)}, {"Locality1", Text("COLUMBUS")}, {"LocalTax1", money(1234)},
          {"LocalIncome1", money(500000)}},
         {{"state income tax withheld", "000000002500"}, {"local income tax withheld", "000000001234"}}},
        {"both lines' local parts",
         {{"LineState1", Text("OH")}, {"LocalTax1", money(1000)}, {"LineState2", Text("PA")},
          {"LineTax2", money(300)}, {"Locality2", Text("PITTSBURGH")}, {"LocalTax2", money(45)}},
         {{"state income tax withheld", "000000000300"}, {"local income tax withheld", "000000001045"}}},
        {"a locality without tax", {{"LineState1", Text("OH")}, {"Locality1", Text("DAYTON")}},
         {{"state income tax withheld", "000000000000"}, {"local income tax withheld", "000000000000"}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    const std::vector<std::string> records = Records(form, returns);
    CheckTails(records, cases, kPubR);

    const int64_t readLocal[] = {1234, 1045, 0};
    const int64_t readState[] = {2500, 300, 0};
    ASSERT_EQ(records.size(), std::size(readLocal));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::map<std::string, Variant> read = ReadBack(records[i], form);
        ASSERT_TRUE(read.contains("LocalTax1")) << cases[i].name;
        EXPECT_TRUE(read.at("LocalTax1") == money(readLocal[i])) << cases[i].name;
        EXPECT_TRUE(read.at("LineTax1") == money(readState[i])) << cases[i].name;
        EXPECT_FALSE(read.contains("LocalTax2")) << cases[i].name;
    }
}

TEST_F(FireBridgeTest, AListNamingAPlaceTheWriterLacksIsRefused) {
    // 1099-A's writer has nothing at 544; 1099-B's has a character at 545
    // and 547 (the indicators the description makes), no date at 545 nor
    // an amount at 547.
    static constexpr FireField kA544[] = {FireIndicator(544, "Responsible")};
    static constexpr FireField kB545Date[] = {
        {.kind = FireFieldKind::Date, .at = 545, .width = 8, .columns = {"Disposition"}}};
    static constexpr FireField kB547Amount[] = {
        {.kind = FireFieldKind::Amount, .at = 547, .width = 12, .columns = {"Proceeds"}}};
    struct Case {
        std::string_view code;
        std::span<const FireField> fields;
        std::string message;
    };
    const Case cases[] = {
        {"4", kA544, "The FIRE writer of type of return \"4\" has no field for position 544"},
        {"B", kB545Date, "The FIRE writer of type of return \"B\" has no field for position 545"},
        {"B", kB547Amount, "The FIRE writer of type of return \"B\" has no field for position 547"},
    };
    for (const Case& c : cases) {
        const efile::FireFormWriterMade made = efile::MakeFireFormWriter(c.code, efile::MagServices{dialogs_, mainWindow_});
        VectorDataSet table({{"Mag", platform::ftBoolean}});
        try {
            FireFieldBinding binding(c.fields, c.code, table, made);
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(FireBridgeTest, EveryTypeOfReturnOfTheTableMakesItsWriterAndNoOtherCodeDoes) {
    for (const efile::FireWriterName& name : efile::FireWriterNames()) {
        SCOPED_TRACE(std::string(name.formName));
        const std::unique_ptr<FireFormWriter> made =
            FireFormWriter::Make(name.returnTypeCode, efile::MagServices{dialogs_, mainWindow_});
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Writer().TypeOfReturn, name.returnTypeCode);
    }
    EXPECT_EQ(efile::FireWriterNames().size(), 28u);
    for (const std::string_view code : {"", "W2", "5BM", "ZZ"})
        EXPECT_EQ(FireFormWriter::Make(code, efile::MagServices{dialogs_, mainWindow_}), nullptr) << code;
}

// ---- 1099-CAP, 1099-PATR and 1099-LTC --------------------------------------------------

constexpr int kBridgeFormPatr = 6;
constexpr int kBridgeFormCap = 10;
constexpr int kBridgeFormLtc = 15;

// Publication 1220 (2024), payee record "B" of the three forms, 544-748.
constexpr PubField kPubCap[] = {
    {548, 8, "date of sale or exchange"},
    {608, 8, "number of shares exchanged"},
    {616, 10, "classes of stock exchanged"},
    {663, 60, "special data entries"},
};
constexpr PubField kPubPatr[] = {
    {544, 1, "second TIN notice"},
    {547, 1, "specified cooperative indicator"},
    {663, 60, "special data entries"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
    {747, 2, "combined federal/state code"},
};
constexpr PubField kPubLtc[] = {
    {547, 1, "type of payment indicator"},
    {548, 9, "social security number of insured"},
    {557, 40, "name of insured"},
    {597, 40, "address of insured"},
    {637, 40, "city of insured"},
    {677, 2, "state of insured"},
    {679, 9, "ZIP code of insured"},
    {688, 1, "status of illness indicator"},
    {689, 8, "date certified"},
    {697, 1, "qualified contract indicator"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
};
// A foreign insured: the city, province, postal code and country in one
// place from 637 to 687.
constexpr PubField kPubLtcForeign[] = {
    {547, 1, "type of payment indicator"},
    {548, 9, "social security number of insured"},
    {557, 40, "name of insured"},
    {597, 40, "address of insured"},
    {637, 51, "foreign address of insured"},
    {688, 1, "status of illness indicator"},
    {723, 12, "state income tax withheld"},
    {735, 12, "local income tax withheld"},
};

const FormDescription& CatalogForm(int formType) { return *forms::ProgramFormCatalog().ByType(formType); }

TEST_F(FireBridgeTest, CapitalStructureFieldsComeFromTheirColumns) {
    const std::vector<BridgeCase> cases = {
        {"every field",
         {{"TransactionDate", Day(2024, 6, 30)}, {"Shares", Variant::FromInteger(1500)}, {"Classes", Text("common a")}},
         {{"date of sale or exchange", "20240630"},
          {"number of shares exchanged", "00001500"},
          {"classes of stock exchanged", "COMMON A  "}}},
        // No date: its place stays blank.
        {"without a date", {{"Shares", Variant::FromInteger(12345678)}},
         {{"number of shares exchanged", "12345678"}}},
        {"nothing", {}, {{"number of shares exchanged", "00000000"}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(CatalogForm(kBridgeFormCap), returns), cases, kPubCap);
}

TEST_F(FireBridgeTest, CooperativeFieldsComeFromTheirColumnsAndTheTypeOfBoxTwelveStaysHome) {
    const std::string zeroTax = PubAmount(0);
    cfsfCodes_ = [](std::string_view state) { return state == "CA" ? 6 : 0; };
    const std::vector<BridgeCase> cases = {
        {"every field", {{"SecondTINNotice", Set()}, {"SpecCoop", Set()}, {"CFSP", Text("CA")}, {"State", Text("CA")}},
         {{"second TIN notice", "2"},
          {"specified cooperative indicator", "1"},
          {"state income tax withheld", zeroTax},
          {"local income tax withheld", zeroTax},
          {"combined federal/state code", "06"}}},
        {"nothing", {},
         {{"state income tax withheld", zeroTax}, {"local income tax withheld", zeroTax}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(CatalogForm(kBridgeFormPatr), returns), cases, kPubPatr);
}

TEST_F(FireBridgeTest, LongTermCareFieldsComeFromThePolicyholdersReturnAndTheInsured) {
    const std::string zeroTax = PubAmount(0);
    const BridgeReturn insured = {{"InsTIN", Text("512345678")},  {"InsName1", Text("John Doe")},
                                  {"InsName2", Text("TRUST")},     {"InsStreet", Text("2 ELM ST")},
                                  {"InsStreet2", Text("APT 3")},   {"InsCity", Text("TROY")},
                                  {"InsState", Text("NY")},        {"InsZip", Text("121800001")},
                                  {"InsStreet3", Text("12 RUE X 75001 PARIS FRANCE")}};
    const auto With = [&insured](BridgeReturn more) {
        more.insert(insured.begin(), insured.end());
        return more;
    };
    const std::map<std::string, std::string> person = {{"social security number of insured", "512345678"},
                                                       {"name of insured", Padded("JOHN DOE", 40)},
                                                       {"address of insured", Padded("2 ELM ST", 40)},
                                                       {"state income tax withheld", zeroTax},
                                                       {"local income tax withheld", zeroTax}};
    const auto Expect = [&person](std::map<std::string, std::string> more) {
        more.insert(person.begin(), person.end());
        return more;
    };
    const std::vector<BridgeCase> domestic = {
        // The second box of each pair writes "2" (both of a pair is no
        // choice: the writer refuses it); the insured's second name and
        // street lines are not sent.
        {"reimbursed, terminally ill, certified, qualified",
         With({{"Reimbursed", Set()}, {"Terminal", Set()}, {"Certified", Day(2024, 7, 4)}, {"Qualified", Set()}}),
         Expect({{"type of payment indicator", "2"},
                 {"city of insured", Padded("TROY", 40)},
                 {"state of insured", "NY"},
                 {"ZIP code of insured", "121800001"},
                 {"status of illness indicator", "2"},
                 {"date certified", "20240704"},
                 {"qualified contract indicator", "1"}})},
        {"per diem, chronically ill, no date", With({{"PerDiem", Set()}, {"Chronic", Set()}}),
         Expect({{"type of payment indicator", "1"},
                 {"city of insured", Padded("TROY", 40)},
                 {"state of insured", "NY"},
                 {"ZIP code of insured", "121800001"},
                 {"status of illness indicator", "1"}})},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : domestic) returns.push_back(c.values);
    CheckTails(Records(CatalogForm(kBridgeFormLtc), returns), domestic, kPubLtc);

    const std::vector<BridgeCase> foreign = {
        {"foreign insured", With({{"Foreign", Set()}, {"Reimbursed", Set()}, {"Terminal", Set()}}),
         Expect({{"type of payment indicator", "2"},
                 {"foreign address of insured", Padded("12 RUE X 75001 PARIS FRANCE", 51)},
                 {"status of illness indicator", "2"}})},
    };
    returns.clear();
    for (const BridgeCase& c : foreign) returns.push_back(c.values);
    CheckTails(Records(CatalogForm(kBridgeFormLtc), returns), foreign, kPubLtcForeign);
}

// Each box at its amount code of the publication, and the codes the payer
// record announces.
TEST_F(FireBridgeTest, CapPatrLtcAmountsLandAtTheirCodes) {
    const struct {
        const char* name;
        int formType;
        // Amount code -> column, from the publication's list of each form.
        std::vector<std::pair<char, const char*>> codes;
        const char* announced;
    } cases[] = {
        {"1099-CAP", kBridgeFormCap, {{'2', "Receipts"}}, "2"},
        {"1099-PATR",
         kBridgeFormPatr,
         {{'1', "Patronage"},
          {'2', "NonPatronage"},
          {'3', "PerUnitRetain"},
          {'4', "Federal"},
          {'5', "Redemption"},
          {'6', "DomesticDeduction"},
          {'7', "InvestmentCredit"},
          {'8', "WorkOpportunityCredit"},
          {'A', "Box12"},
          {'B', "QualifiedPayments"},
          {'C', "QualifiedItems"},
          {'D', "SSTBItems"}},
         "12345678ABCD"},
        {"1099-LTC", kBridgeFormLtc, {{'1', "Box1"}, {'2', "Box2"}}, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FormDescription& form = CatalogForm(c.formType);
        BridgeReturn values;
        std::map<char, int64_t> cents;
        int64_t next = 101;
        for (const auto& [code, column] : c.codes) {
            cents[code] = next;
            values[column] = Money(next);
            next += 1111;
        }
        const std::vector<std::string> records = Records(form, {values});
        ASSERT_EQ(records.size(), 1u);
        for (const PubAmountField& field : kPubAmountFields) {
            const auto found = cents.find(field.code);
            EXPECT_EQ(records[0].substr(static_cast<std::size_t>(field.start) - 1, kPubAmountLength),
                      PubAmount(found != cents.end() ? found->second : 0))
                << "amount code " << field.code;
        }
        EXPECT_EQ(efile::FireAmountCodes(form.returnTypeCode, "2024"), c.announced);
    }
}

// Written and read back: a 1099-CAP return without a date and shares
// comes back without them (blank means none) while letters where the
// shares go stop the import; the 1099-PATR box 12 comes back without its
// type; the 1099-LTC insured comes back with only the second box of a pair
// that had both set, its name place split into the two name lines.
TEST_F(FireBridgeTest, CapPatrLtcRecordsReadBackAsWritten) {
    const FormDescription& cap = CatalogForm(kBridgeFormCap);
    const FormDescription& patr = CatalogForm(kBridgeFormPatr);
    const FormDescription& ltc = CatalogForm(kBridgeFormLtc);

    const std::vector<std::string> caps =
        Records(cap, {{{"TransactionDate", Day(2024, 6, 30)}, {"Shares", Variant::FromInteger(1500)},
                       {"Classes", Text("PREFERRED")}, {"Receipts", Money(500000)}},
                      {{"Receipts", Money(100)}}});
    ASSERT_EQ(caps.size(), 2u);
    std::map<std::string, Variant> back = ReadBack(caps[0], cap);
    EXPECT_TRUE(back["TransactionDate"] == Day(2024, 6, 30));
    EXPECT_TRUE(back["Shares"] == Variant::FromInteger(1500));
    EXPECT_TRUE(back["Classes"] == Text("PREFERRED ")) << "kept as it stands";
    EXPECT_TRUE(back["Receipts"] == Money(500000));
    back = ReadBack(caps[1], cap);
    EXPECT_TRUE(back["TransactionDate"] == Variant::FromDate(0));
    EXPECT_TRUE(back["Shares"] == Variant::FromInteger(0));
    EXPECT_TRUE(back["Receipts"] == Money(100));
    std::string blank = caps[1];
    blank.replace(607, 8, std::string(8, ' '));
    EXPECT_TRUE(ReadBack(blank, cap)["Shares"] == Variant::FromInteger(0));
    std::string letters = caps[1];
    letters.replace(607, 8, "ABCDEFGH");
    EXPECT_THROW(ReadRiridePayee(letters, cap, true), platform::EConvertError);
    EXPECT_NO_THROW(ReadRiridePayee(letters, cap, false)) << "outside the payment block nothing is read there";

    const std::vector<std::string> patrs =
        Records(patr, {{{"Box12", Money(5000)}, {"SpecCoop", Set()}, {"SecondTINNotice", Set()}}});
    ASSERT_EQ(patrs.size(), 1u);
    EXPECT_EQ(patrs[0].substr(162, 12), "000000005000");
    back = ReadBack(patrs[0], patr);
    EXPECT_TRUE(back["Box12"] == Money(5000));
    EXPECT_TRUE(back["SpecCoop"] == Set());
    EXPECT_TRUE(back["SecondTINNotice"] == Set());
    EXPECT_FALSE(back.contains("Box12Type"));

    const std::vector<std::string> ltcs = Records(
        ltc, {{{"Reimbursed", Set()}, {"Chronic", Set()}, {"InsTIN", Text("512345678")},
               {"InsName1", Text("JOHN DOE")}, {"InsName2", Text("TRUST")}, {"InsStreet", Text("2 ELM ST")},
               {"InsCity", Text("TROY")}, {"InsState", Text("NY")}, {"InsZip", Text("121800001")},
               {"Certified", Day(2024, 7, 4)}, {"Qualified", Set()}, {"Box1", Money(120000)}},
              {{"Foreign", Set()}, {"PerDiem", Set()}, {"Terminal", Set()}, {"InsName1", Text("ANN LEE")},
               {"InsStreet3", Text("12 RUE X 75001 PARIS FRANCE")}}});
    ASSERT_EQ(ltcs.size(), 2u);
    back = ReadBack(ltcs[0], ltc);
    const std::pair<const char*, Variant> domestic[] = {
        {"PerDiem", Variant::FromBoolean(false)}, {"Reimbursed", Set()},          {"Chronic", Set()},
        {"Terminal", Variant::FromBoolean(false)}, {"InsTIN", Text("512345678")}, {"InsName1", Text("JOHN DOE")},
        {"InsName2", Text("")},                    {"InsStreet", Text("2 ELM ST")}, {"InsCity", Text("TROY")},
        {"InsState", Text("NY")},                  {"InsZip", Text("121800001")}, {"Certified", Day(2024, 7, 4)},
        {"Qualified", Set()},                      {"Box1", Money(120000)}};
    for (const auto& [column, value] : domestic) EXPECT_TRUE(back[column] == value) << column;
    EXPECT_FALSE(back.contains("InsStreet3"));
    back = ReadBack(ltcs[1], ltc);
    EXPECT_TRUE(back["PerDiem"] == Set());
    EXPECT_TRUE(back["Terminal"] == Set());
    EXPECT_TRUE(back["InsStreet3"] == Text("12 RUE X 75001 PARIS FRANCE"));
    EXPECT_TRUE(back["Certified"] == Variant::FromDate(0));
    for (const char* column : {"InsCity", "InsState", "InsZip"}) EXPECT_FALSE(back.contains(column)) << column;
    // A name of 40 characters fills both name lines.
    std::string longName = ltcs[1];
    longName.replace(556, 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    back = ReadBack(longName, ltc);
    EXPECT_TRUE(back["InsName1"] == Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_TRUE(back["InsName2"] == Text("0123456789ABCD"));
}

// ---- 1099-R -----------------------------------------------------------------------

constexpr int kBridgeFormR = 13;

// IRS Publication 1220 (2024), payee record "B" of Form 1099-R: the
// payment amounts this form's boxes fill, by amount code, and the amount
// codes its payer record announces.
constexpr PubField kPubRAmounts[] = {
    {55, 12, "gross distribution"},       {67, 12, "taxable amount"},
    {79, 12, "capital gain"},             {91, 12, "federal income tax withheld"},
    {103, 12, "employee contributions"},  {115, 12, "net unrealized appreciation"},
    {127, 12, "amount code 7"},           {139, 12, "other"},
    {151, 12, "total employee contributions"}, {163, 12, "traditional IRA/SEP/SIMPLE or Roth conversion"},
    {175, 12, "in-plan Roth rollover"},
};

// The payment amounts 55-186 of a record as the publication fills them.
std::string PubRAmounts(const std::map<std::string, int64_t>& cents) {
    std::string amounts;
    for (const PubField& field : kPubRAmounts) {
        const auto found = cents.find(field.name);
        amounts += PubAmount(found != cents.end() ? found->second : 0);
    }
    return amounts;
}

class RFireTest : public FireBridgeTest {
protected:
    const FormDescription& R() const { return *forms::ProgramFormCatalog().ByType(kBridgeFormR); }
    // Jane's return: CA's state line with the payer's state number, CFSP CA.
    static BridgeReturn Jane() {
        return {{"Counter", Variant::FromInteger(1)}, {"Name1", Text("JANE DOE")},  {"Gross", Money(1000000)},
                {"Taxable", Money(800000)},           {"Federal", Money(160000)},   {"DistCode", Text("7")},
                {"State1", Text("CA")},               {"PayerState1Number", Text("123-4567-8")},
                {"State1Tax", Money(40000)},          {"State1Dist", Money(800000)}, {"CFSP", Text("CA")}};
    }
};

TEST_F(RFireTest, ThePayerRecordAnnouncesTheCodesOfItsBoxesAndCodeA) {
    std::string filled;
    for (const FireAmount& amount : R().efile.fireAmounts) filled += amount.code;
    EXPECT_EQ(filled, "12345689B");
    EXPECT_EQ(efile::FireAmountCodes(R().returnTypeCode, "2024"), "12345689AB");
}

TEST_F(RFireTest, BoxesLandAtTheirAmountCodesAndCodeAIsTheGrossOfAnIra) {
    const struct {
        const char* name;
        BridgeReturn values;
        std::map<std::string, int64_t> expected;
    } cases[] = {
        {"Jane", Jane(),
         {{"gross distribution", 1000000}, {"taxable amount", 800000}, {"federal income tax withheld", 160000}}},
        {"John of an IRA", {{"Gross", Money(100000)}, {"DistCode", Text("G")}, {"IRASEP", Set()}},
         {{"gross distribution", 100000}, {"traditional IRA/SEP/SIMPLE or Roth conversion", 100000}}},
        {"every box",
         {{"Gross", Money(900)}, {"Taxable", Money(800)}, {"Capital", Money(700)}, {"Federal", Money(600)},
          {"Employee", Money(500)}, {"NetUnreal", Money(400)}, {"Other", Money(300)}, {"TotalEmployee", Money(200)},
          {"InRothRollover", Money(100)}, {"DistCode", Text("1")}},
         {{"gross distribution", 900}, {"taxable amount", 800}, {"capital gain", 700},
          {"federal income tax withheld", 600}, {"employee contributions", 500}, {"net unrealized appreciation", 400},
          {"other", 300}, {"total employee contributions", 200}, {"in-plan Roth rollover", 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> records = Records(R(), {c.values});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].substr(54, 186 - 55 + 1), PubRAmounts(c.expected));
    }
}

TEST_F(RFireTest, TheFormsOwnFieldsStateLinesAndCombinedCodeComeFromTheReturn) {
    cfsfCodes_ = [](std::string_view state) { return state == "CA" ? 6 : 0; };
    const std::string zero = PubAmount(0);
    BridgeReturn percent5 = Jane();
    percent5["YourPct"] = Variant::FromInteger(5);
    BridgeReturn percent100 = Jane();
    percent100["YourPct"] = Variant::FromInteger(100);
    const std::vector<BridgeCase> cases = {
        {"Jane",
         Jane(),
         {{"distribution code", "7 "},
          {"special data entries", Padded("123-4567-8", 60)},
          {"state income tax withheld", "000000040000"},
          {"local income tax withheld", zero},
          {"combined federal/state code", "06"}}},
        {"every indicator, the Roth year and the date",
         {{"DistCode", Text("4D")}, {"TaxableNotDetermined", Set()}, {"IRASEP", Set()}, {"TotalDist", Set()},
          {"RothDate", Text("2019")}, {"FATCA", Set()}, {"DateOfPayment", Day(2024, 3, 15)},
          {"YourPct", Variant::FromInteger(99)}},
         {{"distribution code", "4D"},
          {"taxable amount not determined indicator", "1"},
          {"IRA/SEP/SIMPLE indicator", "1"},
          {"total distribution indicator", "1"},
          {"percentage of total distribution", "99"},
          {"first year of designated Roth contribution", "2019"},
          {"FATCA filing requirement indicator", "1"},
          {"date of payment", "20240315"},
          {"state income tax withheld", zero},
          {"local income tax withheld", zero}}},
        {"a percentage of 5", percent5,
         {{"distribution code", "7 "},
          {"percentage of total distribution", "05"},
          {"special data entries", Padded("123-4567-8", 60)},
          {"state income tax withheld", "000000040000"},
          {"local income tax withheld", zero},
          {"combined federal/state code", "06"}}},
        {"a percentage of 100 left blank", percent100,
         {{"distribution code", "7 "},
          {"special data entries", Padded("123-4567-8", 60)},
          {"state income tax withheld", "000000040000"},
          {"local income tax withheld", zero},
          {"combined federal/state code", "06"}}},
        {"both local lines",
         {{"DistCode", Text("7")}, {"State1", Text("OH")}, {"State1Tax", Money(2500)}, {"Local1", Text("COLUMBUS")},
          {"Local1Tax", Money(1234)}, {"State2", Text("PA")}, {"State2Tax", Money(300)}, {"Local2Tax", Money(45)}},
         {{"distribution code", "7 "},
          {"state income tax withheld", "000000002800"},
          {"local income tax withheld", "000000001279"}}},
    };
    std::vector<BridgeReturn> returns;
    for (const BridgeCase& c : cases) returns.push_back(c.values);
    CheckTails(Records(R(), returns), cases, kPubR);
}

// A New Jersey file: only the New Jersey line's state and local tax.
TEST_F(RFireTest, AStateFileTakesTheStateAndLocalTaxOfItsOwnLine) {
    const BridgeReturn twoStates = {{"DistCode", Text("7")},   {"State1", Text("NY")}, {"State1Tax", Money(30000)},
                                    {"Local1Tax", Money(999)}, {"State2", Text("NJ")}, {"State2Tax", Money(12500)},
                                    {"Local2Tax", Money(45)}};
    const auto otherThanNewJersey = [](std::string_view state, bool) { return state != "NJ"; };
    const std::vector<std::string> records = Records(R(), {twoStates}, otherThanNewJersey, "NJ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].substr(722, 12), PubAmount(12500));
    EXPECT_EQ(records[0].substr(734, 12), PubAmount(45));
}

TEST_F(RFireTest, ANegativeGrossStopsTheRunNamingTheReturnAndBox) {
    BridgeReturn negative = Jane();
    negative["Gross"] = Money(-100);
    negative["Taxable"] = Money(0);
    dialogs_.ExpectMessageBox("ID # 1: the amount in \"1 Gross distribution\" is negative.\r\n\r\n"
                              "Negative amounts cannot be reported. Correct the return and run Electronic Reporting "
                              "again.",
                              "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    EXPECT_THROW(Records(R(), {negative}), platform::EAbort);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
}

// The gross distribution of an IRA again at code A; a negative gross
// (written only when the run lets negative amounts through) as zero at
// both.
TEST(RFireAmountsTest, CodeAIsTheGrossOfAnIraAndNeverNegative) {
    const struct {
        bool iraSep;
        int64_t gross, code1, codeA;
    } cases[] = {{true, 100000, 100000, 100000}, {false, 100000, 100000, 0}, {true, -100, 0, 0}, {false, -100, 0, 0}};
    for (const auto& c : cases) {
        std::array<platform::Currency, 19> amounts{};
        amounts[1] = platform::Currency::FromCents(c.gross);
        amounts[10] = platform::Currency::FromCents(777);
        forms::retirement::FillIraAmounts(c.iraSep, amounts);
        EXPECT_EQ(amounts[1], platform::Currency::FromCents(c.code1)) << c.gross << c.iraSep;
        EXPECT_EQ(amounts[10], platform::Currency::FromCents(c.codeA)) << c.gross << c.iraSep;
    }
}

} // namespace
} // namespace formkit::testing

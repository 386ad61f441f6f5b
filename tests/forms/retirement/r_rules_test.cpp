// The 1099-R description as pure functions: what the window is (class,
// codes, captions, size, the state and local lines, box 7's codes, the
// percentages and box 11); the post's checks in their order, the window's
// "not determined" check after them; Verify's lines of its returns; the 17
// sums, the TIN hash and the 1096 figures of Totals; the backup file's 68
// columns; the roll forward's fields with and without Initialize; and the
// text import's lines passed or refused.
#include "formkit/files/form_backup_file.h"
#include "formkit/description/form_rule_engine.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_line.h"
#include "forms/retirement/r_text_import.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "forms/retirement/r_hooks.h"
#include "forms/retirement/retirement_descriptions.h"
#include "tests/formkit/map_verify_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace r_rules_test {
namespace {

using forms::retirement::kRDescription;

// Scans the description's boxes and returns a pointer into them, the first match winning. An
// unknown field gives nullptr, so a caller that can't be sure of the name has to test the result
// before using it.
const Box* BoxOf(std::string_view field) {
    for (const Box& box : kRDescription.boxes)
        if (box.field == field) return &box;
    return nullptr;
}

TEST(RDescription, TheWindowIsWhatItsFormSays) {
    const FormDescription& form = kRDescription;
    EXPECT_EQ(form.formType, 13);
    EXPECT_EQ(form.className, "TqlR");
    EXPECT_EQ(form.recordNoun, "recipient");
    EXPECT_EQ(form.returnTypeCode, "9");
    EXPECT_EQ(form.frame.width, 772);
    EXPECT_EQ(form.frame.height, 488);
    EXPECT_EQ(form.frame.ombCaption, "OMB No. 1545-0119");
    EXPECT_EQ(form.frame.filerTinCaption, "PAYER'S TIN");
    // The description states the combined program in two separate places, the locate grid and the
    // e-file settings. Each is checked on its own because one can be changed without the other.
    EXPECT_TRUE(form.window.locateGrid.cfsp);
    EXPECT_TRUE(form.efile.filing.combinedFederalState);
    EXPECT_TRUE(CellsAreDistinct(form.boxes));
    // These two settings decide what Totals puts on the 1096: one field for the tax withheld, a
    // list of fields for the amount reported. The totals test below gets its 1600.00 and 11000.00
    // from them.
    EXPECT_EQ(form.totals.withheld1096, "Federal");
    ASSERT_EQ(form.totals.reported1096.size(), 1u);
    EXPECT_EQ(form.totals.reported1096[0], "Gross");

    // The boxes in tab order, from the recipient's TIN type to the e-mail.
    std::vector<std::string_view> fields;
    // Boxes without a stored field and boxes the Tab key skips are left out, so the list holds
    // just the stops a typist meets. State1 and its neighbours don't appear in it; the second
    // state line is checked through the frame further down.
    for (const Box& box : form.boxes)
        if (!box.field.empty() && box.tabStop) fields.push_back(box.field);
    const std::vector<std::string_view> order = {
        "TINType", "TIN", "Name1", "NameControl", "Street", "Apartment", "City", "State", "Zip", "ZipExt",
        "Account", "FATCA", "CFSP", "DeliveryPoint", "Foreign", "Gross", "Taxable", "TaxableNotDetermined",
        "TotalDist", "Capital", "Federal", "Employee", "NetUnreal", "DistCode", "IRASEP", "Other", "OtherPct",
        "YourPct", "TotalEmployee", "InRothRollover", "RothDate", "DateOfPayment", "Email"};
    // The vectors are compared element by element, so two boxes that trade places fail here even
    // though the same fields are present.
    EXPECT_EQ(fields, order);

    // Two state lines, each with its local line and the payer's number.
    ASSERT_NE(form.frame.stateLines, nullptr);
    const auto lines = form.frame.stateLines->columns;
    // An assertion that stops the test, not one that carries on, because lines[1] is read straight
    // after and would be out of range with a single state line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].state, "State2");
    EXPECT_EQ(lines[1].withheld, "State2Tax");
    EXPECT_EQ(lines[1].income, "State2Dist");
    EXPECT_EQ(lines[1].payerStateId, "PayerState2Number");
    EXPECT_EQ(lines[1].locality, "Local2");
    EXPECT_EQ(lines[1].localTax, "Local2Tax");
    EXPECT_EQ(lines[1].localIncome, "Local2Dist");
}

TEST(RDescription, TheBoxesTakeWhatTheFormAllows) {
    // The integer boxes carry their bounds in low and high and the masked box its picture in
    // accept. The other kinds are expected to leave these at 0, 0 and empty, which also catches a
    // bound set on the wrong box.
    const struct {
        std::string_view field;
        BoxKind kind;
        int32_t low, high;
        std::string_view accept;
    } cases[] = {
        {"OtherPct", BoxKind::Integer, 0, 100, ""},
        {"YourPct", BoxKind::Integer, 0, 100, ""},
        {"RothDate", BoxKind::Masked, 0, 0, "9999"},
        {"DistCode", BoxKind::Code, 0, 0, ""},
        {"DateOfPayment", BoxKind::Date, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const Box* box = BoxOf(c.field);
        // A renamed field ends the test here, under the name given by the trace, before the null
        // pointer is read.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kind, c.kind);
        EXPECT_EQ(box->low, c.low);
        EXPECT_EQ(box->high, c.high);
        EXPECT_EQ(box->accept, c.accept);
    }
    const Box* code = BoxOf("DistCode");
    // A two-character code is one entry of the list, not two single codes combined. A is no entry
    // by itself, although A4 passes the import cases below: the letter needs its second character.
    EXPECT_NE(std::find(code->codes.begin(), code->codes.end(), "7D"), code->codes.end());
    EXPECT_EQ(std::find(code->codes.begin(), code->codes.end(), "A"), code->codes.end());
    // The calendar from 2019.
    EXPECT_EQ(2024 - BoxOf("DateOfPayment")->firstYearBack, 2019);
}

// The baseline recipient, complete enough to pass the post's checks and Verify unchanged. Each
// case names only what differs from her, so a refusal can come only from that difference. Changing
// a default here affects every test that starts from her.
ReturnValues Jane(const ReturnValues& changes = {}) {
    ReturnValues values{{"TIN", "412345678"},  {"TINType", "SSN"},  {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                        {"City", "SACRAMENTO"}, {"State", "CA"},    {"Zip", "95814"},      {"ZipExt", "1234"},
                        {"CFSP", "CA"},         {"Gross", "10000.00"}, {"Taxable", "8000.00"},
                        {"Federal", "1600.00"}, {"DistCode", "7"},  {"State1", "CA"},     {"State1Tax", "400.00"},
                        {"State1Dist", "8000.00"}};
    // Assigning through the key replaces a default or adds a field Jane lacks, such as Void. A
    // field set to "" stays in the map, but the readers below give the same empty text for it as
    // for a missing one.
    for (const auto& [field, value] : changes) values[field] = value;
    return values;
}

// Lets the window's own check read a plain map as if it were a record. It keeps a reference and
// copies nothing, so the map must outlive the view; FirstRefusal meets this by building the view
// inside the call that uses it.
class MapRecordView final : public RecordView {
public:
    explicit MapRecordView(const ReturnValues& values) : values_(values) {}
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found != values_.end() ? found->second : std::string();
    }
    // The comparison is exact: "True" sets the flag, while "true", "1" or a missing field leave it
    // clear.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    // Amounts are whole ten-thousandths, so 0.01 reads as 100 and comparisons need no floating
    // point. Empty text is answered with 0 before the conversion is reached.
    int64_t Amount(std::string_view field) const override {
        const std::string text = Text(field);
        return text.empty() ? 0 : TenThousandthsOf(text);
    }

private:
    const ReturnValues& values_;
};

// The first check the post refuses: the shared checks and the form's rules,
// then the window's own.
std::optional<EntryCheckFailure> FirstRefusal(const ReturnValues& values, bool correctionClient = false) {
    // Captures the map by reference and returns the text by value. A missing field becomes empty
    // text, so a required field fails in the same way whether it was left out or blanked.
    const auto text = [&values](std::string_view field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : std::string();
    };
    // The Flag reader takes its own copy of the text reader, so it doesn't depend on that local
    // variable; both still refer to the caller's map.
    const EntryRecordView view{.Text = text, .Flag = [text](std::string_view field) { return text(field) == "True"; }};
    // Returning at the first failure is what gives the order. With Taxable 10000.01 and the
    // indicator ticked, the gross rule answers here and the window's check is not run.
    if (std::optional<EntryCheckFailure> failure = FirstFailingCheck(
            kRDescription, view,
            {.TinText = view.Text("TIN"), .TinTypeText = text("TINType"), .CorrectionClient = correctionClient}))
        return failure;
    // Reached only when the shared checks and the form's rules have passed, so this check's
    // message never hides one of theirs.
    return forms::retirement::NotDeterminedFailure(MapRecordView(values));
}

TEST(RRules, ThePostRefusesInItsOrder) {
    // The texts have no closing full stop; the message boxes expected in the window test show the
    // same sentences with one.
    const std::string kTaxable = "The taxable amount cannot exceed the gross distribution";
    const std::string kNotDetermined =
        "The \"Taxable amount not determined\" indicator cannot be checked\r\nif the taxable amount of the gross "
        "distribution is specified, unless\r\nthe distribution is from a traditional IRA, SEP IRA, or SIMPLE IRA";
    // An empty message means the record must pass. The amounts sit on the edges of the rules:
    // 10000.00 against a gross of 10000.00 passes and one cent more fails; 0.01 counts as a
    // specified taxable amount while 0.00 does not, and IRASEP lifts that last refusal.
    const struct {
        const char* name;
        ReturnValues record;
        std::string message;
        std::string focus;
    } cases[] = {
        {"Jane as typed", Jane(), "", ""},
        {"no code", Jane({{"DistCode", ""}}), "Field \"Distribution Code\" requires input", "DistCode"},
        {"a blank code", Jane({{"DistCode", "  "}}), "Field \"Distribution Code\" requires input", "DistCode"},
        {"the name before the code", Jane({{"Name1", ""}, {"DistCode", ""}}), "Field \"Name Line 1\" requires input",
         "Name1"},
        {"a foreign address needs no state", Jane({{"State", ""}, {"Foreign", "True"}}), "", ""},
        {"taxable a cent above gross", Jane({{"Taxable", "10000.01"}}), kTaxable, "Taxable"},
        {"taxable equal to gross", Jane({{"Taxable", "10000.00"}}), "", ""},
        {"the code before the amounts", Jane({{"Taxable", "10000.01"}, {"DistCode", ""}}),
         "Field \"Distribution Code\" requires input", "DistCode"},
        {"0.01 not determined", Jane({{"Taxable", "0.01"}, {"TaxableNotDetermined", "True"}}), kNotDetermined,
         "TaxableNotDetermined"},
        {"0.01 not determined from an IRA",
         Jane({{"Taxable", "0.01"}, {"TaxableNotDetermined", "True"}, {"IRASEP", "True"}}), "", ""},
        {"0.00 not determined", Jane({{"Taxable", "0.00"}, {"TaxableNotDetermined", "True"}}), "", ""},
        {"above gross before not determined",
         Jane({{"Taxable", "10000.01"}, {"TaxableNotDetermined", "True"}}), kTaxable, "Taxable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<EntryCheckFailure> failure = FirstRefusal(c.record);
        // Stops the test when a refusal is missing or unexpected, and prints the unexpected text.
        // After it, an empty failure can only belong to a case meant to pass, which the next line
        // skips.
        ASSERT_EQ(failure.has_value(), !c.message.empty()) << (failure ? failure->Text : "");
        if (!failure) continue;
        EXPECT_EQ(failure->Text, c.message);
        EXPECT_EQ(failure->FocusField, c.focus);
    }
    // A correction client's return needs no code, only its correction type.
    EXPECT_FALSE(FirstRefusal(Jane({{"DistCode", ""}, {"CorrectedG", "True"}}), true).has_value());
}

// The stored currency columns of T009, in its column order.
constexpr std::string_view kCurrency[] = {
    "Gross",     "Taxable",    "Capital",   "Federal",    "Employee",  "NetUnreal",  "Other",     "TotalEmployee",
    "InRothRollover", "State1Tax", "State1Dist", "Local1Tax", "Local1Dist", "State2Tax", "State2Dist", "Local2Tax",
    "Local2Dist"};

// Runs Verify over the returns for one fixed client and collects its lines in the order written.
// The returns are taken by value and moved into the source, so the case tables stay intact.
std::vector<std::string> VerifyLinesOf(std::vector<ReturnValues> returns, bool correctionClient = false) {
    VerifyClient client;
    client.Id = "C001";
    client.TIN = "271234567";
    client.Name1 = "ACME";
    client.Street1 = "1 ST";
    client.City = "DAVIS";
    client.State = "CA";
    client.Zip = "95616";
    client.CorrectedReturns = correctionClient;
    // The client is in the combined program, the setting under which a return with a blank CFSP is
    // expected to draw its line.
    client.CFSP = true;
    MapVerifySource source(std::move(returns));
    std::vector<std::string> lines;
    // Each line arrives as a view and is copied into a string at once, so nothing depends on the
    // text lasting beyond the callback. kCurrency supplies the amount fields; both negative
    // amounts in the cases, State2Dist and Local1Tax, are among them.
    VerifyAll(kRDescription, client, source, kCurrency, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(RRules, VerifyWritesTheFormsLines) {
    // Unlike the post, Verify doesn't stop at its first finding: one return with four faults gives
    // four lines. A blank code is reported without quotes, a wrong one with its text. A void
    // return still uses up its number, so the return after it is ID # 2.
    const struct {
        const char* name;
        std::vector<ReturnValues> returns;
        std::vector<std::string> lines;
    } cases[] = {
        {"Jane passes", {Jane()}, {}},
        {"a blank code", {Jane({{"DistCode", " "}})}, {"ID # 1: Bad or missing distribution code"}},
        {"a code box 7 refuses", {Jane({{"DistCode", "1E"}})}, {"ID # 1: Bad or missing distribution code \"1E\""}},
        {"A alone", {Jane({{"DistCode", "A"}})}, {"ID # 1: Bad or missing distribution code \"A\""}},
        {"taxable above gross", {Jane({{"Taxable", "10000.01"}})}, {"ID # 1: Taxable amount exceeds gross"}},
        {"taxable equal to gross", {Jane({{"Taxable", "10000.00"}})}, {}},
        {"no CFSP code", {Jane({{"CFSP", ""}})}, {"ID # 1: A Combined Federal State Code (CFSP) may be required"}},
        {"a negative second state distribution", {Jane({{"State2Dist", "-1.00"}})},
         {"ID # 1: Field \"State2Dist\" must not be negative"}},
        {"in their order",
         {Jane({{"CFSP", ""}, {"Local1Tax", "-2.00"}, {"DistCode", "Z"}, {"Taxable", "10000.01"}})},
         {"ID # 1: A Combined Federal State Code (CFSP) may be required",
          "ID # 1: Field \"Local1Tax\" must not be negative", "ID # 1: Bad or missing distribution code \"Z\"",
          "ID # 1: Taxable amount exceeds gross"}},
        {"a void return is not checked", {Jane({{"Void", "True"}, {"DistCode", ""}}), Jane({{"DistCode", "K"}})},
         {"ID # 2: Bad or missing distribution code \"K\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so an extra line fails a case as surely as a missing one,
        // and an empty list means Verify must stay silent.
        EXPECT_EQ(VerifyLinesOf(c.returns), c.lines);
    }
    // A correction client's return without its type is named and still
    // checked further.
    EXPECT_EQ(VerifyLinesOf({Jane({{"DistCode", ""}})}, true),
              (std::vector<std::string>{"ID # 1: Client is marked for corrections but return is not",
                                        "ID # 1: Bad or missing distribution code"}));
}

TEST(RRules, TotalsAddTheSeventeenBoxesAndReportBoxOneOnThe1096) {
    // Jane's two additions are amounts John doesn't have, so their sums show that columns near the
    // end of the list are added too.
    ReturnValues jane = Jane({{"Local2Dist", "3.00"}, {"InRothRollover", "2.50"}});
    // John has no Taxable, Federal or state amounts. A field missing from a return must add
    // nothing to its sum, which leaves those totals at Jane's figures alone.
    ReturnValues john{{"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"City", "DAVIS"},   {"Gross", "1000.00"},
                      {"DistCode", "G"},    {"IRASEP", "True"},    {"Other", "10.00"}, {"OtherPct", "50"}};
    // A copy of Jane with a different TIN: were it counted, the form count, the hash and the sums
    // of her amounts would all be wrong.
    ReturnValues voided = Jane({{"Void", "True"}, {"TIN", "999999999"}});
    MapReturnSource source({jane, john, voided});
    const FormTotals totals = ComputeTotals(kRDescription, source, false);
    EXPECT_EQ(totals.formCount, 2);
    // The hash is the plain sum of the TINs read as numbers: 412345678 + 512345679 = 924691357.
    EXPECT_EQ(totals.tinHash, 924691357);
    // In ten-thousandths: 10000.00 + 1000.00 = 11000.00, stored as 110000000. The figure equals
    // the Gross sum below because Gross is the one field reported on the 1096.
    EXPECT_EQ(totals.totalReported, 110000000);
    EXPECT_EQ(totals.taxWithheld, 16000000);
    // One sum for each of the 17 entries of kCurrency. An amount added to the form has to be
    // reflected in both places.
    EXPECT_EQ(totals.sums.size(), 17u);
    EXPECT_EQ(totals.SumOf("Gross"), 110000000);
    EXPECT_EQ(totals.SumOf("Taxable"), 80000000);
    EXPECT_EQ(totals.SumOf("State1Dist"), 80000000);
    EXPECT_EQ(totals.SumOf("Local2Dist"), 30000);
    EXPECT_EQ(totals.SumOf("InRothRollover"), 25000);
    EXPECT_EQ(totals.SumOf("Other"), 100000);
    // The percentages and codes are not summed.
    EXPECT_THROW(totals.SumOf("OtherPct"), std::invalid_argument);
    // Asking for a field that has no sum throws and does not answer 0, so a misspelt name can't
    // pass for an empty total.
    EXPECT_THROW(totals.SumOf("DistCode"), std::invalid_argument);
}

TEST(RDescription, TheBackupFileHasItsSixtyEightColumns) {
    std::string header;
    // Joins the columns into one upper-case line, so a single comparison pins their names, number
    // and order. A column moved within the description fails here as much as one removed.
    for (const std::string_view column : kRDescription.files.backupColumns) {
        if (!header.empty()) header += ',';
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        for (const char c : column) header += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(header,
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,CFSP,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,"
              "STREET,STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,ROTHDATE,GROSS,TAXABLE,"
              "TAXABLENOTDETERMINED,TOTALDIST,CAPITAL,FEDERAL,EMPLOYEE,NETUNREAL,DISTCODE,IRASEP,OTHER,OTHERPCT,"
              "YOURPCT,TOTALEMPLOYEE,STATE1,STATE1TAX,STATE1DIST,LOCAL1,LOCAL1TAX,LOCAL1DIST,STATE2,STATE2TAX,"
              "STATE2DIST,LOCAL2,LOCAL2TAX,LOCAL2DIST,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BULKTINRESULT,"
              "BULKTINID,INROTHROLLOVER,EMAIL,W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,B2DATE,FATCA,"
              "DATEOFPAYMENT");
    // The return type code "9" is padded with zeros to three characters to make the file's
    // extension.
    EXPECT_EQ(BackupFileExtension(kRDescription.returnTypeCode), "009");
}

TEST(RHooks, TheInstructionsAreThoseOfTheProgramsYear) {
    // The year occurs twice, in the folder and in the file name, and both must change together for
    // a new tax year.
    EXPECT_EQ(forms::retirement::RecipientInstructionsPath("/opt/q"), "/opt/q/FORMS/2024/RI2024.PDF");
}

// The roll forward of a 1099-R return, as the table's columns: with
// "Initialize for a new calendar year." ticked the recipient, the TIN
// matching, the notices and box 12 only (box 7's code and the state lines'
// states and localities cleared); unticked, the boxes, codes and state
// lines too.
TEST(RRollForwardTest, InitializeCarriesTheRecipientOnlyAndOtherwiseTheBoxesToo) {
    // Returns the carried fields for one setting of the tick box, so both calls below go through
    // the same filter and differ only in ZeroNumerics.
    const auto carried = [](bool initialize) {
        RollForwardChoices choices;
        choices.ZeroNumerics = initialize;
        // A set, because what matters is which fields are carried; their order and repeats play no
        // part in the comparison.
        std::set<std::string> stored;
        // Only names that are also backup columns are kept. Anything else in the carried list
        // drops out here and is not tested.
        for (const std::string& field : RollForwardCarriedFields(forms::retirement::kRDescription, choices))
            if (std::ranges::find(forms::retirement::kRDescription.files.backupColumns, field) !=
                forms::retirement::kRDescription.files.backupColumns.end())
                stored.insert(field);
        return stored;
    };
    // State is the recipient's address and is carried, while State1 and State2 belong to the state
    // lines and are not. DateOfPayment and RothDate are absent as well, so both start empty in an
    // initialized year.
    const std::set<std::string> always = {
        "TINType", "TIN",     "Name1",         "Name2",     "NameControl", "Street",        "Street2",
        "Street3", "Foreign", "Apartment",     "City",      "State",       "Zip",           "ZipExt",
        "DeliveryPoint", "Account", "CFSP",    "BulkTinResult", "BulkTinId", "Email",       "W9Date",
        "B1Date",  "B2Date",  "FATCA",         "Notes"};
    EXPECT_EQ(carried(true), always);
    // Unticking the box only adds fields to the first set. Void, Summary, Mag and the create and
    // update stamps are in neither list, so they are expected not to carry over under either
    // setting.
    std::set<std::string> all = always;
    for (const char* field :
         {"CorrectedG", "CorrectedC", "Printed", "DateOfPayment", "RothDate", "DistCode", "TaxableNotDetermined",
          "TotalDist", "IRASEP", "OtherPct", "YourPct", "Gross", "Taxable", "Capital", "Federal", "Employee",
          "NetUnreal", "Other", "TotalEmployee", "InRothRollover", "State1", "State1Tax", "State1Dist", "Local1",
          "Local1Tax", "Local1Dist", "State2", "State2Tax", "State2Dist", "Local2", "Local2Tax", "Local2Dist"})
        all.insert(field);
    EXPECT_EQ(carried(false), all);
}

// ---- Text import

// A 1099-R line for client C001: a recipient with an SSN, every amount and
// percentage 0, code 7, then the 1-based `columns` holding their texts.
std::vector<std::string> ImportLine(const std::vector<std::pair<std::size_t, std::string>>& columns = {},
                                    std::size_t count = 48) {
    // Starts at the full 48 columns whatever count was asked for, so the defaults and overrides
    // below have a place to go before the line is cut or extended.
    std::vector<std::string> fields(48);
    // These numbers are 1-based like the layout's columns, hence the - 1. Column 32, the Roth
    // year, is not among them and stays empty, which the import accepts.
    for (const std::size_t amount : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 35, 36, 37, 38, 41, 42, 43, 44})
        fields[amount - 1] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "CA";
    fields[6] = "95814";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[17] = "7";
    fields[47] = "C001";
    // Applied after the defaults so that a case's text wins: {18, "1E"} replaces the "7" in
    // fields[17]. Column numbers must lie between 1 and 48, as nothing checks them here.
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    // Comes last so that the count alone shapes the line: 47 cuts off the client's ID in column
    // 48, and 49 appends an empty field.
    fields.resize(count);
    return fields;
}

// What the first pass says of `line` as line `number`: empty when it
// passes, "file" when the file is not one of the layout.
std::string ImportRefusal(const std::vector<std::string>& line, uint32_t number = 2) {
    // Turns the two import exceptions into text a table can hold. Any other exception passes
    // through and fails the test instead of being taken for a refusal.
    try {
        CheckTextImportLine(forms::retirement::kRTextImport, line, number, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportFile&) {
        return "file";
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

TEST(RTextImportTest, LinesPassOrAreRefusedInTheFormsOwnWords) {
    // The first column of each pair is the layout's 1-based number: 11 the TIN type, 15 the date,
    // 18 the code, 32 the Roth year. A blank code passes here although the post refuses it, so the
    // import can bring in returns that still need one.
    const struct {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> columns;
        std::string refusal;
    } cases[] = {
        {"Jane", {}, ""},
        {"no code", {{18, ""}}, ""},
        {"code 7D", {{18, "7D"}}, ""},
        {"code G4", {{18, "G4"}}, ""},
        {"code A4", {{18, "A4"}}, ""},
        {"code 1E", {{18, "1E"}}, "Invalid Distribution Code: 1E"},
        {"code A alone", {{18, "A"}}, "Invalid Distribution Code: A"},
        {"code 4J", {{18, "4J"}}, "Invalid Distribution Code: 4J"},
        {"date MMDDYY", {{15, "031524"}}, ""},
        {"date MMDDYYYY", {{15, "03152024"}}, ""},
        {"date with slashes", {{15, "3/15/2024"}}, ""},
        {"no date", {{15, "13452024"}}, "Invalid Date of Payment: 13452024"},
        {"Roth year", {{32, "2019"}}, ""},
        {"no Roth year", {{32, ""}}, ""},
        {"Roth year -1", {{32, "-1"}}, "Invalid first year of designated Roth contribition: -1"},
        {"Roth year of letters", {{32, "19A9"}}, "Invalid first year of designated Roth contribition: 19A9"},
        {"lower-case TIN type", {{11, "ssn"}}, "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)"},
        // The checks in their order: the TIN type before the date, the date
        // before the code, the code before the Roth year.
        {"bad date and code", {{15, "99999999"}, {18, "1E"}}, "Invalid Date of Payment: 99999999"},
        {"bad code and Roth year", {{18, "1E"}, {32, "-1"}}, "Invalid Distribution Code: 1E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is compared letter for letter, including the bare carriage return in the TIN
        // type text, so any change of wording in the import has to be repeated in the table.
        EXPECT_EQ(ImportRefusal(ImportLine(c.columns)), c.refusal);
    }
    // 47 columns on the first line: no 1099-R file; 49 on the third: the
    // line's schema.
    EXPECT_EQ(ImportRefusal(ImportLine({}, 47), 1), "file");
    // The expected text is loaded from the string resources, not written out, so rewording that
    // resource doesn't break this line.
    EXPECT_EQ(ImportRefusal(ImportLine({}, 49), 3), std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
}

} // namespace
} // namespace r_rules_test
} // namespace formkit::testing

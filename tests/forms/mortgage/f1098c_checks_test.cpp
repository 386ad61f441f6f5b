// What the 1098-C description and hooks decide without a window: Verify's
// date of contribution and, for a vehicle sold at arm's length, the date of
// sale and the gross proceeds, after the negative amounts; Totals with box
// 4c as the 1096's amount reported; the odometer as the FIRE record
// carries it; box 6c's full-text hint; the printed form's city line and
// box 6a's "No"; the text-import layout's refusals; the payee record read
// back at the positions of the 2024 Publication 1220 (written here, not
// taken from the description); the control report's period line; and the
// dot-matrix form's marks.
#include "datamodel/bad_import_errors.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/description/form_totals.h"
#include "formkit/description/form_verify.h"
#include "formkit/reports/register_report.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/mortgage/f1098c_control_report.h"
#include "forms/mortgage/f1098c_hooks.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/datetime/date_time.h"
#include "quillory/tax_year.h"
#include "tests/formkit/map_return_source.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/formkit/map_verify_source.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::mortgage::testing::f1098c_checks_test {
namespace {

using formkit::testing::ReturnValues;

// A return as the hooks read it: texts by column, "True" flags, amounts as
// typed.
class MapRecord final : public formkit::RecordView {
public:
    // Taken by value and moved in, so the record owns its texts and may be built from a temporary.
    explicit MapRecord(ReturnValues values) : values_(std::move(values)) {}
    // A column that is not in the map reads as empty text, the same as one that was left blank.
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : found->second;
    }
    // Exactly "True" counts as set; "False", an empty text and a missing column are all false.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    // Empty text is answered as 0 here and never reaches the conversion.
    int64_t Amount(std::string_view field) const override {
        const std::string text = Text(field);
        return text.empty() ? 0 : formkit::testing::TenThousandthsOf(text);
    }

private:
    ReturnValues values_;
};

// A donation that passes every check of the 1099 frame: JANE DOE's 2019
// KESTREL LX given on 01/10/2024, with `own` over it.
ReturnValues Donation(ReturnValues own = {}) {
    // The map is filled by column name, so a test states just the columns it is about.
    ReturnValues values = {{"TINType", "SSN"},       {"TIN", "412345678"},  {"Name1", "JANE DOE"},
                           {"Street", "1 MAIN ST"},  {"City", "DAYTON"},    {"State", "OH"},
                           {"Zip", "45402"},         {"Box1", "01/10/2024"}, {"Box2b", "2019"},
                           {"Box2c", "KESTREL"},     {"Box2d", "LX"},       {"Box3", "1XYZA12345B678901"}};
    // A value given by the test replaces the default, and an empty one blanks the column: {"Box1",
    // ""} is a return without a date of contribution.
    for (auto& [column, value] : own) values[column] = value;
    return values;
}

// The client's own data is filled in, so that the warnings a case expects come from the return
// alone.
formkit::VerifyClient Donee() {
    formkit::VerifyClient client;
    client.Id = "C001";
    client.TIN = "361234567";
    client.Name1 = "HARBOR MISSION";
    client.Street1 = "9 PIER RD";
    client.City = "DAYTON";
    client.State = "OH";
    client.Zip = "45402";
    return client;
}

TEST(F1098cVerify, AsksForTheContributionDateAndForASaleOnlyWhenTheVehicleWasSold) {
    // The columns checked for negative amounts; their warnings come ahead of the form's own
    // checks.
    const std::vector<std::string_view> money = {"Box4c", "Box6b"};
    const struct {
        const char* name;
        ReturnValues values;
        // The full list of warnings in order; an empty list means the return passes. Proceeds of
        // -5.00 are reported as negative and not also as "not specified".
        std::vector<std::string> lines;
    } cases[] = {
        {"complete, not sold", Donation(), {}},
        {"not sold: sale boxes unchecked whatever they hold", Donation({{"Box4c", "0.00"}, {"Box4b", ""}}), {}},
        {"no date of contribution", Donation({{"Box1", ""}}), {"ID # 1: \"Date of Contribution\" required"}},
        {"sold without date or proceeds", Donation({{"Box4a", "True"}}),
         {"ID # 1: \"Date of Sale\" not specified", "ID # 1: \"Gross proceeds\" not specified"}},
        {"sold with a date but no proceeds", Donation({{"Box4a", "True"}, {"Box4b", "03/15/2024"}}),
         {"ID # 1: \"Gross proceeds\" not specified"}},
        {"sold with both", Donation({{"Box4a", "True"}, {"Box4b", "03/15/2024"}, {"Box4c", "2500.00"}}), {}},
        {"negative proceeds come first",
         Donation({{"Box1", ""}, {"Box4a", "True"}, {"Box4b", "03/15/2024"}, {"Box4c", "-5.00"}}),
         {"ID # 1: Field \"Box4c\" must not be negative", "ID # 1: \"Date of Contribution\" required"}},
        {"a void return is not checked", Donation({{"Box1", ""}, {"Void", "True"}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnValues values = c.values;
        // The return's number, which the warnings quote as "ID # 1".
        values["Counter"] = "1";
        formkit::testing::MapVerifySource source({values});
        EXPECT_EQ(formkit::VerifyWarnings(k1098CDescription, Donee(), source, money), c.lines);
    }
}

TEST(F1098cTotals, BoxFourCIsTheAmountReportedAndNothingIsWithheld) {
    formkit::testing::MapReturnSource returns({
        Donation({{"Box4c", "1500.00"}, {"Box6b", "100.00"}}),
        Donation({{"TIN", "512345678"}, {"Box4c", "2000.00"}}),
        Donation({{"TIN", "612345678"}, {"Box4c", "999.00"}, {"Void", "True"}}),
    });
    // The void return with 999.00 is left out of both the count and the sums: 1,500.00 + 2,000.00
    // = 3,500.00, which is 35000000 in ten-thousandths. Box 6b is summed on its own and adds
    // nothing to the amount reported.
    const formkit::FormTotals totals = formkit::ComputeTotals(k1098CDescription, returns, false);
    EXPECT_EQ(totals.formCount, 2);
    EXPECT_EQ(totals.totalReported, 35000000);
    EXPECT_EQ(totals.taxWithheld, 0);
    EXPECT_EQ(totals.SumOf("Box4c"), 35000000);
    EXPECT_EQ(totals.SumOf("Box6b"), 1000000);
}

TEST(F1098cHooks, TheOdometerIsZeroFilledToSevenDigits) {
    // Blanks around the digits are dropped before filling, and an empty reading stays empty
    // instead of becoming zeros. A reading of more than seven digits keeps its last seven:
    // "123456789" is filed as "3456789".
    const std::pair<const char*, const char*> cases[] = {
        {"987", "0000987"}, {"  987 ", "0000987"}, {"", ""},         {"   ", ""},
        {"0", "0000000"},   {"1234567", "1234567"}, {"123456789", "3456789"},
    };
    for (const auto& [typed, filed] : cases) EXPECT_EQ(FireOdometer(typed), filed) << typed;
}

TEST(F1098cHooks, ABoxSixCDescriptionLongerThanTheBoxShowsWholeAsItsHint) {
    // Parentheses are needed here: with braces this would be a string of two characters, not 52.
    const std::string fiftyTwo(52, 'A');
    const std::string fiftyThree = fiftyTwo + "B";
    // The limit is 52 characters, measured after the blanks at both ends are removed, so 52
    // letters with blanks around them give no hint. The hint is the trimmed text followed by a
    // bar.
    const std::pair<std::string, std::string> cases[] = {
        {fiftyTwo, ""},
        {fiftyThree, fiftyThree + "|"},
        {"  " + fiftyTwo + "   ", ""},
        {" " + fiftyThree + " ", fiftyThree + "|"},
        {"", ""},
    };
    for (const auto& [text, hint] : cases) EXPECT_EQ(Box6cDescriptionHint(text), hint) << text.size();
}

TEST(F1098cHooks, ExactlyOneOfBoxSixAsMarksIsSetAndAForeignCityLineIsItsAddressLine) {
    // An empty record for the hook's second argument; the values under test go in the first.
    const MapRecord none({});
    // Asks the hook for one token of a return made from the given values. The temporary record
    // lives until the call has returned its text.
    const auto token = [&none](const ReturnValues& values, std::string_view name) {
        return k1098CHooks.TokenValue(MapRecord(values), none, k1098CDescription, name);
    };
    EXPECT_EQ(token({{"Box6a", "True"}}, "~6AN"), ",");
    EXPECT_EQ(token({{"Box6a", "False"}}, "~6AN"), "+");
    // A box 6a that was never filled in prints the same mark as one set to "False".
    EXPECT_EQ(token({}, "~6AN"), "+");
    // For a foreign return the trimmed Street3 is the whole line and the City column is ignored,
    // so DAYTON must not appear.
    EXPECT_EQ(token({{"Foreign", "True"}, {"Street3", "  TORONTO ON M5V 2T6 "}, {"City", "DAYTON"}}, "~R.CSZ"),
              "TORONTO ON M5V 2T6");
    const std::optional<std::string> domestic =
        token({{"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"ZipExt", "1234"}}, "~R.CSZ");
    // Stops before the dereferences below if the hook gave no text. Those look for the city and
    // the ZIP code without fixing the punctuation between them.
    ASSERT_TRUE(domestic.has_value());
    EXPECT_NE(domestic->find("DAYTON"), std::string::npos);
    EXPECT_NE(domestic->find("45402"), std::string::npos);
    // A token the hook does not know gives no value, which the caller can tell from a token whose
    // text is empty.
    EXPECT_EQ(token({}, "~ZZ"), std::nullopt);
}

// ---- Text import

// A line of the 32 columns for client C001 with `changes` (1-based columns).
std::vector<std::string> Line(const std::map<int, std::string>& changes = {}) {
    // Columns are counted from 1 and the vector from 0, so fields[31] is column 32, the client,
    // and the change {14, ""} empties fields[13], the date of contribution.
    std::vector<std::string> fields(32);
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[4] = "DAYTON";
    fields[5] = "OH";
    fields[6] = "45402";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[13] = "01/10/2024";
    fields[15] = "2019";
    fields[18] = "1XYZA12345B678901";
    fields[21] = "2500.00";
    fields[26] = "0";
    fields[31] = "C001";
    // The column must lie between 1 and 32, as the index is not checked.
    for (const auto& [column, text] : changes) fields[static_cast<std::size_t>(column - 1)] = text;
    return fields;
}

// The refusal of `line` (the file's second): empty when it passes, "file"
// when the file is not of the layout.
std::string Refusal(const std::vector<std::string>& line) {
    try {
        // Stands for the file's second line in tax year 2024. A line that passes simply returns,
        // and a refusal arrives as an exception.
        formkit::CheckTextImportLine(*k1098CDescription.files.textImport, line, 2, {.TaxYear = 2024});
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    } catch (const datamodel::EBadImportFile&) {
        // A file of the wrong layout is a different exception type from a bad line, so it gets a
        // fixed word of its own. Other exceptions are not caught and fail the test.
        return "file";
    }
    return {};
}

// Dates may be empty, hold slashes or be eight digits. The eight characters "01/15/24" are cut
// into 01, /1 and 5/24, which is no date, and the refusal quotes the text as it was typed. TIN
// types are matched by case, so "ssn" is refused.
TEST(F1098cTextImport, TheLayoutRefusesBadDatesTinTypesAmountsAndLineLengths) {
    std::vector<std::string> short31 = Line();
    // Takes off column 32, which leaves a line one field too short.
    short31.pop_back();
    const struct {
        const char* name;
        std::vector<std::string> line;
        std::string refusal; // "*": any
    } cases[] = {
        {"a whole line", Line(), ""},
        {"no dates at all", Line({{14, ""}, {21, ""}}), ""},
        {"eight-digit dates", Line({{14, "01102024"}, {21, "03152024"}}), ""},
        {"no such contribution date", Line({{14, "02/30/2024"}}), "Invalid Contribution Date (02/30/2024)"},
        {"no such sale date", Line({{21, "13/01/2024"}}), "Invalid Date of Sale (13/01/2024)"},
        // Eight characters are cut as MMDDYYYY whatever they are.
        {"a two-digit year in eight characters", Line({{14, "01/15/24"}}), "Invalid Contribution Date (01/15/24)"},
        {"lower-case TIN type", Line({{11, "ssn"}}), "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)"},
        {"empty gross proceeds", Line({{22, ""}}), "*"},
        {"empty goods and services", Line({{27, ""}}), "*"},
        {"31 columns", short31, "Bad schema"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.line);
        // For "*" the wording is left open and any refusal will do.
        if (c.refusal == "*")
            EXPECT_FALSE(refusal.empty());
        else
            EXPECT_EQ(refusal, c.refusal);
    }
}

// Lines of one client imported into T00XC001 with or without the unique
// choice: how many returns the table holds and how many lines were left
// out for a vehicle number already there.
class F1098cImportTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base class has to run first, because the table is created in the year database.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT00XTable(datamodel::kCurrentYearDatabaseName, "C001");
    }
    // Writes the lines to a file, imports it into the table and returns the counts. It does not
    // empty the table first, so a second call adds to what the first one stored.
    formkit::TextImportCounts Import(const std::vector<std::vector<std::string>>& lines, bool unique) {
        std::string bytes;
        for (const std::vector<std::string>& line : lines) {
            std::string text;
            // Fields are joined with bare commas and no quotes, so a test value must not contain a
            // comma.
            for (std::size_t i = 0; i < line.size(); ++i) text += (i == 0 ? "" : ",") + line[i];
            bytes += text + "\r\n";
        }
        const std::string file = folder_.File("DONORS.TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table("T00XC001");
        target.Open();
        formkit::TextImportHooks hooks;
        // Gives each new record its client, through the hook the import calls when it adds one.
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        formkit::TextImportOptions options;
        // For this form the Rollup option carries the unique choice: lines with a known vehicle
        // number are left out.
        options.Rollup = unique;
        const formkit::TextImportCounts counts =
            formkit::ImportTextReturns(file, target, *k1098CDescription.files.textImport, options, hooks);
        // Read while the table is still open, and kept in a member because the function returns
        // the import's own counts.
        returns_ = target.RecordCount();
        target.Close();
        return counts;
    }
    int32_t returns_ = 0;
};

// The vehicle number alone decides: JOHN ROE with JANE DOE's number is a repeat. Lines without a
// number are not repeats of one another, so both are kept.
TEST_F(F1098cImportTest, TheUniqueChoiceLeavesOutAVehicleNumberAlreadyImported) {
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> lines;
        bool unique;
        int32_t returns;
        // Lines left out. Together with the returns kept they make up the file: four lines with
        // two repeats leave two returns.
        int32_t suppressed;
    } cases[] = {
        {"one VIN twice, unique", {Line(), Line({{1, "JOHN ROE"}})}, true, 1, 1},
        {"one VIN twice, all", {Line(), Line({{1, "JOHN ROE"}})}, false, 2, 0},
        {"two VINs, unique", {Line(), Line({{19, "9ABC"}})}, true, 2, 0},
        {"no VIN twice, unique", {Line({{19, ""}}), Line({{19, ""}})}, true, 2, 0},
        {"one VIN three times among others", {Line(), Line({{19, "9ABC"}}), Line(), Line({{1, "ANN"}})}, true, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table lives for the whole test, so it is emptied before each case; otherwise the
        // vehicles of the case before would count as already there.
        Exec("DELETE FROM T00XC001");
        const formkit::TextImportCounts counts = Import(c.lines, c.unique);
        EXPECT_EQ(returns_, c.returns);
        EXPECT_EQ(counts.Duplicates, c.suppressed);
        EXPECT_EQ(counts.Inserted, c.returns);
    }
    // A vehicle already on file is left out of a later import too.
    Exec("DELETE FROM T00XC001");
    Import({Line()}, true);
    // The table still holds the vehicle of the import before, so the first line is left out and
    // "9ABC" is added: 1 + 1 = 2 returns.
    const formkit::TextImportCounts again = Import({Line(), Line({{19, "9ABC"}})}, true);
    EXPECT_EQ(again.Duplicates, 1);
    EXPECT_EQ(returns_, 2);
}

// The number shown as imported is the confirmed lines less the repeats: 10 - 3 = 7. The caller
// passes the confirmed lines, not the result.
TEST(F1098cTextImport, TheSuppressedBoxCountsTheConfirmedLinesLessTheRepeats) {
    EXPECT_EQ(formkit::TextImportDuplicatesText(*k1098CDescription.files.textImport, 2, 1),
              "Records Imported = 1\r\nDuplicate VINs =1");
    EXPECT_EQ(formkit::TextImportDuplicatesText(*k1098CDescription.files.textImport, 10, 3),
              "Records Imported = 7\r\nDuplicate VINs =3");
    EXPECT_EQ(k1098CDescription.files.textImport->duplicatesTitle, "VINs Suppressed");
}

// ---- Reading a payee record back

// A payee record of payment year `year` with `fields` at their 1-based
// positions of the Publication 1220 layout of Form 1098-C: 546 arm's
// length, 547 not transferred before improvements, 548 to a needy
// individual, 549-552 year, 553-565 make, 566-587 model, 588-612 VIN,
// 613-651 description of improvements, 652-659 date of contribution, 660
// goods or services ("1" yes, "2" no), 661 intangible religious benefits,
// 662 deduction limited to $500, 663-669 odometer, 723-730 date of sale,
// 731-746 goods and services; amount code k at 55 + 12 (k - 1).
std::string Payee(const std::string& year, const std::vector<std::pair<int, std::string>>& fields) {
    // Starts as blanks over the full record length, so a field the test does not set reads as
    // blank.
    std::string record(formkit::kRirideRecordLength, ' ');
    record[0] = 'B';
    // Offsets in the string start at 0: offset 1 is position 2 and offset 287 is position 288. The
    // year must have four characters, or everything behind it would shift.
    record.replace(1, 4, year);
    record.replace(10, 1, "2");
    record.replace(11, 9, "412345678");
    record.replace(287, 8, "JANE DOE");
    // Replaces as many characters as the text has, which keeps the later positions in place. The
    // text must not be longer than its field, or it would run into the next one.
    for (const auto& [at, text] : fields) record.replace(static_cast<std::size_t>(at - 1), text.size(), text);
    return record;
}

// An empty optional means the reader did not report the field at all, which differs from a field
// reported with empty text. The three functions below keep the same distinction.
std::optional<std::string> TextOf(const formkit::RiridePayee& payee, std::string_view field) {
    for (const auto& text : payee.Texts)
        if (text.Field == field) return text.Value;
    return std::nullopt;
}
std::optional<bool> FlagOf(const formkit::RiridePayee& payee, std::string_view field) {
    for (const auto& flag : payee.Flags)
        if (flag.Field == field) return flag.Set;
    return std::nullopt;
}
std::optional<double> DateOf(const formkit::RiridePayee& payee, std::string_view field) {
    for (const auto& date : payee.Dates)
        if (date.Field == field) return date.Value;
    return std::nullopt;
}
// The stored value is in ten-thousandths; dividing by 100 gives cents, the unit of the amounts in
// the record.
std::optional<int64_t> CentsOf(const formkit::RiridePayee& payee, std::string_view field) {
    for (const auto& amount : payee.Amounts)
        if (amount.Field == field) return amount.Value.Scaled() / 100;
    return std::nullopt;
}

TEST(F1098cRiride, TheVehicleComesBackWhateverTheAmountsAndTheAmountsOnlyOfRecentYears) {
    // Padded to the full 25 characters of its field. The number is expected back with these
    // blanks, whereas the make and the goods and services text come back trimmed.
    const std::string vin = "1XYZA12345B678901        ";
    // Fills all 39 characters of its field, so a start or length that is off by one would lose or
    // add a character.
    const std::string improvements = "NEW ENGINE AND TRANSMISSION FITTED 2024";
    // The amounts stand at 55 + 12 x 3 = 91 for code 4 and 55 + 12 x 5 = 115 for code 6, in cents:
    // 000000250000 is 2,500.00.
    const std::vector<std::pair<int, std::string>> fields = {
        {91, "000000250000"}, {115, "000000001500"}, {546, "1"}, {547, " "}, {548, "1"},
        {549, "2019"}, {553, "KESTREL      "}, {566, "LX"}, {588, vin}, {613, improvements},
        {652, "20240110"}, {660, "2"}, {661, "1"}, {662, "1"}, {663, "0000987"}, {723, "20240315"},
        {731, "MEALS AND A HAT "}};
    // Taken from the program's tax year, so the two cases that use it remain current when that
    // year moves on.
    const std::string thisYear(quillory::kTaxYear);
    const struct {
        const char* name;
        std::string year;
        bool amounts;
        // Empty means that the amount must be missing from the payee altogether, not reported as
        // zero.
        std::optional<int64_t> box4c, box6b;
    } cases[] = {
        {"with amounts", thisYear, true, 250000, 1500},
        {"without amounts", thisYear, false, std::nullopt, std::nullopt},
        {"an old record's amounts", "2021", true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same fields are read in all three cases. Just the year and the request for amounts
        // change, so the vehicle checks below must hold each time.
        const formkit::RiridePayee payee = formkit::ReadRiridePayee(Payee(c.year, fields), k1098CDescription, c.amounts);
        EXPECT_EQ(FlagOf(payee, "Box4a"), true);
        // Position 547 is blank, and a blank mark is reported as a flag that is not set instead of
        // being left out.
        EXPECT_EQ(FlagOf(payee, "Box5a"), false);
        EXPECT_EQ(FlagOf(payee, "Box5b"), true);
        EXPECT_EQ(TextOf(payee, "Box2b"), "2019");
        EXPECT_EQ(TextOf(payee, "Box2c"), "KESTREL");
        EXPECT_EQ(TextOf(payee, "Box2d"), "LX");
        EXPECT_EQ(TextOf(payee, "Box3"), vin);
        EXPECT_EQ(TextOf(payee, "Box5c"), improvements);
        EXPECT_EQ(DateOf(payee, "Box1"), platform::EncodeDate(2024, 1, 10));
        // Position 660 holds "2", which means no; a reader that took any mark as yes would fail
        // here.
        EXPECT_EQ(FlagOf(payee, "Box6a"), false);
        EXPECT_EQ(FlagOf(payee, "Box6c"), true);
        EXPECT_EQ(FlagOf(payee, "Box7"), true);
        EXPECT_EQ(TextOf(payee, "Box2a"), "0000987");
        EXPECT_EQ(DateOf(payee, "Box4b"), platform::EncodeDate(2024, 3, 15));
        EXPECT_EQ(TextOf(payee, "Box6cDesc"), "MEALS AND A HAT");
        EXPECT_EQ(CentsOf(payee, "Box4c"), c.box4c);
        EXPECT_EQ(CentsOf(payee, "Box6b"), c.box6b);
        // No field of the record feeds the account, so the reader must not report one.
        EXPECT_FALSE(TextOf(payee, "Account").has_value());
    }
    // Box 6a: "1" yes; "2" and blank no.
    for (const auto& [written, set] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"2", false}, {" ", false}})
        EXPECT_EQ(FlagOf(formkit::ReadRiridePayee(Payee(thisYear, {{660, written}}), k1098CDescription, false), "Box6a"),
                  set)
            << written;
}

// ---- The control report's period line

TEST(F1098cControlReport, ThePeriodLineNamesTheSalesFirst) {
    // Each period comes as finished text and is empty when no limit was chosen. An empty one is
    // left out together with its word, and two empty ones give "Complete Listing". The two are not
    // merged even when they are the same day.
    const struct {
        const char* contribution;
        const char* sale;
        const char* line;
    } cases[] = {
        {"", "", "Complete Listing"},
        {"", "03/01/2024 - 03/31/2024", "Sales 03/01/2024 - 03/31/2024"},
        {"From 01/01/2024", "", "Contributions From 01/01/2024"},
        {"01/01/2024 - 12/31/2024", "To 06/30/2024", "Sales To 06/30/2024, Contributions 01/01/2024 - 12/31/2024"},
        {"01/15/2024", "01/15/2024", "Sales 01/15/2024, Contributions 01/15/2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrptT98C::PeriodLine(c.contribution, c.sale), c.line);
    EXPECT_EQ(TrptT98C::CheckMark(true), "[X]");
    EXPECT_EQ(TrptT98C::CheckMark(false), "[ ]");
}

TEST(F1098cRollForward, TheVehicleIsCarriedOnlyWhileTheYearIsNotInitializedAndTheAccountNever) {
    const struct {
        // Passed on as ZeroNumerics below, the option that decides whether the vehicle and its
        // amounts go into the new year.
        bool initialize;
        bool vehicle;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialize);
        const std::vector<std::string> fields = formkit::RollForwardCarriedFields(
            k1098CDescription, {.ExcludeVoids = true, .ZeroNumerics = c.initialize, .EraseNotes = false, .Other = false});
        // Searches the list of column names the roll forward would copy; a name that is absent
        // means the column starts blank.
        const auto carried = [&fields](std::string_view field) {
            return std::find(fields.begin(), fields.end(), field) != fields.end();
        };
        EXPECT_FALSE(carried("Account"));
        // Belongs to the donor and not to the vehicle, so it is carried with either choice, as is
        // the e-mail address.
        EXPECT_TRUE(carried("DeliveryPoint"));
        EXPECT_TRUE(carried("Email"));
        for (const char* field : {"Box1", "Box2a", "Box3", "Box4c", "Box6cDesc", "Box7", "CorrectedG", "Printed"})
            EXPECT_EQ(carried(field), c.vehicle) << field;
        // The search above cannot see a name listed twice, so the count makes sure that "Printed"
        // appears exactly once when it is carried.
        EXPECT_EQ(std::count(fields.begin(), fields.end(), "Printed"), c.vehicle ? 1 : 0);
    }
    EXPECT_TRUE(k1098CDescription.files.rollForwardDialog.keepNumerics);
}

TEST(F1098cRegister, TheVehicleNumberIndexAndTheDonorNameHaveTheirSubtitles) {
    const formkit::RegisterListingTexts& texts = k1098CDescription.reporting.registerListing;
    // The index name is matched without regard to case, as "ix_vin" shows.
    const std::pair<const char*, const char*> cases[] = {
        {"IX_VIN", "Sorted by Vehicle Identification Number"},
        {"ix_vin", "Sorted by Vehicle Identification Number"},
        {"IX_NAME1", "Sorted by Donor Name"},
        {"IX_TIN", "Sorted by Taxpayer ID"},
    };
    for (const auto& [index, subtitle] : cases) EXPECT_EQ(formkit::Trpt1099Register::SubtitleOf(index, texts), subtitle);
    // This register has the vehicle number where the account column stands, so column and caption
    // must change together.
    EXPECT_EQ(texts.AccountColumn, "Box3");
    EXPECT_EQ(texts.AccountCaption, "Vehicle ID");
}

} // namespace
} // namespace forms::mortgage::testing::f1098c_checks_test

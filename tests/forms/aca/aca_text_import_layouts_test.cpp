// The three text import layouts of the 1095 windows: tables of import lines
// against what the checking pass says of them (the 1095-C employees' 79
// columns, the 1095-B responsible individuals' 39, the covered
// individuals' 22), and the store of lines into the year database's 1095
// tables: the values as kept, the two-digit birth years, rollup by SSN on
// either form (what it changes and what it keeps), and covered
// individuals attached by Import ID whatever its letter case.
#include "forms/aca/aca_text_imports.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "formkit/files/detail_text_import.h"
#include "formkit/files/text_import_layout_check.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "platform/base/format.h"
#include "platform/datetime/date_time.h"
#include "quillory/tax_year.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace forms::aca {
namespace aca_text_import_layouts_test {
namespace {

using Texts = std::vector<std::string>;
using Changes = std::map<size_t, std::string>;

// ---- Lines of each layout: a good line, with some of its fields changed.

// Jane Doe, employee E-1 of ACME, offered 1E for all 12 months at 100.25.
Texts EmployeeFields() {
    Texts fields(79);
    const Changes base = {{0, "E-1"},      {1, "CTL1"},   {2, "EMP1"},   {3, "JANE"},    {4, "Q"},
                          {5, "DOE"},      {7, "doe"},    {8, "412345678"}, {9, "1 MAIN ST"}, {11, "DALLAS"},
                          {12, "tx"},      {13, "75201"}, {14, "1234"},  {21, "45"},     {22, "1"},
                          {23, "X"},       {24, "1E"},    {25, "100.25"}, {26, "2C"},    {27, "7520"},
                          {77, "jane@example.com"}, {78, "ACME"}};
    for (size_t group = 1; group < 13; ++group) fields[25 + 4 * group] = "0";
    for (const auto& [at, text] : base) fields[at] = text;
    return fields;
}

// John Roe, responsible individual R-1, born January 2, 1980, origin b.
Texts ResponsibleFields() {
    Texts fields(39);
    const Changes base = {{0, "R-1"},  {2, "JOHN"}, {4, "ROE"},     {6, "roe"},    {7, "512345678"},
                          {8, "010280"}, {9, "2 ELM"}, {11, "AUSTIN"}, {12, "TX"}, {13, "78701"},
                          {21, "b"},   {22, "spons1"}, {23, "X"},    {37, "john@example.com"}, {38, "ACME"}};
    for (const auto& [at, text] : base) fields[at] = text;
    return fields;
}

// A covered individual of E-1, all 12 months.
Texts CoveredFields() {
    Texts fields(22);
    const Changes base = {{0, "e-1"}, {1, "KIM"}, {3, "DOE"}, {5, "doe"}, {6, "612345678"}, {8, "X"}};
    for (const auto& [at, text] : base) fields[at] = text;
    return fields;
}

// The line of `fields` with `changes`; quoted when a field holds a comma.
std::string LineOf(Texts fields, const Changes& changes = {}) {
    for (const auto& [at, text] : changes) fields.at(at) = text;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool quote = fields[i].find(',') != std::string::npos;
        line += (i == 0 ? "" : ",") + (quote ? "\"" + fields[i] + "\"" : fields[i]);
    }
    return line;
}

// What the checking pass says of `line` as line `number`: "" when it
// passes, "FILE" when it is no import file of the layout, "BOX: " and the
// text of a refusal shown in a box of its own, else the bad-data message.
std::string Outcome(const formkit::TextImportLayout& layout, const std::string& line, uint32_t number = 2) {
    std::vector<std::string> fields;
    datamodel::ParseCsvLine(line, fields);
    try {
        formkit::CheckTextImportLine(layout, fields, number,
                                     formkit::TextImportContext{.TaxYear = quillory::kTaxYearNumber});
        return "";
    } catch (const datamodel::EBadImportFile&) {
        return "FILE";
    } catch (const datamodel::EBadImportData& error) {
        return error.Message();
    } catch (const formkit::ETextImportRefused& refused) {
        return "BOX: " + refused.Message();
    }
}

struct LineCase {
    const char* name;
    std::string line;
    uint32_t number;
    std::string outcome;
};

void ExpectOutcomes(const formkit::TextImportLayout& layout, const std::vector<LineCase>& cases) {
    ASSERT_EQ(formkit::TextImportLayoutFaults(layout), Texts{});
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome(layout, c.line, c.number), c.outcome);
    }
}

TEST(AcaTextImportLayoutTest, EmployeeLinesPassOrMeetTheirMessage) {
    const Texts good = EmployeeFields();
    Texts titles(79, "TITLE");
    titles[8] = "SSN";
    Texts short78 = good;
    short78.pop_back();
    ExpectOutcomes(k1095CTextImport,
                   {
                       {"the good line", LineOf(good), 1, ""},
                       {"78 fields on line 1", LineOf(short78), 1, "FILE"},
                       {"78 fields later", LineOf(short78), 4, "Bad schema"},
                       {"a blank first line", "", 1, "FILE"},
                       {"a blank later line", "", 3, "Bad schema"},
                       {"a line of titles", LineOf(titles), 1, "Invalid Social Security # 000000SSN"},
                       {"no SSN", LineOf(good, {{8, ""}}), 2, "SSN is required"},
                       {"an SSN with dashes", LineOf(good, {{8, "412-34-5678"}}), 2,
                        "Invalid Social Security # 2-34-5678"},
                       {"an SSN with blanks", LineOf(good, {{8, "412 34 5678"}}), 2, ""},
                       {"a short SSN", LineOf(good, {{8, "12345"}}), 2, ""},
                       {"an SSN never issued", LineOf(good, {{8, "123456789"}}), 2,
                        "Invalid Social Security # 123456789"},
                       {"offer code in lower case", LineOf(good, {{24, "1a"}}), 2,
                        "Invalid Offer of Coverage Code: 1a"},
                       {"offer code absent from the list", LineOf(good, {{28, "1I"}}), 2,
                        "Invalid Offer of Coverage Code: 1I"},
                       {"a part of a code: 1", LineOf(good, {{24, "1"}}), 2, "Invalid Offer of Coverage Code: 1"},
                       {"a part of a code: A", LineOf(good, {{24, "A"}}), 2, "Invalid Offer of Coverage Code: A"},
                       {"a part of the list: [", LineOf(good, {{24, "["}}), 2,
                        "Invalid Offer of Coverage Code: ["},
                       {"two codes in one field", LineOf(good, {{24, "1A,1B"}}), 2,
                        "Invalid Offer of Coverage Code: 1A,1B"},
                       {"December's offer 1U", LineOf(good, {{72, "1U"}}), 2, ""},
                       {"an empty contribution for all 12 months", LineOf(good, {{25, ""}}), 2,
                        "Emp. Cost for JTD () is invalid."},
                       {"a contribution that is no number in March", LineOf(good, {{37, "1O.00"}}), 2,
                        "Emp. Cost for MAR (1O.00) is invalid."},
                       {"a contribution with a currency sign", LineOf(good, {{73, "$5"}}), 2,
                        "Emp. Cost for DEC ($5) is invalid."},
                       {"safe harbor in lower case", LineOf(good, {{26, "2c"}}), 2,
                        "Invalid Section 4980H Safe Harbor Code: 2c"},
                       {"safe harbor absent from the list", LineOf(good, {{30, "2I"}}), 2,
                        "Invalid Section 4980H Safe Harbor Code: 2I"},
                       {"a part of a safe harbor code", LineOf(good, {{30, "2"}}), 2,
                        "Invalid Section 4980H Safe Harbor Code: 2"},
                       // Each kind of check runs over all 13 months before the next.
                       {"December's offer before the first cost", LineOf(good, {{25, ""}, {72, "1a"}}), 2,
                        "Invalid Offer of Coverage Code: 1a"},
                       {"December's cost before the first safe harbor", LineOf(good, {{26, "2c"}, {73, "x"}}), 2,
                        "Emp. Cost for DEC (x) is invalid."},
                       {"the SSN before any offer", LineOf(good, {{8, ""}, {24, "1a"}}), 2, "SSN is required"},
                   });
}

TEST(AcaTextImportLayoutTest, ResponsibleIndividualLinesPassOrMeetTheirMessage) {
    const Texts good = ResponsibleFields();
    Texts short38 = good;
    short38.pop_back();
    ExpectOutcomes(k1095BTextImport,
                   {
                       {"the good line", LineOf(good), 1, ""},
                       {"38 fields on line 1", LineOf(short38), 1, "FILE"},
                       {"38 fields later", LineOf(short38), 2, "Bad schema"},
                       {"a blank later line", "", 2, "Bad schema"},
                       {"neither SSN nor birth date", LineOf(good, {{7, ""}, {8, ""}}), 2,
                        "SSN or Date of Birth required"},
                       {"a birth date alone", LineOf(good, {{7, ""}}), 2, ""},
                       {"an SSN alone", LineOf(good, {{8, ""}}), 2, ""},
                       {"an SSN with dashes", LineOf(good, {{7, "512-34-5678"}}), 2,
                        "Invalid Social Security # 2-34-5678"},
                       {"eight-digit birth date", LineOf(good, {{8, "01021980"}}), 2, ""},
                       {"a slashed birth date", LineOf(good, {{8, "1/2/1980"}}), 2, ""},
                       {"February 30 in six digits", LineOf(good, {{8, "023024"}}), 2,
                        "BOX: '02/30/2024' is not a valid date"},
                       {"February 30 in eight digits", LineOf(good, {{8, "02301980"}}), 2,
                        "BOX: '02/30/1980' is not a valid date"},
                       {"February 30 as text", LineOf(good, {{8, "2/30/1980"}}), 2,
                        "BOX: '2/30/1980' is not a valid date"},
                       {"no origin", LineOf(good, {{21, ""}}), 2, "Invalid Origin of Health Coverage: "},
                       {"origin H", LineOf(good, {{21, "H"}}), 2, "Invalid Origin of Health Coverage: H"},
                       {"origin G", LineOf(good, {{21, "G"}}), 2, ""},
                       {"two origins", LineOf(good, {{21, "AB"}}), 2, "Invalid Origin of Health Coverage: AB"},
                       {"a sponsor ID of nine characters", LineOf(good, {{22, "ABCDEFGHI"}}), 7,
                        "Sponsor ID \"ABCDEFGHI\" on record 7 exceeds 8 characters"},
                       {"a sponsor ID of eight characters", LineOf(good, {{22, "abcdefgh"}}), 2, ""},
                       {"a sponsor ID with a dash", LineOf(good, {{22, "ab-1"}}), 3,
                        "BOX: Sponsor ID \"AB-1\" on record 3 contains unacceptable characters."},
                       {"a sponsor ID with an inner blank", LineOf(good, {{22, "AB 1"}}), 3,
                        "BOX: Sponsor ID \"AB 1\" on record 3 contains unacceptable characters."},
                       {"no sponsor ID", LineOf(good, {{22, ""}}), 2, ""},
                   });
}

TEST(AcaTextImportLayoutTest, CoveredIndividualLinesPassOrMeetTheirMessage) {
    const Texts good = CoveredFields();
    Texts short21 = good;
    short21.pop_back();
    for (const formkit::TextImportLayout* layout : {&k1095BCoveredIndividualsImport, &k1095CCoveredIndividualsImport})
        ExpectOutcomes(*layout,
                       {
                           {"the good line", LineOf(good), 1, ""},
                           {"21 fields on line 1", LineOf(short21), 1, "FILE"},
                           {"a blank first line", "", 1, "FILE"},
                           {"a blank later line", "", 5, "Bad schema"},
                           {"no month", LineOf(good, {{8, ""}}), 2, "Months of Coverage not specified"},
                           {"a month in lower case only", LineOf(good, {{8, ""}, {12, "x"}}), 2,
                            "Months of Coverage not specified"},
                           {"December alone", LineOf(good, {{8, ""}, {20, "X"}}), 2, ""},
                           {"neither SSN nor birth date", LineOf(good, {{6, ""}}), 2, "SSN or Date of Birth required"},
                           {"a birth date alone", LineOf(good, {{6, ""}, {7, "07042015"}}), 2, ""},
                           {"a bad SSN", LineOf(good, {{6, "61234567A"}}), 2, "Invalid Social Security # 61234567A"},
                           {"no Import ID still passes the check", LineOf(good, {{0, ""}}), 2, ""},
                           {"February 30", LineOf(good, {{7, "023015"}}), 2, "BOX: '02/30/2015' is not a valid date"},
                       });
}

// ---- The store into the year database's tables.

class AcaTextImportStoreTest : public datamodel::testing::YearDatabaseTest {
protected:
    zod::TZODTable& AcaTable(const std::string& prefix) {
        const datamodel::TableSchema* schema = datamodel::FindTableSchema(prefix);
        EXPECT_NE(schema, nullptr) << prefix;
        EXPECT_TRUE(datamodel::CreateTableFromSchema(*schema, DatabaseName(), "ACME"));
        zod::TZODTable& table = Table(prefix + "ACME");
        table.Open();
        return table;
    }
    std::string File(const Texts& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File("IMPORT" + std::to_string(++files_) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        return file;
    }
    // A field's value as text: a date as YYYY-MM-DD, an amount in
    // ten-thousandths.
    static std::string Value(const platform::TField& field) {
        if (field.IsNull()) return "";
        if (field.DataType() == platform::ftCurrency) return std::to_string(field.AsCurrency());
        if (field.DataType() != platform::ftDate) return field.AsString();
        int year = 0;
        int month = 0;
        int day = 0;
        platform::DecodeDate(field.AsDateTime(), year, month, day);
        return platform::Format("%.4d-%.2d-%.2d", year, month, day);
    }
    static Texts Rows(zod::TZODTable& table, const Texts& fields) {
        Texts rows;
        table.SetIndexName("");
        for (table.First(); !table.Eof(); table.Next()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i)
                row += (i == 0 ? "" : "|") + Value(table.FieldByName(fields[i]));
            rows.push_back(row);
        }
        return rows;
    }
    static void Store(zod::TZODTable& table, const std::map<std::string, std::string>& values) {
        table.Insert();
        for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
        table.Post();
    }

    int files_ = 0;
};

TEST_F(AcaTextImportStoreTest, AnEmployeeLineKeepsItsValuesAsTheColumnsSay) {
    zod::TZODTable& employees = AcaTable("T5CM");
    const std::string file = File({LineOf(EmployeeFields()),
                                   LineOf(EmployeeFields(), {{8, "12345"}, {22, ""}, {24, ""}, {25, "0"}, {77, ""}})});
    EXPECT_EQ(formkit::ImportTextReturns(file, employees, k1095CTextImport, {}, {}),
              (formkit::TextImportCounts{.Inserted = 2}));
    EXPECT_EQ(Rows(employees, {"ImportID", "TINType", "TIN", "NameControl", "State", "PlanStart", "SelfInsured",
                               "JTDC", "JTDP", "JTDH", "JTDZ", "JanC", "JanP", "Email"}),
              (Texts{"E-1|SSN|412345678|DOE|TX|01|True|1E|1002500|2C|07520|||jane@example.com",
                     "E-1|SSN|000012345|DOE|TX||True|||2C|07520|||"}));
}

TEST_F(AcaTextImportStoreTest, EmployeeRollupBySsnChangesTheOffersAndTheEmailOnly) {
    zod::TZODTable& employees = AcaTable("T5CM");
    Store(employees, {{"TIN", "412345678"}, {"LastName", "OLD"}, {"Street", "OLD ST"}, {"JTDC", "1A"},
                      {"JTDP", "50"}, {"Email", "old@example.com"}, {"PlanStart", "03"}});
    const std::string line = LineOf(EmployeeFields(), {{5, "NEW"}, {9, "NEW ST"}, {24, "1B"}, {25, "0"}, {22, ""}});
    formkit::TextImportOptions rollup;
    rollup.Rollup = true;
    EXPECT_EQ(formkit::ImportTextReturns(File({line, LineOf(EmployeeFields(), {{8, "999888777"}})}), employees,
                                         k1095CTextImport, rollup, {}),
              (formkit::TextImportCounts{.Inserted = 1, .RolledUp = 1}));
    EXPECT_EQ(Rows(employees, {"TIN", "LastName", "Street", "PlanStart", "JTDC", "JTDP", "JTDH", "Email"}),
              (Texts{"412345678|OLD|OLD ST|03|1B|500000|2C|jane@example.com",
                     "999888777|DOE|1 MAIN ST|01|1E|1002500|2C|jane@example.com"}));
}

TEST_F(AcaTextImportStoreTest, BirthDatesOfTwoYearDigitsTurnAtTheTaxYear) {
    zod::TZODTable& persons = AcaTable("T5BM");
    const std::string thisYear = std::string(quillory::kTaxYear).substr(2);
    const std::string nextYear = std::to_string(quillory::kTaxYearNumber + 1).substr(2);
    const Texts lines = {LineOf(ResponsibleFields(), {{8, "0102" + thisYear}}),
                         LineOf(ResponsibleFields(), {{8, "0102" + nextYear}}),
                         LineOf(ResponsibleFields(), {{8, "01022099"}}),
                         LineOf(ResponsibleFields(), {{8, "7/4/1976"}}),
                         LineOf(ResponsibleFields(), {{7, "", }, {8, "010280"}})};
    EXPECT_EQ(formkit::ImportTextReturns(File(lines), persons, k1095BTextImport, {}, {}).Inserted, 5);
    const std::string next = std::to_string(quillory::kTaxYearNumber + 1 - 100);
    EXPECT_EQ(Rows(persons, {"BirthDate", "TIN", "OriginOfPolicy", "SponsorID"}),
              (Texts{std::string(quillory::kTaxYear) + "-01-02|512345678|B|SPONS1",
                     next + "-01-02|512345678|B|SPONS1", "2099-01-02|512345678|B|SPONS1",
                     "1976-07-04|512345678|B|SPONS1", "1980-01-02||B|SPONS1"}));
}

TEST_F(AcaTextImportStoreTest, ResponsibleIndividualRollupCanClearTheMonths) {
    zod::TZODTable& persons = AcaTable("T5BM");
    Store(persons, {{"TIN", "512345678"}, {"LastName", "KEPT"}, {"Jan", "True"}, {"Feb", "True"},
                    {"OriginOfPolicy", "A"}, {"SponsorID", "OLD"}});
    const Texts lines = {LineOf(ResponsibleFields(), {{4, "NEW"}, {21, "c"}, {22, "new1"}, {23, ""}}),
                         LineOf(ResponsibleFields(), {{7, ""}, {23, ""}, {24, "X"}})};
    formkit::TextImportOptions rollup;
    rollup.Rollup = true;
    EXPECT_EQ(formkit::ImportTextReturns(File(lines), persons, k1095BTextImport, rollup, {}),
              (formkit::TextImportCounts{.Inserted = 1, .RolledUp = 1}));
    EXPECT_EQ(Rows(persons, {"TIN", "LastName", "OriginOfPolicy", "SponsorID", "JTD", "Jan", "Feb"}),
              (Texts{"512345678|KEPT|C|NEW1|False|False|False", "|ROE|B|SPONS1|False|True|False"}));
}

TEST_F(AcaTextImportStoreTest, CoveredIndividualsJoinTheirReturnWhateverTheCaseOfItsImportId) {
    zod::TZODTable& employees = AcaTable("T5CM");
    Store(employees, {{"ImportID", "E-1"}, {"RGuid", "{G1}"}});
    Store(employees, {{"ImportID", "E-2"}, {"RGuid", "{G2}"}});
    zod::TZODTable& covered = AcaTable("T5CD");
    Texts unattached;
    formkit::TextImportHooks hooks;
    hooks.Unattached = [&unattached](std::string_view key, const std::vector<std::string>& fields) {
        unattached.push_back(formkit::DetailImportWarning(k1095CCoveredIndividualsImport, key, fields, "ACME"));
    };
    const Texts lines = {LineOf(CoveredFields()), LineOf(CoveredFields(), {{0, "E-2"}, {1, "LEE"}, {7, "050523"}}),
                         LineOf(CoveredFields(), {{0, "E-9"}}), LineOf(CoveredFields(), {{0, ""}, {1, "NOID"}})};
    EXPECT_EQ(formkit::ImportTextDetails(File(lines), employees, covered, k1095CCoveredIndividualsImport, {}, hooks),
              (formkit::TextImportCounts{.Inserted = 2, .Unattached = 2}));
    EXPECT_EQ(unattached, (Texts{"An Employee with Import ID \"E-9\" was not found on client \"ACME\"",
                                 "An Import ID was not specified for DOE, NOID"}));
    EXPECT_EQ(Rows(covered, {"RGuid", "ImportID", "FirstName", "TINType", "TIN", "BirthDate", "JTD"}),
              (Texts{"{G1}|e-1|KIM|SSN|612345678||True", "{G2}|E-2|LEE|SSN|612345678|2023-05-05|True"}));
}

} // namespace
} // namespace aca_text_import_layouts_test
} // namespace forms::aca

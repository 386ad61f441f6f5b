// The 5498, 5498-ESA and 5498-SA returns entering and leaving the database:
// text lines imported into each form's table give the fields of their
// columns (amounts added, an RMD date of six or eight digits, a year and
// codes, box 6's flags), with roll-up two lines of one TIN one return; a
// roll forward with "Initialize for a new calendar year." brings the
// participant without amounts, flags or RMD date, and without it the
// boxes too; every list of each description names fields of its table.
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/return_export.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_pass.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace formkit {
namespace f5498_exchange_test {
namespace {

using forms::retirement::k5498Description;
using forms::retirement::k5498EsaDescription;
using forms::retirement::k5498SaDescription;
using Texts = std::vector<std::string>;

// Gives each test the three forms' tables in a year database, for two clients. C001 takes the
// imported lines and serves as the prior side of a roll forward; C002 is the side it is brought
// into.
class F5498ExchangeTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base class sets up first, because the tables are created in the database it provides.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* client : {"C001", "C002"}) {
            datamodel::CreateT00LTable(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT00VTable(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT00KTable(datamodel::kCurrentYearDatabaseName, client);
        }
    }
    // Imports `lines` of `form` into `table` of client C001, rolled up by
    // TIN when `rollup`.
    zod::TZODTable& Import(const FormDescription& form, const char* table, const Texts& lines, bool rollup = false) {
        // Writes the lines to a text file, runs the form's own import description over it and
        // returns the table still open on its first record, so a test can read fields at once.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        // The import calls this for a new row; it supplies the client's code as the row's Id.
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        // California is in the combined federal/state program, Texas is not.
        hooks.IsCfspState = [](std::string_view code) { return code == "CA"; };
        TextImportOptions options;
        options.Rollup = rollup;
        ImportTextReturns(file, target, *form.files.textImport, options, hooks);
        // The import leaves the cursor wherever it finished, so the table is moved back to its
        // start for the caller.
        target.First();
        return target;
    }
};

// A line of the 5498 layout: Jane, then the 1-based `columns` over zeros.
std::string Line(std::size_t count, const std::vector<std::size_t>& amounts,
                 const std::vector<std::pair<std::size_t, std::string>>& columns) {
    // Columns start empty, then amounts get "0", then Jane's details and the client code in the
    // last column go in, and the caller's texts come last. That order lets a test override Jane
    // herself, as {12, ""} does to blank her TIN.
    Texts fields(count);
    for (const std::size_t amount : amounts) fields[amount - 1] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[4] = "SACRAMENTO";
    fields[5] = "CA";
    fields[6] = "958141234";
    fields[10] = "SSN";
    fields[11] = "412345678";
    fields[count - 1] = "C001";
    for (const auto& [column, text] : columns) fields[column - 1] = text;
    std::string line;
    // Fields are joined with bare commas and no quoting, so a text containing a comma would shift
    // the columns after it.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}
// The 1-based amount columns of the 41-column 5498 line. The gaps between them are flags, dates,
// years and codes, which stay empty unless a test fills them.
const std::vector<std::size_t> k5498Amounts = {16, 17, 18, 19, 20, 21, 26, 27, 28, 31, 32, 35, 37};

TEST_F(F5498ExchangeTest, ImportedLinesGiveTheFieldsOfTheirColumns) {
    // The first line fills most kinds of column. The second covers the exceptions: no TIN with
    // type "N/A", a state outside the combined program, an eight-digit date and an empty year.
    zod::TZODTable& l = Import(k5498Description, "T00LC001",
                               {Line(41, k5498Amounts,
                                     {{15, "CA"}, {16, "6000.00"}, {20, "45000.50"}, {21, "12.00"}, {22, "X"},
                                      {25, "X"}, {29, "X"}, {30, "040125"}, {31, "1200.00"}, {32, "500.00"},
                                      {33, "2024"}, {34, "PO"}, {36, "QR"}, {37, "700.00"}, {38, "BK"},
                                      {40, "JANE@EXAMPLE.COM"}}),
                                Line(41, k5498Amounts, {{11, "N/A"}, {12, ""}, {15, "TX"}, {30, "12312025"}, {33, ""}})});
    ASSERT_EQ(l.RecordCount(), 2);
    const struct {
        const char* field;
        std::string text;
    } jane[] = {{"CFSP", "CA"},      {"Zip", "95814"},  {"ZipExt", "1234"},    {"Box13b", "2024"},
                {"Box13c", "PO"},    {"Box14b", "QR"},  {"Box15b", "BK"},      {"Email", "JANE@EXAMPLE.COM"},
                {"TINType", "SSN"},  {"TIN", "412345678"}};
    // The nine-digit "958141234" is split into Zip "95814" and ZipExt "1234".
    for (const auto& f : jane) EXPECT_EQ(l.FieldByName(f.field).AsString(), f.text) << f.field;
    // AsCurrency counts ten-thousandths: 6000.00 is 60000000, and 45000.50 is 450005000.
    EXPECT_EQ(l.FieldByName("IRA").AsCurrency(), 60000000);
    EXPECT_EQ(l.FieldByName("FairMarket").AsCurrency(), 450005000);
    EXPECT_EQ(l.FieldByName("Box15a").AsCurrency(), 7000000);
    EXPECT_TRUE(l.FieldByName("IRAInd").AsBoolean());
    // Its column was left empty, between others holding "X", so a flag read from a neighbouring
    // column would show here.
    EXPECT_FALSE(l.FieldByName("SEPInd").AsBoolean());
    EXPECT_TRUE(l.FieldByName("RothIRAInd").AsBoolean());
    EXPECT_TRUE(l.FieldByName("RMDInd").AsBoolean());
    // Six digits are read as MMDDYY, so "040125" is 1 April 2025; the second line's "12312025" is
    // MMDDYYYY.
    EXPECT_EQ(l.FieldByName("Box12a").AsDateTime(), platform::EncodeDate(2025, 4, 1));
    // The line supplies no text for Summary or Mag, yet an imported return must have both set.
    EXPECT_TRUE(l.FieldByName("Summary").AsBoolean());
    EXPECT_TRUE(l.FieldByName("Mag").AsBoolean());
    l.Next();
    EXPECT_EQ(l.FieldByName("TINType").AsString(), "N/A");
    EXPECT_EQ(l.FieldByName("TIN").AsString(), "");
    EXPECT_EQ(l.FieldByName("Box12a").AsDateTime(), platform::EncodeDate(2025, 12, 31));
    EXPECT_EQ(l.FieldByName("Box13b").AsString(), "");
    // "TX" was in the line, but the IsCfspState hook accepts only "CA", so the state is dropped
    // and not stored.
    EXPECT_EQ(l.FieldByName("CFSP").AsString(), "");

    zod::TZODTable& v = Import(k5498EsaDescription, "T00VC001", {Line(19, {15, 16}, {{15, "2000.00"}, {16, "150.25"}})});
    ASSERT_EQ(v.RecordCount(), 1);
    EXPECT_EQ(v.FieldByName("Box1").AsCurrency(), 20000000);
    EXPECT_EQ(v.FieldByName("Box2").AsCurrency(), 1502500);

    // "X" stands in columns 20 and 22 but not 21, so the HSA and MSA flags are set and the Archer
    // flag between them stays clear.
    zod::TZODTable& k = Import(k5498SaDescription, "T00KC001",
                               {Line(25, {15, 16, 17, 18, 19}, {{15, "3850.00"}, {19, "9.99"}, {20, "X"}, {22, "X"}})});
    ASSERT_EQ(k.RecordCount(), 1);
    EXPECT_EQ(k.FieldByName("Box1").AsCurrency(), 38500000);
    EXPECT_EQ(k.FieldByName("Box5").AsCurrency(), 99900);
    EXPECT_TRUE(k.FieldByName("Box6HSA").AsBoolean());
    EXPECT_FALSE(k.FieldByName("Box6Archer").AsBoolean());
    EXPECT_TRUE(k.FieldByName("Box6MSA").AsBoolean());
}

// Both lines carry Jane's default TIN, which is what brings them together. 100.00 + 250.50 =
// 350.50 is stored as 3505000, and 5.00 + 1.00 = 6.00 as 60000.
TEST_F(F5498ExchangeTest, RolledUpLinesOfOneTinAddTheirAmounts) {
    zod::TZODTable& l = Import(k5498Description, "T00LC001",
                               {Line(41, k5498Amounts, {{16, "100.00"}, {32, "5.00"}, {33, "2023"}}),
                                Line(41, k5498Amounts, {{16, "250.50"}, {32, "1.00"}, {33, "2023"}})},
                               true);
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("IRA").AsCurrency(), 3505000);
    EXPECT_EQ(l.FieldByName("Box13a").AsCurrency(), 60000);
}

// Runs the same roll forward twice, with and without initializing. The participant's name and TIN
// must arrive both times; amounts, flags, the date and the year depend on the choice.
TEST_F(F5498ExchangeTest, RollForwardInitializedBringsTheParticipantWithoutAmountsFlagsOrRmdDate) {
    for (const bool initialize : {true, false}) {
        SCOPED_TRACE(initialize);
        zod::TZODTable& prior = Table("T00LC001");
        zod::TZODTable& target = Table("T00LC002");
        // Both tables are emptied on each pass. The second pass would otherwise find the first
        // one's rows and could not expect exactly one imported return.
        for (zod::TZODTable* table : {&prior, &target}) {
            table->Open();
            while (!table->IsEmpty()) {
                table->First();
                table->Delete();
            }
        }
        prior.Append();
        prior.FieldByName("Id").SetAsString("C001");
        prior.FieldByName("TINType").SetAsString("SSN");
        prior.FieldByName("TIN").SetAsString("412345678");
        prior.FieldByName("Name1").SetAsString("JANE DOE");
        prior.FieldByName("Street").SetAsString("1 MAIN ST");
        prior.FieldByName("IRA").SetAsCurrency(60000000);
        prior.FieldByName("IRAInd").SetAsBoolean(true);
        prior.FieldByName("RMDInd").SetAsBoolean(true);
        prior.FieldByName("Box12a").SetAsDateTime(platform::EncodeDate(2024, 4, 1));
        prior.FieldByName("Box13b").SetAsString("2023");
        prior.FieldByName("Printed").SetAsBoolean(true);
        prior.Post();
        RollForwardChoices choices;
        // The one setting that differs between the two passes; the expectations below follow it
        // through `initialize`.
        choices.ZeroNumerics = initialize;
        RollForwardHooks hooks;
        // Gives the new row its starting values. When initializing, the checked flags, amount and
        // date must still have these values at the end; otherwise the prior return's values have
        // to replace them.
        hooks.OnNewRecord = [](platform::TDataSet& row) {
            row.FieldByName("Id").SetAsString("C002");
            for (const char* flag : {"IRAInd", "SEPInd", "SIMPLEInd", "RothIRAInd", "RMDInd", "Printed"})
                row.FieldByName(flag).SetAsBoolean(false);
            row.FieldByName("IRA").SetAsCurrency(0);
            row.FieldByName("Box12a").SetAsDateTime(0);
        };
        const RollForwardCounts counts = RollForwardReturns(prior, target, k5498Description, choices, hooks);
        EXPECT_EQ(counts.Imported, 1);
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_EQ(target.FieldByName("TIN").AsString(), "412345678");
        EXPECT_EQ(target.FieldByName("IRA").AsCurrency(), initialize ? 0 : 60000000);
        EXPECT_EQ(target.FieldByName("IRAInd").AsBoolean(), !initialize);
        EXPECT_EQ(target.FieldByName("RMDInd").AsBoolean(), !initialize);
        EXPECT_EQ(target.FieldByName("Printed").AsBoolean(), !initialize);
        EXPECT_EQ(target.FieldByName("Box12a").AsDateTime(), initialize ? 0 : platform::EncodeDate(2024, 4, 1));
        // The year is stored as text, yet initializing has to clear it along with the numbers.
        EXPECT_EQ(target.FieldByName("Box13b").AsString(), initialize ? "" : "2023");
        // Both tables are closed because the next pass opens them again.
        target.Close();
        prior.Close();
    }
}

// Descriptions refer to fields by name, which the compiler cannot check against the tables. A
// misspelt or renamed field is caught here, before an export, import or e-file run asks for it.
TEST_F(F5498ExchangeTest, EveryListNamesFieldsOfItsTable) {
    const struct {
        const FormDescription& form;
        const char* table;
    } cases[] = {{k5498Description, "T00LC001"}, {k5498EsaDescription, "T00VC001"}, {k5498SaDescription, "T00KC001"}};
    // Names the lists may use without a field of that name in the table; they are skipped in the
    // lookup.
    const std::set<std::string_view> calculated = {"TaxpayerID"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        zod::TZODTable& returns = Table(c.table);
        returns.Open();
        // These lists share one form, plain field names, so one loop serves them; the structured
        // lists below need their own.
        for (const auto& list :
             {c.form.files.printAndMailColumns, c.form.files.exportAvailable, c.form.totals.summedAmounts,
              c.form.totals.reported1096, c.form.files.backupColumns, c.form.files.rollForward.amounts})
            for (const std::string_view name : list) {
                if (calculated.contains(name)) continue;
                EXPECT_NE(returns.FindField(name), nullptr) << name;
            }
        for (const FireAmount& amount : c.form.efile.fireAmounts) EXPECT_NE(returns.FindField(amount.field), nullptr);
        // One e-file field may draw on several columns, and an empty name marks a place that is
        // not used.
        for (const FireField& field : c.form.efile.fireFields)
            for (const std::string_view name : field.columns)
                if (!name.empty()) {
                    EXPECT_NE(returns.FindField(name), nullptr) << name;
                }
        // A column of the text layout may have no field of its own; its empty name is passed over,
        // as is that of a box without a field.
        for (const TextImportColumn& column : c.form.files.textImport->columns)
            if (!column.field.empty()) {
                EXPECT_NE(returns.FindField(column.field), nullptr) << column.field;
            }
        for (const Box& box : c.form.boxes)
            if (!box.field.empty()) {
                EXPECT_NE(returns.FindField(box.field), nullptr) << box.field;
            }
        returns.Close();
    }
}

} // namespace
} // namespace f5498_exchange_test
} // namespace formkit

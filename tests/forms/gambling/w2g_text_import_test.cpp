// The W-2G text import's pass over a year database's W-2G table: with the
// rollup, two lines of one TIN make one return holding the sum of their
// winnings and withholding and the type, date and identification of the
// first line; 010124 is stored as 01/01/2024; an empty amount column stops
// the import. The roll forward: last year's amounts and date won kept by
// default, zero amounts and 01/01/2024 with "Initialize for a new calendar
// year.".
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_pass.h"
#include "forms/gambling/gambling_descriptions.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit {
namespace w2g_text_import_test {
namespace {

using forms::gambling::kW2gDescription;

// A line: JANE DOE (TIN `tin`) of client C001, the type `type`, the date
// won `won`, box 1 `winnings`, box 4 `withheld`, box 11 `firstId`, box 15
// `stateTax`.
std::string Line(const std::string& tin, const std::string& type, const std::string& won,
                 const std::string& winnings, const std::string& withheld, const std::string& firstId,
                 const std::string& stateTax = "0") {
    // Columns are counted from 0 and there are 32 of them; one not set below stays empty but still
    // takes its place between the commas, so box 1 stays at 13 and the client at 31.
    std::vector<std::string> fields(32);
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[4] = "ALBANY";
    fields[5] = "NY";
    fields[6] = "12207";
    fields[9] = "SSN";
    fields[10] = tin;
    fields[13] = winnings;
    fields[14] = withheld;
    fields[15] = type;
    fields[16] = "0";
    fields[17] = won;
    fields[19] = "0";
    fields[22] = firstId;
    fields[24] = "NY";
    // These amounts are "0" rather than empty because an empty one would stop the import. Column
    // 26 is left out of the list since `stateTax` fills it.
    for (const std::size_t amount : {25u, 27u, 28u}) fields[amount] = "0";
    fields[26] = stateTax;
    fields[31] = "C001";
    // Values are joined without quotes, so one holding a comma would shift every column after it:
    // pass "1250.00", not "1,250.00".
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

class W2gTextImportTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base class is set up first, then client C001's table is created; `Import` and the roll
    // forward test open it under the joined name T00WC001.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT00WTable(datamodel::kCurrentYearDatabaseName, "C001");
    }
    // Writes the lines to a file, each ended by CR LF, and runs the import pass on it into
    // T00WC001. The table is not emptied here, so a second call in one test works on top of the
    // rows of the first.
    zod::TZODTable& Import(const std::vector<std::string>& lines, bool rollup) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File("W2G.TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table("T00WC001");
        // A test may call `Import` twice, and the table can then be open already.
        if (!target.Active()) target.Open();
        TextImportHooks hooks;
        // Gives a new row the client's id, the same C001 that `Line` puts in its last column.
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        TextImportOptions options;
        options.Rollup = rollup;
        ImportTextReturns(file, target, *kW2gDescription.files.textImport, options, hooks);
        // Callers read fields straight from the returned table, so it is left on its first row.
        target.First();
        return target;
    }
};

// The two lines share a TIN but differ in type, date and identification, so the checks can tell a
// summed field from one kept from the first line.
TEST_F(W2gTextImportTest, TheRollupAddsTheAmountsIntoTheFirstLinesReturn) {
    zod::TZODTable& table = Import({Line("412345678", "5", "010124", "1250.00", "300.00", "DL1", "12.50"),
                                    Line("412345678", "7", "020224", "750.00", "100.00", "DL2", "7.50")},
                                   true);
    ASSERT_EQ(table.RecordCount(), 1);
    // Currency is compared in ten-thousandths: 1250.00 + 750.00 = 2000.00, which is 20000000.
    // Likewise box 15 is 12.50 + 7.50 = 20.00, or 200000.
    EXPECT_EQ(table.FieldByName("Box1").AsCurrency(), 20000000);
    EXPECT_EQ(table.FieldByName("Box4").AsCurrency(), 4000000);
    EXPECT_EQ(table.FieldByName("Box15").AsCurrency(), 200000);
    EXPECT_EQ(table.FieldByName("Box3Type").AsString(), "5");
    EXPECT_EQ(table.FieldByName("Box11").AsString(), "DL1");
    EXPECT_EQ(table.FieldByName("Box2").AsDateTime(), platform::EncodeDate(2024, 1, 1));
}

// Both lines carry the same TIN, so two rows show that without the rollup an equal TIN does not
// merge them. The last import leaves box 1 empty and fills the other amounts, so that column alone
// differs in kind; an exception of whatever type passes.
TEST_F(W2gTextImportTest, WithoutTheRollupEachLineIsAReturnAndAnEmptyAmountStops) {
    zod::TZODTable& table = Import({Line("412345678", "5", "010124", "1250.00", "300.00", "DL1"),
                                    Line("412345678", "7", "020224", "750.00", "100.00", "DL2")},
                                   false);
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_ANY_THROW(Import({Line("512345679", "5", "010124", "", "300.00", "DL3")}, false));
}

// Rolls one 2023 return forward twice into the same table, first with the defaults and then with
// `ZeroNumerics`, and compares the row each run adds.
TEST_F(W2gTextImportTest, TheRollForwardKeepsOrInitializesTheWinnings) {
    datamodel::CreateT00WTable(datamodel::kCurrentYearDatabaseName, "PRIOR");
    zod::TZODTable& prior = Table("T00WPRIOR");
    prior.Open();
    prior.Append();
    prior.FieldByName("Id").SetAsString("C001");
    prior.FieldByName("Name1").SetAsString("JANE DOE");
    prior.FieldByName("TINType").SetAsString("SSN");
    prior.FieldByName("TIN").SetAsString("412345678");
    // Filled so that the empty account expected at the end shows it was dropped, not that it was
    // missing from the start.
    prior.FieldByName("Account").SetAsString("DL1");
    // 1250.00 in ten-thousandths, the figure the first case expects back unchanged.
    prior.FieldByName("Box1").SetAsCurrency(12500000);
    prior.FieldByName("Box2").SetAsDateTime(platform::EncodeDate(2023, 7, 4));
    prior.FieldByName("Box3Type").SetAsString("5");
    prior.FieldByName("Box11").SetAsString("DL1");
    prior.FieldByName("Box13").SetAsString("NY");
    prior.Post();
    // What each run should leave in box 2, box 1 and box 3's type. Initializing also resets the
    // date and empties the type, though neither is an amount.
    const struct {
        const char* name;
        bool initialize;
        double won;
        int64_t winnings;
        const char* type;
    } cases[] = {
        {"the defaults", false, platform::EncodeDate(2023, 7, 4), 12500000, "5"},
        {"a new calendar year", true, platform::EncodeDate(2024, 1, 1), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& target = Table("T00WC001");
        if (!target.Active()) target.Open();
        RollForwardHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        RollForwardReturns(prior, target, kW2gDescription, {.ZeroNumerics = c.initialize}, hooks);
        // The target keeps the row of the earlier case, so the last row is the one this run added.
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_EQ(target.FieldByName("Box2").AsDateTime(), c.won);
        EXPECT_EQ(target.FieldByName("Box1").AsCurrency(), c.winnings);
        EXPECT_EQ(target.FieldByName("Box3Type").AsString(), c.type);
        // The account is never carried.
        EXPECT_EQ(target.FieldByName("Account").AsString(), "");
    }
}

} // namespace
} // namespace w2g_text_import_test
} // namespace formkit

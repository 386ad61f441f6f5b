// The 3921 and 3922 text imports writing into a real year database's
// tables: two lines of one employee give two returns (no rollup), every
// column lands in its field (a fractional share count kept whole), and an
// empty date leaves the field as the new return has it.
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/text_import_pass.h"
#include "forms/stockoption/stock_text_import.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit {
namespace stockoption_import_test {
namespace {

using Texts = std::vector<std::string>;

class StockImportTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT00NTable(datamodel::kCurrentYearDatabaseName, "C001");
        datamodel::CreateT00ZTable(datamodel::kCurrentYearDatabaseName, "C001");
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
    zod::TZODTable& Import(const TextImportLayout& layout, const char* table, const Texts& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        TextImportOptions options;
        options.Rollup = true;
        ImportTextReturns(file, target, layout, options, hooks);
        target.First();
        return target;
    }
};

TEST_F(StockImportTest, TwoLinesOfOneEmployeeGiveTwo3921Returns) {
    zod::TZODTable& returns = Import(
        forms::stockoption::k3921TextImport, "T00NC001",
        {"JANE DOE,,1 MAIN ST,,ALBANY,NY,12207,,,,SSN,412345678,DOE,A1,03/15/2020,06/01/2024,10.00,25.00,12.5,"
         "ZETA CORP,,,EIN 12-3456789,,jane@example.com,C001",
         "JANE DOE,,1 MAIN ST,,ALBANY,NY,12207,,,,SSN,412345678,DOE,A2,,,11.00,26.00,100,,,,,X,,C001"});
    ASSERT_EQ(returns.RecordCount(), 2);
    EXPECT_EQ(returns.FieldByName("Account").AsString(), "A1");
    EXPECT_EQ(returns.FieldByName("OptionGranted").AsDateTime(), platform::EncodeDate(2020, 3, 15));
    EXPECT_EQ(returns.FieldByName("OptionExercised").AsDateTime(), platform::EncodeDate(2024, 6, 1));
    EXPECT_EQ(returns.FieldByName("SharePrice").AsCurrency(), 100000);
    EXPECT_EQ(returns.FieldByName("FMV").AsCurrency(), 250000);
    EXPECT_DOUBLE_EQ(returns.FieldByName("SharesTransferred").AsFloat(), 12.5);
    EXPECT_EQ(returns.FieldByName("Other1").AsString(), "ZETA CORP");
    EXPECT_EQ(returns.FieldByName("Other4").AsString(), "EIN 12-3456789");
    EXPECT_EQ(returns.FieldByName("Email").AsString(), "jane@example.com");
    returns.Next();
    EXPECT_EQ(returns.FieldByName("Account").AsString(), "A2");
    EXPECT_TRUE(returns.FieldByName("OptionExercised").IsNull() ||
                returns.FieldByName("OptionExercised").AsDateTime() == 0);
    EXPECT_DOUBLE_EQ(returns.FieldByName("SharesTransferred").AsFloat(), 100);
    EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
}

TEST_F(StockImportTest, EveryColumnOfA3922LineLandsInItsField) {
    zod::TZODTable& returns = Import(
        forms::stockoption::k3922TextImport, "T00ZC001",
        {"JOHN ROE,,2 ELM ST,,TROY,NY,12180,,,,SSN,512345679,ROE,,01/03/2023,06/28/2024,10.00,12.00,8.50,250.5,"
         "07/01/2024,7.00,,,C001",
         "JOHN ROE,,2 ELM ST,,TROY,NY,12180,,,,SSN,512345679,ROE,,,,1,2,3,4,,5,,,C001"});
    ASSERT_EQ(returns.RecordCount(), 2);
    EXPECT_EQ(returns.FieldByName("FMVG").AsCurrency(), 100000);
    EXPECT_EQ(returns.FieldByName("FMVE").AsCurrency(), 120000);
    EXPECT_EQ(returns.FieldByName("SharePrice").AsCurrency(), 85000);
    EXPECT_EQ(returns.FieldByName("SharePriceDetermined").AsCurrency(), 70000);
    EXPECT_DOUBLE_EQ(returns.FieldByName("SharesTransferred").AsFloat(), 250.5);
    EXPECT_EQ(returns.FieldByName("TransferDate").AsDateTime(), platform::EncodeDate(2024, 7, 1));
    returns.Next();
    EXPECT_TRUE(returns.FieldByName("TransferDate").IsNull() ||
                returns.FieldByName("TransferDate").AsDateTime() == 0);
    EXPECT_EQ(returns.FieldByName("SharePriceDetermined").AsCurrency(), 50000);
}

} // namespace
} // namespace stockoption_import_test
} // namespace formkit

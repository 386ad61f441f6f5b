// Tests of tbBulkTin, the in-memory table of a loaded response: its random
// name, the stored and calculated values of a row, the order of each
// index, the filter that hides IRS matches, and the table going with its
// owner.
#include "datamodel/bulk_tin_response_table.h"

#include "engine/access/table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace datamodel::bulk_tin_response_table_test {
namespace {

const std::vector<std::string> kTableTestLines = {
    "1;482913706;JOHN SMITH;0004711T00ABRIX01;3;",
    "2;123456780;adams ann;0000012T008ACME;0",
    "3;000000000;NO TIN CO;0000003T001C1;1",
    "2;223456780;ZED ZOE;0000013TXXXACME;0",
    "1;100000001;BAKER;0000020T00A;7",
};

std::vector<std::string> TableTestColumn(zod::TZODTable& table, const std::string& field) {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(field).AsString());
    return values;
}

bool MemoryTableExists(const std::string& name) {
    zod::TZODTable probe;
    probe.SetInMemory(true);
    probe.SetTableName(name);
    return probe.GetExists();
}

TEST(BulkTinResponseTable, NamesAreEightDigitsAndB) {
    EXPECT_EQ(BulkTinTableName(4711), "00004711B");
    EXPECT_EQ(BulkTinTableName(99'999'999), "99999999B");
    EXPECT_EQ(BulkTinTableName(0), "00000000B");
}

TEST(BulkTinResponseTable, ARowHoldsTheLineAndItsTexts) {
    std::optional<std::string> name;
    {
        BulkTinResponseTable response;
        name = response.Name();
        EXPECT_EQ(name->size(), 9u);
        EXPECT_TRUE(MemoryTableExists(*name));
        response.Load(kTableTestLines);
        zod::TZODTable& table = response.Table();
        EXPECT_EQ(table.GetIndexName(), "IX_TIN");
        ASSERT_TRUE(table.Locate("TIN", platform::Variant::FromString("482913706"), 0));
        struct Field {
            const char* name;
            const char* value;
        };
        const Field fields[] = {
            {"COUNTER", "1"},      {"TINTYPE", "1"},    {"TIN", "482913706"},
            {"RECIPIENT", "JOHN SMITH"}, {"CLIENTID", "BRIX01"}, {"FORMID", "T00A"},
            {"BULKTINID", "4711"}, {"RESULTCODE", "3"}, {"Description", "3: TIN does not match IRS records"},
            {"TypeOfTIN", "EIN"},  {"FormDesc", "1099-MISC"},
        };
        for (const Field& field : fields)
            EXPECT_EQ(table.FieldByName(field.name).AsString(), field.value) << field.name;

        table.SetIndexName("IX_PRIMARY");
        EXPECT_EQ(TableTestColumn(table, "RECIPIENT"),
                  (std::vector<std::string>{"JOHN SMITH", "ADAMS ANN", "NO TIN CO", "ZED ZOE", "BAKER"}));
        EXPECT_EQ(TableTestColumn(table, "TypeOfTIN"), (std::vector<std::string>{"EIN", "SSN", "N/A", "SSN", "EIN"}));
        EXPECT_EQ(TableTestColumn(table, "FormDesc"),
                  (std::vector<std::string>{"1099-MISC", "1098-T", "1099-DIV", "", ""}));
        table.SetIndexName("IX_RESULTCODE");
        EXPECT_EQ(TableTestColumn(table, "RECIPIENT"),
                  (std::vector<std::string>{"ADAMS ANN", "ZED ZOE", "NO TIN CO", "JOHN SMITH", "BAKER"}));
        table.SetIndexName("IX_CLIENTID");
        EXPECT_EQ(TableTestColumn(table, "CLIENTID"), (std::vector<std::string>{"", "ACME", "ACME", "BRIX01", "C1"}));
        table.SetIndexName("IX_RECIPIENT");
        EXPECT_EQ(TableTestColumn(table, "RECIPIENT"),
                  (std::vector<std::string>{"ADAMS ANN", "BAKER", "JOHN SMITH", "NO TIN CO", "ZED ZOE"}));

        EXPECT_EQ(response.VisibleRowCount(), 5);
        response.SetSuppressMatches(true);
        EXPECT_TRUE(response.SuppressMatches());
        EXPECT_EQ(response.VisibleRowCount(), 3);
        EXPECT_EQ(TableTestColumn(table, "RESULTCODE"), (std::vector<std::string>{"7", "3", "1"}));
        response.SetSuppressMatches(false);
        EXPECT_EQ(response.VisibleRowCount(), 5);
    }
    EXPECT_FALSE(MemoryTableExists(*name)) << "dropped with its owner";
}

TEST(BulkTinResponseTable, TwoResponsesOpenAtOnceHaveTablesOfTheirOwn) {
    BulkTinResponseTable first;
    BulkTinResponseTable second;
    EXPECT_NE(first.Name(), second.Name());
    first.Load(kTableTestLines);
    EXPECT_EQ(first.VisibleRowCount(), 5);
    EXPECT_EQ(second.VisibleRowCount(), 0);
}

} // namespace
} // namespace datamodel::bulk_tin_response_table_test

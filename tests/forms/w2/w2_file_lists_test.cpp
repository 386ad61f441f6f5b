// The W-2 and W-2c data files as description data: the roll forward of a
// W-2 with the new year initialized and not (the "DE " and "DS " box 14
// lines kept, a box 12 code the list no longer has dropped, "applied for"
// only without an SSN, nothing printed); the export and print-and-mail
// columns against the return tables; the W-2c without a print-and-mail
// file.
#include "tests/forms/w2/w2_returns_fixture.h"

#include "formkit/description/form_hooks.h"
#include "formkit/files/roll_forward_run.h"
#include "forms/w2/w2_description.h"
#include "forms/w2/w2_roll_forward.h"
#include "forms/w2/w2c_description.h"
#include "platform/dataset/field.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace forms::w2::testing {
namespace w2_file_lists_test {
namespace {

constexpr int64_t kDollar = 10000;

TEST(W2RollForwardLinesTest, OnlyDeAndDsLinesAreCarriedAlways) {
    const struct {
        const char* text;
        bool carried;
    } cases[] = {{"DE 12.00", true}, {"DS 1", true}, {"DE", false}, {"DEX 1", false},
                 {"de 1", false},    {"SDI 3.00", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsCarriedBox14Line(c.text), c.carried) << c.text;
}

class W2RollForwardTest : public W2ReturnsTest {
protected:
    void SetUp() override {
        W2ReturnsTest::SetUp();
        datamodel::CreateT0W2Table(datamodel::kCurrentYearDatabaseName, "C002");
        prior_ = &Table("T0W2C002");
        prior_->Open();
    }
    void AddPrior(const W2Row& row, bool appliedFor, bool printed) {
        prior_->Append();
        for (const auto& [field, text] : row.texts) prior_->FieldByName(field).SetAsString(text);
        for (const auto& [field, amount] : row.amounts) prior_->FieldByName(field).SetAsCurrency(amount);
        prior_->FieldByName("AppliedFor").SetAsBoolean(appliedFor);
        prior_->FieldByName("Printed").SetAsBoolean(printed);
        prior_->FieldByName("Void").SetAsBoolean(false);
        prior_->Post();
    }
    zod::TZODTable* prior_ = nullptr;
};

TEST_F(W2RollForwardTest, TheNewYearKeepsTheEmployeeAndOnlyWhatTheChoicesCarry) {
    const W2Row jane{.texts = {{"TIN", "412345678"}, {"FirstName", "JANE"}, {"LastName", "DOE"}, {"Control", "A1"},
                               {"B12Code1", "D"}, {"B12Code2", "X9"}, {"B14Line1", "DE 12.00"},
                               {"B14Line2", "SDI 3.00"}, {"B14Line3", "DS 1"}, {"State1", "CA"}, {"Local1", "SAC"},
                               {"Local1Type", "C"}, {"EmployeeId", "E1"}},
                     .amounts = {{"Wages", 100 * kDollar}, {"B12Amt1", 5 * kDollar}, {"B12Amt2", 3 * kDollar},
                                 {"State1Wages", 100 * kDollar}}};
    AddPrior(jane, true, true);
    W2Row noSsn = jane;
    noSsn.texts["TIN"] = "";
    AddPrior(noSsn, true, false);
    const struct {
        bool initialized;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {true,
         {{"Wages", "0"}, {"B12Code1", ""}, {"B12Amt1", "0"}, {"B12Code2", ""}, {"B12Amt2", "0"},
          {"B14Line1", "DE 12.00"}, {"B14Line2", ""}, {"B14Line3", "DS 1"}, {"State1", "CA"}, {"Local1", "SAC"},
          {"Local1Type", "C"}, {"State1Wages", "0"}, {"Control", "A1"}, {"EmployeeId", "E1"}, {"Printed", "0"}}},
        {false,
         {{"Wages", std::to_string(100 * kDollar)}, {"B12Code1", "D"}, {"B12Amt1", std::to_string(5 * kDollar)},
          {"B12Code2", ""}, {"B12Amt2", "0"}, {"B14Line1", "DE 12.00"}, {"B14Line2", "SDI 3.00"},
          {"B14Line3", "DS 1"}, {"State1", "CA"}, {"Local1", "SAC"}, {"Local1Type", "C"},
          {"State1Wages", std::to_string(100 * kDollar)}, {"Control", "A1"}, {"EmployeeId", "E1"},
          {"Printed", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialized);
        Returns().Close();
        Returns().EmptyTable();
        Returns().Open();
        const formkit::RollForwardCounts counts = formkit::RollForwardReturns(
            *prior_, Returns(), kW2Description, {.ExcludeVoids = true, .ZeroNumerics = c.initialized});
        EXPECT_EQ(counts.Imported, 2);
        Returns().SetIndexName("IX_DEFAULT");
        Returns().First();
        for (const auto& [field, value] : c.expected) {
            const platform::TField& column = Returns().FieldByName(field);
            const std::string text = column.DataType() == platform::ftCurrency ? std::to_string(column.AsCurrency())
                                     : column.DataType() == platform::ftBoolean ? (column.AsBoolean() ? "1" : "0")
                                                                                 : column.AsString();
            EXPECT_EQ(text, value) << field;
        }
        // "Applied for" only without an SSN.
        EXPECT_FALSE(Returns().FieldByName("AppliedFor").AsBoolean());
        Returns().Next();
        EXPECT_TRUE(Returns().FieldByName("AppliedFor").AsBoolean());
    }
}

// The stored columns of a table, and the columns the window computes.
std::set<std::string> StoredColumns(const platform::TDataSet& table) {
    std::set<std::string> names;
    for (int i = 0; i < table.FieldCount(); ++i) names.insert(table.Fields()[i].FieldName());
    return names;
}

TEST_F(W2ReturnsTest, TheExportAndPrintAndMailColumnsAreTheTablesOrTheWindowsComputed) {
    datamodel::CreateTW2CTable(datamodel::kCurrentYearDatabaseName, "C001");
    zod::TZODTable& w2c = Table("TW2CC001");
    w2c.Open();
    // The computed columns the lists name beside the stored ones: the
    // window computes the TIN text, box 11 and the filer's state numbers;
    // the names, the foreign line and the printed states are the lists'
    // own names for computed texts the window does not make yet (an export
    // leaves them out, a print-and-mail line writes "?").
    const std::set<std::string> computed = {"TaxpayerID", "EmployeeFullName", "EmployeePFullName",
                                            "ForeignStatePostalCC", "ForeignCountry", "NQPlans", "State1ToPrint",
                                            "State2ToPrint", "PayerState1Number", "PayerState2Number"};
    const struct {
        const char* name;
        std::span<const std::string_view> columns;
        std::set<std::string> stored;
    } cases[] = {
        {"W-2 export selected", kW2Description.files.exportSelected, StoredColumns(Returns())},
        {"W-2 export offered", kW2Description.files.exportAvailable, StoredColumns(Returns())},
        {"W-2 print and mail", kW2Description.files.printAndMailColumns, StoredColumns(Returns())},
        {"W-2c export selected", kW2cDescription.files.exportSelected, StoredColumns(w2c)},
        {"W-2c export offered", kW2cDescription.files.exportAvailable, StoredColumns(w2c)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.columns.empty());
        std::set<std::string_view> seen;
        for (const std::string_view column : c.columns) {
            EXPECT_TRUE(c.stored.contains(std::string(column)) || computed.contains(std::string(column))) << column;
            EXPECT_TRUE(seen.insert(column).second) << column << " twice";
        }
    }
    EXPECT_EQ(kW2Description.files.printAndMailColumns.size(), 55U);
    EXPECT_EQ(kW2Description.files.exportSelected.size(), 15U);
    EXPECT_EQ(kW2cDescription.files.exportSelected.size(), 19U);
    // The W-2c window writes no print-and-mail file; the W-2 window does.
    EXPECT_FALSE(kW2cDescription.hooks->FileCommandOffered(kW2cDescription, formkit::FileItem::PrintAndMail));
    EXPECT_TRUE(kW2cDescription.hooks->FileCommandOffered(kW2cDescription, formkit::FileItem::Backup));
    EXPECT_TRUE(kW2Description.hooks->FileCommandOffered(kW2Description, formkit::FileItem::PrintAndMail));
}

} // namespace
} // namespace w2_file_lists_test
} // namespace forms::w2::testing

// The aggregate employee statements of the 3921 and 3922 returns stored in
// a real year database: one statement per employee with a TIN, its lines
// ordered by grant date and its share total; the order by TIN, name
// control or name; truncated TINs; void and printed returns left out, the
// printed ones marked when asked so that a second run prints nothing; the
// refusal of a table without any TIN; the selected employee alone; the
// pause between employees asked once per further employee (never slept in
// a test); the PDF files' names; and the texts of a statement's lines.
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "forms/stockoption/aggregate_run.h"
#include "forms/stockoption/stock_hooks.h"
#include "platform/base/exception.h"
#include "report/report_printer.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/stored_returns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace forms::stockoption {
namespace {

using formkit::testing::ReturnValues;

constexpr const char* kTable = "T00NC001";
constexpr const char* kPlanTable = "T00ZC001";

// Jane Doe's three exercises (entered out of grant-date order) and John
// Roe's two, one of them void; a return without a TIN.
std::vector<ReturnValues> Exercises() {
    const auto jane = [](const char* granted, const char* shares, const char* account) {
        return ReturnValues{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "Jane Doe"}, {"NameControl", "DOE"},
                            {"Street", "1 Main St"}, {"City", "Albany"}, {"State", "NY"}, {"Zip", "12207"},
                            {"OptionGranted", granted}, {"OptionExercised", "06/01/2024"}, {"SharePrice", "10.00"},
                            {"FMV", "25.00"}, {"SharesTransferred", shares}, {"Account", account},
                            {"Other1", "zeta corp"}};
    };
    const auto john = [](const char* shares, bool voided) {
        return ReturnValues{{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "Adam Roe"}, {"NameControl", "ROE"},
                            {"Street", "2 Elm St"}, {"City", "Troy"}, {"State", "NY"}, {"Zip", "12180"},
                            {"OptionGranted", "01/02/2022"}, {"SharePrice", "0"}, {"FMV", "5.00"},
                            {"SharesTransferred", shares}, {"Void", voided ? "True" : "False"}};
    };
    return {jane("03/15/2021", "100", "A-3"), john("7", false), jane("01/10/2019", "12.5", ""),
            john("900", true),           jane("07/04/2020", "30", "A-2"),
            {{"TINType", "N/A"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"Street", "3 Pine"}, {"State", "NY"}}};
}

// Choices changed from the defaults by `change`.
template <class Change>
AggregateChoices With(Change change) {
    AggregateChoices choices;
    change(choices);
    return choices;
}

class StockAggregateTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT00NTable(datamodel::kCurrentYearDatabaseName, "C001");
        datamodel::CreateT00ZTable(datamodel::kCurrentYearDatabaseName, "C001");
        for (zod::TZODQuery* query : {&lookups_, &statement_})
            query->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    }

    struct Printed {
        AggregateEmployee employee;
        std::vector<std::string> lines;
        std::string tinText;
        double total = 0;
    };

    // Runs the statements of `form` over `table` with `choices`; each
    // statement's lines are kept.
    std::vector<Printed> RunStatements(const StockForm& form, const char* table, const AggregateChoices& choices) {
        std::vector<Printed> printed;
        pauses_ = 0;
        StatementHeader filer;
        filer.filer = {"ACME CORP", "9 FACTORY RD", "DAYTON OH 45402", "", ""};
        filer.filerTin = std::string(kStatementFilerTinCaption) + "98-7654321";
        filer.taxYear = "2024";
        const AggregateRunServices services{
            .lookups = lookups_,
            .statement = statement_,
            .table = table,
            .noun = "employee",
            .barcode = {},
            .print =
                [&printed](const AggregateEmployee& employee, report::ReportPrinter& pages) {
                    printed.push_back({employee, formkit::testing::PrintedReportLines(pages.Pages()), {}, 0});
                },
            .cancelled = {},
            .pause = [this] { ++pauses_; },
            .step = {},
        };
        PrintAggregateStatements(form, choices, filer, services);
        return printed;
    }

    static bool Has(const std::vector<std::string>& lines, std::string_view part) {
        return std::any_of(lines.begin(), lines.end(),
                           [part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // The index of the first line holding `part`; lines.size() for none.
    static std::size_t LineOf(const std::vector<std::string>& lines, std::string_view part) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return i;
        return lines.size();
    }

    zod::TZODQuery lookups_;
    zod::TZODQuery statement_;
    int pauses_ = 0;
};

TEST_F(StockAggregateTest, EachEmployeeGetsOneStatementOfHisReturnsByGrantDate) {
    formkit::testing::InsertStoredReturns(kTable, "C001", Exercises());
    const std::vector<Printed> printed = RunStatements(k3921Form, kTable, {});
    ASSERT_EQ(printed.size(), 2U);
    // By TIN: Jane (412...) first.
    EXPECT_EQ(printed[0].employee.tin, "412345678");
    EXPECT_EQ(printed[0].employee.returns, 3);
    EXPECT_EQ(printed[0].employee.firstLine, "JANE DOE");
    EXPECT_EQ(printed[1].employee.tin, "512345679");
    EXPECT_EQ(printed[1].employee.returns, 1);
    // One pause between the two employees, none before the first.
    EXPECT_EQ(pauses_, 1);

    const std::vector<std::string>& jane = printed[0].lines;
    const std::string all = ::testing::PrintToString(jane);
    for (const char* text : {"2024 Form 3921", "Copy B", "For Employee", "Page 1", "TOTAL SHARES TRANSFERRED",
                             "EMPLOYEE IDENTIFICATION NO", "412-34-5678", "TRANSFEROR'S FEDERAL ID NO.  98-7654321",
                             "ACME CORP", "JANE DOE", "1 MAIN ST", "OMB No. 1545-2129", "ZETA CORP", "ACCT: A-3",
                             "Instructions for Employee"})
        EXPECT_TRUE(Has(jane, text)) << text << all;
    // 100 + 12.5 + 30.
    EXPECT_TRUE(Has(jane, "142.500")) << all;
    // The lines by grant date; a return without an account has no
    // account line.
    const std::size_t first = LineOf(jane, "01/10/2019");
    const std::size_t second = LineOf(jane, "07/04/2020");
    const std::size_t third = LineOf(jane, "03/15/2021");
    EXPECT_LT(first, second) << all;
    EXPECT_LT(second, third) << all;
    EXPECT_TRUE(Has(jane, "12.500")) << all;
    EXPECT_FALSE(Has(jane, "ACCT: \n")) << all;
    EXPECT_EQ(std::count_if(jane.begin(), jane.end(),
                            [](const std::string& line) { return line.find("ACCT:") != std::string::npos; }),
              2);

    // John's void return is left out of his lines and his total; his zero
    // price shows empty.
    const std::vector<std::string>& john = printed[1].lines;
    EXPECT_FALSE(Has(john, "900")) << ::testing::PrintToString(john);
    EXPECT_TRUE(Has(john, "$5.00")) << ::testing::PrintToString(john);
    EXPECT_FALSE(Has(john, "$0.00")) << ::testing::PrintToString(john);
}

TEST_F(StockAggregateTest, TheStatementsFollowTheSortingChoice) {
    formkit::testing::InsertStoredReturns(kTable, "C001", Exercises());
    const struct {
        AggregateSort sort;
        std::vector<std::string> tins;
    } cases[] = {
        {AggregateSort::TaxpayerId, {"412345678", "512345679"}},
        {AggregateSort::NameControl, {"412345678", "512345679"}},
        // "Adam Roe" before "Jane Doe".
        {AggregateSort::EmployeeName, {"512345679", "412345678"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sort));
        std::vector<std::string> tins;
        for (const Printed& p : RunStatements(k3921Form, kTable, With([&c](AggregateChoices& a) { a.sort = c.sort; }))) tins.push_back(p.employee.tin);
        EXPECT_EQ(tins, c.tins);
    }
}

TEST_F(StockAggregateTest, TruncatedTinsShowOnlyTheirLastFourDigits) {
    formkit::testing::InsertStoredReturns(kTable, "C001", Exercises());
    const std::vector<Printed> printed = RunStatements(k3921Form, kTable, With([](AggregateChoices& a) { a.truncateTins = true; }));
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(Has(printed[0].lines, "XXX-XX-5678")) << ::testing::PrintToString(printed[0].lines);
    EXPECT_FALSE(Has(printed[0].lines, "412-34-5678"));
}

TEST_F(StockAggregateTest, MarkedStatementsAreNotPrintedAgain) {
    formkit::testing::InsertStoredReturns(kTable, "C001", Exercises());
    EXPECT_EQ(RunStatements(k3921Form, kTable, With([](AggregateChoices& a) { a.markPrinted = true; })).size(), 2U);
    EXPECT_TRUE(RunStatements(k3921Form, kTable, {}).empty());
    // The void return stays unmarked.
    zod::TZODTable table;
    table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table.SetTableName(kTable);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        const bool printedFlag = table.FieldByName("Printed").AsBoolean();
        const bool voided = table.FieldByName("Void").AsBoolean();
        const bool withTin = !table.FieldByName("TIN").AsString().empty();
        EXPECT_EQ(printedFlag, withTin && !voided) << table.FieldByName("Name1").AsString();
    }
}

TEST_F(StockAggregateTest, ATableWithoutAnyTinIsRefused) {
    formkit::testing::InsertStoredReturns(
        kTable, "C001", {{{"TINType", "N/A"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"Street", "3 Pine"}}});
    try {
        RunStatements(k3921Form, kTable, {});
        ADD_FAILURE() << "no refusal";
    } catch (const platform::Exception& refused) {
        EXPECT_EQ(refused.Message(), "There are no employees to report");
    }
}

TEST_F(StockAggregateTest, TheSelectedEmployeeAloneGetsAStatement) {
    formkit::testing::InsertStoredReturns(kTable, "C001", Exercises());
    const std::vector<Printed> printed = RunStatements(k3921Form, kTable, With([](AggregateChoices& a) { a.onlyTin = "512345679"; }));
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].employee.tin, "512345679");
    EXPECT_EQ(pauses_, 0);
}

TEST_F(StockAggregateTest, A3922StatementShowsItsEightBoxes) {
    formkit::testing::InsertStoredReturns(
        kPlanTable, "C001",
        {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "Jane Doe"}, {"Street", "1 Main St"},
          {"City", "Albany"}, {"State", "NY"}, {"Zip", "12207"}, {"OptionGranted", "01/03/2023"},
          {"OptionExercised", "06/28/2024"}, {"TransferDate", "07/01/2024"}, {"FMVG", "10.00"}, {"FMVE", "12.00"},
          {"SharePrice", "8.50"}, {"SharesTransferred", "250.5"}, {"SharePriceDetermined", "0"},
          {"CorrectedG", "True"}}});
    const std::vector<Printed> printed = RunStatements(k3922Form, kPlanTable, {});
    ASSERT_EQ(printed.size(), 1U);
    const std::vector<std::string>& lines = printed[0].lines;
    const std::string all = ::testing::PrintToString(lines);
    for (const char* text : {"2024 Form 3922", "[ X ]", "01/03/2023", "06/28/2024", "07/01/2024", "$10.00", "$12.00",
                             "$8.50", "250.500", "8. Discount", "Stock Purchase Plan"})
        EXPECT_TRUE(Has(lines, text)) << text << all;
    // The discount price stays empty at zero even on a corrected return.
    EXPECT_FALSE(Has(lines, "$0.00")) << all;
}

TEST(StockAggregateTexts, PricesSharesAndFileNames) {
    const struct {
        int64_t amount;
        bool corrected;
        bool evenIfCorrected;
        const char* text;
    } prices[] = {
        {0, false, false, ""},       {0, true, false, "$0.00"},  {0, true, true, ""},
        {123450000, false, false, "$12,345.00"}, {100000, true, true, "$10.00"},
    };
    for (const auto& p : prices)
        EXPECT_EQ(StatementPrice(p.amount, p.corrected, p.evenIfCorrected), p.text) << p.amount << p.corrected;
    EXPECT_EQ(StatementShares(0, false), "");
    EXPECT_EQ(StatementShares(1234, false), "1,234");
    EXPECT_EQ(StatementShares(12.5, false), "12.500");
    EXPECT_EQ(StatementShareTotal(1234567.5), "1,234,567.500");

    EXPECT_EQ(AggregateFileName("3921", false, "", "JANE DOE", 42), "3921-JANE DOE-00000042");
    EXPECT_EQ(AggregateFileName("3922", false, "", "O'NEIL, JOHN/JR", 7), "3922-O NEIL  JOHN JR-00000007");
    EXPECT_EQ(AggregateFileName("3921", true, "20241231-235959", "IGNORED", 1), "3921-20241231-235959");

    EXPECT_EQ(AggregateSortOfIndex("IX_TIN"), AggregateSort::TaxpayerId);
    EXPECT_EQ(AggregateSortOfIndex("IX_NAMECONTROL"), AggregateSort::NameControl);
    EXPECT_EQ(AggregateSortOfIndex("IX_NAME1"), AggregateSort::EmployeeName);
    EXPECT_EQ(AggregateSortOfIndex("IX_GRANTED"), std::nullopt);
    EXPECT_EQ(NoEmployeesMessage("employee"), "There are no employees to report");
}

} // namespace
} // namespace forms::stockoption

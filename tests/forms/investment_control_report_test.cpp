// The control reports of the 1099-B, 1099-DIV, 1099-INT and 1099-OID
// windows, printed at once from the File item with every prompt answered:
// each form's title with the tax year, its rows (amounts with their "$"
// blanked, the indicator and state texts), a void return struck through
// and left out of the totals and the hash but counted, the totals with
// their "$" and a loss in parentheses, and the number of totals each form
// prints; the 1099-INT header with the payer's RTN, and the 1099-B year
// captions; the hash of TINs past nine digits printed whole.
#include "tests/forms/control_report_fixture.h"

#include "forms/investment/investment_control_report.h"

#include <QAction>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlForm1099B = 8;
constexpr int kControlForm1099DIV = 2;
constexpr int kControlForm1099INT = 3;
constexpr int kControlForm1099OID = 5;

ReturnValues InvestmentReturn(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "DAYTON"},       {"State", "OH"},
                      {"Zip", "45402"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

class InvestmentControlReportTest : public ControlReportTest {
protected:
    CapturedReport& PrintNow(int formType, const char* table, const std::vector<ReturnValues>& returns,
                             std::string_view rtn = {}) {
        TTaxChild& form = OpenWindow(formType, table, returns, "2024", report_.Show());
        if (!rtn.empty()) {
            zod::TZODTable& client = dm_->Client();
            client.Edit();
            client.FieldByName("RTN").SetAsString(std::string(rtn));
            client.Post();
        }
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        EXPECT_EQ(report_.runs, 1);
        return report_;
    }

    CapturedReport report_;
};

struct InvestmentReportCase {
    const char* name;
    int form;
    const char* table;
    std::string_view rtn;
    std::vector<ReturnValues> returns;
    std::vector<std::string> lines;
    std::vector<std::string> struck;
    std::vector<std::string> absent;
};

const std::vector<InvestmentReportCase>& InvestmentReportCases() {
    static const std::vector<InvestmentReportCase> cases = {
        {"1099-B",
         kControlForm1099B,
         "T00BACME",
         {},
         {InvestmentReturn("BROKER CLIENT", "412345678",
                           {{"Proceeds", "-1234.50"}, {"Cost", "1000.00"}, {"ShortTerm", "True"},
                            {"Ordinary", "True"}, {"Gplc", "True"}, {"Gp", "True"}, {"State1Tax", "12.00"},
                            {"Acquisition", "01/02/2024"}, {"Description", "100 SH XYZ"}, {"Cusip", "123456AB7"}}),
          InvestmentReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Cost", "999.00"}})},
         {"TIN 98-7654321", "BROKER CLIENT | 412-34-5678 | Date Acquired | 01/02/24 | Date Sold",
          "1 MAIN ST | Proceeds | ( 1,234.50) | Cost | 1,000.00", "Short-term / Ordinary", "Reported: Net Proceeds",
          "CUSIP No. 123456AB7 | Box 10 | Box 11", "ST #1 Tax | 12.00", "8 - P/L in 2024 | $0.00",
          "9 - Unrealized P/L - 12/31/2023 | $0.00", "10 - Unrealized P/L - 12/31/2024 | $0.00",
          "Total recipients recorded: | 2 | 1d - Proceeds | ($1,234.50)",
          "Hash of Taxpayer ID: | 412345678 | 1e - Cost or Other Basis | $1,000.00"},
         {"999.00"},
         {"$999.00"}},
        {"1099-DIV",
         kControlForm1099DIV,
         "T001ACME",
         {},
         {InvestmentReturn("HOLDER ONE", "412345678",
                           {{"Ordinary", "1500.00"}, {"ForeignCountry", "CANADA"}, {"SecondTINNotice", "True"}}),
          InvestmentReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Ordinary", "999.00"}})},
         {"TIN 98-7654321", "HOLDER ONE | 412-34-5678 | Box 1a | 1,500.00 | Box 5",
          "DAYTON OH 45402 | 2nd Notice | Box 2a | Box 7", "Box 2b | Box 8 | CANADA", "ACCT: | Box 2d | Box 10",
          "Box 3 | St #1 Tax", "Total recipients recorded: | 2 | Box 1a | $1,500.00 | Box 5 | $0.00",
          "Hash of Taxpayer ID: | 412345678 | Box 1b | $0.00 | Box 6 | $0.00", "Box 2b | $0.00"},
         {"999.00"},
         {"$999.00"}},
        {"1099-INT",
         kControlForm1099INT,
         "T006ACME",
         "021000021",
         {InvestmentReturn("SAVER ONE", "412345678",
                           {{"InterestIncome", "1234.50"}, {"State1", "CA"}, {"State1Tax", "10.00"},
                            {"ForeignCountry", "CANADA"}, {"Account", "A-9"}}),
          InvestmentReturn("VOID LLC", "123456789", {{"Void", "True"}, {"InterestIncome", "999.00"}})},
         {"TIN 98-7654321 RTN # 021000021", "SAVER ONE | 412-34-5678 | Box 1 | 1,234.50 | Box 8",
          "ACCT: A-9 | CANADA | Box 6 | Box 13", "EMAIL: | CA Tax | 10.00", "EMAIL:",
          "Total recipients recorded: | 2 | Box 1 | $1,234.50 | Box 8 | $0.00",
          "Hash of Taxpayer ID: | 412345678 | Box 2 | $0.00 | Box 9 | $0.00", "State 1 | $10.00 | State 2 | $0.00"},
         {"999.00"},
         {"$999.00", "State2 Tax"}},
        {"1099-OID",
         kControlForm1099OID,
         "T00DACME",
         {},
         {InvestmentReturn("BONDHOLDER", "412345678",
                           {{"Original", "77.00"}, {"Description1", "5% NOTE 2030"}, {"Account", ""}}),
          InvestmentReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Original", "999.00"}})},
         {"TIN 98-7654321", "BONDHOLDER | 412-34-5678 | Box 1 | 77.00 | Box 9", "Box 4 | 5% NOTE 2030",
          "Total recipients recorded: | 2 | Box 1 | $77.00 | Box 9 | $0.00",
          "Hash of Taxpayer ID: | 412345678 | Box 2 | $0.00 | Box 10 | $0.00", "Box 6 | $0.00 | State 1 | $0.00"},
         {"999.00"},
         {"$999.00", "ACCT:"}},
    };
    return cases;
}

// Every amount of a return's block has its total in the summary, and no
// other value is totalled: 12, 19, 14 and 12 totals.
TEST(InvestmentControlLayoutsTest, EveryAmountOfTheBlockHasOneTotal) {
    using forms::investment::ReportValue;
    const struct {
        const forms::investment::InvestmentReportLayout& layout;
        std::size_t totals;
    } cases[] = {{forms::investment::kBControlLayout, 12},
                 {forms::investment::kDivControlLayout, 19},
                 {forms::investment::kIntControlLayout, 14},
                 {forms::investment::kOidControlLayout, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout.title);
        std::vector<std::string_view> amounts, totals;
        for (const auto cells : {c.layout.first, c.layout.second})
            for (const auto& cell : cells)
                if (cell.value == ReportValue::Amount || cell.value == ReportValue::StateTax)
                    amounts.push_back(cell.column);
        for (const auto list : {c.layout.firstTotals, c.layout.secondTotals})
            for (const auto& total : list)
                if (!total.column.empty()) totals.push_back(total.column);
        EXPECT_EQ(totals.size(), c.totals);
        std::sort(amounts.begin(), amounts.end());
        std::sort(totals.begin(), totals.end());
        EXPECT_EQ(amounts, totals);
    }
}

class InvestmentControlReportRowsTest : public InvestmentControlReportTest,
                                        public ::testing::WithParamInterface<std::size_t> {};

TEST_P(InvestmentControlReportRowsTest, TheFormPrintsItsRowsAndTotals) {
    const InvestmentReportCase& c = InvestmentReportCases().at(GetParam());
    SCOPED_TRACE(c.name);
    const CapturedReport& report = PrintNow(c.form, c.table, c.returns, c.rtn);
    const std::string all = ::testing::PrintToString(report.lines);
    EXPECT_TRUE(!report.lines.empty() &&
                report.lines[0].starts_with("Page 1 | " + std::string(c.name) + " Control Report (2024) | "))
        << all;
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(report.lines, line)) << line << all;
    for (const std::string& amount : c.struck) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, amount);
        ASSERT_EQ(texts.size(), 1U) << amount << all;
        EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
    }
    for (const std::string& text : c.absent) EXPECT_TRUE(TextsOf(report.pages, text).empty()) << text << all;
}

INSTANTIATE_TEST_SUITE_P(InvestmentForms, InvestmentControlReportRowsTest, ::testing::Values(0U, 1U, 2U, 3U));

// The hash of three TINs passes nine digits: it prints whole, every digit
// kept (an exponent form would round it); the void return's TIN is left
// out of it, the void return counted.
TEST_P(InvestmentControlReportRowsTest, TheHashOfTaxpayerIdsPrintsAsAWholeNumber) {
    const InvestmentReportCase& c = InvestmentReportCases().at(GetParam());
    SCOPED_TRACE(c.name);
    const std::vector<ReturnValues> returns = {
        InvestmentReturn("ONE", "987654321", {}), InvestmentReturn("TWO", "912345678", {}),
        InvestmentReturn("THREE", "999999999", {}), InvestmentReturn("VOID LLC", "888888888", {{"Void", "True"}})};
    const CapturedReport& report = PrintNow(c.form, c.table, returns, c.rtn);
    const std::string all = ::testing::PrintToString(report.lines);
    const auto starting = [&](std::string_view start) {
        return std::any_of(report.lines.begin(), report.lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_TRUE(starting("Hash of Taxpayer ID: | 2899999998 | ")) << all;
    EXPECT_TRUE(starting("Total recipients recorded: | 4 | ")) << all;
}

} // namespace
} // namespace formkit::testing::control_report_tests

// The control reports of the 1099-CAP, 1099-PATR and 1099-LTC windows,
// printed at once from the File item with every prompt answered: each
// form's rows (the sale's date, receipts with their dollar sign, shares and
// classes; the twelve boxes of a cooperative in two columns with the box 12
// type, the second notice, the specified cooperative and the e-mail in
// lower case; the policyholder and the insured side by side with the
// insured's ZIP cut to five digits, the kinds of payment and illness and
// "ACCT: " before an empty account), a void return struck through and left
// out of the totals and the hash, the totals with the form's own caption,
// and the TINs of both persons truncated when the dialog asks; the first
// page of each report kept as a picture.
#include "tests/forms/control_report_fixture.h"

#include <QAction>

#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlForm1099CAP = 10;
constexpr int kControlForm1099PATR = 6;
constexpr int kControlForm1099LTC = 15;

// A domestic return of `name` with `tin` and `values` over these.
ReturnValues OwnReturn(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "DAYTON"},       {"State", "OH"},
                      {"Zip", "45402"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

struct ReportCase {
    const char* name;
    int form;
    const char* table;
    bool truncate;
    std::vector<ReturnValues> returns;
    std::vector<std::string> lines;
    std::vector<std::string> struck;
    std::vector<std::string> absent; // texts printed nowhere
};

const std::vector<ReportCase>& ReportCases() {
    static const std::vector<ReportCase> cases = {
        {"1099-CAP",
         kControlForm1099CAP,
         "T00PACME",
         false,
         {OwnReturn("SHAREHOLDER ONE", "412345678",
                    {{"TransactionDate", "06/30/2024"}, {"Receipts", "5000.00"}, {"Shares", "1500"},
                     {"Classes", "COMMON A"}, {"Account", "S-1"}, {"Email", "one@example.com"}}),
          OwnReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Receipts", "999.00"}}),
          OwnReturn("NO DATE INC", "512345679", {{"Receipts", "10.00"}})},
         {"TIN 98-7654321", "SHAREHOLDER ONE | 412-34-5678 | 06/30/2024 | $5,000.00 | 1500 | COMMON A",
          "ACCT: S-1 | EMAIL: one@example.com", "Sorted by Natural Order",
          "Total shareholders recorded: | 3 | $5,010.00", "Hash of Taxpayer ID: | 924691357"},
         {"$999.00"},
         {"2nd Notice", "CFSP:"}},
        {"1099-PATR",
         kControlForm1099PATR,
         "T007ACME",
         false,
         {OwnReturn("COOP MEMBER", "412345678",
                    {{"Patronage", "100.00"}, {"NonPatronage", "2.00"}, {"PerUnitRetain", "3.00"},
                     {"Federal", "4.00"}, {"Redemption", "5.00"}, {"DomesticDeduction", "6.00"},
                     {"QualifiedPayments", "7.00"}, {"QualifiedItems", "8.00"}, {"SSTBItems", "9.00"},
                     {"InvestmentCredit", "10.00"}, {"WorkOpportunityCredit", "11.00"}, {"Box12", "12.00"},
                     {"Box12Type", "FORM 8835"}, {"SpecCoop", "True"}, {"SecondTINNotice", "True"},
                     {"Email", "MEMBER@FARM.COOP"}}),
          OwnReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Patronage", "999.00"}})},
         {"COOP MEMBER | 412-34-5678 | Box 1 | 100.00 | Box 8 | 8.00",
          "1 MAIN ST | Box 2 | 2.00 | Box 9 | 9.00",
          "DAYTON OH 45402 | 2nd Notice | Box 3 | 3.00 | Box 10 | 10.00",
          "Box 4 | 4.00 | Box 11 | 11.00",
          "Box 5 | 5.00 | Box 12 | 12.00",
          "Box 6 | 6.00 | Box 12 Type: | FORM 8835",
          "EMAIL: member@farm.coop | Box 7 | 7.00 | SPECIFIED COOPERATIVE",
          "Total recipients recorded: | 2 | Box 1 | $100.00 | Box 8 | $8.00",
          "Hash of Taxpayer ID: | 412345678 | Box 2 | $2.00 | Box 9 | $9.00",
          "Box 3 | $3.00 | Box 10 | $10.00",
          "Box 4 | $4.00 | Box 11 | $11.00",
          "Box 5 | $5.00",
          "Box 6 | $6.00",
          "Box 7 | $7.00 | Box 12 | $12.00"},
         {"999.00"},
         {"MEMBER@FARM.COOP", "$999.00"}},
        {"1099-LTC",
         kControlForm1099LTC,
         "T00TACME",
         false,
         {OwnReturn("POLICY HOLDER", "412345678",
                    {{"ZipExt", "1234"}, {"CorrectedG", "True"}, {"InsTIN", "512345678"}, {"InsName1", "JOHN DOE"},
                     {"InsStreet", "2 ELM ST"}, {"InsCity", "TROY"}, {"InsState", "NY"}, {"InsZip", "121800001"},
                     {"PerDiem", "True"}, {"Reimbursed", "True"}, {"Chronic", "True"}, {"Terminal", "True"},
                     {"Certified", "07/04/2024"}, {"Qualified", "True"}, {"Box1", "1200.00"}, {"Box2", "50.00"},
                     {"Email", "ph@example.com"}}),
          OwnReturn("ABROAD LTD", "123456789",
                    {{"Foreign", "True"}, {"Street3", "TORONTO ON CANADA"}, {"InsName1", "ANN LEE"},
                     {"InsStreet", "12 RUE X"}, {"InsStreet3", "75001 PARIS FRANCE"}, {"InsCity", "GONE"},
                     {"PerDiem", "True"}, {"Chronic", "True"}, {"Box1", "1.00"}, {"Account", "P-2"}})},
         {"POLICY HOLDER | 412-34-5678 | JOHN DOE | 512-34-5678 | 1,200.00 | 50.00",
          "1 MAIN ST | 2 ELM ST | Reimbursed",
          "COR-G | DAYTON OH 45402-1234 | TROY NY 12180 | Qual. contract",
          "Terminally ill Certified 07/04/2024",
          "ACCT: | EMAIL: ph@example.com",
          "ABROAD LTD | 123-45-6789 | ANN LEE | 1.00",
          "1 MAIN ST | 12 RUE X | Per Diem",
          "TORONTO ON CANADA | 75001 PARIS FRANCE",
          "Foreign | Chronically ill",
          "ACCT: P-2",
          "Sorted by Natural Order",
          "Total policyholders recorded: | 2 | $1,201.00",
          "Hash of Taxpayer ID: | 535802467 | $50.00"},
         {},
         {"TROY NY 12180-0001", "121800001", "GONE", "CORR-G"}},
        // Truncation hides both persons' numbers.
        {"1099-LTC truncated",
         kControlForm1099LTC,
         "T00TACME",
         true,
         {OwnReturn("POLICY HOLDER", "412345678", {{"InsTIN", "512349876"}, {"InsName1", "JOHN DOE"}})},
         {"POLICY HOLDER | XXX-XX-5678 | JOHN DOE | XXX-XX-9876"},
         {},
         {"412-34-5678", "512-34-9876"}},
    };
    return cases;
}

class CapPatrLtcControlReportTest : public ControlReportTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The report of `formType` over `returns`, printed at once from the
    // File item; its printed lines.
    CapturedReport& PrintNow(const ReportCase& c) {
        TTaxChild& form = OpenWindow(c.form, c.table, c.returns, "2024", report_.Show());
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, c.truncate);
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

// One window per test: the program's year database opens once.
TEST_P(CapPatrLtcControlReportTest, TheFormPrintsItsRowsAndTotals) {
    const ReportCase& c = ReportCases().at(GetParam());
    SCOPED_TRACE(c.name);
    const CapturedReport& report = PrintNow(c);
    const std::string all = ::testing::PrintToString(report.lines);
    const std::string form = std::string(c.name).substr(0, std::string(c.name).find(' '));
    EXPECT_TRUE(!report.lines.empty() &&
                report.lines[0].starts_with("Page 1 | " + form + " Control Report (2024) | "))
        << all;
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(report.lines, line)) << line << all;
    for (const std::string& amount : c.struck) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, amount);
        ASSERT_EQ(texts.size(), 1U) << amount << all;
        EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
    }
    for (const std::string& text : c.absent) EXPECT_TRUE(TextsOf(report.pages, text).empty()) << text << all;
}

INSTANTIATE_TEST_SUITE_P(CapPatrLtcForms, CapPatrLtcControlReportTest, ::testing::Values(0U, 1U, 2U, 3U));

} // namespace
} // namespace formkit::testing::control_report_tests

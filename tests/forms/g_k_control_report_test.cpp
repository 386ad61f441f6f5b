// The 1099-G and 1099-K control reports, printed at once from the File
// item with every prompt answered: the title with the tax year, each
// return's rows (the year of box 2 in brackets, the trade-or-business
// line, a zero state tax of a filled state in currency text, the blank
// box; the merchant category code zero-filled with its mark, the kind of
// transactions, the count, the PSE line from the return or from the filer
// that is the PSE), a void return struck through and left out of the
// totals, the hash and the count of transactions but counted, and the
// summaries with their notes; the 1099-K header naming the filer's roles
// after its TIN; the first page of each kept as a picture.
#include "tests/forms/control_report_fixture.h"

#include "tests/platform/files/temp_dir.h"
#include "tests/support/report_first_page.h"

#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

constexpr int kControlForm1099G = 11;
constexpr int kControlForm1099K = 4;

ReturnValues GkReturn(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},     {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"Street", "1 MAIN ST"}, {"City", "ALBANY"},        {"State", "NY"},
                      {"Zip", "12207"}};
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

struct GkClient {
    bool pse = false;
    bool epf = false;
    bool tpp = false;
    std::string pseName;
    std::string psePhone;
};

struct GkReportCase {
    const char* name;
    int form;
    const char* table;
    GkClient client;
    std::vector<ReturnValues> returns;
    std::vector<std::string> lines;
    std::vector<std::string> struck;
    std::vector<std::string> absent;
    // The first page as a picture beside the window pictures, its title
    // and column heads where a person reads them.
    test_report_page::FirstPage page;
};

const std::vector<GkReportCase>& GkReportCases() {
    static const std::vector<GkReportCase> cases = {
        {"1099-G",
         kControlForm1099G,
         "T00FACME",
         {},
         {GkReturn("JANE DOE", "412345678",
                   {{"Box1", "300.00"}, {"Box2", "150.00"}, {"Box3", "2023"}, {"Box8", "True"}, {"Box4", "30.00"},
                    {"State1", "CA"}, {"State1Tax", "0.00"}, {"BlankBox", "12.50"}, {"Account", "G-1"},
                    {"Email", "JANE@EXAMPLE.COM"}}),
          GkReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Box1", "999.00"}, {"State2", "NJ"},
                                             {"State2Tax", "7.77"}, {"BlankBox", "8.88"}})},
         {"TIN 98-7654321", "Box 1 | Tax Year | Box 7", "Box 2 | Box 4 | Box 5 | Box 9",
          "Name | Name and Address | Taxpayer ID | State 1/2 | State 1/2 WH | Box 6 | * Filer's Use",
          "JANE DOE | 412-34-5678 | 300.00 | [ 2023 ]", "1 MAIN ST | 150.00 | 30.00",
          "ALBANY NY 12207 | CA | $0.00 | 12.50", "Box 2 is trade or business income.",
          "ACCT: G-1 | EMAIL: JANE@EXAMPLE.COM", "[VOID] | VOID LLC | 123-45-6789 | 999.00",
          "ALBANY NY 12207 | 8.88", "NJ | 7.77",
          "Total recipients recorded: | 2 | $300.00 | $30.00 | $0.00 | $0.00",
          "Hash of Taxpayer ID: | 412345678 | $150.00 | $0.00 | $0.00",
          "* Reflects interest payments of less than $600 | $12.50"},
         {"999.00", "7.77", "8.88"},
         {"$999.00", "$7.77", "$8.88"},
         {"GkReportPage_1099G_ControlReport", {"1099-G", "Control", "Report", "(2024)"},
          {"Taxpayer", "Tax", "Year", "State", "Use"}}},
        {"1099-K",
         kControlForm1099K,
         "T0MCACME",
         {.pse = true, .epf = false, .tpp = true, .pseName = "DEFAULT PSE", .psePhone = "555-000-1111"},
         {GkReturn("SHOP ONE", "412345678",
                   {{"Gross", "1000.00"}, {"Federal", "24.00"}, {"Jan", "400.00"}, {"Dec", "600.00"},
                    {"MCC", "742"}, {"NumTrx", "12"}, {"TypePC", "True"}, {"TypeTP", "True"},
                    {"PSEName", "OWN PSE"}, {"PSEPhone", "555-222-3333"}, {"State1", "NY"},
                    {"State1Tax", "10.00"}, {"Account", "K-1"}, {"SecondTINNotice", "True"}}),
          GkReturn("VOID LLC", "123456789", {{"Void", "True"}, {"Gross", "999.00"}, {"NumTrx", "5"}})},
         {"TIN 98-7654321 (PSE) (TPP)", "Gross Amount", "Federal Tax W/H",
          "Name | Name and Address | Taxpayer ID | No. Payment Trx | Monthly Distribution / State Tax",
          "SHOP ONE | 412-34-5678 | 1,000.00 | Jan | 400.00 | Jul", "1 MAIN ST | 24.00 | Feb | Aug",
          "ALBANY NY 12207 | MCC: 0742\xB9 | 12 Trx | Mar | Sep", "ACC: K-1 | Apr | Oct",
          "(3RD PARTY) | May | Nov", "2nd Notice | Jun | Dec | 600.00",
          // The filer is the PSE: its own name and telephone, not the
          // return's PSE.
          "PSE: ACME PAYROLL / 518-555-0100 | NY | 10.00", "[VOID] | VOID LLC | 123-45-6789 | 999.00 | Jan | Jul",
          "Total recipients recorded: | 2 | $1,000.00 | Jan | $400.00 | Jul | $0.00",
          "Hash of Taxpayer ID: | 412345678 | $24.00 | Feb | $0.00 | Aug | $0.00",
          "Payment Transactions: | 12 | Mar | $0.00 | Sep | $0.00",
          "\xB9MCC = Merchant Category Code | May | $0.00 | Nov | $0.00",
          "Default PSE Name:  DEFAULT PSE | Jun | $0.00 | Dec | $600.00",
          "Default PSE Phone:  555-000-1111 | State 1 | $10.00 | State 2 | $0.00"},
         {"999.00"},
         {"$999.00", "PSE: OWN PSE / 555-222-3333"},
         {"GkReportPage_1099K_ControlReport", {"1099-K", "Control", "Report", "(2024)"},
          {"Taxpayer", "Gross", "Federal", "Payment", "Monthly"}}},
        {"1099-K of a filer that is not the PSE",
         kControlForm1099K,
         "T0MCACME",
         {.pse = false, .epf = true, .tpp = false, .pseName = "DEFAULT PSE", .psePhone = "555-000-1111"},
         {GkReturn("SHOP ONE", "412345678", {{"Gross", "10.00"}, {"MCC", "5411"}, {"TypePC", "True"},
                                             {"PSEName", "OWN PSE"}}),
          GkReturn("SHOP TWO", "412345679", {{"Gross", "20.00"}})},
         {"TIN 98-7654321 (EPF)", "PSE: OWN PSE / 555-000-1111", "PSE: DEFAULT PSE / 555-000-1111",
          "(PAY CARD) | May | Nov", "Payment Transactions: | 0 | Mar | $0.00 | Sep | $0.00"},
         {},
         {"PSE: ACME PAYROLL / 518-555-0100"},
         {"GkReportPage_1099K_EpfControlReport", {"1099-K", "Control", "Report", "(2024)"},
          {"Taxpayer", "Gross", "Monthly"}}},
    };
    return cases;
}

class GkControlReportTest : public ControlReportTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    CapturedReport& PrintNow(const GkReportCase& c) {
        TTaxChild& form = OpenWindow(c.form, c.table, c.returns, "2024", report_.Show());
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T99KPSE").SetAsBoolean(c.client.pse);
        client.FieldByName("T99KEPF").SetAsBoolean(c.client.epf);
        client.FieldByName("T99KTPP").SetAsBoolean(c.client.tpp);
        client.FieldByName("T99KPSEName").SetAsString(c.client.pseName);
        client.FieldByName("T99KPSEPhone").SetAsString(c.client.psePhone);
        client.FieldByName("TelephoneForQuestions").SetAsString("518-555-0100");
        client.Post();
        PrintFromFileItem(form, report_.runs);
        return report_;
    }

    CapturedReport report_;
};

TEST_P(GkControlReportTest, TheFormPrintsItsRowsAndTotals) {
    const GkReportCase& c = GkReportCases().at(GetParam());
    SCOPED_TRACE(c.name);
    const CapturedReport& report = PrintNow(c);
    const std::string all = ::testing::PrintToString(report.lines);
    const std::string title = std::string(c.name).substr(0, 6) + " Control Report (2024)";
    EXPECT_TRUE(!report.lines.empty() && report.lines[0].starts_with("Page 1 | " + title + " | "))
        << all;
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(report.lines, line)) << line << all;
    for (const std::string& amount : c.struck) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report.pages, amount);
        ASSERT_EQ(texts.size(), 1U) << amount << all;
        EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
    }
    for (const std::string& text : c.absent) EXPECT_TRUE(TextsOf(report.pages, text).empty()) << text << all;
    const platform::testing::TempDir scratch;
    test_report_page::ExpectFirstPage(report.pages, c.page, scratch.Path(), QY_SHELL_TEST_OUTPUT_DIR);
}

INSTANTIATE_TEST_SUITE_P(GkForms, GkControlReportTest, ::testing::Values(0U, 1U, 2U));

} // namespace
} // namespace formkit::testing::control_report_tests

// The control reports and register listings of the 1098-E, 1098-F and
// 1098-T windows: each control report printed at once from the File item,
// its title with the tax year, each return's values, a void return's
// amounts struck through and left out of the totals, the count of returns
// under the form's own caption, the 1098-F's totals with their texts; the
// register listings' captions and counts, and the Missing TIN Register
// listing a return whose TIN is nine equal digits.
#include "formkit/reports/register_report.h"
#include "formkit/reports/register_report_run.h"
#include "tests/forms/control_report_fixture.h"
#include "tests/formkit/register_listing_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/report_first_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace f1098eft_reports_test {
namespace {

// Builds one return's row: a complete payee in Connecticut under the given name and TIN, with the
// case's own columns laid over it, so a case spells out only what its form adds.
ReturnValues Payee(std::string_view name, std::string_view tin, ReturnValues values) {
    ReturnValues base{{"TINType", "SSN"},       {"TIN", std::string(tin)}, {"Name1", std::string(name)},
                      {"NameControl", "DOE"},    {"Street", "12 MAIN ST"}, {"City", "HARTFORD"},
                      {"State", "CT"},           {"Zip", "06103"}};
    // Assigning by key adds a new column such as Box1 and replaces one the base already holds, so
    // a case can override a default by naming the same column.
    for (const auto& [column, value] : values) base[column] = value;
    return base;
}

// One form's row in the table of expectations. The cases are brace-initialised by position, so a
// member added or moved here means changing each of them.
struct ReportCase {
    const char* name;
    int form;
    const char* table;
    std::vector<ReturnValues> returns;
    // Texts the report prints (anywhere on a line), and amounts struck.
    std::vector<std::string> texts;
    // Each amount here has to be found in exactly one printed text, so it must not match another
    // value on the report; leave the list empty for a form without a void return.
    std::vector<std::string> struck;
};

// The table is built on the first call and lives until the program ends, so the reference a test
// takes to one of its rows stays valid.
const std::vector<ReportCase>& ReportCases() {
    // In the 1098-E case the void return still counts, giving 2 borrowers, but its 99.00 stays out
    // of the money: the total is $1,234.56, where adding it would give $1,333.56.
    static const std::vector<ReportCase> cases = {
        {"1098-E",
         19,
         "T002ACME",
         {Payee("JANE DOE", "412345678", {{"Box1", "1234.56"}, {"Box2", "True"}, {"Account", "LN-77"}}),
          Payee("VOID BORROWER", "412345679", {{"Box1", "99.00"}, {"Void", "True"}})},
         {"1098-E Control Report (2024)", "Student Loan Interest", "Does NOT Include Fees", "JANE DOE", "[ X ]",
          "ACCT: LN-77", "Total borrowers recorded: | 2", "$1,234.56", "[VOID]"},
         {"99.00"}},
        {"1098-F",
         20,
         "T0FPACME",
         {Payee("JANE DOE", "412345678",
                {{"Total", "500.00"}, {"Violation", "200.00"}, {"Restitution", "150.00"}, {"Compliance", "150.00"},
                 {"OrderDate", "03/15/2024"}, {"Court", "SUPERIOR COURT"}, {"CaseNumber", "CV-17"},
                 {"CaseName", "STATE V DOE"}, {"Code", "AB"}})},
         {"1098-F Control Report (2024)", "SUPERIOR COURT", "STATE V DOE", "CASE #", "CV-17", "03/15/24",
          "Total payers recorded: | 1", "= Total Amount Required", "= Total to be Paid for Violation",
          "= Total Restitution/Remedation", "= Total Compliance", "$500.00"},
         {}},
        {"1098-T",
         21,
         "T008ACME",
         {Payee("JANE DOE", "412345678",
                {{"Box1", "9000.00"}, {"Box4", "100.00"}, {"Box5", "2500.00"}, {"Box6", "50.00"}, {"Box10", "75.00"},
                 {"Halftime", "True"}, {"Box7", "True"}, {"TINIndicator", "True"}})},
         {"1098-T Control Report (2024)", "412-34-5678 [X]",
          "Box 1 includes amounts for period beginning Jan-Mar 2025", "Total students recorded: | 1", "$9,000.00",
          "$2,500.00"},
         {}},
    };
    return cases;
}

// The parameter is an index into ReportCases(), not a form number: 0 is the 1098-E, 1 the 1098-F
// and 2 the 1098-T.
class F1098EftControlReportTest : public ControlReportTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // Hooked in through Show() when the window opens, ahead of the printing; the test reads its
    // runs, lines and pages afterwards.
    CapturedReport report_;
};

TEST_P(F1098EftControlReportTest, TheFormPrintsItsRowsAndTotals) {
    // An index past the end of the table throws here instead of reading beyond it.
    const ReportCase& c = ReportCases().at(GetParam());
    SCOPED_TRACE(c.name);
    TTaxChild& form = OpenWindow(c.form, c.table, c.returns, "2024", report_.Show());
    PrintFromFileItem(form, report_.runs);
    std::string all;
    // Each line ends in a newline, so an expected text, none of which contains one, can only match
    // inside a single line and never across two. The order of the texts is not checked.
    for (const std::string& line : report_.lines) all += line + "\n";
    for (const std::string& text : c.texts) EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
    for (const std::string& amount : c.struck) {
        const std::vector<report::TextPrimitive> texts = TextsOf(report_.pages, amount);
        // Must be fatal: the next check indexes the first element, which does not exist when the
        // amount was not found.
        ASSERT_EQ(texts.size(), 1U) << amount << "\n" << all;
        EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
    }
}

// Keep the indexes in step with ReportCases(): a fourth case does not run until 3U is added here.
INSTANTIATE_TEST_SUITE_P(F1098EftForms, F1098EftControlReportTest, ::testing::Values(0U, 1U, 2U));

class F1098EftRegisterTest : public RegisterListingTest {};

TEST_F(F1098EftRegisterTest, EachListingNamesItsRecordAndTheMissingTinRegisterListsEqualDigits) {
    const struct {
        const char* name;
        int form;
        const char* table;
        const char* total;
        const char* title;
    } cases[] = {
        {"1098-E", 19, "T002ACME", "Total borrowers recorded: | 2", "1098-E Missing TIN Register"},
        {"1098-F", 20, "T0FPACME", "Total payers recorded: | 2", "1098-F Missing TIN Register"},
        {"1098-T", 21, "T008ACME", "Total students recorded: | 2", "1098-T Missing TIN Register"},
    };
    // Two returns that differ in what matters here, the TIN: both count in the full listing, while
    // only the one with nine ones belongs in the Missing TIN Register.
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 MAIN ST"},
         {"City", "HARTFORD"}, {"State", "CT"}, {"Zip", "06103"}},
        {{"TINType", "SSN"}, {"TIN", "111111111"}, {"Name1", "ONES DOE"}, {"Street", "1 ELM ST"},
         {"City", "HARTFORD"}, {"State", "CT"}, {"Zip", "06103"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild& form = OpenWithReturns(c.form, c.table, returns);
        form.ReturnTable().SetIndexName("IX_DEFAULT");
        const std::vector<std::string> all = RunLines(form, RegisterVariant::All);
        EXPECT_TRUE(ListingHasLine(all, c.total)) << ::testing::PrintToString(all);
        const std::vector<std::string> missing = RunLines(form, RegisterVariant::MissingTin);
        const std::string printed = ::testing::PrintToString(missing);
        EXPECT_TRUE(ListingMentions(missing, c.title)) << printed;
        EXPECT_TRUE(ListingMentions(missing, "ONES DOE")) << printed;
        // The return with the ordinary TIN has to be absent, otherwise a listing that ignored the
        // variant and printed all returns would pass the check above.
        EXPECT_FALSE(ListingMentions(missing, "JANE DOE")) << printed;
        // The cases share one main window, so each closes its form before the next opens another.
        window_->MdiArea().closeAllSubWindows();
    }
}

// The last column of the listings: the account of the 1098-E and 1098-T
// under their own heads, the case number of the 1098-F (which has no
// account) under "Case No".
TEST_F(F1098EftRegisterTest, TheLastColumnListsTheAccountOrThe1098FCaseNumber) {
    const struct {
        const char* name;
        int form;
        const char* table;
        const char* column;
        const char* head;
    } cases[] = {
        {"1098-E", 19, "T002ACME", "Account", "Account Number"},
        {"1098-F", 20, "T0FPACME", "CaseNumber", "Case No"},
        {"1098-T", 21, "T008ACME", "Account", "Service Provider/Acct No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop because the column that receives the number changes with the form:
        // CaseNumber for the 1098-F, Account for the other two.
        const std::vector<ReturnValues> returns = {
            {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 MAIN ST"},
             {"City", "HARTFORD"}, {"State", "CT"}, {"Zip", "06103"}, {c.column, "CV-2024-0042"}},
        };
        TTaxChild& form = OpenWithReturns(c.form, c.table, returns);
        const std::vector<std::string> all = RunLines(form, RegisterVariant::All);
        const std::string printed = ::testing::PrintToString(all);
        EXPECT_TRUE(ListingMentions(all, c.head)) << printed;
        // Comparing the whole list fails both when the number is missing and when it comes back
        // more than once.
        EXPECT_EQ(ListedNames(all, {"CV-2024-0042"}), std::vector<std::string>{"CV-2024-0042"}) << printed;
        window_->MdiArea().closeAllSubWindows();
    }
}

// The listings' type, read back from the printed page: the 1098-E and
// 1098-T print their lines in 8-point type and their column heads in 9,
// the 1098-F in 9 and 10, and its case number a size smaller once longer
// than 16 characters. pdftotext gives a word the height of its type, so
// each word's height over its size is the same on every page.
TEST_F(F1098EftRegisterTest, EachListingPrintsInItsOwnTypeSizes) {
    // The two numbers differ by a single zero, 16 and 17 characters, and so sit on either side of
    // the length at which the 1098-F drops from 9 to 8 points. The other forms keep 8 for both.
    constexpr const char* kCase16 = "CV-2024-00000042";
    constexpr const char* kCase17 = "CV-2024-000000042";
    struct Sized {
        const char* word;
        double points;
    };
    const struct {
        const char* name;
        const char* file;
        int form;
        const char* table;
        const char* column;
        std::vector<Sized> words;
    } cases[] = {
        {"1098-E", "1098E", 19, "T002ACME", "Account",
         {{"JANE", 8}, {"Street", 9}, {"Total", 8}, {kCase16, 8}, {kCase17, 8}}},
        {"1098-F", "1098F", 20, "T0FPACME", "CaseNumber",
         {{"JANE", 9}, {"Street", 10}, {"Total", 9}, {kCase16, 9}, {kCase17, 8}}},
        {"1098-T", "1098T", 21, "T008ACME", "Account",
         {{"JANE", 8}, {"Street", 9}, {"Total", 8}, {kCase16, 8}, {kCase17, 8}}},
    };
    const platform::testing::TempDir scratch;
    // Printed height per point of type, with 0 meaning not yet measured. It is declared outside
    // the loop so that all three forms are held to the same ratio.
    double perPoint = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ReturnValues> returns = {
            {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "12 MAIN ST"},
             {"City", "HARTFORD"}, {"State", "CT"}, {"Zip", "06103"}, {c.column, kCase16}},
            {{"TINType", "SSN"}, {"TIN", "412345679"}, {"Name1", "JOHN ROE"}, {"Street", "14 MAIN ST"},
             {"City", "HARTFORD"}, {"State", "CT"}, {"Zip", "06103"}, {c.column, kCase17}},
        };
        TTaxChild& form = OpenWithReturns(c.form, c.table, returns);
        std::vector<report::GeneratedPage> pages;
        // The pages are copied out inside the callback, after GenerateAll() has produced them, for
        // use once the run is over.
        RunRegister(form, RegisterVariant::All, [&pages](report::ReportPrinter& printer) {
            printer.GenerateAll();
            pages = printer.Pages();
        });
        const test_report_page::FirstPage page{std::string("ReportPage_") + c.file + "_RegisterListing",
                                               {c.name, "Register", "Listing"}, {"Taxpayer", "Street"}};
        // Has to come before the read below, which expects this page's PDF in the scratch
        // directory under the same file name.
        test_report_page::ExpectFirstPage(pages, page, scratch.Path(), QY_SHELL_TEST_OUTPUT_DIR);
        const std::vector<test_pdf::Page> read = test_pdf::Pages((scratch.Path() / (page.File + ".pdf")).string());
        ASSERT_FALSE(read.empty());
        for (const Sized& sized : c.words) {
            const test_pdf::Word* word = read.front().Find(sized.word);
            ASSERT_NE(word, nullptr) << sized.word;
            // Dividing by the expected size makes words of different sizes comparable. A word
            // expected in 8 points but printed in 9 gives 9/8, or 1.125 times the common ratio,
            // far outside the 3 percent allowed; 10 for 9 gives 1.11.
            const double height = (word->YMax - word->YMin) / sized.points;
            // The first word of the first case, JANE at 8 points, sets the ratio and so matches
            // itself; the words after it are the real comparison.
            if (perPoint == 0) perPoint = height;
            EXPECT_NEAR(height, perPoint, perPoint * 0.03) << sized.word << " in " << sized.points << " points";
        }
        window_->MdiArea().closeAllSubWindows();
    }
}

} // namespace
} // namespace f1098eft_reports_test
} // namespace formkit::testing::control_report_tests

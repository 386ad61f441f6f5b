// The first page of the 1099-A, 1099-C and 1099-S control reports and
// register listings, and of the 1099-B, 1099-DIV, 1099-INT and 1099-OID
// control reports and the 1099-INT listing, and of the 1099-CAP, 1099-PATR
// and 1099-LTC control reports and listings, as a picture beside the window
// pictures (AcsReportPage_<report>.png, InvestmentReportPage_<report>.png,
// CapPatrLtcReportPage_<report>.png),
// each run from its form window and checked
// for its title and column heads where a person reads them and for a page
// that is not blank.
#include "tests/forms/control_report_fixture.h"

#include "formkit/reports/register_report_run.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/report_first_page.h"

#include <QAction>

#include <cstddef>
#include <string>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

// Chooses the path through Run: the File menu and its dialog for a control report, a direct
// RunRegister call for a listing.
enum class AcsReport { ControlReport, Register };

struct AcsPageCase {
    int form;
    const char* table;
    AcsReport report;
    // Filled in order with the picture's file name, the words of the title and some words of the
    // column heads. Titles and heads are given word by word, so "Account/Escrow" stands for only
    // the first part of that head.
    test_report_page::FirstPage page;
};

// The table is built on the first call and lives until the program ends, so the references handed
// out stay valid. Tests pick a row by its index; inserting a row in the middle shifts the number
// of each test after it.
const std::vector<AcsPageCase>& AcsPageCases() {
    // The titles of the control reports include the year "(2024)", which matches the year Run
    // opens the window with; the expected listing titles carry no year.
    static const std::vector<AcsPageCase> cases = {
        {7, "T004ACME", AcsReport::ControlReport,
         {"AcsReportPage_1099A_ControlReport", {"1099-A", "Control", "Report", "(2024)"},
          {"Taxpayer", "Balance", "Outstanding", "Liable"}}},
        {9, "T005ACME", AcsReport::ControlReport,
         {"AcsReportPage_1099C_ControlReport", {"1099-C", "Control", "Report", "(2024)"},
          {"Taxpayer", "Amount", "Interest", "ECode"}}},
        {14, "T00SACME", AcsReport::ControlReport,
         {"AcsReportPage_1099S_ControlReport", {"1099-S", "Control", "Report", "(2024)"},
          {"Taxpayer", "Closing", "Proceeds", "Gross"}}},
        {7, "T004ACME", AcsReport::Register,
         {"AcsReportPage_1099A_RegisterListing", {"1099-A", "Register", "Listing"}, {"Taxpayer", "Street", "Apt."}}},
        {9, "T005ACME", AcsReport::Register,
         {"AcsReportPage_1099C_RegisterListing", {"1099-C", "Register", "Listing"}, {"Taxpayer", "Street", "Apt."}}},
        {14, "T00SACME", AcsReport::Register,
         {"AcsReportPage_1099S_RegisterListing", {"1099-S", "Register", "Listing"},
          {"Taxpayer", "Street", "Account/Escrow"}}},
        // The investment forms' control reports and listings.
        {8, "T00BACME", AcsReport::ControlReport,
         {"InvestmentReportPage_1099B_ControlReport", {"1099-B", "Control", "Report", "(2024)"},
          {"Taxpayer", "Boxes", "1a", "1g,"}}},
        {2, "T001ACME", AcsReport::ControlReport,
         {"InvestmentReportPage_1099DIV_ControlReport", {"1099-DIV", "Control", "Report", "(2024)"},
          {"Taxpayer", "Boxes", "1a-1b,"}}},
        {3, "T006ACME", AcsReport::ControlReport,
         {"InvestmentReportPage_1099INT_ControlReport", {"1099-INT", "Control", "Report", "(2024)"},
          {"Taxpayer", "Boxes", "17"}}},
        {5, "T00DACME", AcsReport::ControlReport,
         {"InvestmentReportPage_1099OID_ControlReport", {"1099-OID", "Control", "Report", "(2024)"},
          {"Taxpayer", "Boxes", "Withholding"}}},
        {3, "T006ACME", AcsReport::Register,
         {"InvestmentReportPage_1099INT_RegisterListing", {"1099-INT", "Register", "Listing"},
          {"Taxpayer", "Street", "Apt."}}},
        // The 1099-CAP, 1099-PATR and 1099-LTC control reports and listings.
        {10, "T00PACME", AcsReport::ControlReport,
         {"CapPatrLtcReportPage_1099CAP_ControlReport", {"1099-CAP", "Control", "Report", "(2024)"},
          {"Taxpayer", "Receipts", "Shares", "Class"}}},
        {6, "T007ACME", AcsReport::ControlReport,
         {"CapPatrLtcReportPage_1099PATR_ControlReport", {"1099-PATR", "Control", "Report", "(2024)"},
          {"Taxpayer", "Boxes", "1-13"}}},
        {15, "T00TACME", AcsReport::ControlReport,
         {"CapPatrLtcReportPage_1099LTC_ControlReport", {"1099-LTC", "Control", "Report", "(2024)"},
          {"Policyholder", "Insured", "Gross", "Death"}}},
        {10, "T00PACME", AcsReport::Register,
         {"CapPatrLtcReportPage_1099CAP_RegisterListing", {"1099-CAP", "Register", "Listing"},
          {"Taxpayer", "Street", "Apt."}}},
        {6, "T007ACME", AcsReport::Register,
         {"CapPatrLtcReportPage_1099PATR_RegisterListing", {"1099-PATR", "Register", "Listing"},
          {"Taxpayer", "Street", "Apt."}}},
        {15, "T00TACME", AcsReport::Register,
         {"CapPatrLtcReportPage_1099LTC_RegisterListing", {"1099-LTC", "Register", "Listing"},
          {"Taxpayer", "Street", "Apt."}}},
    };
    // There are 17 rows, and the range at the end of the file has to agree with that number.
    return cases;
}

// One window per test: the program's year database opens once.
class AcsReportFirstPageTest : public ControlReportTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The report's pages, run from the window of `c.form` over two returns.
    std::vector<report::GeneratedPage> Run(const AcsPageCase& c) {
        // The same two returns serve every form, so they set only identity, address and account
        // fields and no amounts. The heads being checked do not depend on a form's own boxes
        // having values.
        const std::vector<ReturnValues> returns = {
            {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE ROE"}, {"Street", "1 MAIN ST"},
             {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}, {"Account", "ESC-77"}},
            {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "SECOND LLC"}, {"Street", "2 ELM ST"},
             {"City", "DAYTON"}, {"State", "OH"}, {"Zip", "45402"}},
        };
        // Declared before the window opens because its Show() callback is handed to OpenWindow; it
        // must outlive the report run that fills its pages. The listing path below collects its
        // pages separately and does not read it.
        CapturedReport captured;
        TTaxChild& form = OpenWindow(c.form, c.table, returns, "2024", captured.Show());
        if (c.report == AcsReport::Register) {
            std::vector<report::GeneratedPage> pages;
            // GenerateAll comes before Pages so that the pages exist when they are read, and they
            // are stored in the outer vector while the printer is still at hand.
            RunRegister(form, RegisterVariant::All, [&pages](report::ReportPrinter& printer) {
                printer.GenerateAll();
                pages = printer.Pages();
            });
            return pages;
        }
        // The printer expectation and the dialog answer must be in place before the menu item is
        // triggered, because the trigger starts the report that meets them.
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, false);
        // Takes the step of a user opening the File menu, ahead of the check that the item is
        // enabled.
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. A disabled item is therefore recorded as a failure and the run goes on.
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        // Lets events queued by the trigger run before the dialogs are verified and the captured
        // pages are returned.
        QCoreApplication::processEvents();
        dialogs_.Verify();
        return captured.pages;
    }
};

TEST_P(AcsReportFirstPageTest, TheFirstPageShowsItsTitleAndColumnHeads) {
    // at() throws for an index beyond the table, so a range longer than the table fails the test
    // instead of reading past the end.
    const AcsPageCase& c = AcsPageCases().at(GetParam());
    // The parameter is only a number; the trace adds the picture's name to a failure so that form
    // and report can be told apart.
    SCOPED_TRACE(c.page.File);
    const std::vector<report::GeneratedPage> pages = Run(c);
    // The scratch directory has to last through the page check, which is given its path.
    const platform::testing::TempDir scratch;
    test_report_page::ExpectFirstPage(pages, c.page, scratch.Path(), QY_SHELL_TEST_OUTPUT_DIR);
}

// The upper bound is exclusive: the indexes run from 0 to 16, one for each row. A row added to the
// table is not tested until this bound is raised with it.
INSTANTIATE_TEST_SUITE_P(AcsReports, AcsReportFirstPageTest, ::testing::Range<std::size_t>(0U, 17U));

} // namespace
} // namespace formkit::testing::control_report_tests

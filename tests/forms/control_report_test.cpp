// The Control Report command of the 1099-NEC and 1099-MISC windows, started
// as a person does (Ctrl+P, the File item, the main window's button) with
// every prompt answered: the printer set-up, the report dialog, the preview
// read back line by line (void returns struck through and left out of the
// totals and the TIN hash, the state captions, the correction marker, the
// address block closed up, the pre-2020 NEC line, truncated TINs), the
// print at once read back from its PDF, the record being edited posted
// first (refused: no report), a second request while the preview is open
// doing nothing, and the window's table neither moved nor filtered while
// the report walks the returns.
#include "tests/forms/control_report_fixture.h"

#include "clients/reports/report_preview.h"
#include "datamodel/table_writers.h"
#include "formkit/reports/control_report.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/reports/control_report_run.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/base/exception.h"
#include "platform/ui/dialogs.h"
#include "report/report_printer.h"
#include "shell/printer_choice.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/report_command_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace formkit::testing::control_report_tests {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// OpenWindow is given this name together with kFormNEC, and the next one with kFormMISC. The rows
// go in after the window is open and show up through a refresh, so the name must be that of the
// table the window reads.
constexpr const char* kControlNecTable = "T0NEACME";
constexpr const char* kControlMiscTable = "T00AACME";

// Three 1099-NEC returns: the TINs of the two that are not void add up to
// 924691357; their amounts to $6,234.50 and $100.00.
std::vector<ReturnValues> NecReturns() {
    // The void return's figures are chosen to show in every sum if it were wrongly included: the
    // amounts would total 7,233.50 and 150.00 and the TIN hash 1048148146. Federal is set on the
    // first and the void return but not on the third, so the withholding total is the first
    // return's 100.00 alone.
    return {
        {{"TINType", "SSN"},
         {"TIN", "412345678"},
         {"NameControl", "DOE"},
         {"Name1", "JANE DOE"},
         {"Street", "1 MAIN ST"},
         {"City", "SACRAMENTO"},
         {"State", "CA"},
         {"Zip", "95814"},
         {"Nonemployee", "5000.00"},
         {"Federal", "100.00"},
         {"Account", "A-100"},
         {"Email", "jane@example.com"}},
        {{"TINType", "EIN"},
         {"TIN", "123456789"},
         {"Name1", "VOIDED LLC"},
         {"Street", "2 OAK AVE"},
         {"City", "RENO"},
         {"State", "NV"},
         {"Zip", "89501"},
         {"Void", "True"},
         {"Nonemployee", "999.00"},
         {"Federal", "50.00"}},
        {{"TINType", "EIN"},
         {"TIN", "512345679"},
         {"Name1", "ZED WORKS INC"},
         {"Street", "3 ELM ST"},
         {"City", "BOISE"},
         {"State", "ID"},
         {"Zip", "83702"},
         {"Nonemployee", "1234.50"},
         {"DirectSalesIndicator", "True"},
         {"CorrectedG", "True"}},
    };
}

// Three 1099-MISC returns: every marker and box on the first, the address
// block's close-up on the second, a void foreign return last.
std::vector<ReturnValues> MiscReturns() {
    // State2Income is stored as 0.00 while other boxes are left out, because the report prints a
    // stored zero but leaves the amount of an unstored box blank. The first return carries both
    // correction flags to show which one wins. The last one has the city IGNORED, which no
    // expected line contains. Check() relies on these exact values.
    return {
        {{"TINType", "SSN"},
         {"TIN", "412345678"},
         {"NameControl", "DOE"},
         {"Name1", "JANE DOE"},
         {"Street", "12 Elm St"},
         {"Apartment", " 5B"},
         {"City", "SACRAMENTO"},
         {"State", "CA"},
         {"Zip", "95814"},
         {"ZipExt", "1234"},
         {"DeliveryPoint", "07"},
         {"Account", "A-100"},
         {"Email", "jane@example.com"},
         {"CFSP", "CA"},
         {"CorrectedG", "True"},
         {"CorrectedC", "True"},
         {"SecondTINNotice", "True"},
         {"FATCA", "True"},
         {"Rents", "1000.00"},
         {"Royalties", "20.00"},
         {"Nonemployee", "1200.00"},
         {"Substitute", "8.00"},
         {"Nonqual", "15.00"},
         {"State1", "CA"},
         {"State1Income", "5000.00"},
         {"State1IncomeTax", "250.00"},
         {"State2Income", "0.00"}},
        {{"TINType", "EIN"},
         {"TIN", "512345679"},
         {"Name1", "NO STREET LLC"},
         {"Street2", "PO BOX 9"},
         {"City", "RENO"},
         {"State", "NV"},
         {"Zip", "89501"},
         {"Rents", "500.00"},
         {"CorrectedG", "True"},
         {"DirectSalesIndicator", "True"},
         {"State1", "NV"},
         {"State1Income", "10.00"}},
        {{"TINType", "EIN"},
         {"TIN", "123456789"},
         {"Name1", "VOIDED LTD"},
         {"Street", "1 KING ST"},
         {"Foreign", "True"},
         {"Street3", "TORONTO ON M5V 2T6"},
         {"City", "IGNORED"},
         {"Void", "True"},
         {"Rents", "7000.00"},
         {"Nonemployee", "300.00"}},
    };
}

// The checks inside the callback run while PressCtrlP is still waiting in the modal preview; those
// after it run once the preview has closed. What the later checks need is therefore copied out
// into `lines` and `previewed`.
TEST_F(ControlReportTest, CtrlPPreviewsTheNecReportWithVoidsStruckAndLeftOutOfTheTotals) {
    TTaxChild& form = OpenWindow(kFormNEC, kControlNecTable, NecReturns(), "2024");
    // By name the returns run JANE DOE, VOIDED LLC, ZED WORKS INC, so one step from the first
    // lands on the void return. Standing in the middle makes a table moved to either end
    // noticeable.
    form.ReturnTable().SetIndexName("IX_NAME1");
    form.ReturnTable().First();
    form.ReturnTable().Next();
    const std::string current = CurrentName(form);
    ASSERT_EQ(current, "VOIDED LLC");
    // The bookmark is compared again while the preview is open. Together with the name it shows
    // that the report's walk over the returns left the window's own cursor alone.
    const platform::TBookmark remembered = form.ReturnTable().GetBookmark();
    ExpectReportPrinter();
    bool previewed = false;
    std::vector<std::string> lines;
    // The callback captures the test's locals by reference, which holds because the modal windows
    // open and close within PressCtrlP, before those locals go away.
    AnswerReportDialog(TfmControlReportDlg::kPreview, false, [&](QWidget* modal) {
        auto* window = dynamic_cast<clients::TrptPreview*>(modal);
        // An unexpected window is closed before the assertion leaves the callback; otherwise its
        // modal loop would keep the test waiting.
        if (window == nullptr) modal->close();
        ASSERT_NE(window, nullptr);
        // An ASSERT in here leaves only the callback, not the test. The flag lets the test body
        // stop when the preview never came.
        previewed = true;
        // The pages are read only after the preview reports that it has finished, waiting up to
        // ten seconds; earlier the list could be incomplete.
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
        EXPECT_EQ(platform::ui::FromQString(window->windowTitle()), "Preview - 1099-NEC Control Report");
        const std::vector<report::GeneratedPage>& pages = window->Printer().Pages();
        lines = PrintedReportLines(pages);
        // The void return's amounts are struck through, the others' not.
        for (const char* amount : {"999.00", "50.00"}) {
            // TextsOf compares the whole trimmed text, so the total "$100.00" does not count as a
            // second "100.00", and exactly one match is expected for each amount.
            const std::vector<report::TextPrimitive> texts = TextsOf(pages, amount);
            ASSERT_EQ(texts.size(), 1U) << amount;
            EXPECT_TRUE(texts[0].Font.StrikeOut) << amount;
        }
        for (const char* amount : {"5,000.00", "1,234.50", "100.00"}) {
            const std::vector<report::TextPrimitive> texts = TextsOf(pages, amount);
            ASSERT_EQ(texts.size(), 1U) << amount;
            EXPECT_FALSE(texts[0].Font.StrikeOut) << amount;
        }
        // at(0) throws when the marker is missing, so a report without it fails here instead of
        // reading past an empty list.
        EXPECT_TRUE(TextsOf(pages, "[VOID]").at(0).Font.Bold);
        // While the preview is open the window is printing, its record
        // toolbar disabled, and its table where it was and unfiltered.
        EXPECT_TRUE(form.Busy().Printing);
        // The panel's state is read now and again after the preview closes, since the command has
        // to enable it again.
        EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("RzPanel1"))->isEnabled());
        EXPECT_EQ(CurrentName(form), current);
        EXPECT_FALSE(form.ReturnTable().Filtered());
        EXPECT_EQ(form.ReturnTable().GetBookmark(), remembered);
        // Asking again (the button's and the item's handler) does nothing:
        // no printer set-up, no dialog, no second preview.
        EXPECT_TRUE(ControlReportRunning(form));
        // The command is called directly because the disabled toolbar and the modal preview keep a
        // click or key from reaching it.
        form.RunRecordCommand(ToolbarSlot::ControlReport);
        // The preview still being the active modal window shows that the repeated request put
        // nothing on top of it.
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        shell::testing::ExpectWindowLooksRight(*window, "control_report_nec_preview");
        QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(exit, nullptr);
        // This click ends the preview's modal loop, which lets PressCtrlP return to the test.
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    PressCtrlP(form);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(captions_, std::vector<std::string>{"Control Report"});
    dialogs_.Verify();

    // Only the start of the heading is compared; what follows the last separator is left
    // unchecked.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Page 1 | 1099-NEC Control Report (2024) | ");
    })) << ::testing::PrintToString(lines);
    EXPECT_TRUE(HasLine(lines, "ACME PAYROLL (ACME)"));
    EXPECT_TRUE(HasLine(lines, "Taxpayer ID 98-7654321"));
    EXPECT_TRUE(HasLine(lines, "Sorted by Recipient Name"));
    EXPECT_TRUE(
        HasLine(lines, "Name | Name and Address | Taxpayer ID | Nonemployee Compensation | Federal Withholding"));
    // Jane's block, in the window's order (by name).
    const std::vector<std::string> jane = {"JANE DOE | 412-34-5678 | 5,000.00 | 100.00", "DOE | 1 MAIN ST",
                                           "SACRAMENTO CA 95814", "ACCT: A-100 | EMAIL: jane@example.com"};
    for (const std::string& line : jane) EXPECT_TRUE(HasLine(lines, line)) << line << ::testing::PrintToString(lines);
    EXPECT_TRUE(HasLine(lines, "[VOID] | VOIDED LLC | 12-3456789 | 999.00 | 50.00"));
    EXPECT_TRUE(HasLine(lines, "CORR-G | BOISE ID 83702 | DIRECT SALES OF $5000"));
    // Gives a line's position, or the number of lines when it is missing. A missing second line
    // would therefore still pass the order check below, which is why both lines are also looked up
    // with HasLine.
    const auto at = [&lines](std::string_view text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    EXPECT_LT(at(jane[0]), at("[VOID] | VOIDED LLC | 12-3456789 | 999.00 | 50.00"));
    // All three are counted; only the two that are not void are summed.
    EXPECT_TRUE(HasLine(lines, "Total recipients recorded: | 3 | $6,234.50 | $100.00"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(HasLine(lines, "Hash of Taxpayer ID: | 924691357"));

    // Everything is given back, the window on the return it showed.
    EXPECT_FALSE(form.Busy().Printing);
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("RzPanel1"))->isEnabled());
    EXPECT_FALSE(ControlReportRunning(form));
    EXPECT_EQ(CurrentName(form), current);
    EXPECT_EQ(form.ReturnTable().State(), platform::dsBrowse);
    // PressCtrlP put the focus in the Name1 box, so finding it in the TIN box shows that the
    // command moved it and did not put it back.
    EXPECT_EQ(window_->focusWidget(), form.EditorOf("TIN"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// No show step is passed, so the command really prints, and the result is read back from the file
// of the print job. This checks the placing of the text on paper, which the line-by-line tests do
// not see.
TEST_F(ControlReportTest, PrintNowFromTheToolbarWritesTheReportWithTruncatedTins) {
    TTaxChild& form = OpenWindow(kFormNEC, kControlNecTable, NecReturns(), "2024");
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow, true);
    QTest::mouseClick(&Button("sbPrint"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(captions_, std::vector<std::string>{"Control Report"});
    // The box ticked in the dialog is carried into the form's fields, not just used for this one
    // report.
    EXPECT_TRUE(form.Fields().TruncateReportTINs);
    dialogs_.Verify();

    // The job's file is looked up by the report's title, so a changed title makes the existence
    // check below fail.
    const std::string pdf =
        shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), "1099-NEC Control Report");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    std::string text;
    // The words are joined with single spaces so that one search covers the page, and the whole
    // text can be shown when a check fails.
    for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
    EXPECT_NE(text.find("XXX-XX-5678"), std::string::npos) << text;
    // The last four digits 6789 belong to the void return, 123456789; the other EIN ends in 5679.
    // So void returns have their TINs truncated too.
    EXPECT_NE(text.find("XX-XXX6789"), std::string::npos) << text;
    EXPECT_EQ(text.find("412-34-5678"), std::string::npos) << text;
    EXPECT_NE(text.find("[VOID]"), std::string::npos) << text;
    // The totals stand where the layout puts them: the hash's caption at
    // 0.60 in, the value at 2.10 in, the amounts' right edges at 5.52 and
    // 7.15 in from the left margin of 0.5 in.
    const test_pdf::Word* hash = page.Find("924691357");
    // The hash and the totals are looked up in full: truncation changes the printed TINs, not the
    // sum made from them. All four pointers are tested together before their positions are read.
    const test_pdf::Word* total = page.Find("$6,234.50");
    const test_pdf::Word* withheld = page.Find("$100.00");
    const test_pdf::Word* caption = page.Find("Hash");
    ASSERT_TRUE(hash && total && withheld && caption) << text;
    // PDF positions are in points, 72 to the inch, and the 0.5 in margin is 36. The caption is
    // thus expected at 36 + 43.2 = 79.2 and the hash at 187.2. These two are compared by their
    // left edges, the amounts by their right edges at 433.44 and 550.8, each within 2 points.
    EXPECT_NEAR(caption->XMin, 36 + 0.60 * 72, 2);
    EXPECT_NEAR(hash->XMin, 36 + 2.10 * 72, 2);
    EXPECT_NEAR(total->XMax, 36 + 5.52 * 72, 2);
    EXPECT_NEAR(withheld->XMax, 36 + 7.15 * 72, 2);
    EXPECT_FALSE(form.Busy().Printing);
}

// The 1099-MISC report of a client of `taxYear` over MiscReturns(),
// printed at once from the File item, truncated or not; its printed lines.
struct MiscCase {
    // Kept as text because it is both stored in the client's TaxYear and matched in the heading
    // and the NEC caption.
    const char* taxYear;
    // Sets the dialog's truncate box and also picks the form of the TIN expected in the first
    // return's row.
    bool truncate;
    // An expectation, not an input: the report gets just the year, so this must agree with it
    // (true for 2019, false for 2024).
    bool necLines;
};

// Shares one full check of the printed report between cases, so that both run over the same
// returns and differ only in what MiscCase states.
class MiscControlReportTest : public ControlReportTest {
protected:
    void Check(const MiscCase& c) {
        // The show step keeps a pointer to this local, so no report may be started through this
        // window once Check has returned.
        CapturedReport report;
        TTaxChild& form = OpenWindow(kFormMISC, kControlMiscTable, MiscReturns(), c.taxYear, report.Show());
        ExpectReportPrinter();
        AnswerReportDialog(TfmControlReportDlg::kPrintNow, c.truncate);
        form.FileMenuOpened();
        QAction* item = form.Menus().FileAction(FileItem::ControlReport);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
        dialogs_.Verify();
        // Stops here when the report did not run, since every later check would then fail on empty
        // lines and hide the cause.
        ASSERT_EQ(report.runs, 1);
        EXPECT_TRUE(report.printNow);
        const std::vector<std::string>& lines = report.lines;
        const std::string all = ::testing::PrintToString(lines);
        // The caption that starts each NEC amount, such as "2019 NEC = ". It stays empty when no
        // such line is expected, and is then used nowhere.
        const std::string nec = c.necLines ? std::string(c.taxYear) + " NEC = " : std::string();

        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const std::string& line) {
            return line.starts_with(std::string("Page 1 | 1099-MISC Control Report (") + c.taxYear + ") | ");
        })) << all;
        EXPECT_TRUE(
            HasLine(lines, "Name | Name and Address | Taxpayer ID | Boxes 1-12, 14-15, State Income and Withholding"))
            << all;
        // Every marker and box of the first return, nine rows.
        const std::string tin = c.truncate ? "XXX-XX-5678" : "412-34-5678";
        // Both correction flags are set, yet CORR-C alone is printed. Box 9 has no stored value
        // and shows just its caption, while the stored zero of State 2 Inc shows as 0.00. The
        // state number in the eighth row is the one OpenWindow stored for CA. In the last row the
        // NEC text takes the leading place, and without it the row starts at State 2 Inc.
        const std::vector<std::string> jane = {
            "JANE DOE | " + tin + " | Box 1 | 1,000.00 | Box 8 | 8.00",
            "DOE | 12 Elm St # 5B | Box 2 | 20.00 | Box 9",
            "CORR-C | SACRAMENTO CA 95814-1234 | 2nd Notice | Box 3 | Box 10",
            "CFSP: CA | Box 4 | Box 11",
            "DP 07 | Box 5 | Box 12",
            "FATCA | ACCT: A-100 | Box 6 | Box 14",
            "EMAIL: jane@example.com | Box 7 | Box 15 | 15.00",
            "123-4567-8 / | CA Income | 5,000.00 | CA Tax | 250.00",
            (c.necLines ? nec + "$1,200.00 | " : std::string()) + "State 2 Inc | 0.00 | State 2 W/H",
        };
        for (const std::string& line : jane) EXPECT_TRUE(HasLine(lines, line)) << line << all;
        // Name2 and Street empty: the second street and the city line move
        // up under an empty second line.
        EXPECT_TRUE(HasLine(lines, "CORR-G | PO BOX 9 | Box 3 | Box 10")) << all;
        // The box captions tell the row: Box 3 stands in the third and Box 4 in the fourth. So PO
        // BOX 9 is on line three and the city on line four, with line two left empty.
        EXPECT_TRUE(HasLine(lines, "RENO NV 89501 | Box 4 | Box 11")) << all;
        EXPECT_TRUE(HasLine(lines, "DIRECT SALES OF $5000 | Box 15")) << all;
        // No state number stands before this caption, as the client has one stored for CA but none
        // for NV.
        EXPECT_TRUE(HasLine(lines, "NV Income | 10.00 | NV Tax")) << all;
        // The void foreign return: its third street line whatever its city,
        // struck amounts.
        EXPECT_TRUE(HasLine(lines, "[VOID] | VOIDED LTD | 12-3456789 | Box 1 | 7,000.00 | Box 8") ||
                    HasLine(lines, "[VOID] | VOIDED LTD | XX-XXX6789 | Box 1 | 7,000.00 | Box 8"))
            << all;
        // With no second name or second street, the block closes up to name, street and this line,
        // which puts it in the third row beside Box 3.
        EXPECT_TRUE(HasLine(lines, "TORONTO ON M5V 2T6 | Box 3 | Box 10")) << all;
        EXPECT_TRUE(HasLine(lines, "Foreign | Box 4 | Box 11")) << all;
        EXPECT_TRUE(TextsOf(report.pages, "7,000.00").at(0).Font.StrikeOut);
        EXPECT_FALSE(TextsOf(report.pages, "1,000.00").at(0).Font.StrikeOut);
        // The caption and the amount form a single text item, so the strike-out is checked on the
        // whole "2019 NEC = $300.00".
        if (c.necLines) {
            EXPECT_TRUE(TextsOf(report.pages, nec + "$300.00").at(0).Font.StrikeOut) << all;
        }
        // Four lines are three returns plus the totals. The second return has no Nonemployee
        // stored and still gets its line.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("NEC = ") != std::string::npos; }),
                  c.necLines ? 4 : 0)
            << all;

        // The totals leave the void return out.
        EXPECT_TRUE(HasLine(lines, "Box 1 | $1,500.00 | Box 8 | $8.00")) << all;
        // Unlike a return's row, the totals print $0.00 for a box that no return filled. The count
        // of 3 includes the void return.
        EXPECT_TRUE(HasLine(lines, "Total recipients recorded: | 3 | Box 3 | $0.00 | Box 10 | $0.00")) << all;
        // The hash is the same whether or not the TINs are printed truncated, as both cases of
        // this check expect the same number.
        EXPECT_TRUE(HasLine(lines, "Hash of Taxpayer ID: | 924691357 | Box 4 | $0.00 | Box 11 | $0.00")) << all;
        // The 1,200.00 comes from the first return; with the void return's 300.00 it would be
        // 1,500.00.
        EXPECT_TRUE(
            HasLine(lines, (c.necLines ? nec + "$1,200.00 | " : std::string()) + "Box 6 | $0.00 | Box 14 | $0.00"))
            << all;
        EXPECT_TRUE(HasLine(lines, "Box 15 | $15.00")) << all;
        // State income is 5,000.00 from CA plus 10.00 from NV: the totals add the states together
        // under one ST caption.
        EXPECT_TRUE(HasLine(lines, "ST Inc | $5,010.00 | ST Tax | $250.00")) << all;
    }
};

// Prints the TINs in full; the next test combines the later year with truncated ones, so two runs
// cover both settings.
TEST_F(MiscControlReportTest, Before2020EachReturnAndTheTotalsPrintTheNecLine) { Check({"2019", false, true}); }

TEST_F(MiscControlReportTest, From2020OnNoNecLineAndTinsTruncated) { Check({"2024", true, false}); }

// Passes no show step, so the program's own preview opens. The row checked is the one with the NEC
// amount, which depends on the tax year reaching the preview as well.
TEST_F(MiscControlReportTest, TheMiscPreviewShowsTheReportUnderItsTitle) {
    TTaxChild& form = OpenWindow(kFormMISC, kControlMiscTable, MiscReturns(), "2019");
    ExpectReportPrinter();
    bool previewed = false;
    AnswerReportDialog(TfmControlReportDlg::kPreview, false, [&](QWidget* modal) {
        auto* window = dynamic_cast<clients::TrptPreview*>(modal);
        if (window == nullptr) modal->close();
        ASSERT_NE(window, nullptr);
        previewed = true;
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
        EXPECT_EQ(platform::ui::FromQString(window->windowTitle()), "Preview - 1099-MISC Control Report");
        // All three returns and the totals have to fit on one page.
        EXPECT_EQ(window->Printer().PageCount(), 1);
        const std::vector<std::string> lines = PrintedReportLines(window->Printer().Pages());
        EXPECT_TRUE(HasLine(lines, "2019 NEC = $1,200.00 | State 2 Inc | 0.00 | State 2 W/H"))
            << ::testing::PrintToString(lines);
        shell::testing::ExpectWindowLooksRight(*window, "control_report_misc_preview");
        QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(exit, nullptr);
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    PressCtrlP(form);
    EXPECT_TRUE(previewed);
    dialogs_.Verify();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The two halves build on each other: the second starts from the record the first one posted, and
// its run count of 1 is the first half's report.
TEST_F(ControlReportTest, TheRecordBeingEditedIsPostedFirstAndARefusedPostEndsTheCommand) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kFormNEC, kControlNecTable, NecReturns(), "2024", report.Show());
    // An edit that the checks let through is stored before the report
    // reads the returns.
    TypeOver(form, "Name1", "JANE Q DOE");
    // Makes sure that there really is an unposted edit; without one the rest would pass without
    // testing the post.
    ASSERT_EQ(form.ReturnTable().State(), platform::dsEdit);
    ExpectReportPrinter();
    // The captured show step stands in for the preview, so no modal window follows the dialog and
    // no further answer is given.
    AnswerReportDialog(TfmControlReportDlg::kPreview);
    PressCtrlP(form);
    dialogs_.Verify();
    ASSERT_EQ(report.runs, 1);
    EXPECT_FALSE(report.printNow);
    EXPECT_TRUE(HasLine(report.lines, "JANE Q DOE | 412-34-5678 | 5,000.00 | 100.00"))
        << ::testing::PrintToString(report.lines);
    EXPECT_EQ(form.ReturnTable().State(), platform::dsBrowse);
    EXPECT_EQ(CurrentName(form), "JANE Q DOE");

    // A return without its name: both prompts, then the checks' message,
    // and no report.
    TypeOver(form, "Name1", "");
    ASSERT_EQ(form.ReturnTable().State(), platform::dsEdit);
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPreview);
    // Has to be announced before the key is pressed, because the message comes up and is answered
    // inside PressCtrlP.
    dialogs_.ExpectMessageBox("Field \"Name Line 1\" requires input.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    PressCtrlP(form);
    dialogs_.Verify();
    EXPECT_EQ(report.runs, 1);
    // The report dialog was shown a second time, so the refusal comes after the prompts and not in
    // place of them.
    EXPECT_EQ(captions_.size(), 2U);
    EXPECT_FALSE(form.Busy().Printing);
    EXPECT_FALSE(ControlReportRunning(form));
    // Drops the nameless edit, so that the table is not left in edit state when the fixture closes
    // down.
    form.ReturnTable().Cancel();
}

// For the first cancel no answer to the report dialog is prepared, since none may appear. The
// single caption at the end belongs to the second command.
TEST_F(ControlReportTest, CancelInThePrinterSetupOrTheDialogEndsSilently) {
    CapturedReport report;
    TTaxChild& form = OpenWindow(kFormNEC, kControlNecTable, NecReturns(), "2024", report.Show());
    // The printer set-up cancelled: no report dialog, no message.
    ExpectReportPrinter(false);
    PressCtrlP(form);
    dialogs_.Verify();
    EXPECT_TRUE(captions_.empty());
    // The report dialog cancelled: no report.
    ExpectReportPrinter();
    AnswerReportDialog(std::nullopt);
    PressCtrlP(form);
    dialogs_.Verify();
    EXPECT_EQ(captions_, std::vector<std::string>{"Control Report"});
    EXPECT_EQ(report.runs, 0);
    EXPECT_FALSE(ControlReportRunning(form));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The return is first moved off the initial one, so that coming back to it differs from merely
// jumping to the first.
TEST_F(ControlReportTest, AFailingReportGivesTheWindowBackAndTheNextRequestRunsAgain) {
    TTaxChild& form = OpenWindow(kFormNEC, kControlNecTable, NecReturns(), "2024");
    form.ReturnTable().Next();
    const std::string current = CurrentName(form);
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow);
    // Called directly and not by a key press, so the exception reaches this check without having
    // to pass through Qt's event handling.
    EXPECT_THROW(RunControlReport(form,
                                  [&form](report::ReportPrinter&, bool) {
                                      EXPECT_TRUE(form.Busy().Printing);
                                      throw std::runtime_error("printer out of paper");
                                  }),
                 std::runtime_error);
    EXPECT_FALSE(form.Busy().Printing);
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("RzPanel1"))->isEnabled());
    EXPECT_FALSE(ControlReportRunning(form));
    EXPECT_EQ(CurrentName(form), current);
    // A null override cursor means that a cursor set during the run was taken off again despite
    // the exception.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    CapturedReport report;
    ExpectReportPrinter();
    AnswerReportDialog(TfmControlReportDlg::kPrintNow);
    // Runs only if the failed request also cleared its running mark; otherwise this one would be
    // ignored as a repeat.
    EXPECT_TRUE(RunControlReport(form, report.Show()));
    EXPECT_EQ(report.runs, 1);
    dialogs_.Verify();
}

// Uses no fixture: these rules are static functions that need neither a window nor stored returns.
TEST(ControlReportRules, AddressCloseUpMarkersSubtitlesAndMoney) {
    using Block = ControlReport::AddressBlock;
    // The five lines are name, second name, street, second street and city line, in that order.
    struct Case {
        Block stored;
        Block printed;
    };
    const Case cases[] = {
        // Name2 and Street2 empty: name, street, city line, two empty lines.
        {{"JANE", "", "1 MAIN", "", "CITY"}, {"JANE", "1 MAIN", "CITY", "", ""}},
        // Name2 and Street empty: line 2 stays empty, the rest move up once.
        {{"JANE", "", "", "PO BOX", "CITY"}, {"JANE", "", "PO BOX", "CITY", ""}},
        {{"JANE", "DBA", "1 MAIN", "SUITE", "CITY"}, {"JANE", "DBA", "1 MAIN", "SUITE", "CITY"}},
        {{"JANE", "", "", "", "CITY"}, {"JANE", "", "CITY", "", ""}},
    };
    // The results are those of closing up once at line two and then once at line three. For the
    // first case, moving up at line two gives JANE, 1 MAIN, empty, CITY; line three is then empty,
    // so CITY moves up under 1 MAIN. A line that is still empty after its one move stays empty.
    for (const Case& c : cases) EXPECT_EQ(ControlReport::CloseUpAddress(c.stored), c.printed);

    // The first argument stands for CORR-G and the second for CORR-C, which wins when both are
    // set.
    EXPECT_EQ(ControlReport::CorrectionMarker(true, true), "CORR-C");
    EXPECT_EQ(ControlReport::CorrectionMarker(true, false), "CORR-G");
    EXPECT_EQ(ControlReport::CorrectionMarker(false, true), "CORR-C");
    EXPECT_EQ(ControlReport::CorrectionMarker(false, false), "");

    EXPECT_EQ(ControlReport::SubtitleOf("ix_default"), "Sorted by Natural Order");
    EXPECT_EQ(ControlReport::SubtitleOf("IX_ZIP"), "Sorted by ZIP Code");
    // An index without a caption of its own gets the general wording.
    EXPECT_EQ(ControlReport::SubtitleOf("IX_BULKTINID"), "Sorting Preference");
    EXPECT_EQ(ControlReport::SubtitleOf(""), "Sorting Preference");

    // Amounts are whole numbers of ten-thousandths of a dollar: 62345000 / 10000 = 6234.50.
    // Negative ones are put in parentheses, and digits beyond the cents are not shown, so
    // 12,345,678,901.2345 ends in .23.
    EXPECT_EQ(ControlReport::MoneyText(62345000), "$6,234.50");
    EXPECT_EQ(ControlReport::MoneyText(0), "$0.00");
    EXPECT_EQ(ControlReport::MoneyText(-10000), "($1.00)");
    EXPECT_EQ(ControlReport::MoneyText(123456789012345), "$12,345,678,901.23");
    // The dollar sign is replaced by a space, not removed, so the text keeps its length and the
    // parentheses of a negative amount stay in place.
    EXPECT_EQ(ControlReport::RowAmountText("$1,200.00"), " 1,200.00");
    EXPECT_EQ(ControlReport::RowAmountText("($5.00)"), "( 5.00)");
}

} // namespace
} // namespace formkit::testing::control_report_tests

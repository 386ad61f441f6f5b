// The State Income / Withholding command of the 1099-NEC window: stored
// returns -> one line per state line (voids and empty state lines left
// out, a blank state listed under a blank state), per-state and grand
// totals, empty income columns for 0, the client line with details
// suppressed, "Nothing to report.", a cancel at either question, no second
// run while the preview is open, and the report in the preview window.
#include "tests/formkit/tax_child_fixture.h"

#include "clients/reports/report_preview.h"
#include "formkit/reports/state_income_report.h"
#include "formkit/reports/state_income_report_run.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Goes with kFormNEC as the default pair of OpenWithReturns. A test for another form has to pass
// both the form and its table, as the 1099-INT test does with 3 and T006ACME.
constexpr const char* kStateNecTable = "T0NEACME";

// Five returns that give four state lines: JANE DOE two (CA and OR), JOHN ROE one with tax but no
// income, NO STATE one with tax but no state, and the last two none. Taxes add up to 250 + 100 =
// 350 for CA and 30 + 350 + 50 = 430 overall; income to 5,000 + 1,000 = 6,000. The order matters,
// because NothingToReportAndCancels picks the last two by index.
std::vector<ReturnValues> StateReturns() {
    return {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Account", "A-1"}, {"State1", "CA"},
         {"State1Income", "5000.00"}, {"State1IncomeTax", "250.00"}, {"State2", "OR"}, {"State2Income", "1000.00"},
         {"State2IncomeTax", "50.00"}},
        {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "JOHN ROE"}, {"State1", "CA"},
         {"State1IncomeTax", "100.00"}},
        {{"TINType", "SSN"}, {"TIN", "555443333"}, {"Name1", "NO STATE"}, {"State1IncomeTax", "30.00"}},
        {{"TINType", "SSN"}, {"TIN", "999887777"}, {"Name1", "VOIDED"}, {"Void", "True"}, {"State1", "CA"},
         {"State1Income", "9999.00"}, {"State1IncomeTax", "999.00"}},
        {{"TINType", "SSN"}, {"TIN", "111223333"}, {"Name1", "FEDERAL ONLY"}, {"Nonemployee", "700.00"}},
    };
}

// Each test opens a form over stored returns, scripts the answer to the suppress question and then
// runs the command. The scripting has to come before the run, since the question is asked during
// it.
class StateIncomeReportTest : public TaxChildTest {
protected:
    // Fills in the client, opens the form window and only then stores the returns in the given
    // table. The table must belong to formType for the window to show the rows.
    TTaxChild& OpenWithReturns(const std::vector<ReturnValues>& returns, int formType = kFormNEC,
                               const char* table = kStateNecTable) {
        Start();
        zod::TZODTable& client = dm_->Client();
        // These values come back in the report heading: the year in the title, the name in the
        // client line and the TIN, formatted for an EIN, as 98-7654321.
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        TTaxChild* form = Open(formType);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing window
        // ends the test through an exception.
        if (form == nullptr) throw std::logic_error("no form window");
        InsertStoredReturns(table, kClient, returns);
        // The rows were inserted after the window opened its table, so the table is read again and
        // put on its first row before the command uses it.
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // Scripts one answer for one run: No prints the details, Yes prints only totals and Cancel
    // ends the command. A test that runs the command twice needs two calls.
    void ExpectSuppressQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel,
                                  DialogIcon::Question, answer);
    }

    // Runs the command, previewing; answers the printed lines (none when
    // the report did not run).
    std::vector<std::string> RunLines(TTaxChild& form, bool* ran = nullptr) {
        std::vector<std::string> lines;
        StateIncomeCommand command;
        // Stands in for the print or preview choice. The true returned here must arrive as the
        // preview argument of Run, which is checked below; an empty optional would mean cancel.
        command.AskReportChoice = [this](std::string_view caption) -> std::optional<bool> {
            captions_.emplace_back(caption);
            return true;
        };
        // Takes the place of the preview window: all pages are generated first, then read back as
        // text. If the command stops before this point, lines stays empty.
        command.Run = [&lines](report::ReportPrinter& printer, bool preview) {
            EXPECT_TRUE(preview);
            printer.GenerateAll();
            lines = PrintedReportLines(printer.Pages());
        };
        const bool result = RunStateIncome(form, command);
        // Lets a caller tell a command that did not run from one that ran and printed nothing.
        if (ran != nullptr) *ran = result;
        return lines;
    }

    // Collects the captions over all runs of a test, so comparing the whole vector also checks how
    // often the choice was asked.
    std::vector<std::string> captions_;
};

TEST_F(StateIncomeReportTest, LinesPerStateWithTotals) {
    TTaxChild& form = OpenWithReturns(StateReturns());
    ExpectSuppressQuestion(DialogResult::No);
    const std::vector<std::string> lines = RunLines(form);
    EXPECT_EQ(captions_, std::vector<std::string>{"State Income / Withholding Report"});
    // Columns are joined by " | " and an empty one leaves no gap, so JOHN ROE's line goes straight
    // from TIN to tax. Recipient TINs show only their last four digits, in SSN or EIN shape:
    // 412345678 becomes XXX-XX-5678 and 123456789 becomes XX-XXX6789.
    const std::vector<std::string> expected = {
        "1099-NEC State Income / Withholding Report (2024)",
        "ACME PAYROLL (ACME)",
        "Taxpayer ID 98-7654321",
        "ST | TIN | State Income | State Tax | Recipient | Account",
        // A blank state comes first, under a blank state.
        "XXX-XX-3333 | 30.00 | NO STATE",
        "TOTALS | .00 | 30.00",
        "CA | XXX-XX-5678 | 5,000.00 | 250.00 | JANE DOE | A-1",
        // No state income: an empty income column.
        "CA | XX-XXX6789 | 100.00 | JOHN ROE",
        "CA TOTALS | 5,000.00 | 350.00",
        "OR | XXX-XX-5678 | 1,000.00 | 50.00 | JANE DOE | A-1",
        "OR TOTALS | 1,000.00 | 50.00",
        "GRAND TOTALS | 6,000.00 | 430.00",
    };
    // Stops the test on a wrong count, so the loop below cannot index past the end of lines.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    // The first line holds the date and the page number around the title.
    EXPECT_NE(lines[0].find(expected[0]), std::string::npos) << lines[0];
    for (std::size_t index = 1; index < expected.size(); ++index)
        EXPECT_EQ(lines[index], expected[index]) << ::testing::PrintToString(lines);
    // The work table is back to its own table.
    EXPECT_NE(dm_->WorkTable().GetTableName().back(), 'I');
}

// The 1099-INT window: one row per filled state line (a state without tax,
// tax without a state), none of a void return; the form has no state
// income, so every income total prints as .00.
TEST_F(StateIncomeReportTest, TheInterestFormReportsItsWithholdingByState) {
    constexpr int kStateFormInt = 3;
    // This form keeps its state tax in State1Tax and State2Tax, not in the IncomeTax fields of the
    // 1099-NEC rows.
    const std::vector<ReturnValues> returns = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "SAVER ONE"}, {"Account", "A-1"}, {"State1", "CA"},
         {"State1Tax", "10.00"}, {"State2", "NY"}, {"State2Tax", "5.00"}},
        {{"TINType", "SSN"}, {"TIN", "999887777"}, {"Name1", "VOIDED"}, {"Void", "True"}, {"State1", "CA"},
         {"State1Tax", "999.00"}},
        {{"TINType", "SSN"}, {"TIN", "555447777"}, {"Name1", "NO STATE"}, {"State1Tax", "3.00"}},
        {{"TINType", "SSN"}, {"TIN", "555442222"}, {"Name1", "ZERO TAX"}, {"State1", "OR"}},
        {{"TINType", "SSN"}, {"TIN", "111223333"}, {"Name1", "FEDERAL ONLY"}, {"InterestIncome", "700.00"}},
    };
    TTaxChild& form = OpenWithReturns(returns, kStateFormInt, "T006ACME");
    ExpectSuppressQuestion(DialogResult::No);
    const std::vector<std::string> lines = RunLines(form);
    // OR has a state but no tax, so its detail line has no amounts while its totals print .00. The
    // grand total is 3 + 10 + 5 + 0 = 18, without the 999 of the void return.
    const std::vector<std::string> expected = {
        "1099-INT State Income / Withholding Report (2024)",
        "ACME PAYROLL (ACME)",
        "Taxpayer ID 98-7654321",
        "ST | TIN | State Income | State Tax | Recipient | Account",
        "XXX-XX-7777 | 3.00 | NO STATE",
        "TOTALS | .00 | 3.00",
        "CA | XXX-XX-5678 | 10.00 | SAVER ONE | A-1",
        "CA TOTALS | .00 | 10.00",
        "NY | XXX-XX-5678 | 5.00 | SAVER ONE | A-1",
        "NY TOTALS | .00 | 5.00",
        "OR | XXX-XX-2222 | ZERO TAX",
        "OR TOTALS | .00 | .00",
        "GRAND TOTALS | .00 | 18.00",
    };
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(expected[0]), std::string::npos) << lines[0];
    for (std::size_t index = 1; index < expected.size(); ++index)
        EXPECT_EQ(lines[index], expected[index]) << ::testing::PrintToString(lines);
}

TEST_F(StateIncomeReportTest, SuppressedDetailsPrintOnlyTotals) {
    TTaxChild& form = OpenWithReturns(StateReturns());
    ExpectSuppressQuestion(DialogResult::Yes);
    const std::vector<std::string> lines = RunLines(form);
    const std::vector<std::string> expected = {
        "ACME PAYROLL (ACME)", "Taxpayer ID 98-7654321 -- Details Suppressed",
        "ST | TIN | State Income | State Tax | Recipient | Account", "TOTALS | .00 | 30.00",
        "CA TOTALS | 5,000.00 | 350.00", "OR TOTALS | 1,000.00 | 50.00", "GRAND TOTALS | 6,000.00 | 430.00"};
    // The title line is left out of expected, hence one line more here and the shift by one in the
    // loop. The totals must equal those of the detailed report.
    ASSERT_EQ(lines.size(), expected.size() + 1) << ::testing::PrintToString(lines);
    for (std::size_t index = 0; index < expected.size(); ++index) EXPECT_EQ(lines[index + 1], expected[index]);
}

TEST_F(StateIncomeReportTest, NothingToReportAndCancels) {
    TTaxChild& form = OpenWithReturns({StateReturns()[3], StateReturns()[4]});
    // Cancel at the question ends the command.
    ExpectSuppressQuestion(DialogResult::Cancel);
    // Starts as true so that the check below fails unless the command's own false was stored.
    bool ran = true;
    EXPECT_TRUE(RunLines(form, &ran).empty());
    EXPECT_FALSE(ran);
    // Only a void return and one without state lines: nothing to report.
    ExpectSuppressQuestion(DialogResult::No);
    // Scripted after the suppress question because the command looks for lines only once that has
    // been answered.
    dialogs_.ExpectMessageBox(kNothingToReport, "State Income / Withholding Report", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    EXPECT_TRUE(RunLines(form, &ran).empty());
    EXPECT_FALSE(ran);
    // A cancelled report choice asks nothing more.
    StateIncomeCommand command;
    // No suppress question is scripted and Run is left unset, so the command has to stop right at
    // this choice.
    command.AskReportChoice = [](std::string_view) -> std::optional<bool> { return std::nullopt; };
    EXPECT_FALSE(RunStateIncome(form, command));
    // The number is padded with zeros to eight digits and followed by I, the ending that
    // LinesPerStateWithTotals checks is gone from the work table afterwards.
    EXPECT_EQ(StateIncomeMemoryTableName(42), "00000042I");
}

TEST_F(StateIncomeReportTest, PreviewWithAndWithoutDetailsAndNoSecondRun) {
    TTaxChild& form = OpenWithReturns(StateReturns());
    const clients::ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, window_.get()};
    // Both passes use the same form, so the second also shows that a finished run does not block
    // the next one.
    for (const bool suppress : {false, true}) {
        const char* picture = suppress ? "state_income_preview_suppressed" : "state_income_preview";
        SCOPED_TRACE(picture);
        ExpectSuppressQuestion(suppress ? DialogResult::Yes : DialogResult::No);
        // Both flags start opposite to what is expected, so the test fails if the modal callback
        // never gets to set them.
        bool previewed = false;
        bool secondRan = true;
        StateIncomeCommand command;
        command.AskReportChoice = [](std::string_view) -> std::optional<bool> { return true; };
        command.Run = [&](report::ReportPrinter& printer, bool) { clients::RunPreview(preview, printer, &form); };
        // Has to be set up before RunStateIncome, which does not return until the preview closes.
        // The checks inside therefore run in the middle of the command.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<clients::TrptPreview*>(modal);
            ASSERT_NE(window, nullptr);
            previewed = true;
            // The report has to be finished before the title and the screenshot are checked; the
            // wait gives up after ten seconds.
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
            EXPECT_EQ(platform::ui::FromQString(window->windowTitle()),
                      "Preview - 1099-NEC State Income / Withholding Report");
            EXPECT_TRUE(StateIncomeRunning(form));
            // Asked again while the preview is open: nothing happens, nothing
            // is asked.
            secondRan = RunStateIncome(form, command);
            shell::testing::ExpectWindowLooksRight(*window, picture);
            QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
            ASSERT_NE(exit, nullptr);
            // Closing the preview lets the outer RunStateIncome return.
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        EXPECT_TRUE(RunStateIncome(form, command));
        EXPECT_TRUE(previewed);
        EXPECT_FALSE(secondRan);
        // The running mark must be cleared once the preview has closed, or the command would stay
        // blocked for this form.
        EXPECT_FALSE(StateIncomeRunning(form));
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The dollar sign is replaced by a blank, not removed, so the text keeps its length and a minus
// stays in front: "-$5.00" becomes "- 5.00". With true as the second argument a zero amount gives
// an empty text, as in the empty columns of the detail lines.
TEST(StateIncomeAmounts, DollarBecomesBlankAndZeroIsEmpty) {
    EXPECT_EQ(TrptStateIncome::AmountText("$1,234.50", false), " 1,234.50");
    EXPECT_EQ(TrptStateIncome::AmountText("-$5.00", false), "- 5.00");
    EXPECT_EQ(TrptStateIncome::AmountText("$0.00", true), "");
}

} // namespace
} // namespace formkit::testing

// The State Income / Withholding report of the 1099-G and 1099-K windows:
// stored returns -> one line per filled state line (both lines of a
// return, none of a void return), the title with the form's name, an empty
// income column (neither form has state income), per-state and grand
// totals; and the report's first page in the preview window.
#include "tests/formkit/tax_child_fixture.h"

#include "clients/reports/report_preview.h"
#include "formkit/reports/state_income_report.h"
#include "formkit/reports/state_income_report_run.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "report/report_printer.h"
#include "tests/formkit/printed_report_lines.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// One run of the suite for one form. The title is checked twice, followed by the tax year in the
// listing and after "Preview - " in the preview's caption. The table is the form's return table
// for the client ACME, so it has to agree with kClient.
struct StateReportCase {
    const char* name;
    int formType;
    const char* table;
    const char* title;
    const char* picture;
};

const StateReportCase kStateReportCases[] = {
    {"1099-G", 11, "T00FACME", "1099-G State Income / Withholding Report", "g_state_income_report"},
    {"1099-K", 4, "T0MCACME", "1099-K State Income / Withholding Report", "k_state_income_report"},
};

// Both forms keep their state lines in the same columns.
const std::vector<ReturnValues> kStateReturns = {
    {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Account", "A-1"}, {"State1", "IL"},
     {"State1Tax", "10.00"}, {"State2", "IN"}, {"State2Tax", "5.00"}},
    {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "ACME SUPPLY"}, {"State1", "IL"}, {"State1Tax", "2.50"}},
    {{"TINType", "SSN"}, {"TIN", "999887777"}, {"Name1", "VOIDED"}, {"Void", "True"}, {"State1", "IL"},
     {"State1Tax", "999.00"}},
    {{"TINType", "SSN"}, {"TIN", "111223333"}, {"Name1", "FEDERAL ONLY"}},
};

// Both tests script the dialogs first and then call RunStateIncome with a StateIncomeCommand whose
// callbacks stand in for the report choice and the output. Each test runs once per entry of
// kStateReportCases.
class GkStateReportTest : public TaxChildTest, public ::testing::WithParamInterface<StateReportCase> {
protected:
    // The form's window over kStateReturns, its client an electronic
    // payment facilitator (so the 1099-K commands are offered).
    TTaxChild& OpenWithReturns() {
        Start();
        zod::TZODTable& client = dm_->Client();
        // These client values come back in the listing's heading: the name before the client code,
        // 987654321 as 98-7654321, and the year 2024 in brackets after the title.
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("T99KEPF").SetAsBoolean(true);
        client.Post();
        TTaxChild* form = Open(GetParam().formType);
        // A throw, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns a reference.
        if (form == nullptr) throw std::logic_error("no form window");
        InsertStoredReturns(GetParam().table, kClient, kStateReturns);
        // The returns were stored after the window opened, so its table is reread and put on the
        // first return before the report runs.
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // Must be called before RunStateIncome, which raises the question. The tests answer No, and
    // the listing then keeps its line per recipient between the totals.
    void ExpectSuppressQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel,
                                  DialogIcon::Question, answer);
    }
};

TEST_P(GkStateReportTest, ListsBothStateLinesWithTotalsPerStateAndInAll) {
    TTaxChild& form = OpenWithReturns();
    ExpectSuppressQuestion(DialogResult::No);
    std::vector<std::string> lines;
    std::vector<std::string> captions;
    StateIncomeCommand command;
    command.AskReportChoice = [&captions](std::string_view caption) -> std::optional<bool> {
        captions.emplace_back(caption);
        return true;
    };
    // Takes the place of printing or previewing: the pages are generated in full and their text is
    // copied out while the printer is still at hand.
    command.Run = [&lines](report::ReportPrinter& printer, bool) {
        printer.GenerateAll();
        lines = PrintedReportLines(printer.Pages());
    };
    ASSERT_TRUE(RunStateIncome(form, command));
    EXPECT_EQ(captions, std::vector<std::string>{"State Income / Withholding Report"});
    // IL adds 2.50 and 10.00 to 12.50, IN has 5.00, and together they make 17.50; the void
    // return's 999.00 would show in both the IL and the grand total. Blank cells leave no gap in a
    // line, so ACME SUPPLY's has neither an income nor an account.
    const std::vector<std::string> expected = {
        std::string(GetParam().title) + " (2024)",
        "ACME PAYROLL (ACME)",
        "Taxpayer ID 98-7654321",
        "ST | TIN | State Income | State Tax | Recipient | Account",
        "IL | XX-XXX6789 | 2.50 | ACME SUPPLY",
        "IL | XXX-XX-5678 | 10.00 | JANE DOE | A-1",
        "IL TOTALS | .00 | 12.50",
        "IN | XXX-XX-5678 | 5.00 | JANE DOE | A-1",
        "IN TOTALS | .00 | 5.00",
        "GRAND TOTALS | .00 | 17.50",
    };
    // Stops the test on a wrong count, since the checks below index lines by the positions in
    // expected.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    // The title need only occur within the first line; the others must match whole.
    EXPECT_NE(lines[0].find(expected[0]), std::string::npos) << lines[0];
    for (std::size_t index = 1; index < expected.size(); ++index)
        EXPECT_EQ(lines[index], expected[index]) << ::testing::PrintToString(lines);
}

TEST_P(GkStateReportTest, ThePreviewShowsTheFirstPage) {
    TTaxChild& form = OpenWithReturns();
    const clients::ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, window_.get()};
    ExpectSuppressQuestion(DialogResult::No);
    bool previewed = false;
    StateIncomeCommand command;
    command.AskReportChoice = [](std::string_view) -> std::optional<bool> { return true; };
    command.Run = [&](report::ReportPrinter& printer, bool) { clients::RunPreview(preview, printer, &form); };
    // Set up before RunStateIncome, because the modal preview holds that call until the window is
    // closed.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<clients::TrptPreview*>(modal);
        ASSERT_NE(window, nullptr);
        previewed = true;
        // The picture is compared only once the preview reports that it has finished, within ten
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->Finished(); }, 10000));
        EXPECT_EQ(platform::ui::FromQString(window->windowTitle()), std::string("Preview - ") + GetParam().title);
        shell::testing::ExpectWindowLooksRight(*window, GetParam().picture);
        QToolButton* exit = window->findChild<QToolButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(exit, nullptr);
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    EXPECT_TRUE(RunStateIncome(form, command));
    // Without this the test would pass even if no preview had opened, as the checks above run only
    // inside the modal's answer.
    EXPECT_TRUE(previewed);
}

INSTANTIATE_TEST_SUITE_P(GAndK, GkStateReportTest, ::testing::ValuesIn(kStateReportCases),
                         [](const ::testing::TestParamInfo<StateReportCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // suffixes, so the case name "1099-G" with its hyphen cannot be used.
                             return info.param.formType == 11 ? std::string("G") : std::string("K");
                         });

} // namespace
} // namespace formkit::testing

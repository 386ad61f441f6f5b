// The listing commands of the 1099-NEC window's File menu, run as a person
// does (keys typed, items triggered, the control-report dialog and every
// prompt answered): each register listing and the state income report,
// previewed under its title or printed at once into a PDF job whose text
// is read back; Cancel in the report choice ends the command silently.
#include "clients/reports/report_preview.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/reports/state_income_report_run.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/printer_choice.h"
#include "tests/formkit/report_command_fixture.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/pdf_inspection.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kReportsNecTable = "T0NEACME";

class TaxChildReportsTest : public ReportCommandTest<TaxChildTest> {
protected:
    // The 1099-NEC window over three returns (one void, one without a TIN),
    // the program's control report dialog, and print jobs in a folder of
    // the test's.
    TTaxChild& OpenWindow() {
        Start();
        UseReportDialog();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("Name1").SetAsString("ACME PAYROLL");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        InsertStoredReturns(kReportsNecTable, kClient,
                            {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"State1", "CA"},
                              {"State1Income", "5000.00"}, {"State1IncomeTax", "250.00"}},
                             {{"TINType", "SSN"}, {"TIN", ""}, {"Name1", "NO TIN"}, {"State1", "OR"},
                              {"State1Income", "100.00"}},
                             {{"TINType", "EIN"}, {"TIN", "123456789"}, {"Name1", "VOIDED LLC"}, {"Void", "True"},
                              {"State1", "CA"}, {"State1Income", "999.00"}}});
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // The control-report dialog, once it shows, answered with preview or
    // print at once (OK), or with Cancel; its caption goes to captions_.
    void AnswerReportChoice(std::optional<int> item) {
        qytest::AnswerNextModal([this, item](QWidget* shown) {
            if (!ChooseReport(shown, item)) return;
            dialog_->OkButton().click();
            // A preview follows as the next modal window.
            if (*item == TfmControlReportDlg::kPreview)
                qytest::AnswerNextModal([this](QWidget* modal) { AnswerPreview(modal); });
        });
    }

    // The words of every page of the print job titled `title`.
    std::string JobText(std::string_view title) const {
        const std::string pdf = shell::PrintJobFile(program_, shell::IsPdfPrinterSelected(*printer_), title);
        if (!std::filesystem::exists(pdf)) return "<no job " + pdf + ">";
        std::string text;
        for (const test_pdf::Page& page : test_pdf::Pages(pdf))
            for (const test_pdf::Word& word : page.Words) text += word.Text + " ";
        return text;
    }
};

TEST_F(TaxChildReportsTest, EachRegisterIsPreviewedUnderItsCaption) {
    TTaxChild& form = OpenWindow();
    struct Case {
        std::string_view item;
        std::string_view caption;
    };
    const Case cases[] = {
        {"muMainFileRegisterListing", "Register Listing"},
        {"muMainFileMissingTINReport", "Missing TIN Register"},
        {"muMainFileTINErrorReport", "TIN Matching Error Register"},
        {"muMainFileCFSPExceptionReport", "CFSP Exception Register"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        captions_.clear();
        previews_.clear();
        ExpectReportPrinter();
        AnswerReportChoice(TfmControlReportDlg::kPreview);
        Trigger(form, c.item);
        EXPECT_EQ(captions_, std::vector<std::string>{std::string(c.caption)});
        ASSERT_EQ(previews_.size(), 1U);
        EXPECT_TRUE(previews_[0].starts_with("Preview - 1099-NEC ")) << previews_[0];
        // The variant's filter is off the window's table again.
        EXPECT_FALSE(form.ReturnTable().Filtered());
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaxChildReportsTest, CtrlRPrintsTheRegisterAtOnce) {
    TTaxChild& form = OpenWindow();
    ExpectReportPrinter();
    AnswerReportChoice(TfmControlReportDlg::kPrintNow);
    QWidget* name = form.EditorOf("Name1");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(captions_, std::vector<std::string>{"Register Listing"});
    const std::string text = JobText("1099-NEC Register Listing");
    EXPECT_NE(text.find("JANE"), std::string::npos) << text;
    EXPECT_NE(text.find("ACME"), std::string::npos) << text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TaxChildReportsTest, CancelInTheReportChoiceEndsTheCommandSilently) {
    TTaxChild& form = OpenWindow();
    ExpectReportPrinter();
    AnswerReportChoice(std::nullopt);
    Trigger(form, "muMainFileMissingTINReport");
    EXPECT_EQ(captions_, std::vector<std::string>{"Missing TIN Register"});
    EXPECT_TRUE(std::filesystem::is_empty(jobs_.Path()));
    dialogs_.Verify();
}

TEST_F(TaxChildReportsTest, TheStateIncomeReportPrintsAtOnceOrPreviews) {
    TTaxChild& form = OpenWindow();
    // Printed at once, with details.
    AnswerReportChoice(TfmControlReportDlg::kPrintNow);
    dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question,
                              DialogResult::No);
    Trigger(form, "muMainFileStateWage");
    EXPECT_EQ(captions_, std::vector<std::string>{"State Income / Withholding Report"});
    const std::string text = JobText("1099-NEC State Income / Withholding Report");
    EXPECT_NE(text.find("JANE"), std::string::npos) << text;
    EXPECT_EQ(text.find("VOIDED"), std::string::npos) << text;
    // Previewed.
    AnswerReportChoice(TfmControlReportDlg::kPreview);
    dialogs_.ExpectMessageBox(kSuppressDetailsQuestion, "Confirm", DialogButtons::YesNoCancel, DialogIcon::Question,
                              DialogResult::Yes);
    Trigger(form, "muMainFileStateWage");
    EXPECT_EQ(previews_, std::vector<std::string>{"Preview - 1099-NEC State Income / Withholding Report"});
    EXPECT_FALSE(StateIncomeRunning(form));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dialogs_.Verify();
}

} // namespace
} // namespace formkit::testing

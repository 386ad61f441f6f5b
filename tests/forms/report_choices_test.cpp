// The form window's report choices, asked through the program's control
// report dialog: each report's caption, preview or print at once, the
// truncate box stored only by the control report (a register listing
// never changes it), and Cancel ending the command silently; plus the
// captions as a table.
#include "formkit/reports/report_choices.h"

#include "formkit/reports/control_report_dialog.h"
#include "platform/base/exception.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <stdexcept>
#include <string>

namespace formkit::testing {
namespace {

TEST(ReportChoiceCaptionTest, EachReportHasItsCaption) {
    EXPECT_EQ(ReportChoiceCaption(ReportChoice::ControlReport), "Control Report");
    EXPECT_EQ(ReportChoiceCaption(ReportChoice::RegisterListing), "Register Listing");
    EXPECT_EQ(ReportChoiceCaption(ReportChoice::MissingTINRegister), "Missing TIN Register");
    EXPECT_EQ(ReportChoiceCaption(ReportChoice::CFSPExceptionRegister), "CFSP Exception Register");
    EXPECT_EQ(ReportChoiceCaption(ReportChoice::TINMatchingErrorRegister), "TIN Matching Error Register");
}

class ReportChoicesTest : public TaxChildTest {
protected:
    ReportChoicesTest() : screen_(platform::ui::ScreenProfile{}) {}

    // The 1099-NEC window, the program's control report dialog found by its
    // object name.
    TTaxChild& OpenWindow() {
        Start();
        dialog_ = std::make_unique<TfmControlReportDlg>(dialogs_, screen_);
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "fmControlReportDlg" ? dialog_.get() : nullptr;
        };
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        return *form;
    }

    // Runs `ask` with `answer` acting in the dialog it shows; answers the
    // dialog's caption as it was shown.
    std::string Ask(const std::function<void()>& ask, const std::function<void()>& answer) {
        std::string caption;
        qytest::AnswerNextModal([&](QWidget* shown) {
            EXPECT_EQ(shown, dialog_.get());
            caption = platform::ui::FromQString(shown->windowTitle());
            answer();
            if (shown->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                dialog_->reject();
            }
        });
        ask();
        return caption;
    }

    platform::ui::FixedScreenProbe screen_;
    std::unique_ptr<TfmControlReportDlg> dialog_;
};

TEST_F(ReportChoicesTest, EachReportAsksUnderItsCaptionAndOnlyTheControlReportStoresTruncation) {
    TTaxChild& form = OpenWindow();
    struct Case {
        const char* caption;
        bool (TTaxChild::*ask)();
        bool storesTruncation;
    };
    const Case cases[] = {
        {"Control Report", &TTaxChild::AskControlReport, true},
        {"Register Listing", &TTaxChild::AskRegisterListing, false},
        {"Missing TIN Register", &TTaxChild::AskMissingTINRegister, false},
        {"CFSP Exception Register", &TTaxChild::AskCFSPExceptionRegister, false},
        {"TIN Matching Error Register", &TTaxChild::AskTINMatchingErrorRegister, false},
    };
    for (const Case& c : cases) {
        for (const bool printNow : {false, true}) {
            for (const bool truncate : {false, true}) {
                SCOPED_TRACE(std::string(c.caption) + (printNow ? " print now" : " preview") +
                             (truncate ? " truncated" : ""));
                // What an earlier control report left.
                form.Fields().TruncateReportTINs = !truncate;
                bool result = !printNow;
                const std::string caption = Ask([&] { result = (form.*c.ask)(); },
                                                [&] {
                                                    dialog_->Item(printNow ? TfmControlReportDlg::kPrintNow
                                                                           : TfmControlReportDlg::kPreview)
                                                        .click();
                                                    if (dialog_->TruncateBox().isEnabled() &&
                                                        dialog_->TruncateBox().isChecked() != truncate)
                                                        dialog_->TruncateBox().click();
                                                    dialog_->OkButton().click();
                                                });
                EXPECT_EQ(caption, c.caption);
                EXPECT_EQ(result, printNow);
                EXPECT_EQ(form.Fields().TruncateReportTINs, c.storesTruncation ? truncate : !truncate);
            }
        }
    }
}

TEST_F(ReportChoicesTest, CancelEndsTheCommandSilentlyAndStoresNothing) {
    TTaxChild& form = OpenWindow();
    form.Fields().TruncateReportTINs = true;
    Ask(
        [&] { EXPECT_THROW(form.AskControlReport(), platform::EAbort); },
        [&] {
            dialog_->TruncateBox().setChecked(false);
            dialog_->CancelButton().click();
        });
    EXPECT_TRUE(form.Fields().TruncateReportTINs);
    Ask([&] { EXPECT_THROW(form.AskRegisterListing(), platform::EAbort); },
        [&] { QTest::keyClick(dialog_.get(), Qt::Key_Escape); });
    EXPECT_TRUE(form.Fields().TruncateReportTINs);
}

TEST_F(ReportChoicesTest, AProgramWithoutTheDialogIsAProgrammingError) {
    TTaxChild& form = OpenWindow();
    findForm_ = nullptr;
    EXPECT_THROW(form.AskControlReport(), std::logic_error);
}

} // namespace
} // namespace formkit::testing

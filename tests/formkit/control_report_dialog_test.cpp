// Tests of the control report question, driven as a person does: the
// truncate box offered (and cleared) only for the control report whatever
// else the caption names, the choices kept from one showing to the next,
// OK and the ways of cancelling, the window centred with a beep and OK
// focused, and its picture.
#include "formkit/reports/control_report_dialog.h"

#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::ui::DialogBeep;

class ControlReportDialogTest : public ::testing::Test {
protected:
    ControlReportDialogTest() : screen_(platform::ui::ScreenProfile{}), dialog_(dialogs_, screen_) {}
    ~ControlReportDialogTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Asks for the report `caption` as a report's caller does, with `answer`
    // acting in the shown dialog (which it must close).
    std::optional<ControlReportChoice> Ask(const std::string& caption, const std::function<void()>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &dialog_);
            answer();
            if (dialog_.isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                dialog_.reject();
            }
        });
        std::optional<ControlReportChoice> choice = AskControlReport(dialog_, caption);
        EXPECT_TRUE(answered);
        return choice;
    }

    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::FixedScreenProbe screen_;
    TfmControlReportDlg dialog_;
};

// Every report's caption, in whatever case; the box stays checked when
// offered and is cleared when not, so a checked box never leaks from the
// control report into another report.
TEST_F(ControlReportDialogTest, OffersTruncationOnlyForTheControlReport) {
    struct Case {
        const char* caption;
        bool offered;
    };
    const Case cases[] = {
        {"Control Report", true},
        {"CONTROL REPORT", true},
        {"control report", true},
        {"Register Listing", false},
        {"Missing TIN Register", false},
        {"CFSP Exception Register", false},
        {"TIN Matching Error Register", false},
        {"State Income / Withholding Report", false},
        {"Control Report ", false},
        {"Control Reports", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        dialog_.TruncateBox().setChecked(true);
        const auto choice = Ask(c.caption, [&] {
            EXPECT_EQ(platform::ui::FromQString(dialog_.windowTitle()), c.caption);
            EXPECT_EQ(dialog_.TruncateBox().isEnabled(), c.offered);
            EXPECT_EQ(dialog_.TruncateBox().isChecked(), c.offered);
            // A click clears an offered box; a box not offered stays clear.
            QTest::mouseClick(&dialog_.TruncateBox(), Qt::LeftButton);
            EXPECT_FALSE(dialog_.TruncateBox().isChecked());
            QTest::mouseClick(&dialog_.TruncateBox(), Qt::LeftButton);
            EXPECT_EQ(dialog_.TruncateBox().isChecked(), c.offered);
            QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->TruncateTINs, c.offered);
    }
}

TEST_F(ControlReportDialogTest, ShowsCentredInFrontWithABeepAndOkFocused) {
    const auto choice = Ask("Control Report", [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        EXPECT_EQ(QApplication::focusWidget(), &dialog_.OkButton());
        const platform::ui::ScreenProfile screen = screen_.Primary();
        const QRect frame = dialog_.frameGeometry();
        EXPECT_NEAR(frame.center().x(), screen.Width / 2, 1);
        EXPECT_NEAR(frame.center().y(), screen.Height / 2, 1);
        EXPECT_EQ(dialogs_.Beeps(), std::vector<DialogBeep>{DialogBeep::Default});
        // Enter on the focused OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->Preview);
    EXPECT_FALSE(choice->TruncateTINs);
}

// The dialog lives for the whole run: what was chosen last is what shows
// next, for any report.
TEST_F(ControlReportDialogTest, KeepsTheLastChoices) {
    auto choice = Ask("Control Report", [&] {
        EXPECT_TRUE(dialog_.Item(TfmControlReportDlg::kPreview).isChecked());
        EXPECT_FALSE(dialog_.TruncateBox().isChecked());
        QTest::mouseClick(&dialog_.Item(TfmControlReportDlg::kPrintNow), Qt::LeftButton);
        QTest::mouseClick(&dialog_.TruncateBox(), Qt::LeftButton);
        QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(choice.has_value());
    EXPECT_FALSE(choice->Preview);
    EXPECT_TRUE(choice->TruncateTINs);

    choice = Ask("Control Report", [&] {
        EXPECT_TRUE(dialog_.Item(TfmControlReportDlg::kPrintNow).isChecked());
        EXPECT_TRUE(dialog_.TruncateBox().isChecked());
        QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(choice.has_value());
    EXPECT_FALSE(choice->Preview);
    EXPECT_TRUE(choice->TruncateTINs);
    EXPECT_EQ(dialog_.PreferenceItemIndex(), TfmControlReportDlg::kPrintNow);

    choice = Ask("Register Listing", [&] {
        EXPECT_TRUE(dialog_.Item(TfmControlReportDlg::kPrintNow).isChecked());
        QTest::mouseClick(&dialog_.Item(TfmControlReportDlg::kPreview), Qt::LeftButton);
        QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->Preview);
    EXPECT_FALSE(choice->TruncateTINs);
    EXPECT_EQ(dialog_.PreferenceItemIndex(), TfmControlReportDlg::kPreview);
}

TEST_F(ControlReportDialogTest, AnythingButOkAnswersNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Cancel", [&] { QTest::mouseClick(&dialog_.CancelButton(), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(&dialog_, Qt::Key_Escape); }},
        {"closed", [&] { dialog_.close(); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        const auto choice = Ask("Control Report", [&] {
            QTest::mouseClick(&dialog_.Item(TfmControlReportDlg::kPrintNow), Qt::LeftButton);
            act();
        });
        EXPECT_FALSE(choice.has_value());
    }
}

TEST_F(ControlReportDialogTest, CarriesItsCaptionsAndLooksRight) {
    EXPECT_EQ(platform::ui::FromQString(dialog_.windowTitle()), "Control Report");
    EXPECT_EQ(platform::ui::FromQString(dialog_.PreferenceGroup().title()), " &Preference ");
    EXPECT_EQ(platform::ui::FromQString(dialog_.Item(0).text()), "Preview (print optional)");
    EXPECT_EQ(platform::ui::FromQString(dialog_.Item(1).text()), "Print now (no preview)");
    EXPECT_EQ(platform::ui::FromQString(dialog_.TruncateBox().text()), "&Truncate Taxpayer ID Numbers");
    EXPECT_EQ(platform::ui::FromQString(dialog_.OkButton().text()), "OK");
    EXPECT_EQ(platform::ui::FromQString(dialog_.CancelButton().text()), "Cancel");
    EXPECT_EQ(dialog_.PreferenceItemIndex(), TfmControlReportDlg::kPreview);

    dialog_.SetCaption("Control Report");
    dialog_.show();
    shell::testing::ExpectWindowLooksRight(dialog_, "control_report");
    dialog_.hide();
}

} // namespace
} // namespace formkit

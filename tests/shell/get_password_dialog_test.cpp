// Tests of the one-password prompt, driven with keyboard input under the
// offscreen platform: what showing resets, when OK is offered, the length
// limit, and the captions every close restores for the next caller.
#include "shell/get_password_dialog.h"

#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

namespace shell {
namespace {

using platform::ui::DialogBeep;

class GetPasswordDialogTest : public ::testing::Test {
protected:
    ~GetPasswordDialogTest() override { dialogs_.Verify(); }

    // Shows the dialog as ShowModal does, without a nested event loop.
    void Show() {
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }

    platform::ui::ScriptedDialogs dialogs_;
    TfmGetPasswordDlg dialog_{dialogs_};
};

TEST_F(GetPasswordDialogTest, LooksAsCreated) {
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Security"));
    EXPECT_EQ(dialog_.GroupBox1()->title(), QStringLiteral(" Password required "));
    EXPECT_EQ(dialog_.Password()->maxLength(), 32);
    EXPECT_EQ(dialog_.Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog_.Password()->font().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(dialog_.Password()->font().bold());
    EXPECT_TRUE(dialog_.OKBtn()->isDefault());
    EXPECT_EQ(dialog_.OKBtn()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog_.CancelBtn()->text(), QStringLiteral("Cancel"));
}

TEST_F(GetPasswordDialogTest, ShowingBeepsClearsAndFocusesTheEdit) {
    Show();
    QTest::keyClicks(dialog_.Password(), QStringLiteral("earlier"));
    dialog_.reject();
    EXPECT_EQ(dialogs_.Beeps(), std::vector<DialogBeep>{DialogBeep::Default});

    Show();
    EXPECT_EQ(dialogs_.Beeps().size(), 2U);
    EXPECT_TRUE(dialog_.Password()->text().isEmpty());
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog_.Password());
    dialog_.reject();
}

TEST_F(GetPasswordDialogTest, OkIsOfferedOnlyForTextBeyondBlanks) {
    struct Case {
        const char* typed;
        bool okEnabled;
    };
    const Case cases[] = {{"", false}, {" ", false}, {"     ", false}, {" a ", true}, {"secret", true}};
    Show();
    for (const Case& c : cases) {
        dialog_.Password()->clear();
        QTest::keyClicks(dialog_.Password(), platform::ui::ToQString(c.typed));
        EXPECT_EQ(dialog_.OKBtn()->isEnabled(), c.okEnabled) << '"' << c.typed << '"';
    }
    // Deleting back to blanks takes OK away again.
    dialog_.Password()->clear();
    QTest::keyClicks(dialog_.Password(), QStringLiteral(" x"));
    EXPECT_TRUE(dialog_.OKBtn()->isEnabled());
    QTest::keyClick(dialog_.Password(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled());
    // Enter does not press a disabled OK.
    QTest::keyClick(dialog_.Password(), Qt::Key_Return);
    EXPECT_TRUE(dialog_.isVisible());
    dialog_.reject();
}

TEST_F(GetPasswordDialogTest, AcceptsAtMost32Characters) {
    Show();
    const std::string typed(40, 'k');
    QTest::keyClicks(dialog_.Password(), platform::ui::ToQString(typed));
    EXPECT_EQ(dialog_.PasswordText(), std::string(32, 'k'));
    dialog_.reject();
}

TEST_F(GetPasswordDialogTest, ShowModalAnswersOkWithTheTypedText) {
    QTimer::singleShot(0, &dialog_, [this] {
        QTest::keyClicks(dialog_.Password(), QStringLiteral(" Open Sesame "));
        QTest::keyClick(dialog_.Password(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog_.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(dialog_.PasswordText(), " Open Sesame ");

    QTimer::singleShot(0, &dialog_, [this] { QTest::mouseClick(dialog_.CancelBtn(), Qt::LeftButton); });
    EXPECT_EQ(dialog_.ShowModal(), QDialog::Rejected);
}

TEST_F(GetPasswordDialogTest, EveryCloseRestoresTheCaptionsForTheNextCaller) {
    using Close = void (*)(TfmGetPasswordDlg&);
    struct Case {
        const char* how;
        Close close;
    };
    const Case cases[] = {
        {"OK",
         [](TfmGetPasswordDlg& d) {
             QTest::keyClicks(d.Password(), QStringLiteral("pw"));
             QTest::mouseClick(d.OKBtn(), Qt::LeftButton);
         }},
        {"Cancel", [](TfmGetPasswordDlg& d) { QTest::mouseClick(d.CancelBtn(), Qt::LeftButton); }},
        {"Escape", [](TfmGetPasswordDlg& d) { QTest::keyClick(d.Password(), Qt::Key_Escape); }},
        {"close box", [](TfmGetPasswordDlg& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dialog_.SetCaption("Client C042: 1099-NEC");
        dialog_.SetGroupCaption(" Smith & Co: Master Password Required ");
        Show();
        EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Client C042: 1099-NEC"));
        EXPECT_EQ(dialog_.GroupBox1()->title(), QStringLiteral(" Smith & Co: Master Password Required "));
        c.close(dialog_);
        EXPECT_FALSE(dialog_.isVisible());
        EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Security"));
        EXPECT_EQ(dialog_.GroupBox1()->title(), QStringLiteral(" Password required "));
        EXPECT_EQ(dialog_.PromptCaption(), "Client C042: 1099-NEC");
    }
    // The next caller sets only the caption and sees the standard prompt.
    dialog_.SetCaption("Browser Fill-in Security");
    Show();
    EXPECT_EQ(dialog_.GroupBox1()->title(), QStringLiteral(" Password required "));
    dialog_.reject();
}

} // namespace
} // namespace shell

// Tests of the new-password dialog, driven with keyboard input under the
// offscreen platform: when OK is offered, the length limits, what showing
// resets, and the Caps Lock balloon through the main-window services.
#include "shell/password_dialog.h"

#include "datamodel/main_window_services.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogBeep;
using TrayMessages = std::vector<std::pair<std::string, std::string>>;

class PasswordDialogTest : public ::testing::Test {
protected:
    ~PasswordDialogTest() override { dialogs_.Verify(); }

    void Show() {
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }
    void Type(QLineEdit* edit, const char* text) {
        edit->clear();
        QTest::keyClicks(edit, platform::ui::ToQString(text));
    }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    bool capsLock_ = false;
    TfmPasswordDlg dialog_{mainWindow_, dialogs_, nullptr, [this] { return capsLock_; }};
};

TEST_F(PasswordDialogTest, LooksAsCreated) {
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Password Dialog"));
    for (const QLineEdit* edit : {dialog_.Password(), dialog_.Verify()}) {
        EXPECT_EQ(edit->maxLength(), 15);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->font().family(), QStringLiteral("Courier New"));
    }
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled());
    EXPECT_TRUE(dialog_.OKBtn()->isDefault());
    dialog_.SetCaption("Quillory 2024");
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Quillory 2024"));
}

TEST_F(PasswordDialogTest, OkOnlyForTwoEqualEntriesBeyondBlanks) {
    struct Case {
        const char* password;
        const char* verify;
        bool okEnabled;
    };
    const Case cases[] = {
        {"secret", "secret", true},   {"Secret", "secret", false}, {"SECRET", "secret", false},
        {"secret", "secre", false},   {"secret", "secret ", false}, {"   ", "   ", false},
        {"", "", false},              {" a b ", " a b ", true},    {"secret", "", false},
    };
    Show();
    for (const Case& c : cases) {
        Type(dialog_.Password(), c.password);
        Type(dialog_.Verify(), c.verify);
        EXPECT_EQ(dialog_.OKBtn()->isEnabled(), c.okEnabled) << '"' << c.password << "\" / \"" << c.verify << '"';
    }
    dialog_.reject();
}

TEST_F(PasswordDialogTest, ChangingThePasswordAsksForVerificationAgain) {
    Show();
    QTest::keyClicks(dialog_.Verify(), QStringLiteral("abc"));
    QTest::keyClicks(dialog_.Password(), QStringLiteral("abc"));
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled()); // verification typed first

    QTest::keyClick(dialog_.Verify(), Qt::Key_Backspace);
    QTest::keyClick(dialog_.Verify(), 'c');
    EXPECT_TRUE(dialog_.OKBtn()->isEnabled());

    QTest::keyClick(dialog_.Password(), 'd');
    QTest::keyClick(dialog_.Password(), Qt::Key_Backspace); // back to equal text
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled());
    QTest::keyClick(dialog_.Verify(), Qt::Key_Return);
    EXPECT_TRUE(dialog_.isVisible()); // Enter does not press a disabled OK
    dialog_.reject();
}

TEST_F(PasswordDialogTest, EachEntryTakesAtMost15Characters) {
    Show();
    const std::string typed(20, 'x');
    QTest::keyClicks(dialog_.Password(), platform::ui::ToQString(typed));
    QTest::keyClicks(dialog_.Verify(), platform::ui::ToQString(typed));
    EXPECT_EQ(dialog_.PasswordText(), std::string(15, 'x'));
    EXPECT_EQ(dialog_.Verify()->text().size(), 15);
    EXPECT_TRUE(dialog_.OKBtn()->isEnabled());
    dialog_.reject();
}

TEST_F(PasswordDialogTest, ShowModalAnswersOkWithTheNewPassword) {
    QTimer::singleShot(0, &dialog_, [this] {
        QTest::keyClicks(dialog_.Password(), QStringLiteral("n3w pass"));
        QTest::keyClicks(dialog_.Verify(), QStringLiteral("n3w pass"));
        QTest::keyClick(dialog_.Verify(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog_.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(dialog_.PasswordText(), "n3w pass");

    // The next showing starts empty, with OK disabled.
    Show();
    EXPECT_TRUE(dialog_.Password()->text().isEmpty());
    EXPECT_TRUE(dialog_.Verify()->text().isEmpty());
    EXPECT_FALSE(dialog_.OKBtn()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dialog_.Password());
    EXPECT_EQ(dialogs_.Beeps(), (std::vector<DialogBeep>{DialogBeep::Default, DialogBeep::Default}));
    dialog_.reject();
}

TEST_F(PasswordDialogTest, CapsLockBalloonWhileShowingAndHiddenOnClose) {
    capsLock_ = true;
    Show();
    EXPECT_TRUE(dialog_.CapsLockWarningShown());
    EXPECT_EQ(mainWindow_.TrayMessages(), (TrayMessages{{"Caps Lock is ON", "Passwords are case sensitive"}}));
    QTest::keyClick(dialog_.Password(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_FALSE(dialog_.CapsLockWarningShown());
    EXPECT_EQ(mainWindow_.TrayMessages(),
              (TrayMessages{{"Caps Lock is ON", "Passwords are case sensitive"}, {"", ""}}));

    // Without Caps Lock no balloon shows; closing still takes any down.
    capsLock_ = false;
    Show();
    EXPECT_FALSE(dialog_.CapsLockWarningShown());
    EXPECT_EQ(mainWindow_.TrayMessages().size(), 2U);
    dialog_.reject();
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{"", ""}));
}

TEST_F(PasswordDialogTest, WithoutAProbeCapsLockCountsAsOff) {
    TfmPasswordDlg plain(mainWindow_, dialogs_);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_FALSE(plain.CapsLockWarningShown());
    plain.reject();
    EXPECT_EQ(mainWindow_.TrayMessages(), (TrayMessages{{"", ""}}));
}

} // namespace
} // namespace shell

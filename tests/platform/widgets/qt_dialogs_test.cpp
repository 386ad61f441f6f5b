// The dialog service on real Qt windows (offscreen): each request's
// buttons, default and escape button, icon, caption, position and
// stay-on-top; the answer of the button pressed; the password prompt's
// text and cancel; the wait window. Modal windows are answered from the
// event loop they run in.
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
namespace qt_dialogs_test {
namespace {

using namespace Qt::StringLiterals;
using qytest::AnswerNextModal;

// The application object is the test program's one (widgets_test_application.cpp).
class QtDialogsTest : public ::testing::Test {};

TEST_F(QtDialogsTest, MessageBoxFollowsTheRequest) {
    struct Case {
        const char* what;
        MessageBoxRequest request;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton; // NoButton: none
        QMessageBox::Icon icon;
    };
    MessageBoxRequest yesNo;
    yesNo.Text = "Delete?";
    yesNo.Caption = "Confirm";
    yesNo.Buttons = DialogButtons::YesNo;
    yesNo.DefaultButton = 2;
    yesNo.Icon = DialogIcon::Question;
    MessageBoxRequest retry = yesNo;
    retry.Buttons = DialogButtons::AbortRetryIgnore;
    retry.DefaultButton = 4; // beyond the last: the first
    retry.Icon = DialogIcon::Error;
    const Case cases[] = {
        {"system box Yes/No, No default", yesNo, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No,
         QMessageBox::NoButton, QMessageBox::Question},
        {"confirmation Yes/No/Abort", MessageDialog(DialogType::Confirmation, "Post?", DialogButtons::YesNoAbort),
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort}, QMessageBox::Yes, QMessageBox::No,
         QMessageBox::Question},
        {"confirmation Yes/No/Cancel", MessageDialog(DialogType::Confirmation, "Save?", DialogButtons::YesNoCancel),
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Yes, QMessageBox::Cancel,
         QMessageBox::Question},
        {"abort/retry/ignore", retry, {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
         QMessageBox::Abort, QMessageBox::NoButton, QMessageBox::Critical},
        {"error OK", MessageDialog(DialogType::Error, "Failed.", DialogButtons::Ok), {QMessageBox::Ok},
         QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Critical},
        {"warning", MessageDialog(DialogType::Warning, "Careful", DialogButtons::OkCancel),
         {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        auto box = BuildMessageBox(c.request, nullptr);
        EXPECT_EQ(FromQString(box->windowTitle()), c.request.Caption) << c.what;
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.what;
        for (const QMessageBox::StandardButton b : c.buttons) EXPECT_NE(box->button(b), nullptr) << c.what;
        EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton)) << c.what;
        if (c.escapeButton == QMessageBox::NoButton)
            EXPECT_EQ(box->escapeButton(), nullptr) << c.what;
        else
            EXPECT_EQ(box->escapeButton(), box->button(c.escapeButton)) << c.what;
        EXPECT_EQ(box->icon(), c.icon) << c.what;
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.what;
    }
}

TEST_F(QtDialogsTest, TextPositionAndStayOnTop) {
    MessageBoxRequest request =
        MessageDialog(DialogType::Information, "Line one\r\nPrice \x80 5", DialogButtons::Ok, 40, 60);
    request.StayOnTop = true;
    auto box = BuildMessageBox(request, nullptr);
    EXPECT_EQ(box->text(), u"Line one\nPrice \u20ac 5"_s);
    EXPECT_EQ(box->pos(), QPoint(40, 60));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A button of the caller's own follows the standard ones and answers Extra;
// Escape and Enter keep to the standard buttons.
TEST_F(QtDialogsTest, ExtraButtonFollowsTheStandardOnesAndAnswersExtra) {
    QtDialogs dialogs;
    MessageBoxRequest request = MessageDialog(DialogType::Information, "Saved.", DialogButtons::Ok);
    request.ExtraButton = "Open Folder";

    AnswerNextModal([](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        QPushButton* extra = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == u"Open Folder"_s) extra = qobject_cast<QPushButton*>(button);
        }
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(box->buttons().size(), 2);
        extra->click();
    });
    EXPECT_EQ(dialogs.ShowMessageBox(request), DialogResult::Extra);

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.ShowMessageBox(request), DialogResult::Ok) << "Escape closes with OK";
}

TEST_F(QtDialogsTest, ShowMessageBoxAnswersThePressedButton) {
    QtDialogs dialogs;
    MessageBoxRequest request = MessageDialog(DialogType::Confirmation, "Post?", DialogButtons::YesNoAbort);

    AnswerNextModal([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::Abort)->click(); });
    EXPECT_EQ(dialogs.ShowMessageBox(request), DialogResult::Abort);

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.ShowMessageBox(request), DialogResult::No) << "Escape answers No without a Cancel";

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(dialogs.ShowMessageBox(request), DialogResult::Yes) << "Enter presses the default";
}

TEST_F(QtDialogsTest, PasswordPromptAnswersTheTextOrCancel) {
    QtDialogs dialogs;
    const PasswordRequest request{"Security", "", "Password:"};

    auto build = BuildPasswordDialog({"Form password", "1099-MISC", "Password:"}, nullptr);
    EXPECT_EQ(build->windowTitle(), QStringLiteral("Form password"));
    EXPECT_EQ(build->findChild<QLabel*>(QLatin1String(kPasswordNameLabelName))->text(), QStringLiteral("1099-MISC"));
    EXPECT_EQ(build->findChild<QLineEdit*>(QLatin1String(kPasswordEditName))->echoMode(), QLineEdit::Password);

    AnswerNextModal([](QWidget* w) {
        EXPECT_TRUE(w->findChild<QLabel*>(QLatin1String(kPasswordNameLabelName))->isHidden()) << "no name, no name line";
        QLineEdit* edit = w->findChild<QLineEdit*>(QLatin1String(kPasswordEditName));
        edit->setText(u"K\u00e4se\u20ac"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskPassword(request), std::optional<std::string>("K\xe4se\x80"));

    AnswerNextModal([](QWidget* w) {
        w->findChild<QLineEdit*>(QLatin1String(kPasswordEditName))->setText(QStringLiteral("typed"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.AskPassword(request), std::nullopt);
}

TEST_F(QtDialogsTest, TextPromptAnswersTheTextOrCancel) {
    QtDialogs dialogs;
    const TextRequest request{"Search FAQ", "Keyword(s):", "W-2"};

    auto build = BuildTextDialog(request, nullptr);
    EXPECT_EQ(build->windowTitle(), QStringLiteral("Search FAQ"));
    EXPECT_EQ(build->labelText(), QStringLiteral("Keyword(s):"));
    EXPECT_EQ(build->textValue(), QStringLiteral("W-2"));

    AnswerNextModal([](QWidget* w) {
        static_cast<QInputDialog*>(w)->setTextValue(u" K\u00e4se "_s);
        static_cast<QInputDialog*>(w)->accept();
    });
    EXPECT_EQ(dialogs.AskText(request), std::optional<std::string>(" K\xe4se "));

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskText(request), std::nullopt);
}

TEST_F(QtDialogsTest, WaitWindowShowsReplacesAndHides) {
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.WaitWindow(), nullptr);
    dialogs.ShowWait("Copying...");
    ASSERT_NE(dialogs.WaitWindow(), nullptr);
    EXPECT_TRUE(dialogs.WaitWindow()->isVisible());
    QLabel* text = dialogs.WaitWindow()->findChild<QLabel*>(QLatin1String(kWaitTextName));
    EXPECT_EQ(text->text(), QStringLiteral("Copying..."));
    dialogs.ShowWait("Indexing...");
    EXPECT_EQ(text->text(), QStringLiteral("Indexing..."));
    dialogs.HideWait();
    EXPECT_FALSE(dialogs.WaitWindow()->isVisible());
    dialogs.HideWait(); // hiding a hidden window changes nothing
}

} // namespace
} // namespace qt_dialogs_test
} // namespace platform::ui

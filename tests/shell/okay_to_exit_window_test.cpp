// Tests of the exit confirmation and the state error question, each shown
// modally as the program shows it and answered as a person answers it
// (mouse clicks, mnemonics, Enter and Escape), every prompt of the dialog
// service scripted: the answer, the preference the check box writes, the
// notice when it was cleared, what each show resets, and the pictures of
// both windows.
#include "shell/okay_to_exit_window.h"
#include "shell/state_error_dialog.h"

#include "datamodel/program_values.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>
#include <string>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// What a person does in a shown window.
using Gesture = std::function<void(QWidget&)>;

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
}

class OkayToExitTest : public ::testing::Test {
protected:
    ~OkayToExitTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Shows the window as the exit path does and runs `gesture` in it;
    // answers what AskToExit answered.
    DialogResult Ask(const Gesture& gesture) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &window_);
            // A person answers the window once it has come to the front.
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            gesture(*shown);
        });
        const DialogResult result = window_.AskToExit();
        EXPECT_TRUE(answered);
        EXPECT_FALSE(window_.isVisible());
        return result;
    }

    void ExpectRestoreNotice() {
        dialogs_.ExpectMessageBox(
            "Select\r\n\r\nConfirm \"Okay to Exit\"\r\n\r\non the 'Preferences' menu.", "To restore this window...",
            DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    datamodel::ProgramValues program_;
    platform::ui::ScriptedDialogs dialogs_;
    TfmOkayToExit window_{program_, dialogs_};
};

TEST_F(OkayToExitTest, LooksAsCreated) {
    EXPECT_EQ(window_.objectName(), QStringLiteral("fmOkayToExit"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Confirm"));
    EXPECT_TRUE(window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window_.Label1()->text(), QStringLiteral("Okay to exit Quillory?"));
    EXPECT_EQ(window_.YesButton()->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(window_.NoButton()->text(), QStringLiteral("&No"));
    EXPECT_EQ(window_.AlwaysShow()->text(), QStringLiteral("&Always show this window"));
}

// Each way out of the window: the answer, and PrefOkayToExit taken from the
// check box, with the notice exactly when the box was left cleared.
TEST_F(OkayToExitTest, AnswerAndPreferenceOfEveryWayOut) {
    struct Case {
        const char* how;
        Gesture gesture;
        DialogResult answer;
        bool keepsShowing;
    };
    const auto clickYes = [this](QWidget&) { Click(window_.YesButton()); };
    // Alt+A toggles the box (Qt shows the button pressed for a moment
    // first, as a person sees it).
    const auto clearBox = [this](QWidget& w) {
        const bool toggled = !window_.AlwaysShow()->isChecked();
        Press(w, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_.AlwaysShow()->isChecked() == toggled; }));
    };
    const Case cases[] = {
        {"Yes clicked", clickYes, DialogResult::Yes, true},
        {"No clicked", [this](QWidget&) { Click(window_.NoButton()); }, DialogResult::No, true},
        {"Enter on Yes", [](QWidget& w) { Press(w, Qt::Key_Return); }, DialogResult::Yes, true},
        {"Alt+N", [](QWidget& w) { Press(w, Qt::Key_N, Qt::AltModifier); }, DialogResult::No, true},
        {"Escape", [](QWidget& w) { Press(w, Qt::Key_Escape); }, DialogResult::Cancel, true},
        {"box cleared, Yes",
         [&](QWidget& w) {
             clearBox(w);
             clickYes(w);
         },
         DialogResult::Yes, false},
        {"box clicked off, No",
         [this](QWidget&) {
             Click(window_.AlwaysShow());
             Click(window_.NoButton());
         },
         DialogResult::No, false},
        {"box cleared, Escape",
         [&](QWidget& w) {
             clearBox(w);
             Press(w, Qt::Key_Escape);
         },
         DialogResult::Cancel, false},
        {"box cleared and ticked again, Yes",
         [&](QWidget& w) {
             clearBox(w);
             clearBox(w);
             clickYes(w);
         },
         DialogResult::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        program_.PrefOkayToExit = true;
        if (!c.keepsShowing) ExpectRestoreNotice();
        const std::size_t promptsBefore = dialogs_.Prompts().size();
        EXPECT_EQ(Ask(c.gesture), c.answer);
        EXPECT_EQ(program_.PrefOkayToExit, c.keepsShowing);
        EXPECT_EQ(dialogs_.Prompts().size() - promptsBefore, c.keepsShowing ? 0U : 1U);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
}

// Every show starts over: the box ticked again after it was cleared last
// time, and the focus on "Yes".
TEST_F(OkayToExitTest, EveryShowTicksTheBoxAndFocusesYes) {
    ExpectRestoreNotice();
    EXPECT_EQ(Ask([this](QWidget&) {
                  EXPECT_EQ(QApplication::focusWidget(), window_.YesButton());
                  Click(window_.AlwaysShow());
                  Click(window_.YesButton());
              }),
              DialogResult::Yes);
    ASSERT_FALSE(program_.PrefOkayToExit);
    // The window still answers when asked again (the preferences menu put
    // the preference back on).
    program_.PrefOkayToExit = true;
    EXPECT_EQ(Ask([this](QWidget&) {
                  EXPECT_TRUE(window_.AlwaysShow()->isChecked());
                  EXPECT_EQ(QApplication::focusWidget(), window_.YesButton());
                  Click(window_.YesButton());
              }),
              DialogResult::Yes);
    EXPECT_TRUE(program_.PrefOkayToExit);
}

class StateErrorTest : public ::testing::Test {
protected:
    DialogResult Show(const Gesture& gesture) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &window_);
            // A person answers the window once it has come to the front.
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            gesture(*shown);
        });
        const DialogResult result = window_.ShowModal();
        EXPECT_TRUE(answered);
        return result;
    }

    TfmStateError window_;
};

TEST_F(StateErrorTest, LooksAsCreated) {
    EXPECT_EQ(window_.objectName(), QStringLiteral("fmStateError"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("State Error"));
    EXPECT_EQ(window_.StateLabel()->text(), QStringLiteral("NN is not a valid state!"));
    EXPECT_EQ(window_.QuestionLabel()->text(), QStringLiteral("What do you want to do?"));
    EXPECT_EQ(window_.AcceptButton()->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(window_.LookupButton()->text(), QStringLiteral("&Lookup"));
}

TEST_F(StateErrorTest, AnswersOfEveryWayOut) {
    struct Case {
        const char* how;
        Gesture gesture;
        DialogResult answer;
    };
    const Case cases[] = {
        {"Accept clicked", [this](QWidget&) { Click(window_.AcceptButton()); }, DialogResult::Ignore},
        {"Lookup clicked", [this](QWidget&) { Click(window_.LookupButton()); }, DialogResult::Retry},
        {"Enter", [](QWidget& w) { Press(w, Qt::Key_Return); }, DialogResult::Ignore},
        {"Alt+L", [](QWidget& w) { Press(w, Qt::Key_L, Qt::AltModifier); }, DialogResult::Retry},
        {"Escape", [](QWidget& w) { Press(w, Qt::Key_Escape); }, DialogResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(Show(c.gesture), c.answer);
    }
}

// Shown centred on the screen with the focus on "Accept", also after the
// last show ended on "Lookup" and the window was moved away.
TEST_F(StateErrorTest, ShowsCentredWithTheFocusOnAccept) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Show([this](QWidget& w) {
                      EXPECT_EQ(QApplication::focusWidget(), window_.AcceptButton());
                      const QPoint centre = w.screen()->availableGeometry().center();
                      const QPoint own = w.frameGeometry().center();
                      EXPECT_LE((own - centre).manhattanLength(), 1) << own.x() << "," << own.y();
                      QTest::keyClick(window_.AcceptButton(), Qt::Key_Tab);
                      Click(window_.LookupButton());
                  }),
                  DialogResult::Retry);
        window_.move(0, 0);
    }
}

// The paint box shows the exclamation icon: something is drawn in it.
TEST_F(StateErrorTest, PaintsTheIcon) {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    const QImage picture = window_.PaintBox1()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const QRgb background = window_.palette().color(QPalette::Window).rgb();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) ++drawn;
    EXPECT_GT(drawn, picture.width() * picture.height() / 8);
    window_.hide();
}

TEST(ExitAndStateWindowScreenshotTest, WindowsLookRight) {
    datamodel::ProgramValues program;
    platform::ui::ScriptedDialogs dialogs;
    {
        TfmOkayToExit window(program, dialogs);
        window.show();
        testing::ExpectWindowLooksRight(window, "okay_to_exit");
    }
    {
        TfmStateError window;
        window.show();
        testing::ExpectWindowLooksRight(window, "state_error");
    }
    EXPECT_NO_THROW(dialogs.Verify());
}

} // namespace
} // namespace shell

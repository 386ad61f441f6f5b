// Tests of the three record information dialogs, each shown modally and
// answered as a person does (clicks in the shown window) with every prompt
// scripted: User Information (names and dates, "NOT YET POSTED" for a return
// being inserted, the message timer stopped while it shows), B-Notice
// Information (printed dates or "Date printed is unknown", its position,
// the print button's binding and the missing-TIN error), Designate Tab Stop
// (caption, the choice kept from one use to the next, a click on a choice
// answering at once, where it goes near the screen's edges, help), and a
// picture of each.
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/window/customize_tab_stops_dialog.h"
#include "formkit/window/user_info_dialog.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/recording_help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

std::string Text(const QLabel& label) { return platform::ui::FromQString(label.text()); }

// Shows `dialog` modally through `show`, runs `answer` in it, and answers
// what `show` returned; a window the answer left open fails the test.
template <class Dialog>
int ShowAnswered(Dialog& dialog, const std::function<int()>& show, const std::function<void()>& answer) {
    // AnswerNextModal is armed before show(), because show() doesn't return until the dialog
    // closes. The lambda runs while show() is still waiting, so the locals it holds by reference
    // are still alive.
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* shown) {
        answered = true;
        EXPECT_EQ(shown, &dialog);
        answer();
        // A dialog left open would keep show() from returning and hang the run, so it is rejected
        // here after the failure is noted.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the answer left the dialog open";
            dialog.reject();
        }
    });
    const int result = show();
    // Catches a show() that returned without a modal window appearing, which would otherwise go
    // unseen by a caller that ignores the result.
    EXPECT_TRUE(answered);
    return result;
}

// 2024-03-05 (a Tuesday) 14:07:09 and 2023-12-31 (a Sunday) 09:30:00.
const platform::TDateTime kMarch5 = platform::EncodeDate(2024, 3, 5) + platform::EncodeTime(14, 7, 9, 0);
// The two stamps fall on either side of noon, so the expected texts cover both halves of the
// 12-hour clock: 14:07:09 reads 02:07:09 PM and 09:30:00 reads 09:30:00 AM.
const platform::TDateTime kNewYearsEve = platform::EncodeDate(2023, 12, 31) + platform::EncodeTime(9, 30, 0, 0);

// ---- User Information.

class UserInfoTest : public ::testing::Test {
protected:
    // The calls of a form window, in their order.
    void Fill(platform::TDataSetState state) {
        // The state is set before the names and dates, so in the insert case the later setters
        // receive real values and the panes must still say NOT YET POSTED.
        dialog_.SetRecordState(state);
        dialog_.SetCreateUser("ALICE");
        dialog_.SetCreateDate(kMarch5);
        dialog_.SetUpdateUser("BOB");
        dialog_.SetUpdateDate(kNewYearsEve);
    }
    // The order (creator, creation date, updater, update date) is the one the expected lists in
    // Case::panes follow; change both together.
    std::vector<std::string> Panes() const {
        return {Text(dialog_.CreateUserPane()), Text(dialog_.CreateDatePane()), Text(dialog_.UpdateUserPane()),
                Text(dialog_.UpdateDatePane())};
    }

    // Declared before dialog_, which takes it by reference when constructed. Members are built in
    // declaration order and destroyed in reverse, so the main window outlives the dialog.
    datamodel::RecordingMainWindow mainWindow_;
    TfmUserInfo dialog_{mainWindow_};
};

TEST_F(UserInfoTest, ShowsWhoAndWhenOrNotYetPosted) {
    struct Case {
        platform::TDataSetState state;
        std::vector<std::string> panes;
    };
    // One dialog goes through all the cases. dsInsert comes last, so it has to replace the names
    // and dates that the earlier cases left in the panes.
    const std::vector<Case> cases = {
        {platform::dsBrowse,
         {"ALICE", "Tuesday, March 5, 2024 @ 02:07:09 PM", "BOB", "Sunday, December 31, 2023 @ 09:30:00 AM"}},
        {platform::dsEdit,
         {"ALICE", "Tuesday, March 5, 2024 @ 02:07:09 PM", "BOB", "Sunday, December 31, 2023 @ 09:30:00 AM"}},
        {platform::dsInsert, {"NOT YET POSTED", "NOT YET POSTED", "NOT YET POSTED", "NOT YET POSTED"}},
    };
    for (const Case& c : cases) {
        Fill(c.state);
        EXPECT_EQ(Panes(), c.panes) << static_cast<int>(c.state);
    }
    // The hints are compared whole, including the closing bar. They are read after the insert
    // case, so a return that is not yet posted still has them.
    EXPECT_EQ(shell::Hint(dialog_.CreateUserPane()), "User who created the selected form|");
    EXPECT_EQ(shell::Hint(dialog_.CreateDatePane()), "Creation date|");
    EXPECT_EQ(shell::Hint(dialog_.UpdateUserPane()), "User who last updated the selected form|");
    EXPECT_EQ(shell::Hint(dialog_.UpdateDatePane()), "Date last updated|");
}

TEST_F(UserInfoTest, MessageTimerIsStoppedWhileItShows) {
    Fill(platform::dsBrowse);
    mainWindow_.StartMessageTimer();
    // Drops the StartMessageTimer call made just above. The list compared at the end must hold
    // only what ShowModal itself caused, and that comparison is exact in content and order.
    mainWindow_.ClearCalls();
    const int result = ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        // This has to be checked from inside the answer, since the timer is running again by the
        // time ShowModal returns.
        EXPECT_FALSE(mainWindow_.TimerRunning());
        EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("User Information"));
        QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"StopMessageTimer", "StartMessageTimer"}));
}

// ---- B-Notice Information.

class BNoticeTest : public ::testing::Test {
protected:
    // Runs after the body of each B-Notice test, while dialogs_ and dialog_ still exist.
    // EXPECT_NO_THROW turns an exception from Verify into a test failure; one leaving a destructor
    // would end the whole program.
    ~BNoticeTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Must stay above dialog_, whose initializer takes a reference to it.
    platform::ui::ScriptedDialogs dialogs_;
    TfmBNotice dialog_{dialogs_};
};

TEST_F(BNoticeTest, ShowsThePrintedDatesOrThatTheyAreUnknown) {
    struct Case {
        platform::TDateTime b1;
        platform::TDateTime b2;
        std::string b1Text;
        std::string b2Text;
    };
    // A date of 0 means not printed. The middle case shows that the two panes are decided
    // separately. kMarch5 carries a time of 14:07:09, but the expected text has the day alone.
    const std::vector<Case> cases = {
        {0, 0, "Date printed is unknown", "Date printed is unknown"},
        {kMarch5, 0, "Printed Tuesday, March 5, 2024", "Date printed is unknown"},
        {kMarch5, kNewYearsEve, "Printed Tuesday, March 5, 2024", "Printed Sunday, December 31, 2023"},
    };
    for (const Case& c : cases) {
        // Both dates are set in each round because the dialog is reused and would otherwise keep
        // those of the round before.
        dialog_.SetB1Date(c.b1);
        dialog_.SetB2Date(c.b2);
        EXPECT_EQ(Text(dialog_.B1DatePane()), c.b1Text);
        EXPECT_EQ(Text(dialog_.B2DatePane()), c.b2Text);
    }
}

TEST_F(BNoticeTest, OpensAtThePositionSetWithOneHundredForANegativeOne) {
    struct Case {
        int x;
        int y;
        QPoint shownAt;
    };
    // Each coordinate is replaced on its own: {-1, 250} opens at {100, 250}, with the given top
    // kept, and {40, -20} opens at {40, 100}, with the given left kept.
    for (const Case& c : std::vector<Case>{{300, 200, {300, 200}}, {-1, 250, {100, 250}}, {40, -20, {40, 100}}}) {
        dialog_.SetLeft(c.x);
        dialog_.SetTop(c.y);
        const int result = ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
            // frameGeometry includes the window frame, so the position set is that of the outer
            // corner and not of the client area.
            EXPECT_EQ(dialog_.frameGeometry().topLeft(), c.shownAt);
            QTest::mouseClick(&dialog_.CloseButton(), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
    }
}

TEST_F(BNoticeTest, PrintButtonRunsTheWindowsPrintingWhichMayRefuseOrUpdateTheDate) {
    // The window's printing: no TIN refuses; with a TIN it prints and
    // shows today's date in the open dialog.
    bool hasTin = false;
    int printed = 0;
    // RaiseNoTIN throws, so on a refusal the two lines after it don't run: the first click leaves
    // printed at 0 and the date unknown, and the second, with a TIN, makes printed 1 and sets the
    // date.
    dialog_.SetPrintSecondNotice([&] {
        if (!hasTin) dialog_.RaiseNoTIN("recipient");
        ++printed;
        dialog_.SetB2Date(kMarch5);
    });
    // One box is scripted for two clicks. The refused click uses it up, and the click with a TIN
    // must bring up no other.
    dialogs_.ExpectMessageBox("A Taxpayer ID has not been specified for this recipient.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        EXPECT_EQ(dialog_.PrintButton().text(), QStringLiteral("&Print 2nd B-Notice"));
        QTest::mouseClick(&dialog_.PrintButton(), Qt::LeftButton);
        // The exception from the binding must not close the dialog or reach this test; the user
        // stays in the window and can press the button again.
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_EQ(Text(dialog_.B2DatePane()), "Date printed is unknown");
        // The binding holds hasTin by reference, so this change takes effect at the next click
        // without binding again.
        hasTin = true;
        QTest::mouseClick(&dialog_.PrintButton(), Qt::LeftButton);
        EXPECT_EQ(Text(dialog_.B2DatePane()), "Printed Tuesday, March 5, 2024");
        QTest::mouseClick(&dialog_.CloseButton(), Qt::LeftButton);
    });
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(dialog_.B2Date(), kMarch5);
}

TEST_F(BNoticeTest, RaiseNoTinEndsTheCommandSilently) {
    // The word passed to RaiseNoTIN ends the message, "payee" here and "recipient" in the test
    // above. The box is shown first and EAbort then unwinds the command.
    dialogs_.ExpectMessageBox("A Taxpayer ID has not been specified for this payee.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    EXPECT_THROW(dialog_.RaiseNoTIN("payee"), platform::EAbort);
}

// ---- Designate Tab Stop.

class CustomizeTabStopsTest : public ::testing::Test {
protected:
    // The expected positions below are worked out from this 1024 by 768 screen. The probe and the
    // help viewer come before dialog_ because it takes both by reference.
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
    platform::ui::RecordingHelpViewer help_;
    TfmCustomizeTabStops dialog_{screen_, help_, "/opt/quillory/help/QLTFP24.CHM"};
};

TEST_F(CustomizeTabStopsTest, ShowsTheTrimmedCaptionOrNoCaption) {
    // BoxCaption answers the trimmed text alone, while the label and its hint add three dots to
    // it.
    dialog_.SetBoxCaption("  1 Nonemployee compensation  ");
    EXPECT_EQ(dialog_.BoxCaption(), "1 Nonemployee compensation");
    EXPECT_EQ(Text(dialog_.CaptionLabel()), "1 Nonemployee compensation...");
    EXPECT_EQ(shell::Hint(dialog_.CaptionLabel()), "1 Nonemployee compensation...");

    // A caption of blanks trims to nothing. The first caption's hint must be gone as well, so the
    // dialog is reused and not made anew.
    dialog_.SetBoxCaption("   ");
    ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        EXPECT_EQ(Text(dialog_.CaptionLabel()), "(no caption)");
        EXPECT_EQ(shell::Hint(dialog_.CaptionLabel()), "");
        EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Designate Tab Stop"));
        QTest::mouseClick(&dialog_.CancelButton(), Qt::LeftButton);
    });
}

TEST_F(CustomizeTabStopsTest, GoesAboveAndLeftOfAPointNearTheScreensCorner) {
    // The dialog's outer size as it shows (with its frame).
    dialog_.SetBoxCaption("RECIPIENT'S TIN");
    // The frame's size is known once the window has been shown, so the dialog is shown and
    // cancelled once just to be measured. Its size depends on fonts and frame and can't be written
    // as a constant.
    ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); },
                 [&] { QTest::mouseClick(&dialog_.CancelButton(), Qt::LeftButton); });
    const int w = dialog_.frameGeometry().width();
    const int h = dialog_.frameGeometry().height();
    struct Case {
        const char* name;
        QPoint point;
        QPoint topLeft;
    };
    // With w = 300 and h = 200, the point {1000, 750} would end at 1300 and 950, so the dialog
    // goes to {700, 550}. Touching an edge already counts as too far: 724 + 300 = 1024 moves left
    // to 424, while 723 + 300 = 1023 stays. These expectations need a dialog under half the screen
    // each way, since a corner at zero or less becomes 10.
    const std::vector<Case> cases = {
        {"Inside", {200, 150}, {200, 150}},
        {"LowerRightCorner", {1000, 750}, {1000 - w, 750 - h}},
        {"RightEdgeReached", {1024 - w, 100}, {1024 - 2 * w, 100}},
        {"BottomEdgeReached", {100, 768 - h}, {100, 768 - 2 * h}},
        {"JustInside", {1023 - w, 767 - h}, {1023 - w, 767 - h}},
        {"ZeroOrLess", {0, -40}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog_.PlaceAt(c.point);
        // PlacedAt keeps the point as it was asked for, even when the dialog is moved away from
        // it.
        EXPECT_EQ(dialog_.PlacedAt(), c.point);
        ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
            EXPECT_EQ(dialog_.frameGeometry().topLeft(), c.topLeft);
            QTest::mouseClick(&dialog_.CancelButton(), Qt::LeftButton);
        });
    }
    // On a screen narrower than the dialog, moving left ends at 10.
    screen_.Set(platform::ui::ScreenProfile{w, 768, 96, true});
    // The screen is now exactly w wide, so 5 + w passes its edge and moving left gives 5 - w,
    // below zero, which becomes 10. The dialog reads the probe again at each PlaceAt and moves
    // without being shown.
    dialog_.PlaceAt(QPoint(5, 100));
    EXPECT_EQ(dialog_.pos(), QPoint(10, 100));
}

TEST_F(CustomizeTabStopsTest, ChoiceIsPreselectedOnceAndKeptFromUseToUse) {
    // First use: nothing chosen yet, so the box's tab stop chooses.
    dialog_.SetCurrentTabStop(false);
    // The first call makes the choice. The second, with true, changes CurrentTabStop but leaves
    // ItemIndex alone.
    EXPECT_EQ(dialog_.ItemIndex(), TfmCustomizeTabStops::kNoTabStop);
    dialog_.SetCurrentTabStop(true);
    EXPECT_EQ(dialog_.ItemIndex(), TfmCustomizeTabStops::kNoTabStop);
    EXPECT_TRUE(dialog_.CurrentTabStop());

    // A click on a choice answers OK at once.
    int result = ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        // The click goes 8 pixels in from the left, at mid height, to land on the round mark. A
        // radio button doesn't react to clicks in the empty space beyond its text, where the
        // middle of a wide one may lie.
        QRadioButton& item = dialog_.Item(TfmCustomizeTabStops::kTabStop);
        QTest::mouseClick(&item, Qt::LeftButton, Qt::NoModifier, QPoint(8, item.height() / 2));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dialog_.IsTabStop());

    // Next use: the last choice stays, whatever the box says.
    dialog_.SetCurrentTabStop(false);
    result = ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        // The box was just set to false, the opposite of the kept choice, so a dialog that
        // followed the box would show the other item checked.
        EXPECT_TRUE(dialog_.Item(TfmCustomizeTabStops::kTabStop).isChecked());
        QTest::mouseClick(&dialog_.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dialog_.IsTabStop());

    // Cancel (or Escape) cancels.
    result = ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); },
                          [&] { QTest::keyClick(&dialog_, Qt::Key_Escape); });
    // ShowAnswered also rejects a dialog left open, so this result alone doesn't prove that Escape
    // worked; the failure ShowAnswered adds in that case does.
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(CustomizeTabStopsTest, ShowsWithOkFocusedUnderTheMouseAndOffersHelp) {
    dialog_.SetBoxCaption("PAYER'S TIN");
    dialog_.SetCurrentTabStop(true);
    ShowAnswered(dialog_, [&] { return dialog_.ShowModal(); }, [&] {
        // focusWidget answers for the active window, so the test waits for activation before
        // asking which button has the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
        EXPECT_EQ(QApplication::focusWidget(), &dialog_.OkButton());
        QPushButton& ok = dialog_.OkButton();
        // The cursor's position is in screen coordinates, so the middle of the OK button is mapped
        // to them before comparing.
        EXPECT_EQ(QCursor::pos(), ok.mapToGlobal(QPoint(ok.width() / 2, ok.height() / 2)));
        EXPECT_FALSE(dialog_.HelpButton().icon().isNull());
        QTest::mouseClick(&dialog_.HelpButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog_.isVisible());
        // Asking for help leaves the dialog open, and Return then answers it from the keyboard;
        // otherwise ShowAnswered would report it as left open.
        QTest::keyClick(&dialog_, Qt::Key_Return);
    });
    EXPECT_EQ(help_.Requests(), (std::vector<std::string>{"Context(/opt/quillory/help/QLTFP24.CHM|808)"}));
}

// ---- Pictures.

TEST(RecordInfoDialogsScreenshotTest, EachDialog) {
    platform::ui::ScriptedDialogs dialogs;
    {
        // Each dialog has a block of its own, so it is destroyed before the next is shown. They
        // are opened with show(), which returns at once, so nobody has to answer them.
        datamodel::RecordingMainWindow mainWindow;
        TfmUserInfo dialog(mainWindow);
        dialog.SetRecordState(platform::dsBrowse);
        dialog.SetCreateUser("ALICE");
        dialog.SetCreateDate(platform::EncodeDate(2024, 9, 25) + platform::EncodeTime(12, 0, 0, 0));
        dialog.SetUpdateUser("BOB");
        dialog.SetUpdateDate(kNewYearsEve);
        dialog.show();
        shell::testing::ExpectWindowLooksRight(dialog, "user_information");
    }
    {
        TfmBNotice dialog(dialogs);
        // The second date is left unset, so one picture holds both a printed date and the unknown
        // text.
        dialog.SetB1Date(kMarch5);
        dialog.show();
        shell::testing::ExpectWindowLooksRight(dialog, "b_notice_information");
    }
    {
        platform::ui::FixedScreenProbe screen;
        platform::ui::RecordingHelpViewer help;
        TfmCustomizeTabStops dialog(screen, help, "");
        // A long caption, so that the picture shows how the dialog lays out a text this size.
        dialog.SetBoxCaption("2 Payer made direct sales totaling $5,000 or more of consumer products to recipient for "
                             "resale");
        dialog.SetCurrentTabStop(true);
        dialog.show();
        shell::testing::ExpectWindowLooksRight(dialog, "designate_tab_stop");
    }
    EXPECT_NO_THROW(dialogs.Verify());
}

} // namespace
} // namespace formkit

// Tests of the import option dialogs, driven as a person does while the
// form window's import shows them modally: the roll-forward options with
// and without prior-year returns and their per-form rules, the rollup
// option with the 1098-C's VIN texts and the locked group undone at close,
// the FIRE and EFW2 import options (one table, one behaviour), the text
// file's client filter with and without lines of the active client; the
// file and folder labels, the help topics, the beeps and centring, and a
// picture of each window.
#include "formkit/files/asc_import_dialog.h"
#include "formkit/files/import_option_prompts.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/two_pass_dialog.h"
#include "forms/w2/w2_report_import_dialog.h"

#include "datamodel/main_window_services.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/installation_advice.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/program_description_named.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
// A namespace of its own: the batched build puts other tests' helpers
// beside these.
namespace import_option_dialogs_test {
namespace {

using formkit::testing::ProgramDescriptionNamed;
using platform::ui::DialogBeep;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

// Both overloads return the caption as Qt stores it, with the mnemonic marker still in it, so a
// button captioned Begin with a mnemonic compares as "&Begin". Check boxes and radio buttons go
// through the QAbstractButton overload.
std::string Text(const QLabel& label) { return FromQString(label.text()); }
std::string Text(const QAbstractButton& button) { return FromQString(button.text()); }

// False says only that one of the two is missing: bold text that is black fails, and so does red
// text in normal weight. A test that needs both gone must check weight and colour apart, as the
// zero-count test does for the initialize box.
bool IsRedBold(const QWidget& widget) {
    return widget.font().bold() && widget.palette().color(QPalette::WindowText) == QColor(Qt::red);
}

// A main window whose preferences cannot be written.
class UnwritableMainWindow final : public datamodel::MainWindowServices {
public:
    void StopMessageTimer() override {}
    void StartMessageTimer() override {}
    void ShowTrayMessage(std::string_view, std::string_view) override {}
    void AnnounceLongOperation(std::string_view, std::string_view, int32_t, int32_t) override {}
    // The text of this exception is what the failed-save test expects in its error box, so the two
    // strings must stay the same.
    void SaveSettings(std::string_view) override { throw std::runtime_error("Unable to write VOV.INI"); }
    std::string GetPlatformName() override { return "WINNT"; }
    void ShowStatusMessage(std::string_view) override {}
    void SetMessageColor(uint32_t) override {}
    void ClearStatusMessage() override {}
    void StartMeter(int32_t) override {}
    void SetMeterProgress(int32_t) override {}
    void HideMeter() override {}
    void SetBusyCursor(bool) override {}
    void PostAltKey(char) override {}
    void ShowLockWait(std::string_view) override {}
    bool PollLockWaitCancel() override { return false; }
    void HideLockWait() override {}
    // Hands out a reference to the member below, so whatever keeps it must not outlive this
    // window.
    datamodel::RunningRuns& Runs() override { return runs_; }

private:
    datamodel::RunningRuns runs_;
};

// Fixture for the dialogs shown without a form window. Its tests share one script of message
// boxes, one fixed screen, one recording main window and one list of help topics, and all four
// live for the whole test. A test that loops over cases therefore sees what earlier rounds
// recorded, unless it clears the list or expects the sum.
class ImportOptionDialogsTest : public ::testing::Test {
protected:
    // The size given here is the one ExpectCentred computes with. Change 1280 by 1024 in one place
    // and the centring checks fail until the other follows.
    ImportOptionDialogsTest() : screen_(platform::ui::ScreenProfile{1280, 1024, 96, true}) {}
    // Runs after the test body, when the dialogs local to it are already gone. Verify may throw,
    // and an exception leaving a destructor would end the whole test program, so it is turned into
    // an ordinary failure here.
    ~ImportOptionDialogsTest() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Every call builds a new bundle over the same members, so several dialogs in one test report
    // to the same records. The help callback opens nothing: it appends the topic to helpTopics_,
    // which keeps the order of the requests. It captures the fixture, so a dialog must not outlive
    // it.
    ImportDialogServices Services() {
        return ImportDialogServices{
            .Dialogs = dialogs_,
            .Screen = screen_,
            .MainWindow = main_,
            .ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); },
        };
    }

    // Runs `show` (which shows a dialog modally) with `answer` acting in
    // the dialog once it is up; the answer must close it.
    template <class Show>
    auto WhileShown(const std::function<void(QWidget&)>& answer, Show&& show) {
        // The order matters: the answer is armed first because show() blocks until the dialog
        // closes, so nothing after it could act in the dialog. The flag and the answer are
        // captured by reference, which holds because the modal run ends before this function
        // returns.
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            // Key clicks and focus checks depend on the window being active, and activation
            // arrives from the window system some time after the show. Without this wait an answer
            // that reads QApplication::focusWidget() could find no widget at all.
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
            answer(*shown);
            // An answer that forgets to close the dialog would leave show() blocked and hang the
            // run. The failure is recorded and the dialog rejected, so the test goes on with a
            // cancelled result. The cast relies on the shown widget being a QDialog, as the
            // dialogs of these tests are.
            if (shown->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                static_cast<QDialog*>(shown)->reject();
            }
        });
        // The result is stored before the check below, so `show` has to return a value; a callable
        // returning void would not compile here.
        auto result = show();
        // Catches a question that came back without showing a dialog. In that case none of the
        // expectations inside the answer ran, and the test would otherwise pass on the result
        // alone.
        EXPECT_TRUE(answered);
        return result;
    }

    // Sends the mouse into and out of `widget`.
    static void Hover(QWidget& widget, bool inside) {
        // Both events are sent, not posted, so the widget has handled them when this returns and
        // the caller can check the font in its next line. That is also why they may live on the
        // stack: sendEvent does not take ownership.
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(&widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&widget, &leave);
        }
    }

    // Waits (up to a second) until `done` holds: a mnemonic clicks its
    // button a moment after the key, as a pressed button shows.
    static bool WaitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 1000); }

    // Takes the frame with its title bar, not just the client area. The tolerance of 1 absorbs
    // integer rounding: a frame 400 wide placed at x 440 ends at 839, so QRect gives its centre as
    // 639, while half of 1280 is 640.
    void ExpectCentred(const QWidget& window) {
        const QRect frame = window.frameGeometry();
        EXPECT_NEAR(frame.center().x(), 1280 / 2, 1);
        EXPECT_NEAR(frame.center().y(), 1024 / 2, 1);
    }

    // A message box has to be scripted here before the dialog that leads to it is shown, since the
    // test is blocked in the modal run when the box comes up.
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::FixedScreenProbe screen_;
    datamodel::RecordingMainWindow main_;
    std::vector<int32_t> helpTopics_;
};

// ---- Roll forward ------------------------------------------------------------

constexpr const char* kPriorDatabase = "/home/user/.local/share/quillory/2023DATA/DU2023.zod";

// The name serves twice: it is the form name shown to the user, and the key under which the
// program's real description is looked up for its roll-forward choices. The table tests thus check
// the shipped descriptions and not a copy of them.
RollForwardRequest Request(const char* form, int64_t count) {
    return RollForwardRequest{.FormName = form,
                              .DatabaseFile = kPriorDatabase,
                              .ReturnCount = count,
                              .ClientId = "ACME",
                              .Form = ProgramDescriptionNamed(form).files.rollForwardDialog};
}

TEST_F(ImportOptionDialogsTest, RollForwardCaptionNamesFormAndClient) {
    EXPECT_EQ(RollForwardCaption("1099-MISC", "ACME"), "Roll Forward 1099-MISC for Filer \"ACME\"");
    // A client ID that looks like a format placeholder must come out unchanged, so the caption may
    // not be passed through a formatting step once the ID is in it.
    EXPECT_EQ(RollForwardCaption("W-2", "%s"), "Roll Forward W-2 for Filer \"%s\"");
    TqlRollForwardDlg dialog(Services());
    EXPECT_EQ(FromQString(dialog.windowTitle()), "Roll Forward");
    // The blanks around the name are dropped when it is set, so the getter answers the bare form
    // name.
    dialog.SetFormName("  1099-NEC  ");
    EXPECT_EQ(dialog.GetFormName(), "1099-NEC");
}

// Begin needs a number above 0 in the count; otherwise the red notice
// names the prior year, the count blinks and the initialize box loses its
// red, and only Cancel (or Escape) leaves.
TEST_F(ImportOptionDialogsTest, RollForwardWithoutPriorYearReturnsOffersOnlyCancel) {
    struct Case {
        const char* count;
        bool begin;
    };
    // The texts go straight into the count label, since a numeric setter could not give "many", an
    // empty text or " 7 ". They show that the dialog judges the label's text: blanks around a
    // number are accepted, while a text without a number counts as no returns, just as "0" and
    // "-3" do.
    const Case cases[] = {{"0", false}, {"-3", false}, {"", false}, {"many", false}, {" 7 ", true}, {"1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TqlRollForwardDlg dialog(Services());
        dialog.SetFormName("1099-NEC");
        dialog.SetDatabaseFile(kPriorDatabase);
        dialog.CountLabel().setText(QString::fromLatin1(c.count));
        // Holds for every row, including those that will refuse: before the showing the box is
        // still red and bold. The same check inside the answer then depends on the count, which
        // pins the decision to the showing and not to the moment the label is set.
        EXPECT_TRUE(IsRedBold(dialog.ZeroNumericsBox()));
        const DialogResult result = WhileShown(
            [&](QWidget&) {
                EXPECT_EQ(dialog.BeginButton().isEnabled(), c.begin);
                EXPECT_EQ(dialog.NoReturnsLabel().isVisible(), !c.begin);
                EXPECT_EQ(Text(dialog.NoReturnsLabel()), "There are no returns on file for 2023");
                EXPECT_TRUE(IsRedBold(dialog.NoReturnsLabel()));
                EXPECT_EQ(dialog.CountBlinking(), !c.begin);
                EXPECT_EQ(IsRedBold(dialog.ZeroNumericsBox()), c.begin);
                if (!c.begin) {
                    // The combined check above would pass with just one of bold and red gone, so
                    // the refusing case confirms that the weight and the colour are both back to
                    // normal.
                    EXPECT_FALSE(dialog.ZeroNumericsBox().font().bold());
                    EXPECT_EQ(dialog.ZeroNumericsBox().palette().color(QPalette::WindowText), QColor(Qt::black));
                    EXPECT_EQ(dialog.CountBlinker().Timer().interval(), 1500);
                    EXPECT_TRUE(dialog.CountBlinker().Lit());
                    // The blinker is stepped by hand, so the test need not wait out the 1500
                    // milliseconds of its timer. One step from lit turns it dark, and dark means
                    // transparent text: the label stays in place and keeps its text.
                    dialog.CountBlinker().Tick();
                    EXPECT_FALSE(dialog.CountBlinker().Lit());
                    EXPECT_EQ(dialog.CountLabel().palette().color(QPalette::WindowText), QColor(Qt::transparent));
                    // A click on the greyed Begin does nothing.
                    QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
                    EXPECT_TRUE(dialog.isVisible());
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
                }
            },
            [&] { return dialog.ShowModal(); });
        EXPECT_EQ(result, c.begin ? DialogResult::Ok : DialogResult::Cancel);
        // Checked for both outcomes. In the refusing rows the blinking was running while the
        // dialog was up, so this shows that closing stops it; in the accepting rows it had not
        // started.
        EXPECT_FALSE(dialog.CountBlinking());
    }
}

// The boxes each form's roll-forward starts with, and the "Other" choice
// the 1098, 1098-T and 1095-C windows add; Begin answers what shows.
TEST_F(ImportOptionDialogsTest, RollForwardBoxesFollowTheForm) {
    // Each row lists the state of the boxes on opening and the help topics that F1 must request.
    // The same values are then expected in the answer, because the user changes nothing before
    // pressing Return.
    struct Case {
        const char* form;
        bool excludeVoids;
        bool voidsEnabled;
        bool zeroNumerics;
        int32_t zeroHelp;
        bool otherEnabled;
        bool otherChecked;
        const char* otherCaption;
        int32_t otherHelp;
    };
    // The caption is checked also for forms whose Other box is greyed, and they carry the 1098
    // wording too. In this table the 1095-C row alone replaces it, along with the help topic.
    const char* const k1098Other = "1098 ONLY - Do not roll forward data in the \"Other\" box.";
    // Two rows traced. The 1098 opens with voids excluded, amounts initialized and Other offered
    // but clear, so the answer is {true, true, false, false} and the topics are 439 and 460. The
    // 1095-C has voids clear and greyed, amounts kept and Other ticked, so it gives {false, false,
    // false, true} with 440 and 1780.
    const Case cases[] = {
        {"1099-NEC", true, true, true, 439, false, false, k1098Other, 460},
        {"1099-INT", true, true, true, 439, false, false, k1098Other, 460},
        {"W-2", true, true, true, 439, false, false, k1098Other, 460},
        {"1098", true, true, true, 439, true, false, k1098Other, 460},
        {"1098-T", true, true, true, 439, true, false, k1098Other, 460},
        {"1098-C", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-A", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-B", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-C", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-CAP", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-MISC", true, true, false, 439, false, false, k1098Other, 460},
        {"1099-S", true, true, false, 439, false, false, k1098Other, 460},
        {"3921", true, true, false, 439, false, false, k1098Other, 460},
        {"3922", true, true, false, 439, false, false, k1098Other, 460},
        {"W-2G", true, true, false, 439, false, false, k1098Other, 460},
        {"1095-B", false, false, false, 440, false, false, k1098Other, 460},
        {"1095-C", false, false, false, 440, true, true, "Roll forward transmittal 1094-C.", 1780},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The list belongs to the fixture and outlives the row. Without the clearing, the
        // comparison at the end of the loop would also see the topics of the forms before.
        helpTopics_.clear();
        const auto choices = WhileShown(
            [&](QWidget& shown) {
                auto& dialog = dynamic_cast<TqlRollForwardDlg&>(shown);
                EXPECT_EQ(FromQString(dialog.windowTitle()),
                          "Roll Forward " + std::string(c.form) + " for Filer \"ACME\"");
                EXPECT_EQ(Text(dialog.FormLabel()), c.form);
                EXPECT_EQ(dialog.ExcludeVoidsBox().isChecked(), c.excludeVoids);
                EXPECT_EQ(dialog.ExcludeVoidsBox().isEnabled(), c.voidsEnabled);
                EXPECT_EQ(dialog.ZeroNumericsBox().isChecked(), c.zeroNumerics);
                EXPECT_EQ(dialog.OtherBox().isEnabled(), c.otherEnabled);
                EXPECT_EQ(dialog.OtherBox().isChecked(), c.otherChecked);
                EXPECT_EQ(Text(dialog.OtherBox()), c.otherCaption);
                EXPECT_FALSE(dialog.EraseNotesBox().isChecked());
                // F1 on a box opens its topic, the 1094-C choice the dialog's.
                dialog.ZeroNumericsBox().setFocus();
                QTest::keyClick(&dialog.ZeroNumericsBox(), Qt::Key_F1);
                // A greyed box cannot take the focus, so F1 is tried only where the box is
                // offered. The expected list below adds the second topic under the same condition.
                if (dialog.OtherBox().isEnabled()) {
                    dialog.OtherBox().setFocus();
                    QTest::keyClick(&dialog.OtherBox(), Qt::Key_F1);
                }
                QTest::keyClick(&dialog, Qt::Key_Return);
            },
            [&] { return AskRollForward(Services(), Request(c.form, 12)); });
        ASSERT_TRUE(choices.has_value());
        // The members stand in the order exclude voids, initialize amounts, erase notes, other
        // box. The third is false in every row because the erase box opens clear and is not
        // touched here.
        EXPECT_EQ(*choices, (RollForwardChoices{c.excludeVoids, c.zeroNumerics, false, c.otherChecked}));
        std::vector<int32_t> topics{c.zeroHelp};
        if (c.otherEnabled) topics.push_back(c.otherHelp);
        EXPECT_EQ(helpTopics_, topics);
    }
}

// The dialog follows the form's description, not its name: a form named
// in no list gets the Other box and keeps its amounts when its choices say
// so, and Begin answers what shows.
TEST_F(ImportOptionDialogsTest, RollForwardBoxesFollowTheDescriptionsChoices) {
    struct Case {
        const char* name;
        RollForwardDialogChoices form;
        bool otherEnabled;
        bool zeroNumerics;
    };
    // The last column is the reverse of keepNumerics: a form that keeps its amounts opens with the
    // initialize box clear. Choices left out of a row are false, so the first row gives a greyed
    // Other box and a ticked initialize box.
    const Case cases[] = {
        {"no choice", {}, false, true},
        {"Other box", {.otherBox = true}, true, true},
        {"amounts kept", {.keepNumerics = true}, false, false},
        {"both", {.otherBox = true, .keepNumerics = true}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a known form so that the lookup of its description succeeds, then replaces
        // both the name and the choices. Only the path, the count of 5 and the client remain, so
        // nothing the dialog shows can come from the 1099-NEC.
        RollForwardRequest request = Request("1099-NEC", 5);
        request.FormName = "HOOKED TEST";
        request.Form = c.form;
        const auto choices = WhileShown(
            [&](QWidget& shown) {
                auto& dialog = dynamic_cast<TqlRollForwardDlg&>(shown);
                EXPECT_EQ(dialog.OtherBox().isEnabled(), c.otherEnabled);
                EXPECT_FALSE(dialog.OtherBox().isChecked());
                EXPECT_EQ(dialog.ZeroNumericsBox().isChecked(), c.zeroNumerics);
                EXPECT_TRUE(dialog.ExcludeVoidsBox().isEnabled());
                // True for the last row alone, the one with both choices set, so a single picture
                // is compared.
                if (c.otherEnabled && !c.zeroNumerics)
                    shell::testing::ExpectWindowLooksRight(dialog, "roll_forward_dialog_described_choices");
                // The Other box, when offered, is the user's to tick.
                QTest::mouseClick(&dialog.OtherBox(), Qt::LeftButton);
                QTest::keyClick(&dialog, Qt::Key_Return);
            },
            [&] { return AskRollForward(Services(), request); });
        ASSERT_TRUE(choices.has_value());
        // The click before Return reaches the Other box in every row, but a greyed box ignores it.
        // Where the box is offered it opens clear and one click ticks it, so the last member
        // equals otherEnabled.
        EXPECT_EQ(*choices, (RollForwardChoices{true, c.zeroNumerics, false, c.otherEnabled}));
    }
}

// The user's own choices come back as they were left; Cancel and Escape
// abandon the import.
TEST_F(ImportOptionDialogsTest, RollForwardAnswersWhatTheUserChose) {
    // The 1099-NEC opens with voids excluded and amounts initialized. The click clears the first
    // box, Space ticks the erase box, and the two attempts on the greyed Other box change nothing,
    // which gives {false, true, true, false}.
    auto choices = WhileShown(
        [&](QWidget& shown) {
            auto& dialog = dynamic_cast<TqlRollForwardDlg&>(shown);
            QTest::mouseClick(&dialog.ExcludeVoidsBox(), Qt::LeftButton);
            dialog.EraseNotesBox().setFocus();
            QTest::keyClick(&dialog.EraseNotesBox(), Qt::Key_Space);
            QTest::keyClick(&dialog.OtherBox(), Qt::Key_Space); // greyed for the 1099-NEC
            QTest::mouseClick(&dialog.OtherBox(), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_B, Qt::AltModifier);
            // Needed before the answer returns: the click behind Alt+B comes a moment later, and
            // WhileShown would otherwise find the dialog still open, report a failure and reject
            // it, losing the choices.
            EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
        },
        [&] { return AskRollForward(Services(), Request("1099-NEC", 3)); });
    ASSERT_TRUE(choices.has_value());
    EXPECT_EQ(*choices, (RollForwardChoices{false, true, true, false}));

    for (const bool escape : {false, true}) {
        choices = WhileShown(
            [&](QWidget& shown) {
                auto& dialog = dynamic_cast<TqlRollForwardDlg&>(shown);
                if (escape) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
                }
            },
            [&] { return AskRollForward(Services(), Request("1099-NEC", 3)); });
        EXPECT_FALSE(choices.has_value());
    }
}

// The database label: the pointing hand, underlined while the mouse is
// over it, a click shows the whole name; Help opens the dialog's topic.
TEST_F(ImportOptionDialogsTest, RollForwardDatabaseLabelAndHelp) {
    TqlRollForwardDlg dialog(Services());
    dialog.SetFormName("1099-NEC");
    dialog.SetReturnCount(4);
    // Far longer than the label is wide, so that it has to be shortened. The getter must still
    // answer the full name, and so must the message box that a click opens; only the drawn text
    // may differ.
    const std::string longName = "/srv/shared/accounting/quillory/prior years/2023 returns/data/" +
                                 std::string(60, 'x') + "/DU2023.zod";
    dialog.SetDatabaseFile(longName);
    EXPECT_EQ(dialog.DatabaseFile(), longName);
    dialogs_.ExpectMessageBox(longName, "Prior Year Database", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    WhileShown(
        [&](QWidget&) {
            LinkLabel& label = dialog.DatabaseLabel();
            EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
            // The long name shows shortened, never cut.
            EXPECT_NE(Text(label), longName);
            // Whatever is dropped from the middle of the path, the file name at its end has to
            // stay readable.
            EXPECT_NE(Text(label).find("DU2023.zod"), std::string::npos);
            EXPECT_FALSE(label.font().underline());
            Hover(label, true);
            EXPECT_TRUE(label.font().underline());
            Hover(label, false);
            EXPECT_FALSE(label.font().underline());
            QTest::mouseClick(&label, Qt::LeftButton);
            QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_H, Qt::AltModifier);
            // The mouse click has already recorded its topic, but the one for Alt+H arrives late.
            // Cancelling before both are in the list could close the dialog before the second
            // request is made.
            EXPECT_TRUE(WaitUntil([&] { return helpTopics_.size() == 2; }));
            QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
            return 0;
        },
        [&] { return dialog.ShowModal(); });
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{1780, 1780}));
}

TEST_F(ImportOptionDialogsTest, RollForwardLooksRight) {
    struct Case {
        const char* picture;
        int64_t count;
    };
    for (const Case c : {Case{"roll_forward_dialog", 125}, Case{"roll_forward_dialog_no_returns", 0}}) {
        SCOPED_TRACE(c.picture);
        TqlRollForwardDlg dialog(Services());
        dialog.SetFormName("1099-NEC");
        dialog.SetDatabaseFile(kPriorDatabase);
        dialog.SetReturnCount(c.count);
        dialog.SetCaption(RollForwardCaption("1099-NEC", "ACME"));
        // Shown without a modal run, so the checks follow in plain sequence and a failed assertion
        // leaves the test itself. The dialog is rejected at the end of each round for the same
        // reason: no answer is there to close it.
        dialog.show();
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Roll Forward 1099-NEC for Filer \"ACME\"");
        // These are the object names the controls carry. The notice about missing returns is not
        // among them, because it shows in just one of the two pictures and is checked on its own
        // below.
        for (const char* name : {"Label2", "Label4", "Label6", "chExcludeVoids", "chZeroNumerics", "chOther",
                                 "chEraseNotes", "OKBtn", "CancelBtn", "bHelp"}) {
            auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_TRUE(control->isVisible()) << name;
        }
        EXPECT_EQ(Text(dialog.ExcludeVoidsBox()), "Exclude returns marked VOID.");
        EXPECT_EQ(Text(dialog.ZeroNumericsBox()), "Initialize for a new calendar year.");
        EXPECT_EQ(Text(dialog.EraseNotesBox()), "Erase each recipient's note register.");
        EXPECT_EQ(Text(dialog.BeginButton()), "&Begin");
        EXPECT_FALSE(dialog.BeginButton().icon().isNull());
        EXPECT_FALSE(dialog.HelpButton().icon().isNull());
        EXPECT_EQ(dialog.NoReturnsLabel().isVisible(), c.count == 0);
        shell::testing::ExpectWindowLooksRight(dialog, c.picture);
        dialog.reject();
    }
}

// ---- Rollup option -------------------------------------------------------------

TEST_F(ImportOptionDialogsTest, RollupRequestOfEachForm) {
    struct Case {
        const char* form;
        // The first member asks for the VIN texts, the second locks the option group. The 1098-C
        // is thus {true, false} and the 3921 is {false, true}, and the next test shows what each
        // does to the dialog.
        RollupRequest request;
    };
    const Case cases[] = {
        {"1099-NEC", {false, false}}, {"1099-MISC", {false, false}}, {"1098", {false, false}},
        {"1098-C", {true, false}},    {"3921", {false, true}},       {"3922", {false, true}},
        {"1095-B", {false, true}},    {"1095-C", {false, true}},     {"W-2", {false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(RollupRequestFor(ProgramDescriptionNamed(c.form)), c.request) << c.form;
}

// Each showing starts at Append (Rollup in VIN mode) with the erase box
// clear; the 1098-C's texts and a lock last one showing only, so the next
// window sees "&Append" and "&Rollup (or Append)" again; every close saves
// the "Import" preferences.
TEST_F(ImportOptionDialogsTest, RollupOptionUndoesVinTextsAndLockAtClose) {
    // One dialog serves all three showings, as one long-lived dialog serves many windows. Texts, a
    // lock or a ticked erase box left over from one import would show up in the next.
    TfmTwoPass dialog(Services());
    EXPECT_EQ(dialog.AppendCaption(), "&Append");
    EXPECT_EQ(dialog.RollupCaption(), "&Rollup (or Append)");

    // A 1098-C import: the VIN texts, UNIQUE preselected; Up picks ALL.
    auto choice = WhileShown(
        [&](QWidget&) {
            EXPECT_TRUE(dialog.VinMode());
            EXPECT_EQ(Text(dialog.Item(0)), "Append &ALL VINS");
            EXPECT_EQ(Text(dialog.Item(1)), "Append &UNIQUE VINS");
            EXPECT_TRUE(dialog.Item(TfmTwoPass::kRollup).isChecked());
            EXPECT_EQ(QApplication::focusWidget(), &dialog.Item(TfmTwoPass::kRollup));
            // The key goes to the focused radio button, where the arrows move the check within the
            // group. From the second item, Up selects the first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            EXPECT_TRUE(dialog.Item(TfmTwoPass::kAppend).isChecked());
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        },
        [&] { return AskRollupOption(dialog, RollupRequestFor(ProgramDescriptionNamed("1098-C"))); });
    ASSERT_TRUE(choice.has_value());
    // The VIN texts change the wording and not the values: "Append ALL VINS" comes back as plain
    // kAppend, so the import reads the same two constants for every form.
    EXPECT_EQ(*choice, (RollupChoice{TfmTwoPass::kAppend, false}));
    EXPECT_FALSE(dialog.VinMode());
    EXPECT_EQ(Text(dialog.Item(0)), "&Append");
    EXPECT_EQ(Text(dialog.Item(1)), "&Rollup (or Append)");

    // A 3921 import: the group locked, only the erase choice remains.
    choice = WhileShown(
        [&](QWidget&) {
            EXPECT_FALSE(dialog.OptionGroup().isEnabled());
            EXPECT_TRUE(dialog.Item(TfmTwoPass::kAppend).isChecked());
            // The group is locked, so the click must leave Append checked. The erase box is not
            // locked with it and still takes the click that follows, which is why the answer is
            // {kAppend, true}.
            QTest::mouseClick(&dialog.Item(TfmTwoPass::kRollup), Qt::LeftButton);
            EXPECT_TRUE(dialog.Item(TfmTwoPass::kAppend).isChecked());
            QTest::mouseClick(&dialog.EraseBox(), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Return);
        },
        [&] { return AskRollupOption(dialog, RollupRequestFor(ProgramDescriptionNamed("3921"))); });
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(*choice, (RollupChoice{TfmTwoPass::kAppend, true}));
    EXPECT_TRUE(dialog.OptionGroup().isEnabled());

    // The next window (1099-MISC): designed texts, Append, erase clear;
    // the user rolls up.
    choice = WhileShown(
        [&](QWidget&) {
            EXPECT_TRUE(dialog.OptionGroup().isEnabled());
            EXPECT_EQ(Text(dialog.Item(0)), "&Append");
            EXPECT_EQ(Text(dialog.Item(1)), "&Rollup (or Append)");
            EXPECT_TRUE(dialog.Item(TfmTwoPass::kAppend).isChecked());
            EXPECT_FALSE(dialog.EraseBox().isChecked());
            EXPECT_TRUE(dialog.OkButton().isEnabled());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(&dialog, Qt::Key_Return);
        },
        [&] { return AskRollupOption(dialog, RollupRequestFor(ProgramDescriptionNamed("1099-MISC"))); });
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->Rollup());
    EXPECT_FALSE(choice->EraseExisting);
    // One save for each of the three showings, in the shared recorder.
    EXPECT_EQ(main_.SavedSections(), (std::vector<std::string>{"Import", "Import", "Import"}));
}

// The erase box's hint follows it, and each showing starts it clear with
// the "NOT" hint; the showing beeps, centres the window and focuses the
// group.
TEST_F(ImportOptionDialogsTest, RollupOptionEraseHintBeepAndPlace) {
    TfmTwoPass dialog(Services());
    // The first showing ends with the erase box ticked, so the second proves that the box and its
    // hint are reset when the dialog is shown and not just when it is built.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        const auto choice = WhileShown(
            [&](QWidget&) {
                ExpectCentred(dialog);
                EXPECT_EQ(dialog.isActiveWindow(), true);
                EXPECT_EQ(QApplication::focusWidget(), &dialog.Item(TfmTwoPass::kAppend));
                EXPECT_FALSE(dialog.EraseBox().isChecked());
                EXPECT_EQ(shell::Hint(dialog.EraseBox()), "Existing records will NOT be erased prior to importing|");
                // Alt+E is the mnemonic in the box's caption, and its click comes late, hence the
                // wait. The Space and the mouse click further down take effect at once. The box
                // goes from clear to ticked, to clear and to ticked again, so the answer says to
                // erase.
                QTest::keyClick(&dialog, Qt::Key_E, Qt::AltModifier);
                EXPECT_TRUE(WaitUntil([&] { return dialog.EraseBox().isChecked(); }));
                EXPECT_EQ(shell::Hint(dialog.EraseBox()), "Existing records will be erased prior to importing|");
                QTest::keyClick(&dialog.EraseBox(), Qt::Key_Space);
                EXPECT_FALSE(dialog.EraseBox().isChecked());
                EXPECT_EQ(shell::Hint(dialog.EraseBox()), "Existing records will NOT be erased prior to importing|");
                QTest::mouseClick(&dialog.EraseBox(), Qt::LeftButton);
                QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
            },
            [&] { return AskRollupOption(dialog, {}); });
        ASSERT_TRUE(choice.has_value());
        EXPECT_TRUE(choice->EraseExisting);
    }
    EXPECT_EQ(dialogs_.Beeps(), (std::vector<DialogBeep>{DialogBeep::Default, DialogBeep::Default}));
}

TEST_F(ImportOptionDialogsTest, RollupOptionAnythingButOkCancelsAndStillSaves) {
    TfmTwoPass dialog(Services());
    // The actions capture the dialog by reference and run inside the modal loop. Closing the
    // window counts as a cancel, just like the button and Escape.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Cancel", [&] { QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"closed", [&] { dialog.close(); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        const auto choice = WhileShown(
            [&](QWidget&) {
                QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
                act();
            },
            [&] { return AskRollupOption(dialog, RollupRequestFor(ProgramDescriptionNamed("1098-C"))); });
        EXPECT_FALSE(choice.has_value());
        // The 1098-C request had put the VIN texts up, so this shows that they are undone when the
        // dialog is abandoned too, and not only after OK.
        EXPECT_FALSE(dialog.VinMode());
        EXPECT_EQ(Text(dialog.Item(1)), "&Rollup (or Append)");
    }
    // Three ways out, three saves: cancelling the import does not skip the saving of the
    // preferences.
    EXPECT_EQ(main_.SavedSections().size(), 3u);
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{1990, 1990, 1990}));
}

// Preferences that cannot be written are reported; the dialog closes and
// the import gets the choice all the same.
TEST_F(ImportOptionDialogsTest, RollupOptionReportsAFailedSave) {
    UnwritableMainWindow unwritable;
    ImportDialogServices services = Services();
    // The bundle is built again with the failing window in place of the fixture's recorder, while
    // the script, the screen and the help callback stay those of the test.
    TfmTwoPass dialog(ImportDialogServices{services.Dialogs, services.Screen, unwritable, services.ShowHelp});
    // The text is that of the exception thrown by SaveSettings. The box comes up while the rollup
    // dialog is closing, so it is scripted before the showing.
    dialogs_.ExpectMessageBox("Unable to write VOV.INI", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    const auto choice = WhileShown([&](QWidget&) { QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton); },
                                   [&] { return AskRollupOption(dialog, {}); });
    ASSERT_TRUE(choice.has_value());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ImportOptionDialogsTest, RollupOptionLooksRight) {
    TfmTwoPass dialog(Services());
    EXPECT_EQ(FromQString(dialog.objectName()), "fmTwoPass");
    EXPECT_EQ(FromQString(dialog.windowTitle()), "Rollup Option");
    EXPECT_EQ(FromQString(dialog.OptionGroup().title()), " Select Rollup Option ");
    EXPECT_EQ(Text(dialog.EraseBox()), "&Erase existing records");
    EXPECT_EQ(Text(dialog.OkButton()), "OK");
    EXPECT_EQ(Text(dialog.CancelButton()), "Cancel");
    WhileShown(
        [&](QWidget&) {
            shell::testing::ExpectWindowLooksRight(dialog, "two_pass_dialog");
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return 0;
        },
        [&] { return dialog.ShowModal(); });
}

// ---- FIRE and EFW2 import options -----------------------------------------------

struct ElectronicCase {
    const char* picture;
    // Makes the dialog and returns it as its base type, which works because TfmW2REPORT derives
    // from TfmRIRIDE. The tests below can thus drive both dialogs with the same code.
    std::function<std::unique_ptr<TfmRIRIDE>(ImportDialogServices)> make;
    const char* objectName;
    const char* caption;
    const char* aCaption;
    const char* bCaption;
    const char* fileCaption;
    // Holds three lines, which the test reads by the indexes 0 to 2. Blanks at the end of a line,
    // as in the W-2 variant's first one, are part of the expected text and must not be trimmed.
    std::vector<std::string> explanation;
    const char* includeCaption;
};

std::vector<ElectronicCase> ElectronicCases() {
    return {
        {"riride_import_dialog",
         [](ImportDialogServices services) { return std::make_unique<TfmRIRIDE>(std::move(services)); },
         "fmRIRIDE",
         "RIRIDE Import Options",
         "Total \"A\" Records:",
         "Total \"B\" Records:",
         "RIRIDE File Specification:",
         {"General recipient information (name, address, taxpayer id) will be ",
          "imported. Payment amount information will not be imported unless",
          "the \"Include payment amount information\" indicator is checked."},
         "Include payment amount information"},
        {"w2_report_import_dialog",
         [](ImportDialogServices services) { return std::make_unique<TfmW2REPORT>(std::move(services)); },
         "fmW2REPORT",
         "W2REPORT (EFW2) Import Options",
         "Total \"RE\" Records:",
         "Total \"RW\" Records:",
         "W2REPORT File Specification:",
         {"General employee information (name, address, SSN, etc.) will be  ",
          "imported.  Wages and withholding will not be imported unless the",
          "\"Include wages and withholding\" indicator below is checked."},
         "Include wages and withholding "},
    };
}

TEST_F(ImportOptionDialogsTest, ElectronicImportOptionsCarryTheirTextsAndLookRight) {
    for (const ElectronicCase& c : ElectronicCases()) {
        SCOPED_TRACE(c.picture);
        std::unique_ptr<TfmRIRIDE> dialog = c.make(Services());
        EXPECT_EQ(FromQString(dialog->objectName()), c.objectName);
        EXPECT_EQ(FromQString(dialog->windowTitle()), c.caption);
        EXPECT_EQ(Text(*dialog->findChild<QLabel*>(QStringLiteral("Label1"))), c.aCaption);
        EXPECT_EQ(Text(*dialog->findChild<QLabel*>(QStringLiteral("Label5"))), c.bCaption);
        EXPECT_EQ(Text(dialog->FileCaptionLabel()), c.fileCaption);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(dialog->ExplanationLine(i)), c.explanation[static_cast<size_t>(i)]);
        EXPECT_EQ(Text(dialog->IncludeBox()), c.includeCaption);
        EXPECT_EQ(Text(dialog->BeginButton()), "&Begin");
        EXPECT_FALSE(dialog->BeginButton().icon().isNull());
        EXPECT_EQ(Text(dialog->CancelButton()), "Cancel");
        // Set before the showing, so the compared picture contains this name and these counts.
        // Changing any of them changes the picture.
        dialog->SetFileSpec("/home/user/import/IRSTAX");
        dialog->SetARecordCount(2);
        dialog->SetBRecordCount(1234);
        WhileShown(
            [&](QWidget&) {
                shell::testing::ExpectWindowLooksRight(*dialog, c.picture);
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
                return 0;
            },
            [&] { return dialog->ShowModal(); });
    }
}

// The facts shown, the box checked and focused at every showing whatever
// was chosen last, Space and Begin answering it, Cancel and Escape
// abandoning, and the file label showing the whole name titled with its
// caption.
TEST_F(ImportOptionDialogsTest, ElectronicImportOptionsAskWhetherAmountsComeAlong) {
    // Long enough to be shortened in the label. The tests look for the file name in the drawn
    // text, and for the full path in the hint and in the message box.
    const std::string file = "/home/user/import/" + std::string(70, 'w') + "/W2REPORT";
    for (const ElectronicCase& c : ElectronicCases()) {
        SCOPED_TRACE(c.picture);
        std::unique_ptr<TfmRIRIDE> dialog = c.make(Services());
        // Without amounts: the box unchecked with Space.
        auto include = WhileShown(
            [&](QWidget&) {
                EXPECT_EQ(Text(dialog->ARecordsLabel()), "3");
                EXPECT_EQ(Text(dialog->BRecordsLabel()), "250000");
                EXPECT_EQ(shell::Hint(dialog->FileLabel()), file);
                EXPECT_NE(Text(dialog->FileLabel()).find("W2REPORT"), std::string::npos);
                EXPECT_EQ(dialog->FileLabel().cursor().shape(), Qt::PointingHandCursor);
                EXPECT_EQ(QApplication::focusWidget(), &dialog->IncludeBox());
                EXPECT_TRUE(dialog->IncludeBox().isChecked());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                EXPECT_FALSE(dialog->IncludeBox().isChecked());
                QTest::keyClick(dialog.get(), Qt::Key_B, Qt::AltModifier);
                EXPECT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
            },
            [&] { return AskRirideOptions(*dialog, file, 3, 250000); });
        // The answer has three outcomes: no value means the import was abandoned, false means
        // begin without amounts and true means begin with them. The value has to be tested for
        // before it is read, as false would otherwise be taken for a cancel.
        ASSERT_TRUE(include.has_value());
        EXPECT_FALSE(*include);
        EXPECT_EQ(dialog->FileSpec(), file);
        EXPECT_EQ(dialog->ARecordCount(), 3);
        EXPECT_EQ(dialog->BRecordCount(), 250000);

        // The next showing checks the box again; a click on the file.
        dialogs_.ExpectMessageBox(file, c.fileCaption, DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        include = WhileShown(
            [&](QWidget&) {
                // The previous showing ended with the box unchecked and the dialog is the same
                // one, so a tick here can only come from the new showing.
                EXPECT_TRUE(dialog->IncludeBox().isChecked());
                QTest::mouseClick(&dialog->FileLabel(), Qt::LeftButton);
                QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
            },
            [&] { return AskRirideOptions(*dialog, file, 1, 0); });
        ASSERT_TRUE(include.has_value());
        EXPECT_TRUE(*include);

        for (const bool escape : {false, true}) {
            include = WhileShown(
                [&](QWidget&) {
                    if (escape) {
                        QTest::keyClick(dialog.get(), Qt::Key_Escape);
                    } else {
                        QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
                    }
                },
                [&] { return AskRirideOptions(*dialog, file, 1, 1); });
            EXPECT_FALSE(include.has_value());
        }
    }
}

// ---- Text file client filter -----------------------------------------------------

AscImportRequest AscRequest(int64_t filtered) {
    // Only the count of the active client's lines varies between tests; the file holds 40 lines
    // throughout. A count of 40 therefore means that every line belongs to the client, and
    // filtering is still offered.
    return AscImportRequest{.TaxForm = "1099-NEC",
                            .ImportPath = "/home/user/import",
                            .ImportFile = "NEC2024.CSV",
                            .ClientName = "ACME",
                            .TotalRecords = 40,
                            .FilteredCount = filtered};
}

// Filtering is offered exactly when the file holds lines of the active
// client; without any, "All records selected" shows, "Filtered:" blinks
// and the whole file is imported.
TEST_F(ImportOptionDialogsTest, TextFilterOfferedOnlyForLinesOfTheActiveClient) {
    struct Case {
        int64_t filtered;
        bool offered;
    };
    TfmASCImportDialog dialog(Services());
    // The order is chosen against leftovers in the one dialog used: a file without lines of the
    // client comes both before and after one that has some. The greyed box, the panel and the
    // blinking must each be set anew in both directions.
    for (const Case c : {Case{0, false}, Case{12, true}, Case{0, false}, Case{40, true}, Case{1, true}}) {
        SCOPED_TRACE(c.filtered);
        const auto filtered = WhileShown(
            [&](QWidget&) {
                EXPECT_EQ(Text(dialog.FilteredRecordsLabel()), std::to_string(c.filtered));
                EXPECT_EQ(dialog.FilterBox().isChecked(), c.offered);
                EXPECT_EQ(dialog.FilterBox().isEnabled(), c.offered);
                EXPECT_EQ(dialog.AllRecordsPanel().isVisible(), !c.offered);
                EXPECT_EQ(Text(dialog.AllRecordsPanel()), "All records selected");
                EXPECT_EQ(dialog.FilteredBlinking(), !c.offered);
                // The two buttons are of different classes, so one side is cast to QWidget to give
                // the conditional a common type. The focus falls on OK when the filter box is
                // greyed and cannot take it.
                EXPECT_EQ(QApplication::focusWidget(),
                          c.offered ? static_cast<QWidget*>(&dialog.FilterBox()) : &dialog.OkButton());
                if (!c.offered) {
                    EXPECT_EQ(dialog.FilteredBlinker().Timer().interval(), 500);
                    // Stepped by hand instead of waiting for the 500 millisecond timer. Two steps,
                    // dark and then lit again, show that it toggles and does not merely switch
                    // off.
                    dialog.FilteredBlinker().Tick();
                    EXPECT_FALSE(dialog.FilteredBlinker().Lit());
                    dialog.FilteredBlinker().Tick();
                    EXPECT_TRUE(dialog.FilteredBlinker().Lit());
                    QTest::mouseClick(&dialog.FilterBox(), Qt::LeftButton);
                    EXPECT_FALSE(dialog.FilterBox().isChecked());
                }
                QTest::keyClick(&dialog, Qt::Key_Return);
            },
            [&] { return AskAscImportFilter(dialog, AscRequest(c.filtered)); });
        ASSERT_TRUE(filtered.has_value());
        // With 0 lines of the client the answer is false, and the whole file is taken; with 1, 12
        // or 40 the box opens checked and Return confirms it. False is still an answer here,
        // unlike a missing value, which abandons the import.
        EXPECT_EQ(*filtered, c.offered);
        EXPECT_FALSE(dialog.FilteredBlinking());
    }
    // One beep for each of the five showings, counted over the whole loop.
    EXPECT_EQ(dialogs_.Beeps().size(), 5u);
}

// Unchecking shows "All records selected", checking hides it, and the
// import gets the last state; Cancel, Escape and the close box abandon it.
TEST_F(ImportOptionDialogsTest, TextFilterToggledByTheUser) {
    TfmASCImportDialog dialog(Services());
    auto filtered = WhileShown(
        [&](QWidget&) {
            ExpectCentred(dialog);
            QCheckBox& box = dialog.FilterBox();
            // With 7 lines of the client the box opens checked. Space clears it, Space checks it
            // again and the mouse clears it, so the import gets false. The panel is visible
            // exactly while the box is clear.
            QTest::keyClick(&box, Qt::Key_Space);
            EXPECT_FALSE(box.isChecked());
            EXPECT_TRUE(dialog.AllRecordsPanel().isVisible());
            QTest::keyClick(&box, Qt::Key_Space);
            EXPECT_TRUE(box.isChecked());
            EXPECT_FALSE(dialog.AllRecordsPanel().isVisible());
            QTest::mouseClick(&box, Qt::LeftButton);
            EXPECT_TRUE(dialog.AllRecordsPanel().isVisible());
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        },
        [&] { return AskAscImportFilter(dialog, AscRequest(7)); });
    ASSERT_TRUE(filtered.has_value());
    EXPECT_FALSE(*filtered);

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Cancel", [&] { QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"closed", [&] { dialog.close(); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        // Asks with 0 lines of the client so that the blinking is running when the dialog is
        // abandoned. The check after it then shows that cancelling stops the blinking as well.
        filtered = WhileShown([&](QWidget&) { act(); }, [&] { return AskAscImportFilter(dialog, AscRequest(0)); });
        EXPECT_FALSE(filtered.has_value());
        EXPECT_FALSE(dialog.FilteredBlinking());
    }
}

// What the window set shows, with the hints; the folder label shows the
// whole folder; the help topics of the filter box and of the dialog.
TEST_F(ImportOptionDialogsTest, TextFilterShowsTheFileAndItsFolder) {
    TfmASCImportDialog dialog(Services());
    const std::string folder = "/srv/exchange/payroll/" + std::string(80, 'f') + "/import";
    AscImportRequest request = AscRequest(3);
    request.ImportPath = folder;
    request.ClientName = "O'NEIL & CO";
    dialogs_.ExpectMessageBox(folder, "Folder", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    const auto filtered = WhileShown(
        [&](QWidget&) {
            EXPECT_EQ(Text(dialog.TaxFormLabel()), "1099-NEC");
            EXPECT_EQ(Text(dialog.ImportFileLabel()), "NEC2024.CSV");
            EXPECT_EQ(shell::Hint(dialog.ImportFileLabel()), "Import File:~NEC2024.CSV|");
            EXPECT_EQ(shell::Hint(dialog.ImportPathLabel()), folder);
            EXPECT_NE(Text(dialog.ImportPathLabel()), folder);
            EXPECT_EQ(Text(dialog.TotalRecordsLabel()), "40");
            EXPECT_EQ(Text(dialog.FilteredLabel()), "Filtered:");
            // The ampersand shows as itself, not as a mnemonic.
            EXPECT_EQ(Text(dialog.FilterBox()), "Enable filtering for selected client \"O'NEIL && CO\"");
            EXPECT_EQ(dialog.ImportPathLabel().cursor().shape(), Qt::PointingHandCursor);
            // The mouse is moved by events of its own, since the test must not depend on where the
            // real pointer stands.
            Hover(dialog.ImportPathLabel(), true);
            EXPECT_TRUE(dialog.ImportPathLabel().font().underline());
            Hover(dialog.ImportPathLabel(), false);
            EXPECT_FALSE(dialog.ImportPathLabel().font().underline());
            QTest::mouseClick(&dialog.ImportPathLabel(), Qt::LeftButton);
            QTest::keyClick(&dialog.FilterBox(), Qt::Key_F1);
            QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        [&] { return AskAscImportFilter(dialog, request); });
    EXPECT_FALSE(filtered.has_value());
    EXPECT_EQ(dialog.ImportPath(), folder);
    // Only the drawn caption doubles the ampersand. The getter gives the name as it was passed in,
    // so doubling must not be applied to the stored value.
    EXPECT_EQ(dialog.ClientName(), "O'NEIL & CO");
    EXPECT_EQ(dialog.TotalRecords(), 40);
    EXPECT_EQ(dialog.FilteredCount(), 3);
    // F1 on the filter box asks for the box's own topic, 864, and the Help button for the
    // dialog's, 1980. The abandoned dialog keeps both requests in the order they were made.
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{864, 1980}));
}

TEST_F(ImportOptionDialogsTest, TextFilterLooksRight) {
    struct Case {
        const char* picture;
        int64_t filtered;
    };
    TfmASCImportDialog dialog(Services());
    EXPECT_EQ(FromQString(dialog.objectName()), "fmASCImportDialog");
    EXPECT_EQ(FromQString(dialog.windowTitle()), "Filtering Option");
    for (const Case c : {Case{"asc_import_dialog", 12}, Case{"asc_import_dialog_all_records", 0}}) {
        SCOPED_TRACE(c.picture);
        WhileShown(
            [&](QWidget&) {
                for (const char* name : {"lbTaxForm", "lbImportPath", "lbImportFile", "lbTotalRecords", "lbFiltered",
                                         "lbFilteredRecords", "cbFiltered", "OKBtn", "CancelBtn", "bHelp"}) {
                    auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
                    // Inside the answer this leaves only the lambda, not the test. The Escape
                    // below is then skipped, and WhileShown reports the open dialog and rejects
                    // it, so the run does not hang.
                    ASSERT_NE(control, nullptr) << name;
                    EXPECT_TRUE(control->isVisible()) << name;
                }
                EXPECT_EQ(dialog.AllRecordsPanel().isVisible(), c.filtered == 0);
                shell::testing::ExpectWindowLooksRight(dialog, c.picture);
                QTest::keyClick(&dialog, Qt::Key_Escape);
            },
            [&] { return AskAscImportFilter(dialog, AscRequest(c.filtered)); });
    }
}

// ---- The form window's side ------------------------------------------------------

// The real 1099-NEC window of client ACME, the program's long-lived import
// dialogs made over its services and found under their names.
class ImportOptionPromptsTest : public testing::TaxChildTest {
protected:
    // Start has to come first, as it prepares the client and the program that Open works on. A
    // missing window is thrown as an error, so the test stops here and no later line uses a null
    // form.
    TTaxChild& OpenNec() {
        Start();
        TTaxChild* form = Open(testing::kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        return *form;
    }

    // Needs an open window, since the dialogs take their services from it. The hook set here is
    // how the prompts find a dialog by name: it compares object names and answers null for a name
    // it does not hold. A test that skips this call leaves the prompts without dialogs.
    void MakeLongLivedDialogs(const TTaxChild& form) {
        twoPass_ = std::make_unique<TfmTwoPass>(ImportDialogServicesOf(form));
        riride_ = std::make_unique<TfmRIRIDE>(ImportDialogServicesOf(form));
        w2Report_ = std::make_unique<TfmW2REPORT>(ImportDialogServicesOf(form));
        ascImport_ = std::make_unique<TfmASCImportDialog>(ImportDialogServicesOf(form));
        findForm_ = [this](std::string_view name) -> QWidget* {
            // The list is typed as QWidget pointers because the four dialogs are of different
            // classes. The hook reads them at the time of each lookup and keeps no copy.
            for (QWidget* dialog : std::initializer_list<QWidget*>{twoPass_.get(), riride_.get(), w2Report_.get(),
                                                                   ascImport_.get()})
                if (FromQString(dialog->objectName()) == name) return dialog;
            return nullptr;
        };
    }

    // Help goes through the main window: the installation advice of a copy
    // that is not installed, then the topic.
    void ExpectHelpAdvice() {
        // An installed copy shows no advice, so nothing is scripted for it. The text is taken from
        // the main window's own hint, so this may be called only once the window exists.
        if (!program_.InstalledProgram)
            dialogs_.ExpectMessageBox(shell::InstallationAdviceText(window_->InstallationHint()),
                                      "Unable to load HTML Help!", DialogButtons::Ok, DialogIcon::Warning,
                                      DialogResult::Ok);
    }

    std::unique_ptr<TfmTwoPass> twoPass_;
    std::unique_ptr<TfmRIRIDE> riride_;
    std::unique_ptr<TfmW2REPORT> w2Report_;
    std::unique_ptr<TfmASCImportDialog> ascImport_;
};

TEST_F(ImportOptionPromptsTest, RollForwardOfTheWindowsFormAndClient) {
    TTaxChild& form = OpenNec();
    ExpectHelpAdvice();
    bool answered = false;
    // No long-lived dialogs are made in this test, so the roll-forward question has to create its
    // dialog itself. The answer fills the place of the user and is armed before the question,
    // which blocks.
    qytest::AnswerNextModal([&](QWidget* shown) {
        answered = true;
        auto* dialog = dynamic_cast<TqlRollForwardDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FromQString(dialog->windowTitle()), "Roll Forward 1099-NEC for Filer \"ACME\"");
        EXPECT_EQ(dialog->GetFormName(), "1099-NEC");
        EXPECT_EQ(Text(dialog->CountLabel()), "5");
        EXPECT_TRUE(dialog->BeginButton().isEnabled());
        QTest::mouseClick(&dialog->HelpButton(), Qt::LeftButton);
        QTest::mouseClick(&dialog->EraseNotesBox(), Qt::LeftButton);
        QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
    });
    const auto choices = AskRollForwardOptions(form, "/data/2023DATA/DU2023.zod", 5);
    EXPECT_TRUE(answered);
    ASSERT_TRUE(choices.has_value());
    // The 1099-NEC opens with voids excluded and amounts initialized, the click ticks the erase
    // box, and the Other box is not offered. That gives {true, true, true, false}.
    EXPECT_EQ(*choices, (RollForwardChoices{true, true, true, false}));
    ASSERT_FALSE(help_.Requests().empty());
    // Only the end of the request is compared, the topic number 1780, so the test does not depend
    // on what the help system puts before it.
    EXPECT_NE(help_.Requests().back().find("|1780)"), std::string::npos) << help_.Requests().back();
}

// Each question finds its dialog under the program's name for it and
// fills it in from the window.
TEST_F(ImportOptionPromptsTest, TheLongLivedDialogsAreFoundAndFilledIn) {
    TTaxChild& form = OpenNec();
    MakeLongLivedDialogs(form);

    // The shown widget is compared by address with the fixture's own dialog, so a question that
    // built a second dialog of the same class would fail.
    qytest::AnswerNextModal([&](QWidget* shown) {
        EXPECT_EQ(shown, twoPass_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        EXPECT_TRUE(twoPass_->OptionGroup().isEnabled()); // the 1099-NEC neither locks nor uses VINs
        EXPECT_EQ(Text(twoPass_->Item(1)), "&Rollup (or Append)");
        EXPECT_EQ(QApplication::focusWidget(), &twoPass_->Item(TfmTwoPass::kAppend));
        // Moves the check from Append to Rollup, which makes the answer differ from what the
        // dialog opens with. An unchanged default could not pass.
        QTest::keyClick(&twoPass_->Item(TfmTwoPass::kAppend), Qt::Key_Down);
        QTest::mouseClick(&twoPass_->OkButton(), Qt::LeftButton);
    });
    const auto rollup = AskImportRollupOption(form);
    ASSERT_TRUE(rollup.has_value());
    EXPECT_TRUE(rollup->Rollup());

    for (const auto kind : {ElectronicImportFile::Fire, ElectronicImportFile::Efw2}) {
        // The FIRE file must bring up the plain dialog and the EFW2 file the W-2 one. Both fit the
        // base pointer, so the class alone would not tell them apart and the address is compared.
        TfmRIRIDE* expected = kind == ElectronicImportFile::Fire ? riride_.get() : w2Report_.get();
        qytest::AnswerNextModal([&](QWidget* shown) {
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(Text(expected->ARecordsLabel()), "1");
            EXPECT_EQ(Text(expected->BRecordsLabel()), "17");
            QTest::mouseClick(&expected->BeginButton(), Qt::LeftButton);
        });
        const auto include = AskElectronicImportOptions(form, kind, "/import/IRSTAX", 1, 17);
        ASSERT_TRUE(include.has_value());
        EXPECT_TRUE(*include);
    }

    qytest::AnswerNextModal([&](QWidget* shown) {
        EXPECT_EQ(shown, ascImport_.get());
        EXPECT_EQ(Text(ascImport_->TaxFormLabel()), "1099-NEC");
        EXPECT_EQ(Text(ascImport_->FilterBox()), "Enable filtering for selected client \"ACME\"");
        EXPECT_TRUE(ascImport_->FilterBox().isChecked());
        QTest::mouseClick(&ascImport_->OkButton(), Qt::LeftButton);
    });
    // Four of the file's nine lines belong to the client, so the filter is offered and opens
    // checked. OK confirms it and the answer is true.
    const auto filtered = AskTextImportFilter(form, "/import", "NEC.CSV", 9, 4);
    ASSERT_TRUE(filtered.has_value());
    EXPECT_TRUE(*filtered);
}

TEST_F(ImportOptionPromptsTest, AMissingDialogIsTheProgramsMistake) {
    // The dialogs are left out on purpose, so each lookup finds nothing. No answer is armed
    // either: the error must be thrown before anything is shown, and it is an exception and not an
    // empty result, which callers would take for a cancel.
    TTaxChild& form = OpenNec();
    EXPECT_THROW(AskImportRollupOption(form), std::logic_error);
    EXPECT_THROW(AskElectronicImportOptions(form, ElectronicImportFile::Fire, "x", 0, 0), std::logic_error);
    EXPECT_THROW(AskElectronicImportOptions(form, ElectronicImportFile::Efw2, "x", 0, 0), std::logic_error);
    EXPECT_THROW(AskTextImportFilter(form, "/", "x", 0, 0), std::logic_error);
}

} // namespace
} // namespace import_option_dialogs_test
} // namespace formkit

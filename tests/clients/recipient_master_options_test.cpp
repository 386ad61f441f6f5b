// Tests of the master reports' options dialog, driven as a person does:
// its look for recipients and for employees (caption, the two radio
// groups, "Truncate TINs"), the choices OK refuses with the dialog kept
// open, the index each order gives, and the modal run the master tasks
// use, answered by clicking.
#include "clients/master_list_task.h"
#include "clients/recipient_master_options.h"

#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>
#include <string>

namespace clients::testing {
namespace recipient_master_options_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

// Clicks a radio button or check box on its mark, as a person does.
void ClickMark(QAbstractButton& button) {
    // A radio button or check box takes clicks only on its mark and label, so the centre of a wide
    // button could miss. Eight pixels from the left edge at mid-height falls on the mark.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, button.height() / 2));
}

class RecipientMasterOptionsTest : public ::testing::Test {
protected:
    // Verify reports by throwing, so the check is wrapped here: a script that does not match what
    // the dialogs did fails the test rather than escaping from TearDown.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // Passed by reference to each dialog. As a fixture member it outlives the dialogs, which are
    // locals of the test bodies.
    platform::ui::ScriptedDialogs dialogs_;
};

TEST_F(RecipientMasterOptionsTest, LooksRightForEachMaster) {
    struct Case {
        const char* Kind;
        const char* Caption;
        int Order;
        const char* Picture;
    };
    const Case cases[] = {
        {"R", "Recipient Master Reporting Options", 1, "recipient_master_options_r"},
        {"E", "Employee Master Reporting Options", 0, "recipient_master_options_e"},
    };
    // A new dialog for each master, so that the state at creation is checked each time and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        TfmRecipientMasterOptions dialog(dialogs_);
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Reporting Options");
        // At creation: Standard, by taxpayer id.
        EXPECT_EQ(dialog.GetLayout(), 1);
        EXPECT_EQ(dialog.GetOrder(), 1);
        // Moves the layout from 1 to 2 for both masters. The order stays 1 for "R" and goes to 0
        // for "E", as the checks after the picture show.
        dialog.SetMaster(c.Kind);
        dialog.show();
        shell::testing::ExpectWindowLooksRight(dialog, c.Picture);
        EXPECT_EQ(FromQString(dialog.windowTitle()), c.Caption);
        // The blanks around both group titles belong to the texts and are compared too.
        EXPECT_EQ(FromQString(dialog.LayoutGroup().title()), " Report Layout ");
        EXPECT_EQ(FromQString(dialog.OrderGroup().title()), " Order By ");
        const char* layouts[] = {
            "Simple - TIN, Name, Email", "Standard - TIN, Name Line 1, Address Line 1, City, State, Zip, Email",
            "Complete - TIN, All Name Lines, All Address Lines, City, State, Zip, Email"};
        const char* orders[] = {"Name", "Taxpayer ID", "Zip Code"};
        for (int index = 0; index < 3; ++index) {
            EXPECT_EQ(FromQString(dialog.LayoutButton(index).text()), layouts[index]);
            // A child widget counts as visible only once its window is shown, so this check
            // depends on the show() above.
            EXPECT_TRUE(dialog.LayoutButton(index).isVisible());
            EXPECT_EQ(FromQString(dialog.OrderButton(index).text()), orders[index]);
        }
        EXPECT_EQ(dialog.GetLayout(), 2);
        EXPECT_TRUE(dialog.LayoutButton(2).isChecked());
        EXPECT_EQ(dialog.GetOrder(), c.Order);
        EXPECT_EQ(FromQString(dialog.TruncateTINs().text()), "Truncate TINs");
        EXPECT_EQ(shell::Hint(dialog.TruncateTINs()),
                  "If checked, only the last 4 digits of the taxpayer identification number is printed|");
        EXPECT_EQ(FromQString(dialog.OkButton().text()), "OK");
        EXPECT_EQ(FromQString(dialog.CancelButton().text()), "Cancel");
        EXPECT_TRUE(dialog.OkButton().isDefault());
    }
}

TEST_F(RecipientMasterOptionsTest, OkRefusesTheOrdersAMasterCannotGive) {
    struct Case {
        const char* Kind;
        int Layout;
        int Order;
        const char* Refusal; // empty: accepted
        const char* Index;
    };
    // The index follows from kind and order alone, so refused rows name one as well: "R" by zip
    // gives IX_ZIP even with layout 0, where OK refuses it. For "E", order 2 gives the same index
    // as order 1, and OK refuses it with each of the three layouts.
    const Case cases[] = {
        {"R", 0, 2, "The \"Simple\" Report Layout cannot be ordered by \"Zip Code\".", "IX_ZIP"},
        {"R", 1, 2, "", "IX_ZIP"},
        {"R", 2, 2, "", "IX_ZIP"},
        {"R", 0, 0, "", "IX_NAME1"},
        {"R", 0, 1, "", "RECIPIENT"},
        {"E", 0, 2, "The Employee Master can only be ordered by \"Name\" or \"Taxpayer ID\".", "EMPLOYEE"},
        {"E", 1, 2, "The Employee Master can only be ordered by \"Name\" or \"Taxpayer ID\".", "EMPLOYEE"},
        {"E", 2, 2, "The Employee Master can only be ordered by \"Name\" or \"Taxpayer ID\".", "EMPLOYEE"},
        {"E", 2, 0, "", "IX_NAME"},
        {"E", 0, 1, "", "EMPLOYEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " layout " + std::to_string(c.Layout) + " order " + std::to_string(c.Order));
        TfmRecipientMasterOptions dialog(dialogs_);
        dialog.SetMaster(c.Kind);
        dialog.show();
        // The clicks below need a window that is really on the screen, so a window that is not
        // exposed ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ClickMark(dialog.LayoutButton(c.Layout));
        ClickMark(dialog.OrderButton(c.Order));
        // Read before OK is pressed, so it holds whether or not the choice is then accepted.
        EXPECT_EQ(dialog.GetIndexName(), c.Index);
        const bool refused = std::string(c.Refusal).size() > 0;
        // The box must be scripted before the click: OK's handler runs inside mouseClick and gets
        // its scripted answer there.
        if (refused)
            dialogs_.ExpectMessageBox(c.Refusal, "Configuration Error", DialogButtons::Ok, DialogIcon::Information,
                                      DialogResult::Ok);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), refused);
        // An open dialog still has result 0, which is also the value of QDialog::Rejected. Only
        // together with the visibility check above does it show that the dialog was refused and
        // not cancelled.
        EXPECT_EQ(dialog.result(), refused ? 0 : int(QDialog::Accepted));
        // Checked in each round, so that a box that did not come is reported under its own case
        // and not at TearDown.
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

// IndexNameOf needs no dialog. Kind and order are enough, and the dialog test above expects the
// same names from GetIndexName.
TEST_F(RecipientMasterOptionsTest, IndexNamesByKindAndOrder) {
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("R", 0), "IX_NAME1");
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("R", 1), "RECIPIENT");
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("R", 2), "IX_ZIP");
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("E", 0), "IX_NAME");
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("E", 1), "EMPLOYEE");
    EXPECT_EQ(TfmRecipientMasterOptions::IndexNameOf("E", 2), "EMPLOYEE");
}

// The run the tasks use: the dialog shows modally for the kind; the person
// picks Simple, ticks "Truncate TINs" and presses OK, or presses Cancel.
TEST_F(RecipientMasterOptionsTest, ModalRunGivesTheChoiceOrNothingOnCancel) {
    // One dialog serves both runs, so the second run also shows what is reset between them.
    TfmRecipientMasterOptions dialog(dialogs_);
    // Must be set up before AskMasterListOptions, which does not return until the dialog is
    // answered.
    qytest::AnswerNextModal([&dialog](QWidget* modal) {
        ASSERT_EQ(modal, &dialog);
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Recipient Master Reporting Options");
        ClickMark(dialog.LayoutButton(0));
        ClickMark(dialog.OrderButton(0));
        ClickMark(dialog.TruncateTINs());
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    const std::optional<MasterListChoice> chosen = AskMasterListOptions(dialog, "R");
    // Ends the test when there is no choice, because the lines below read through the optional.
    ASSERT_TRUE(chosen.has_value());
    // Order 0 for "R", the Name button clicked in the answer above.
    EXPECT_EQ(chosen->IndexName, "IX_NAME1");
    EXPECT_EQ(chosen->Layout, 0);
    EXPECT_TRUE(chosen->TruncateTINs);
    // Showing beeps.
    EXPECT_EQ(dialogs_.Beeps().size(), 1u);

    qytest::AnswerNextModal([&dialog](QWidget*) {
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Employee Master Reporting Options");
        // Prepared afresh for the employees: Complete, by name.
        EXPECT_TRUE(dialog.LayoutButton(2).isChecked());
        // The first run also ended on Name, so this alone would not show a reset. The layout does:
        // it was left on Simple and is Complete again.
        EXPECT_TRUE(dialog.OrderButton(0).isChecked());
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    });
    // Cancel gives an empty optional and not a choice with default values.
    EXPECT_FALSE(AskMasterListOptions(dialog, "E").has_value());
}

} // namespace
} // namespace recipient_master_options_test
} // namespace clients::testing

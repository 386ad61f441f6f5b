// Tests of the roll-forward options dialog, driven as a person drives it: a
// picture with its caption, labels, seven check boxes (captions and
// defaults) and buttons; the combo's items sorted and upper-cased with the
// blank one first, and the Id each choice gives; typed text checked when
// the combo is left and at Begin (a table: items, Ids, unknown text with
// its beep and tray message); the list that has nothing to offer; the
// double click; the database label's hint, underline and information box;
// Help and F1.
#include "clients/roll_forward/roll_client_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients {
namespace roll_client_dialog_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using Strings = std::vector<std::string>;
using Tray = std::pair<std::string, std::string>;

// The database label may show this path shortened, so its test looks at the two ends, "/srv/" and
// "RA2023.zod"; the hint and the information box must give the path whole.
constexpr std::string_view kPriorFile = "/srv/quillory/2023DATA/shared/databases/year-end/RA2023.zod";

// Each test calls Show first, since Items and TypeIntoCombo reach the dialog through dialog_
// without a null check. The message boxes, tray messages and help requests the dialog makes land
// in the fixture's members, where the tests read them.
class RollClientDialogTest : public ::testing::Test {
protected:
    // The open list is closed before its dialog is destroyed, and Verify runs last, so that it
    // also covers whatever the dialog does while closing. A throw from Verify becomes a failure of
    // the test that just ran.
    void TearDown() override {
        if (dialog_ != nullptr) {
            dialog_->SpecificClient().hidePopup();
            dialog_.reset();
        }
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // The dialog as a run fills it, shown and active.
    TqlRollClientDlg& Show(const Strings& items = {"bravo    : Bravo Inc", "ALPHA    : Alpha Llc",
                                                   "C1       : Charlie"}) {
        // On a second call the new dialog is built before the old one is destroyed, and references
        // to the old one dangle from then on. The help callback captures the fixture, which must
        // therefore outlive the dialog.
        dialog_ = std::make_unique<TqlRollClientDlg>(RollClientDialogServices{
            dialogs_, mainWindow_, [this](int32_t topic) { helpTopics_.push_back(topic); }});
        dialog_->SetPriorYear("Client", kPriorFile, 3);
        dialog_->SetChoices(items);
        testing::ShowActive(*dialog_);
        return *dialog_;
    }

    // The blank item counts too: a dialog given no choices yields one empty string, not an empty
    // list.
    Strings Items() const {
        Strings items;
        for (int i = 0; i < dialog_->SpecificClient().count(); ++i)
            items.push_back(FromQString(dialog_->SpecificClient().itemText(i)));
        return items;
    }

    // Types `text` into the combo, as a person who clicked into it.
    void TypeIntoCombo(const QString& text) {
        RollClientCombo& combo = dialog_->SpecificClient();
        // Qt does not select a line edit's text on mouse focus as it does on Tab, so the old text
        // is selected and deleted explicitly. This also makes an empty `text` meaningful: no key
        // is typed, but the combo is left cleared.
        combo.setFocus(Qt::MouseFocusReason);
        combo.lineEdit()->selectAll();
        QTest::keyClick(&combo, Qt::Key_Delete);
        QTest::keyClicks(&combo, text);
    }

    // Members are destroyed in reverse order, so dialog_ stays last: the dialog holds on to the
    // objects declared above it.
    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    std::vector<int32_t> helpTopics_;
    std::unique_ptr<TqlRollClientDlg> dialog_;
};

TEST_F(RollClientDialogTest, PictureWithCaptionLabelsBoxesAndButtons) {
    TqlRollClientDlg& dialog = Show();
    shell::testing::ExpectWindowLooksRight(dialog, "roll_client_dialog");

    EXPECT_EQ(FromQString(dialog.windowTitle()), "Roll Forward 2023 Clients (Filers)");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(FromQString(dialog.FileNameValue().text()), "Client");
    EXPECT_EQ(FromQString(dialog.RecordsValue().text()), "3");
    const std::string shownPath = FromQString(dialog.DatabaseValue().text());
    EXPECT_TRUE(shownPath.starts_with("/srv/")) << shownPath;
    EXPECT_TRUE(shownPath.ends_with("RA2023.zod")) << "the path is shortened in its middle: " << shownPath;
    EXPECT_EQ(dialog.DatabaseValue().cursor().shape(), Qt::PointingHandCursor);

    struct BoxCase {
        QCheckBox* box;
        const char* caption;
        bool checked;
    };
    // One row drives three checks: the caption, the default state and that the box can be seen.
    // The Options checks below repeat the same defaults, which catches a box wired to the wrong
    // option.
    const BoxCase boxes[] = {
        {&dialog.ExcludeInactive(), "Exclude filers who were inactive in 2023.", false},
        {&dialog.ExcludeTerminated(), "Exclude filers who terminated business last year.", true},
        {&dialog.ExcludeFinalReturn(), "Exclude filers who filed a final return last year.", true},
        {&dialog.ExcludeTaxReportPrior(), "Exclude filers with a tax reporting year prior to 2023.", true},
        {&dialog.ExcludeCorrectedReturns(), "Exclude filers marked for corrected returns only.", false},
        {&dialog.DoNotCopyNotes(), "Erase each filer's note register.", false},
        {&dialog.MaintainSecurity(), "(SECURITY)  Roll forward passwords used in 2023.", true},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(FromQString(c.box->text()), c.caption);
        EXPECT_EQ(c.box->isChecked(), c.checked);
        EXPECT_TRUE(c.box->isVisible());
    }
    const ClientRollForwardOptions options = dialog.Options();
    EXPECT_FALSE(options.ExcludeInactive);
    EXPECT_TRUE(options.ExcludeTerminated);
    EXPECT_TRUE(options.ExcludeFinalReturn);
    EXPECT_TRUE(options.ExcludeTaxReportPrior);
    EXPECT_FALSE(options.ExcludeCorrectedReturns);
    EXPECT_FALSE(options.DoNotCopyNotes);
    EXPECT_TRUE(options.MaintainSecurity);
    // The blank item is current at the start, and its empty Id stands for a run of every client.
    EXPECT_EQ(options.SpecificClientId, "");

    EXPECT_EQ(FromQString(dialog.BeginButton().text()), "&Begin");
    EXPECT_TRUE(dialog.BeginButton().isDefault());
    EXPECT_EQ(FromQString(dialog.CancelButton().text()), "Cancel");
    EXPECT_EQ(FromQString(dialog.HelpButton().text()), "&Help");
    EXPECT_TRUE(dialog.SpecificClient().isEditable());
    EXPECT_EQ(dialog.SpecificClient().currentIndex(), 0);
}

// The items go in as bravo, ALPHA, C1 and must come out sorted, so index 2 gives BRAVO although it
// was passed first. The Id is the part before the padding and the colon: "C1       : CHARLIE"
// gives "C1".
TEST_F(RollClientDialogTest, ChoicesAreSortedUpperCaseAfterTheBlankOne) {
    Show();
    EXPECT_EQ(Items(), (Strings{"", "ALPHA    : ALPHA LLC", "BRAVO    : BRAVO INC", "C1       : CHARLIE"}));
    struct Case {
        int index;
        const char* id;
    };
    for (const Case c : {Case{0, ""}, Case{1, "ALPHA"}, Case{2, "BRAVO"}, Case{3, "C1"}}) {
        dialog_->SpecificClient().setCurrentIndex(c.index);
        EXPECT_EQ(dialog_->SelectedClientId(), c.id);
        EXPECT_EQ(dialog_->Options().SpecificClientId, c.id);
    }
}

// `id` is what the dialog must report once the combo has been left, not what was typed: "c1" gives
// "C1", and unknown text gives the empty Id.
struct TypedCase {
    const char* name;
    QString typed;
    bool found;
    const char* id;
};

TEST_F(RollClientDialogTest, TypedTextIsCheckedWhenTheComboIsLeft) {
    const TypedCase cases[] = {
        {"a whole item", QStringLiteral("BRAVO    : BRAVO INC"), true, "BRAVO"},
        {"an Id in lower case", QStringLiteral("c1"), true, "C1"},
        {"nothing", QString(), true, ""},
        {"an unknown Id", QStringLiteral("zulu"), false, ""},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        mainWindow_.ClearCalls();
        // The recorder outlives the dialogs of this loop, so beeps are counted from here: "zulu"
        // must add exactly one, the other rows none.
        const size_t beeps = dialogs_.Beeps().size();
        TypeIntoCombo(c.typed);
        QTest::keyClick(&dialog_->SpecificClient(), Qt::Key_Tab);
        EXPECT_EQ(dialog_->SelectedClientId(), c.id);
        EXPECT_EQ(dialogs_.Beeps().size(), beeps + (c.found ? 0 : 1));
        if (c.found) {
            EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{"", ""})) << "leaving hides the tray message";
            EXPECT_NE(QApplication::focusWidget(), &dialog_->SpecificClient());
        } else {
            // The message names the text in upper case although "zulu" was typed. The combo then
            // falls back to the blank item.
            EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{"Client ZULU", "Not found in list."}));
            EXPECT_EQ(dialog_->SpecificClient().currentIndex(), 0);
            EXPECT_EQ(FromQString(dialog_->SpecificClient().currentText()), "");
            EXPECT_EQ(QApplication::focusWidget(), &dialog_->SpecificClient()) << "the focus stays in the combo";
        }
    }
}

TEST_F(RollClientDialogTest, BeginWithUnknownTextStaysOpen) {
    TqlRollClientDlg& dialog = Show();
    TypeIntoCombo(QStringLiteral("NOPE"));
    QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "a mistyped Id never starts a run of every client";
    // Rejected is also the result of a QDialog that has not finished, so the visibility check
    // above is what proves it stayed open.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{"Client NOPE", "Not found in list."}));

    // The same dialog must still accept a good Id after the refusal; "alpha" matches by Id alone,
    // without the name.
    TypeIntoCombo(QStringLiteral("alpha"));
    QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedClientId(), "ALPHA");
}

TEST_F(RollClientDialogTest, ListOpensByKeyAndDoubleClickAndRefusesWhenEmpty) {
    TqlRollClientDlg& dialog = Show();
    RollClientCombo& combo = dialog.SpecificClient();
    combo.setFocus(Qt::MouseFocusReason);
    mainWindow_.ClearCalls();
    QTest::keyClick(&combo, Qt::Key_F4);
    EXPECT_TRUE(combo.view()->isVisible());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{"", ""})) << "opening the list hides the tray message";
    // Closed again so that the next visible list can only come from the double click, which goes
    // to the line edit because that child covers the combo's text.
    combo.hidePopup();

    QTest::mouseDClick(combo.lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(combo.view()->isVisible()) << "a double click opens the list";
    combo.hidePopup();

    // `dialog` and `combo` dangle after this; the rest of the test uses `empty`.
    dialog_.reset();
    TqlRollClientDlg& empty = Show({});
    EXPECT_EQ(Items(), Strings{""});
    empty.SpecificClient().setFocus(Qt::MouseFocusReason);
    // The box is scripted before the key press because it is answered while the key is being
    // handled. Afterwards the list stays shut and the focus has moved to Cancel.
    dialogs_.ExpectMessageBox("All prior year Client IDs have been assigned.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    QTest::keyClick(&empty.SpecificClient(), Qt::Key_F4);
    EXPECT_FALSE(empty.SpecificClient().view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &empty.CancelButton());
}

TEST_F(RollClientDialogTest, DatabaseLabelHintUnderlineAndLocationBox) {
    TqlRollClientDlg& dialog = Show();
    QLabel& label = dialog.DatabaseValue();
    EXPECT_FALSE(label.font().underline());

    // Enter and Leave are sent straight to the label, so the result does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(shell::Hint(label), "2023 Database Location:\r\n" + std::string(kPriorFile) + "|");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_FALSE(label.font().underline());

    // No assertion follows the click: the scripted box is checked by Verify in TearDown.
    dialogs_.ExpectMessageBox(kPriorFile, "2023 Database Location", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    QTest::mouseClick(&label, Qt::LeftButton);
}

// The button and the key must both reach the help callback, giving two entries of 1320, and
// neither may close the dialog.
TEST_F(RollClientDialogTest, HelpButtonAndF1OpenTopic1320) {
    TqlRollClientDlg& dialog = Show();
    QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{1320, 1320}));
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace roll_client_dialog_test
} // namespace clients

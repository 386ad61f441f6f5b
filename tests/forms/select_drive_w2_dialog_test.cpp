// Tests of the W-2 e-file options dialog driven as a person drives it,
// over a real year database with client ACME active and a complete SSA
// submitter row: the state list in table order and its pop-up menu, which
// W-2s and state lines are left out, the state-only file of one state left
// unchecked, OK's enabling and its checks in order with their messages,
// the resubmission read from the folder's RA record, the folder from the
// settings store or the SSA folder made anew, the question before an
// existing state file is replaced (which leaves the file alone), the Edit
// buttons, help and the BSO page, and a picture of the dialog as the W-2
// window's e-file command shows it. Every prompt is scripted.
#include "forms/w2/select_drive_w2_dialog.h"

#include "datamodel/reference_lists.h"
#include "platform/widgets/db_edit.h"
#include "datamodel/message_routines.h"
#include "formkit/efile/select_drive_dialog.h"
#include "shell/hint_text.h"
#include "shell/transmitter_information_window.h"
#include "tests/formkit/ssa_efile_options_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::select_drive_w2_testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using ssa_options_testing::kSsaSubmitter;

// The first 512 bytes of a W2REPORT.TXT: an RA record with the
// resubmission indicator `indicator` at position 29 and `wfid` at 30-35.
std::string W2RaRecord(char indicator, std::string_view wfid) {
    // The 510 blanks and the line end added below make 512 bytes, the least the dialog accepts.
    // The resubmission test cuts off one byte to get a file that is too short.
    std::string record(510, ' ');
    record.replace(0, 2, "RA");
    record.replace(2, 9, "123456789");
    // The record's positions count from 1 and the string's from 0, so position 29 is index 28 and
    // the WFID starts at index 29.
    record[28] = indicator;
    // Replaces as many characters as it inserts, so the length stays 510 and a short WFID such as
    // WF1 is followed by blanks. A WFID longer than 6 characters would run past its field.
    record.replace(29, wfid.size(), wfid);
    return record + "\r\n";
}

// Adds the W-2 form name and the two resubmission controls to the shared SSA fixture. Wfid and
// Resubmission read what the controls show, which can differ from what the dialog hands to its
// caller: GetResubmissionWFID is empty while the box is unchecked, whatever the edit holds.
class SelectDriveW2Test : public ssa_options_testing::SsaOptionsTest<TfmSelectDriveW2> {
protected:
    TfmSelectDriveW2& OpenW2(int count = 3) { return Open("W-2", count); }
    std::string Wfid() { return FromQString(Child<QLineEdit>("edWFID").text()); }
    bool Resubmission() { return Child<QCheckBox>("chWFID").isChecked(); }
};

TEST(SelectDriveW2Texts, StateItemsAreCutBeforeTheirParenthesisAndThePaneCountsTheForm) {
    struct Case {
        std::string_view id, name, text;
    };
    // The code, two blanks and the opening parenthesis take 5 of the 25 characters, which leaves
    // 20 for the name: "Northern Mariana Islands" is cut after "Isl". The closing parenthesis is
    // added after the cut, so it is always there.
    const Case cases[] = {
        {"CA", "California", "CA  (California)"},
        {"99", "NJ FLI P.P. #", "99  (NJ FLI P.P. #)"},
        // 25 characters before ")".
        {"FM", "Federated States of Micronesia", "FM  (Federated States of )"},
        {"MP", "Northern Mariana Islands", "MP  (Northern Mariana Isl)"},
        {"XX", "", "XX  ()"},
    };
    for (const Case& c : cases) EXPECT_EQ(SsaEfileOptionsDialog::StateItemText(c.id, c.name, 25), c.text) << c.name;
    // The pane puts an "s" after the form name whatever the count is, so 0 needs no wording of its
    // own.
    EXPECT_EQ(SsaEfileOptionsDialog::ReturnsPaneText("W-2", 12), "W-2s = 12");
    EXPECT_EQ(SsaEfileOptionsDialog::ReturnsPaneText("W-2C", 0), "W-2Cs = 0");
}

TEST_F(SelectDriveW2Test, TheStateListHoldsThe62StatesInTableOrderUnchecked) {
    OpenW2();
    QListWidget& list = States();
    // Both sizes are asserted and not just expected, because the loop uses the row number as an
    // index into the built-in states.
    ASSERT_EQ(list.count(), 62);
    ASSERT_EQ(datamodel::BuiltInStates.size(), 62u);
    for (int row = 0; row < list.count(); ++row) {
        const datamodel::BuiltInStateRow& state = datamodel::BuiltInStates[static_cast<size_t>(row)];
        // The item's text starts with the two-letter code, so comparing the first two characters
        // row by row proves the table order.
        EXPECT_EQ(FromQString(list.item(row)->text()).substr(0, 2), state.Id) << row;
        EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked) << state.Id;
    }
    EXPECT_EQ(shell::Hint(list), "Right click for more options~(Specific State Reporting)|");
    EXPECT_EQ(FromQString(Child<QLabel>("RzLabel1").text()), "(Check each state to exclude)");
}

// A W-2 is left out when it is foreign and foreign ones are excluded, or when some state is
// checked and each state it names is checked too. One without states names none that is unchecked,
// so it goes out with the first check.
TEST_F(SelectDriveW2Test, IsExcludedLeavesOutAW2WithoutStatesOnceAnyStateIsChecked) {
    struct Query {
        std::string_view state1, state2;
        bool foreign;
        bool excluded;
    };
    struct Case {
        const char* name;
        std::vector<std::string_view> checked;
        bool excludeForeign;
        std::vector<Query> queries;
    };
    // With CA checked, CA with NY stays because NY is still wanted; with both checked it goes.
    // Case and surrounding blanks do not count, so " ca" is CA. ZZ is not in the list, can't be
    // checked and therefore stays.
    const Case cases[] = {
        {"nothing checked",
         {},
         false,
         {{"CA", "NY", false, false}, {"", "", false, false}, {"", "", true, false}, {"ZZ", "", false, false}}},
        {"only foreign excluded", {}, true, {{"CA", "", true, true}, {"", "", true, true}, {"", "", false, false}}},
        {"California checked",
         {"CA"},
         false,
         {{"CA", "", false, true},
          {" ca", "  ", false, true},
          {"", "CA", false, true},
          {"CA", "NY", false, false},
          {"NY", "CA", false, false},
          {"", "", false, true},
          {"ZZ", "", false, false},
          {"CA", "", true, true}}},
        {"California and New York checked",
         {"CA", "NY"},
         false,
         {{"CA", "NY", false, true}, {"ny", "ca", false, true}, {"CA", "TX", false, false}}},
        {"Texas checked, foreign excluded",
         {"TX"},
         true,
         {{"NJ", "", false, false}, {"NJ", "", true, true}, {"", "", false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenW2();
        // This flips the check mark, so it checks a state only because a new showing starts with
        // none checked.
        for (std::string_view id : c.checked) ToggleState(id);
        if (c.excludeForeign) Click("chExcludeForeign");
        for (const Query& q : c.queries)
            EXPECT_EQ(dialog_->IsExcluded(q.state1, q.state2, q.foreign), q.excluded)
                << "\"" << q.state1 << "\" \"" << q.state2 << "\"" << (q.foreign ? " foreign" : "");
        // Closes the dialog so that the next case opens it anew, without this case's check marks.
        dialog_->reject();
    }
}

// This asks about a single state line and not about a whole W-2. A line without a state is left
// out, and a code missing from the list, such as ZZ, is kept.
TEST_F(SelectDriveW2Test, IsStateExcludedForBlankAndCheckedStatesOnly) {
    OpenW2();
    ToggleState("PA");
    struct Case {
        std::string_view state;
        bool excluded;
    };
    const Case cases[] = {{"PA", true}, {"pa ", true}, {"", true}, {"   ", true}, {"NJ", false}, {"ZZ", false}};
    for (const Case& c : cases) EXPECT_EQ(dialog_->IsStateExcluded(c.state), c.excluded) << "\"" << c.state << "\"";
}

TEST_F(SelectDriveW2Test, OkMakesAStateOnlyFileOnlyWhenOneStateIsLeft) {
    struct Case {
        const char* name;
        // Run only after the dialog is open, because it works on the list of the current showing.
        std::function<void()> act;
        size_t checked;
        std::string state;
    };
    const Case cases[] = {
        {"nothing checked", [] {}, 0, ""},
        {"Specific State on Texas (61 checked)",
         [&] { ChooseFromMenu(RightClickState("TX"), "StateListPopupSpecificState"); }, 61, "TX"},
        {"all 62 checked", [&] { ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll"); }, 62, ""},
        {"60 checked",
         [&] {
             // The menu checks all states but Ohio, 61 of them. Unchecking Wyoming as well leaves
             // two states to report, so there is no single state to make a file for.
             ChooseFromMenu(RightClickState("OH"), "StateListPopupSpecificState");
             ToggleState("WY");
         },
         60, ""},
        {"61 by hand",
         [&] {
             // Reaches by hand what the menu item does in one step: 62 checked, then Vermont taken
             // back. Only the number of states left decides, not the way it came about.
             ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll");
             ToggleState("VT");
         },
         61, "VT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenW2();
        c.act();
        EXPECT_EQ(CheckedCount(), c.checked);
        // OK works even with all 62 checked, because foreign entities are still included. The
        // state-only cases meet no existing state file, so no question comes up.
        Click("bOkay");
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog_->isVisible());
        // Read after the dialog has closed, as a caller does once it was accepted.
        EXPECT_EQ(dialog_->EfileState(), c.state);
    }
}

TEST_F(SelectDriveW2Test, TheSpecificStateItemNamesTheStateUnderTheCursor) {
    OpenW2();
    QMenu& menu = RightClickState("PA");
    EXPECT_EQ(VisibleCaptions(menu),
              (std::vector<std::string>{"Exclude ALL States", "Include ALL States", "\"PA\" State Reporting"}));
    EXPECT_TRUE(shell::Hint(States()).empty() || States().toolTip().isEmpty()) << "the hint hides under the menu";
    ChooseFromMenu(menu, "StateListPopupSpecificState");
    EXPECT_EQ(CheckedCount(), 61u);
    EXPECT_EQ(StateItem("PA").checkState(), Qt::Unchecked);
    // A check means that the state is excluded, so unchecking them all brings every state back,
    // the other 61 included.
    ChooseFromMenu(RightClickState("PA"), "StateListPopupUnCheckAll");
    EXPECT_EQ(CheckedCount(), 0u);

    // Nothing selected: no specific state.
    dialog_->reject();
    OpenW2();
    // A point outside the list has no state under it, and the new showing has none selected. The
    // item for a specific state is then hidden and not just disabled.
    dialog_->StatePopupAt(QPoint(-1, -1));
    EXPECT_EQ(VisibleCaptions(dialog_->StatePopup()),
              (std::vector<std::string>{"Exclude ALL States", "Include ALL States"}));
    // No item is chosen that would close the menu, so the test hides it itself.
    dialog_->StatePopup().hide();
}

// Covers the four combinations of the two exclusions. Only when both are complete is there nothing
// left to report.
TEST_F(SelectDriveW2Test, OkIsDisabledOnlyWithEveryStateAndForeignEntitiesExcluded) {
    struct Case {
        const char* name;
        bool allStates;
        bool excludeForeign;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing excluded", false, false, true},
        {"every state, foreign included", true, false, true},
        {"foreign only", false, true, true},
        {"every state and foreign", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenW2();
        if (c.allStates) ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll");
        if (c.excludeForeign) Click("chExcludeForeign");
        EXPECT_EQ(OkEnabled(), c.enabled);
        dialog_->reject();
    }
    // One state taken back in by hand enables it again; the next showing
    // starts with nothing excluded.
    OpenW2();
    ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll");
    Click("chExcludeForeign");
    EXPECT_FALSE(OkEnabled());
    // ME was checked together with the others, so the first toggle takes it back in and the second
    // excludes it again. OK has to follow each single change and not just the menu commands.
    ToggleState("ME");
    EXPECT_TRUE(OkEnabled());
    ToggleState("ME");
    EXPECT_FALSE(OkEnabled());
    dialog_->reject();
    OpenW2();
    EXPECT_EQ(CheckedCount(), 0u);
    EXPECT_FALSE(Child<QCheckBox>("chExcludeForeign").isChecked());
    EXPECT_TRUE(OkEnabled());
}

TEST_F(SelectDriveW2Test, MissingSubmitterDataIsNamedInTheOrderOfTheChecks) {
    struct Case {
        std::string_view column;
        std::string_view named;
    };
    // The rows stand in the order in which the dialog checks them, and the loop relies on it:
    // everything after the current row is made empty. A check added to the dialog needs its row at
    // the same place here.
    const Case cases[] = {
        {"EIN", "Submitter Information: EIN"},
        {"PIN", "Submitter Information: User Id"},
        {"SubmitterName", "Submitter Information: Name"},
        {"SubmitterDeliveryAddress", "Submitter Information: Street address"},
        {"SubmitterContact", "Correspondence Information: Contact name"},
        {"SubmitterEmail", "Correspondence Information: Contact E-Mail"},
        {"SubmitterTelephone", "Correspondence Information: Telephone"},
    };
    // For the third row, EIN and PIN are good, the name is blank and the four later columns are
    // empty. Five items are missing, yet the message names only the first, the name.
    for (size_t first = 0; first < std::size(cases); ++first) {
        SCOPED_TRACE(std::string(cases[first].column));
        // This one blank (blanks only) and every later one empty.
        std::map<std::string, std::string> row = kSsaSubmitter;
        // Blanks instead of an empty text show that the value is trimmed before it is judged.
        row[std::string(cases[first].column)] = "   ";
        for (size_t later = first + 1; later < std::size(cases); ++later) row[std::string(cases[later].column)] = "";
        StoreSubmitter(row);
        OpenW2();
        // The prompt is scripted before the click, because the dialog raises it while the click is
        // being handled.
        ExpectError("The following required information is missing:\r\r" + std::string(cases[first].named) +
                    "\r\rPlease correct and try again.");
        Click("bOkay");
        // After the error the dialog stays open, so that the data can be corrected and OK tried
        // again.
        EXPECT_TRUE(dialog_->isVisible());
        dialog_->reject();
    }
    // The fax and the location address are not required.
    std::map<std::string, std::string> row = kSsaSubmitter;
    // Both optional columns are emptied together in an otherwise complete row, and OK goes through
    // without a prompt.
    row["SubmitterFax"] = "";
    row["SubmitterLocationAddress"] = "";
    StoreSubmitter(row);
    OpenW2();
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(SelectDriveW2Test, TheResubmissionComesFromTheRaRecordOfTheFoldersFile) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // nullopt: no file
        bool resubmission;
        std::string wfid;
    };
    // The file with 511 bytes holds a good indicator and WFID but is one byte short, so nothing is
    // taken from it. In the file with two records only the first counts. A record that is not a
    // resubmission still fills the edit.
    const Case cases[] = {
        {"no file", std::nullopt, false, ""},
        {"a resubmission", W2RaRecord('1', "AB12C9"), true, "AB12C9"},
        {"a short WFID is trimmed", W2RaRecord('1', "WF1"), true, "WF1"},
        {"not a resubmission", W2RaRecord('0', "AB12C9"), false, "AB12C9"},
        {"a short file", W2RaRecord('1', "AB12C9").substr(0, 511), false, ""},
        {"an empty file", std::string(), false, ""},
        {"a longer file", W2RaRecord('1', "XY9876") + W2RaRecord('0', "000000"), true, "XY9876"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's file, so that a case without one really has none.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove(Folder() / "W2REPORT.TXT");
        // The file has to be there before the dialog opens, since opening it is what reads the
        // record.
        if (c.file) WriteReport(*c.file);
        OpenW2();
        EXPECT_EQ(Resubmission(), c.resubmission);
        EXPECT_EQ(dialog_->IsResubmission(), c.resubmission);
        EXPECT_EQ(Wfid(), c.wfid);
        // For the record with indicator 0 the edit shows AB12C9 while this gives an empty text:
        // the check box decides whether the WFID is used.
        EXPECT_EQ(dialog_->GetResubmissionWFID(), c.resubmission ? c.wfid : "");
        EXPECT_EQ(Child<QLineEdit>("edWFID").isEnabled(), c.resubmission);
        EXPECT_EQ(Child<QLabel>("lbWFID").isEnabled(), c.resubmission);
        dialog_->reject();
    }
}

TEST_F(SelectDriveW2Test, RefreshAndF5ReadTheFileAgain) {
    OpenW2();
    EXPECT_FALSE(Resubmission());
    // Written after the dialog has opened, so only a second reading can find it.
    WriteReport(W2RaRecord('1', "RS0001"));
    QTest::keyClick(dialog_.get(), Qt::Key_F5);
    EXPECT_TRUE(Resubmission());
    EXPECT_EQ(Wfid(), "RS0001");
    std::filesystem::remove(Folder() / "W2REPORT.TXT");
    // With the file gone, reading again clears the box and the WFID instead of keeping the values
    // of the earlier file.
    Click("bFetchSubmitterRecord");
    EXPECT_FALSE(Resubmission());
    EXPECT_EQ(Wfid(), "");
}

TEST_F(SelectDriveW2Test, CheckingResubmissionTakesTheFocusToTheWfid) {
    OpenW2();
    QLineEdit& wfid = Child<QLineEdit>("edWFID");
    EXPECT_FALSE(wfid.isEnabled());
    Click("chWFID");
    EXPECT_TRUE(wfid.isEnabled());
    EXPECT_TRUE(wfid.hasFocus());
    // Eight characters are typed and the edit takes the first six, the width of the WFID field in
    // the record.
    QTest::keyClicks(&wfid, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(dialog_->GetResubmissionWFID(), "ABCDEF") << "at most 6 characters";
    // Unchecking the box is enough to withdraw the WFID; nothing has to be deleted from the edit.
    Click("chWFID");
    EXPECT_FALSE(wfid.isEnabled());
    EXPECT_EQ(dialog_->GetResubmissionWFID(), "");
}

TEST_F(SelectDriveW2Test, TheFolderComesFromTheSettingsElseTheSsaFolderMadeAnew) {
    // Nothing kept: the SSA_W2 folder, made.
    ASSERT_FALSE(std::filesystem::exists(program_.SsaW2Folder));
    OpenW2();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), program_.SsaW2Folder);
    EXPECT_TRUE(std::filesystem::is_directory(program_.SsaW2Folder));
    EXPECT_EQ(FromQString(Child<QLabel>("statbarDestinationFolder").text()), program_.SsaW2Folder);
    EXPECT_EQ(shell::Hint(Child<QLineEdit>("edDestinationFolder")), program_.SsaW2Folder + "|");
    // The edit, the status line and the setting hold the folder without a slash at its end. This
    // getter adds one, so callers can append a file name directly.
    EXPECT_EQ(dialog_->GetDestinationFolder(), program_.SsaW2Folder + "/");
    dialog_->reject();

    // A kept folder that is gone: the SSA folder again.
    StoreFolderSetting((dataFolder_.Path() / "gone").string());
    // The setting names a folder that does not exist, so the dialog falls back to the SSA folder
    // and does not create the missing one's path in the edit.
    OpenW2();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), program_.SsaW2Folder);

    // Browsing: cancelled changes nothing; a chosen folder is kept, shown
    // and its file read.
    dialogs_.ExpectFolder("Select a folder for W2REPORT.TXT", program_.SsaW2Folder, std::nullopt);
    Click("bSelectFolder");
    // The setting still names the missing folder: neither falling back to the SSA folder nor a
    // cancelled choice writes to it.
    EXPECT_EQ(StoredPreference("Efile\\RA2024", "W2REPORTDIR"), (dataFolder_.Path() / "gone").string());
    // Declared at the level of the whole test because the folder must still exist when the dialog
    // is opened again at the end.
    platform::testing::TempDir other;
    ssa_options_testing::SsaWriteFile(other.Path() / "W2REPORT.TXT", W2RaRecord('1', "OTHER1"));
    dialogs_.ExpectFolder("Select a folder for W2REPORT.TXT", program_.SsaW2Folder, other.Path().string());
    Click("bSelectFolder");
    EXPECT_EQ(StoredPreference("Efile\\RA2024", "W2REPORTDIR"), other.Path().string());
    EXPECT_EQ(FromQString(Child<QLabel>("statbarDestinationFolder").text()), other.Path().string());
    // Choosing the folder reads its file at once, without a refresh.
    EXPECT_TRUE(Resubmission());
    EXPECT_EQ(Wfid(), "OTHER1");
    Click("bExploreFolder");
    // Comparing the whole list also shows that nothing before this click launched anything.
    EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"ExploreFolder(" + other.Path().string() + ")"});

    // The next showing starts in the kept folder.
    dialog_->reject();
    // A second showing proves that the choice was read back from the settings, and that the file
    // in the kept folder is read on opening.
    OpenW2();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), other.Path().string());
    EXPECT_TRUE(Resubmission());
}

TEST_F(SelectDriveW2Test, ClicksOnTheFolderFrameAndTheListLabelFocusTheirControlsAndTypingShowsTheFolder) {
    OpenW2();
    QListWidget& list = States();
    QTest::mouseClick(&Child<QLabel>("RzLabel1"), Qt::LeftButton);
    EXPECT_TRUE(list.hasFocus());
    QGroupBox& frame = Child<QGroupBox>("gbDriveInfo");
    // The point is in the middle of the frame's top edge, so that the click lands on the frame
    // itself and not on a control inside it.
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(frame.width() / 2, 2));
    QLineEdit& edit = Child<QLineEdit>("edDestinationFolder");
    EXPECT_TRUE(edit.hasFocus());
    // Selects the old path first, so that the typed one replaces it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("/typed/folder"));
    // The status line follows the typing, with no need to leave the edit or press Enter. The typed
    // folder does not have to exist for that.
    EXPECT_EQ(FromQString(Child<QLabel>("statbarDestinationFolder").text()), "/typed/folder");
    EXPECT_EQ(dialog_->GetDestinationFolder(), "/typed/folder/");
}

TEST_F(SelectDriveW2Test, AnExistingStateFileIsAskedAboutAndLeftForTheRunToReplace) {
    struct Case {
        const char* name;
        std::string_view state;
        std::string fileName;
        DialogResult answer;
    };
    // Oklahoma's file has a name of another form, with the EIN and the year in place of the
    // client's code, so it shows that the question uses the state's own file name.
    const Case cases[] = {
        {"New Jersey, No", "NJ", "W2REPORT_ACME_NJ.TXT", DialogResult::No},
        {"New Jersey, Yes", "NJ", "W2REPORT_ACME_NJ.TXT", DialogResult::Yes},
        {"Oklahoma, Yes", "OK", "W2_001_987654321_2024.txt", DialogResult::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenW2();
        const std::filesystem::path file = Folder() / c.fileName;
        ssa_options_testing::SsaWriteFile(file, "old state file");
        ChooseFromMenu(RightClickState(c.state), "StateListPopupSpecificState");
        // The folder from the getter already ends with a slash, so the file name follows it
        // directly in the message.
        dialogs_.ExpectMessageBox("\"" + std::string(c.state) + "\" State transmittal\r\n\r\n" +
                                      dialog_->GetDestinationFolder() + c.fileName +
                                      "\r\n\r\nalready exists and will be replaced.\r\n\r\nDo you want to continue?",
                                  "Confirm...", DialogButtons::YesNo, DialogIcon::Question, c.answer);
        Click("bOkay");
        // No goes back to the open dialog, where another state or folder can be picked; Yes closes
        // it.
        EXPECT_EQ(dialog_->isVisible(), c.answer == DialogResult::No);
        // Checked for both answers: the dialog must not stay disabled once the question is closed.
        EXPECT_TRUE(dialog_->isEnabled());
        // After No the dialog has not finished at all, and its result is still Rejected, the value
        // it has until it is accepted.
        EXPECT_EQ(dialog_->result(), c.answer == DialogResult::Yes ? QDialog::Accepted : QDialog::Rejected);
        // The run writes the new file and puts it in place; until then the
        // old one stays as it was.
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old state file");
        // Cleared so that the next New Jersey case and the last check, which expects no question,
        // do not depend on this file.
        std::filesystem::remove(file);
        if (dialog_->isVisible()) dialog_->reject();
    }
    // Without a file nothing is asked.
    OpenW2();
    ChooseFromMenu(RightClickState("NJ"), "StateListPopupSpecificState");
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // The name is simply joined to the folder, so the folder has to be passed with its slash.
    EXPECT_EQ(TfmSelectDriveW2::StateFileName("/x/", "NJ", "ACME", "987654321"), "/x/W2REPORT_ACME_NJ.TXT");
}

TEST_F(SelectDriveW2Test, TheGroupsShowTheSubmitterAndItsEditsOpenTheTransmitterWindow) {
    OpenW2();
    struct Shown {
        const char* label;
        const char* text;
    };
    const Shown shown[] = {
        {"dbtName", "Harbor Payroll"},   {"dbtDeliveryAddress", "1 Pier Rd"}, {"dbtLocationAddress", "Suite 4"},
        {"dbtCity", "Portland"},         {"dbtState", "ME"},                  {"dbtZip", "04101"},
        {"dbtSubmitterEIN", "12-3456789"}, {"dbtPIN", "AB12CD34"},            {"dbtContactName", "Ann Lee"},
        {"dbtTelephone", "2075550100"},  {"dbtEmail", "ann@harbor.example"},  {"dbtFax", "2075550101"},
    };
    for (const Shown& s : shown) EXPECT_EQ(FromQString(Child<QLabel>(s.label).text()), s.text) << s.label;
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbSubmitterInformation").title()), " Submitter Information ");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbContactInformation").title()), " Correspondence Information ");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbResub").title()), " &Resubmittal Info. ");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbDriveInfo").title()), " &Destination Folder ");

    struct Case {
        const char* button;
        const char* column;
        const char* label;
        const char* typed;
    };
    // One button for each group. Each must open the transmitter window where its own column can be
    // seen, which the handler below checks before it types.
    const Case cases[] = {
        {"bEditSubmitter", "SubmitterName", "dbtName", "Bay Payroll Co"},
        {"bEditSubmitterContact", "SubmitterContact", "dbtContactName", "Bo Park"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        bool answered = false;
        // The answer is prepared before the click, because the click does not return until the
        // modal window has closed.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<shell::TfmTransmitterInformation*>(modal);
            // Stays false when no window comes up or when it is another one, so the check after
            // the click notices both.
            answered = window != nullptr;
            if (window == nullptr) return;
            platform::ui::TDBEdit* edit = window->Edit(c.column);
            // A failed assertion here leaves only this handler and not the test, which goes on
            // after the click.
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isVisible()) << "the window opens at the column's page";
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            // OK stores the change and closes the window, which lets the waiting click return.
            window->OKButton().click();
        });
        Click(c.button);
        EXPECT_TRUE(answered);
        // The label shows the new text without the dialog being opened again, so the submitter's
        // data is read anew after the window closes.
        EXPECT_EQ(FromQString(Child<QLabel>(c.label).text()), c.typed);
        EXPECT_TRUE(dialog_->isVisible());
    }
}

TEST_F(SelectDriveW2Test, HelpShowsTopic2690AndThePictureOpensTheBsoPage) {
    program_.InstalledProgram = true;
    OpenW2();
    Click("bHelp");
    // Asserted because the next line looks at the last request, which an empty list does not have.
    ASSERT_FALSE(help_.Requests().empty());
    EXPECT_NE(help_.Requests().back().find("|2690)"), std::string::npos) << help_.Requests().back();
    EXPECT_EQ(shell::Hint(Child<QToolButton>("Image2")), "Visit the SSA Business Services Online (BSO) website|");
    Click("Image2");
    // Exactly one request: asking for help did not go through the launcher. The size is asserted
    // before the first entry is used.
    ASSERT_EQ(launcher_.Requests().size(), 1u);
    EXPECT_EQ(launcher_.Requests()[0], "OpenUrl(https://www.ssa.gov/bso/bsowelcome.htm)");
}

// The dialog as the W-2 window's e-file command sets it up (the W-2
// windows cannot be opened in this build's tests yet): its caption, the
// returns pane, its four groups and the 62 states, and its picture.
TEST_F(SelectDriveW2Test, LooksRightAsTheFormWindowShowsIt) {
    // Sets the title, the form name and the count by hand, before the dialog is shown, instead of
    // through OpenW2, because the title is part of the picture.
    dialog_->SetTitle(TfmSelectDrive::TitleFor("W-2 - ACME"));
    dialog_->SetFormName("W-2");
    dialog_->SetReturnCount(3);
    dialog_->show();
    // Waits until the window is really on the screen, since the visibility checks and the picture
    // below need it shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    EXPECT_EQ(FromQString(dialog_->windowTitle()), "Electronic Reporting Options (W-2 - ACME)");
    EXPECT_EQ(FromQString(Child<QLabel>("pnOriginals").text()), "W-2s = 3");
    EXPECT_EQ(shell::Hint(Child<QLabel>("pnOriginals")), "Returns to report this session|");
    EXPECT_EQ(States().count(), 62);
    for (const char* group : {"gbSubmitterInformation", "gbContactInformation", "gbDriveInfo", "gbResub"})
        EXPECT_TRUE(Child<QGroupBox>(group).isVisible()) << group;
    // The picture comes last, after the texts, so that a wrong caption or count is reported by
    // name first.
    shell::testing::ExpectWindowLooksRight(*dialog_, "SelectDriveW2");
}

} // namespace
} // namespace formkit::select_drive_w2_testing

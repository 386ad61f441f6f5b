// Tests of the W-2c e-file options dialog driven as a person drives it,
// over a real year database with client ACME active and a complete SSA
// submitter row: which W-2cs and state lines are left out (a W-2c without
// states is kept), the pop-up menu without a specific state, OK's
// enabling, the folder's file that must begin with RCA ("WARNING" while
// browsing, "ACCESS DENIED" on OK; an empty file passes), the
// resubmission and WFID from positions 317-323, the submitter data OK
// requires in order (resource 1028), the folder from the settings store
// or the W-2c folder made anew, help, and a picture of the dialog as the
// W-2c window's e-file command shows it. Every prompt is scripted.
#include "forms/w2/select_drive_w2c_dialog.h"

#include "datamodel/message_routines.h"
#include "formkit/efile/select_drive_dialog.h"
#include "datamodel/reference_lists.h"
#include "shell/hint_text.h"
#include "tests/formkit/ssa_efile_options_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::select_drive_w2c_testing {
namespace {

using platform::ui::FromQString;
using ssa_options_testing::kSsaSubmitter;

// The first record of an EFW2C file: RCA with the resubmission indicator
// `indicator` at position 317 and `wfid` at 318-323.
std::string W2cRcaRecord(char indicator, std::string_view wfid) {
    // The body is exactly 1024 characters and both replaces swap equal lengths, so the fixed
    // positions hold; the line end is appended after them.
    std::string record(1024, ' ');
    record.replace(0, 3, "RCA");
    record.replace(3, 9, "123456789");
    // Strings count from 0 and the record's positions from 1, so position 317 is index 316 and the
    // WFID at position 318 is index 317. A WFID shorter than six characters leaves blanks behind
    // it: "AB" fills 318-319 and 320-323 stay blank.
    record[316] = indicator;
    record.replace(317, wfid.size(), wfid);
    return record + "\r\n";
}

class SelectDriveW2cTest : public ssa_options_testing::SsaOptionsTest<TfmSelectDriveW2c> {
protected:
    TfmSelectDriveW2c& OpenW2c(int count = 2) { return Open("W-2C", count); }
    // Reads what the edit box shows, which can differ from the dialog's GetResubmissionWFID: the
    // box is filled even when the record is not marked as a resubmission.
    std::string Wfid() { return FromQString(Child<QLineEdit>("edWFID").text()); }
    bool Resubmission() { return Child<QCheckBox>("chWFID").isChecked(); }
    // Both prompts about a file without RCA share this text and differ only in the lead word. The
    // folder is read at the call, so the expected path is the one current at that moment.
    std::string NoRca(std::string_view lead) {
        return std::string(lead) + ": Existing file\r\n\r\n" + Folder().string() + "/" +
               "W2REPORT.TXT\r\n\r\ndoes not contain a valid submitter (RCA) record.";
    }
};

// The expected answers follow one rule: a W-2c is left out when it names at least one state and
// each state it names is checked, or when it is foreign and foreign entities are excluded. With PA
// checked, PA/NJ stays because NJ is unchecked, PA with a blank second state goes, and two blanks
// stay.
TEST_F(SelectDriveW2cTest, IsExcludedKeepsAW2cWithoutStatesAndOneWithAnUncheckedState) {
    struct Query {
        std::string_view state1, state2;
        bool foreign;
        bool excluded;
    };
    struct Case {
        const char* name;
        // The ids to check one by one, or the single entry "*" for the pop-up menu's check-all
        // command.
        std::vector<std::string_view> checked;
        bool excludeForeign;
        std::vector<Query> queries;
    };
    const Case cases[] = {
        {"nothing checked",
         {},
         false,
         {{"PA", "NJ", false, false}, {"", "", false, false}, {"PA", "", true, false}}},
        {"foreign excluded only",
         {},
         true,
         {{"PA", "NJ", true, true}, {"", "", true, true}, {"PA", "NJ", false, false}}},
        {"Pennsylvania checked",
         {"PA"},
         false,
         {{"PA", "NJ", false, false},
          {"NJ", "PA", false, false},
          {"PA", "", false, true},
          {"pa ", "  ", false, true},
          {"", "PA", false, true},
          {"", "NJ", false, false},
          {"", "", false, false},
          {"ZZ", "PA", false, false},
          {"PA", "ZZ", false, false}}},
        {"Pennsylvania and New Jersey checked",
         {"PA", "NJ"},
         false,
         {{"PA", "NJ", false, true}, {"nj", "pa", false, true}, {"PA", "NY", false, false}}},
        {"every state checked, foreign included",
         {"*"},
         false,
         {{"", "", false, false}, {"", "", true, false}, {"CA", "", false, true}, {"CA", "", true, true}}},
    };
    // Each round counts on the dialog opening with no state checked and the foreign box clear. A
    // mark on PA left over from the Pennsylvania case would upset the toggles of the case after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenW2c();
        for (std::string_view id : c.checked) {
            if (id == "*")
                ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll");
            else
                ToggleState(id);
        }
        if (c.excludeForeign) Click("chExcludeForeign");
        for (const Query& q : c.queries)
            EXPECT_EQ(dialog_->IsExcluded(q.state1, q.state2, q.foreign), q.excluded)
                << "\"" << q.state1 << "\" \"" << q.state2 << "\"" << (q.foreign ? " foreign" : "");
        dialog_->reject();
    }
}

// Taken alone, a blank state counts as excluded, which lets PA with a blank second state be
// decided by PA. It also means that asking this of both states is not enough for IsExcluded: two
// blanks would both answer true, yet such a W-2c must be kept. Case and surrounding blanks do not
// matter, as " nj" shows.
TEST_F(SelectDriveW2cTest, IsStateExcludedForBlankAndCheckedStatesOnly) {
    OpenW2c();
    ToggleState("NJ");
    struct Case {
        std::string_view state;
        bool excluded;
    };
    const Case cases[] = {{"NJ", true}, {" nj", true}, {"", true}, {"  ", true}, {"PA", false}, {"ZZ", false}};
    for (const Case& c : cases) EXPECT_EQ(dialog_->IsStateExcluded(c.state), c.excluded) << "\"" << c.state << "\"";
}

TEST_F(SelectDriveW2cTest, TheListHoldsThe62StatesAndItsMenuOffersNoSpecificState) {
    OpenW2c();
    QListWidget& list = States();
    // This must stop the test on a mismatch, because the loop below uses the list's row as an
    // index into the state table.
    ASSERT_EQ(list.count(), 62);
    EXPECT_EQ(shell::Hint(list), "Right click for more options|");
    // In table order, the names not cut.
    for (int row = 0; row < list.count(); ++row) {
        const datamodel::BuiltInStateRow& state = datamodel::BuiltInStates[static_cast<size_t>(row)];
        EXPECT_EQ(FromQString(list.item(row)->text()), std::string(state.Id) + "  (" + std::string(state.Name) + ")");
    }
    QMenu& menu = RightClickState("PA");
    EXPECT_EQ(VisibleCaptions(menu), (std::vector<std::string>{"Exclude ALL States", "Include ALL States"}));
    // A check mark means the state is left out, so checking all of them is the exclusion of every
    // state and clearing them includes every state again.
    ChooseFromMenu(menu, "StateListPopupCheckAll");
    EXPECT_EQ(CheckedCount(), 62u);
    ChooseFromMenu(RightClickState("PA"), "StateListPopupUnCheckAll");
    EXPECT_EQ(CheckedCount(), 0u);
}

// Either choice alone leaves something to report: with every state checked a foreign W-2c without
// a state still goes in, and with only foreign entities excluded the domestic ones do. Just the
// two together turn OK off.
TEST_F(SelectDriveW2cTest, OkIsDisabledOnlyWithEveryStateAndForeignEntitiesExcluded) {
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
        OpenW2c();
        if (c.allStates) ChooseFromMenu(RightClickStates(QPoint(2, 2)), "StateListPopupCheckAll");
        if (c.excludeForeign) Click("chExcludeForeign");
        EXPECT_EQ(OkEnabled(), c.enabled);
        // No prompt is scripted here, so OK must go through on the fixture's complete submitter
        // row and without a report file that lacks RCA.
        if (c.enabled) {
            Click("bOkay");
            EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        }
        // An accepted dialog has already closed itself; only the round with OK disabled still has
        // one to dismiss.
        if (dialog_->isVisible()) dialog_->reject();
    }
}

TEST_F(SelectDriveW2cTest, TheResubmissionComesFromPositions317To323OfTheRcaRecord) {
    struct Case {
        const char* name;
        // No value means that the file does not exist, while an empty string means a file of zero
        // bytes; the two are separate cases.
        std::optional<std::string> file;
        bool resubmission;
        std::string wfid;
    };
    // The cut records show that a short file is read as far as it goes. The first 317 characters
    // end with the indicator, so the box is checked and the WFID is empty; the first 320 add
    // positions 318-320, which gives "WF0".
    const Case cases[] = {
        {"no file", std::nullopt, false, ""},
        {"an empty file", std::string(), false, ""},
        {"a resubmission", W2cRcaRecord('1', "WF0001"), true, "WF0001"},
        {"\"0\" at 317 still fills the WFID", W2cRcaRecord('0', "WF0002"), false, "WF0002"},
        {"a short WFID is trimmed", W2cRcaRecord('1', "AB"), true, "AB"},
        {"a record cut after the indicator", W2cRcaRecord('1', "WF0003").substr(0, 317), true, ""},
        {"a record cut inside the WFID", W2cRcaRecord('1', "WF0004").substr(0, 320), true, "WF0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous round's file so that a case starts from its own contents. Removing a
        // file that is not there is no error, so the first round passes too.
        std::filesystem::remove(Folder() / "W2REPORT.TXT");
        if (c.file) WriteReport(*c.file);
        OpenW2c();
        EXPECT_EQ(Resubmission(), c.resubmission);
        EXPECT_EQ(dialog_->IsResubmission(), c.resubmission);
        EXPECT_EQ(Wfid(), c.wfid);
        // The getter hands out the WFID only for a resubmission: for "0" at 317 the edit box shows
        // WF0002 while this returns an empty string.
        EXPECT_EQ(dialog_->GetResubmissionWFID(), c.resubmission ? c.wfid : "");
        // Such files pass OK's check.
        Click("bOkay");
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    }
}

TEST_F(SelectDriveW2cTest, AFileWithoutRcaWarnsWhileBrowsingAndIsDeniedOnOk) {
    // "RA" and 1022 blanks make a record of full length whose third character is wrong, so it is
    // the identifier and not the size that fails. The size check after OK relies on the same 1024
    // bytes.
    WriteReport(std::string("RA") + std::string(1022, ' '));
    // Showing: the warning, the dialog still shows, nothing read.
    ExpectError(NoRca("WARNING"));
    OpenW2c();
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(Resubmission());
    EXPECT_EQ(FromQString(Child<QLabel>("statbarDestinationFolder").text()), Folder().string());
    // Refresh and F5 warn again.
    ExpectError(NoRca("WARNING"));
    Click("bFetchSubmitterRecord");
    ExpectError(NoRca("WARNING"));
    QTest::keyClick(dialog_.get(), Qt::Key_F5);
    // OK is denied and the dialog stays; the file is left as it was.
    ExpectError(NoRca("ACCESS DENIED"));
    Click("bOkay");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(std::filesystem::file_size(Folder() / "W2REPORT.TXT"), 1024u);

    // Browsing to a folder whose file is good reads it.
    platform::testing::TempDir other;
    ssa_options_testing::SsaWriteFile(other.Path() / "W2REPORT.TXT", W2cRcaRecord('1', "GOOD01"));
    dialogs_.ExpectFolder("Select a folder for W2REPORT.TXT", Folder().string(), other.Path().string());
    Click("bSelectFolder");
    // The chosen folder is already in the settings here, before OK is clicked, and without the
    // trailing slash that GetDestinationFolder adds.
    EXPECT_EQ(StoredPreference("Efile\\RA2024", "W2CREPORTDIR"), other.Path().string());
    EXPECT_TRUE(Resubmission());
    EXPECT_EQ(Wfid(), "GOOD01");
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->GetDestinationFolder(), other.Path().string() + "/");
}

TEST_F(SelectDriveW2cTest, MissingSubmitterDataIsNamedInTheOrderOfTheChecks) {
    struct Case {
        std::string_view column;
        std::string_view named;
    };
    const Case cases[] = {
        {"EIN", "Submitter Information: EIN"},
        {"PIN", "Submitter Information: User Id"},
        {"SubmitterName", "Submitter Information: Name"},
        {"SubmitterDeliveryAddress", "Submitter Information: Street address"},
        {"SubmitterContact", "Correspondence Information: Contact name"},
        {"SubmitterTelephone", "Correspondence Information: Telephone"},
    };
    // Blanking the column under test and all those after it proves the order: for PIN, the EIN is
    // good and everything from the name on is empty too, yet the message must name the User Id.
    // The two blanks in the tested column show that spaces count as missing.
    for (size_t first = 0; first < std::size(cases); ++first) {
        SCOPED_TRACE(std::string(cases[first].column));
        // Starting from a new copy of the complete row restores the columns that earlier rounds
        // blanked.
        std::map<std::string, std::string> row = kSsaSubmitter;
        row[std::string(cases[first].column)] = "  ";
        for (size_t later = first + 1; later < std::size(cases); ++later) row[std::string(cases[later].column)] = "";
        StoreSubmitter(row);
        OpenW2c();
        ExpectError("The following required information is missing:\r\r" + std::string(cases[first].named) +
                    "\r\rPlease correct and try again.");
        Click("bOkay");
        EXPECT_TRUE(dialog_->isVisible());
        dialog_->reject();
    }
    // The W-2c file needs no e-mail address.
    std::map<std::string, std::string> row = kSsaSubmitter;
    row["SubmitterEmail"] = "";
    StoreSubmitter(row);
    OpenW2c();
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);

    // A file without RCA is reported before missing submitter data.
    row["EIN"] = "";
    StoreSubmitter(row);
    WriteReport("XYZ");
    ExpectError(NoRca("WARNING"));
    OpenW2c();
    // Only this one prompt is scripted for OK although the EIN is empty as well, so the file check
    // has to end the attempt before the submitter data is looked at.
    ExpectError(NoRca("ACCESS DENIED"));
    Click("bOkay");
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(SelectDriveW2cTest, TheFolderComesFromTheSettingsElseTheW2cFolderMadeAnew) {
    // If the folder existed beforehand, finding it after the dialog opens would not prove that the
    // dialog made it.
    ASSERT_FALSE(std::filesystem::exists(program_.SsaW2cFolder));
    OpenW2c();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), program_.SsaW2cFolder);
    EXPECT_TRUE(std::filesystem::is_directory(program_.SsaW2cFolder));
    dialog_->reject();

    platform::testing::TempDir kept;
    StoreFolderSetting(kept.Path().string());
    OpenW2c();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), kept.Path().string());
    EXPECT_EQ(FromQString(Child<QLabel>("statbarDestinationFolder").text()), kept.Path().string());
    dialog_->reject();

    // The path "gone" is not created, so a stored folder that no longer exists must be passed over
    // in favour of the W-2c folder.
    StoreFolderSetting((dataFolder_.Path() / "gone").string());
    OpenW2c();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), program_.SsaW2cFolder);
}

TEST_F(SelectDriveW2cTest, HelpShowsTopic2700) {
    program_.InstalledProgram = true;
    OpenW2c();
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbResub").title()), " &Resubmittal Info.");
    Click("bHelp");
    // Stops the test when no help was requested, since back() on an empty list is undefined.
    ASSERT_FALSE(help_.Requests().empty());
    // Only the topic number at the end of the request is compared, so the rest of the request may
    // vary.
    EXPECT_NE(help_.Requests().back().find("|2700)"), std::string::npos) << help_.Requests().back();
}

// The dialog as the W-2C window's e-file command sets it up (the W-2
// windows cannot be opened in this build's tests yet): its caption, the
// returns pane, its four groups and the 62 states, and its picture.
TEST_F(SelectDriveW2cTest, LooksRightAsTheFormWindowShowsIt) {
    // The title, form name and count are set directly and the dialog is shown without OpenW2c, so
    // that the caption and the returns pane carry the form window's own values.
    dialog_->SetTitle(TfmSelectDrive::TitleFor("W-2C - ACME"));
    dialog_->SetFormName("W-2C");
    dialog_->SetReturnCount(2);
    dialog_->show();
    // The picture and the visibility checks need a window that is really on screen; a child of a
    // hidden window reports itself as not visible.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    EXPECT_EQ(FromQString(dialog_->windowTitle()), "Electronic Reporting Options (W-2C - ACME)");
    EXPECT_EQ(FromQString(Child<QLabel>("pnOriginals").text()), "W-2Cs = 2");
    EXPECT_EQ(shell::Hint(Child<QLabel>("pnOriginals")), "Returns to report this session|");
    EXPECT_EQ(States().count(), 62);
    for (const char* group : {"gbSubmitterInformation", "gbContactInformation", "gbDriveInfo", "gbResub"})
        EXPECT_TRUE(Child<QGroupBox>(group).isVisible()) << group;
    shell::testing::ExpectWindowLooksRight(*dialog_, "SelectDriveW2c");
}

} // namespace
} // namespace formkit::select_drive_w2c_testing

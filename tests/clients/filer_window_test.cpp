// Tests of the filer edit window over a real year database with Client,
// CSID and ALEGROUP tables, driven as a person does: typing into the
// edits, leaving them with Tab, clicking OK, Apply and Cancel, Page Up and
// Page Down, every prompt scripted. They cover the three modes and what
// each stores (new filers and "add another", duplicates, the required
// fields, Apply and OK, a filer deleted meanwhile, the copy with its
// state-id rows and ALE members stored once and removed again by Cancel,
// also under an id that would break a statement built as text), the master
// password (asked once, refused, carried over to a copy), the page
// requests and the Corporate page's fill, and pictures of the window in
// each mode.
#include "clients/client_activation.h"
#include "clients/filer/filer_window.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace filer_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using platform::ui::ToQString;

// The capital S matters: one prompt case types "secret" and must be refused, so keep at least one
// capital letter here.
constexpr std::string_view kMasterPassword = "Secret";
constexpr int kSourceAleMembers = 40; // more than a new group may take

// Describes one Client row for SetUp to store. The password is kept readable here because its
// stored form depends on the id as well as on the password, so tests compute the expected text
// with ScrambledPassword.
struct FilerRow {
    std::string id;
    std::string name;
    std::string telephone;
    bool inactive = false;
    std::string password; // plain text; empty: none
};

// Each filer has a part to play: ACME is an ordinary active filer, OLD is inactive, LOCKED has a
// master password, and SRC is the copy source with several dependent rows. Tests rely on these
// traits, on the exact names and on the telephones, so a change here reaches many expectations.
const std::vector<FilerRow> kFilers = {
    {"ACME", "Acme Corp", "555-1234", false, ""},
    {"OLD", "Old Inc", "555-2222", true, ""},
    {"LOCKED", "Locked LLC", "555-3333", false, std::string(kMasterPassword)},
    {"SRC", "Source Co", "555-4444", false, ""},
};

// The window under test lives in the inherited window_, which MakeWindow fills. Tests that open
// several windows in a loop call window_.reset() before the next pass, and prompts are scripted
// before the action that raises them, because they come up inside that action.
class FilerWindowTest : public testing::FilerWindowFixture {
protected:
    void SetUp() override {
        FilerWindowFixture::SetUp();
        // The warning sound's path is expected to start with this folder. No such folder has to
        // exist, since PlaySound is replaced by a recorder.
        program_.ResourcesFolder = "/app/RESOURCES";
        StoreFilers(kFilers, [](zod::TZODTable& clients, const FilerRow& filer) {
            testing::WriteFiler(clients, filer.id, filer.name, filer.telephone);
            testing::WriteFilerFlags(clients, filer.inactive);
            // The sources get 64 ones so that the 64 zeros expected in a copy prove the field was
            // reset. With zeros here, a copy that simply took the value over would pass too.
            clients.FieldByName("LockedForms").SetAsString(std::string(64, '1'));
            if (!filer.password.empty())
                clients.FieldByName("Password").SetAsString(testing::ScrambledPassword(filer.id, filer.password));
        });
        // SRC has two state ids, so a copy has to carry more than one row. The single rows of
        // LOCKED and ACME also serve as bystanders: their counts must still be 1 after a copy from
        // SRC is cancelled.
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'NY', '111', TRUE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'CA', '222', FALSE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID) VALUES ('LOCKED', 'NJ', '333')");
        Exec("INSERT INTO CSID (ClientID, State, StateID) VALUES ('ACME', 'TX', '444')");
        // The digits come out nine long and repeat every ten members: member 37 gives 37 % 10 = 7
        // and so 123456770, the same as members 7, 17 and 27. Look members up by name or MFTE, not
        // by TIN.
        for (int member = 1; member <= kSourceAleMembers; ++member)
            Exec("INSERT INTO ALEGroup (ClientID, MFTE, Name1, TIN) VALUES ('SRC', " + std::to_string(member) +
                 ", 'Member " + std::to_string(member) + "', '1234567" + std::to_string(member % 10) + "0')");
        // ACME's own member shows whether rows meant for a copy land under an id already on file,
        // or whether a cancelled copy takes too much away: the count must stay 1.
        Exec("INSERT INTO ALEGroup (ClientID, MFTE, Name1, TIN) VALUES ('ACME', 5, 'Acme member', '999999999')");
        OpenFilerTables();
        MakeClientList();
    }

    // The window on the list's filer `selectedId` (empty: the list stays
    // where it is), in `mode`, not shown.
    TqlClient& MakeWindow(FilerWindowMode mode, std::string_view selectedId) {
        // The empty id is for the test that stands the list on a filer itself and then deletes
        // that filer's row, so that the list's position is out of date when the window opens.
        if (!selectedId.empty()) SelectFiler(selectedId);
        FilerWindowServices services = FilerServices();
        // The recorders capture this fixture and append to its vectors, which are not cleared
        // between passes of a loop. A test that opens several windows sees the calls of all of
        // them added up.
        services.ShowHelp = [this](int32_t context) { helpTopics_.push_back(context); };
        services.PlaySound = [this](std::string_view path) { sounds_.emplace_back(path); };
        return MakeFiler(mode, std::move(services));
    }
    // Visibility and focus checks need a window that is really on screen, so most tests come
    // through here. MakeWindow alone serves tests of what happens before the window is shown.
    TqlClient& Open(FilerWindowMode mode, std::string_view selectedId) {
        TqlClient& window = MakeWindow(mode, selectedId);
        testing::ShowActive(window);
        return window;
    }

    // Filters on the column ClientID, so it suits CSID and ALEGroup. The Client table keeps its
    // key in Id and has to be read with Rows or ClientValue.
    size_t CountRows(const std::string& tableName, const std::string& clientId) {
        return Rows(tableName, "ClientID", clientId, "ClientID").size();
    }
    // Reads the row the client list stands on. That is a different table object from
    // dm_->Client(), whose insert, edit and browse states the tests check, so the two can stand on
    // different filers.
    std::string ListId() { return activation_->Client().FieldByName("Id").AsString(); }

    std::vector<int32_t> helpTopics_;
    std::vector<std::string> sounds_;
};

// ---- New ------------------------------------------------------------------

TEST_F(FilerWindowTest, ANewFilerIsRecordedAndAnotherOneOffered) {
    struct Case {
        DialogResult addAnother;
        bool staysOpen;
    };
    // Each pass needs its own id because both share one database: NEW1 is on file after the first
    // pass and would bring up the duplicate question in the second.
    for (const Case& c : {Case{DialogResult::Yes, true}, Case{DialogResult::No, false}}) {
        SCOPED_TRACE(c.staysOpen ? "add another" : "no more");
        const std::string id = c.staysOpen ? "NEW1" : "NEW2";
        TqlClient& window = Open(FilerWindowMode::New, "ACME");
        EXPECT_EQ(FromQString(window.windowTitle()), "New Filer");
        EXPECT_EQ(shell::Hint(*window.Pages().imgMode), "Add mode|");
        // The main window's timer must be stopped while the filer window exists. It is checked
        // again at the end of the pass, after window_.reset() has destroyed the window and not
        // merely closed it.
        EXPECT_FALSE(mainWindow_.TimerRunning());
        FilerPages& pages = window.Pages();
        Type(*pages.edId, id);
        // Leaving the id edit is what triggers the check for a duplicate, so the id is finished
        // before the other fields are typed.
        Leave(*pages.edId);
        Type(*pages.edName1, "New Filer " + id);
        Type(*pages.edTelephoneForQuestions, "5551112222");
        EXPECT_FALSE(pages.bApply->isEnabled()); // Apply is Edit's
        // The question comes up inside the click on OK, so its answer has to be scripted first.
        ExpectBox(DialogType::Confirmation, "Client \"" + id + "\" has been recorded.\r\nDo you want to add another?",
                  DialogButtons::YesNo, c.addAnother);
        Click(*pages.bOK);
        EXPECT_EQ(ClientValue(id, "Name1"), "New Filer " + id);
        EXPECT_EQ(window.isVisible(), c.staysOpen);
        if (c.staysOpen) {
            // After Yes the same window goes on with a fresh record: a new insert is under way,
            // the id can be typed and the first page is in front. The id is checked in the edit
            // and in the record, since clearing one would not prove the other.
            EXPECT_EQ(dm_->Client().State(), platform::dsInsert);
            EXPECT_TRUE(pages.edId->isEnabled());
            EXPECT_TRUE(pages.edId->text().isEmpty());
            EXPECT_EQ(pages.pcClient->currentIndex(), static_cast<int>(FilerPage::General));
            EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), "");
            // Nothing typed yet: Cancel closes without asking.
            Click(*pages.bCancel);
            EXPECT_FALSE(window.isVisible());
        } else {
            // After No the list must have moved from ACME, where it stood at opening, to the filer
            // just stored.
            EXPECT_EQ(ListId(), id);
        }
        window_.reset();
        EXPECT_TRUE(mainWindow_.TimerRunning());
        // Verifying inside the loop ties a scripted answer that was never used to the case that
        // expected it.
        dialogs_.Verify();
    }
}

TEST_F(FilerWindowTest, ANewIdOnFileIsOfferedAsADuplicate) {
    struct Case {
        std::string id;
        std::string label;
        DialogResult answer;
    };
    // An inactive filer still counts as on file, but the prompt names it "INACTIVE Client". Both
    // kinds are tried with both answers, because the answer decides whether the window stays.
    const std::vector<Case> cases = {
        {"ACME", "Client", DialogResult::Yes},
        {"ACME", "Client", DialogResult::No},
        {"OLD", "INACTIVE Client", DialogResult::Yes},
        {"OLD", "INACTIVE Client", DialogResult::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + (c.answer == DialogResult::Yes ? " yes" : " no"));
        // The list stands on SRC, so the duplicate has to be found by looking up the typed id, not
        // by comparing it with the current row.
        TqlClient& window = Open(FilerWindowMode::New, "SRC");
        Type(*window.Pages().edId, c.id);
        // The prompt is expected when the id edit is left, long before OK, so nobody fills in a
        // whole form for an id that is taken.
        ExpectBox(DialogType::Information,
                  c.label + " \"" + c.id + "\" is already on file!\r\n\r\nDo you want to add another?",
                  DialogButtons::YesNo, c.answer);
        Leave(*window.Pages().edId);
        dialogs_.Verify();
        if (c.answer == DialogResult::Yes) {
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(dm_->Client().State(), platform::dsInsert);
            EXPECT_TRUE(window.Pages().edId->text().isEmpty());
            EXPECT_EQ(dm_->Client().FieldByName("Id").AsString(), "");
            // The focus must be back in the emptied id edit despite the Tab that left it, so that
            // another id can be typed straight away.
            EXPECT_EQ(window.focusWidget(), window.Pages().edId);
            Click(*window.Pages().bCancel);
            EXPECT_FALSE(window.isVisible());
        } else {
            EXPECT_FALSE(window.isVisible());
        }
        window_.reset();
        // Neither answer may store a second row under the id.
        EXPECT_EQ(Rows("Client", "Id", c.id, "Id").size(), 1U);
        // Rows filters on one column value, so the whole table is counted as active plus inactive:
        // 3 + 1 = 4, the size of kFilers. An extra row stored under a blank id would show up here.
        EXPECT_EQ(Rows("Client", "InActive", "False", "Id").size() + Rows("Client", "InActive", "True", "Id").size(),
                  kFilers.size());
    }
}

// ---- Required input ---------------------------------------------------------

TEST_F(FilerWindowTest, ARequiredFieldLeftBlankStopsTheSaveOnItsPage) {
    // Widgets exist only once a window is open, so the change and the field to be focused are
    // given as functions and looked up in each pass. The page is where the failed save must end
    // up, which need not be where it started.
    struct Case {
        const char* how;
        std::function<void(TqlClient&)> change;
        FilerPage page;
        std::function<QWidget*(FilerPages&)> field;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"name", [](TqlClient& w) { Retype(*w.Pages().edName1, ""); }, FilerPage::General,
         [](FilerPages& p) -> QWidget* { return p.edName1; }, "Filer's name line 1"},
        {"corporate name",
         [](TqlClient& w) {
             // Page Down leads from General to Corporate. The click lands 8 pixels from the left
             // edge at mid-height, where the box itself is drawn, since the centre of a wide check
             // box can lie outside the part that reacts. Ticking it is what makes the blank
             // corporate name an error: ACME has none in the other tests and still saves.
             QTest::keyClick(&w, Qt::Key_PageDown);
             QTest::mouseClick(w.Pages().cbCorporateApplies, Qt::LeftButton, {},
                               QPoint(8, w.Pages().cbCorporateApplies->height() / 2));
             // Moves away from the Corporate page before saving. Otherwise the page check below
             // would pass even if the failed save never turned to the page at fault.
             w.Pages().pcClient->setCurrentIndex(static_cast<int>(FilerPage::Contacts));
         },
         FilerPage::Corporate, [](FilerPages& p) -> QWidget* { return p.edCorporateName1; }, "Corporate name line 1"},
        {"telephone", [](TqlClient& w) { Retype(*w.Pages().edTelephoneForQuestions, ""); }, FilerPage::Contacts,
         [](FilerPages& p) -> QWidget* { return p.edTelephoneForQuestions; }, "Filer's Telephone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
        // The telephone edit sits on the Contacts page, which has to be in front before keys can
        // be typed into it. The other cases start on General, where the window opens.
        if (c.page == FilerPage::Contacts) window.ShowPage(FilerPage::Contacts);
        c.change(window);
        // Without a pending change the save would have nothing to check and the rest of the pass
        // would prove nothing, so the test stops here if the record is not being edited.
        ASSERT_EQ(dm_->Client().State(), platform::dsEdit);
        ExpectError("Field \"" + c.label + "\" requires input.");
        QTest::keyClick(&window, Qt::Key_F8);
        dialogs_.Verify();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Pages().pcClient->currentIndex(), static_cast<int>(c.page));
        EXPECT_EQ(window.focusWidget(), c.field(window.Pages()));
        // A refused save must keep the record in edit, so that the typed changes are still there
        // to be completed.
        EXPECT_EQ(dm_->Client().State(), platform::dsEdit);
        window_.reset();
        // The refused change is still pending, so the test drops it itself. The reads below then
        // show that nothing reached the table, and the next case starts from the stored row.
        dm_->Client().Cancel();
        EXPECT_EQ(ClientValue("ACME", "Name1"), "Acme Corp");
        EXPECT_EQ(ClientValue("ACME", "TelephoneForQuestions"), "555-1234");
        EXPECT_EQ(ClientValue("ACME", "CorporateApplies"), "False");
    }
}

// ---- Edit -------------------------------------------------------------------

TEST_F(FilerWindowTest, ApplyKeepsTheWindowOpenAndOkClosesIt) {
    struct Case {
        bool apply;
        std::string name;
    };
    // The two names differ so that the OK pass cannot succeed on what the Apply pass left in the
    // table.
    for (const Case& c : {Case{true, "Applied Name"}, Case{false, "Okayed Name"}}) {
        SCOPED_TRACE(c.name);
        TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
        FilerPages& pages = window.Pages();
        // Until something is changed the window only browses: the Cancel button reads "Close" and
        // OK is off. The Retype below starts the edit, and the caption, the mode hint and the
        // Apply button must follow it at once.
        EXPECT_EQ(FromQString(window.windowTitle()), "Edit Filer");
        EXPECT_EQ(FromQString(pages.bCancel->text()), "Close");
        EXPECT_EQ(shell::Hint(*pages.imgMode), "Browse mode|");
        EXPECT_FALSE(pages.bOK->isEnabled());
        EXPECT_FALSE(pages.edId->isEnabled());
        EXPECT_TRUE(pages.bPassword->isEnabled()); // Edit mode offers the master password
        Retype(*pages.edName1, c.name);
        EXPECT_EQ(FromQString(pages.bCancel->text()), "Cancel");
        EXPECT_EQ(shell::Hint(*pages.imgMode), "Edit mode|");
        EXPECT_TRUE(pages.bApply->isEnabled());
        Click(c.apply ? *pages.bApply : *pages.bOK);
        EXPECT_EQ(ClientValue("ACME", "Name1"), c.name);
        // Both buttons store the change and return the record to browse. They differ only in
        // StayOpen, which must be true after Apply and false after OK, and in whether the window
        // is still visible.
        EXPECT_EQ(window.StayOpen(), c.apply);
        EXPECT_EQ(window.isVisible(), c.apply);
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
        window_.reset();
    }
    EXPECT_EQ(passwordPrompts_, 0); // ACME has no master password
}

TEST_F(FilerWindowTest, CancelOfAnEditAsksBeforeDroppingTheChange) {
    for (const DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
        TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
        Retype(*window.Pages().edName1, "Dropped");
        ExpectCancelChanges(answer);
        Click(*window.Pages().bCancel);
        EXPECT_EQ(window.isVisible(), answer == DialogResult::No);
        // After No the window must still be there to be cancelled a second way. Two Escapes are
        // sent, and a window still open after them is closed outright, so the test does not depend
        // on which step ends it. A single Yes is scripted for all these steps, so the question may
        // come up just once.
        if (answer == DialogResult::No) {
            ExpectCancelChanges(DialogResult::Yes);
            QTest::keyClick(window.Pages().edName1, Qt::Key_Escape);
            QTest::keyClick(window.Pages().edName1, Qt::Key_Escape);
            if (window.isVisible()) window.close();
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(ClientValue("ACME", "Name1"), "Acme Corp");
        window_.reset();
        dialogs_.Verify();
    }
}

TEST_F(FilerWindowTest, AFilerDeletedMeanwhileClosesTheWindowAtTheNextTick) {
    // The list is placed on ACME before the row is deleted with a direct statement, so it keeps
    // pointing at a filer that no longer exists. The window then has to notice this by itself.
    ASSERT_TRUE(activation_->Client().FindKey(std::array{platform::Variant::FromString("ACME")}));
    Exec("DELETE FROM Client WHERE Id='ACME'");
    // The error comes up while the window is being made, so it is scripted before MakeWindow and
    // verified right after it.
    ExpectError("Client ID \"ACME\" no longer found.");
    TqlClient& window = MakeWindow(FilerWindowMode::Edit, "");
    dialogs_.Verify();
    // A window cannot end a modal loop that has not started, so it just notes the wish to close.
    // The busy cursor must be off again even on this early way out.
    EXPECT_TRUE(window.CloseRequested());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    window.TimerTick(); // not shown yet: the modal loop's first tick ends it
    testing::ShowActive(window);
    EXPECT_TRUE(window.isVisible());
    // The tick that came while the window was hidden must not have used up the request. This first
    // tick after showing carries it out, and the result is Rejected because nothing was stored.
    window.TimerTick();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// ---- Copy -------------------------------------------------------------------

TEST_F(FilerWindowTest, ACopyStoresItsRowsOnceUnderTheFirstUnusedId) {
    // The correction question is asked while the copy opens, so it is scripted before Open here
    // and in the other tests that copy.
    ExpectCorrectionQuestion(DialogResult::No);
    TqlClient& window = Open(FilerWindowMode::Copy, "SRC");
    FilerPages& pages = window.Pages();
    EXPECT_EQ(FromQString(window.windowTitle()), "Copy Filer (SRC)");
    EXPECT_EQ(shell::Hint(*pages.imgMode), "Copy filer SRC|");
    // The source's rows are read into memory at opening and wait there, because there is no id yet
    // to store them under. They go into the tables when an accepted id is left.
    EXPECT_EQ(window.CopiedRows().StateIds().size(), 2U);
    EXPECT_EQ(window.CopiedRows().AleMembers().size(), static_cast<size_t>(kSourceAleMembers));
    EXPECT_TRUE(pages.edId->text().isEmpty());
    EXPECT_EQ(window.focusWidget(), pages.edId);

    // An id on file is refused and emptied; nothing is stored under it.
    Type(*pages.edId, "ACME");
    ExpectError("Client ID \"ACME\" has already been assigned.");
    Leave(*pages.edId);
    dialogs_.Verify();
    EXPECT_TRUE(pages.edId->text().isEmpty());
    EXPECT_TRUE(pages.edId->isEnabled());
    // One row each is what ACME had from SetUp. The refused id must not have received any of the
    // copied rows, and the last check here shows that they are still held for the next id.
    EXPECT_EQ(CountRows("CSID", "ACME"), 1U);
    EXPECT_EQ(CountRows("ALEGroup", "ACME"), 1U);
    EXPECT_FALSE(window.CopiedRows().Empty());

    // An unused id takes every row, once.
    Type(*pages.edId, "COPY1");
    Leave(*pages.edId);
    // The id is locked once it is accepted, because the rows now stored carry it and a later
    // change would leave them under the old one.
    EXPECT_FALSE(pages.edId->isEnabled());
    EXPECT_TRUE(window.CopiedRows().Empty());
    // Leaves another edit after the rows are stored. If this stored them again, the lists below
    // would hold four state ids instead of two.
    Type(*pages.edNameControl, "SRCC");
    Leave(*pages.edNameControl);
    // Rows returns the values sorted by the column it reads, so the two lists do not line up: NY
    // goes with 111 and CA with 222, yet CA and 111 both come first.
    EXPECT_EQ(Rows("CSID", "ClientID", "COPY1", "State"), (std::vector<std::string>{"CA", "NY"}));
    EXPECT_EQ(Rows("CSID", "ClientID", "COPY1", "StateID"), (std::vector<std::string>{"111", "222"}));
    EXPECT_EQ(CountRows("ALEGroup", "COPY1"), static_cast<size_t>(kSourceAleMembers));
    // The filter is the member's name alone, so the source's row and the copy's row both match.
    // Two values of 37 mean that the member was copied once and kept its number.
    EXPECT_EQ(Rows("ALEGroup", "Name1", "Member 37", "MFTE"), (std::vector<std::string>{"37", "37"}));
    EXPECT_EQ(CountRows("CSID", "SRC"), 2U);
    // The 40 members go beyond what a new group may take, so the limit has to give way while they
    // are stored. It must not stay lifted afterwards.
    EXPECT_FALSE(dm_->ALEGroupUnlimited());

    // No question is scripted here: unlike a new filer, a saved copy does not offer to add
    // another.
    Click(*pages.bOK);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ClientValue("COPY1", "Name1"), "Source Co");
    EXPECT_EQ(ClientValue("COPY1", "SourceId"), "SRC");
    EXPECT_EQ(ClientValue("COPY1", "LockedForms"), std::string(64, '0'));
    EXPECT_EQ(ClientValue("COPY1", "CorrectedReturns"), "False");
    EXPECT_EQ(ListId(), "COPY1");
    // Counted again after OK, because the save must not write the members a second time.
    EXPECT_EQ(CountRows("ALEGroup", "COPY1"), static_cast<size_t>(kSourceAleMembers));
}

TEST_F(FilerWindowTest, ACorrectionAnswerMakesTheCopyACorrectionClient) {
    ExpectCorrectionQuestion(DialogResult::Yes);
    TqlClient& window = Open(FilerWindowMode::Copy, "ACME");
    // The answer is in the new record as soon as the window is open, before an id is typed or
    // anything is saved.
    EXPECT_TRUE(dm_->Client().FieldByName("CorrectedReturns").AsBoolean());
    EXPECT_EQ(dm_->Client().State(), platform::dsInsert);
    (void)window;
}

TEST_F(FilerWindowTest, CancellingACopyRemovesTheRowsStoredUnderItsId) {
    struct Case {
        std::string id;
    };
    // The second id closes the quote of a statement built as text and
    // makes its condition true for every row. The id edit's pattern keeps
    // such ids out; here it is lifted to show that the statements hold
    // anyway.
    for (const Case& c : {Case{"COPY2"}, Case{"'OR''='"}}) {
        SCOPED_TRACE(c.id);
        ExpectCorrectionQuestion(DialogResult::No);
        TqlClient& window = Open(FilerWindowMode::Copy, "SRC");
        FilerPages& pages = window.Pages();
        // In a condition built as text, ClientID='...' with this id in place of the dots would
        // read ClientID=''OR''='', which is true for each row. Passed as a value, it is just an
        // odd id that matches its own rows.
        pages.edId->setValidator(nullptr);
        Type(*pages.edId, c.id);
        Leave(*pages.edId);
        // The rows must really be there before the cancel, or the zero counts at the end would
        // prove nothing.
        ASSERT_EQ(CountRows("CSID", c.id), 2U);
        ASSERT_EQ(CountRows("ALEGroup", c.id), static_cast<size_t>(kSourceAleMembers));

        // Answering No keeps the window open and leaves the stored rows alone. They may go only
        // once the cancel is confirmed.
        ExpectCancelChanges(DialogResult::No);
        Click(*pages.bCancel);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(CountRows("CSID", c.id), 2U);

        ExpectCancelChanges(DialogResult::Yes);
        Click(*pages.bCancel);
        EXPECT_FALSE(window.isVisible());
        window_.reset();
        dialogs_.Verify();
        EXPECT_EQ(CountRows("CSID", c.id), 0U);
        EXPECT_EQ(CountRows("ALEGroup", c.id), 0U);
        // ClientValue gives no value when the filer has no row and an empty string when the field
        // is blank, so this proves that the record itself was never stored.
        EXPECT_FALSE(ClientValue(c.id, "Id").has_value());
        // Nobody else's rows went with them.
        EXPECT_EQ(CountRows("CSID", "SRC"), 2U);
        // LOCKED takes no part in this copy, so its row shows whether the removal reaches beyond
        // the source and the new id. SRC and ACME must keep their counts from SetUp as well.
        EXPECT_EQ(CountRows("CSID", "ACME"), 1U);
        EXPECT_EQ(CountRows("CSID", "LOCKED"), 1U);
        EXPECT_EQ(CountRows("ALEGroup", "SRC"), static_cast<size_t>(kSourceAleMembers));
        EXPECT_EQ(CountRows("ALEGroup", "ACME"), 1U);
    }
}

TEST_F(FilerWindowTest, ACopyWithoutAnIdClosesWithoutAsking) {
    ExpectCorrectionQuestion(DialogResult::No);
    TqlClient& window = Open(FilerWindowMode::Copy, "SRC");
    // No question about dropping changes is scripted. Without an id no rows have been stored, so
    // there is nothing to remove, and the open insert must simply be given up, leaving the table
    // in browse.
    Click(*window.Pages().bCancel);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
}

// The first id whose scrambled form of `password` holds a zero byte.
std::string IdThatCannotHold(std::string_view password) {
    // The scrambled text varies with the id, so some ids give a zero byte where others do not. Z1
    // to Z99999 are tried in turn, and an empty result means that none was found, which the caller
    // has to check.
    for (int n = 1; n < 100000; ++n) {
        const std::string id = "Z" + std::to_string(n);
        if (testing::ScrambledPassword(id, password).find('\0') != std::string::npos) return id;
    }
    return {};
}

TEST_F(FilerWindowTest, ACopyCarriesTheMasterPasswordUnderItsNewId) {
    const std::string unusable = IdThatCannotHold(kMasterPassword);
    ASSERT_FALSE(unusable.empty());
    struct Case {
        std::string id;
        bool protectedCopy;
    };
    // The order of the cases matters. sounds_ is not cleared between passes, so the silent case
    // has to come before the one that plays the warning.
    for (const Case& c : {Case{"COPYL", true}, Case{unusable, false}}) {
        SCOPED_TRACE(c.id);
        ExpectCorrectionQuestion(DialogResult::No);
        TqlClient& window = Open(FilerWindowMode::Copy, "LOCKED");
        // While the copy has no id, its password is held readable in the window and the record's
        // field stays blank. It cannot be scrambled before the id is known, and LOCKED's stored
        // text would not fit another id.
        EXPECT_EQ(window.CarriedPassword(), kMasterPassword);
        EXPECT_EQ(dm_->Client().FieldByName("Password").AsString(), "");
        Type(*window.Pages().edId, c.id);
        Leave(*window.Pages().edId);
        // Drops the tray messages of the opening and of the id, so that the ones checked below
        // come from OK.
        mainWindow_.ClearCalls();
        Click(*window.Pages().bOK);
        EXPECT_FALSE(window.isVisible());
        window_.reset();
        const std::optional<std::string> stored = ClientValue(c.id, "Password");
        ASSERT_TRUE(stored.has_value());
        if (c.protectedCopy) {
            // The expected text is scrambled with the new id. Taking over LOCKED's stored text
            // unchanged would fail here.
            EXPECT_EQ(*stored, testing::ScrambledPassword(c.id, kMasterPassword));
            EXPECT_TRUE(sounds_.empty());
        } else {
            EXPECT_EQ(*stored, "");
            // A password that cannot be stored does not stop the save: the copy is recorded
            // without one, and a tray warning and a sound report it. The message is compared
            // letter for letter, including the two blanks before "not".
            ASSERT_FALSE(mainWindow_.TrayMessages().empty());
            EXPECT_EQ(mainWindow_.TrayMessages().back(),
                      std::make_pair("Warning: Client ID \"" + c.id + "\" is  not protected",
                                     std::string("The source client's password could not be copied.")));
            EXPECT_EQ(sounds_, std::vector<std::string>{"/app/RESOURCES/ding.wav"});
        }
        EXPECT_EQ(ClientValue(c.id, "LockedForms"), std::string(64, '0'));
        EXPECT_EQ(CountRows("CSID", c.id), 1U);
    }
}

// ---- Master password --------------------------------------------------------

TEST_F(FilerWindowTest, AProtectedFilerAsksItsPasswordOnceBeforeTheFirstChange) {
    // An empty optional stands for a cancelled prompt, which differs from typing something wrong:
    // cancelling refuses the change silently, while a wrong password also brings up the "Access
    // denied!" box.
    struct Case {
        const char* how;
        std::optional<std::string> typed;
        bool authorized;
        bool deniedBox;
    };
    // Blanks around the password are ignored but its case counts. The authorized cases change the
    // stored name, and the refused ones that follow must leave it as they find it.
    const std::vector<Case> cases = {
        {"right", std::string(kMasterPassword), true, false},
        {"blanks around it", " " + std::string(kMasterPassword) + " ", true, false},
        {"wrong case", "secret", false, true},
        {"cancelled", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        passwordPrompts_ = 0;
        // Read anew in each pass because the authorized passes add to the name: "Locked LLC"
        // becomes "Locked LLCXY" and then "Locked LLCXYXY", which the two refused passes must
        // leave alone.
        const std::string before = ClientValue("LOCKED", "Name1").value_or("");
        TqlClient& window = Open(FilerWindowMode::Edit, "LOCKED");
        mainWindow_.ClearCalls();
        // The answer is queued before typing, because the prompt comes up at the first key that
        // would change the record, not when the window opens.
        passwordAnswers_.push_back(c.typed);
        if (c.deniedBox) ExpectError("Access denied!");
        Type(*window.Pages().edName1, "X");
        dialogs_.Verify();
        EXPECT_EQ(passwordPrompts_, 1);
        EXPECT_EQ(window.Authorized(), c.authorized);
        // The tray announces that authorization is needed while the prompt is up, and the empty
        // pair that follows takes the announcement back, whatever the answer was.
        const std::vector<std::pair<std::string, std::string>> tray = {
            {"Edit Request", "Requires authorization..."}, {"", ""}};
        // Compares the last two messages. With fewer than two, the whole list is compared instead,
        // so that a missing message fails the check rather than reaching before the start of the
        // vector.
        EXPECT_EQ(mainWindow_.TrayMessages().size() >= 2 ? std::vector(mainWindow_.TrayMessages().end() - 2,
                                                                        mainWindow_.TrayMessages().end())
                                                          : mainWindow_.TrayMessages(),
                  tray);
        if (c.authorized) {
            EXPECT_EQ(dm_->Client().State(), platform::dsEdit);
            // Apply ends the first edit, so typing Y starts a second one in the same window, which
            // must not ask again. A new window does ask again: the second pass also counts one
            // prompt although the first was authorized.
            Click(*window.Pages().bApply);
            Type(*window.Pages().edName1, "Y");
            Click(*window.Pages().bOK);
            EXPECT_EQ(passwordPrompts_, 1); // asked no more
            EXPECT_EQ(ClientValue("LOCKED", "Name1"), before + "XY");
        } else {
            // A refused change must leave no trace: the record stays in browse and the X is gone
            // from the edit. The window can therefore be closed without a question.
            EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
            EXPECT_EQ(FromQString(window.Pages().edName1->text()), before);
            EXPECT_EQ(ClientValue("LOCKED", "Name1"), before);
            window.close();
        }
        window_.reset();
    }
}

TEST_F(FilerWindowTest, AuthorizationFollowsTheModeAndThePassword) {
    MakeWindow(FilerWindowMode::Edit, "ACME");
    // Each of these calls settles the matter without a prompt, as the count at the end shows. In
    // Edit, false gives false for ACME and true gives true for ACME and LOCKED alike, but in New
    // even true gives false. The windows are never shown, since only the returned value matters.
    EXPECT_FALSE(window_->AuthorizeEdit(false)); // no master password
    EXPECT_TRUE(window_->AuthorizeEdit(true));
    window_.reset();
    MakeWindow(FilerWindowMode::New, "LOCKED");
    EXPECT_FALSE(window_->AuthorizeEdit(true)); // a new filer has none yet
    window_.reset();
    MakeWindow(FilerWindowMode::Edit, "LOCKED");
    EXPECT_TRUE(window_->AuthorizeEdit(true)); // given already
    EXPECT_EQ(passwordPrompts_, 0);
}

// ---- Pages ------------------------------------------------------------------

TEST_F(FilerWindowTest, OnlyTheFirstServablePageRequestIsServedAndCleared) {
    using shell::ClientPage;
    // The last member lists the requests that must still be set once the window is open. One that
    // was not served has to survive for a later opening.
    struct Case {
        const char* how;
        std::vector<ClientPage> set;
        int32_t activeForm;
        FilerPage page;
        std::function<QWidget*(FilerPages&)> focus;
        std::vector<ClientPage> left;
    };
    // The order of serving does not follow the order of setting: DGE is set before RTN, yet RTN is
    // served and DGE stays. Some requests also depend on the active form. ACAContact is passed
    // over at -1 but served at 3, and the 1098-T instructions are passed over at 0 but served at
    // 21. With nothing to serve, the window opens on General with the name focused.
    const std::vector<Case> cases = {
        {"two requests", {ClientPage::DGE, ClientPage::RTN}, 0, FilerPage::General,
         [](FilerPages& p) -> QWidget* { return p.edRTN; }, {ClientPage::DGE}},
        {"no form window", {ClientPage::ACAContact}, -1, FilerPage::General,
         [](FilerPages& p) -> QWidget* { return p.edName1; }, {ClientPage::ACAContact}},
        {"1098-T from another form", {ClientPage::Instructions1098T}, 0, FilerPage::General,
         [](FilerPages& p) -> QWidget* { return p.edName1; }, {ClientPage::Instructions1098T}},
        {"1098-T from its form", {ClientPage::Instructions1098T}, 21, FilerPage::Instructions1098T,
         [](FilerPages& p) -> QWidget* { return p.mm1098TInstructions; }, {}},
        {"contacts", {ClientPage::ACAContact, ClientPage::DGE}, 3, FilerPage::Contacts,
         [](FilerPages& p) -> QWidget* { return p.edACAFirstName; }, {ClientPage::DGE}},
        {"DGE", {ClientPage::DGE}, 3, FilerPage::DGE, [](FilerPages& p) -> QWidget* { return p.edDName1; }, {}},
        {"1098 setup", {ClientPage::Setup1098}, 17, FilerPage::Setup1098,
         [](FilerPages& p) -> QWidget* { return p.edT98TotalShares; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Starts from a clear set, because a request left over from the previous case could be
        // served in place of this one.
        requests_ = shell::ClientPageRequests();
        for (const ClientPage page : c.set) requests_.Set(page, true);
        activeForm_ = c.activeForm;
        TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
        EXPECT_EQ(window.Pages().pcClient->currentIndex(), static_cast<int>(c.page));
        // Some pages are normally hidden, so being the current page is not enough: the tab of the
        // served page has to be visible too.
        EXPECT_TRUE(window.Pages().pcClient->isTabVisible(static_cast<int>(c.page)));
        EXPECT_EQ(window.focusWidget(), c.focus(window.Pages()));
        EXPECT_EQ(window.Pages().lbName1Display->isVisible(), c.page != FilerPage::General);
        // Goes through all the flags, so that a request cleared by mistake shows up as well as one
        // wrongly left set.
        for (int32_t i = 0; i < shell::kClientPageCount; ++i) {
            const auto page = static_cast<ClientPage>(i);
            EXPECT_EQ(requests_.IsSet(page), std::find(c.left.begin(), c.left.end(), page) != c.left.end()) << i;
        }
        window_.reset();
    }
}

TEST_F(FilerWindowTest, TheCustomizeRequestsNameTheirForm) {
    // Both requests open the same page, and CustomizeFormCode tells which form it is for: empty
    // for MISC, "NEC" for the other. The set is not emptied between passes, so the second pass
    // also relies on the first request having been cleared when it was served.
    for (const auto& [request, code] : {std::pair{shell::ClientPage::CustomizeMISC, ""},
                                        std::pair{shell::ClientPage::CustomizeNEC, "NEC"}}) {
        requests_.Set(request, true);
        activeForm_ = 1;
        TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
        EXPECT_EQ(window.CustomizeFormCode(), code);
        EXPECT_EQ(window.Pages().pcClient->currentIndex(), static_cast<int>(FilerPage::Customize));
        window_.reset();
    }
}

TEST_F(FilerWindowTest, TheCorporatePageOfANewFilerFillsOnlyItsBlankFields) {
    struct Case {
        FilerWindowMode mode;
        std::string corporateName, corporateStreet, corporateCity;
    };
    // For a new filer the blank corporate name and street are filled from the General page, while
    // the city already there is kept instead of the typed "Albany". For an existing filer nothing
    // is filled.
    const std::vector<Case> cases = {
        {FilerWindowMode::New, "Fresh Filer", "1 Main St", "Kept City"},
        {FilerWindowMode::Edit, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == FilerWindowMode::New ? "new" : "edit");
        TqlClient& window = Open(c.mode, "ACME");
        FilerPages& pages = window.Pages();
        if (c.mode == FilerWindowMode::New) {
            Type(*pages.edId, "FRESH");
            Retype(*pages.edName1, "Fresh Filer");
            Type(*pages.edStreet1, "1 Main St");
            Type(*pages.edCity, "Albany");
            // Written straight into the record, so that the field is already filled before the
            // Corporate page is first shown.
            dm_->Client().FieldByName("CorporateCity").SetAsString("Kept City");
        } else {
            // Brings the existing filer into edit as well, with a street that could be taken over.
            // The empty corporate street expected below is then due to the mode, not to a record
            // that was merely being browsed.
            Type(*pages.edStreet1, "9 Side St");
        }
        // Moves the focus out of the edit typed in last, as Tab would, before the page is turned.
        pages.edName1->setFocus();
        QTest::keyClick(&window, Qt::Key_PageDown);
        EXPECT_EQ(pages.pcClient->currentIndex(), static_cast<int>(FilerPage::Corporate));
        zod::TZODTable& client = dm_->Client();
        EXPECT_EQ(client.FieldByName("CorporateName1").AsString(), c.corporateName);
        EXPECT_EQ(client.FieldByName("CorporateStreet1").AsString(), c.corporateStreet);
        EXPECT_EQ(client.FieldByName("CorporateCity").AsString(), c.corporateCity);
        // The edit must show what the record holds, so a fill that failed to reach the screen
        // would be noticed.
        EXPECT_EQ(FromQString(pages.edCorporateName1->text()), c.corporateName);
        window_.reset();
        // Neither pass saves, so the pending insert or edit is dropped here and the next window
        // starts on a table at rest.
        client.Cancel();
    }
}

TEST_F(FilerWindowTest, PageKeysAndButtonsCycleTheVisiblePages) {
    TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
    QTabWidget& pages = *window.Pages().pcClient;
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(pages.currentIndex(), static_cast<int>(FilerPage::Setup1098)); // hidden pages skipped
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(pages.currentIndex(), static_cast<int>(FilerPage::General));
    // The buttons must take the same path as the keys: Next goes from General to Corporate, the
    // first Prior goes back to General, and the second passes the front and comes round to the
    // last visible page.
    Click(*window.Pages().bNextPage);
    EXPECT_EQ(pages.currentIndex(), static_cast<int>(FilerPage::Corporate));
    Click(*window.Pages().bPriorPage);
    Click(*window.Pages().bPriorPage);
    EXPECT_EQ(pages.currentIndex(), static_cast<int>(FilerPage::Setup1098));
    // The recorder starts out empty, so comparing the whole list also shows that help was asked
    // for exactly once.
    Click(*window.Pages().bHelp);
    EXPECT_EQ(helpTopics_, std::vector<int32_t>{1450});
}

TEST_F(FilerWindowTest, TheActiveClientCannotBeMadeInactive) {
    // What counts is the id in the window's record, not the filer the list stands on: editing ACME
    // locks the check box, while copying ACME leaves it free.
    program_.ActiveClientID = "ACME";
    struct Case {
        FilerWindowMode mode;
        std::string id;
        bool enabled;
    };
    // A copy starts with an empty id, which is not the active client's.
    const std::vector<Case> cases = {
        {FilerWindowMode::Edit, "ACME", false},
        {FilerWindowMode::Edit, "SRC", true},
        {FilerWindowMode::Copy, "ACME", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.mode == FilerWindowMode::Copy) ExpectCorrectionQuestion(DialogResult::No);
        TqlClient& window = Open(c.mode, c.id);
        EXPECT_EQ(window.Pages().cbInActive->isEnabled(), c.enabled);
        // No question about changes is scripted, so these untouched windows, the copy included,
        // have to close without asking.
        window.close();
        dialogs_.Verify();
        window_.reset();
    }
}

// ---- The management window's actions -------------------------------------------

TEST_F(FilerWindowTest, TheManagementWindowsActionsRunTheWindowAndReadTheListAgain) {
    // Only this test creates and opens the table of active users, as it is the only one that runs
    // the filer window from the management window.
    datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
    dm_->ActiveUsers().Open();
    platform::settings::SettingsStore store(folder_.File("settings.cfg"));
    // Services given as {} are left empty, so the actions run here have to manage without them.
    // The user name is fixed to keep the test independent of who is logged on. Designated
    // initializers must follow the order in which the members are declared, so a new service has
    // to be inserted at its own place.
    LocateClientServices services{.DataModule = *dm_,
                                  .Program = program_,
                                  .MainWindow = mainWindow_,
                                  .Dialogs = dialogs_,
                                  .Settings = store,
                                  .FormWindowCount = [] { return 0; },
                                  .ShowFormsMenu = {},
                                  .OpenFormCommand = {},
                                  .ShowHelp = {},
                                  .LogonUserName = [] { return std::string("CLERK"); },
                                  .PageRequests = nullptr,
                                  .ActiveFormIndex = {},
                                  .PlaySound = {}};
    TqlLocateClient locate(std::move(services));
    locate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&locate));
    // The management window has its own client list, separate from the fixture's activation_. The
    // filer to edit is therefore chosen here, and SelectFiler and ListId are not used.
    ASSERT_TRUE(locate.Activation().Client().FindKey(std::array{platform::Variant::FromString("ACME")}));

    // Edit: the window opens on the list's filer; OK saves and closes.
    std::string caption;
    // Set up before the action is triggered, because the action runs the window modally and does
    // not return until it is closed. For the same reason the captured caption outlives its use.
    qytest::AnswerNextModal([&caption](QWidget* modal) {
        auto* window = dynamic_cast<TqlClient*>(modal);
        if (window == nullptr) {
            // An unexpected modal window is reported and then closed. If it were left open,
            // trigger() would never return and the test would hang.
            ADD_FAILURE() << "not the filer window";
            modal->close();
            return;
        }
        caption = FromQString(window->windowTitle());
        Retype(*window->Pages().edName1, "Acme Edited");
        QTest::mouseClick(window->Pages().bOK, Qt::LeftButton);
    });
    locate.findChild<QAction*>(QStringLiteral("acEdit"))->trigger();
    EXPECT_EQ(caption, "Edit Filer");
    EXPECT_EQ(ClientValue("ACME", "Name1"), "Acme Edited");
    // Once the action has returned, the table must be at rest again for the next one.
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);

    // New: a new filer, then no other; the list stands on it afterwards.
    qytest::AnswerNextModal([](QWidget* modal) {
        // A wrong window is merely closed here, and the failure then shows in the checks below, as
        // NEWX will not be on file.
        auto* window = dynamic_cast<TqlClient*>(modal);
        if (window == nullptr) {
            modal->close();
            return;
        }
        Type(*window->Pages().edId, "NEWX");
        Leave(*window->Pages().edId);
        Type(*window->Pages().edName1, "Newx Ltd");
        Type(*window->Pages().edTelephoneForQuestions, "5550000000");
        QTest::mouseClick(window->Pages().bOK, Qt::LeftButton);
    });
    // The question about another filer comes up inside the OK click of the prepared answer, so it
    // has to be scripted before the action starts.
    ExpectBox(DialogType::Confirmation, "Client \"NEWX\" has been recorded.\r\nDo you want to add another?",
              DialogButtons::YesNo, DialogResult::No);
    locate.findChild<QAction*>(QStringLiteral("acNew"))->trigger();
    EXPECT_EQ(ClientValue("NEWX", "Name1"), "Newx Ltd");
    // The list was standing on ACME, so finding NEWX here shows that it was read again and moved
    // to the new row.
    EXPECT_EQ(locate.Activation().Client().FieldByName("Id").AsString(), "NEWX");
    // The busy cursor and the timer belong to the main window, and both must be back to normal
    // once the modal run is over.
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_TRUE(mainWindow_.TimerRunning());
}

// ---- Pictures -----------------------------------------------------------------

TEST_F(FilerWindowTest, PicturesOfTheThreeModes) {
    Open(FilerWindowMode::New, "ACME");
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_New");
    window_.reset();
    // The new window leaves its insert pending when it is destroyed without a Cancel click, so the
    // insert is dropped before the next window uses the same table. The untouched Edit window
    // below needs no such step.
    dm_->Client().Cancel();
    Open(FilerWindowMode::Edit, "ACME");
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_Edit");
    window_.reset();
    ExpectCorrectionQuestion(DialogResult::No);
    Open(FilerWindowMode::Copy, "SRC");
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_Copy");
}

} // namespace
} // namespace filer_window_test
} // namespace clients

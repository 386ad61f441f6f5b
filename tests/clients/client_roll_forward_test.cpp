// Tests of the client roll-forward over a real current-year database and a
// prior-year file made by the tests, the options dialog answered as a
// person answers it: which prior-year filers come along under which
// options (a table), what a rolled filer keeps and loses (columns, notes,
// LockedForms, the 34 passwords with security off), a group of 35 ALE
// members, a client already on file refused before anything of it is
// copied, a client whose post fails leaving no state ids or members behind
// (a table of failures), a missing or damaged prior year (the message,
// nothing written), Cancel in the progress window, Cancel in the dialog,
// the list that has nothing left to offer, and the prior-year count the
// client management window asks at its first show.
#include "clients/roll_forward/client_roll_forward.h"

#include "clients/roll_forward/roll_client_dialog.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/client_password_columns.h"
#include "datamodel/data_module.h"
#include "engine/access/engine_error.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/clients/prior_year_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace client_roll_forward_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using Strings = std::vector<std::string>;
using testing::PriorFiler;

constexpr std::string_view kOpenFailed =
    "Failed to open prior year client information.\r\n"
    "See the \"Locate Prior Year Database\" selection on the \"Help\" menu.";

// What the test saw of the dialog when it showed.
struct DialogView {
    bool shown = false;
    std::string caption;
    Strings items;
    std::string records;
    bool timerRunning = true;
};

class ClientRollForwardTest : public testing::PriorYearFixture {
protected:
    void TearDown() override {
        // A dialog left open by a failed test would hold the next one.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        PriorYearFixture::TearDown();
    }

    // Answers the options dialog once it shows: `act` (clicks and keys of
    // a person), then Begin (or Cancel). A dialog that Begin does not close
    // fails the test and is cancelled.
    void AnswerDialog(std::function<void(TqlRollClientDlg&)> act = {}, bool begin = true) {
        qytest::AnswerNextModal([this, act = std::move(act), begin](QWidget* modal) {
            auto* dialog = dynamic_cast<TqlRollClientDlg*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "another modal window";
                modal->close();
                return;
            }
            view_.shown = true;
            view_.caption = FromQString(dialog->windowTitle());
            view_.records = FromQString(dialog->RecordsValue().text());
            view_.timerRunning = mainWindow_.TimerRunning();
            for (int i = 0; i < dialog->SpecificClient().count(); ++i)
                view_.items.push_back(FromQString(dialog->SpecificClient().itemText(i)));
            if (act) act(*dialog);
            QTest::mouseClick(begin ? &dialog->BeginButton() : &dialog->CancelButton(), Qt::LeftButton);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
    }

    // Clicks a check box the way a person does, on its indicator.
    static void Click(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2)); }

    // Empties the current year's filer tables between the cases of a table.
    void EmptyCurrentYear() {
        for (const char* table : {"Client", "CSID", "ALEGroup"}) Exec(std::string("DELETE FROM ") + table);
        for (zod::TZODTable* table : {&dm_->Client(), &dm_->Csid(), &dm_->ALEGroup()})
            if (table->Active()) table->Refresh();
    }

    // The run's state after its end: nothing of it left switched.
    void ExpectPutBack() {
        EXPECT_TRUE(mainWindow_.TimerRunning()) << "the message timer runs again";
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the prior year is disconnected";
        EXPECT_FALSE(dm_->RollForwardTable().Active());
        EXPECT_FALSE(dm_->RollForwardTable1().Active());
        EXPECT_FALSE(dm_->RollForwardTable2().Active());
        EXPECT_FALSE(dm_->ALEGroupUnlimited()) << "the member limit is back";
        EXPECT_TRUE(static_cast<bool>(dm_->Client().OnPostError)) << "Client's post-error handler is back";
        EXPECT_TRUE(static_cast<bool>(dm_->Csid().OnPostError)) << "CSID's post-error handler is back";
        EXPECT_FALSE(progress_.isVisible());
        EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    }

    // The warnings of the log, without what showing it added after them
    // (an empty line, then the end line).
    Strings WarningLines() const {
        Strings lines;
        for (const std::string& line : warningLog_->Lines()) {
            if (line.empty()) break;
            lines.push_back(line);
        }
        return lines;
    }

    DialogView view_;
};

// ---- Which filers come along.

struct OptionsCase {
    const char* name;
    std::function<void(TqlRollClientDlg&)> act;
    Strings rolled;
};

TEST_F(ClientRollForwardTest, OptionsDecideWhichPriorYearFilersComeAlong) {
    CreatePriorYear({
        {.Id = "PLAIN", .Name = "Plain Filer"},
        {.Id = "OLD", .Name = "Older Year", .TaxYear = "2022"},
        {.Id = "LATER", .Name = "Later Year", .TaxYear = "2024"},
        {.Id = "IDLE", .Name = "Inactive Filer", .Inactive = true},
        {.Id = "GONE", .Name = "Terminated Filer", .Terminated = true},
        {.Id = "FINAL", .Name = "Final Return", .FinalReturn = true},
        {.Id = "CORR", .Name = "Corrections Only", .Corrected = true},
    });
    const OptionsCase cases[] = {
        {"the defaults", {}, {"CORR", "IDLE", "PLAIN"}},
        {"every exclusion off",
         [](TqlRollClientDlg& d) {
             Click(d.ExcludeTerminated());
             Click(d.ExcludeFinalReturn());
             Click(d.ExcludeTaxReportPrior());
         },
         {"CORR", "FINAL", "GONE", "IDLE", "LATER", "OLD", "PLAIN"}},
        {"inactive and corrected excluded too",
         [](TqlRollClientDlg& d) {
             Click(d.ExcludeInactive());
             Click(d.ExcludeCorrectedReturns());
         },
         {"PLAIN"}},
        {"one client typed by its Id",
         [](TqlRollClientDlg& d) { QTest::keyClicks(&d.SpecificClient(), QStringLiteral("idle")); },
         {"IDLE"}},
        {"one client that the options exclude",
         [](TqlRollClientDlg& d) { QTest::keyClicks(&d.SpecificClient(), QStringLiteral("OLD")); },
         {}},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyCurrentYear();
        view_ = {};
        AnswerDialog(c.act);
        const int rolled = static_cast<int>(c.rolled.size());
        ExpectImportComplete(rolled, 7 - rolled);
        RunClientRollForward(RollServices());
        EXPECT_EQ(CurrentIds(), c.rolled);
        EXPECT_TRUE(WarningLines().empty()) << "exclusions are silent";
        EXPECT_FALSE(warningLog_->isVisible());
        ExpectPutBack();
    }
    EXPECT_EQ(view_.caption, "Roll Forward 2023 Clients (Filers)");
    EXPECT_EQ(view_.records, "7");
    EXPECT_FALSE(view_.timerRunning) << "the message timer is stopped while the dialog shows";
    EXPECT_EQ(view_.items, (Strings{"", "CORR     : CORRECTIONS ONLY", "FINAL    : FINAL RETURN",
                                    "GONE     : TERMINATED FILER", "IDLE     : INACTIVE FILER",
                                    "LATER    : LATER YEAR", "OLD      : OLDER YEAR", "PLAIN    : PLAIN FILER"}));
}

// ---- What a rolled filer keeps and loses.

std::string LockedAll() { return std::string(64, '1'); }

PriorFiler SecuredFiler() {
    PriorFiler filer{.Id = "SAFE", .Name = "Secured Filer"};
    filer.Columns = {{"Street1", "12 Main Street"},
                     {"City", "Springfield"},
                     {"TIN", "123456789"},
                     {"Notes", "Called about the 1099-NEC."},
                     {"LockedForms", LockedAll()}};
    for (const std::string_view column : datamodel::kClientPasswordColumns)
        filer.Columns[std::string(column)] = "secret-" + std::string(column);
    filer.AcquisitionDate = platform::EncodeDate(2023, 3, 15);
    return filer;
}

struct CarryCase {
    const char* name;
    std::function<void(TqlRollClientDlg&)> act;
    bool notesKept;
    bool passwordsKept;
};

TEST_F(ClientRollForwardTest, RolledFilerKeepsItsColumnsAndLosesWhatMustNotCarryOver) {
    CreatePriorYear({SecuredFiler()});
    const CarryCase cases[] = {
        {"the defaults", {}, true, true},
        {"notes erased, security off",
         [](TqlRollClientDlg& d) {
             Click(d.DoNotCopyNotes());
             Click(d.MaintainSecurity());
         },
         false, false},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyCurrentYear();
        AnswerDialog(c.act);
        ExpectImportComplete(1, 0);
        RunClientRollForward(RollServices());
        EXPECT_EQ(ClientValue("SAFE", "Name1"), "Secured Filer");
        EXPECT_EQ(ClientValue("SAFE", "Street1"), "12 Main Street");
        EXPECT_EQ(ClientValue("SAFE", "City"), "Springfield");
        EXPECT_EQ(ClientValue("SAFE", "TIN"), "123456789");
        EXPECT_EQ(ClientValue("SAFE", "TaxYear"), "2024");
        EXPECT_EQ(ClientValue("SAFE", "LockedForms"), std::string(64, '0'));
        EXPECT_EQ(ClientValue("SAFE", "T98AcqDate"), "") << "the acquisition date never comes along";
        EXPECT_EQ(ClientValue("SAFE", "Notes"), c.notesKept ? "Called about the 1099-NEC." : "");
        for (const std::string_view column : datamodel::kClientPasswordColumns) {
            SCOPED_TRACE(std::string(column));
            EXPECT_EQ(ClientValue("SAFE", column), c.passwordsKept ? "secret-" + std::string(column) : "");
        }
    }
}

TEST_F(ClientRollForwardTest, StateIdsAndAllThirtyFiveMembersComeAlong) {
    CreatePriorYear({
        {.Id = "BIG", .Name = "Large Employer", .StateIds = {{"NY", "NY-1"}, {"CA", "CA-2"}}, .Members = 35},
        {.Id = "SMALL", .Name = "Small Employer", .StateIds = {{"TX", "TX-3"}}, .Members = 1},
    });
    // As while another client is active: the shared tables show its rows.
    dm_->FilterCSIDByClient("OTHER");
    dm_->FilterALEGroupByClient("OTHER");
    AnswerDialog();
    ExpectImportComplete(2, 0);
    RunClientRollForward(RollServices());

    EXPECT_EQ(StateIdsOf("BIG"), (Strings{"CA=CA-2", "NY=NY-1"}));
    EXPECT_EQ(StateIdsOf("SMALL"), (Strings{"TX=TX-3"}));
    const Strings members = MembersOf("BIG");
    ASSERT_EQ(members.size(), 35u) << "the 30-member limit is off while copying";
    EXPECT_EQ(members.front(), "BIG member 01");
    EXPECT_EQ(members.back(), "BIG member 35");
    EXPECT_EQ(MembersOf("SMALL"), (Strings{"SMALL member 01"}));
    ExpectPutBack();
}

// ---- Refusals.

// A client already on file is refused before anything is copied: the
// current year keeps its own state ids and gets none of the prior year's.
TEST_F(ClientRollForwardTest, ClientAlreadyOnFileIsRefusedBeforeAnythingIsCopied) {
    CreatePriorYear({
        {.Id = "DUP", .Name = "Prior Name", .StateIds = {{"NY", "NY-PRIOR"}, {"CA", "CA-PRIOR"}}, .Members = 2},
        {.Id = "LOW", .Name = "Lower Case On File", .StateIds = {{"NJ", "NJ-PRIOR"}}},
        {.Id = "NEW", .Name = "New Filer", .StateIds = {{"OH", "OH-1"}}},
    });
    StoreCurrentFilers({
        {.Id = "DUP", .Name = "Current Name", .StateIds = {{"NY", "NY-CURRENT"}}},
        {.Id = "low", .Name = "Same Client"},
    });

    // A log left from before is emptied first.
    warningLog_->AddWarning("Client ID \"OLD\" is already on file");
    AnswerDialog();
    ExpectImportComplete(1, 2);
    RunClientRollForward(RollServices());

    EXPECT_EQ(view_.items, (Strings{"", "NEW      : NEW FILER"})) << "clients on file are not offered";
    EXPECT_EQ(CurrentIds(), (Strings{"DUP", "NEW", "low"}));
    EXPECT_EQ(StateIdsOf("DUP"), (Strings{"NY=NY-CURRENT"}));
    EXPECT_EQ(MembersOf("DUP"), Strings{});
    EXPECT_EQ(ClientValue("DUP", "Name1"), "Current Name");
    EXPECT_EQ(StateIdsOf("LOW"), Strings{});
    EXPECT_EQ(StateIdsOf("NEW"), (Strings{"OH=OH-1"}));
    EXPECT_EQ(WarningLines(), (Strings{"Client ID \"DUP\" is already on file", "Client ID \"LOW\" is already on file"}));
    EXPECT_EQ(warningLog_->Caption(), "Roll Forward Warning Log");
    EXPECT_TRUE(warningLog_->isVisible()) << "the log shows when it has lines";
    ExpectPutBack();
}

struct FailureCase {
    const char* name;
    std::function<void()> fail;
    std::string warning;
};

// A client whose post fails after its state ids were written leaves
// nothing behind: no orphan state ids or members, and the run goes on.
TEST_F(ClientRollForwardTest, FailedClientPostLeavesNoStateIdsOrMembersBehind) {
    CreatePriorYear({
        {.Id = "BAD", .Name = "Failing Filer", .StateIds = {{"NY", "NY-9"}, {"PA", "PA-9"}}, .Members = 3},
        {.Id = "GOOD", .Name = "Good Filer", .StateIds = {{"NY", "NY-1"}}, .Members = 2},
    });
    const FailureCase cases[] = {
        {"another failure", [] { throw platform::Exception("The disk is full"); },
         "Failed to Roll Client ID BAD: The disk is full"},
        {"an engine error", [] { throw zod::EZODEngineError(zod::eecAddFailed, ""); },
         "BAD: " + zod::EZODEngineError(zod::eecAddFailed, "").Message()},
        {"a duplicate key", [] { throw zod::EZODEngineError(zod::eecPrepareFailed, "Key violation"); },
         "Client ID \"BAD\" is already on file"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyCurrentYear();
        dm_->Client().BeforePost = [&c](platform::TDataSet& row) {
            if (row.FieldByName("Id").AsString() == "BAD") c.fail();
        };
        AnswerDialog();
        ExpectImportComplete(1, 1);
        RunClientRollForward(RollServices());
        dm_->Client().BeforePost = nullptr;

        EXPECT_EQ(CurrentIds(), (Strings{"GOOD"}));
        EXPECT_EQ(OrphanRows(), Strings{}) << "the client's state ids went with it";
        EXPECT_EQ(StateIdsOf("GOOD"), (Strings{"NY=NY-1"}));
        EXPECT_EQ(MembersOf("GOOD"), (Strings{"GOOD member 01", "GOOD member 02"}));
        EXPECT_EQ(WarningLines(), Strings{c.warning});
        ExpectPutBack();
        warningLog_->ClearAndClose();
    }
}

// ---- The prior year cannot be read.

class BrokenPriorYearTest : public ClientRollForwardTest {
protected:
    // A prior-year file of `bytes`.
    void WriteFile(const std::string& bytes) {
        std::ofstream out(program_.PriorYearDatabaseFile, std::ios::binary);
        out << bytes;
    }
    // A prior year with the Client table alone.
    void CreateClientsOnly() {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(testing::kPriorWriterName));
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.Password = std::string(datamodel::kPriorYearPassword);
        prior.MultiUser = true;
        prior.SilentMode = true;
        prior.CreateDatabase();
        prior.Open();
        datamodel::CreateClientTable(testing::kPriorWriterName);
        prior.Close();
    }
    // A prior year under another password.
    void CreateForeign() {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(testing::kPriorWriterName));
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.Password = "ANOTHERPASS1";
        prior.CreateDatabase();
    }
};

TEST_F(BrokenPriorYearTest, PriorYearThatCannotBeOpenedEndsWithTheMessageAndNothingWritten) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"no file named", [this] { program_.PriorYearDatabaseFile.clear(); }},
        {"a damaged file", [this] { WriteFile(std::string(4096, '\x5A')); }},
        {"another password", [this] { CreateForeign(); }},
        {"no state id table", [this] { CreateClientsOnly(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PriorYearDatabaseFile = folder_.File(std::string("prior-") + c.name + ".zod");
        c.make();
        // Should the dialog show after all, it is cancelled (and the test
        // fails on the missing message).
        bool dialogShown = false;
        QTimer guard;
        guard.setInterval(0);
        QObject::connect(&guard, &QTimer::timeout, [&dialogShown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        guard.start();
        ExpectErrorBox(kOpenFailed);
        EXPECT_THROW(RunClientRollForward(RollServices()), platform::EAbort);
        guard.stop();
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(CurrentIds(), Strings{});
        EXPECT_EQ(OrphanRows(), Strings{});
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_TRUE(static_cast<bool>(dm_->Client().OnPostError));
        EXPECT_EQ(CountPriorYearClients(*dm_), 0);
    }
}

// ---- Ending a run early.

TEST_F(ClientRollForwardTest, CancelInTheProgressWindowStopsAfterTheCurrentClient) {
    CreatePriorYear({
        {.Id = "FIRST", .Name = "First Filer", .StateIds = {{"NY", "NY-1"}}, .Members = 1},
        {.Id = "SECOND", .Name = "Second Filer", .StateIds = {{"NY", "NY-2"}}},
        {.Id = "THIRD", .Name = "Third Filer"},
    });
    // Cancel is clicked while the first client is copied; the run looks at
    // it before the next one.
    const auto afterPost = dm_->Client().AfterPost;
    bool clicked = false;
    std::string caption, workingOn;
    int32_t total = 0;
    bool busy = false;
    dm_->Client().AfterPost = [&](platform::TDataSet& row) {
        if (afterPost) afterPost(row);
        if (clicked) return;
        clicked = true;
        caption = FromQString(progress_.windowTitle());
        workingOn = progress_.WorkingOn();
        total = progress_.TotalParts();
        busy = mainWindow_.BusyCursor();
        QTimer::singleShot(0, &progress_, [this] { QTest::mouseClick(&progress_.CancelButton(), Qt::LeftButton); });
    };
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    AnswerDialog();
    RunClientRollForward(RollServices());
    dm_->Client().AfterPost = afterPost;

    EXPECT_TRUE(clicked);
    EXPECT_EQ(caption, "Importing 2023 Client (Filer) Information");
    EXPECT_EQ(workingOn, "First Filer");
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(busy) << "the busy cursor shows while the clients are copied";
    EXPECT_EQ(CurrentIds(), (Strings{"FIRST"})) << "what was posted stays";
    EXPECT_EQ(StateIdsOf("FIRST"), (Strings{"NY=NY-1"}));
    EXPECT_EQ(MembersOf("FIRST"), (Strings{"FIRST member 01"}));
    EXPECT_EQ(progress_.ImportedCount(), 1);
    EXPECT_FALSE(warningLog_->isVisible());
    ExpectPutBack();
}

TEST_F(ClientRollForwardTest, CancelInTheDialogEndsTheRunWithNothingWritten) {
    CreatePriorYear({{.Id = "ONE", .Name = "One Filer", .StateIds = {{"NY", "NY-1"}}}});
    AnswerDialog({}, false);
    RunClientRollForward(RollServices());
    EXPECT_TRUE(view_.shown);
    EXPECT_EQ(CurrentIds(), Strings{});
    EXPECT_EQ(OrphanRows(), Strings{});
    ExpectPutBack();
    EXPECT_FALSE(warningLog_->isVisible());
}

// Every prior-year client is already on file: opening the combo's list is
// refused, and a run of all clients refuses each one.
TEST_F(ClientRollForwardTest, ListWithEveryClientAssignedRefusesToOpen) {
    CreatePriorYear({{.Id = "A", .Name = "Filer A"}, {.Id = "B", .Name = "Filer B"}});
    StoreCurrentFilers({{.Id = "A", .Name = "Filer A"}, {.Id = "B", .Name = "Filer B"}});
    bool popupShown = true;
    QWidget* focusAfter = nullptr;
    dialogs_.ExpectMessageBox("All prior year Client IDs have been assigned.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    AnswerDialog(
        [&](TqlRollClientDlg& d) {
            d.SpecificClient().setFocus();
            QTest::keyClick(&d.SpecificClient(), Qt::Key_F4);
            popupShown = d.SpecificClient().view()->isVisible();
            focusAfter = QApplication::focusWidget();
            if (focusAfter == nullptr) focusAfter = d.focusWidget();
            EXPECT_EQ(focusAfter, &d.CancelButton());
        },
        false);
    RunClientRollForward(RollServices());
    EXPECT_FALSE(popupShown);
    EXPECT_EQ(view_.items, Strings{""});
    EXPECT_EQ(mainWindow_.TrayMessages().front(), (std::pair<std::string, std::string>{"", ""}))
        << "opening the list hides the tray message";
    ExpectPutBack();
}

// ---- The count the client management window asks.

TEST_F(ClientRollForwardTest, PriorYearClientCountForTheFirstShow) {
    EXPECT_EQ(CountPriorYearClients(*dm_), 0) << "no prior-year file";
    CreatePriorYear({{.Id = "A", .Name = "Filer A"}, {.Id = "B", .Name = "Filer B"}, {.Id = "C", .Name = "Filer C"}});
    EXPECT_EQ(CountPriorYearClients(*dm_), 3);
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
    EXPECT_FALSE(dm_->RollForwardTable().Active());
}

} // namespace
} // namespace client_roll_forward_test
} // namespace clients

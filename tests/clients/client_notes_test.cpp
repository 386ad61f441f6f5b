// Tests of the clients' notes over a real year database: the client
// management window's "Notes..." action (saved at once, the filer shown
// bold and the action reading "See Notes..." once it has a note) and the
// filer window's notes button (left to the window's OK or Cancel). The
// notes editor is the real one, typed into and answered as a person does;
// each case checks the stored note and the record's note before and after.
#include "clients/client_activation.h"
#include "clients/filer/filer_window.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "shell/memo_editor_window.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/clients/modal_script.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace client_notes_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// BETA's starting note. The filer window cases use it as the stored text before each change and as
// the expected text wherever a change is dropped.
constexpr std::string_view kBetaNote = "Call before filing.";

struct FilerRow {
    std::string id;
    std::string name;
    std::string notes;
};

// One filer without a note and one with, so that both wordings of the action and both fonts are on
// show before any test changes anything.
const std::vector<FilerRow> kFilers = {
    {"ACME", "Acme Corp", ""},
    {"BETA", "Beta Co", std::string(kBetaNote)},
};

// What a person does in the notes editor.
enum class InEditor {
    TypeThenOk,      // types `text` at the end, OK
    EraseThenOk,     // empties the note, OK
    OkUnchanged,     // OK without a change
    CancelUnchanged, // Cancel without a change: nothing is asked
    // Needs the confirmation queued beforehand, which ExpectEditor does for this value alone.
    TypeThenCancel,  // types `text`, Cancel, Yes to "Okay to cancel?"
};

// Drives both windows against one database. ExpectEditor queues the answers for the editor, a
// window action then opens it, and StoredNote reads back what reached the table.
class ClientNotesTest : public testing::FilerWindowFixture {
protected:
    // The base goes first because it supplies the folder and the data module used below. The
    // active users table has to be created before its data set can be opened.
    void SetUp() override {
        FilerWindowFixture::SetUp();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.cfg"));
        OpenFilerTables();
        dm_->ActiveUsers().Open();
    }
    // Windows go first, since both were given the settings store and it must outlive them. The
    // base comes last because the windows work on its data module.
    void TearDown() override {
        window_.reset();
        locate_.reset();
        activation_.reset();
        script_.Verify();
        store_.reset();
        FilerWindowFixture::TearDown();
    }

    // Stores kFilers; the data module's Client sees them.
    void AddFilers() {
        StoreFilers(kFilers, [](zod::TZODTable& clients, const FilerRow& filer) {
            testing::WriteFiler(clients, filer.id, filer.name);
            testing::WriteFilerFlags(clients, false);
            // Set only for a filer that has a note, so ACME keeps whatever the two writers above
            // left in the field.
            if (!filer.notes.empty()) clients.FieldByName("Notes").SetAsString(filer.notes);
        });
        dm_->Client().Refresh();
    }

    // The client management window, shown.
    TqlLocateClient& OpenLocate() {
        // Built by hand rather than from a shared helper. The settings store and the screen probe
        // are passed from the fixture's own members, so they have to stay alive as long as this
        // window does.
        locate_ = std::make_unique<TqlLocateClient>(LocateClientServices{
            .DataModule = *dm_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Dialogs = dialogs_,
            .Settings = *store_,
            .FormWindowCount = [] { return 0; },
            .ShowFormsMenu = {},
            .OpenFormCommand = {},
            .ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); },
            .LogonUserName = [] { return std::string("CLERK"); },
            .PageRequests = nullptr,
            .ActiveFormIndex = {},
            .PlaySound = {},
            .Screen = &screen_,
        });
        locate_->show();
        // Mouse clicks and cell rectangles depend on a window that is really on screen and laid
        // out, so the tests wait here before touching the grid.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(locate_.get()));
        return *locate_;
    }

    // The filer window in Edit mode on `id`, shown.
    TqlClient& OpenFiler(std::string_view id) {
        // The filer is selected in the client list before the window is made, because MakeFiler is
        // given only a mode and services, not an id.
        MakeClientList();
        SelectFiler(id);
        // Starts from the base fixture's services and replaces only what these tests need: the
        // help recorder, the settings store and the screen probe. The struct is moved into
        // MakeFiler, so it must not be used afterwards.
        FilerWindowServices services = FilerServices();
        services.PageRequests = nullptr;
        services.ActiveFormIndex = {};
        services.ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); };
        services.Settings = store_.get();
        services.Screen = &screen_;
        testing::ShowActive(MakeFiler(FilerWindowMode::Edit, std::move(services)));
        return *window_;
    }

    // The notes editor will show captioned `caption`; the person does `what`
    // there. `picture` names a picture of it; `help` clicks Help first.
    void ExpectEditor(std::string caption, InEditor what, std::string text = {}, std::string picture = {},
                      bool help = false) {
        // Queued ahead of the editor because the question comes up while the script is still
        // clicking Cancel. CancelUnchanged queues no answer, which is how the tests state that an
        // untouched note is closed without asking.
        if (what == InEditor::TypeThenCancel)
            dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                      platform::ui::DialogIcon::Question, DialogResult::Yes);
        // Captures by copy, since the parameters are gone by the time the editor is shown and this
        // runs.
        script_.Expect<shell::TMemodg>("notes editor " + caption, [=](shell::TMemodg& editor) {
            EXPECT_EQ(FromQString(editor.windowTitle()), caption);
            if (!picture.empty()) shell::testing::ExpectWindowLooksRight(editor, picture);
            // Help has to be clicked before the answer below, which closes the editor.
            if (help) QTest::mouseClick(&editor.HelpButton(), Qt::LeftButton);
            QWidget& memo = editor.Memo();
            switch (what) {
            case InEditor::TypeThenOk:
            case InEditor::TypeThenCancel:
                // Ctrl+End puts the cursor after the existing text so that typing appends. "Send
                // the W-9." with " Twice." typed becomes "Send the W-9. Twice."; from another
                // cursor position the expected notes would not match.
                QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(&memo, ToQString(text));
                QTest::mouseClick(what == InEditor::TypeThenOk ? &editor.OkButton() : &editor.CancelButton(),
                                  Qt::LeftButton);
                break;
            case InEditor::EraseThenOk:
                QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(&memo, Qt::Key_Delete);
                QTest::mouseClick(&editor.OkButton(), Qt::LeftButton);
                break;
            case InEditor::OkUnchanged:
                QTest::mouseClick(&editor.OkButton(), Qt::LeftButton);
                break;
            case InEditor::CancelUnchanged:
                QTest::mouseClick(&editor.CancelButton(), Qt::LeftButton);
                break;
            }
        });
    }

    // The stored note of the Client row `id`, read anew.
    std::string StoredNote(std::string_view id) { return ClientValue(std::string(id), "Notes").value_or("<no row>"); }

    // The management window's grid.
    QTableView& Grid() { return *locate_->findChild<QTableView*>(QStringLiteral("Grid")); }
    // Finds a filer by the trimmed text of column 0. If none matches, the test is marked failed
    // but goes on with row 0, so later failures in the same test may only be a consequence.
    int GridRow(std::string_view id) {
        QAbstractItemModel& model = *Grid().model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (FromQString(model.index(row, 0).data().toString().trimmed()) == id) return row;
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    void ClickRow(std::string_view id) {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid itself.
        const QRect cell = Grid().visualRect(Grid().model()->index(GridRow(id), 0));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    bool ShownBold(std::string_view id) {
        // A model that supplies no font for the cell gives a default QFont here, which is not
        // bold, so an unmarked row reads as false.
        return Grid().model()->index(GridRow(id), 0).data(Qt::FontRole).value<QFont>().bold();
    }
    // Found by object name, so renaming the action in the window breaks these tests at run time
    // rather than at compile time.
    QAction& NotesAction() { return *locate_->findChild<QAction*>(QStringLiteral("acNotes")); }

    // Declared ahead of locate_, as is the screen probe: members are destroyed in reverse order,
    // so the window goes before the things it was given.
    std::unique_ptr<platform::settings::SettingsStore> store_;
    platform::ui::FixedScreenProbe screen_;
    std::unique_ptr<TqlLocateClient> locate_;
    testing::ModalScript script_;
    // Topics requested through ShowHelp by either window, in the order they were asked for.
    std::vector<int32_t> helpTopics_;
};

// ---- Client management ------------------------------------------------------

TEST_F(ClientNotesTest, ManagementNotesAreSavedAtOnceAndMarkTheFiler) {
    AddFilers();
    OpenLocate();
    struct Step {
        const char* how;
        std::string id;
        std::string caption; // the editor's
        InEditor what;
        std::string text;
        std::string before;
        std::string after;
        std::string picture;
    };
    // The steps form a chain, each `before` being the `after` of the same filer's previous step.
    // ACME goes from empty to "Send the W-9.", keeps it through two cancels, then gains " Twice.";
    // BETA keeps its note, then loses it. Reordering or removing a step means adjusting its
    // neighbours.
    const std::vector<Step> steps = {
        {"a first note", "ACME", "Acme Corp", InEditor::TypeThenOk, "Send the W-9.", "", "Send the W-9.", ""},
        {"looked at only", "ACME", "Acme Corp", InEditor::CancelUnchanged, "", "Send the W-9.", "Send the W-9.", ""},
        {"typed, then cancelled", "ACME", "Acme Corp", InEditor::TypeThenCancel, " Twice.", "Send the W-9.",
         "Send the W-9.", ""},
        {"added to", "ACME", "Acme Corp", InEditor::TypeThenOk, " Twice.", "Send the W-9.", "Send the W-9. Twice.", ""},
        {"OK without a change", "BETA", "Beta Co", InEditor::OkUnchanged, "", std::string(kBetaNote),
         std::string(kBetaNote), "TMemodg_ClientNotes"},
        {"erased", "BETA", "Beta Co", InEditor::EraseThenOk, "", std::string(kBetaNote), "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        // The action works on the current row, so the filer is picked first, and the caption and
        // enabled state below are then that filer's.
        ClickRow(step.id);
        // Stops the test rather than going on, because the remaining expectations of a step mean
        // nothing if the chain is already broken.
        ASSERT_EQ(StoredNote(step.id), step.before);
        EXPECT_TRUE(NotesAction().isEnabled());
        EXPECT_EQ(FromQString(NotesAction().text()), step.before.empty() ? "Notes..." : "See Notes...");
        EXPECT_EQ(ShownBold(step.id), !step.before.empty());
        ExpectEditor(step.caption, step.what, step.text, step.picture);
        NotesAction().trigger();
        script_.Verify();
        dialogs_.Verify();
        EXPECT_EQ(StoredNote(step.id), step.after);
        // Back in browse state whether the editor was answered with OK or Cancel, so no
        // half-finished edit is carried to the next row.
        EXPECT_EQ(locate_->Activation().Client().State(), platform::dsBrowse);
        EXPECT_EQ(FromQString(NotesAction().text()), step.after.empty() ? "Notes..." : "See Notes...");
        EXPECT_EQ(ShownBold(step.id), !step.after.empty());
    }
    // The other filer kept its own note.
    EXPECT_EQ(StoredNote("ACME"), "Send the W-9. Twice.");
}

// AddFilers is left out on purpose: with an empty list there is no current filer whose note could
// be opened.
TEST_F(ClientNotesTest, ManagementNotesNeedAFilerInTheList) {
    OpenLocate();
    EXPECT_FALSE(NotesAction().isEnabled());
    EXPECT_EQ(FromQString(NotesAction().text()), "Notes...");
    NotesAction().trigger(); // a disabled action does nothing
    EXPECT_EQ(script_.Shown(), 0);
}

// ---- Filer window -------------------------------------------------------------

TEST_F(ClientNotesTest, FilerWindowNotesAreSavedWithTheFiler) {
    AddFilers();
    struct Case {
        const char* how;
        // Puts the record into edit state before the editor opens, to show that cancelling the
        // editor drops the note alone and not the edit already under way.
        bool nameChangedFirst;
        InEditor what;
        std::string recordAfter; // the record's note after the editor closed
        platform::TDataSetState stateAfter;
        bool okTheWindow; // else Cancel
        std::string storedAfter;
    };
    // The leading space matters: appended to BETA's note it gives "Call before filing. Then
    // e-file.", the text expected wherever the editor is answered with OK.
    const std::string typed = " Then e-file.";
    const std::string changed = std::string(kBetaNote) + typed;
    // The two editor cancels differ only in the state they must leave. Started from browse, the
    // record returns to browse; started with a changed name, it stays in edit so that the window's
    // OK can still save the name.
    const std::vector<Case> cases = {
        {"OK, then the window's OK", false, InEditor::TypeThenOk, changed, platform::dsEdit, true, changed},
        {"OK, then the window's Cancel", false, InEditor::TypeThenOk, changed, platform::dsEdit, false,
         std::string(kBetaNote)},
        {"cancelled in the editor", false, InEditor::TypeThenCancel, std::string(kBetaNote), platform::dsBrowse, false,
         std::string(kBetaNote)},
        {"cancelled in the editor during a change", true, InEditor::TypeThenCancel, std::string(kBetaNote),
         platform::dsEdit, true, std::string(kBetaNote)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TqlClient& window = OpenFiler("BETA");
        EXPECT_TRUE(window.Pages().bNotes->isEnabled());
        if (c.nameChangedFirst) {
            QLineEdit& name = *window.Pages().edName1;
            name.setFocus();
            // End moves the cursor behind "Beta Co", so the typed X makes "Beta CoX", the caption
            // the editor must then carry although the name has not been saved.
            QTest::keyClick(&name, Qt::Key_End);
            QTest::keyClicks(&name, QStringLiteral("X"));
        }
        // The caption is the name as it stands in the record.
        ExpectEditor(c.nameChangedFirst ? "Beta CoX" : "Beta Co", c.what, typed);
        QTest::mouseClick(window.Pages().bNotes, Qt::LeftButton);
        script_.Verify();
        dialogs_.Verify();
        // The note stays in the record for the window to save.
        EXPECT_EQ(dm_->Client().FieldByName("Notes").AsString(), c.recordAfter);
        EXPECT_EQ(dm_->Client().State(), c.stateAfter);
        // Read from the stored row, unlike the record's note checked above. In the OK cases the
        // two differ at this point, which proves that nothing was written before the window was
        // answered.
        EXPECT_EQ(StoredNote("BETA"), kBetaNote);
        if (c.okTheWindow) {
            QTest::mouseClick(window.Pages().bOK, Qt::LeftButton);
        } else {
            // The window asks about losing changes only when the record is in edit. After the
            // cancel from browse state nothing is pending, so no question is queued.
            if (c.stateAfter == platform::dsEdit)
                ExpectCancelChanges();
            QTest::mouseClick(window.Pages().bCancel, Qt::LeftButton);
        }
        dialogs_.Verify();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(StoredNote("BETA"), c.storedAfter);
        window_.reset();
        // The next case starts from BETA's own note and name.
        zod::TZODTable& client = dm_->Client();
        // Both fields need restoring, since the first case stores the longer note and the last one
        // stores the name "Beta CoX". The window is already gone, so this edit does not pass
        // through its controls.
        client.Edit();
        client.FieldByName("Notes").SetAsString(std::string(kBetaNote));
        client.FieldByName("Name1").SetAsString("Beta Co");
        client.Post();
    }
}

TEST_F(ClientNotesTest, FilerWindowNotesOfAReadOnlyTableAreShownReadOnlyWithHelp) {
    AddFilers();
    zod::TZODTable& client = dm_->Client();
    // The table is closed around the change because the read-only setting is applied when it is
    // opened.
    client.Close();
    client.SetReadOnly(true);
    client.Open();
    TqlClient& window = OpenFiler("ACME");
    // The editor marks the read-only state in its caption, after the filer's name. The last
    // argument makes the script click Help before it answers OK.
    ExpectEditor("Acme Corp (Read Only)", InEditor::OkUnchanged, {}, {}, true);
    QTest::mouseClick(window.Pages().bNotes, Qt::LeftButton);
    script_.Verify();
    // Compares the whole list, so a second help request would fail as surely as a wrong topic.
    EXPECT_EQ(helpTopics_, std::vector<int32_t>{137});
    EXPECT_EQ(client.State(), platform::dsBrowse);
    // The window is destroyed before its table is closed beneath it; the table is then reopened
    // writable, as the fixture first had it.
    window_.reset();
    client.Close();
    client.SetReadOnly(false);
    client.Open();
}

} // namespace
} // namespace client_notes_test
} // namespace clients

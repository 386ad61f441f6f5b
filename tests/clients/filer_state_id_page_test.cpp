// Tests of the State ID page of the filer edit window over a real year
// database (Client, CSID and the state list), driven as a person does: the
// page opened by its tab or a form window's request, states typed or
// picked from the list, the state ID typed, "Save" and "Delete" clicked,
// the Delete key pressed in the grid, every prompt scripted. They cover
// what Save and Delete store (a new row, an edited row, the id fixed and
// freed in New mode, the filer's master password, the confirmation
// preference, failed posts), what choosing a state or a grid row loads,
// the Iowa BEN field, the tray hints, the "Tax" label and a picture of the
// page.
#include "clients/client_activation.h"
#include "clients/filer/filer_state_id_combo.h"
#include "clients/filer/filer_state_id_grid.h"
#include "clients/filer/filer_state_id_hints.h"
#include "clients/filer/filer_state_id_page.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/string_resources.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace clients {
namespace filer_state_id_page_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using platform::ui::ToQString;

// The capital letter matters: the password test types the same word in lower case and expects it
// to be refused.
constexpr std::string_view kMasterPassword = "Secret";

// One stored state row: client, state, number, taxable.
using CsidRow = std::tuple<std::string, std::string, std::string, bool>;

// A filer to store in SetUp. The password is kept readable here and is scrambled under the filer's
// own id when the row is written, so the same text under another id would be stored differently.
struct FilerRow {
    std::string id;
    std::string name;
    std::string password; // plain text; empty: none
};

// ACME has one state row and is also the selected filer when New mode is tested. SRC has two rows,
// one taxable and one not. LOCKED is the one filer with a password, so windows on the other two
// ask for none.
const std::vector<FilerRow> kFilers = {
    {"ACME", "Acme Corp", ""},
    {"SRC", "Source Co", ""},
    {"LOCKED", "Locked LLC", std::string(kMasterPassword)},
};

// Adds the state list and four seeded CSID rows to the filer window fixture. Tests compare two
// views after each action: GridRows for what the page shows and StoredRows for what the database
// holds. Retype and Click hide the base fixture's helpers of the same names, so calls in these
// tests use the versions below.
class FilerStateIdPageTest : public testing::FilerWindowFixture {
protected:
    // The order matters. The base creates the database and the filer tables, then come the states,
    // the filers and their CSID rows, and last the open tables and the list. SelectFiler looks its
    // filer up in that list, so the filers must be stored before a test calls Open.
    void SetUp() override {
        FilerWindowFixture::SetUp();
        datamodel::CreateStatesTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& states = dm_->States();
        states.Open();
        for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates) {
            states.Append();
            states.FieldByName("Id").SetAsString(std::string(row.Id));
            states.FieldByName("Name").SetAsString(std::string(row.Name));
            states.Post();
        }
        // Posting leaves the cursor on the last appended state, so it is put back on the first.
        // The table stays open for the window.
        states.First();
        // A filer with an empty password leaves the column unset instead of storing a scrambled
        // empty text.
        StoreFilers(kFilers, [](zod::TZODTable& clients, const FilerRow& filer) {
            testing::WriteFiler(clients, filer.id, filer.name);
            if (!filer.password.empty())
                clients.FieldByName("Password").SetAsString(testing::ScrambledPassword(filer.id, filer.password));
        });
        // These four inserts must agree with kSrcNY, kSrcCA, kLockedNJ and kAcmeTX, on which the
        // expected rows are built. NY goes in before CA on purpose useful to the grid tests: they
        // expect CA first, which insertion order would not give.
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'NY', '111', TRUE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'CA', '222', FALSE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('LOCKED', 'NJ', '333', FALSE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('ACME', 'TX', '444', TRUE)");
        OpenFilerTables();
        MakeClientList();
    }

    // The window in `mode` on the list's filer `selectedId`, shown and
    // active.
    TqlClient& Open(FilerWindowMode mode, std::string_view selectedId) {
        // The list has to stand on the filer before the window is made, because the window takes
        // its filer from the list's current record. New mode goes the same way, with some existing
        // filer selected.
        SelectFiler(selectedId);
        testing::ShowActive(MakeFiler(mode, FilerServices()));
        return *window_;
    }

    // Valid only after Open, and only until window_ is reset. Tests that open several windows must
    // fetch the page again for each one.
    FilerStateIdPage& Page() { return window_->StateIdPage(); }

    // Clicks the page's tab, as a person opens it.
    void ClickStateIdTab() {
        QTabBar* bar = window_->Pages().pcClient->tabBar();
        // The click goes to the middle of the tab's rectangle and the pending events are run, so
        // the page's entry work is done before the index is checked. A failed ASSERT here leaves
        // only this helper, not the calling test.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(FilerPage::StateID)).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(window_->Pages().pcClient->currentIndex(), static_cast<int>(FilerPage::StateID));
    }

    // Types `text` over the text of `widget` (focused first).
    static void Retype(QWidget& widget, std::string_view text) {
        // Select all and Backspace empty the widget before the typing, so an empty text works as a
        // plain clear. The characters arrive as separate key events, so the widget's own input
        // rules apply, for example capitals in the state box.
        widget.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&widget, Qt::Key_Backspace);
        QTest::keyClicks(&widget, ToQString(text));
    }
    // Types the state into the "State" box and leaves it with Tab (for
    // the state ID edit, which comes next).
    void ChooseState(std::string_view state) {
        // Leaving the box is the step that counts. Typing alone does not enable Save; the Tab
        // does, and it also loads a stored row. For SRC, "CA" followed by Tab puts 222 in the
        // state ID edit.
        Retype(Page().StateBox(), state);
        QTest::keyClick(&Page().StateBox(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Unlike the base fixture's Click, this one runs the pending events afterwards, so focus and
    // button states have settled when the test reads them. Any prompt the click raises must be
    // scripted beforehand.
    static void Click(QPushButton& button) {
        ASSERT_TRUE(button.isEnabled()) << FromQString(button.text());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The Space key flips whatever the box holds, so a caller that needs a certain value has to
    // know or compare the current one first.
    static void Toggle(QCheckBox& box) {
        box.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&box, Qt::Key_Space);
    }
    // Selects the grid's row of `state` with the mouse.
    void ClickRow(std::string_view state) {
        // The row is looked up by the code in column 1, as its position changes when rows are
        // added or deleted. A state without a row is reported as a failure and nothing is clicked.
        FilerStateIdGrid& grid = Page().Grid();
        QAbstractItemModel& model = *grid.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (FromQString(model.index(row, 1).data().toString()) != state) continue;
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(row, 1)).center());
            return;
        }
        ADD_FAILURE() << "no row of " << state;
    }

    // The grid as shown: per row the "Tax" mark, "ST", "Name", "State ID".
    std::vector<std::string> GridRows() {
        // Each row becomes one line of text: the taxable NY row with number 111 reads "x NY New
        // York 111". The rows are not sorted here, so comparisons also check the order the grid
        // shows.
        QAbstractItemModel& model = *Page().Grid().model();
        std::vector<std::string> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            // The tax column carries a check mark and not a text, so it is read through the
            // check-state role.
            const bool taxed = model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
            rows.push_back(std::string(taxed ? "x " : "- ") + FromQString(model.index(row, 1).data().toString()) +
                           " " + FromQString(model.index(row, 2).data().toString()) + " " +
                           FromQString(model.index(row, 3).data().toString()));
        }
        return rows;
    }

    // Every stored CSID row, read anew, sorted.
    std::vector<CsidRow> StoredRows() {
        // A table component of its own is used instead of the data module's Csid, so reading does
        // not move the cursor or change the state of the table the page works on.
        zod::TZODTable& table = Table("CSID");
        table.Open();
        std::vector<CsidRow> rows;
        // An unset StateIndicator counts as not taxable. The rows that the failed-post test
        // inserts for another user leave the column out, and are therefore expected with false.
        for (table.First(); !table.Eof(); table.Next())
            rows.emplace_back(table.FieldByName("ClientID").AsString(), table.FieldByName("State").AsString(),
                              table.FieldByName("StateID").AsString(),
                              !table.FieldByName("StateIndicator").IsNull() &&
                                  table.FieldByName("StateIndicator").AsBoolean());
        table.Close();
        // Tuples sort by client, then state, number and mark. The seeded rows come out as ACME TX,
        // LOCKED NJ, SRC CA, SRC NY.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Brings an expected list into the order StoredRows returns, so a test may build it in
    // whatever order is convenient.
    std::vector<CsidRow> RowsWith(std::vector<CsidRow> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // All four columns must match for a row to be removed. With a wrong number or mark the list
    // comes back unchanged, and the comparison that follows fails.
    static std::vector<CsidRow> Without(std::vector<CsidRow> rows, const CsidRow& gone) {
        rows.erase(std::remove(rows.begin(), rows.end(), gone), rows.end());
        return rows;
    }

    // The text must match exactly, including the line break: for CA it is "Okay to delete", a new
    // line, then "CA?". Call it before the click or key that deletes.
    void ExpectDeleteQuestion(std::string_view state, DialogResult answer) {
        ExpectBox(DialogType::Confirmation, "Okay to delete\r\n" + std::string(state) + "?", DialogButtons::YesNo,
                  answer);
    }
    // Closes a window whose filer is being made or edited, dropping the
    // changes.
    void CancelWindow() {
        // The question is scripted first because it is asked while the click on Cancel is still
        // being handled.
        ExpectCancelChanges();
        Click(*window_->Pages().bCancel);
        ASSERT_FALSE(window_->isVisible());
    }

    static const CsidRow kSrcNY;
    static const CsidRow kSrcCA;
    static const CsidRow kLockedNJ;
    static const CsidRow kAcmeTX;
    // Returns a new sorted list on each call, so a test can add to it or remove from it without
    // affecting others.
    static std::vector<CsidRow> Seeded() {
        std::vector<CsidRow> rows = {kSrcNY, kSrcCA, kLockedNJ, kAcmeTX};
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

const CsidRow FilerStateIdPageTest::kSrcNY{"SRC", "NY", "111", true};
const CsidRow FilerStateIdPageTest::kSrcCA{"SRC", "CA", "222", false};
const CsidRow FilerStateIdPageTest::kLockedNJ{"LOCKED", "NJ", "333", false};
const CsidRow FilerStateIdPageTest::kAcmeTX{"ACME", "TX", "444", true};

// ---- The page ------------------------------------------------------------------

TEST_F(FilerStateIdPageTest, EnteringThePageShowsTheFilersRowsAndEmptiesTheEntry) {
    // Save and the BEN field are checked before the tab is clicked, which shows that they start
    // out disabled and are not merely switched off by entering the page.
    TqlClient& window = Open(FilerWindowMode::Edit, "SRC");
    FilerStateIdPage& page = Page();
    EXPECT_FALSE(page.SaveButton().isEnabled());
    EXPECT_FALSE(page.BenEdit().isEnabled());
    EXPECT_FALSE(page.BenLabel().isEnabled());
    // Left with something typed; the page starts afresh when it is entered
    // again.
    page.StateIdEdit().setText(QStringLiteral("OLD"));
    // The text and the mark are set directly, without focus or keys, so that only the entry to the
    // page can account for their being cleared.
    page.TaxBox().setChecked(true);
    ClickStateIdTab();
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"- CA California 222", "x NY New York 111"}));
    EXPECT_TRUE(page.StateIdEdit().text().isEmpty());
    EXPECT_FALSE(page.TaxBox().isChecked());
    EXPECT_TRUE(page.DeleteButton().isEnabled());
    EXPECT_FALSE(page.SaveButton().isEnabled());
    EXPECT_EQ(shell::Hint(page.DeleteButton()), "(with confirmation)|");
    EXPECT_EQ(window.Pages().pcClient->currentWidget(), window.Pages().pages[static_cast<int>(FilerPage::StateID)]);

    // A row stored by another user shows on the next visit.
    Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'OH', '555', TRUE)");
    // Page Down leaves the page and Page Up returns to it, which runs the entry a second time. The
    // OH row was stored behind the window's back, so it appears only if entering reads the rows
    // again.
    QTest::keyClick(&window, Qt::Key_PageDown);
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"- CA California 222", "x NY New York 111", "x OH Ohio 555"}));
}

TEST_F(FilerStateIdPageTest, AFormWindowsRequestOpensThePageOnTheStateBox) {
    // Both the request and the active form index must be set before Open, since the window acts on
    // them while it opens. The fixture's default index is -1.
    requests_.Set(shell::ClientPage::StateID, true);
    activeForm_ = 0;
    TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
    EXPECT_EQ(window.Pages().pcClient->currentIndex(), static_cast<int>(FilerPage::StateID));
    EXPECT_EQ(window.focusWidget(), &Page().StateBox());
    // Serving the request also clears it, so the same request does not send the next window to
    // this page.
    EXPECT_FALSE(requests_.IsSet(shell::ClientPage::StateID));
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"x TX Texas 444"}));
}

TEST_F(FilerStateIdPageTest, TheStateListShowsCodesAndNamesAndAPickedStateIsTheText) {
    Open(FilerWindowMode::Edit, "SRC");
    ClickStateIdTab();
    FilerStateIdCombo& box = Page().StateBox();
    // The box offers the whole built-in list that SetUp stored, with 13 rows visible at a time. A
    // code that is not in the list gives an empty name and no error.
    EXPECT_EQ(box.count(), static_cast<int>(datamodel::kBuiltInStateCount));
    EXPECT_EQ(box.maxVisibleItems(), 13);
    EXPECT_EQ(box.StateName("NY"), "New York");
    EXPECT_EQ(box.StateName("ZZ"), "");
    // Letters typed become capitals; a third character is refused.
    Retype(box, "nyc");
    EXPECT_EQ(box.Text(), "NY");

    Retype(box, "CA");
    ASSERT_EQ(Page().SaveButton().isEnabled(), false); // not left yet
    box.showPopup();
    QAbstractItemView& list = *box.view();
    ASSERT_TRUE(list.isVisible());
    // The open list shows both columns.
    EXPECT_EQ(list.model()->columnCount(), 2);
    // The row of NY is searched for, as its place in the list is not assumed. If it is missing, -1
    // remains and the next ASSERT ends the test before the index is used.
    int ny = -1;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        if (list.model()->index(row, 0).data().toString() == QStringLiteral("NY")) ny = row;
    ASSERT_GE(ny, 0);
    EXPECT_EQ(list.model()->index(ny, 1).data().toString(), QStringLiteral("New York"));
    EXPECT_FALSE(Page().SaveButton().isEnabled());
    // Making the row current and pressing Return is a pick by keyboard. It replaces the typed CA
    // with NY, and here it is the closing of the list, not a Tab, that enables Save.
    list.setCurrentIndex(list.model()->index(ny, 0));
    QTest::keyClick(&list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(box.Text(), "NY");
    // Closing the list updates the buttons: a state and a client id.
    EXPECT_TRUE(Page().SaveButton().isEnabled());
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(FilerStateIdPageTest, SaveInNewModeFixesTheIdAndDeletingTheLastRowFreesIt) {
    TqlClient& window = Open(FilerWindowMode::New, "ACME");
    FilerPages& pages = window.Pages();
    FilerStateIdPage& page = Page();
    // The new id is typed and left before the page is opened, because the state rows are stored
    // under it. The grid is then empty although the selected filer ACME has a TX row: the rows
    // follow the typed id.
    Retype(*pages.edId, "NEW1");
    QTest::keyClick(pages.edId, Qt::Key_Tab);
    ClickStateIdTab();
    EXPECT_TRUE(GridRows().empty());
    EXPECT_FALSE(page.DeleteButton().isEnabled());

    // A taxable state comes first and one that is not taxable second. The mark left over from NY
    // must therefore be taken off by hand for OH, which shows that the box is not reset between
    // saves.
    const struct {
        std::string state;
        std::string number;
        bool taxed;
    } saves[] = {{"NY", "NY-1", true}, {"OH", "OH-2", false}};
    for (const auto& save : saves) {
        ChooseState(save.state);
        ASSERT_TRUE(page.SaveButton().isEnabled());
        Retype(page.StateIdEdit(), save.number);
        // The box keeps what the last state had: only the state is emptied.
        if (page.TaxBox().isChecked() != save.taxed) Toggle(page.TaxBox());
        Click(page.SaveButton());
        // From the first save on, a stored row carries the id NEW1, so the id can no longer be
        // edited. A change would leave that row under the old id.
        EXPECT_FALSE(pages.edId->isEnabled()) << save.state;
        EXPECT_FALSE(page.SaveButton().isEnabled());
        EXPECT_EQ(page.StateBox().Text(), "");
        EXPECT_EQ(window.focusWidget(), &page.StateBox());
    }
    EXPECT_EQ(passwordPrompts_, 0); // a new filer has no password yet
    const std::vector<CsidRow> stored = {{"NEW1", "NY", "NY-1", true}, {"NEW1", "OH", "OH-2", false}};
    std::vector<CsidRow> all = Seeded();
    all.insert(all.end(), stored.begin(), stored.end());
    EXPECT_EQ(StoredRows(), RowsWith(all));
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"x NY New York NY-1", "- OH Ohio OH-2"}));
    EXPECT_TRUE(page.DeleteButton().isEnabled());

    // One row left keeps the id fixed; the last one frees it.
    for (const CsidRow& row : stored) {
        // The rows go in the order of `stored`, NY and then OH. After NY the OH row still holds
        // the id fixed, and only after OH is the edit enabled. The check on "OH" depends on its
        // being last.
        const std::string& state = std::get<1>(row);
        ClickRow(state);
        ExpectDeleteQuestion(state, DialogResult::Yes);
        Click(page.DeleteButton());
        dialogs_.Verify();
        all = Without(all, row);
        EXPECT_EQ(StoredRows(), RowsWith(all));
        EXPECT_EQ(pages.edId->isEnabled(), state == "OH") << state;
        EXPECT_EQ(window.focusWidget(), &page.StateBox());
    }
    EXPECT_TRUE(GridRows().empty());
    EXPECT_FALSE(page.DeleteButton().isEnabled());
    CancelWindow();
    // NEW1's own rows were already deleted one by one, so this shows that cancelling leaves the
    // other filers' rows alone.
    EXPECT_EQ(StoredRows(), Seeded());
}

TEST_F(FilerStateIdPageTest, ChoosingAStateWithARowLoadsItAndSaveEditsThatRow) {
    Open(FilerWindowMode::Edit, "SRC");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    // The order matters: NY is loaded just before OH, so OH, which has no row, must keep 111 and
    // the mark. Were OH first, nothing would distinguish keeping the values from emptying them.
    const struct {
        std::string state;
        std::string loaded; // the state ID edit after leaving the box
        bool taxed;
    } choices[] = {{"CA", "222", false}, {"NY", "111", true}, {"OH", "111", true}}; // OH has no row: nothing loads
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.state);
        ChooseState(choice.state);
        EXPECT_EQ(FromQString(page.StateIdEdit().text()), choice.loaded);
        EXPECT_EQ(page.TaxBox().isChecked(), choice.taxed);
    }
    // Back on NY: its row is edited, none is added.
    ChooseState("NY");
    Retype(page.StateIdEdit(), "999");
    // NY was loaded with the mark set, so one toggle clears it and the row is expected with false.
    Toggle(page.TaxBox());
    Click(page.SaveButton());
    std::vector<CsidRow> expected = Without(Seeded(), kSrcNY);
    expected.emplace_back("SRC", "NY", "999", false);
    EXPECT_EQ(StoredRows(), RowsWith(expected));
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"- CA California 222", "- NY New York 999"}));
    // Edit mode: the id was never to be changed.
    EXPECT_FALSE(window_->Pages().edId->isEnabled());
    // Saving a state row writes CSID alone; the filer's own record must not be left in edit state
    // by it.
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
}

TEST_F(FilerStateIdPageTest, ADoubleClickedRowIsLoadedForEditing) {
    TqlClient& window = Open(FilerWindowMode::Edit, "SRC");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    for (const CsidRow& row : {kSrcNY, kSrcCA}) {
        const std::string& state = std::get<1>(row);
        SCOPED_TRACE(state);
        FilerStateIdGrid& grid = page.Grid();
        QAbstractItemModel& model = *grid.model();
        int found = -1;
        for (int r = 0; r < model.rowCount(); ++r)
            if (FromQString(model.index(r, 1).data().toString()) == state) found = r;
        ASSERT_GE(found, 0);
        // The click lands on the state ID cell, column 3, and not on the state code, so the whole
        // row has to answer a double click. The first click selects the row and the double click
        // loads it.
        const QPoint where = grid.visualRect(model.index(found, 3)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, where);
        QCoreApplication::processEvents();
        EXPECT_EQ(page.StateBox().Text(), state);
        EXPECT_EQ(FromQString(page.StateIdEdit().text()), std::get<2>(row));
        EXPECT_EQ(page.TaxBox().isChecked(), std::get<3>(row));
        // The state is already filled in, so the focus goes on to the number, the part a person
        // would now change.
        EXPECT_EQ(window.focusWidget(), &page.StateIdEdit());
    }
}

TEST_F(FilerStateIdPageTest, SaveWithoutAStateAsksForOne) {
    Open(FilerWindowMode::Edit, "SRC");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    // A blank is text enough for the button, but no state.
    ChooseState(" ");
    ASSERT_TRUE(page.SaveButton().isEnabled());
    Retype(page.StateIdEdit(), "123");
    // The refusal has to come without a stored row and without an insert left open, hence the
    // checks of both the rows and the browse state below.
    ExpectError("Field \"State\" requires input.");
    Click(page.SaveButton());
    dialogs_.Verify();
    EXPECT_EQ(StoredRows(), Seeded());
    EXPECT_EQ(dm_->Csid().State(), platform::dsBrowse);
}

TEST_F(FilerStateIdPageTest, AFailedPostLeavesTheRowsAsTheyWere) {
    // One way for a post to fail. `meanwhile` either stores a competing row or throws, `message`
    // is the exact error box text, and `stored` is the full table expected afterwards, competing
    // row included.
    struct Case {
        const char* how;
        FilerWindowMode mode;
        std::string filer;
        std::string state;
        // Runs just before the row is posted.
        std::function<void()> meanwhile;
        std::string message;
        std::vector<CsidRow> stored;
    };
    const CsidRow otherUsers{"SRC", "OH", "OTHER", false};
    const CsidRow newOthers{"NEW2", "OH", "OTHER", false};
    const std::vector<Case> cases = {
        {"another user stored the state meanwhile", FilerWindowMode::Edit, "SRC", "OH",
         [] { Exec("INSERT INTO CSID (ClientID, State, StateID) VALUES ('SRC', 'OH', 'OTHER')"); },
         "Constraint violation: Already on file!", RowsWith({kSrcNY, kSrcCA, kLockedNJ, kAcmeTX, otherUsers})},
        {"the same in New mode", FilerWindowMode::New, "ACME", "OH",
         [] { Exec("INSERT INTO CSID (ClientID, State, StateID) VALUES ('NEW2', 'OH', 'OTHER')"); },
         "Constraint violation: Already on file!", RowsWith({kSrcNY, kSrcCA, kLockedNJ, kAcmeTX, newOthers})},
        {"a check refused the row", FilerWindowMode::Edit, "SRC", "NY",
         [] { throw platform::EDatabaseError("State ID refused"); }, "State ID refused", Seeded()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TqlClient& window = Open(c.mode, c.filer);
        if (c.mode == FilerWindowMode::New) {
            Retype(*window.Pages().edId, "NEW2");
            QTest::keyClick(window.Pages().edId, Qt::Key_Tab);
        }
        FilerStateIdPage& page = Page();
        ClickStateIdTab();
        ChooseState(c.state);
        Retype(page.StateIdEdit(), "MINE");
        const std::function<void()> meanwhile = c.meanwhile;
        // BeforePost runs after the page has found no row for the state and begun a new one, but
        // before that row is written. A competing row stored at this moment makes the post
        // collide. The handler keeps its own copy of the function.
        dm_->Csid().BeforePost = [meanwhile](platform::TDataSet&) { meanwhile(); };
        ExpectError(c.message);
        Click(page.SaveButton());
        // The handler sits on the data module's table, which outlives the window, so it is taken
        // off before anything else can post.
        dm_->Csid().BeforePost = nullptr;
        dialogs_.Verify();
        EXPECT_EQ(StoredRows(), c.stored);
        EXPECT_EQ(dm_->Csid().State(), platform::dsBrowse);
        EXPECT_EQ(page.StateBox().Text(), "");
        EXPECT_EQ(window.focusWidget(), &page.StateBox());
        // A row that was not stored fixes no id.
        EXPECT_EQ(window.Pages().edId->isEnabled(), c.mode == FilerWindowMode::New);
        if (c.mode == FilerWindowMode::New) CancelWindow();
        // The window goes before the rows are cleaned up. Deleting the competing row returns the
        // table to the seeded rows, from which the next case starts.
        window_.reset();
        Exec("DELETE FROM CSID WHERE StateID = 'OTHER'");
    }
}

// ---- Deleting ----------------------------------------------------------------------

TEST_F(FilerStateIdPageTest, DeleteAsksAsThePreferenceSays) {
    // `answer` is empty where the preference turns the question off, and then no box is scripted.
    // `byKey` chooses between the Delete key in the grid and the button, which must behave alike.
    struct Case {
        const char* how;
        bool confirm;
        std::optional<DialogResult> answer; // none: not asked
        bool byKey;
        bool deleted;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {"asked, yes", true, DialogResult::Yes, false, true, "(with confirmation)|"},
        {"asked, no", true, DialogResult::No, false, false, "(with confirmation)|"},
        {"asked by the Delete key", true, DialogResult::Yes, true, true, "(with confirmation)|"},
        {"not asked", false, std::nullopt, false, true, "(without confirmation)|"},
        {"not asked, Delete key", false, std::nullopt, true, true, "(without confirmation)|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The preference is set before the window opens, and both the button's hint and the
        // question follow it.
        program_.PrefConfirmDeletes = c.confirm;
        TqlClient& window = Open(FilerWindowMode::Edit, "SRC");
        FilerStateIdPage& page = Page();
        ClickStateIdTab();
        EXPECT_EQ(shell::Hint(page.DeleteButton()), c.hint);
        // Something typed is cleared by a delete, kept when it is refused.
        ChooseState("NY");
        // NY stands in the entry while CA is selected in the grid. The delete must take the grid's
        // row and not the typed state. A single click does not load the row, so after a refusal
        // the entry still reads NY and 111.
        ClickRow("CA");
        if (c.answer) ExpectDeleteQuestion("CA", *c.answer);
        if (c.byKey) {
            QTest::keyClick(&page.Grid(), Qt::Key_Delete);
        } else {
            Click(page.DeleteButton());
        }
        dialogs_.Verify();
        EXPECT_EQ(StoredRows(), c.deleted ? Without(Seeded(), kSrcCA) : Seeded());
        const std::vector<std::string> kept = {"- CA California 222", "x NY New York 111"};
        const std::vector<std::string> left = {"x NY New York 111"};
        EXPECT_EQ(GridRows(), c.deleted ? left : kept);
        EXPECT_EQ(page.StateBox().Text(), c.deleted ? "" : "NY");
        EXPECT_EQ(FromQString(page.StateIdEdit().text()), c.deleted ? "" : "111");
        EXPECT_EQ(window.focusWidget(), &page.StateBox());
        window_.reset();
        // Some cases deleted CA, so SRC's rows are removed and stored again as SetUp had them. The
        // window is gone by then.
        Exec("DELETE FROM CSID WHERE ClientID = 'SRC'");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'NY', '111', TRUE)");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('SRC', 'CA', '222', FALSE)");
    }
}

// ---- The master password -------------------------------------------------------------

TEST_F(FilerStateIdPageTest, AProtectedFilerAsksItsPasswordOnceBeforeAStateRowChanges) {
    // An empty `typed` stands for Cancel in the prompt. Cancelling refuses the change silently,
    // while a wrong password also brings the error box, so `denied` and `granted` are separate.
    struct Case {
        const char* how;
        std::optional<std::string> typed;
        bool denied; // "Access denied!"
        bool granted;
    };
    const std::vector<Case> cases = {
        {"right", std::string(kMasterPassword), false, true},
        {"wrong", std::string("secret"), true, false},
        {"cancelled", std::nullopt, false, false},
    };
    const CsidRow lockedOH{"LOCKED", "OH", "777", false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The counter belongs to the fixture and would run on over the cases. Each case also opens
        // a window of its own: the right password given in the first case must not spare the
        // second one its prompt.
        passwordPrompts_ = 0;
        TqlClient& window = Open(FilerWindowMode::Edit, "LOCKED");
        FilerStateIdPage& page = Page();
        ClickStateIdTab();
        ChooseState("OH");
        Retype(page.StateIdEdit(), "777");
        passwordAnswers_.push_back(c.typed);
        if (c.denied) ExpectError("Access denied!");
        Click(page.SaveButton());
        dialogs_.Verify();
        EXPECT_EQ(passwordPrompts_, 1);
        EXPECT_EQ(window.Authorized(), c.granted);
        if (!c.granted) {
            EXPECT_EQ(StoredRows(), Seeded());
            // A delete asks again, and is refused the same way.
            passwordAnswers_.push_back(c.typed);
            if (c.denied) ExpectError("Access denied!");
            ClickRow("NJ");
            // No delete question is scripted in this branch, as the password comes before the
            // confirmation and its refusal ends the delete.
            Click(page.DeleteButton());
            dialogs_.Verify();
            EXPECT_EQ(passwordPrompts_, 2);
            EXPECT_EQ(StoredRows(), Seeded());
        } else {
            std::vector<CsidRow> expected = Seeded();
            expected.push_back(lockedOH);
            EXPECT_EQ(StoredRows(), RowsWith(expected));
            // Given once, it is not asked again for a delete.
            ClickRow("NJ");
            ExpectDeleteQuestion("NJ", DialogResult::Yes);
            Click(page.DeleteButton());
            dialogs_.Verify();
            // The count is still 1 after a save and a delete, so the permission lasts as long as
            // the window stays open.
            EXPECT_EQ(passwordPrompts_, 1);
            EXPECT_EQ(StoredRows(), RowsWith(Without(expected, kLockedNJ)));
        }
        window_.reset();
        Exec("DELETE FROM CSID WHERE ClientID = 'LOCKED'");
        Exec("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES ('LOCKED', 'NJ', '333', FALSE)");
    }
}

// ---- Iowa BEN, hints and the "Tax" box ---------------------------------------------------

TEST_F(FilerStateIdPageTest, EnteringTheStateIdShowsTheStatesHintAndTheIowaBenField) {
    // What a state brings up when its number is about to be typed: whether the BEN field is
    // enabled, and the title and text of the tray hint, if it has one.
    struct Case {
        std::string state;
        bool ben;
        std::optional<std::pair<std::string, std::string>> hint;
    };
    // NY directly after IA shows that the BEN field is disabled again and that no hint is carried
    // over. The code 99 is a list entry with a hint of its own, and the empty state checks that
    // nothing is shown.
    const std::vector<Case> cases = {
        {"IA", true, std::pair<std::string, std::string>{"Iowa Withholding Permit Number",
                                                         "9 or 12 digit number assigned by Iowa Dept. of Revenue"}},
        {"NY", false, std::nullopt},
        {"AR", false, std::pair<std::string, std::string>{"Arkansas ID Number",
                                                          std::string(datamodel::LoadStr(datamodel::kStrArkansasStateIdHint))}},
        {"VT", false, std::pair<std::string, std::string>{"Vermont Withholding Account Number",
                                                          std::string(datamodel::LoadStr(datamodel::kStrVermontStateIdHint))}},
        {"99", false, std::pair<std::string, std::string>{"New Jersey Family Leave Insurance",
                                                          "Family Leave Insurance Plan ID Number"}},
        {"OK", false, std::pair<std::string, std::string>{"Oklahoma Withholding Account Number", "Example: WTH-99999999-01"}},
        {"", false, std::nullopt},
    };
    TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.empty() ? "no state" : c.state);
        mainWindow_.ClearCalls();
        // Only messages from this position on are compared, so the messages of earlier states
        // cannot be mistaken for this one's.
        const size_t before = mainWindow_.TrayMessages().size();
        ChooseState(c.state); // Tab goes on to the state ID edit
        ASSERT_EQ(window.focusWidget(), &page.StateIdEdit());
        EXPECT_EQ(page.BenEdit().isEnabled(), c.ben);
        EXPECT_EQ(page.BenLabel().isEnabled(), c.ben);
        std::vector<std::pair<std::string, std::string>> shown(mainWindow_.TrayMessages().begin() + before,
                                                               mainWindow_.TrayMessages().end());
        std::vector<std::pair<std::string, std::string>> expected;
        if (c.hint) expected.push_back(*c.hint);
        EXPECT_EQ(shown, expected);
        // Leaving the edit hides the hint.
        page.StateBox().setFocus(Qt::BacktabFocusReason);
        // Hiding is itself a tray message, with an empty title and an empty text. It is expected
        // after states without a hint too.
        ASSERT_FALSE(mainWindow_.TrayMessages().empty());
        EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{"", ""}));
    }
    // Every state with a hint has a title and a text.
    for (const FilerStateIdHint& hint : FilerStateIdHints()) {
        EXPECT_FALSE(hint.Title.empty()) << hint.State;
        EXPECT_FALSE(FilerStateIdHintText(hint).empty()) << hint.State;
    }
}

TEST_F(FilerStateIdPageTest, TheIowaBenIsTheFilersAndTakesEightDigits) {
    TqlClient& window = Open(FilerWindowMode::Edit, "ACME");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    ChooseState("IA");
    ASSERT_TRUE(page.BenEdit().isEnabled());
    EXPECT_EQ(shell::Hint(page.BenEdit()), "Iowa Business eFile Number (BEN)");
    // The first eight characters fill the edit, so the x and the 9 after them are dropped.
    Retype(page.BenEdit(), "12345678x9");
    EXPECT_EQ(FromQString(page.BenEdit().text()), "12345678");
    // OK stores the filer's own record. No state row was saved, so the number must be found in
    // Client, in EmployerBEN, and not in CSID.
    Click(*window.Pages().bOK);
    zod::TZODTable& clients = Table("Client");
    clients.Open();
    // FindKey searches by the current index, so the index on the id is chosen before the lookup.
    clients.SetIndexName("CLIENT");
    const std::array acme{platform::Variant::FromString("ACME")};
    ASSERT_TRUE(clients.FindKey(acme));
    EXPECT_EQ(clients.FieldByName("EmployerBEN").AsString(), "12345678");
    clients.Close();
}

TEST_F(FilerStateIdPageTest, TheTaxLabelIsRedWhileTheBoxHasTheFocusAndItsHintNamesTheState) {
    Open(FilerWindowMode::Edit, "SRC");
    FilerStateIdPage& page = Page();
    ClickStateIdTab();
    // With no state chosen there is nothing for the hint to name, so it is empty. It becomes empty
    // again at the end, when the state is erased.
    EXPECT_EQ(shell::Hint(page.TaxBox()), "");
    ChooseState("OH");
    EXPECT_EQ(shell::Hint(page.TaxBox()), "Indicates whether or not wages are taxable in OH|");
    page.TaxBox().setFocus(Qt::TabFocusReason);
    // The label's colour follows the focus of the box and not its mark, which is left untouched in
    // this test.
    EXPECT_EQ(page.TaxLabel().palette().color(QPalette::WindowText), QColor(Qt::red));
    page.StateIdEdit().setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(page.TaxLabel().palette().color(QPalette::WindowText), QColor(Qt::black));
    Retype(page.StateBox(), "");
    EXPECT_EQ(shell::Hint(page.TaxBox()), "");
}

// ---- Picture -------------------------------------------------------------------------------

TEST_F(FilerStateIdPageTest, ThePageLooksRight) {
    Open(FilerWindowMode::Edit, "SRC");
    ClickStateIdTab();
    // IA enables the BEN field for the picture. SRC has no IA row, so the number stays empty while
    // the grid shows the filer's two rows.
    ChooseState("IA");
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_StateID");
}

} // namespace
} // namespace filer_state_id_page_test
} // namespace clients

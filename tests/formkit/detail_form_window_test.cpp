// The detail rows of a master/detail form in the form window, on the test
// form of tests/support whose employees own covered individuals, driven as
// a person does: the grid under the form shows the rows of the return the
// window stands on and follows the record buttons; a row added with Insert
// and typed into joins that return when it is posted, and an Insert left
// untyped stores nothing; a row refused for a required text stays being
// typed, also when the window closes or a backup is restored; a locked form locks the grid; deleting a return deletes its rows and
// no other's; Kill empties both tables; a backup restored gives the same
// rows under the same returns and none of a return left out; the import of
// another client's returns and the roll forward bring the rows of the
// returns they carry, under the new returns.
#include "tests/formkit/tax_child_fixture.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/window/form_locking.h"
#include "formkit/files/other_client_import.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/data_set_table_model.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/test_detail_form_description.h"
#include "tests/support/test_form_catalog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Opens the test form's window, works it through its buttons, menus, keys and grid cells, and then
// compares two views of the result: what the grid shows and what a separate table object reads
// from the database. A return and its detail rows are tied by the key in RGuid, and these fixed
// keys let a test tell which return a row belongs to. Expected message boxes and answers to modal
// windows are set up before the action that brings them, since the action runs through them before
// it returns.
constexpr std::string_view kGuidA = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
constexpr std::string_view kGuidB = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
constexpr std::string_view kGuidVoid = "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD";
// The database name under which the roll forward test writes last year's file, kept apart from the
// current year's database so that both can hold tables of the same names.
constexpr std::string_view kPriorWriter = "DetailFormTestPrior";

// A covered individual: its return's key, first and last name.
using Row = std::tuple<std::string, std::string, std::string>;
using Rows = std::vector<Row>;

// Each client has its own pair of tables, named by a prefix and the client's id, so the same
// prefixes serve for ACME and for OTHER.
std::string TableOf(std::string_view prefix, std::string_view client) { return std::string(prefix) + std::string(client); }
const std::string kMasters = TableOf(qytest::kTestDetailMasterPrefix, kClient);
const std::string kDetails = TableOf(qytest::kTestDetailRowsPrefix, kClient);

// Appends `rows` to the detail table `table` of `database`.
void StoreRows(std::string_view database, const std::string& table, const Rows& rows) {
    // Writes through a table object of its own, so a window already open on these rows has to be
    // refreshed before it can be expected to show them.
    zod::TZODTable details;
    details.SetDatabaseName(std::string(database));
    details.SetTableName(table);
    details.Open();
    for (const auto& [guid, first, last] : rows) {
        details.Append();
        details.FieldByName("RGuid").SetAsString(guid);
        details.FieldByName("FirstName").SetAsString(first);
        details.FieldByName("LastName").SetAsString(last);
        details.Post();
    }
    details.Close();
}

// Orders by key, then first name, then last name, so that comparisons do not depend on the order
// of storage. It works on a copy and leaves the caller's list alone.
Rows Sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every row of the year database's `table`, sorted.
Rows StoredRows(const std::string& table) {
    // Reads with its own table object, not the grid's, so a row still being typed in the window
    // does not appear here. That is how the tests tell typed from posted.
    zod::TZODTable details;
    details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    details.SetTableName(table);
    details.Open();
    Rows rows;
    for (details.First(); !details.Eof(); details.Next())
        rows.emplace_back(details.FieldByName("RGuid").AsString(), details.FieldByName("FirstName").AsString(),
                          details.FieldByName("LastName").AsString());
    details.Close();
    return Sorted(std::move(rows));
}

// The returns' keys of the year database's `table` by last name.
std::map<std::string, std::string> KeysByName(const std::string& table) {
    // A last name met twice would keep only the later key, so this suits test data whose last
    // names all differ; the size of the map then equals the number of returns.
    zod::TZODTable masters;
    masters.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    masters.SetTableName(table);
    masters.Open();
    std::map<std::string, std::string> keys;
    for (masters.First(); !masters.Eof(); masters.Next())
        keys[masters.FieldByName("LastName").AsString()] = masters.FieldByName("RGuid").AsString();
    masters.Close();
    return keys;
}

// The third return is marked void, which lets the backup, import and roll forward tests see that
// it and its row are left behind.
std::vector<ReturnValues> TwoReturnsAndAVoidOne() {
    return {{{"RGuid", std::string(kGuidA)}, {"TIN", "111223333"}, {"FirstName", "ANN"}, {"LastName", "ALPHA"}},
            {{"RGuid", std::string(kGuidB)}, {"TIN", "222334444"}, {"FirstName", "BOB"}, {"LastName", "BRAVO"}},
            {{"RGuid", std::string(kGuidVoid)}, {"TIN", "333445555"}, {"FirstName", "VI"}, {"LastName", "VOID"},
             {"Void", "True"}}};
}
// Listed in the order Sorted gives, with the void return's row last. The restore test relies on
// both: it drops that row with pop_back and compares without sorting.
Rows RowsOfTheThree() {
    return {{std::string(kGuidA), "AMY", "ALPHA"},
            {std::string(kGuidA), "ART", "ALPHA"},
            {std::string(kGuidB), "BEA", "BRAVO"},
            {std::string(kGuidVoid), "VAL", "VOID"}};
}

// Adds the detail grid's helpers to the tax child fixture. The usual start is OpenWithRows, which
// leaves the window on ALPHA; one click on sbNext then leads to BRAVO, whose single row is BEA.
class DetailFormTest : public TaxChildTest {
protected:
    DetailFormTest() {
        // Looks at avi_ when it is called, not now, so it answers null until a test has made the
        // window, and null for every other name.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "RollForwardAvi" ? avi_.get() : nullptr;
        };
    }
    // Released while the base fixture and its dialogs_, which avi_ was built with, still exist.
    ~DetailFormTest() override { avi_.reset(); }

    // The test form of ACME from the Forms menu, with the three returns and
    // their rows stored, on the first return.
    TTaxChild& OpenWithRows() {
        Start();
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        return OpenForm(true);
    }
    // Without rows the window opens on whatever the tables hold, for tests that type or import
    // their own returns. With rows, the returns and details are stored behind the open window,
    // which is then refreshed and sent to the first return.
    TTaxChild& OpenForm(bool withRows) {
        TTaxChild* form = Open(qytest::kTestDetailFormType);
        // Throws because ASSERT macros need a void function; gtest reports the exception as a
        // failure of the test.
        if (form == nullptr) throw std::logic_error("no detail form window");
        if (withRows) {
            InsertStoredReturns(kMasters, kClient, TwoReturnsAndAVoidOne());
            StoreRows(datamodel::kCurrentYearDatabaseName, kDetails, RowsOfTheThree());
            form->ReturnTable().Refresh();
            QTest::mouseClick(&Button("sbFirst"), Qt::LeftButton);
        }
        return *form;
    }

    static TDetailGrid& GridOf(TTaxChild& form) {
        TDetailGrid* grid = form.DetailGrid();
        if (grid == nullptr) throw std::logic_error("no detail grid");
        return *grid;
    }
    // The first names the grid shows, top to bottom.
    static std::vector<std::string> Shown(TTaxChild& form) {
        // Reads what the model gives for the first column, so a new row without a first name shows
        // as an empty string. A grid without a model gives an empty list, the same as one without
        // rows.
        QAbstractItemModel* model = GridOf(form).Grid().model();
        std::vector<std::string> names;
        if (model == nullptr) return names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(platform::ui::FromQString(model->index(row, 0).data().toString()));
        return names;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        // Lets events queued by the click run before the test looks at the outcome.
        QCoreApplication::processEvents();
    }
    static void ClickInGrid(TTaxChild& form, const char* button) {
        auto* push = GridOf(form).Panel().findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(push, nullptr) << button;
        // Qt ignores clicks on a disabled button, so without this check the failure would only
        // show later and in another place. An ASSERT in a helper ends the helper, not the test
        // that called it.
        ASSERT_TRUE(push->isEnabled()) << button;
        QTest::mouseClick(push, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types `text` into the grid's open cell editor and leaves it with `key`.
    static void TypeInCell(TTaxChild& form, std::string_view text, Qt::Key key) {
        // The open editor is found by its focus, so one must already be open in the grid; Insert
        // opens one in the new row, and Tab moves on to the next cell's. With empty text only the
        // key is sent.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(GridOf(form).Grid().isAncestorOf(editor)) << "the cell editor has the focus";
        QTest::keyClicks(editor, platform::ui::ToQString(text));
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
    }
    static void Choose(QMenu& menu, std::string_view name) {
        // Popping the menu up makes it emit aboutToShow, as for a person, so items that are
        // updated on showing have their current state before the enabled check. trigger() on a
        // disabled action would do nothing.
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
        QAction* item = nullptr;
        for (QAction* action : menu.actions())
            if (action->objectName() == platform::ui::ToQString(name)) item = action;
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
        QCoreApplication::processEvents();
    }
    void ExpectClosing(clients::RollForwardKind kind, int32_t processed, int32_t excluded) {
        ExpectClosingMessage(dialogs_, kind, processed, excluded);
    }

    // Types `text` into the grid's current cell, leaving the editor with
    // `key`, as a person does on a cell that has the focus.
    static void TypeInCurrentCell(TTaxChild& form, std::string_view text, Qt::Key key) {
        // Opens the editor from code and lets events run, so that it has the focus by the time
        // TypeInCell looks for it. The caller sets the current cell first if it wants another one.
        QTableView& grid = GridOf(form).Grid();
        grid.setFocus();
        grid.edit(grid.currentIndex());
        QCoreApplication::processEvents();
        TypeInCell(form, text, key);
    }
    // A key pressed on the grid itself, no cell being edited.
    static void PressOnGrid(TTaxChild& form, Qt::Key key) {
        // Moves the focus to the grid so that the key acts on the row; sent to a cell editor, it
        // would act on that cell's text.
        QTableView& grid = GridOf(form).Grid();
        grid.setFocus();
        QTest::keyClick(&grid, key);
        QCoreApplication::processEvents();
    }
    // BRAVO's new row with its first name typed, not yet posted.
    void InsertHalfARow(TTaxChild& form, std::string_view firstName) {
        // Expects the window on ALPHA. Tab takes the typing from the first name to the required
        // last name, and Return leaves that one empty, so the row cannot be posted yet.
        Click("sbNext");
        ClickInGrid(form, "bDetailInsert");
        TypeInCell(form, firstName, Qt::Key_Tab);
        TypeInCell(form, "", Qt::Key_Return);
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

// How a person walks away from a new row.
enum class Abandon { EscapeInTheCell, EscapeOnTheGrid, NextReturn, DeleteButton, CloseWindow };
struct AbandonCase {
    const char* name;
    Abandon how;
};
// gtest finds this by the argument's type and prints the name in messages instead of the bytes of
// the struct.
void PrintTo(const AbandonCase& c, std::ostream* os) { *os << c.name; }

class DetailInsertAbandonedTest : public DetailFormTest, public ::testing::WithParamInterface<AbandonCase> {};

// Each way of leaving has to end the same: the table unchanged, the grid back in browse state and
// only BEA shown. Insert itself stores nothing, which is checked before the ways part.
TEST_P(DetailInsertAbandonedTest, StoresNoRow) {
    TTaxChild& form = OpenWithRows();
    Click("sbNext");
    ClickInGrid(form, "bDetailInsert");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", ""})) << "a new row opens for typing";
    EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree())) << "Insert stores nothing";
    switch (GetParam().how) {
    case Abandon::EscapeInTheCell:
        // Nothing has been typed in the row, so Escape in its first cell is enough to drop the
        // whole row.
        TypeInCell(form, "", Qt::Key_Escape);
        break;
    case Abandon::EscapeOnTheGrid:
        // Typed into, then thrown away.
        TypeInCell(form, "CAL", Qt::Key_Tab);
        // With a first name entered, Escape in the next cell ends only that cell's editing and CAL
        // stays; it takes another Escape on the grid to throw the row away.
        TypeInCell(form, "", Qt::Key_Escape);
        EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "CAL"}));
        PressOnGrid(form, Qt::Key_Escape);
        break;
    case Abandon::NextReturn:
        // Moving to the next return drops the untyped row; moving back puts the window on BRAVO
        // again, so the common checks below apply.
        Click("sbNext");
        Click("sbPrior");
        break;
    case Abandon::DeleteButton:
        // The first new row is dropped with Escape and a second one opened, which Delete then
        // removes. No confirmation is expected for a row that was never stored.
        TypeInCell(form, "", Qt::Key_Escape);
        ClickInGrid(form, "bDetailInsert");
        ClickInGrid(form, "bDetailDelete");
        break;
    case Abandon::CloseWindow: {
        QWidget* frame = form.parentWidget();
        ASSERT_NE(frame, nullptr);
        frame->close();
        QCoreApplication::processEvents();
        // Only the database is checked, and the test returns at once, because the grid belongs to
        // the window just closed.
        EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree()));
        return;
    }
    }
    EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree()));
    EXPECT_EQ(GridOf(form).Table().State(), platform::dsBrowse);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA"}));
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, DetailInsertAbandonedTest,
                         ::testing::Values(AbandonCase{"EscapeInTheCell", Abandon::EscapeInTheCell},
                                           AbandonCase{"EscapeOnTheGrid", Abandon::EscapeOnTheGrid},
                                           AbandonCase{"NextReturn", Abandon::NextReturn},
                                           AbandonCase{"DeleteButton", Abandon::DeleteButton},
                                           AbandonCase{"CloseWindow", Abandon::CloseWindow}),
                         [](const ::testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

// How a person posts the row typed.
struct PostKeyCase {
    const char* name;
    Qt::Key key;
};
void PrintTo(const PostKeyCase& c, std::ostream* os) { *os << c.name; }

class DetailRowPostedTest : public DetailFormTest, public ::testing::WithParamInterface<PostKeyCase> {};

// Leaving the last cell with Return ends the cell's editing but not the row's: the table stays in
// insert state and nothing is stored until the key under test reaches the grid.
TEST_P(DetailRowPostedTest, AtTheKeyAndNotBefore) {
    TTaxChild& form = OpenWithRows();
    // Enter is Tab by default, leaving the grid; as Enter it posts.
    program_.PrefEnterIsTab = false;
    Click("sbNext");
    ClickInGrid(form, "bDetailInsert");
    TypeInCell(form, "CAL", Qt::Key_Tab);
    TypeInCell(form, "BRAVO", Qt::Key_Return);
    EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree())) << "typed, not yet posted";
    EXPECT_EQ(GridOf(form).Table().State(), platform::dsInsert);
    shell::testing::ExpectWindowLooksRight(*window_, "TestDetailFormNewRow");
    // Up moves to BEA's row above, and leaving the new row posts it; Enter and F8 post it
    // directly. All three must give the same stored rows.
    PressOnGrid(form, GetParam().key);
    Rows expected = RowsOfTheThree();
    expected.emplace_back(std::string(kGuidB), "CAL", "BRAVO");
    EXPECT_EQ(StoredRows(kDetails), Sorted(expected));
    EXPECT_EQ(GridOf(form).Table().State(), platform::dsBrowse);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "CAL"}));
}

INSTANTIATE_TEST_SUITE_P(Keys, DetailRowPostedTest,
                         ::testing::Values(PostKeyCase{"MovingOffTheRow", Qt::Key_Up},
                                           PostKeyCase{"Enter", Qt::Key_Return}, PostKeyCase{"F8", Qt::Key_F8}),
                         [](const ::testing::TestParamInfo<PostKeyCase>& info) { return info.param.name; });

// Closing the window tries to post the pending row first. A refusal has to stop the closing, or
// the typed text would be lost; once the row is complete, the same close stores it.
TEST_F(DetailFormTest, ANewRowWithoutItsRequiredTextIsRefusedAndTheWindowStays) {
    TTaxChild& form = OpenWithRows();
    InsertHalfARow(form, "DOT");
    QWidget* frame = form.parentWidget();
    ASSERT_NE(frame, nullptr);
    // Queued before the close, which shows the message before it returns.
    dialogs_.ExpectMessageBox("Field \"Last Name\" requires input.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    frame->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isVisible()) << "the window stays";
    EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree()));
    EXPECT_EQ(GridOf(form).Table().State(), platform::dsInsert);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "DOT"})) << "the row is still being typed";

    // Completed, it is stored when the window closes.
    QTableView& grid = GridOf(form).Grid();
    // Row 1, column 1, counted from zero: the last name of DOT, below BEA.
    grid.setCurrentIndex(grid.model()->index(1, 1));
    TypeInCurrentCell(form, "DELTA", Qt::Key_Return);
    // No message is queued this time, as the row now has its last name and posts quietly.
    frame->close();
    QCoreApplication::processEvents();
    Rows expected = RowsOfTheThree();
    expected.emplace_back(std::string(kGuidB), "DOT", "DELTA");
    EXPECT_EQ(StoredRows(kDetails), Sorted(expected));
}

// A restore replaces stored rows, so the row being typed is settled first. If it is refused, the
// command ends there, with no file question; if it posts, the file question follows.
TEST_F(DetailFormTest, RestoreFirstPostsTheRowBeingTypedOrRefusesAndRestoresNothing) {
    TTaxChild& form = OpenWithRows();
    const std::string folder = AppFolder() + "/CLIENTBACKUP";
    std::filesystem::create_directories(folder);
    program_.PrefClientBackupFolder = folder;
    InsertHalfARow(form, "DOT");

    // Half typed: the required text's message, and no restore is offered.
    dialogs_.ExpectMessageBox("Field \"Last Name\" requires input.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    Choose(*form.Menus().File, "muMainFileRestore");
    EXPECT_EQ(StoredRows(kDetails), Sorted(RowsOfTheThree()));
    // All three returns, the void one included, are still there.
    EXPECT_EQ(StoredReturnCount(kMasters), 3);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "DOT"})) << "the row is still being typed";

    // Completed: posted before the restore asks for its file.
    QTableView& grid = GridOf(form).Grid();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    TypeInCurrentCell(form, "DELTA", Qt::Key_Return);
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1095-C", "5CM");
    // No file is chosen, so nothing is restored. The row found in the table afterwards was
    // therefore posted before the question was asked.
    dialogs_.ExpectOpenFile("Restore 1095-C", folder, "", setup.Filter, std::nullopt);
    Choose(*form.Menus().File, "muMainFileRestore");
    Rows expected = RowsOfTheThree();
    expected.emplace_back(std::string(kGuidB), "DOT", "DELTA");
    EXPECT_EQ(StoredRows(kDetails), Sorted(expected));
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "DOT"}));
}

TEST_F(DetailFormTest, TheGridFollowsTheReturnAndARowTypedJoinsIt) {
    TTaxChild& form = OpenWithRows();
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"AMY", "ART"}));
    Click("sbNext");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA"}));
    Click("sbPrior");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"AMY", "ART"}));

    // A row added to BRAVO and typed into is posted when the window moves
    // on, under BRAVO's key.
    Click("sbNext");
    ClickInGrid(form, "bDetailInsert");
    TypeInCell(form, "CAL", Qt::Key_Tab);
    TypeInCell(form, "BRAVO", Qt::Key_Return);
    shell::testing::ExpectWindowLooksRight(*window_, "TestDetailForm");
    // Moving to another return posts the complete row. It must go under BRAVO's key, the return it
    // was typed for, and not under ALPHA's, where the window goes.
    Click("sbPrior");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"AMY", "ART"}));
    Rows expected = RowsOfTheThree();
    expected.emplace_back(std::string(kGuidB), "CAL", "BRAVO");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredRows(kDetails), expected);
    Click("sbNext");
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA", "CAL"}));

    // A row without its required last name is refused.
    ClickInGrid(form, "bDetailInsert");
    TypeInCell(form, "DOT", Qt::Key_Tab);
    TypeInCell(form, "", Qt::Key_Return);
    dialogs_.ExpectMessageBox("Field \"Last Name\" requires input.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    // A second Insert first has to post the row before it. DOT has no last name, so the message
    // comes up and the table stays in insert state on that row.
    ClickInGrid(form, "bDetailInsert");
    EXPECT_EQ(GridOf(form).Table().State(), platform::dsInsert);
}

// Unlike the half-typed row, this one has both names, so closing the window posts it without a
// message.
TEST_F(DetailFormTest, ARowTypedJustBeforeTheWindowClosesIsKept) {
    TTaxChild& form = OpenWithRows();
    Click("sbNext");
    ClickInGrid(form, "bDetailInsert");
    TypeInCell(form, "CAL", Qt::Key_Tab);
    TypeInCell(form, "BRAVO", Qt::Key_Return);
    QWidget* frame = form.parentWidget();
    ASSERT_NE(frame, nullptr);
    frame->close();
    QCoreApplication::processEvents();
    Rows expected = RowsOfTheThree();
    expected.emplace_back(std::string(kGuidB), "CAL", "BRAVO");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredRows(kDetails), expected);
}

TEST_F(DetailFormTest, AReturnKeyedByAnyColumnGetsItsKeyAtInsertAndItsRows) {
    // Made before the form is opened and held to the end of the test, so that the description
    // keyed by the other column is in force throughout.
    const qytest::DetailTestFormKeyedByRecordId keyedByRecordId;
    Start();
    TTaxChild& form = OpenForm(false);
    Click("sbNewRecipient");
    for (const auto& [column, text] : std::vector<std::pair<std::string, std::string>>{
             {"TIN", "111223333"}, {"FirstName", "KAY"}, {"LastName", "KILO"}}) {
        QWidget* editor = form.EditorOf(column);
        ASSERT_NE(editor, nullptr) << column;
        editor->setFocus();
        QTest::keyClicks(editor, platform::ui::ToQString(text));
    }
    // Stores the return; the browse state checked next shows that it was accepted, and only then
    // does it have a key for rows to refer to.
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    const std::string key = form.GetDataSet().FieldByName("CorrectedRecordID").AsString();
    // The program made this key itself: 32 upper-case hexadecimal digits, in the column the
    // description names as key.
    EXPECT_EQ(key.size(), 32u) << key;
    EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;

    ClickInGrid(form, "bDetailInsert");
    TypeInCell(form, "KIT", Qt::Key_Tab);
    TypeInCell(form, "KILO", Qt::Key_Return);
    // Posts through the grid's own method, without a key or a move. The row's RGuid then holds the
    // return's key, although that key sits in a column of another name.
    GridOf(form).PostPending();
    EXPECT_EQ(StoredRows(kDetails), (Rows{{key, "KIT", "KILO"}}));
}

TEST_F(DetailFormTest, ALockedFormLocksTheGrid) {
    Start();
    avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    // Starts from forty zeros, no form locked, and sets the place of this form alone. It is stored
    // before the form opens, so the window comes up locked.
    client.FieldByName("LockedForms").SetAsString(LockedFormsWith(std::string(40, '0'), qytest::kTestDetailFormType, true));
    client.Post();
    // The rows are stored straight into the tables, not through the window, so the lock does not
    // stand in the way and there is something to show.
    TTaxChild& form = OpenForm(true);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"AMY", "ART"}));
    TDetailGrid& grid = GridOf(form);
    EXPECT_FALSE(grid.Writable());
    for (const char* button : {"bDetailInsert", "bDetailDelete"})
        EXPECT_FALSE(grid.Panel().findChild<QPushButton*>(QLatin1String(button))->isEnabled()) << button;
    // Disabled buttons would not keep a person from typing into an existing cell, so the model
    // must also refuse editing.
    EXPECT_FALSE(grid.Grid().model()->flags(grid.Grid().model()->index(0, 0)) & Qt::ItemIsEditable);
    shell::testing::ExpectWindowLooksRight(*window_, "TestDetailFormLocked");
}

// ALPHA, where the window stands, goes with AMY and ART. The window then stands on BRAVO, and its
// grid must show BEA and no leftover row.
TEST_F(DetailFormTest, DeletingAReturnDeletesItsRowsAndNoOther) {
    TTaxChild& form = OpenWithRows();
    dialogs_.ExpectMessageBox("Okay to delete\r\nthis employee?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    Click("sbDeleteRecipient");
    EXPECT_EQ(KeysByName(kMasters).count("ALPHA"), 0u);
    EXPECT_EQ(StoredRows(kDetails), (Rows{{std::string(kGuidB), "BEA", "BRAVO"},
                                          {std::string(kGuidVoid), "VAL", "VOID"}}));
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"BEA"}));
}

// One confirmation covers both tables; rows left behind would belong to returns that no longer
// exist.
TEST_F(DetailFormTest, KillEmptiesTheReturnsAndTheirRows) {
    TTaxChild& form = OpenWithRows();
    dialogs_.ExpectMessageBox(
        "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?", "Confirm",
        DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    Choose(*form.Menus().Tools, "muMainToolsKillThisFile");
    EXPECT_EQ(StoredReturnCount(kMasters), 0);
    EXPECT_EQ(StoredRows(kDetails), Rows{});
    EXPECT_EQ(Shown(form), std::vector<std::string>{});
}

TEST_F(DetailFormTest, ABackupRestoredGivesTheSameRowsUnderTheSameReturns) {
    TTaxChild& form = OpenWithRows();
    program_.ClientFilePrefix = "RA2024_ACME_";
    const std::string folder = AppFolder() + "/CLIENTBACKUP";
    std::filesystem::create_directories(folder);
    program_.PrefClientBackupFolder = folder;
    program_.PrefRealTimeMode = true;
    dialogs_.ExpectFolder("Backup 1095-C", folder, folder);
    // Two closing messages, one for each table: two returns are saved and the void one is
    // excluded, then all four detail rows are saved. The void return's row is thus in the backup,
    // and it is the restore that has to leave it out.
    ExpectClosing(clients::RollForwardKind::ClientBackup, 2, 1);
    ExpectClosing(clients::RollForwardKind::ClientBackup, 4, 0);
    Choose(*form.Menus().File, "muMainFileBackup");
    ASSERT_TRUE(std::filesystem::exists(folder + "/RA2024_ACME_1095-C.5CD"));

    // Restored over the emptied tables: the two returns that are not void,
    // each with its rows; the void return's row stays out with it.
    const std::string file = folder + "/RA2024_ACME_1095-C.5CM";
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1095-C", "5CM");
    dialogs_.ExpectOpenFile("Restore 1095-C", folder, "", setup.Filter, file);
    dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    // Yes empties the client's returns first, so what is found afterwards came from the backup and
    // not from the rows stored before.
    dialogs_.ExpectMessageBox("Delete the 1095-C returns of this client before restoring?", "Confirm",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    ExpectClosing(clients::RollForwardKind::Import, 2, 0);
    Choose(*form.Menus().File, "muMainFileRestore");
    const std::map<std::string, std::string> keys = KeysByName(kMasters);
    // A restore keeps the keys the returns had, unlike the roll forward, which gives new ones.
    EXPECT_EQ(keys, (std::map<std::string, std::string>{{"ALPHA", std::string(kGuidA)},
                                                        {"BRAVO", std::string(kGuidB)}}));
    Rows expected = RowsOfTheThree();
    // Drops VAL, the row of the void return, which is last in the list.
    expected.pop_back();
    EXPECT_EQ(StoredRows(kDetails), expected);
    QTest::mouseClick(&Button("sbFirst"), Qt::LeftButton);
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"AMY", "ART"}));
}

TEST_F(DetailFormTest, AnotherClientsReturnsBringTheirRowsUnderTheNewReturns) {
    Start();
    avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
    zod::TZODTable& client = dm_->Client();
    client.Append();
    client.FieldByName("Id").SetAsString("OTHER");
    client.Post();
    TTaxChild& form = OpenForm(false);
    // No window is opened for OTHER, so the test creates that client's two tables itself before
    // storing into them.
    datamodel::CreateT5CMTable(datamodel::kCurrentYearDatabaseName, "OTHER");
    datamodel::CreateT5CDTable(datamodel::kCurrentYearDatabaseName, "OTHER");
    InsertStoredReturns(TableOf(qytest::kTestDetailMasterPrefix, "OTHER"), "OTHER", TwoReturnsAndAVoidOne());
    StoreRows(datamodel::kCurrentYearDatabaseName, TableOf(qytest::kTestDetailRowsPrefix, "OTHER"),
              RowsOfTheThree());

    const std::unique_ptr<OtherClientChoice> choice = OpenOtherClients(form);
    // The count leaves out the void return: three are stored, two are offered and two are
    // imported.
    dialogs_.ExpectMessageBox("Client \"OTHER\" contains 2 non-void returns.\r\n\r\nOkay to import?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ExpectClosing(clients::RollForwardKind::Import, 2, 0);
    ASSERT_TRUE(ImportOtherClientReturns(form, *choice).has_value());
    const std::map<std::string, std::string> keys = KeysByName(kMasters);
    ASSERT_EQ(keys.size(), 2u);
    // The expected keys are looked up by last name in the imported returns, so the check holds
    // whatever keys the import gave; a row still under its old key would fail it unless the return
    // had kept that key too.
    EXPECT_EQ(StoredRows(kDetails), Sorted({{keys.at("ALPHA"), "AMY", "ALPHA"},
                                            {keys.at("ALPHA"), "ART", "ALPHA"},
                                            {keys.at("BRAVO"), "BEA", "BRAVO"}}));
}

TEST_F(DetailFormTest, TheRollForwardBringsTheRowsOfEachReturnItCarries) {
    Start();
    avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
    ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000000DF}");
    TTaxChild& form = OpenForm(false);
    program_.PriorYearDatabaseFile = AppFolder() + "/RA2023.zod";
    // Creates and fills both tables under the separate name, so that last year's file holds the
    // same three returns and four rows.
    WritePriorYearFile(kPriorWriter, program_.PriorYearDatabaseFile, [&] {
        datamodel::CreateT5CMTable(kPriorWriter, kClient);
        datamodel::CreateT5CDTable(kPriorWriter, kClient);
        InsertStoredReturnsInto(kPriorWriter, kMasters, kClient, TwoReturnsAndAVoidOne());
        StoreRows(kPriorWriter, kDetails, RowsOfTheThree());
    });
    // Registered before the menu item is chosen, because the dialog is modal and Choose does not
    // return until it is closed. An unexpected window is closed as well, so the test fails instead
    // of hanging.
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TqlRollForwardDlg*>(modal);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no roll-forward dialog";
            modal->close();
            return;
        }
        dialog->ExcludeVoidsBox().setChecked(true);
        QTest::mouseClick(&dialog->BeginButton(), Qt::LeftButton);
    });
    // With voids excluded, two returns are carried and one is counted as left out.
    ExpectClosing(clients::RollForwardKind::Import, 2, 1);
    // File is shown and hidden first, since a person reaches the Import menu through it.
    form.Menus().File->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    form.Menus().File->hide();
    Choose(*form.Menus().Import, "muMainFileImportRollForward");
    const std::map<std::string, std::string> keys = KeysByName(kMasters);
    ASSERT_EQ(keys.size(), 2u);
    // The details cannot simply be copied with last year's key: each row has to be moved to the
    // new key of its return, as the comparison below checks.
    EXPECT_NE(keys.at("ALPHA"), kGuidA) << "a carried return has a key of its own";
    EXPECT_EQ(StoredRows(kDetails), Sorted({{keys.at("ALPHA"), "AMY", "ALPHA"},
                                            {keys.at("ALPHA"), "ART", "ALPHA"},
                                            {keys.at("BRAVO"), "BEA", "BRAVO"}}));
}

} // namespace
} // namespace formkit::testing

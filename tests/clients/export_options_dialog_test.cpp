// Tests of the export options dialog, driven as a person drives it: fields
// clicked (Ctrl for more) and moved with the buttons and double clicks (a
// table of moves with the lists and buttons each leaves), fields dragged
// within the selected list (a table of drags, a drop on itself changing
// nothing), the stored lists given back ("?" and unreadable texts keeping
// the defaults), Begin through the scripted Save dialog (the extension by
// the chosen file type: EXPORT1 with the text filter is EXPORT1.txt), the
// handler's view while it runs, its failure closing the dialog, the lists
// kept under "Export\RA2024\" + name in the settings store, Help and F1,
// and a picture of the client export's dialog.
#include "clients/export_options_dialog.h"

#include "clients/export_options_dialog_lists.h"
#include "datamodel/program_values.h"
#include "platform/base/exception.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_value.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace export_options_dialog_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using Fields = std::vector<std::string>;

// Set as the program's export folder in SetUp and expected again by ExpectSave as the folder in
// which the Save dialog opens.
constexpr std::string_view kExportFolder = "/data/quillory/EXPORT";
// Given without an extension: the dialog adds one after the Save dialog has been answered, by the
// file type chosen there.
constexpr std::string_view kDefaultName = "RA2024 Recipient Register";
// The filter index counts the pairs of this text from 1, so 1 stands for *.csv and 2 for *.txt.
constexpr std::string_view kFilter = "Comma separated text (*.csv)|*.csv|Text file (*.txt)|*.txt";

// The recipient export's default lists, in column order.
const Fields kAvailable = {"Name2", "Foreign", "Street2", "Street3", "ZipExt"};
// The order matters here: the dialog keeps the selected list as given and hands it to the export
// handler in that order, while it sorts the available list.
const Fields kSelected = {"TIN", "TINType", "Name1", "Street", "Apartment", "City", "State", "Zip"};
// The available list as the dialog shows it: sorted.
const Fields kAvailableShown = {"Foreign", "Name2", "Street2", "Street3", "ZipExt"};

// What the export handler saw when it ran.
struct HandlerCall {
    // The last three values are read inside the handler, because the state after the click tells
    // nothing of the run: the busy cursor, for one, is off again by then.
    std::string fileName;
    bool includeHeader = false;
    Fields fields;
    bool beginEnabled = true;
    bool cancelEnabled = true;
    bool busyCursor = false;
};

// Holds one dialog at a time together with the recorders it works on: scripted boxes, a recording
// main window, the help topics asked for and the calls of the export handler. A test scripts the
// expected boxes before the click that raises them, since the click runs the whole export before
// it returns.
class ExportOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { program_.ExportFolder = std::string(kExportFolder); }
    void TearDown() override {
        dialog_.reset();
        // Checked after the dialog is gone, so that its destruction is covered too; an exception
        // from the check becomes an ordinary test failure.
        EXPECT_NO_THROW(dialogs_.Verify());
    }

    // A dialog set up as the recipient export sets it up, shown.
    TfmExportOptions& ShowDialog(const Fields& available = kAvailable, const Fields& selected = kSelected) {
        // The new dialog is built before the assignment destroys the old one, so for a moment both
        // exist. A reference returned by an earlier call dangles from here on. The fourth service
        // records the help topics; without it the Help button is disabled.
        dialog_ = std::make_unique<TfmExportOptions>(ExportOptionsServices{
            dialogs_, mainWindow_, program_, [this](int32_t topic) { helpTopics_.push_back(topic); }});
        TfmExportOptions& dialog = *dialog_;
        dialog.SetTitle("Recipient");
        dialog.SetFileName(kDefaultName);
        dialog.SetOnExport([this](TfmExportOptions& shown, const std::string& fileName, bool includeHeader,
                                  const Fields& fields) {
            // Recorded before fail_ is called, so a run that throws still counts as one call.
            calls_.push_back(HandlerCall{fileName, includeHeader, fields, shown.OKBtn().isEnabled(),
                                         shown.CancelBtn().isEnabled(), mainWindow_.BusyCursor()});
            if (fail_) fail_();
        });
        // Both lists have to be in place before SaveDefaultLists, because the reset button brings
        // back what the dialog held at that moment. Lists set later, such as the stored ones, do
        // not change these defaults.
        dialog.SetAvailableItems(available);
        dialog.SetSelectedItems(selected);
        dialog.SaveDefaultLists();
        dialog.show();
        // The clicks are aimed at positions of list rows, so the window has to be on screen first.
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return dialog;
    }

    // The click goes to the viewport, the widget that receives the mouse in a Qt item view and
    // whose coordinates visualItemRect uses.
    static void ClickField(QListWidget& list, int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(row)).center());
    }
    // Press, release, the second press (the double click) and its release.
    static void DoubleClickField(QListWidget& list, int row) {
        // Taken once, before the first press: the double click moves the field to the other list,
        // after which this row may hold another field or none, and item(row) would then be null.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    }
    // Clicks the rows, the first alone and the others with Ctrl.
    static void SelectFields(QListWidget& list, const std::vector<int>& rows) {
        // The plain click replaces the selection the dialog began with, and Ctrl then adds to it:
        // {1, 3} selects exactly these two rows. With no rows nothing is clicked, and the first
        // field stays selected.
        for (size_t i = 0; i < rows.size(); ++i)
            ClickField(list, rows[i], i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier);
    }
    // Walks the list from the top, so the rows come in ascending order whatever the order of the
    // clicks.
    static std::vector<int> SelectedRows(const QListWidget& list) {
        std::vector<int> rows;
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->isSelected()) rows.push_back(i);
        return rows;
    }

    // Scripts the answer to the next Save dialog. std::nullopt stands for a cancelled dialog; a
    // text is the chosen path, to which the dialog under test may still add an extension. The
    // proposed name is kDefaultName, so a test has to set that file name.
    void ExpectSave(std::optional<std::string> answer, int32_t filterIndex = 1) {
        dialogs_.ExpectSaveFile("Save Output As", kExportFolder, kDefaultName, kFilter, std::move(answer),
                                filterIndex);
    }
    // Takes the final path, extension included, since the message names the file that was written
    // and not the name that was typed.
    void ExpectDone(const std::string& file) {
        dialogs_.ExpectMessageBox("Output has been written to file specification:\r\r" + file, "Export complete",
                                  DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    platform::ui::ScriptedDialogs dialogs_;
    datamodel::RecordingMainWindow mainWindow_;
    datamodel::ProgramValues program_;
    // Topics in the order asked for, over the whole test.
    std::vector<int32_t> helpTopics_;
    // Grows over all dialogs of a test; a loop that expects one call for each case has to clear
    // it.
    std::vector<HandlerCall> calls_;
    // Empty means that the export succeeds. Once set, it also applies to dialogs shown later in
    // the same test, because the handler looks it up when it runs.
    std::function<void()> fail_;
    // Declared last and so destroyed first: the dialog uses the recorders above until its end, for
    // instance when it lets the message timer run again.
    std::unique_ptr<TfmExportOptions> dialog_;
};

// Checks the dialog as it first appears, before any click, so both the picture and the states
// below are the initial ones. It is built here by hand, without the help service and with the
// client export's own lists.
TEST_F(ExportOptionsDialogTest, PictureOfTheClientExportDialog) {
    dialog_ = std::make_unique<TfmExportOptions>(ExportOptionsServices{dialogs_, mainWindow_, program_});
    TfmExportOptions& dialog = *dialog_;
    // Checked before show(): building the dialog is enough to stop the timer.
    EXPECT_FALSE(mainWindow_.TimerRunning()) << "the message timer stops while the dialog exists";
    dialog.SetTitle("Client (Filer)");
    dialog.SetFileName("RA2024 Client Master");
    // The caller switches this box off; in the table of boxes below it is the one expected to be
    // disabled.
    dialog.IncludeVoids().setEnabled(false);
    const Fields selected = {"Name1", "Name2", "Street1", "Street2", "Street3", "City", "State", "Zip", "ZipExt",
                             "TaxPayerID"};
    const Fields available = {"Id", "TaxYear", "CFSP", "FinalReturn", "Foreign", "TransferAgent", "CorporateName1",
                              "NameControl", "RTN", "Telephone", "Contact", "EMail"};
    dialog.SetAvailableItems(available);
    dialog.SetSelectedItems(selected);
    dialog.SaveDefaultLists();
    dialog.show();
    shell::testing::ExpectWindowLooksRight(dialog, "export_options_dialog");

    EXPECT_EQ(FromQString(dialog.windowTitle()), "Client (Filer) Export Options");
    EXPECT_EQ(FromQString(dialog.OKBtn().text()), "&Begin");
    EXPECT_EQ(FromQString(dialog.CancelBtn().text()), "Cancel");
    EXPECT_EQ(FromQString(dialog.HelpBtn().text()), "Help");
    EXPECT_FALSE(dialog.HelpBtn().isEnabled()) << "no help service";
    EXPECT_EQ(FromQString(dialog.SrcLabel().text()), "&Available Fields:");
    EXPECT_EQ(FromQString(dialog.DstLabel().text()), "&Selected Fields:");
    EXPECT_EQ(dialog.SrcLabel().buddy(), &dialog.SrcList());
    EXPECT_EQ(dialog.DstLabel().buddy(), &dialog.DstList());
    EXPECT_TRUE(dialog.SrcList().isVisible());
    EXPECT_TRUE(dialog.DstList().isVisible());
    EXPECT_EQ(dialog.SelectedItems(), selected);
    // Compared by count alone, because the dialog sorts the available fields and this list is not
    // written in sorted order.
    EXPECT_EQ(dialog.AvailableItems().size(), available.size());
    EXPECT_EQ(dialog.SrcList().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog.DstList().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog.SrcList().currentRow(), 0) << "the first field of each list is selected";
    EXPECT_EQ(dialog.DstList().currentRow(), 0);

    // The captions are compared with their "&", which marks the shortcut letter in Qt, so a lost
    // shortcut fails too.
    struct CheckCase {
        QCheckBox* box;
        const char* caption;
        bool checked;
        bool enabled;
    };
    for (const CheckCase& c : {CheckCase{&dialog.IncludeVoids(), "Include &Voids", false, false},
                               CheckCase{&dialog.IncludeHeader(), "Include &header record", true, true},
                               CheckCase{&dialog.SuppressZero(), "Hide &zero amounts", false, true}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(FromQString(c.box->text()), c.caption);
        EXPECT_EQ(c.box->isChecked(), c.checked);
        EXPECT_EQ(c.box->isEnabled(), c.enabled);
        EXPECT_TRUE(c.box->isVisible());
    }
    // Hints are compared whole, with the bar. The move buttons have their text after it, Begin has
    // it before, and the reset button has a text on both sides.
    struct HintCase {
        QWidget* control;
        const char* hint;
    };
    for (const HintCase& c : {HintCase{&dialog.IncludeBtn(), "|Move to selected"},
                              HintCase{&dialog.IncAllBtn(), "|Move all to selected"},
                              HintCase{&dialog.ExcludeBtn(), "|Remove from selected"},
                              HintCase{&dialog.ExcAllBtn(), "|Remove all from selected"},
                              HintCase{&dialog.UpBtn(), "|Move selected field up"},
                              HintCase{&dialog.DownBtn(), "|Move selected field down"},
                              HintCase{&dialog.RefreshBtn(),
                                       "Reset defaults | Reset available and selected default fields"},
                              HintCase{&dialog.OKBtn(), "Select output file and begin exporting|"}}) {
        EXPECT_EQ(shell::Hint(*c.control), c.hint);
        EXPECT_TRUE(c.control->isVisible()) << c.hint;
    }
    // Destroyed here and not in TearDown, so that the restarted timer can be checked; the later
    // reset then finds an empty pointer and does nothing.
    dialog_.reset();
    EXPECT_TRUE(mainWindow_.TimerRunning()) << "the message timer runs again once the dialog is gone";
}

// The two double clicks use the row in actRow; the button actions work on the selected rows and
// carry -1 there.
enum class Act { Include, IncAll, Exclude, ExcAll, Up, Down, DoubleClickSrc, DoubleClickDst };

// Enabled: Begin, Include, Include all, Exclude, Exclude all, Up, Down.
struct ButtonStates {
    // The cases fill these by position, so a changed order here would silently change what they
    // expect.
    bool begin, include, incAll, exclude, excAll, up, down;
};

// One move and all it leaves behind. The two current rows treat -1 differently: for the available
// list it skips the check, while for the selected list it is itself expected, as an empty
// QListWidget has the current row -1.
struct MoveCase {
    const char* what;
    std::vector<int> srcClicks;
    std::vector<int> dstClicks;
    Act act;
    int actRow;
    Fields src;
    Fields dst;
    int srcCurrent;
    int dstCurrent;
    ButtonStates buttons;
};

// Takes the first list by value, so kSelected itself stays unchanged when fields are appended to
// its copy.
Fields Joined(Fields first, const Fields& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Each case starts from a fresh dialog with the default lists, so no case depends on an earlier
// one. Included fields go to the end of the selected list, excluded ones to their sorted place
// among the available.
TEST_F(ExportOptionsDialogTest, MovingFields) {
    // Everything but Up: the first selected field is current and has none above it. Down is
    // disabled in the same way when the last field is current.
    const ButtonStates all{true, true, true, true, true, false, true};
    // After a removal the current row stays at the lowest removed row, or falls back to the new
    // last one. Taking Street2 from row 2 puts Street3 there, so 2 stays; taking ZipExt from row 4
    // leaves four fields, so 3. In a list that receives fields the current row follows its field:
    // after "exclude all", Foreign has moved from row 0 to row 2, behind Apartment and City.
    const MoveCase cases[] = {
        {"include two fields, the last first", {1, 3}, {}, Act::Include, -1,
         {"Foreign", "Street2", "ZipExt"}, Joined(kSelected, {"Street3", "Name2"}), 1, 0, all},
        {"include the last available field", {4}, {}, Act::Include, -1,
         {"Foreign", "Name2", "Street2", "Street3"}, Joined(kSelected, {"ZipExt"}), 3, 0, all},
        {"double click an available field", {}, {}, Act::DoubleClickSrc, 2,
         {"Foreign", "Name2", "Street3", "ZipExt"}, Joined(kSelected, {"Street2"}), 2, 0, all},
        {"exclude two fields into their sorted places", {}, {0, 2}, Act::Exclude, -1,
         {"Foreign", "Name1", "Name2", "Street2", "Street3", "TIN", "ZipExt"},
         {"TINType", "Street", "Apartment", "City", "State", "Zip"}, 0, 0, all},
        {"exclude the last selected field", {}, {7}, Act::Exclude, -1,
         {"Foreign", "Name2", "Street2", "Street3", "Zip", "ZipExt"},
         {"TIN", "TINType", "Name1", "Street", "Apartment", "City", "State"}, 0, 6,
         {true, true, true, true, true, true, false}},
        {"double click a selected field", {}, {}, Act::DoubleClickDst, 3,
         {"Foreign", "Name2", "Street", "Street2", "Street3", "ZipExt"},
         {"TIN", "TINType", "Name1", "Apartment", "City", "State", "Zip"}, 0, 3,
         {true, true, true, true, true, true, true}},
        {"include all", {}, {}, Act::IncAll, -1, {}, Joined(kSelected, kAvailableShown), -1, 0,
         {true, false, false, true, true, false, true}},
        {"exclude all", {}, {}, Act::ExcAll, -1,
         {"Apartment", "City", "Foreign", "Name1", "Name2", "State", "Street", "Street2", "Street3", "TIN", "TINType",
          "Zip", "ZipExt"},
         {}, 2, -1, {false, true, true, false, false, false, false}},
        {"up", {}, {2}, Act::Up, -1, kAvailableShown,
         {"TIN", "Name1", "TINType", "Street", "Apartment", "City", "State", "Zip"}, 0, 1,
         {true, true, true, true, true, true, true}},
        {"down", {}, {0}, Act::Down, -1, kAvailableShown,
         {"TINType", "TIN", "Name1", "Street", "Apartment", "City", "State", "Zip"}, 0, 1,
         {true, true, true, true, true, true, true}},
        {"up on the first field does nothing", {}, {0}, Act::Up, -1, kAvailableShown, kSelected, 0, 0, all},
        {"down on the last field does nothing", {}, {7}, Act::Down, -1, kAvailableShown, kSelected, 0, 7,
         {true, true, true, true, true, true, false}},
    };
    // In the first case the clicks on rows 1 and 3 select Name2 and Street3. The lower one is
    // moved first, so the selected list ends with Street3, Name2, and row 1 of the available list
    // is now Street2.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        TfmExportOptions& dialog = ShowDialog();
        // The clicks below name rows of the sorted list, so with another order they would hit
        // other fields; the test stops here in that case.
        ASSERT_EQ(dialog.AvailableItems(), kAvailableShown);
        SelectFields(dialog.SrcList(), c.srcClicks);
        SelectFields(dialog.DstList(), c.dstClicks);
        switch (c.act) {
        case Act::Include: QTest::mouseClick(&dialog.IncludeBtn(), Qt::LeftButton); break;
        case Act::IncAll: QTest::mouseClick(&dialog.IncAllBtn(), Qt::LeftButton); break;
        case Act::Exclude: QTest::mouseClick(&dialog.ExcludeBtn(), Qt::LeftButton); break;
        case Act::ExcAll: QTest::mouseClick(&dialog.ExcAllBtn(), Qt::LeftButton); break;
        case Act::Up: QTest::mouseClick(&dialog.UpBtn(), Qt::LeftButton); break;
        case Act::Down: QTest::mouseClick(&dialog.DownBtn(), Qt::LeftButton); break;
        case Act::DoubleClickSrc: DoubleClickField(dialog.SrcList(), c.actRow); break;
        case Act::DoubleClickDst: DoubleClickField(dialog.DstList(), c.actRow); break;
        }
        EXPECT_EQ(dialog.AvailableItems(), c.src);
        EXPECT_EQ(dialog.SelectedItems(), c.dst);
        // After "include all" the available list is empty and has no row to check.
        if (c.srcCurrent >= 0) {
            EXPECT_EQ(dialog.SrcList().currentRow(), c.srcCurrent);
            // Exactly one field is left selected, so a second press of Include would move just
            // that one.
            EXPECT_EQ(SelectedRows(dialog.SrcList()), std::vector<int>{c.srcCurrent});
        }
        EXPECT_EQ(dialog.DstList().currentRow(), c.dstCurrent);
        // Without this guard item(-1) would give a null pointer after "exclude all".
        if (c.dstCurrent >= 0) {
            EXPECT_TRUE(dialog.DstList().item(c.dstCurrent)->isSelected());
        }
        EXPECT_EQ(dialog.OKBtn().isEnabled(), c.buttons.begin) << "Begin";
        EXPECT_EQ(dialog.IncludeBtn().isEnabled(), c.buttons.include) << "Include";
        EXPECT_EQ(dialog.IncAllBtn().isEnabled(), c.buttons.incAll) << "Include all";
        EXPECT_EQ(dialog.ExcludeBtn().isEnabled(), c.buttons.exclude) << "Exclude";
        EXPECT_EQ(dialog.ExcAllBtn().isEnabled(), c.buttons.excAll) << "Exclude all";
        EXPECT_EQ(dialog.UpBtn().isEnabled(), c.buttons.up) << "Up";
        EXPECT_EQ(dialog.DownBtn().isEnabled(), c.buttons.down) << "Down";
    }
}

// Begin needs at least one selected field. The test empties the list by hand, then starts with an
// empty one, and in both cases looks at the buttons that depend on it.
TEST_F(ExportOptionsDialogTest, RemovingTheLastSelectedFieldDisablesBegin) {
    TfmExportOptions& dialog = ShowDialog(kAvailable, {"TIN"});
    EXPECT_TRUE(dialog.OKBtn().isEnabled());
    ClickField(dialog.DstList(), 0);
    QTest::mouseClick(&dialog.ExcludeBtn(), Qt::LeftButton);
    EXPECT_TRUE(dialog.SelectedItems().empty());
    EXPECT_FALSE(dialog.OKBtn().isEnabled());
    EXPECT_FALSE(dialog.ExcludeBtn().isEnabled());
    EXPECT_FALSE(dialog.ExcAllBtn().isEnabled());
    // Begin is a click that does nothing now.
    QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton);
    // No Save dialog is scripted in this test, so the disabled button must neither open one nor
    // close the window.
    EXPECT_TRUE(dialog.isVisible());

    // The same with an empty stored list, and back by one Include.
    TfmExportOptions& empty = ShowDialog(kAvailable, {});
    // ShowDialog has replaced the first dialog, so the reference to it above must not be used any
    // more.
    EXPECT_FALSE(empty.OKBtn().isEnabled());
    // Row 0 is Foreign, the first in sorted order, and not Name2, the first in kAvailable.
    DoubleClickField(empty.SrcList(), 0);
    EXPECT_EQ(empty.SelectedItems(), Fields{"Foreign"});
    EXPECT_TRUE(empty.OKBtn().isEnabled());
}

// Rows count from 0 in the list before the drag; current is the row where the dragged field ends,
// which must also be the one selected.
struct DragCase {
    const char* what;
    int from;
    int to; // -1: below the last field
    Fields dst;
    int current;
};

// A dropped field goes in front of the field under the pointer. Dropping it on itself, on its
// direct successor or below the list leaves the order alone; the last of these does not move it to
// the end.
TEST_F(ExportOptionsDialogTest, DraggingWithinTheSelectedList) {
    const Fields start = {"TIN", "TINType", "Name1", "Street"};
    // Dragging down, the field's own removal shifts the target by one: TIN from row 0 onto Name1
    // at row 2 ends at 2 - 1 = 1. Dragging up, nothing above the target moves, so Street from row
    // 3 onto row 1 ends at 1.
    const DragCase cases[] = {
        {"down onto a later field", 0, 2, {"TINType", "TIN", "Name1", "Street"}, 1},
        {"up onto an earlier field", 3, 1, {"TIN", "Street", "TINType", "Name1"}, 1},
        {"onto the first field", 2, 0, {"Name1", "TIN", "TINType", "Street"}, 0},
        {"onto itself", 1, 1, start, 1},
        {"onto the next field (it already lies before it)", 2, 3, start, 2},
        {"below the last field", 1, -1, start, 1},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        TfmExportOptions& dialog = ShowDialog(kAvailable, start);
        QListWidget& list = dialog.DstList();
        QWidget* viewport = list.viewport();
        const QPoint from = list.visualItemRect(list.item(c.from)).center();
        // For -1 the point lies 30 pixels under the last field, where the viewport has no row.
        const QPoint to = c.to >= 0 ? list.visualItemRect(list.item(c.to)).center()
                                    : QPoint(from.x(), list.visualItemRect(list.item(list.count() - 1)).bottom() + 30);
        // The pointer travels in steps, as a hand moves it: a slight move, the middle of the way,
        // then the target. The 12 pixels sideways matter for the case "onto itself", where both
        // ends are one point and the pointer would otherwise hardly leave it.
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, 2));
        QTest::mouseMove(viewport, (from + to) / 2 + QPoint(12, 0));
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        EXPECT_EQ(dialog.SelectedItems(), c.dst);
        EXPECT_EQ(list.currentRow(), c.current);
        EXPECT_EQ(SelectedRows(list), std::vector<int>{c.current});
        EXPECT_EQ(dialog.AvailableItems(), kAvailableShown) << "the available list takes no part";
    }
}

// Stored texts are applied to each list on its own, over the defaults the caller has set.
TEST_F(ExportOptionsDialogTest, StoredListsReplaceTheDefaultsUnlessNoneWasStored) {
    struct StoredCase {
        const char* what;
        std::string selected;
        std::string available;
        Fields dst;
        Fields src;
    };
    // "?" means that nothing was stored, while an empty text is a stored list without fields and
    // empties the list. An unclosed quote discards the whole text: of TIN,"Name1 not even TIN is
    // taken. The selected list keeps the stored order, the available one is sorted again:
    // ZipExt,Foreign shows as Foreign, ZipExt.
    const StoredCase cases[] = {
        {"nothing stored keeps the defaults", "?", "?", kSelected, kAvailableShown},
        {"stored lists", "Zip,TIN,\"Name 1\"", "ZipExt,Foreign", {"Zip", "TIN", "Name 1"}, {"Foreign", "ZipExt"}},
        {"an empty available list", "TIN,Name1", "", {"TIN", "Name1"}, {}},
        {"a text that cannot be read is ignored", "TIN,\"Name1", "Foreign,\"open", kSelected, kAvailableShown},
        {"one list stored, the other not", "?", "Name2", kSelected, {"Name2"}},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        TfmExportOptions& dialog = ShowDialog();
        dialog.SetSelectedFields(c.selected);
        dialog.SetAvailableFields(c.available);
        EXPECT_EQ(dialog.SelectedItems(), c.dst);
        EXPECT_EQ(dialog.AvailableItems(), c.src);
        // Reset defaults brings back what the caller saved, and the header.
        dialog.IncludeHeader().setChecked(false);
        // The header box was unchecked just before, so that the reset has something to restore.
        // All cases end in the same lists, whatever was loaded.
        QTest::mouseClick(&dialog.RefreshBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.SelectedItems(), kSelected);
        EXPECT_EQ(dialog.AvailableItems(), kAvailableShown);
        EXPECT_TRUE(dialog.IncludeHeader().isChecked());
        EXPECT_TRUE(dialog.OKBtn().isEnabled());
    }
}

// The texts separate names by commas. A name with a space or a quote is put in double quotes and
// its own quotes are doubled, so Say "Hi" becomes "Say ""Hi""".
TEST_F(ExportOptionsDialogTest, ListsAsCommaText) {
    TfmExportOptions& dialog = ShowDialog(kAvailable, {"Name1", "Street Two", "Say \"Hi\"", ""});
    // The comma at the end belongs to the empty fourth name.
    EXPECT_EQ(dialog.GetSelectedFields(), "Name1,\"Street Two\",\"Say \"\"Hi\"\"\",");
    EXPECT_EQ(dialog.GetAvailableFields(), "Foreign,Name2,Street2,Street3,ZipExt");
    // Empties the available list, whose text is then empty as well; this is why a single empty
    // name needs another form.
    QTest::mouseClick(&dialog.IncAllBtn(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetAvailableFields(), "");
    // A list of one empty name is two double quotes, and reads back so.
    dialog.SetSelectedItems(Fields{""});
    EXPECT_EQ(dialog.GetSelectedFields(), "\"\"");
    dialog.SetSelectedFields("\"\"");
    EXPECT_EQ(dialog.SelectedItems(), Fields{""});
}

// answer is the path the Save dialog returns, and file is the path that the handler, the closing
// message and OutputFile must all agree on.
struct BeginCase {
    const char* what;
    std::string answer;
    int32_t filterIndex;
    std::string file;
};

// Follows one click on Begin from the Save dialog through the handler and the closing message to
// the closed dialog.
TEST_F(ExportOptionsDialogTest, BeginRunsTheExportWithTheChosenFile) {
    const std::string folder(kExportFolder);
    // The file type adds an extension just where the name has none: EXPORT1.dat stays as it is
    // although the text filter is chosen.
    const BeginCase cases[] = {
        {"EXPORT1 with the text filter", folder + "/EXPORT1", 2, folder + "/EXPORT1.txt"},
        {"EXPORT1 with the first filter", folder + "/EXPORT1", 1, folder + "/EXPORT1.csv"},
        {"a name with its own extension", folder + "/EXPORT1.dat", 2, folder + "/EXPORT1.dat"},
        {"the default name", folder + "/RA2024 Recipient Register", 1, folder + "/RA2024 Recipient Register.csv"},
    };
    for (const BeginCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The calls of the earlier cases are still recorded, and exactly one is expected below.
        calls_.clear();
        TfmExportOptions& dialog = ShowDialog();
        // Tied to the filter only to pass both values through: the two cases with filter 1 export
        // with the header, the two with filter 2 without it.
        dialog.IncludeHeader().setChecked(c.filterIndex == 1);
        ExpectSave(c.answer, c.filterIndex);
        ExpectDone(c.file);
        QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton);
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].fileName, c.file);
        EXPECT_EQ(calls_[0].includeHeader, c.filterIndex == 1);
        EXPECT_EQ(calls_[0].fields, kSelected);
        EXPECT_FALSE(calls_[0].beginEnabled) << "Begin is disabled while the export runs";
        EXPECT_FALSE(calls_[0].cancelEnabled) << "Cancel is disabled while the export runs";
        EXPECT_TRUE(calls_[0].busyCursor);
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_EQ(dialog.OutputFile(), c.file);
        EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after the export";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// A cancelled Save dialog ends the click there: the handler does not run, no closing message is
// scripted, and the buttons can be used again.
TEST_F(ExportOptionsDialogTest, CancelledSaveDialogLeavesTheDialogOpen) {
    TfmExportOptions& dialog = ShowDialog();
    ExpectSave(std::nullopt);
    QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.OKBtn().isEnabled());
    EXPECT_TRUE(dialog.CancelBtn().isEnabled());
}

// Whatever the handler throws, the dialog closes as rejected or at least disappears, and the busy
// cursor is taken back.
TEST_F(ExportOptionsDialogTest, FailedExportStillClosesTheDialog) {
    const std::string file = std::string(kExportFolder) + "/EXPORT1.csv";
    // An error the export reports itself: the silent abort, no second box.
    {
        TfmExportOptions& dialog = ShowDialog();
        // No box is scripted besides the Save dialog: this exception has to end the run without a
        // message.
        fail_ = [] { throw platform::EAbort(); };
        ExpectSave(file);
        QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton);
        EXPECT_EQ(calls_.size(), 1u);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(mainWindow_.BusyCursor());
    }
    // Any other error: shown in the error box after the dialog closed.
    {
        TfmExportOptions& dialog = ShowDialog();
        // Replaces the failure of the first part. The text of the exception is the text expected
        // in the error box, and no "Export complete" is scripted.
        fail_ = [] { throw std::runtime_error("Unable to write record. Disk may be full"); };
        ExpectSave(file);
        dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(DialogType::Error,
                                                                   "Unable to write record. Disk may be full",
                                                                   DialogButtons::Ok),
                                       DialogResult::Ok);
        QTest::mouseClick(&dialog.OKBtn(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(mainWindow_.BusyCursor());
    }
}

// Runs the dialog through ShowModal, which returns after the dialog has closed. The Save answer,
// the message and the click all have to be prepared beforehand.
TEST_F(ExportOptionsDialogTest, ShownModallyUntilBegin) {
    dialog_ = std::make_unique<TfmExportOptions>(ExportOptionsServices{dialogs_, mainWindow_, program_});
    TfmExportOptions& dialog = *dialog_;
    dialog.SetTitle("Recipient");
    dialog.SetFileName(kDefaultName);
    dialog.SetSelectedItems(kSelected);
    dialog.SetOnExport([this](TfmExportOptions&, const std::string& fileName, bool, const Fields& fields) {
        // The header and the three states are fixed values here, so just the file name and the
        // fields of this record mean anything.
        calls_.push_back(HandlerCall{fileName, true, fields, false, false, false});
    });
    const std::string file = std::string(kExportFolder) + "/Recipients.csv";
    ExpectSave(file);
    ExpectDone(file);
    // Clicks `button` of the dialog once it shows modally; a click that
    // leaves it open fails and closes it, so that the run goes on.
    const auto clickWhenShown = [](QPushButton& (TfmExportOptions::*button)() const) {
        // The button is captured by value, because the answer runs later, inside ShowModal, when
        // the parameter of this lambda is gone.
        qytest::AnswerNextModal([button](QWidget* shown) {
            auto* modal = dynamic_cast<TfmExportOptions*>(shown);
            // Stops just this answer, should some other window be the modal one; the test function
            // itself goes on.
            ASSERT_NE(modal, nullptr);
            QTest::mouseClick(&(modal->*button)(), Qt::LeftButton);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the click left the dialog open";
                // Called as QDialog's own, so that no override in the dialog's class can keep it
                // open and leave ShowModal waiting.
                modal->QDialog::done(QDialog::Rejected);
            }
        });
    };
    clickWhenShown(&TfmExportOptions::OKBtn);
    EXPECT_EQ(dialog.ShowModal(), QDialog::Accepted);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].fileName, file);

    // Shown again, both buttons work again.
    clickWhenShown(&TfmExportOptions::CancelBtn);
    EXPECT_EQ(dialog.ShowModal(), QDialog::Rejected);
    // Still the one call from the first showing: Cancel exports nothing.
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(ExportOptionsDialogTest, HelpOpensTheTopicOfTheDialogOrTheControl) {
    TfmExportOptions& dialog = ShowDialog();
    QTest::mouseClick(&dialog.HelpBtn(), Qt::LeftButton);
    struct FocusCase {
        QWidget* control;
        int32_t topic;
    };
    for (const FocusCase& c : {FocusCase{&dialog.SrcList(), 776}, FocusCase{&dialog.DstList(), 777},
                               FocusCase{&dialog.IncludeHeader(), 779}, FocusCase{&dialog.IncludeVoids(), 781},
                               FocusCase{&dialog.OKBtn(), 782}, FocusCase{&dialog.SuppressZero(), 4270}}) {
        // F1 is sent to the control itself, with the focus on it, so the topic must be that
        // control's own and not the dialog's.
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_F1);
    }
    // 1810 comes first, from the Help button; the others follow in the order of the loop, one for
    // each press of F1.
    EXPECT_EQ(helpTopics_, (std::vector<int32_t>{1810, 776, 777, 779, 781, 782, 4270}));
}

// The label of the list with the focus is drawn in the highlight colour, the other in the dialog's
// normal text colour.
TEST_F(ExportOptionsDialogTest, ListLabelsShowWhichListHasTheFocus) {
    TfmExportOptions& dialog = ShowDialog();
    dialog.activateWindow();
    // A widget gets the keyboard focus only in an active window, so without this the labels would
    // have nothing to show.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QColor normal = dialog.palette().color(QPalette::WindowText);
    const QColor highlight = dialog.SrcLabel().palette().color(QPalette::Highlight);
    // If a palette used one colour for both, the checks below could not tell the labels apart.
    ASSERT_NE(normal, highlight);
    ClickField(dialog.SrcList(), 1);
    EXPECT_EQ(dialog.SrcLabel().palette().color(QPalette::WindowText), highlight);
    EXPECT_EQ(dialog.DstLabel().palette().color(QPalette::WindowText), normal);
    ClickField(dialog.DstList(), 1);
    EXPECT_EQ(dialog.SrcLabel().palette().color(QPalette::WindowText), normal);
    EXPECT_EQ(dialog.DstLabel().palette().color(QPalette::WindowText), highlight);
}

// Checks the stored lists with dialogs that are built but not shown. Each test has a fixture of
// its own and so its own folder, and the settings files of the two tests do not meet.
class ExportListsStoreTest : public ::testing::Test {
protected:
    platform::testing::TempDir folder_;
};

TEST_F(ExportListsStoreTest, ListsKeptUnderTheExportSectionOfTheirName) {
    EXPECT_EQ(ExportListSection("Client"), "Export\\RA2024\\Client");
    EXPECT_EQ(ExportListSection("1099-MISC"), "Export\\RA2024\\1099-MISC");

    const std::string path = folder_.File("settings.qys");
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    datamodel::ProgramValues program;
    {
        // Store and dialog live in this block alone, so that the second store has to read the
        // lists from the file.
        platform::settings::SettingsStore store(path);
        TfmExportOptions dialog(ExportOptionsServices{dialogs, mainWindow, program});
        dialog.SetAvailableItems(kAvailable);
        dialog.SetSelectedItems(Fields{"TIN", "Name1", "Street Two"});
        EXPECT_TRUE(StoreExportFieldLists(store, "Recipient", dialog));
    }
    // In the file, where the next run finds them.
    platform::settings::SettingsStore store(path);
    // The section name from ExportListSection lies under the store's QUILLORY key and does not
    // contain it.
    const platform::settings::SettingsKey* key = store.OpenKey("QUILLORY\\Export\\RA2024\\Recipient");
    ASSERT_NE(key, nullptr);
    // ASSERT, because both results are dereferenced in the next lines.
    ASSERT_NE(key->FindValue("SrcList"), nullptr);
    ASSERT_NE(key->FindValue("DstList"), nullptr);
    // Written as the dialog shows it, sorted, and not in the order of kAvailable.
    EXPECT_EQ(key->FindValue("SrcList")->Text, "Foreign,Name2,Street2,Street3,ZipExt");
    EXPECT_EQ(key->FindValue("DstList")->Text, "TIN,Name1,\"Street Two\"");
    EXPECT_EQ(store.OpenKey("QUILLORY\\Export\\RA2024\\Client"), nullptr) << "each name its own section";

    TfmExportOptions dialog(ExportOptionsServices{dialogs, mainWindow, program});
    // Defaults that differ from what was stored, so a load that did nothing would be noticed.
    dialog.SetAvailableItems(Fields{"A1", "A2"});
    dialog.SetSelectedItems(Fields{"S1"});
    LoadExportFieldLists(store, "Recipient", dialog);
    EXPECT_EQ(dialog.SelectedItems(), (Fields{"TIN", "Name1", "Street Two"}));
    EXPECT_EQ(dialog.AvailableItems(), kAvailableShown);

    // Nothing stored under another name: the defaults stay.
    TfmExportOptions other(ExportOptionsServices{dialogs, mainWindow, program});
    other.SetSelectedItems(Fields{"S1"});
    LoadExportFieldLists(store, "Client", other);
    EXPECT_EQ(other.SelectedItems(), Fields{"S1"});
    // This fixture has no TearDown to do it; no box was scripted, so storing and loading must not
    // have raised one.
    dialogs.Verify();
}

TEST_F(ExportListsStoreTest, UnreadableOrUnwritableListsCountAsNeverStored) {
    platform::settings::SettingsStore store(folder_.File("settings.qys"));
    // A value of another type reads as never stored.
    platform::settings::SettingsKey& w2 = store.CreateKey("QUILLORY\\Export\\RA2024\\W-2");
    // DstList holds the selected fields and SrcList the available ones. Each value falls back by
    // itself: the number gives "?" for the selected list while the text beside it is still read.
    w2.SetValue("DstList", platform::settings::SettingsValue::OfInteger(3));
    w2.SetValue("SrcList", platform::settings::SettingsValue::OfString("Box1,Box2"));
    const StoredExportLists read = ReadExportLists(store, "W-2");
    EXPECT_EQ(read.Selected, "?");
    EXPECT_EQ(read.Available, "Box1,Box2");
    // A name without any key gives the same answer as a value of the wrong type.
    EXPECT_EQ(ReadExportLists(store, "1099-NEC").Selected, "?");
    EXPECT_EQ(ReadExportLists(store, "1099-NEC").Available, "?");

    // A store whose file cannot be written (a file took the place of its
    // folder): "?" in both values instead.
    const std::string blocker = folder_.File("not-a-folder");
    // The store is made while nothing stands at that path yet; the file put there next keeps its
    // folder from being created when the lists are written.
    platform::settings::SettingsStore unwritable(blocker + "/settings.qys");
    // The temporary stream closes at the end of the statement, so the file exists before the write
    // is tried.
    std::ofstream(blocker) << "a file where the store's folder should be\n";
    EXPECT_FALSE(WriteExportLists(unwritable, "Client", "Id,Name1", "TIN"));
    // Read through the same store object: after the failed write it must not give back the lists
    // it could not save.
    const StoredExportLists fallback = ReadExportLists(unwritable, "Client");
    EXPECT_EQ(fallback.Available, "?");
    EXPECT_EQ(fallback.Selected, "?");
}

} // namespace
} // namespace export_options_dialog_test
} // namespace clients

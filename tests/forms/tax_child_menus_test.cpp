// The form window's menus and keys, over the 1099-NEC and 1099-MISC windows
// of a real main window: the window's menus stand in the main window's menu
// bar exactly while it is the active form window; the File menu opened
// shows the rules' result; a shortcut runs its command once; the keys of
// the window act by the table's state; closing with unsaved changes asks
// first and is refused silently while the window is busy.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class TaxChildMenusTest : public TaxChildTest {
protected:
    // The menu bar's captions, in order, without their "&" marks: the
    // command-state refresh of a timer tick gives the main window's own
    // menus their access keys whenever it runs.
    std::vector<std::string> BarCaptions() {
        std::vector<std::string> captions;
        for (QAction* action : window_->menuBar()->actions()) {
            std::string caption = action->isSeparator() ? "|" : platform::ui::FromQString(action->text());
            std::erase(caption, '&');
            captions.push_back(std::move(caption));
        }
        return captions;
    }

    // Opens `menu` as a person does (its aboutToShow runs), then closes it.
    static void OpenAndClose(QMenu& menu) {
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu.hide();
    }

    static QAction& Item(TTaxChild& form, std::string_view name) {
        for (QMenu* menu : form.Menus().Bar())
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == platform::ui::ToQString(name)) return *action;
        throw std::logic_error("no item " + std::string(name));
    }

    // A key typed in the name box.
    static void Press(TTaxChild& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, key, modifiers);
    }

    static std::string CurrentName(TTaxChild& form) {
        return form.GetDataSet().FieldByName("Name1").AsString();
    }

    TTaxChild& OpenNEC(int records) {
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        for (int i = 0; i < records; ++i) AddReturn(*form, "RECIPIENT " + std::to_string(i));
        form->GetDataSet().First();
        return *form;
    }

    void ExpectCancelQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    }
};

TEST_F(TaxChildMenusTest, TheActiveFormWindowsMenusStandInTheMenuBar) {
    Start();
    const std::vector<std::string> without = BarCaptions();
    TTaxChild* nec = Open(kFormNEC);
    ASSERT_NE(nec, nullptr);
    std::vector<std::string> expected = {"Module", "Preferences", "Forms", "Window", "File", "Order By",
                                         "Security", "Tools", "|", "Help Desk", "Help"};
    EXPECT_EQ(BarCaptions(), expected);
    const std::array<QMenu*, 4> necMenus = nec->Menus().Bar();
    EXPECT_EQ(window_->menuBar()->actions().at(4), necMenus[0]->menuAction());

    // A second window takes the bar over; going back to the first brings
    // its menus back.
    TTaxChild* misc = Open(kFormMISC);
    ASSERT_NE(misc, nullptr);
    const QList<QAction*> bar = window_->menuBar()->actions();
    EXPECT_TRUE(bar.contains(misc->Menus().File->menuAction()));
    EXPECT_FALSE(bar.contains(necMenus[0]->menuAction()));
    const std::vector<std::string> withTwo = BarCaptions();
    EXPECT_EQ(std::count(withTwo.begin(), withTwo.end(), "File"), 1);
    window_->MdiArea().setActiveSubWindow(window_->FormWindow(kFormNEC));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->menuBar()->actions().contains(necMenus[0]->menuAction()));
    EXPECT_FALSE(window_->menuBar()->actions().contains(misc->Menus().File->menuAction()));

    // Exit this Form closes the active window; the other one's menus follow.
    Item(*nec, "muMainFileExit").trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->FormWindow(kFormNEC), nullptr);
    ASSERT_NE(window_->FormWindow(kFormMISC), nullptr);
    EXPECT_TRUE(window_->menuBar()->actions().contains(misc->Menus().File->menuAction()));
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    std::vector<std::string> after = BarCaptions();
    EXPECT_EQ(after, without);
}

TEST_F(TaxChildMenusTest, TheFileMenuOpenedShowsTheRules) {
    Start();
    program_.PrefConfirmDeletes = true;
    TTaxChild& form = OpenNEC(0);
    QMenu& file = *form.Menus().File;
    OpenAndClose(file);
    // File is empty.
    for (const char* name : {"muMainFileLocate", "muMainFileDelete", "muMainFileExport", "muMainFilePrintForms",
                             "muMainFilePrintSelectedRecord", "muMainFileTotals", "muMainFileMagMedia"})
        EXPECT_FALSE(Item(form, name).isEnabled()) << name;
    EXPECT_TRUE(Item(form, "muMainFileNew").isEnabled());
    EXPECT_FALSE(Item(form, "muMainFileUserInformation").isVisible());
    EXPECT_EQ(Item(form, "muMainFileClient").text(), QStringLiteral("Edit Filer \"ACME\""));
    EXPECT_EQ(shell::Hint(Item(form, "muMainFileClient")), "Edit client information...");
    EXPECT_EQ(shell::Hint(Item(form, "muMainFileDelete")), "(with confirmation)");

    // With returns the record commands come; while editing only Save and
    // Cancel of them.
    AddReturn(form, "JANE DOE", "5000.00");
    OpenAndClose(file);
    for (const char* name : {"muMainFileLocate", "muMainFileDelete", "muMainFileTotals", "muMainFileNew"})
        EXPECT_TRUE(Item(form, name).isEnabled()) << name;
    EXPECT_TRUE(Item(form, "muMainFileUserInformation").isVisible());
    EXPECT_FALSE(Item(form, "muMainFileSaveChanges").isEnabled());
    form.GetDataSet().Edit();
    OpenAndClose(file);
    EXPECT_TRUE(Item(form, "muMainFileSaveChanges").isEnabled());
    EXPECT_TRUE(Item(form, "muMainFileCancelChanges").isEnabled());
    EXPECT_FALSE(Item(form, "muMainFileNew").isEnabled());
    EXPECT_FALSE(Item(form, "muMainFileTotals").isEnabled());
    // Busy: no Save, no Cancel.
    form.Busy().Printing = true;
    OpenAndClose(file);
    EXPECT_FALSE(Item(form, "muMainFileSaveChanges").isEnabled());
    form.Busy().Printing = false;
    form.GetDataSet().Cancel();

    file.popup(QPoint(20, 20));
    shell::testing::ExpectWindowLooksRight(file, "TaxChildFileMenu");
    file.hide();
}

// File > Export... opens the export options dialog on the window's returns;
// closing it writes nothing.
TEST_F(TaxChildMenusTest, ExportOpensTheExportOptionsOnTheReturns) {
    Start();
    TTaxChild& form = OpenNEC(0);
    AddReturn(form, "JANE DOE", "5000.00");
    OpenAndClose(*form.Menus().File);
    ASSERT_TRUE(Item(form, "muMainFileExport").isEnabled());
    std::string caption;
    qytest::AnswerNextModal([&](QWidget* modal) {
        caption = platform::ui::FromQString(modal->windowTitle());
        modal->close();
    });
    Item(form, "muMainFileExport").trigger();
    EXPECT_NE(caption.find("Export Options"), std::string::npos) << caption;
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JANE DOE");
}

// Each record key runs the window's command once, through its panel
// action or its File item but not both, and the command does what it
// does.
TEST_F(TaxChildMenusTest, EachShortcutRunsItsCommandOnce) {
    Start();
    program_.PrefConfirmDeletes = true;
    TTaxChild& form = OpenNEC(2);
    platform::TDataSet& returns = form.GetDataSet();
    enum class From { Browse, Edit };
    struct Case {
        const char* name;
        FileItem item;
        const char* action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        From start;
        platform::TDataSetState after;
    };
    const Case cases[] = {
        {"Ins: New", FileItem::New, "sbNewRecipient", Qt::Key_Insert, Qt::NoModifier, From::Browse,
         platform::dsInsert},
        {"F5: Locate", FileItem::Locate, "sbLocateRecipient", Qt::Key_F5, Qt::NoModifier, From::Browse,
         platform::dsBrowse},
        {"Ctrl+Del: Delete", FileItem::Delete, "sbDeleteRecipient", Qt::Key_Delete, Qt::ControlModifier,
         From::Browse, platform::dsBrowse},
        {"F8: Save", FileItem::Save, "sbOK", Qt::Key_F8, Qt::NoModifier, From::Edit, platform::dsBrowse},
        {"Ctrl+F8: Cancel", FileItem::Cancel, "sbCancel", Qt::Key_F8, Qt::ControlModifier, From::Edit,
         platform::dsBrowse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back in the main window after an earlier dialog, as a person
        // clicks into it.
        form.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
        returns.First();
        if (c.start == From::Edit) returns.Edit();
        QAction* item = form.Menus().FileAction(c.item);
        // The action the main window's panel shows for the command.
        QAction* action = Button(c.action).defaultAction();
        ASSERT_NE(action, nullptr);
        int itemRuns = 0;
        int actionRuns = 0;
        const QMetaObject::Connection itemSeen =
            QObject::connect(item, &QAction::triggered, [&itemRuns] { ++itemRuns; });
        const QMetaObject::Connection actionSeen =
            QObject::connect(action, &QAction::triggered, [&actionRuns] { ++actionRuns; });
        // Locate shows its dialog, answered Cancel; Delete asks, answered
        // No; Cancel asks before it drops the edit, answered Yes.
        bool located = false;
        if (c.item == FileItem::Locate) {
            qytest::AnswerNextModal([&located](QWidget* modal) {
                located = true;
                modal->close();
            });
        }
        if (c.item == FileItem::Delete) {
            dialogs_.ExpectMessageBox("Okay to delete\r\nthis recipient?", "Confirm", DialogButtons::YesNo,
                                      DialogIcon::Question, DialogResult::No);
        }
        if (c.item == FileItem::Cancel) {
            dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                      DialogIcon::Question, DialogResult::Yes);
        }
        Press(form, c.key, c.modifiers);
        QObject::disconnect(itemSeen);
        QObject::disconnect(actionSeen);
        EXPECT_EQ(itemRuns + actionRuns, 1) << "item " << itemRuns << ", action " << actionRuns;
        EXPECT_EQ(returns.State(), c.after);
        EXPECT_EQ(located, c.item == FileItem::Locate);
        EXPECT_EQ(form.RecordCount(), 2);
        EXPECT_NO_THROW(dialogs_.Verify());
        if (returns.State() != platform::dsBrowse) returns.Cancel();
    }
    // A shortcut of a disabled item runs nothing: Save in browse state.
    int saves = 0;
    QObject::connect(form.Menus().FileAction(FileItem::Save), &QAction::triggered, [&saves] { ++saves; });
    QObject::connect(Button("sbOK").defaultAction(), &QAction::triggered, [&saves] { ++saves; });
    Press(form, Qt::Key_F8);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(TaxChildMenusTest, TheWindowsKeysActByTheTablesState) {
    enum class From { Browse, Edit, Insert };
    struct Case {
        const char* name;
        From start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        platform::TDataSetState state;
        const char* current; // nullptr: not looked at
        const char* stored1; // Name1 stored for the second return
    };
    const Case cases[] = {
        {"Page Down in browse: next", From::Browse, Qt::Key_PageDown, Qt::NoModifier, platform::dsBrowse,
         "RECIPIENT 2", "RECIPIENT 1"},
        {"Page Up in browse: prior", From::Browse, Qt::Key_PageUp, Qt::NoModifier, platform::dsBrowse, "RECIPIENT 0",
         "RECIPIENT 1"},
        {"Home in browse: first", From::Browse, Qt::Key_Home, Qt::NoModifier, platform::dsBrowse, "RECIPIENT 0",
         "RECIPIENT 1"},
        {"End in browse: last", From::Browse, Qt::Key_End, Qt::NoModifier, platform::dsBrowse, "RECIPIENT 3",
         "RECIPIENT 1"},
        {"Shift+End is the box's: no move", From::Browse, Qt::Key_End, Qt::ShiftModifier, platform::dsBrowse,
         "RECIPIENT 1", "RECIPIENT 1"},
        {"Page Down while editing posts, then moves", From::Edit, Qt::Key_PageDown, Qt::NoModifier,
         platform::dsBrowse, "RECIPIENT 2", "RECIPIENT 1X"},
        {"Page Up while editing posts, then moves", From::Edit, Qt::Key_PageUp, Qt::NoModifier, platform::dsBrowse,
         "RECIPIENT 0", "RECIPIENT 1X"},
        // (The typed text reaches the field when the return is posted.)
        {"Home while editing: no move", From::Edit, Qt::Key_Home, Qt::NoModifier, platform::dsEdit, "RECIPIENT 1",
         "RECIPIENT 1"},
        {"Page Down while inserting: nothing", From::Insert, Qt::Key_PageDown, Qt::NoModifier, platform::dsInsert,
         nullptr, "RECIPIENT 1"},
        {"F8 while editing posts", From::Edit, Qt::Key_F8, Qt::NoModifier, platform::dsBrowse, "RECIPIENT 1X",
         "RECIPIENT 1X"},
        {"F8 in browse: nothing", From::Browse, Qt::Key_F8, Qt::NoModifier, platform::dsBrowse, "RECIPIENT 1",
         "RECIPIENT 1"},
    };
    Start();
    // One window for every case: closing the last form window would bring
    // client management up in front of the main window.
    TTaxChild& form = OpenNEC(0);
    platform::TDataSet& returns = form.GetDataSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) AddReturn(form, "RECIPIENT " + std::to_string(i));
        returns.First();
        returns.Next(); // on RECIPIENT 1
        if (c.start == From::Edit) {
            // The caret to the end without the End key, which in browse
            // state moves to the last return.
            auto* name = qobject_cast<QLineEdit*>(form.EditorOf("Name1"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            name->end(false);
            QTest::keyClicks(name, QStringLiteral("X"));
        } else if (c.start == From::Insert) {
            Press(form, Qt::Key_Insert);
        }
        Press(form, c.key, c.modifiers);
        EXPECT_EQ(returns.State(), c.state);
        if (c.current != nullptr) {
            EXPECT_EQ(CurrentName(form), c.current);
        }
        returns.Cancel();
        returns.First();
        returns.Next();
        EXPECT_EQ(CurrentName(form), c.stored1);
        while (!returns.IsEmpty()) returns.Delete();
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

TEST_F(TaxChildMenusTest, EscInBrowseStateClosesTheWindow) {
    Start();
    TTaxChild& form = OpenNEC(1);
    Press(form, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->FormWindow(kFormNEC), nullptr);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(TaxChildMenusTest, ClosingWithChangesAsksAndNoKeepsTheWindow) {
    Start();
    TTaxChild& form = OpenNEC(1);
    platform::TDataSet& returns = form.GetDataSet();
    returns.Edit();
    returns.FieldByName("Name1").SetAsString("CHANGED");

    ExpectCancelQuestion(DialogResult::No);
    Item(form, "muMainFileExit").trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(window_->FormWindow(kFormNEC), nullptr);
    EXPECT_EQ(returns.State(), platform::dsEdit);
    EXPECT_NO_THROW(dialogs_.Verify());

    // Busy: refused without a question.
    form.Busy().Importing = true;
    window_->FormWindow(kFormNEC)->close();
    QCoreApplication::processEvents();
    ASSERT_NE(window_->FormWindow(kFormNEC), nullptr);
    form.Busy().Importing = false;
    EXPECT_NO_THROW(dialogs_.Verify());

    ExpectCancelQuestion(DialogResult::Yes);
    QTest::keyClick(form.EditorOf("Name1"), Qt::Key_F10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->FormWindow(kFormNEC), nullptr);
    EXPECT_NO_THROW(dialogs_.Verify());

    // The change was dropped.
    TTaxChild* again = Open(kFormNEC);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetDataSet().FieldByName("Name1").AsString(), "RECIPIENT 0");
}

TEST_F(TaxChildMenusTest, OrderByChoosesTheBrowseOrderAndShowsIt) {
    Start();
    TTaxChild& form = OpenNEC(0);
    for (const char* name : {"CHARLIE", "ALPHA", "BRAVO"}) AddReturn(form, name);
    QMenu& orderBy = *form.Menus().OrderBy;
    std::vector<std::string> captions;
    for (QAction* item : orderBy.actions()) captions.push_back(platform::ui::FromQString(item->text()));
    EXPECT_EQ(captions, (std::vector<std::string>{"Account", "Apartment", "Name Control", "Natural Order",
                                                  "Recipient Name", "Taxpayer ID", "Zip Code"}));
    Item(form, "muMainOrderByRecipientName").trigger();
    form.GetDataSet().First();
    EXPECT_EQ(CurrentName(form), "ALPHA");
    OpenAndClose(orderBy);
    EXPECT_TRUE(Item(form, "muMainOrderByRecipientName").isChecked());
    EXPECT_FALSE(Item(form, "muMainOrderBySequence").isChecked());
    // Not while editing.
    form.GetDataSet().Edit();
    OpenAndClose(orderBy);
    EXPECT_FALSE(Item(form, "muMainOrderBySequence").isEnabled());
    form.GetDataSet().Cancel();
}

// A form without an account role (the W-2) offers no order by account.
TEST_F(TaxChildMenusTest, AFormWithoutAnAccountRoleHasNoAccountOrder) {
    constexpr int kFormW2 = 27;
    Start();
    TTaxChild* w2 = Open(kFormW2);
    ASSERT_NE(w2, nullptr);
    EXPECT_THROW(Item(*w2, "muMainOrderByAccount"), std::logic_error);
    EXPECT_NO_THROW(Item(OpenNEC(0), "muMainOrderByAccount"));
}

TEST_F(TaxChildMenusTest, ToolsOffersTheCommandsOfAClientWithReturns) {
    Start();
    TTaxChild& form = OpenNEC(0);
    QMenu& tools = *form.Menus().Tools;
    OpenAndClose(tools);
    for (const char* name : {"muMainToolsReprintAll", "muMainToolsVerify", "muMainToolsClearCorrectedIndicators"})
        EXPECT_FALSE(Item(form, name).isEnabled()) << name;
    EXPECT_TRUE(Item(form, "muMainToolsPrintWindow").isEnabled());
    AddReturn(form, "JANE DOE");
    OpenAndClose(tools);
    for (const char* name : {"muMainToolsReprintAll", "muMainToolsVerify", "muMainToolsClearCorrectedIndicators"})
        EXPECT_TRUE(Item(form, name).isEnabled()) << name;
    // Not a correction client: no Set Corrected.
    EXPECT_FALSE(Item(form, "muMainToolsSetCorrectedGIndicator").isEnabled());
    EXPECT_EQ(Item(form, "muMainToolsVerify").shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
}

} // namespace
} // namespace formkit::testing

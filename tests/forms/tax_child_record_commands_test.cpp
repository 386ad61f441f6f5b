// The default record commands of the shared form window, over the 1099-NEC
// window of a real main window: from each state of the return table a key
// typed in a box (Ins, F8, Esc, Ctrl+Del, F5) or a click on the main
// window's record button leads to the state and the stored returns a
// person expects, and a key whose button is disabled does nothing. The
// locate dialog finds a return by the name typed into it; a form's own
// handler replaces a default; an engine error of a command reaches the
// window's conflict handler and the program goes on.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/session.h"
#include "formkit/window/locate_return_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/other_user_table.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <utility>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

enum class From { Browse, Edit, Insert };

class RecordCommandsTest : public TaxChildTest {
protected:
    // The 1099-NEC window over `records` returns "RECIPIENT 0" ..., put in
    // `start` as a person does: on the first return; editing it after "X"
    // typed at the end of its name; inserting "NEW" (with its TIN, street
    // and state) after a click on New.
    TTaxChild& OpenIn(int records, From start) {
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        for (int i = 0; i < records; ++i) AddReturn(*form, "RECIPIENT " + std::to_string(i));
        form->GetDataSet().First();
        if (start == From::Edit) {
            TypeIntoName(*form, QStringLiteral("X"));
        } else if (start == From::Insert) {
            QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
            auto* tin = qobject_cast<QLineEdit*>(form->EditorOf("TIN"));
            tin->setFocus();
            tin->setCursorPosition(0); // the masked box takes its digits from its start
            QTest::keyClicks(tin, QStringLiteral("987654321"));
            form->GetDataSet().FieldByName("Street").SetAsString("2 ELM ST");
            form->GetDataSet().FieldByName("State").SetAsString("CA");
            TypeIntoName(*form, QStringLiteral("NEW"));
        }
        return *form;
    }

    static void TypeIntoName(TTaxChild& form, const QString& text) {
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        // The caret to the end without the End key, which in browse state
        // moves to the last return.
        qobject_cast<QLineEdit*>(name)->end(false);
        QTest::keyClicks(name, text);
    }

    // A key typed where the caret stands, in the name box.
    static void Press(TTaxChild& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, key, modifiers);
    }

    // The returns stored in the client's table, read through a cursor of
    // their own.
    static int StoredReturns() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T0NEACME");
        table.Open();
        const int count = table.RecordCount();
        table.Close();
        return count;
    }

    // Closes the window after emptying its table, for the next case.
    void CloseEmptied(TTaxChild& form) {
        platform::TDataSet& returns = form.GetDataSet();
        returns.Cancel();
        while (!returns.IsEmpty()) returns.Delete();
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::processEvents();
    }

    // The question names the kind of record, not the record.
    void ExpectDeleteQuestion(std::string_view name, DialogResult answer) {
        (void)name;
        dialogs_.ExpectMessageBox("Okay to delete\r\nthis recipient?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    }
    void ExpectCancelQuestion() {
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
    }
};

TEST_F(RecordCommandsTest, EachKeyAndButtonLeadsFromItsStateToTheNextOne) {
    using Act = std::function<void(TTaxChild&)>;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) -> Act {
        return [k, modifiers](TTaxChild& form) { Press(form, k, modifiers); };
    };
    auto click = [this](const char* button) -> Act {
        return [this, button](TTaxChild&) { QTest::mouseClick(&Button(button), Qt::LeftButton); };
    };
    struct Case {
        const char* name;
        int records;
        From start;
        Act act;
        // The delete question and its answer, when one is asked.
        std::optional<std::pair<const char*, DialogResult>> question;
        bool confirmDeletes;
        platform::TDataSetState state;
        int stored;
        const char* current; // Name1 of the current record afterwards; nullptr: not looked at
        // Cancel asks before it drops the changes (answered Yes).
        bool asksCancel = false;
    };
    const Case cases[] = {
        {"Ins on an empty table starts a return", 0, From::Browse, key(Qt::Key_Insert), {}, true, platform::dsInsert,
         0, ""},
        {"New appends to the returns", 2, From::Browse, click("sbNewRecipient"), {}, true, platform::dsInsert, 2, ""},
        {"F8 posts the new return", 2, From::Insert, key(Qt::Key_F8), {}, true, platform::dsBrowse, 3, "NEW"},
        {"Save posts the edit", 2, From::Edit, click("sbOK"), {}, true, platform::dsBrowse, 2, "RECIPIENT 0X"},
        {"F8 posts the edit", 2, From::Edit, key(Qt::Key_F8), {}, true, platform::dsBrowse, 2, "RECIPIENT 0X"},
        {"Esc drops the new return", 2, From::Insert, key(Qt::Key_Escape), {}, true, platform::dsBrowse, 2, nullptr,
         true},
        {"Esc drops the edit", 2, From::Edit, key(Qt::Key_Escape), {}, true, platform::dsBrowse, 2, "RECIPIENT 0",
         true},
        {"Cancel drops the edit", 2, From::Edit, click("sbCancel"), {}, true, platform::dsBrowse, 2, "RECIPIENT 0",
         true},
        {"Ctrl+Del asks and Yes deletes", 2, From::Browse, key(Qt::Key_Delete, Qt::ControlModifier),
         std::pair{"RECIPIENT 0", DialogResult::Yes}, true, platform::dsBrowse, 1, "RECIPIENT 1"},
        {"Ctrl+Del answered No keeps the return", 2, From::Browse, key(Qt::Key_Delete, Qt::ControlModifier),
         std::pair{"RECIPIENT 0", DialogResult::No}, true, platform::dsBrowse, 2, "RECIPIENT 0"},
        {"Delete without the confirmation preference deletes at once", 2, From::Browse, click("sbDeleteRecipient"),
         {}, false, platform::dsBrowse, 1, "RECIPIENT 1"},
        {"Ins while editing does nothing: New is disabled", 2, From::Edit, key(Qt::Key_Insert), {}, true,
         platform::dsEdit, 2, nullptr},
        {"Ctrl+Del while inserting does nothing", 2, From::Insert, key(Qt::Key_Delete, Qt::ControlModifier), {},
         true, platform::dsInsert, 2, nullptr},
        // Keys the toolbar does not take reach the box, which edits (an
        // empty table: inserts) as a data-aware edit does.
        {"Ctrl+Del on an empty table asks nothing and the box takes it", 0, From::Browse,
         key(Qt::Key_Delete, Qt::ControlModifier), {}, true, platform::dsInsert, 0, nullptr},
        {"F8 in browse state does nothing", 2, From::Browse, key(Qt::Key_F8), {}, true, platform::dsBrowse, 2,
         "RECIPIENT 0"},
        {"Shift+Ins is not New but the box's paste", 2, From::Browse, key(Qt::Key_Insert, Qt::ShiftModifier), {},
         true, platform::dsEdit, 2, nullptr},
        {"Del alone is the box's own key: it edits the name", 2, From::Browse, key(Qt::Key_Delete), {}, true,
         platform::dsEdit, 2, nullptr},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefConfirmDeletes = c.confirmDeletes;
        TTaxChild& form = OpenIn(c.records, c.start);
        if (c.question) ExpectDeleteQuestion(c.question->first, c.question->second);
        if (c.asksCancel) ExpectCancelQuestion();
        c.act(form);
        platform::TDataSet& returns = form.GetDataSet();
        EXPECT_EQ(returns.State(), c.state);
        EXPECT_EQ(StoredReturns(), c.stored);
        if (c.current != nullptr) {
            EXPECT_EQ(returns.FieldByName("Name1").AsString(), c.current);
        }
        // The window's edit state and record count follow, and the toolbar
        // with them.
        const bool editing = c.state == platform::dsEdit || c.state == platform::dsInsert;
        EXPECT_EQ(form.EditState(), c.state == platform::dsEdit     ? kEditStateEdit
                                    : c.state == platform::dsInsert ? kEditStateInsert
                                                                    : kEditStateBrowse);
        EXPECT_EQ(Button("sbOK").isEnabled(), editing);
        EXPECT_EQ(Button("sbNewRecipient").isEnabled(), !editing);
        EXPECT_EQ(Button("sbDeleteRecipient").isEnabled(), !editing && form.RecordCount() > 0);
        EXPECT_EQ(window_->MdiArea().subWindowList().size(), 1);
        EXPECT_NO_THROW(dialogs_.Verify());
        CloseEmptied(form);
    }
}

// New puts the caret in the TIN box, and the return saved names the
// window's client.
TEST_F(RecordCommandsTest, ANewReturnStartsInTheTinBoxAndNamesTheClient) {
    Start();
    TTaxChild& form = OpenIn(0, From::Browse);
    form.EditorOf("Name1")->setFocus();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    EXPECT_EQ(form.focusWidget(), form.EditorOf("TIN"));
    qobject_cast<QLineEdit*>(form.EditorOf("TIN"))->setCursorPosition(0);
    QTest::keyClicks(form.EditorOf("TIN"), QStringLiteral("123456789"));
    form.GetDataSet().FieldByName("Street").SetAsString("1 MAIN ST");
    form.GetDataSet().FieldByName("State").SetAsString("CA");
    TypeIntoName(form, QStringLiteral("FIRST"));
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "FIRST");
    EXPECT_EQ(returns.FieldByName("Id").AsString(), kClient);
    EXPECT_NE(returns.FieldByName("Counter").AsInteger(), 0);
}

TEST_F(RecordCommandsTest, LocateFindsTheReturnByTheNameTypedIntoIt) {
    struct Case {
        const char* typed;
        bool ok;
        const char* searchShows;
        const char* windowOn;
    };
    const Case cases[] = {
        {"br", true, "BR", "BRAVO"},        // lower case typed, upper case searched
        {"CHARLES", true, "CHARLES", "CHARLIE"}, // the nearest name at or after it
        {"zz", true, "ZZ", "DELTA"},        // beyond the last name: the last
        {"ch", false, "CH", "ALPHA"},       // Cancel leaves the window where it was
    };
    Start();
    TTaxChild& form = OpenIn(0, From::Browse);
    for (const char* name : {"DELTA", "BRAVO", "ALPHA", "CHARLIE"}) AddReturn(form, name);
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.GetDataSet().First();
        ASSERT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "DELTA");
        form.GetDataSet().Next();
        form.GetDataSet().Next(); // on ALPHA, in Counter order
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            answered = true;
            auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Search"));
            // While it shows, the window is locating and the toolbar keeps
            // its state.
            EXPECT_TRUE(form.Locating());
            form.SetNavRecordCount(0);
            EXPECT_TRUE(Button("sbLocateRecipient").isEnabled());
            // The first search is on the window's browse order; the user
            // picks the name, and the next searches start on it.
            QComboBox& index = dialog->IndexSelector();
            if (first) {
                EXPECT_EQ(index.currentText(), QStringLiteral("ID #"));
                index.setCurrentIndex(index.findText(QStringLiteral("Recipient's Name")));
            }
            EXPECT_EQ(index.currentText(), QStringLiteral("Recipient's Name"));
            EXPECT_EQ(dialog->SearchIndex(), "IX_NAME1");
            // The grid lists the returns by name and starts on the window's.
            QTableView& grid = dialog->Grid();
            ASSERT_EQ(grid.model()->rowCount(), 4);
            EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("ALPHA"));
            EXPECT_EQ(grid.model()->index(3, 0).data().toString(), QStringLiteral("DELTA"));
            EXPECT_EQ(grid.currentIndex().row(), 0);
            EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
            QTest::keyClicks(&dialog->SearchEdit(), QString::fromLatin1(c.typed));
            EXPECT_EQ(dialog->SearchEdit().text(), QString::fromLatin1(c.searchShows));
            QTest::mouseClick(c.ok ? &dialog->OkButton() : &dialog->CancelButton(), Qt::LeftButton);
        });
        Press(form, Qt::Key_F5);
        first = false;
        EXPECT_TRUE(answered);
        EXPECT_FALSE(form.Locating());
        EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), c.windowOn);
        EXPECT_EQ(form.NavRecordCount(), 4);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(form.Fields().LocateIndex, "IX_NAME1");
        // The browse order is the window's own.
        EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_DEFAULT");
    }
}

// The search dialog's columns on each form, and the ticks and the Edit
// button on 1099-MISC and 1099-NEC: the indicators ticked in the grid are
// stored (without the window's checks), no other column takes a value, and
// Edit puts the window in edit mode on the chosen return with the cursor in
// the form's first amount box.
TEST_F(RecordCommandsTest, LocateTicksTheIndicatorsAndEditOpensTheFirstBox) {
    struct Case {
        int form;
        const char* table;
        const char* firstBox;
        // The user took the first box out of the tab order: the cursor goes
        // to the next tab stop.
        bool firstBoxIsTabStop = true;
    };
    const Case cases[] = {{kFormMISC, "T00AACME", "Rents"},
                          {kFormNEC, "T0NEACME", "Federal"},
                          {kFormNEC, "T0NEACME", "Federal", false}};
    const std::vector<QString> titles = {
        QStringLiteral("Recipient's Name"), QStringLiteral("Taxpayer ID"), QStringLiteral("ID #"),
        QStringLiteral("Account"),          QStringLiteral("Zip"),         QStringLiteral("Ext"),
        QStringLiteral("CFSP"),             QStringLiteral("Void"),        QStringLiteral("Efile"),
        QStringLiteral("1096"),             QStringLiteral("Printed")};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TTaxChild* opened = Open(c.form);
        ASSERT_NE(opened, nullptr);
        TTaxChild& form = *opened;
        for (const char* name : {"ALPHA", "BRAVO"}) AddReturn(form, name);
        form.GetDataSet().First();
        QWidget& firstBox = *form.EditorOf(c.firstBox);
        if (!c.firstBoxIsTabStop) firstBox.setFocusPolicy(Qt::ClickFocus);
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            answered = true;
            auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
            ASSERT_NE(dialog, nullptr) << "the locate dialog was expected";
            QTableView& grid = dialog->Grid();
            QAbstractItemModel& model = *grid.model();
            ASSERT_EQ(model.columnCount(), static_cast<int>(titles.size()));
            for (int column = 0; column < model.columnCount(); ++column)
                EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(),
                          titles[static_cast<std::size_t>(column)]);
            // The name is no indicator: typing there changes nothing.
            EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
            EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("CHANGED")));
            // Void of BRAVO (the second row by name) ticked with the space
            // bar, its Printed with a click on the check box, as a person
            // does.
            grid.setCurrentIndex(model.index(1, 7));
            QTest::keyClick(&grid, Qt::Key_Space);
            const QRect cell = grid.visualRect(model.index(1, 10));
            const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
            const int box = grid.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &grid);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              QPoint(cell.left() + margin + box / 2, cell.center().y()));
            EXPECT_EQ(model.index(1, 7).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            EXPECT_EQ(model.index(1, 10).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            shell::testing::ExpectWindowLooksRight(*dialog, "SearchDialog");
            QTest::mouseClick(&dialog->EditButton(), Qt::LeftButton);
        });
        Press(form, Qt::Key_F5);
        EXPECT_TRUE(answered);
        platform::TDataSet& returns = form.GetDataSet();
        EXPECT_EQ(returns.State(), platform::dsEdit);
        EXPECT_EQ(returns.FieldByName("Name1").AsString(), "BRAVO");
        EXPECT_TRUE(returns.FieldByName("Void").AsBoolean());
        EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
        QWidget* focused = form.focusWidget();
        ASSERT_NE(focused, nullptr);
        if (c.firstBoxIsTabStop) {
            EXPECT_EQ(focused, &firstBox);
        } else {
            QWidget* next = firstBox.nextInFocusChain();
            while (next != nullptr && (next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
            EXPECT_NE(focused, &firstBox);
            EXPECT_EQ(focused, next);
        }
        // Order By is off while the return is edited.
        form.OrderByMenuOpened();
        for (QAction* item : form.Menus().OrderByItems) EXPECT_FALSE(item->isEnabled());
        returns.Cancel();
        form.OrderByMenuOpened();
        for (QAction* item : form.Menus().OrderByItems) EXPECT_TRUE(item->isEnabled());
        // The ticks are stored; ALPHA kept its indicators.
        zod::TZODTable stored;
        stored.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        stored.SetTableName(c.table);
        stored.SetIndexName("IX_NAME1");
        stored.Open();
        EXPECT_FALSE(stored.FieldByName("Void").AsBoolean());
        stored.Next();
        EXPECT_TRUE(stored.FieldByName("Void").AsBoolean());
        EXPECT_TRUE(stored.FieldByName("Printed").AsBoolean());
        EXPECT_EQ(stored.FieldByName("Name1").AsString(), "BRAVO");
        stored.Close();
        CloseEmptied(form);
    }
}

// The index last searched on and the browse order are kept for the
// window's next opening.
TEST_F(RecordCommandsTest, TheSearchIndexSurvivesARestartOfTheWindow) {
    Start();
    program_.InstalledProgram = true;
    TTaxChild& form = OpenIn(2, From::Browse);
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Help shows the search topic and leaves the dialog open.
        ASSERT_TRUE(dialog->HelpButton().isVisible());
        QTest::mouseClick(&dialog->HelpButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_FALSE(help_.Requests().empty());
        EXPECT_NE(help_.Requests().back().find("|624)"), std::string::npos) << help_.Requests().back();
        dialog->IndexSelector().setCurrentIndex(dialog->IndexSelector().findText(QStringLiteral("Taxpayer ID")));
        QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
    });
    Press(form, Qt::Key_F5);
    EXPECT_EQ(form.Fields().LocateIndex, "IX_TIN");
    // The browse order chosen from Order By.
    form.OrderByMenuOpened();
    for (QAction* item : form.Menus().OrderByItems)
        if (item->objectName() == QStringLiteral("muMainOrderByZip")) item->trigger();
    EXPECT_EQ(form.ReturnTable().GetIndexName(), "IX_ZIP");
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::processEvents();

    TTaxChild* again = Open(kFormNEC);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Fields().LocateIndex, "IX_TIN");
    EXPECT_EQ(again->ReturnTable().GetIndexName(), "IX_ZIP");
    bool answered = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TLocateReturnDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        answered = true;
        EXPECT_EQ(dialog->IndexSelector().currentText(), QStringLiteral("Taxpayer ID"));
        QTest::mouseClick(&dialog->CancelButton(), Qt::LeftButton);
    });
    Press(*again, Qt::Key_F5);
    EXPECT_TRUE(answered);
}

// The window's commands are its own: bound to the panel again (as each
// activation binds them), Ins and the New button each start one return,
// and Ctrl+Del still asks before it deletes.
TEST_F(RecordCommandsTest, TheWindowsOwnCommandsRunOnceAfterTheToolbarIsBoundAgain) {
    Start();
    TTaxChild& form = OpenIn(1, From::Browse);
    form.BindToolbar();
    form.UpdateToolbar();
    platform::TDataSet& returns = form.GetDataSet();
    int appended = 0;
    // Counted beside the window's own handler, which gives the return its
    // start values.
    returns.AfterInsert = [&appended, own = returns.AfterInsert](platform::TDataSet& dataSet) {
        ++appended;
        if (own) own(dataSet);
    };
    Press(form, Qt::Key_Insert);
    EXPECT_EQ(returns.State(), platform::dsInsert);
    returns.Cancel();
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    EXPECT_EQ(returns.State(), platform::dsInsert);
    returns.Cancel();
    EXPECT_EQ(appended, 2);
    EXPECT_EQ(StoredReturns(), 1);
    ExpectDeleteQuestion("RECIPIENT 0", DialogResult::Yes);
    Press(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredReturns(), 0);
}

// Another user of the year database holds the return: the delete fails in
// the engine, the window's conflict handler asks, and Cancel drops the
// delete without ending anything.
TEST_F(RecordCommandsTest, ADeleteOfALockedReturnGoesThroughTheConflictHandler) {
    Start();
    TTaxChild& form = OpenIn(1, From::Browse);
    zod::testing::OtherUserTable other(DefaultDatabase(), "T0NEACME", datamodel::kCurrentYearPassword);
    other->Edit(); // the other user holds the return

    program_.PrefConfirmDeletes = false;
    dialogs_.ExpectMessageBox("Record is locked.", "1099-NEC - ACME", DialogButtons::RetryCancel,
                              DialogIcon::Information, DialogResult::Cancel);
    Press(form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "RECIPIENT 0");
    other.LetGo();
}

} // namespace
} // namespace formkit::testing

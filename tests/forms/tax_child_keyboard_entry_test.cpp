// Typing into the 1099-NEC window as a new user does, over the year
// database with client ACME active: the keys go where the focus is, the
// boxes are entered by Tab or by a click of the mouse, the return is saved
// through the main window's record button and every prompt is scripted.
// An amount box entered either way takes what is typed in place of its
// old amount; Enter moves on as Tab while "Enter Key = Tab Key" is on;
// after New (Ins, the toolbar, the next return of a save) the TIN box has
// the focus and takes the typed TIN; in a text box Ctrl+V, Ctrl+C and
// Ctrl+A edit the text, elsewhere Ctrl+A runs the ASCII import; Verify's
// key (Ctrl+Shift+V) runs Verify wherever the focus is, the TIN box
// included, and leaves the box's text as it was.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/shell/window_screenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

class TaxChildKeyboardEntryTest : public TaxChildTest {
protected:
    TTaxChild& OpenNec() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        QApplication::setActiveWindow(window_.get());
        QCoreApplication::processEvents();
        return *form;
    }

    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // A key typed where the focus is, and what it brought about.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static void Keys(std::string_view text) {
        for (const char c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QLatin1Char(c)));
            QCoreApplication::processEvents();
        }
    }
    // A click of the mouse in the middle of `box`'s editor.
    static void ClickInto(QWidget& editor) {
        QTest::mouseClick(&editor, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The control before `editor` in the Tab order of the window.
    static QWidget& ControlBefore(TTaxChild& form, QWidget& editor) {
        for (QWidget* before = editor.previousInFocusChain(); before != &editor; before = before->previousInFocusChain())
            if ((before->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && before->isVisibleTo(&form) &&
                before->isEnabled() && form.isAncestorOf(before) && before->focusProxy() == nullptr)
                return *before;
        throw std::logic_error("no control before the box");
    }
    static QWidget& Editor(TTaxChild& form, std::string_view field) {
        QWidget* editor = form.EditorOf(field);
        if (editor == nullptr) throw std::logic_error("no box " + std::string(field));
        return *editor;
    }
    static std::string Shown(TTaxChild& form, std::string_view field) {
        auto* edit = qobject_cast<QLineEdit*>(form.EditorOf(field));
        return edit != nullptr ? platform::ui::FromQString(edit->text()) : std::string();
    }
    // "Okay to cancel?" of a changed return, answered Yes.
    void ExpectCancelQuestion() {
        dialogs_.ExpectMessageBox("Changes have been made!\r\nOkay to cancel?", "Confirm",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::Yes);
    }
    static int64_t Amount(TTaxChild& form) { return form.GetDataSet().FieldByName("Nonemployee").AsCurrency(); }
};

// How the user enters the amount box before typing.
enum class Entry { Tab, Click, SecondClick, TabThenClick };

// What is typed into the amount box replaces its amount, whether the box
// was entered by Tab or by a click (a $0.00 box shows "0" there, which a
// click used to leave in front of the typed digits); a second click into
// the focused box places the caret where it falls, as in any edit, except
// in a zero amount, which what is typed replaces however the box was
// reached (the caret a click leaves before its "0" made 50 into 500).
TEST_F(TaxChildKeyboardEntryTest, TypedAmountsReplaceTheOldAmountWhetherTheBoxIsTabbedOrClickedInto) {
    struct Case {
        const char* name;
        Entry entry;
        const char* oldAmount;
        const char* typed;
        int64_t stored; // ten-thousandths
    };
    const Case cases[] = {
        {"tab into 0.00", Entry::Tab, "0", "50", 500000},
        {"click into 0.00", Entry::Click, "0", "50", 500000},
        {"tab into 1,234.56", Entry::Tab, "1234.56", "50", 500000},
        {"click into 1,234.56", Entry::Click, "1234.56", "75.25", 752500},
        {"second click: the caret at the click", Entry::SecondClick, "1234.56", "9", 912345600},
        {"second click into 0.00", Entry::SecondClick, "0", "50", 500000},
        {"tab, then a click into 0.00", Entry::TabThenClick, "0", "35000", 350000000},
    };
    TTaxChild& form = OpenNec();
    program_.PrefImpliedDecimal = false;
    platform::TDataSet& returns = form.GetDataSet();
    QWidget& amount = Editor(form, "Nonemployee");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddReturn(form, c.name, c.oldAmount);
        ASSERT_EQ(returns.State(), platform::dsBrowse);
        // The focus starts elsewhere in the window.
        Editor(form, "Name1").setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        switch (c.entry) {
        case Entry::Tab:
            ControlBefore(form, amount).setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            Key(Qt::Key_Tab);
            break;
        case Entry::Click:
            ClickInto(amount);
            break;
        case Entry::SecondClick:
            ClickInto(amount);
            ClickInto(amount);
            break;
        case Entry::TabThenClick:
            ControlBefore(form, amount).setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            Key(Qt::Key_Tab);
            ClickInto(amount);
            break;
        }
        ASSERT_EQ(QApplication::focusWidget(), &amount);
        Keys(c.typed);
        Click("sbOK");
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(Amount(form), c.stored);
    }
    shell::testing::SaveWindowPicture(*window_, "tax_child_keyboard_entry_amounts");
}

// Letters typed into an amount box are refused as the box is left: the
// message names the box and says an amount is expected, and the box keeps
// the focus and shows its last good amount, which the return keeps; an
// amount typed then goes in as usual.
TEST_F(TaxChildKeyboardEntryTest, LettersInAnAmountBoxAreRefusedNamingTheBoxAndTheFocusStays) {
    TTaxChild& form = OpenNec();
    program_.PrefImpliedDecimal = false;
    AddReturn(form, "JANE DOE", "10");
    platform::TDataSet& returns = form.GetDataSet();
    QWidget& amount = Editor(form, "Nonemployee");
    ControlBefore(form, amount).setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &amount);
    Keys("COLUMBU");
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                    "Box \"1 Nonemployee compensation\" takes an amount, such as 1234.56: "
                                    "\"COLUMBU\" is not an amount.",
                                    platform::ui::DialogButtons::Ok),
        platform::ui::DialogResult::Ok);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "the refusal was not shown";
    EXPECT_EQ(QApplication::focusWidget(), &amount);
    EXPECT_EQ(Shown(form, "Nonemployee"), "10");
    EXPECT_EQ(Amount(form), 100000);
    shell::testing::SaveWindowPicture(*window_, "tax_child_keyboard_entry_amount_refused");
    // What is typed next goes in.
    Keys("25");
    Key(Qt::Key_Tab);
    Click("sbOK");
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(Amount(form), 250000);
}

// Enter moves to the next box as Tab does while "Enter Key = Tab Key" is
// on, and leaves the box and the return as they were while it is off.
TEST_F(TaxChildKeyboardEntryTest, EnterMovesToTheNextBoxOnlyWhileEnterIsTab) {
    TTaxChild& form = OpenNec();
    AddReturn(form, "JANE DOE", "10");
    QWidget& name = Editor(form, "Name1");
    for (const bool enterIsTab : {true, false}) {
        SCOPED_TRACE(enterIsTab ? "Enter = Tab" : "Enter alone");
        program_.PrefEnterIsTab = enterIsTab;
        name.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        Key(Qt::Key_Tab);
        QWidget* afterTab = QApplication::focusWidget();
        ASSERT_NE(afterTab, &name);
        name.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            name.setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            Key(enter);
            EXPECT_EQ(QApplication::focusWidget(), enterIsTab ? afterTab : &name);
        }
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_EQ(Shown(form, "Name1"), "JANE DOE");
    }
}

// After New the TIN box has the focus wherever it was before, and the
// digits typed at once land in it: New by the Ins key from another box or
// from the TIN Type list, by the toolbar, and the next return that a save
// starts with PrefAutoInsert.
TEST_F(TaxChildKeyboardEntryTest, AfterNewTheTypedTinLandsInTheTinBox) {
    struct Case {
        const char* name;
        const char* focusBefore; // the box the focus is in before New
        bool byKey;              // Ins; else the toolbar's New
    };
    const Case cases[] = {
        {"Ins from the amount box", "Nonemployee", true},
        {"Ins from the TIN Type list", "TINType", true},
        {"Ins from the name box", "Name1", true},
        {"the toolbar's New from the TIN Type list", "TINType", false},
    };
    TTaxChild& form = OpenNec();
    platform::TDataSet& returns = form.GetDataSet();
    AddReturn(form, "JANE DOE", "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor(form, c.focusBefore).setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (c.byKey) Key(Qt::Key_Insert);
        else Click("sbNewRecipient");
        ASSERT_EQ(returns.State(), platform::dsInsert);
        EXPECT_EQ(QApplication::focusWidget(), &Editor(form, "TIN"));
        Keys("412345678");
        EXPECT_EQ(Shown(form, "TIN"), "412345678");
        EXPECT_EQ(returns.FieldByName("TINType").AsString(), "EIN");
        ExpectCancelQuestion();
        Key(Qt::Key_Escape);
        ASSERT_EQ(returns.State(), platform::dsBrowse);
    }
    // A return typed and saved with F8, then Ins (the TIN box keeps the
    // focus throughout); then with PrefAutoInsert, where the save starts
    // the next return at once.
    const auto typeReturn = [&](std::string_view tin, std::string_view name) {
        EXPECT_EQ(QApplication::focusWidget(), &Editor(form, "TIN"));
        Keys(tin);
        EXPECT_EQ(Shown(form, "TIN"), tin);
        Editor(form, "Name1").setFocus(Qt::OtherFocusReason);
        Keys(name);
        Editor(form, "Street").setFocus(Qt::OtherFocusReason);
        Keys("2 ELM ST");
        // The state list of this database is empty: the state goes in
        // directly.
        returns.FieldByName("State").SetAsString("CA");
        Key(Qt::Key_F8);
    };
    Key(Qt::Key_Insert);
    typeReturn("412345678", "JOHN ROE");
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    Key(Qt::Key_Insert);
    ASSERT_EQ(returns.State(), platform::dsInsert);
    program_.PrefAutoInsert = true;
    typeReturn("512345678", "JUNE POE");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(form.RecordCount(), 3);
    typeReturn("612345678", "JOAN LOE");
    EXPECT_EQ(form.RecordCount(), 4);
    // The next return, still empty, goes without a question.
    Key(Qt::Key_Escape);
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    shell::testing::SaveWindowPicture(*window_, "tax_child_keyboard_entry_new");
}

// Ctrl+V, Ctrl+C and Ctrl+A edit the text of the box that has the focus
// and leave Verify and the ASCII import alone; with the focus on a control
// that is no text box Ctrl+A runs the import, and Ctrl+V is no longer
// Verify's key anywhere.
TEST_F(TaxChildKeyboardEntryTest, EditKeysEditTheTextBoxAndRunTheMenuItemsElsewhere) {
    TTaxChild& form = OpenNec();
    AddReturn(form, "JANE DOE", "10");
    QAction* verify = nullptr;
    QAction* importText = nullptr;
    for (QMenu* menu : form.Menus().Bar())
        for (QAction* item : menu->findChildren<QAction*>()) {
            if (item->objectName() == QStringLiteral("muMainToolsVerify")) verify = item;
            if (item->objectName() == QStringLiteral("muMainFileImportText")) importText = item;
        }
    ASSERT_NE(verify, nullptr);
    ASSERT_NE(importText, nullptr);
    // The items run nothing here: only whether they were triggered counts.
    for (QAction* item : {verify, importText}) QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    QSignalSpy verified(verify, &QAction::triggered);
    QSignalSpy imported(importText, &QAction::triggered);

    auto& name = static_cast<QLineEdit&>(Editor(form, "Name1"));
    name.setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    name.setCursorPosition(0);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(name.selectedText(), QStringLiteral("JANE DOE"));
    QApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("JANE DOE"));
    QApplication::clipboard()->setText(QStringLiteral("JOHN ROE"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name.text(), QStringLiteral("JOHN ROE"));
    EXPECT_EQ(verified.count(), 0);
    EXPECT_EQ(imported.count(), 0);

    // The TIN Type list is no text box.
    ExpectCancelQuestion();
    Key(Qt::Key_Escape);
    ASSERT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    Editor(form, "TINType").setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(verified.count(), 0);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(imported.count(), 1);
}

// After a run the focus is in the TIN box: Verify's key typed there (or
// in any other box) asks to verify the file and leaves the box's text and
// the return alone, while Ctrl+V there still pastes.
TEST_F(TaxChildKeyboardEntryTest, VerifysKeyTypedInATextBoxVerifiesAndLeavesTheText) {
    TTaxChild& form = OpenNec();
    AddReturn(form, "JANE DOE", "10");
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    const std::string tin = returns.FieldByName("TIN").AsString();
    const std::string question = "You are requesting to verify file\r\n\r\n" +
                                 platform::ui::FromQString(form.windowTitle()) + "\r\n\r\nOkay to proceed?";
    QApplication::clipboard()->clear();
    for (const char* box : {"TIN", "Name1", "TINType"}) {
        SCOPED_TRACE(box);
        Editor(form, box).setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const std::string shown = Shown(form, box);
        dialogs_.ExpectMessageBox(question, "Confirm", platform::ui::DialogButtons::YesNo,
                                  platform::ui::DialogIcon::Question, platform::ui::DialogResult::No);
        Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "Verify was not asked for";
        EXPECT_EQ(Shown(form, box), shown);
        EXPECT_EQ(returns.State(), platform::dsBrowse);
        EXPECT_EQ(returns.FieldByName("TIN").AsString(), tin);
    }
    // The desktop's paste is the text box's own.
    auto& name = static_cast<QLineEdit&>(Editor(form, "Name1"));
    name.setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    name.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("JOHN ROE"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name.text(), QStringLiteral("JOHN ROE"));
    const QAction* verify = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsVerify"));
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)) << "the menu shows the key";
    ExpectCancelQuestion();
    Key(Qt::Key_Escape);
}

} // namespace
} // namespace formkit::testing

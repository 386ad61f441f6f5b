// Tests of the widget routines: enabling a window's controls, auto-select
// on entry, the mouse pointer moves, and the posted Alt key.
#include "platform/widgets/form_widget_routines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <vector>

namespace platform::ui {
namespace form_widget_routines_test {
namespace {

TEST(DisableChildControlsTest, ReachesEveryLevelButLeavesTheParentAndChildWindows) {
    QWidget form;
    QLineEdit top(&form);
    QGroupBox group(&form);
    QLineEdit inGroup(&group);
    QWidget panel(&group);
    QPushButton deep(&panel);
    QDialog ownedWindow(&form);

    DisableChildControls(&form, true);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(ownedWindow.isEnabled());
    for (QWidget* w : std::vector<QWidget*>{&top, &group, &inGroup, &panel, &deep}) {
        EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(w->testAttribute(Qt::WA_Disabled)) << "set on the control itself, not inherited";
    }
    DisableChildControls(&form, false);
    for (QWidget* w : std::vector<QWidget*>{&top, &group, &inGroup, &panel, &deep}) EXPECT_TRUE(w->isEnabled());

    DisableChildControls(&group, true);
    EXPECT_TRUE(top.isEnabled());
    EXPECT_TRUE(group.isEnabled());
    EXPECT_TRUE(deep.testAttribute(Qt::WA_Disabled));
}

class ApplyAutoSelectTest : public ::testing::Test {
protected:
    ApplyAutoSelectTest() {
        masked_.setInputMask(QStringLiteral("999-99-9999"));
        dataAware_.setProperty(kDataAwareProperty, true);
        int top = 0;
        for (QWidget* w : std::vector<QWidget*>{&other_, &edit_, &masked_, &dataAware_, &spin_}) {
            w->setGeometry(0, top, 150, 30);
            top += 40;
        }
        edit_.setText(QStringLiteral("hello"));
        dataAware_.setText(QStringLiteral("field"));
        form_.resize(150, 200);
        form_.show();
        QApplication::setActiveWindow(&form_);
    }

    // Enters `edit` from the keyboard and lets the queued selection run.
    void Enter(QLineEdit& edit, Qt::FocusReason reason = Qt::TabFocusReason) {
        other_.setFocus(Qt::OtherFocusReason);
        edit.deselect();
        edit.setFocus(reason);
        QCoreApplication::processEvents();
    }

    QWidget form_;
    QPushButton other_{&form_};
    QLineEdit edit_{&form_};
    QLineEdit masked_{&form_};
    QLineEdit dataAware_{&form_};
    QSpinBox spin_{&form_};
};

TEST_F(ApplyAutoSelectTest, SetsThePropertyOnEveryEditAndClearsTheSelection) {
    edit_.selectAll();
    dataAware_.setSelection(1, 2);
    ApplyAutoSelect(&form_, false);
    for (QLineEdit* e : std::vector<QLineEdit*>{&edit_, &masked_, &dataAware_}) {
        EXPECT_EQ(e->property(kAutoSelectProperty), QVariant(false));
        EXPECT_FALSE(e->hasSelectedText());
    }
    QLineEdit* spinText = spin_.findChild<QLineEdit*>();
    ASSERT_NE(spinText, nullptr);
    EXPECT_FALSE(spinText->property(kAutoSelectProperty).isValid());
}

TEST_F(ApplyAutoSelectTest, EntryFromTheKeyboardFollowsTheProperty) {
    ApplyAutoSelect(&form_, false);
    Enter(edit_);
    EXPECT_EQ(QApplication::focusWidget(), &edit_);
    EXPECT_FALSE(edit_.hasSelectedText());

    ApplyAutoSelect(&form_, true);
    Enter(edit_);
    EXPECT_EQ(edit_.selectedText(), QStringLiteral("hello"));
    Enter(dataAware_, Qt::BacktabFocusReason);
    EXPECT_EQ(dataAware_.selectedText(), QStringLiteral("field"));
    Enter(edit_, Qt::MouseFocusReason);
    EXPECT_FALSE(edit_.hasSelectedText());
}

// An edit the user was typing in when a prompt came up gets the focus back
// with its caret where it was: the next key must not replace its text.
TEST_F(ApplyAutoSelectTest, FocusBackAfterAPromptKeepsTheCaret) {
    ApplyAutoSelect(&form_, true);
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        Enter(edit_, reason);
        EXPECT_FALSE(edit_.hasSelectedText()) << reason;
    }
}

// A click into an edit that does not have the focus selects its text as
// Tab does, so that what is typed next replaces it; a second click into
// the focused edit places the caret; a selection dragged by the user
// stays; with the property false a click only places the caret.
TEST_F(ApplyAutoSelectTest, AClickIntoAnEditSelectsItsTextOnlyWhenItBringsTheFocus) {
    enum class After { AllSelected, Caret, DraggedPart };
    struct Case {
        const char* name;
        bool autoSelect;
        bool focusedBefore;
        bool drag;
        After after;
    };
    const Case cases[] = {
        {"first click selects", true, false, false, After::AllSelected},
        {"second click places the caret", true, true, false, After::Caret},
        {"a dragged selection stays", true, false, true, After::DraggedPart},
        {"preference off: caret only", false, false, false, After::Caret},
    };
    const auto inText = [this](const char* prefix) {
        return QPoint(edit_.contentsRect().left() + 2 + edit_.fontMetrics().horizontalAdvance(QLatin1String(prefix)),
                      edit_.height() / 2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyAutoSelect(&form_, c.autoSelect);
        edit_.setText(QStringLiteral("hello"));
        if (c.focusedBefore) Enter(edit_);
        else other_.setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (c.drag) {
            QTest::mousePress(&edit_, Qt::LeftButton, {}, inText("h"));
            QTest::mouseMove(&edit_, inText("hell"));
            QTest::mouseRelease(&edit_, Qt::LeftButton, {}, inText("hell"));
        } else {
            QTest::mouseClick(&edit_, Qt::LeftButton, {}, inText("he"));
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &edit_);
        // What typing "5" makes of the text as the click left it.
        QString expected = edit_.text();
        switch (c.after) {
        case After::AllSelected:
            EXPECT_EQ(edit_.selectedText(), QStringLiteral("hello"));
            expected = QStringLiteral("5");
            break;
        case After::Caret:
            EXPECT_FALSE(edit_.hasSelectedText());
            EXPECT_GT(edit_.cursorPosition(), 0);
            EXPECT_LT(edit_.cursorPosition(), 5);
            expected.insert(edit_.cursorPosition(), QLatin1Char('5'));
            break;
        case After::DraggedPart:
            EXPECT_TRUE(edit_.hasSelectedText());
            EXPECT_NE(edit_.selectedText(), QStringLiteral("hello"));
            expected.replace(edit_.selectionStart(), edit_.selectedText().size(), QStringLiteral("5"));
            break;
        }
        QTest::keyClick(&edit_, Qt::Key_5);
        EXPECT_EQ(edit_.text(), expected);
    }
}

// A grid of records is read by whole rows and never edited in place.
TEST(SetUpRecordGridTest, MakesAReadOnlyWholeRowList) {
    QTableView grid;
    SetUpRecordGrid(grid);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), grid.fontMetrics().height() + 4);
    EXPECT_FALSE(grid.horizontalHeader()->highlightSections());
}

// The mouse routines on a shown window, in global coordinates.
class MouseRoutinesTest : public ::testing::Test {
protected:
    MouseRoutinesTest() {
        form_.setGeometry(100, 100, 400, 300);
        edit_.setGeometry(20, 40, 101, 21);
        button_.setGeometry(200, 40, 75, 25);
        form_.show();
    }
    QPoint Global(const QWidget& w, int x, int y) const { return w.mapToGlobal(QPoint(x, y)); }

    QWidget form_;
    QLineEdit edit_{&form_};
    QPushButton button_{&form_};
};

TEST_F(MouseRoutinesTest, MoveToTheControlsCentreOrAPoint) {
    MoveMouseToControl(&edit_);
    EXPECT_EQ(QCursor::pos(), Global(edit_, 50, 10));
    MoveMouseToControl(&button_);
    EXPECT_EQ(QCursor::pos(), Global(button_, 37, 12));
    MoveMouseToPoint(&button_, 3, 4);
    EXPECT_EQ(QCursor::pos(), Global(button_, 3, 4));
    MoveMouseToControl(nullptr);
    EXPECT_EQ(QCursor::pos(), Global(button_, 3, 4));
}

TEST_F(MouseRoutinesTest, ParkAtTheEditsRightEdgeOnlyFromOverTheEdit) {
    const QPoint parked = Global(edit_, 101, 10);
    struct Case {
        int x, y;
        bool moves;
    };
    // The edit is 101 wide and 21 high: its middle is y 10, and "over" it
    // reaches one height (21) above and below the middle.
    const Case cases[] = {
        {50, 10, true},  {1, 10, true},   {100, 10, true}, {0, 10, false},  {101, 10, false},
        {50, -11, true}, {50, 31, true},  {50, -12, false}, {50, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        const QPoint start = Global(edit_, c.x, c.y);
        QCursor::setPos(start);
        ParkMouseAtEditEnd(&edit_);
        EXPECT_EQ(QCursor::pos(), c.moves ? parked : start);
    }
    const QPoint overButton = Global(button_, 10, 10);
    QCursor::setPos(overButton);
    ParkMouseAtEditEnd(&button_); // not an edit
    EXPECT_EQ(QCursor::pos(), overButton);
}

// Records the key events a window receives.
class KeyRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            events.push_back({event->type(), key->key(), key->modifiers()});
        }
        return false;
    }
    struct Seen {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> events;
};

TEST(PostAltKeyTest, PostsAltAroundTheKeyForLater) {
    QWidget window;
    KeyRecorder recorder;
    window.installEventFilter(&recorder);
    PostAltKey(&window, Qt::Key_F);
    EXPECT_TRUE(recorder.events.empty());
    QCoreApplication::processEvents();
    using Seen = KeyRecorder::Seen;
    EXPECT_EQ(recorder.events, (std::vector<Seen>{
                                   {QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier},
                                   {QEvent::KeyPress, Qt::Key_F, Qt::AltModifier},
                                   {QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier},
                                   {QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier},
                               }));
    PostAltKey(nullptr, Qt::Key_F);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.events.size(), 4u);
}

TEST(PostAltKeyTest, TriggersTheWindowsAltShortcut) {
    QDialog window;
    QShortcut save(QKeySequence(Qt::ALT | Qt::Key_S), &window);
    QShortcut open(QKeySequence(Qt::ALT | Qt::Key_O), &window);
    int saves = 0;
    int opens = 0;
    QObject::connect(&save, &QShortcut::activated, [&] { ++saves; });
    QObject::connect(&open, &QShortcut::activated, [&] { ++opens; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    PostAltKey(&window, Qt::Key_S);
    EXPECT_EQ(saves, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(opens, 0);
}

} // namespace
} // namespace form_widget_routines_test
} // namespace platform::ui

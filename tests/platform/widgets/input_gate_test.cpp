// The input gate of a long run's pass of the event loop: opened to one
// button of a dialog, that button alone takes a click, while the dialog's
// other controls and the program's other windows take none (through the
// window system or sent straight to them); opened to a whole window, all
// it holds takes input. Once the pass is over, every click goes through. A
// gate open to no widget keeps the input out of every window shown when it
// was made, a window's item's key (an action's shortcut) included, while a
// window shown later (the run's own) takes it, the lists it drops down
// too; the program's own close of a window shown before goes through.
#include "platform/widgets/input_gate.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <map>
#include <string>

namespace platform::ui {
namespace input_gate_test {
namespace {

// A dialog with Cancel and Print, and a main window with Delete; each
// button counts its clicks.
class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&dialog_);
        for (QPushButton* button : {cancel_, print_}) {
            layout->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, [this, button] { ++clicks_[button]; });
        }
        QObject::connect(&deleteButton_, &QPushButton::clicked, [this] { ++clicks_[&deleteButton_]; });
        deleteButton_.resize(120, 40);
        deleteButton_.show();
        dialog_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&deleteButton_));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    }

    // A click as a person gives it, through the window system.
    static void PersonClick(QWidget& widget) {
        QWidget* top = widget.window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget.mapTo(top, widget.rect().center()));
    }

    // Clicks each button (through the window system and straight to it)
    // while events pass once behind a gate open to `open`.
    void ClickEachDuringAPass(QWidget& open) {
        bool tried = false;
        QTimer::singleShot(0, &dialog_, [&] {
            for (QPushButton* button : {cancel_, print_, &deleteButton_}) {
                PersonClick(*button);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            tried = true;
        });
        LetEventsThrough(open);
        EXPECT_TRUE(tried);
    }

    QDialog dialog_;
    QPushButton* cancel_ = new QPushButton(QStringLiteral("Cancel"), &dialog_);
    QPushButton* print_ = new QPushButton(QStringLiteral("Print"), &dialog_);
    QPushButton deleteButton_{QStringLiteral("Delete")};
    std::map<QPushButton*, int> clicks_;
};

TEST_F(InputGateTest, WhatTheGateIsOpenToAloneTakesClicks) {
    struct Case {
        const char* name;
        bool openToCancelAlone;
        int cancel;
        int print;
    };
    for (const Case& c : {Case{"open to Cancel: the dialog's Print takes none", true, 2, 0},
                          Case{"open to the dialog: all it holds takes them", false, 2, 2}}) {
        SCOPED_TRACE(c.name);
        clicks_.clear();
        ClickEachDuringAPass(c.openToCancelAlone ? static_cast<QWidget&>(*cancel_) : dialog_);
        EXPECT_EQ(clicks_[cancel_], c.cancel);
        EXPECT_EQ(clicks_[print_], c.print);
        EXPECT_EQ(clicks_[&deleteButton_], 0) << "the other window took a click";
    }
    // The pass over, the same clicks go through.
    clicks_.clear();
    PersonClick(*print_);
    PersonClick(deleteButton_);
    EXPECT_EQ(clicks_[print_], 1);
    EXPECT_EQ(clicks_[&deleteButton_], 1);
}

// A window of the program with a text box, and an item with a key (as a
// menu's item is) that counts its triggers.
class GatedWindow {
public:
    GatedWindow() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(edit);
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        window.addAction(item);
        QObject::connect(item, &QAction::triggered, [this] { ++triggered; });
        window.resize(200, 60);
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QAction* item = new QAction(QStringLiteral("Delete"), &window);
    int triggered = 0;
};

// A key typed as a person types it: through the window system into the
// window that has the focus.
void PersonKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

TEST(InputGateWithoutOpenWidgetTest, TheWindowsShownBeforeTakeNoKeyNorShortcutAndTheLaterOnesDo) {
    GatedWindow before;
    before.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before.window));
    before.edit->setFocus();
    {
        const InputGate gate;
        GatedWindow later;
        later.window.show();
        for (GatedWindow* shown : {&before, &later}) {
            shown->window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shown->window));
            shown->edit->setFocus();
            PersonKey(shown->window, Qt::Key_A);
            QTest::keyClick(shown->edit, Qt::Key_B);
            PersonKey(shown->window, Qt::Key_D, Qt::ControlModifier);
        }
        EXPECT_EQ(before.edit->text(), QString()) << "typing reached the window shown before";
        EXPECT_EQ(before.triggered, 0) << "the key of its item reached it";
        EXPECT_EQ(later.edit->text(), QStringLiteral("ab"));
        EXPECT_EQ(later.triggered, 1);
        before.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&before.window));
    }
    // The gate gone, the window takes both again.
    before.edit->setFocus();
    PersonKey(before.window, Qt::Key_A);
    PersonKey(before.window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(before.edit->text(), QStringLiteral("a"));
    EXPECT_EQ(before.triggered, 1);
}

// A gate open to no widget keeps no close request out: what holds it (a
// form window's command, Exit this Form) may close a window shown before
// itself.
TEST(InputGateWithoutOpenWidgetTest, TheProgramsOwnCloseOfAWindowShownBeforeCloses) {
    QWidget before;
    before.resize(100, 40);
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    const InputGate gate;
    before.close();
    EXPECT_FALSE(before.isVisible());
}

// A list a combo box drops down is a window of its own that belongs to the
// window of the combo box: the list of a window shown before the gate takes
// no click, the list of the run's window shown later does.
TEST(InputGateWithoutOpenWidgetTest, ADroppedDownListTakesClicksAsItsWindowDoes) {
    const auto pickSecond = [](QComboBox& choices) {
        choices.setCurrentIndex(0);
        choices.showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(choices.view()->window()));
        const QRect second = choices.view()->visualRect(choices.model()->index(1, 0));
        QTest::mouseClick(choices.view()->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        choices.hidePopup();
    };
    QDialog before;
    auto* held = new QComboBox(&before);
    held->addItems({QStringLiteral("First"), QStringLiteral("Second")});
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    const InputGate gate;
    QDialog run;
    auto* open = new QComboBox(&run);
    open->addItems({QStringLiteral("First"), QStringLiteral("Second")});
    run.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run));
    pickSecond(*open);
    EXPECT_EQ(open->currentIndex(), 1);
    pickSecond(*held);
    EXPECT_EQ(held->currentIndex(), 0) << "the list of a window shown before took a click";
}

} // namespace
} // namespace input_gate_test
} // namespace platform::ui

// Tests of the focus-colour component with real widgets under the offscreen
// platform, the focus moved as a person moves it (Tab, mouse clicks,
// switching windows): which controls are coloured, that every control gets
// its own colours back (its own palette or the inherited one), that a
// control destroyed while coloured is never touched again (run under
// ASan), and the colour integers.
#include "shell/focus_color.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace shell {
namespace {

const QColor kAqua(0, 255, 255);
const QColor kBlack(0, 0, 0);

// Whether `widget` shows the focus colours `background` and `text`.
bool ShowsColors(const QWidget& widget, const QColor& background, const QColor& text) {
    return widget.palette().color(QPalette::Base) == background && widget.palette().color(QPalette::Text) == text;
}

// Presses Tab in whatever holds the focus.
void PressTab() {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Tab);
}

// A window as a form window has it: an edit, a combo box, a button and a
// second edit, in tab order. The window's own text colours are not the
// focus colours, so a control that keeps them is seen.
class FocusColorTest : public ::testing::Test {
protected:
    FocusColorTest() {
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle(QStringLiteral("Focus colours"));
        auto* layout = new QVBoxLayout(window_.get());
        edit1_ = new QLineEdit(window_.get());
        edit1_->setObjectName(QStringLiteral("edit1"));
        combo_ = new QComboBox(window_.get());
        combo_->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        button_ = new QPushButton(QStringLiteral("Button"), window_.get());
        button_->setFocusPolicy(Qt::StrongFocus);
        edit2_ = new QLineEdit(window_.get());
        edit2_->setObjectName(QStringLiteral("edit2"));
        for (QWidget* w : {static_cast<QWidget*>(edit1_), static_cast<QWidget*>(combo_),
                           static_cast<QWidget*>(button_), static_cast<QWidget*>(edit2_)})
            layout->addWidget(w);
        plainBase_ = edit1_->palette().color(QPalette::Base);
        plainText_ = edit1_->palette().color(QPalette::Text);
    }

    void ShowWindow() {
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // The component as the main window has it after loading the
    // preferences.
    TFocusColor focus_;
    std::unique_ptr<QWidget> window_;
    QLineEdit* edit1_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* button_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QColor plainBase_;
    QColor plainText_;
};

TEST_F(FocusColorTest, StartsInactiveWithAquaOnBlack) {
    EXPECT_FALSE(focus_.Active());
    EXPECT_EQ(focus_.BackgroundColor(), 0x00FFFF00);
    EXPECT_EQ(focus_.ForegroundColor(), 0);
    ShowWindow();
    QTest::mouseClick(edit1_, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit1_);
    EXPECT_TRUE(ShowsColors(*edit1_, plainBase_, plainText_));
    EXPECT_EQ(focus_.ColoredControl(), nullptr);
}

TEST_F(FocusColorTest, TabbingColoursOnlyTheEditsAndGivesEachItsColoursBack) {
    ASSERT_NE(plainBase_, kAqua);
    focus_.SetActive(true);
    ShowWindow();
    QTest::mouseClick(edit1_, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit1_);
    EXPECT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));

    struct Step {
        QWidget* focus;
        QLineEdit* colored; // nullptr: no edit coloured
    };
    const Step steps[] = {{combo_, nullptr}, {button_, nullptr}, {edit2_, edit2_}, {edit1_, edit1_}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.focus->metaObject()->className());
        PressTab();
        ASSERT_EQ(QApplication::focusWidget(), step.focus);
        EXPECT_EQ(focus_.ColoredControl(), step.colored);
        for (QLineEdit* edit : {edit1_, edit2_}) {
            if (edit == step.colored) {
                EXPECT_TRUE(ShowsColors(*edit, kAqua, kBlack)) << edit->objectName().toStdString();
            } else {
                EXPECT_TRUE(ShowsColors(*edit, plainBase_, plainText_)) << edit->objectName().toStdString();
                // Given back the inherited palette, not a copy of it: it
                // follows its window's palette again.
                EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette)) << edit->objectName().toStdString();
            }
        }
        EXPECT_NE(combo_->palette().color(QPalette::Base), kAqua);
        EXPECT_NE(button_->palette().color(QPalette::Base), kAqua);
    }
}

TEST_F(FocusColorTest, AnEditWithItsOwnPaletteGetsItBack) {
    QPalette own = edit2_->palette();
    own.setColor(QPalette::Base, Qt::yellow);
    own.setColor(QPalette::Text, Qt::darkBlue);
    own.setColor(QPalette::Highlight, Qt::darkGreen);
    edit2_->setPalette(own);
    focus_.SetActive(true);
    ShowWindow();
    QTest::mouseClick(edit2_, Qt::LeftButton);
    EXPECT_TRUE(ShowsColors(*edit2_, kAqua, kBlack));
    // Only the two focus colours change.
    EXPECT_EQ(edit2_->palette().color(QPalette::Highlight), QColor(Qt::darkGreen));
    QTest::mouseClick(edit1_, Qt::LeftButton);
    EXPECT_TRUE(ShowsColors(*edit2_, QColor(Qt::yellow), QColor(Qt::darkBlue)));
    EXPECT_TRUE(edit2_->testAttribute(Qt::WA_SetPalette));
}

// Colours the window sets on an edit while it holds the focus (a box
// marked yellow, or its mark taken off) are the ones it shows once the
// focus leaves; the focus colours stay over them until then.
TEST_F(FocusColorTest, ColoursSetWhileTheEditHoldsTheFocusAreTheOnesItGetsBack) {
    const QPalette plain = edit2_->palette();
    QPalette marked = plain;
    marked.setColor(QPalette::Base, Qt::yellow);
    struct Case {
        const char* name;
        QPalette before; // the edit's colours when the focus comes
        QPalette during; // the colours the window sets while it has it
        QColor after;    // the background once the focus left
    };
    const Case cases[] = {
        {"a mark taken off", marked, plain, plainBase_},
        {"a mark put on", plain, marked, QColor(Qt::yellow)},
    };
    focus_.SetActive(true);
    ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(edit1_, Qt::LeftButton);
        edit2_->setPalette(c.before);
        QTest::mouseClick(edit2_, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), edit2_);
        edit2_->setPalette(c.during);
        EXPECT_TRUE(ShowsColors(*edit2_, kAqua, kBlack));
        QTest::mouseClick(edit1_, Qt::LeftButton);
        EXPECT_EQ(edit2_->palette().color(QPalette::Base), c.after);
    }
}

TEST_F(FocusColorTest, TheColoursSetAreTheOnesUsedFromTheNextControlOn) {
    focus_.SetActive(true);
    ShowWindow();
    QTest::mouseClick(edit1_, Qt::LeftButton);
    // 0x00BBGGRR: red background, blue text.
    focus_.SetBackgroundColor(0x000000FF);
    focus_.SetForegroundColor(0x00FF0000);
    EXPECT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));
    QTest::mouseClick(edit2_, Qt::LeftButton);
    EXPECT_TRUE(ShowsColors(*edit2_, QColor(255, 0, 0), QColor(0, 0, 255)));
    EXPECT_TRUE(ShowsColors(*edit1_, plainBase_, plainText_));
}

TEST_F(FocusColorTest, SwitchingActiveOffRestoresAtOnceAndColoursNoMore) {
    focus_.SetActive(true);
    ShowWindow();
    QTest::mouseClick(edit1_, Qt::LeftButton);
    ASSERT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));
    focus_.SetActive(false);
    EXPECT_TRUE(ShowsColors(*edit1_, plainBase_, plainText_));
    EXPECT_EQ(focus_.ColoredControl(), nullptr);
    QTest::mouseClick(edit2_, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit2_);
    EXPECT_TRUE(ShowsColors(*edit2_, plainBase_, plainText_));
    // On again: the next focus change colours.
    focus_.SetActive(true);
    QTest::mouseClick(edit1_, Qt::LeftButton);
    EXPECT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));
}

// The coloured edit is freed while it has the focus (its window closes a
// panel, a form window drops a box); then the focus moves on. Under ASan a
// touch of the freed edit fails the test.
TEST_F(FocusColorTest, AnEditFreedWhileColouredIsNeverTouchedAgain) {
    struct Case {
        const char* how;
        std::function<void(QLineEdit*)> free;
        bool freesPanel;
    };
    const Case cases[] = {
        {"delete", [](QLineEdit* edit) { delete edit; }, false},
        {"deleteLater",
         [](QLineEdit* edit) {
             edit->deleteLater();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         false},
        {"its parent deleted", [](QLineEdit* edit) { delete edit->parentWidget(); }, true},
    };
    focus_.SetActive(true);
    ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The edit to free sits in a panel of its own.
        auto* panel = new QWidget(window_.get());
        auto* doomed = new QLineEdit(panel);
        window_->layout()->addWidget(panel);
        panel->show();
        QTest::mouseClick(doomed, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), doomed);
        ASSERT_EQ(focus_.ColoredControl(), doomed);
        c.free(doomed);
        if (!c.freesPanel) delete panel;
        EXPECT_EQ(focus_.ColoredControl(), nullptr);
        QTest::mouseClick(edit2_, Qt::LeftButton);
        EXPECT_TRUE(ShowsColors(*edit2_, kAqua, kBlack));
        PressTab();
        EXPECT_TRUE(ShowsColors(*edit2_, plainBase_, plainText_));
    }
    // Freed while coloured and Active switched off afterwards.
    auto* last = new QLineEdit(window_.get());
    window_->layout()->addWidget(last);
    last->show();
    QTest::mouseClick(last, Qt::LeftButton);
    ASSERT_EQ(focus_.ColoredControl(), last);
    delete last;
    focus_.SetActive(false);
    EXPECT_EQ(focus_.ColoredControl(), nullptr);
}

// Each kind of control tabbed into from a line edit: the edit-type ones are
// coloured, combo boxes (editable or not) and the rest are not.
TEST_F(FocusColorTest, WhichControlsAreColoured) {
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        bool colored;
    };
    const Case cases[] = {
        {"spin box", [](QWidget* p) { return new QSpinBox(p); }, true},
        {"double spin box", [](QWidget* p) { return new QDoubleSpinBox(p); }, true},
        {"date edit", [](QWidget* p) { return new QDateEdit(p); }, true},
        {"text edit", [](QWidget* p) { return new QTextEdit(p); }, true},
        {"plain text edit", [](QWidget* p) { return new QPlainTextEdit(p); }, true},
        {"read-only line edit",
         [](QWidget* p) {
             auto* edit = new QLineEdit(p);
             edit->setReadOnly(true);
             return edit;
         },
         true},
        {"editable combo box",
         [](QWidget* p) {
             auto* combo = new QComboBox(p);
             combo->setEditable(true);
             combo->addItem(QStringLiteral("Alpha"));
             return combo;
         },
         false},
        {"combo box", [](QWidget* p) { return new QComboBox(p); }, false},
        {"push button",
         [](QWidget* p) {
             auto* button = new QPushButton(QStringLiteral("OK"), p);
             button->setFocusPolicy(Qt::StrongFocus);
             return button;
         },
         false},
    };
    focus_.SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        QWidget* control = c.make(&window);
        layout->addWidget(first);
        layout->addWidget(control);
        const QColor ownBase = control->palette().color(QPalette::Base);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(first, Qt::LeftButton);
        ASSERT_TRUE(ShowsColors(*first, kAqua, kBlack));
        PressTab();
        // The focus is in the control (or the inner edit it hands it to).
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == control || control->isAncestorOf(focus));
        EXPECT_TRUE(ShowsColors(*first, plainBase_, plainText_));
        EXPECT_EQ(ShowsColors(*control, kAqua, kBlack), c.colored);
        EXPECT_EQ(focus_.ColoredControl(), c.colored ? control : nullptr);
        // What the person types into sits on the colour too.
        EXPECT_EQ(focus->palette().color(QPalette::Base) == kAqua, c.colored);
        if (!c.colored) {
            EXPECT_EQ(control->palette().color(QPalette::Base), ownBase);
        }
        // Back into the first edit: the control has its colours again.
        QTest::keyClick(focus, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(control->palette().color(QPalette::Base), ownBase);
        EXPECT_EQ(focus->palette().color(QPalette::Base), ownBase);
    }
}

// Another window made active (a dialog over the form) gives the coloured
// edit its colours back; coming back to the form colours the edit again.
TEST_F(FocusColorTest, AnotherActiveWindowRestoresTheEdit) {
    focus_.SetActive(true);
    ShowWindow();
    QTest::mouseClick(edit1_, Qt::LeftButton);
    ASSERT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));

    {
        // A window without an edit: nothing is coloured in it.
        QDialog other;
        auto* layout = new QVBoxLayout(&other);
        auto* ok = new QPushButton(QStringLiteral("OK"), &other);
        layout->addWidget(ok);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(ShowsColors(*edit1_, plainBase_, plainText_));
        EXPECT_EQ(focus_.ColoredControl(), nullptr);
    }
    {
        // A window whose edit takes the focus: that edit is coloured, the
        // form's is not.
        QDialog other;
        auto* layout = new QVBoxLayout(&other);
        auto* edit = new QLineEdit(&other);
        layout->addWidget(edit);
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_EQ(QApplication::focusWidget(), edit);
        EXPECT_TRUE(ShowsColors(*edit, kAqua, kBlack));
        EXPECT_TRUE(ShowsColors(*edit1_, plainBase_, plainText_));
    }
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_EQ(QApplication::focusWidget(), edit1_);
    EXPECT_TRUE(ShowsColors(*edit1_, kAqua, kBlack));
}

// The program's colour integers: 0x00BBGGRR, and system colours taken from
// the control's palette.
TEST(ProgramColorTest, ColourIntegersBecomeTheirColours) {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::ToolTipBase, QColor(7, 8, 9));
    palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
    struct Case {
        int32_t value;
        QColor color;
    };
    const Case cases[] = {
        {0x00FFFF00, QColor(0, 255, 255)},                // aqua
        {0, QColor(0, 0, 0)},                             // black
        {0x000000FF, QColor(255, 0, 0)},                  // red
        {0x00FF0000, QColor(0, 0, 255)},                  // blue
        {0x00123456, QColor(0x56, 0x34, 0x12)},           // byte order
        {static_cast<int32_t>(0x80000005), QColor(1, 2, 3)},    // window
        {static_cast<int32_t>(0x80000008), QColor(4, 5, 6)},    // window text
        {-16777192, QColor(7, 8, 9)},                           // info background
        {static_cast<int32_t>(0x8000000D), QColor(10, 11, 12)}, // highlight
        {static_cast<int32_t>(0x800000FF), QColor(1, 2, 3)},    // unknown: the edit's background
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramColorToQColor(c.value, palette), c.color) << std::hex << c.value;
    }
}

} // namespace
} // namespace shell

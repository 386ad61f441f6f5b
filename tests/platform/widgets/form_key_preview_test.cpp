// Tests of the form-level key handling with real key presses: Enter as Tab,
// the automatic move out of a filled edit (plain and data-aware), the
// cases where nothing may happen (memos, backspace, untagged edits), and
// what each form's preview watches.
#include "platform/widgets/form_key_preview.h"

#include "platform/widgets/form_widget_routines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTest>
#include <QWidget>

namespace platform::ui {
namespace form_key_preview_test {
namespace {

// A shown, active form with three edits and a memo, previewing its keys
// with switchable preferences.
class FormKeyPreviewTest : public ::testing::Test {
protected:
    FormKeyPreviewTest() {
        int top = 0;
        for (QWidget* w : {static_cast<QWidget*>(&first_), static_cast<QWidget*>(&second_),
                           static_cast<QWidget*>(&memo_), static_cast<QWidget*>(&third_)}) {
            w->setGeometry(0, top, 200, 30);
            top += 40;
        }
        form_.resize(200, 160);
        form_.show();
        QApplication::setActiveWindow(&form_);
        first_.setFocus(Qt::OtherFocusReason);
    }

    void SetUp() override {
        ASSERT_EQ(QApplication::activeWindow(), &form_);
        ASSERT_EQ(QApplication::focusWidget(), &first_);
    }

    // Declared first, so that the children (declared after) go first.
    QWidget form_;
    QLineEdit first_{&form_};
    QLineEdit second_{&form_};
    QPlainTextEdit memo_{&form_};
    QLineEdit third_{&form_};
    bool enterIsTab_ = true;
    bool autoReturn_ = true;
    FormKeyPreview preview_{&form_, [this] { return enterIsTab_; }, [this] { return autoReturn_; }};
};

TEST_F(FormKeyPreviewTest, EnterMovesToTheNextControlAndIsSwallowed) {
    int returns = 0;
    QObject::connect(&first_, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(&first_, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &second_);
    EXPECT_EQ(returns, 0);

    enterIsTab_ = false;
    first_.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&first_, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &first_);
    EXPECT_EQ(returns, 1);
}

TEST_F(FormKeyPreviewTest, TheNextControlSkipsDisabledAndHiddenOnes) {
    second_.setEnabled(false);
    memo_.hide();
    QTest::keyClick(&first_, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &third_);
    QTest::keyClick(&third_, Qt::Key_Return); // wraps around
    EXPECT_EQ(QApplication::focusWidget(), &first_);
}

TEST_F(FormKeyPreviewTest, AMemoKeepsItsEnter) {
    memo_.setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(&memo_, QStringLiteral("a"));
    QTest::keyClick(&memo_, Qt::Key_Return);
    QTest::keyClicks(&memo_, QStringLiteral("b"));
    EXPECT_EQ(QApplication::focusWidget(), &memo_);
    EXPECT_EQ(memo_.toPlainText(), QStringLiteral("a\nb"));
}

TEST_F(FormKeyPreviewTest, AFilledPlainEditMovesOnAtOnceAndKeepsTheKey) {
    first_.setMaxLength(3);
    SetWidgetTag(&first_, kAutoReturnTag);
    QTest::keyClicks(&first_, QStringLiteral("12"));
    EXPECT_EQ(QApplication::focusWidget(), &first_);
    QTest::keyClicks(&first_, QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), &second_);
    EXPECT_EQ(first_.text(), QStringLiteral("123"));
    EXPECT_TRUE(second_.text().isEmpty());
}

TEST_F(FormKeyPreviewTest, AFilledDataAwareEditPostsTheMove) {
    first_.setMaxLength(2);
    SetWidgetTag(&first_, kAutoReturnTag);
    first_.setProperty(kDataAwareProperty, true);
    QTest::keyClicks(&first_, QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), &first_); // not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &second_);
    EXPECT_EQ(first_.text(), QStringLiteral("ab"));
}

TEST_F(FormKeyPreviewTest, NoAutomaticMoveWithoutItsConditions) {
    struct Case {
        const char* what;
        int tag;
        bool autoReturn;
        QString start;
        int key; // typed after `start`
    };
    const Case cases[] = {
        {"untagged edit", 0, true, QStringLiteral("12"), Qt::Key_3},
        {"automatic return off", kAutoReturnTag, false, QStringLiteral("12"), Qt::Key_3},
        {"backspace", kAutoReturnTag, true, QStringLiteral("12"), Qt::Key_Backspace},
        {"blanks do not count", kAutoReturnTag, true, QStringLiteral(" 1 "), Qt::Key_3},
        {"one short only", kAutoReturnTag, true, QStringLiteral("1"), Qt::Key_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        first_.setMaxLength(4);
        first_.setText(c.start);
        first_.setMaxLength(3);
        SetWidgetTag(&first_, c.tag);
        autoReturn_ = c.autoReturn;
        first_.setFocus(Qt::OtherFocusReason);
        first_.end(false);
        QTest::keyClick(&first_, static_cast<Qt::Key>(c.key));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &first_);
    }
}

// A preview that counts the key presses its filter is shown.
class CountingKeyPreview final : public FormKeyPreview {
public:
    using FormKeyPreview::FormKeyPreview;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++keyPresses;
        return FormKeyPreview::eventFilter(watched, event);
    }
    int keyPresses = 0;
};

// Two open forms, each with its own preview: the keys typed into one form
// are no business of the other's, and a control the form gains after its
// preview was made (here an edit on a panel added later) is previewed too.
// Enter passes over the page tabs of a window (Tab still stops there): a
// name typed after Enter must land in the page's first box, not in the tabs.
TEST(FormKeyPreviewPagesTest, EnterPassesOverThePageTabsIntoTheFirstBox) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* id = new QLineEdit(&form);
    auto* pages = new QTabWidget(&form);
    auto* page = new QWidget;
    auto* name = new QLineEdit(page);
    (new QVBoxLayout(page))->addWidget(name);
    pages->addTab(page, QStringLiteral("General"));
    pages->addTab(new QWidget, QStringLiteral("Contacts"));
    layout->addWidget(id);
    layout->addWidget(pages);
    FormKeyPreview preview(&form, [] { return true; }, [] { return false; });
    form.show();
    QApplication::setActiveWindow(&form);
    id->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), id);

    QTest::keyClick(id, Qt::Key_Tab);
    EXPECT_NE(qobject_cast<QTabBar*>(QApplication::focusWidget()), nullptr) << "Tab stops at the tabs";

    id->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(id, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Acme Widgets Inc"));
    EXPECT_EQ(name->text(), QStringLiteral("Acme Widgets Inc"));
}

TEST(FormKeyPreviewScopeTest, EachPreviewWatchesItsOwnFormAndItsLaterControls) {
    QWidget formA;
    QWidget formB;
    QLineEdit editA(&formA);
    QLineEdit editB(&formB);
    editA.setGeometry(0, 0, 200, 30);
    editB.setGeometry(0, 0, 200, 30);
    CountingKeyPreview previewA(&formA, [] { return true; }, [] { return true; });
    CountingKeyPreview previewB(&formB, [] { return true; }, [] { return true; });
    formA.resize(200, 120);
    formB.resize(200, 120);
    formB.show();
    formA.show();
    QApplication::setActiveWindow(&formA);
    editA.setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &editA);

    QTest::keyClicks(&editA, QStringLiteral("ab"));
    EXPECT_EQ(editA.text(), QStringLiteral("ab"));
    EXPECT_EQ(previewA.keyPresses, 2);
    EXPECT_EQ(previewB.keyPresses, 0) << "the other form's preview saw keys of this one";

    auto* panel = new QWidget(&formA); // owned by the form
    panel->setGeometry(0, 40, 200, 40);
    auto* late = new QLineEdit(panel);
    late->setGeometry(0, 0, 200, 30);
    panel->show();
    late->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), late);
    int returns = 0;
    QObject::connect(late, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(late, Qt::Key_Return);
    EXPECT_EQ(returns, 0) << "Enter reached the later control unpreviewed";
    EXPECT_EQ(QApplication::focusWidget(), &editA) << "Enter moves on, wrapping to the first control";
    EXPECT_EQ(previewB.keyPresses, 0);
}

TEST(HandleFormKeyPressTest, NothingHappensWithoutAFocusedControl) {
    QWidget form;
    QLineEdit edit(&form);
    ASSERT_EQ(form.focusWidget(), nullptr);
    QChar key(u'\r');
    HandleFormKeyPress(&form, key, true, true);
    EXPECT_EQ(key, QChar(u'\r'));
    HandleFormKeyPress(nullptr, key, true, true);
    EXPECT_EQ(key, QChar(u'\r'));
}

} // namespace
} // namespace form_key_preview_test
} // namespace platform::ui

// Tests of the form-level key handling with real key presses: Enter as Tab,
// the automatic move out of a filled edit (plain and data-aware), and the
// cases where nothing may happen (memos, backspace, untagged edits).
#include "platform/widgets/form_key_preview.h"

#include "platform/widgets/form_widget_routines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

namespace platform::ui {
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
    QTest::keyClicks(&memo_, "a");
    QTest::keyClick(&memo_, Qt::Key_Return);
    QTest::keyClicks(&memo_, "b");
    EXPECT_EQ(QApplication::focusWidget(), &memo_);
    EXPECT_EQ(memo_.toPlainText(), "a\nb");
}

TEST_F(FormKeyPreviewTest, AFilledPlainEditMovesOnAtOnceAndKeepsTheKey) {
    first_.setMaxLength(3);
    SetWidgetTag(&first_, kAutoReturnTag);
    QTest::keyClicks(&first_, "12");
    EXPECT_EQ(QApplication::focusWidget(), &first_);
    QTest::keyClicks(&first_, "3");
    EXPECT_EQ(QApplication::focusWidget(), &second_);
    EXPECT_EQ(first_.text(), "123");
    EXPECT_EQ(second_.text(), "");
}

TEST_F(FormKeyPreviewTest, AFilledDataAwareEditPostsTheMove) {
    first_.setMaxLength(2);
    SetWidgetTag(&first_, kAutoReturnTag);
    first_.setProperty(kDataAwareProperty, true);
    QTest::keyClicks(&first_, "ab");
    EXPECT_EQ(QApplication::focusWidget(), &first_); // not yet
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &second_);
    EXPECT_EQ(first_.text(), "ab");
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
        {"untagged edit", 0, true, "12", Qt::Key_3},
        {"automatic return off", kAutoReturnTag, false, "12", Qt::Key_3},
        {"backspace", kAutoReturnTag, true, "12", Qt::Key_Backspace},
        {"blanks do not count", kAutoReturnTag, true, " 1 ", Qt::Key_3},
        {"one short only", kAutoReturnTag, true, "1", Qt::Key_2},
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

TEST(HandleFormKeyPressTest, NothingHappensWithoutAFocusedControl) {
    QWidget form;
    QLineEdit edit(&form);
    ASSERT_EQ(form.focusWidget(), nullptr);
    QChar key('\r');
    HandleFormKeyPress(&form, key, true, true);
    EXPECT_EQ(key, QChar('\r'));
    HandleFormKeyPress(nullptr, key, true, true);
    EXPECT_EQ(key, QChar('\r'));
}

} // namespace
} // namespace platform::ui

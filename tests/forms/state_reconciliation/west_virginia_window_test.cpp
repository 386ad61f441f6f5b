// Tests of the West Virginia IT-103 reconciliation window, driven as a
// person does while a writer shows it modally: the passed values in their
// boxes, quarters typed with Enter moving on and the total following, what
// the boxes refuse, OK and the ways to cancel, the quarters reset at each
// showing, the tray message, the mouse parked at the end of the edit being
// typed in, and the window's picture.
#include "forms/state_reconciliation/west_virginia_window.h"

#include "formkit/window/numeric_edit.h"
#include "platform/base/currency.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
namespace {

using platform::Currency;

constexpr std::array<const char*, 4> kQuarterBoxes = {"wvQ1TaxDue", "wvQ2TaxDue", "wvQ3TaxDue", "wvQ4TaxDue"};
const std::string kTrayShown = "ShowTrayMessage(State of West Virginia|IT-103 Reconciliation)";
const std::string kTrayCleared = "ShowTrayMessage(|)";

Currency Dollars(int64_t cents) { return Currency::FromCents(cents); }

class WestVirginiaWindowTest : public ::testing::Test {
protected:
    // The box named `name`; the test stops when there is none.
    QLineEdit& Box(const char* name) {
        auto* box = window_.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (box == nullptr) throw std::runtime_error(std::string("no box ") + name);
        return *box;
    }
    std::string Shown(const char* name) { return platform::ui::FromQString(Box(name).text()); }

    // The writer's presets of one employer.
    void Preset() {
        window_.SetYear("2024");
        window_.SetEIN("123456789");
        window_.SetAccountNumber("00123456");
        window_.SetStatementCount(1234);
        window_.SetWithheld(Dollars(98765432));
    }

    // Shows the window as the writer does, with `answer` acting in it (it
    // must close it); answers ShowModal's result.
    bool Show(const std::function<void()>& answer) {
        bool answered = false;
        qytest::AnswerNextModal([&](QWidget* shown) {
            answered = true;
            EXPECT_EQ(shown, &window_);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
            answer();
            if (window_.isVisible()) {
                ADD_FAILURE() << "the answer left the window open";
                window_.CancelButton().click();
            }
        });
        const bool result = window_.ShowModal();
        EXPECT_TRUE(answered);
        return result;
    }

    // Types `text` into the focused box and presses Enter.
    void TypeAndEnter(const std::string& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, platform::ui::ToQString(text));
        QTest::keyClick(focused, Qt::Key_Return);
    }

    datamodel::RecordingMainWindow mainWindow_;
    TWVW2 window_{mainWindow_};
};

TEST_F(WestVirginiaWindowTest, ShowsThePassedValuesInTheirBoxes) {
    Preset();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("WV IT-103 Reconcilitation"));
    EXPECT_EQ(window_.objectName(), QStringLiteral("WVW2"));
    EXPECT_EQ(Shown("wvYear"), "2024");
    EXPECT_EQ(Shown("wvEIN"), "123456789");
    EXPECT_EQ(Shown("wvAccountNumber"), "00123456");
    EXPECT_EQ(Shown("WVW2s"), "1,234");
    EXPECT_EQ(Shown("wvWithheld"), "987,654.32");
    EXPECT_EQ(window_.Year(), "2024");
    EXPECT_EQ(window_.EIN(), "123456789");
    EXPECT_EQ(window_.AccountNumber(), "00123456");
    EXPECT_EQ(window_.StatementCount(), 1234);
    EXPECT_EQ(window_.Withheld(), Dollars(98765432));
    auto* group = window_.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral(" IT-103 Reconciliation "));
    // The computed and passed boxes only show.
    for (const char* name : {"WVW2s", "wvWithheld", "wvTotalDue"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Box(name).isReadOnly());
        EXPECT_EQ(Box(name).focusPolicy(), Qt::NoFocus);
    }
    for (const char* name : kQuarterBoxes) EXPECT_FALSE(Box(name).isReadOnly()) << name;
    EXPECT_EQ(window_.CancelMessage(),
              "West Virginia reporting has been canceled at operator's request!\r\n"
              "Do NOT submit file %s to West Virginia's Dept. of Revenue");
}

// Amounts in the display format ",0.00;(,0.00)" and the total's text as
// the writers put it into the record.
TEST_F(WestVirginiaWindowTest, SetAmountsShowInTheDisplayFormat) {
    struct Case {
        int64_t cents;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{0, "0.00"}, {5, "0.05"}, {123450, "1,234.50"}, {-500, "(5.00)"},
                                           {99999999999, "999,999,999.99"}}) {
        SCOPED_TRACE(c.shown);
        window_.SetWithheld(Dollars(c.cents));
        EXPECT_EQ(Shown("wvWithheld"), c.shown);
        window_.SetQ3TaxDue(Dollars(c.cents));
        EXPECT_EQ(Shown("wvQ3TaxDue"), c.shown);
        EXPECT_EQ(Shown("wvTotalDue"), c.shown);
        EXPECT_EQ(window_.QuarterTaxDue(3), Dollars(c.cents));
    }
    EXPECT_EQ(window_.QuarterTaxDue(0), Currency());
    EXPECT_EQ(window_.QuarterTaxDue(5), Currency());
}

// Quarters typed one after the other, Enter moving to the next box: each
// box shows its amount in the display format once left, the total follows
// every change, and OK hands all of it back.
TEST_F(WestVirginiaWindowTest, TypedQuartersMakeTheTotal) {
    struct Case {
        std::array<const char*, 4> typed;
        std::array<int64_t, 4> cents;
        std::array<const char*, 4> shown;
        const char* total;
        const char* totalText;
    };
    const std::vector<Case> cases = {
        {{"100", "", "", ""}, {10000, 0, 0, 0}, {"100.00", "", "", ""}, "100.00", "100"},
        {{"100", "250.75", "", ""}, {10000, 25075, 0, 0}, {"100.00", "250.75", "", ""}, "350.75", "350.75"},
        {{"1000", "200", "34.5", ""}, {100000, 20000, 3450, 0}, {"1,000.00", "200.00", "34.50", ""}, "1,234.50",
         "1234.5"},
        {{"0.01", "0.02", "0.03", "0.04"}, {1, 2, 3, 4}, {"0.01", "0.02", "0.03", "0.04"}, "0.10", "0.1"},
        {{"", "", "", "7"}, {0, 0, 0, 700}, {"", "", "", "7.00"}, "7.00", "7"},
        // Thousands separators may be typed.
        {{"1,500", "", "", ""}, {150000, 0, 0, 0}, {"1,500.00", "", "", ""}, "1,500.00", "1500"},
        // The four largest amounts: more than one box could hold.
        {{"999999999.99", "999999999.99", "999999999.99", "999999999.99"},
         {99999999999, 99999999999, 99999999999, 99999999999},
         {"999,999,999.99", "999,999,999.99", "999,999,999.99", "999,999,999.99"},
         "3,999,999,999.96",
         "3999999999.96"},
    };
    Preset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalText);
        const bool ok = Show([&] {
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(QApplication::focusWidget(), &Box(kQuarterBoxes[i]));
                TypeAndEnter(c.typed[i]);
            }
            EXPECT_EQ(QApplication::focusWidget(), &window_.OkButton());
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(kQuarterBoxes[i]), c.shown[i]) << kQuarterBoxes[i];
            EXPECT_EQ(Shown("wvTotalDue"), c.total);
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(ok);
        for (int q = 1; q <= 4; ++q) EXPECT_EQ(window_.QuarterTaxDue(q), Dollars(c.cents[q - 1])) << "quarter " << q;
        EXPECT_EQ(window_.TotalDueText(), c.totalText);
        // The passed values come back as they were set.
        EXPECT_EQ(window_.Year(), "2024");
        EXPECT_EQ(window_.EIN(), "123456789");
        EXPECT_EQ(window_.AccountNumber(), "00123456");
        EXPECT_EQ(window_.Withheld(), Dollars(98765432));
    }
}

// The total follows each key, not only the box being left; what a box
// cannot hold is refused as it is typed.
TEST_F(WestVirginiaWindowTest, QuarterBoxesFollowAndRefuseKeys) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* total;
    };
    const std::vector<Case> cases = {
        {"12", "12", "12.00"},
        {"1.234", "1.23", "1.23"},           // two decimals at most
        {"9999999999", "999999999", "999,999,999.00"}, // above 999,999,999.99
        {"12a-3", "123", "123.00"},          // no letters, no sign
        {"1.2.3", "1.23", "1.23"},           // one decimal point
    };
    const bool ok = Show([&] {
        QLineEdit& q2 = Box("wvQ2TaxDue");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            q2.setFocus(Qt::TabFocusReason);
            q2.selectAll();
            QTest::keyClick(&q2, Qt::Key_Delete);
            QTest::keyClicks(&q2, QString::fromLatin1(c.typed));
            EXPECT_EQ(platform::ui::FromQString(q2.text()), c.kept);
            EXPECT_EQ(Shown("wvTotalDue"), c.total);
        }
        QTest::keyClick(&q2, Qt::Key_Backspace);
        EXPECT_EQ(Shown("wvTotalDue"), "1.20");
        q2.selectAll();
        QTest::keyClick(&q2, Qt::Key_Delete);
        EXPECT_EQ(Shown("wvTotalDue"), "0.00");
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(window_.QuarterTaxDue(2), Currency());
    EXPECT_EQ(window_.TotalDueText(), "0");
}

// Every way out: the result, and the tray message put at the showing and
// cleared on leaving. Each showing starts the quarters afresh.
TEST_F(WestVirginiaWindowTest, OkAndTheWaysToCancel) {
    struct Case {
        const char* how;
        std::function<void(TWVW2&)> leave;
        bool result;
    };
    const std::vector<Case> cases = {
        {"OK", [](TWVW2& w) { QTest::mouseClick(&w.OkButton(), Qt::LeftButton); }, true},
        {"Cancel", [](TWVW2& w) { QTest::mouseClick(&w.CancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](TWVW2&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
        {"close box", [](TWVW2& w) { w.close(); }, false},
        {"space on OK",
         [](TWVW2& w) {
             w.OkButton().setFocus(Qt::TabFocusReason);
             QTest::keyClick(&w.OkButton(), Qt::Key_Space);
         },
         true},
    };
    Preset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mainWindow_.ClearCalls();
        const bool result = Show([&] {
            // Nothing of the last showing is left in the quarters.
            for (const char* name : kQuarterBoxes) EXPECT_EQ(Shown(name), "") << name;
            EXPECT_EQ(Shown("wvTotalDue"), "0.00");
            EXPECT_EQ(mainWindow_.Calls(), std::vector<std::string>{kTrayShown});
            TypeAndEnter("100");
            TypeAndEnter("250.75");
            EXPECT_EQ(Shown("wvTotalDue"), "350.75");
            c.leave(window_);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{kTrayShown, kTrayCleared}));
        EXPECT_EQ(window_.QuarterTaxDue(1), Dollars(10000));
        EXPECT_EQ(window_.TotalDueText(), "350.75");
    }
}

// A key typed in an edit with the mouse pointer over it moves the pointer
// to the middle of the edit's right edge; a pointer elsewhere stays.
TEST_F(WestVirginiaWindowTest, TypingParksTheMouseAtTheEditsEnd) {
    Show([&] {
        QLineEdit& q1 = Box("wvQ1TaxDue");
        const QPoint away = window_.OkButton().mapToGlobal(QPoint(2, 2));
        QCursor::setPos(away);
        QTest::keyClicks(&q1, QStringLiteral("5"));
        EXPECT_EQ(QCursor::pos(), away);
        QCursor::setPos(q1.mapToGlobal(QPoint(q1.width() / 3, q1.height() / 2)));
        QTest::keyClicks(&q1, QStringLiteral("6"));
        EXPECT_EQ(QCursor::pos(), q1.mapToGlobal(QPoint(q1.width(), q1.height() / 2)));
        EXPECT_EQ(Shown("wvQ1TaxDue"), "56");
        QTest::mouseClick(&window_.CancelButton(), Qt::LeftButton);
    });
}

TEST_F(WestVirginiaWindowTest, LooksRight) {
    Preset();
    Show([&] {
        TypeAndEnter("1000");
        TypeAndEnter("200");
        TypeAndEnter("34.5");
        TypeAndEnter("250.75");
        shell::testing::ExpectWindowLooksRight(window_, "WestVirginiaReconciliation");
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
}

} // namespace
} // namespace formkit

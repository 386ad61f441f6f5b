// Tests of the State of Idaho reconciliation window, driven as a person
// does while the wage-file writer shows it modally: no filing cycle at
// first (OK and the group disabled, "Select a Filing Cycle"), the cycle
// choosing which payments count, amounts typed with Enter moving on and
// the totals following, the RV text the writer places (whole dollars
// rounded half up, signs of the totals, split fields blank unless "Split
// Monthly"), the three hint labels, OK and the ways to cancel, and the
// window's pictures before and after a cycle is chosen.
#include "forms/state_reconciliation/idaho_reconciliation_window.h"

#include "efile/idaho_reconciliation.h"
#include "formkit/window/numeric_edit.h"
#include "platform/base/currency.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::idaho_reconciliation_window_test {
namespace {

using efile::IdahoFilingCycle;
using platform::Currency;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

const std::string kTrayShown = "ShowTrayMessage(State of Idaho|Electronic Reporting Reconciliation)";
const std::string kTrayCleared = "ShowTrayMessage(|)";

Currency Scaled(int64_t tenThousandths) { return Currency::FromScaled(tenThousandths); }
Currency Dollars(int64_t cents) { return Currency::FromCents(cents); }

class IdahoReconciliationWindowTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    QLineEdit& Box(const char* name) {
        auto* box = window_.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (box == nullptr) throw std::runtime_error(std::string("no box ") + name);
        return *box;
    }
    QLabel& Label(const char* name) {
        auto* label = window_.findChild<QLabel*>(QString::fromLatin1(name));
        if (label == nullptr) throw std::runtime_error(std::string("no label ") + name);
        return *label;
    }
    std::string Shown(const char* name) { return platform::ui::FromQString(Box(name).text()); }

    // The writer's presets of one employer.
    void Preset() {
        window_.SetYear("2024");
        window_.SetEIN("123456789");
        window_.SetAccountNumber("000123456");
        window_.SetW2Count(3);
        window_.SetWages(Dollars(1234550));
        window_.SetWithheld(Dollars(100049));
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

    void ChooseCycle(IdahoFilingCycle cycle) { QTest::mouseClick(&window_.CycleButton(cycle), Qt::LeftButton); }

    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    TIDW2 window_{mainWindow_, dialogs_};
};

// Whole dollars, half up, 9 digits and "00"; the sign after the amounts
// that may be negative.
TEST(IdahoRvAmountTest, WholeDollarsRoundHalfUp) {
    struct Case {
        int64_t scaled;
        const char* written;
        const char* signedWritten;
    };
    const std::vector<Case> cases = {
        {0, "00000000000", "00000000000 "},
        {4999, "00000000000", "00000000000 "},          // 0.4999
        {5000, "00000000100", "00000000100 "},          // 0.50 rounds up
        {12345000, "00000123500", "00000123500 "},      // 1,234.50
        {12344999, "00000123400", "00000123400 "},      // 1,234.4999
        {-5000, "00000000100", "00000000100-"},         // -0.50: the absolute amount, half up
        {-4900, "00000000000", "00000000000-"},         // negative, though it rounds to 0
        {-1997600, "00000020000", "00000020000-"},      // -199.76
        {9999999994900, "99999999900", "99999999900 "}, // 999,999,999.49
        {9999999999900, "99999999900", "99999999900 "}, // 999,999,999.99: no tenth digit
        {-9999999999900, "99999999900", "99999999900-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaled);
        EXPECT_EQ(efile::IdahoWholeDollars(Scaled(c.scaled)), c.written);
        EXPECT_EQ(efile::IdahoSignedWholeDollars(Scaled(c.scaled)), c.signedWritten);
    }
    EXPECT_EQ(efile::IdahoReconciliation::CancelMessage("W2REPORT.TXT"),
              "Idaho reporting has been canceled at operator's request!\r\n"
              "Do NOT submit file W2REPORT.TXT to Idaho's Dept. of Revenue");
}

TEST_F(IdahoReconciliationWindowTest, ShowsThePassedValuesInTheirBoxes) {
    Preset();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("State of Idaho - Reconciliation"));
    EXPECT_EQ(window_.objectName(), QStringLiteral("IDW2"));
    EXPECT_EQ(Shown("idYear"), "2024");
    EXPECT_EQ(Shown("idEIN"), "123456789");
    EXPECT_EQ(Shown("idAccountNumber"), "000123456");
    EXPECT_EQ(Shown("idW2s"), "3");
    EXPECT_EQ(Shown("idWages"), "12,345.50");
    EXPECT_EQ(Shown("idWithheld"), "1,000.49");
    // The year goes into the split-payments label for every "YYYY".
    EXPECT_EQ(Label("lblSplitPayments").text(), QStringLiteral("Payments 1/1/2024 - 1/15/2024"));
    EXPECT_EQ(window_.W2Count(), 3);
    EXPECT_EQ(window_.Wages(), Dollars(1234550));
    EXPECT_EQ(window_.Withheld(), Dollars(100049));
    for (const char* name : {"idW2s", "idWages", "idWithheld", "idRemainingTaxDue", "idTotalAmountDue", "idTotalDue"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Box(name).isReadOnly());
        EXPECT_EQ(Box(name).focusPolicy(), Qt::NoFocus);
    }
    auto* cycle = window_.findChild<QGroupBox*>(QStringLiteral("rgCycle"));
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->title(), QStringLiteral(" Filing Cycle "));
    std::vector<QString> captions;
    for (QRadioButton* button : cycle->findChildren<QRadioButton*>()) captions.push_back(button->text());
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("&Monthly"), QStringLiteral("&Split Monthly"),
                                              QStringLiteral("&Quarterly"), QStringLiteral("&Yearly")}));
}

// No cycle at a showing: OK and the group disabled, the status pane asking
// for one; each cycle then enables OK and the group, hides the pane, puts
// the focus on the total payments, and enables the split boxes only for
// "Split Monthly". A showing after an OK starts again with no cycle.
TEST_F(IdahoReconciliationWindowTest, TheCycleRules) {
    struct Case {
        IdahoFilingCycle cycle;
        bool split;
    };
    const std::vector<Case> cases = {{IdahoFilingCycle::Monthly, false},
                                     {IdahoFilingCycle::SplitMonthly, true},
                                     {IdahoFilingCycle::Quarterly, false},
                                     {IdahoFilingCycle::Yearly, false}};
    Preset();
    auto* group = window_.findChild<QGroupBox*>(QStringLiteral("gbReconciliation"));
    ASSERT_NE(group, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cycle));
        const bool ok = Show([&] {
            EXPECT_EQ(window_.Cycle(), IdahoFilingCycle::None);
            EXPECT_FALSE(window_.OkButton().isEnabled());
            EXPECT_FALSE(group->isEnabled());
            EXPECT_TRUE(Label("RzStatusPane1").isVisible());
            EXPECT_EQ(Label("RzStatusPane1").text(), QStringLiteral("Select a Filing Cycle"));
            // A click on the disabled OK does nothing.
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
            EXPECT_TRUE(window_.isVisible());

            ChooseCycle(c.cycle);
            EXPECT_EQ(window_.Cycle(), c.cycle);
            EXPECT_TRUE(window_.OkButton().isEnabled());
            EXPECT_TRUE(group->isEnabled());
            EXPECT_FALSE(Label("RzStatusPane1").isVisible());
            EXPECT_EQ(QApplication::focusWidget(), &Box("idTotalPayments"));
            for (const char* name : {"idSplitPayments", "idCalendarYearPayments"})
                EXPECT_EQ(Box(name).isEnabled(), c.split) << name;
            for (const char* name : {"lblSplitPayments", "lblCalendarYearPayments"})
                EXPECT_EQ(Label(name).isEnabled(), c.split) << name;
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(window_.Cycle(), c.cycle);
        EXPECT_EQ(window_.RvReconciliationText()[0], efile::IdahoCycleCode(c.cycle));
    }
    EXPECT_EQ(efile::IdahoCycleCode(IdahoFilingCycle::None), ' ');
}

// Amounts typed with Enter moving on; the computed boxes follow; OK hands
// back what the RV record wants, positions 25 to 177 worked out by hand.
TEST_F(IdahoReconciliationWindowTest, TypedAmountsMakeTheRvText) {
    struct Case {
        const char* name;
        IdahoFilingCycle cycle;
        std::vector<const char*> typed; // from the total payments on, Enter after each
        const char* remaining;
        const char* totalAmountDue;
        const char* totalDue;
        const char* rv;
    };
    const std::vector<Case> cases = {
        // Split monthly: the calendar-year payments count; payments above
        // the tax give "-" at 98 and the absolute amount at 87-97.
        {"split monthly, overpaid", IdahoFilingCycle::SplitMonthly,
         {"1200", "300.5", "1100.25", "10", "0.5", "20"}, "(99.76)", "(89.26)", "(69.26)",
         "B122024"
         "00001234600" "00000100000" "00000120000" "00000030100" "00000110000"
         "00000010000-" "00000001000" "00000000100" "00000008900-"
         "0000003" "0000000" "0" "0000003" "00000002000" "00000006900-"},
        // Quarterly: the total payments count, the split fields are blank.
        {"quarterly, tax due", IdahoFilingCycle::Quarterly, {"900.5", "10", "2.49", "0"}, "99.99", "112.48",
         "112.48",
         "Q122024"
         "00001234600" "00000100000" "00000090100" "           " "           "
         "00000010000 " "00000001000" "00000000200" "00000011200 "
         "0000003" "0000000" "0" "0000003" "00000000000" "00000011200 "},
        // Nothing typed: the whole tax withheld remains due.
        {"yearly, nothing paid", IdahoFilingCycle::Yearly, {}, "1,000.49", "1,000.49", "1,000.49",
         "Y122024"
         "00001234600" "00000100000" "00000000000" "           " "           "
         "00000100000 " "00000000000" "00000000000" "00000100000 "
         "0000003" "0000000" "0" "0000003" "00000000000" "00000100000 "},
        // Payments equal to the tax less a cent and a half-dollar penalty.
        {"monthly, half up", IdahoFilingCycle::Monthly, {"1000.99", "0.5"}, "(0.50)", "0.00", "0.00",
         "M122024"
         "00001234600" "00000100000" "00000100100" "           " "           "
         "00000000100-" "00000000100" "00000000000" "00000000000 "
         "0000003" "0000000" "0" "0000003" "00000000000" "00000000000 "},
    };
    Preset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ok = Show([&] {
            ChooseCycle(c.cycle);
            for (const char* typed : c.typed) TypeAndEnter(typed);
            EXPECT_EQ(Shown("idRemainingTaxDue"), c.remaining);
            EXPECT_EQ(Shown("idTotalAmountDue"), c.totalAmountDue);
            EXPECT_EQ(Shown("idTotalDue"), c.totalDue);
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(ok);
        const std::string rv = window_.RvReconciliationText();
        EXPECT_EQ(rv.size(), static_cast<std::size_t>(efile::IdahoReconciliation::kRvTextLength));
        EXPECT_EQ(rv, c.rv);
    }
}

// Split payments typed under "Split Monthly", then "Quarterly" chosen: the
// split fields are blank in the RV and the remaining tax due rests on the
// total payments again.
TEST_F(IdahoReconciliationWindowTest, QuarterlyBlanksTheSplitFields) {
    Preset();
    const bool ok = Show([&] {
        ChooseCycle(IdahoFilingCycle::SplitMonthly);
        for (const char* typed : {"1200", "300", "600"}) TypeAndEnter(typed);
        EXPECT_EQ(Shown("idRemainingTaxDue"), "400.49");
        ChooseCycle(IdahoFilingCycle::Quarterly);
        EXPECT_EQ(Shown("idRemainingTaxDue"), "(199.51)");
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    const std::string rv = window_.RvReconciliationText();
    const auto field = [&](int position, int width) {
        return rv.substr(position - efile::IdahoReconciliation::kRvFirstPosition, width);
    };
    EXPECT_EQ(field(25, 1), "Q");
    EXPECT_EQ(field(54, 11), "00000120000");
    EXPECT_EQ(field(65, 22), std::string(22, ' '));
    EXPECT_EQ(field(87, 12), "00000020000-");
}

// A click on each "( ? )" label shows its hint in a question box captioned
// with the label's text up to the "("; the pointer over a label underlines
// it.
TEST_F(IdahoReconciliationWindowTest, TheHintLabels) {
    struct Case {
        TIDW2::Hint hint;
        const char* caption;
        std::string text;
    };
    const std::vector<Case> cases = {
        {TIDW2::Hint::PenaltyOnTaxDue, "Penalty on Tax Due ",
         "The minimum penalty is $10.  The maximum penalty is 25% of the tax due."},
        {TIDW2::Hint::InterestOnTaxDue, "Interest on Tax Due ",
         "Interest accrues on the unpaid tax from the due date, for each month until it is paid.  "
         "Multiply the tax due by the daily interest rate, and that by the number of days late.\r\r"
         "The daily interest rate is published on the State of Idaho's web site: "
         "tax.idaho.gov/taxes/income-tax/withholding"},
        {TIDW2::Hint::PenaltyForLateFiling, "Penalty for Late Filing ",
         "Late filing penalty of $2 per W-2 per month filed after March 31.\r\r"
         "The minimum penalty is $10; the maximum penalty is $2,000."},
    };
    Preset();
    for (const Case& c : cases)
        dialogs_.ExpectMessageBox(c.text, c.caption, DialogButtons::Ok, DialogIcon::Question, DialogResult::Ok);
    const bool ok = Show([&] {
        ChooseCycle(IdahoFilingCycle::Monthly);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption);
            QLabel& label = window_.HintLabel(c.hint);
            EXPECT_EQ(label.text().left(label.text().indexOf(QLatin1Char('('))),
                      platform::ui::ToQString(c.caption));
            EXPECT_FALSE(label.font().underline());
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(&label, &enter);
            EXPECT_TRUE(label.font().underline());
            QTest::mouseClick(&label, Qt::LeftButton);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&label, &leave);
            EXPECT_FALSE(label.font().underline());
            EXPECT_TRUE(window_.isVisible());
        }
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
}

// Every way out, with the tray message put at the showing and cleared on
// leaving; the amounts typed last time never carry over.
TEST_F(IdahoReconciliationWindowTest, OkAndTheWaysToCancel) {
    struct Case {
        const char* how;
        std::function<void(TIDW2&)> leave;
        bool result;
    };
    const std::vector<Case> cases = {
        {"OK", [](TIDW2& w) { QTest::mouseClick(&w.OkButton(), Qt::LeftButton); }, true},
        {"Cancel", [](TIDW2& w) { QTest::mouseClick(&w.CancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](TIDW2&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
        {"close box", [](TIDW2& w) { w.close(); }, false},
    };
    Preset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mainWindow_.ClearCalls();
        const bool result = Show([&] {
            for (const char* name : {"idTotalPayments", "idSplitPayments", "idCalendarYearPayments",
                                     "idPenaltyOnTaxDue", "idInterestOnTaxDue", "idPenaltyForLateFiling"})
                EXPECT_EQ(Shown(name), "") << name;
            EXPECT_EQ(Shown("idTotalDue"), "1,000.49");
            EXPECT_EQ(mainWindow_.Calls(), std::vector<std::string>{kTrayShown});
            ChooseCycle(IdahoFilingCycle::Yearly);
            TypeAndEnter("100");
            EXPECT_EQ(Shown("idTotalDue"), "900.49");
            c.leave(window_);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{kTrayShown, kTrayCleared}));
        EXPECT_EQ(window_.TotalPayments(), Dollars(10000));
    }
}

// The window's pictures before and after a cycle is chosen.
TEST_F(IdahoReconciliationWindowTest, LooksRight) {
    Preset();
    Show([&] {
        shell::testing::ExpectWindowLooksRight(window_, "IdahoReconciliationNoCycle");
        ChooseCycle(IdahoFilingCycle::SplitMonthly);
        for (const char* typed : {"1200", "300.5", "1100.25", "10", "0.5", "20"}) TypeAndEnter(typed);
        shell::testing::ExpectWindowLooksRight(window_, "IdahoReconciliationSplitMonthly");
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
}

} // namespace
} // namespace formkit::idaho_reconciliation_window_test

// Tests of the Maryland MW508 reconciliation window, driven as a person
// does while the wage-file writer shows it modally: the passed values in
// their boxes and what each showing resets, the amount due or overpayment
// from typed amounts with the credit never above the overpayment, the
// refusal of a NAICS code that is not numeric, the lookup page, OK and the
// ways to cancel with the tray message, the window's picture with an
// overpayment; and the client's new NAICS code stored with bound values.
#include "forms/state_reconciliation/maryland_reconciliation_window.h"

#include "datamodel/client_naics_code.h"
#include "formkit/window/numeric_edit.h"
#include "platform/base/currency.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/datamodel/shared_tables_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::mw508_test {
namespace {

using platform::Currency;

const std::string kTrayShown = "ShowTrayMessage(Maryland State Reporting|Maryland Form MW508 Annual Reconciliation)";
const std::string kTrayCleared = "ShowTrayMessage(|)";

Currency Cents(int64_t cents) { return Currency::FromCents(cents); }

class MarylandWindowTest : public ::testing::Test {
protected:
    MarylandWindowTest() {
        services_.clock.SetTime({2025, 1, 1, 20, 9, 30, 0, 0});
    }
    void TearDown() override { EXPECT_NO_THROW(services_.dialogs.Verify()); }

    // The box named `name`; the test stops when there is none.
    QLineEdit& Box(const char* name) {
        auto* box = window_.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (box == nullptr) throw std::runtime_error(std::string("no box ") + name);
        return *box;
    }
    std::string Shown(const char* name) { return platform::ui::FromQString(Box(name).text()); }

    // The writer's presets of one Maryland file.
    void Preset() {
        window_.SetYear("2024");
        window_.SetEIN("521234567");
        window_.SetCentralRegNumber("12345678");
        window_.SetNAICSCode("541211");
        window_.SetW2Count(1234);
        window_.SetGrossPayroll(Cents(123456789));
        window_.SetStateLocalWithholding(Cents(100000));
        window_.SetRepresentativeName("Pat Example");
        window_.SetRepresentativeTelephone("4105551212");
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

    // Types `text` into the box `name` in place of what it holds and
    // presses Enter.
    void TypeInto(const char* name, const char* text) {
        QLineEdit& box = Box(name);
        box.setFocus(Qt::TabFocusReason);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, QString::fromLatin1(text));
        QTest::keyClick(&box, Qt::Key_Return);
    }

    shell::testing::TestServices services_;
    datamodel::RecordingMainWindow mainWindow_;
    Tmw508 window_{mainWindow_, services_.Services()};
};

TEST_F(MarylandWindowTest, ShowsThePassedValuesAndStartsEachShowingAfresh) {
    Preset();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Maryland MW508 Reconciliation"));
    EXPECT_EQ(window_.objectName(), QStringLiteral("mw508"));
    const std::map<std::string, std::string> shown = {
        {"mw508Year", "2024"},       {"mw508EIN", "521234567"},       {"mw508CentralReg", "12345678"},
        {"mw508NAICSCode", "541211"}, {"mw5081", "1,234"},             {"mw508GrossPayroll", "1,234,567.89"},
        {"mw5083", "1,000.00"},       {"mw508RepName", "Pat Example"}, {"mw508RepTelephone", "4105551212"}};
    for (const auto& [name, text] : shown) EXPECT_EQ(Shown(name.c_str()), text) << name;
    for (const char* name : {"mw5081", "mw508GrossPayroll", "mw5083", "mw5084", "mw5085", "mw5087"}) {
        EXPECT_TRUE(Box(name).isReadOnly()) << name;
        EXPECT_EQ(Box(name).focusPolicy(), Qt::NoFocus) << name;
    }
    std::vector<std::string> groups;
    for (const QGroupBox* group : window_.findChildren<QGroupBox*>())
        groups.push_back(platform::ui::FromQString(group->title()));
    EXPECT_EQ(groups, (std::vector<std::string>{" Reconciliation ", " Overpayment  ", " Representative ", " Report "}));
    EXPECT_EQ(window_.CancelMessage(),
              "Maryland reporting has been canceled at operator's request!\r\n"
              "Do NOT submit file %s to Maryland's Dept. of Revenue");

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        EXPECT_TRUE(Show([&] {
            // Nothing typed last time is left; the report is dated today.
            EXPECT_EQ(QApplication::focusWidget(), &Box("mw5082"));
            for (const char* name : {"mw5082", "mw5083A", "mw5083B", "mw5085"}) EXPECT_EQ(Shown(name), "0.00") << name;
            EXPECT_EQ(Shown("mw5084"), "1,000.00");
            EXPECT_EQ(Shown("mw508RepTitle"), "");
            auto* date = window_.findChild<QDateEdit*>(QStringLiteral("mw508ReportDate"));
            ASSERT_NE(date, nullptr);
            EXPECT_EQ(date->date(), QDate(2025, 1, 20));
            EXPECT_EQ(date->maximumDate(), QDate(2026, 1, 20));
            EXPECT_TRUE(window_.findChild<QRadioButton*>(QStringLiteral("mw508ReportCompleteYes"))->isChecked());
            TypeInto("mw5082", "900");
            TypeInto("mw5083A", "1500");
            TypeInto("mw508RepTitle", "Payroll Mgr");
            window_.findChild<QRadioButton*>(QStringLiteral("mw508ReportCompleteNo"))->click();
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
        }));
        EXPECT_EQ(window_.MW506Total(), Cents(90000));
        EXPECT_EQ(window_.TaxPaid(), Cents(150000));
        EXPECT_EQ(window_.RepresentativeTitle(), "Payroll Mgr");
        EXPECT_FALSE(window_.ReportComplete());
        EXPECT_EQ(window_.ReportDate(), "20250120");
    }
    // The presets come back as they were set.
    EXPECT_EQ(window_.Year(), "2024");
    EXPECT_EQ(window_.EIN(), "521234567");
    EXPECT_EQ(window_.CentralRegNumber(), "12345678");
    EXPECT_EQ(window_.W2Count(), 1234);
    EXPECT_EQ(window_.GrossPayroll(), Cents(123456789));
    EXPECT_EQ(window_.StateLocalWithholding(), Cents(100000));
    EXPECT_EQ(window_.RepresentativeName(), "Pat Example");
    EXPECT_EQ(window_.RepresentativeTelephone(), "4105551212");
}

// Withholding less tax paid less credit: an amount due, or an overpayment
// split into the credit (typed, never above the overpayment) and the
// refund.
TEST_F(MarylandWindowTest, AmountDueOrOverpaymentCreditAndRefund) {
    struct Case {
        const char* what;
        int64_t withholding;
        const char* paid;
        const char* exempt;
        const char* credit; // typed only when the credit box is open
        const char* amountDue;
        const char* overpayment;
        const char* creditShown;
        const char* refund;
        int64_t creditCents;
        int64_t refundCents;
    };
    const std::vector<Case> cases = {
        {"amount due", 100000, "400", "100", nullptr, "500.00", "0.00", "0.00", "0.00", 0, 0},
        {"paid exactly", 100000, "1000", "", nullptr, "0.00", "0.00", "0.00", "0.00", 0, 0},
        {"overpaid, part credited", 100000, "1200", "50", "100", "0.00", "250.00", "100.00", "150.00", 10000, 15000},
        {"credit above the overpayment refused", 100000, "1250", "", "300", "0.00", "250.00", "30.00", "220.00", 3000,
         22000},
        {"all credited", 100000, "1250", "", "250", "0.00", "250.00", "250.00", "0.00", 25000, 0},
        {"credit alone overpays", 0, "", "10.5", "", "0.00", "10.50", "", "10.50", 0, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preset();
        window_.SetStateLocalWithholding(Cents(c.withholding));
        EXPECT_TRUE(Show([&] {
            TypeInto("mw5083A", c.paid);
            TypeInto("mw5083B", c.exempt);
            const bool open = c.credit != nullptr;
            EXPECT_EQ(Box("mw5086").isEnabled(), open);
            EXPECT_EQ(Box("mw5087").isEnabled(), open);
            if (open) TypeInto("mw5086", c.credit);
            EXPECT_EQ(Shown("mw5084"), c.amountDue);
            EXPECT_EQ(Shown("mw5085"), c.overpayment);
            if (open) {
                EXPECT_EQ(Shown("mw5086"), c.creditShown);
            }
            EXPECT_EQ(Shown("mw5087"), c.refund);
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
        }));
        EXPECT_EQ(window_.AmountDue(), NumericEdit::ParseShownText(c.amountDue));
        EXPECT_EQ(window_.Overpayment(), NumericEdit::ParseShownText(c.overpayment));
        EXPECT_EQ(window_.CreditAmount(), Cents(c.creditCents));
        EXPECT_EQ(window_.RefundAmount(), Cents(c.refundCents));
    }
}

// A credit typed against a larger overpayment shrinks with it when a key
// lowers the overpayment; an amount due empties the credit and the refund.
TEST_F(MarylandWindowTest, TheCreditFollowsALaterOverpayment) {
    Preset();
    EXPECT_TRUE(Show([&] {
        TypeInto("mw5083A", "1500");
        TypeInto("mw5083B", "300");
        EXPECT_EQ(Shown("mw5085"), "800.00");
        TypeInto("mw5086", "700");
        EXPECT_EQ(Shown("mw5087"), "100.00");
        QLineEdit& exempt = Box("mw5083B");
        exempt.setFocus(Qt::TabFocusReason);
        exempt.end(false);
        // "300.00" as shown once left: four keys make it "30".
        for (int key = 0; key < 4; ++key) QTest::keyClick(&exempt, Qt::Key_Backspace);
        EXPECT_EQ(Shown("mw5083B"), "30");
        EXPECT_EQ(Shown("mw5085"), "530.00");
        EXPECT_EQ(Shown("mw5086"), "530.00");
        EXPECT_EQ(Shown("mw5087"), "0.00");
        TypeInto("mw5083A", "900");
        EXPECT_EQ(Shown("mw5084"), "70.00");
        EXPECT_EQ(Shown("mw5086"), "0.00");
        EXPECT_EQ(Shown("mw5087"), "0.00");
        EXPECT_FALSE(Box("mw5086").isEnabled());
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(window_.CreditAmount(), Currency());
    EXPECT_EQ(window_.RefundAmount(), Currency());
    EXPECT_EQ(window_.AmountDue(), Cents(7000));
}

// OK with a code that is not all digits says so and keeps the window open
// with the focus on the code; a numeric code closes it and is handed back.
TEST_F(MarylandWindowTest, OkRefusesANaicsCodeThatIsNotNumeric) {
    Preset();
    const std::vector<const char*> refused = {"", "54A211", "54-211", "5412.1", "  "};
    EXPECT_TRUE(Show([&] {
        for (const char* code : refused) {
            SCOPED_TRACE(code);
            Box("mw508NAICSCode").setText(QString::fromLatin1(code));
            services_.dialogs.ExpectMessageBox("Maryland requires a numeric NAICS Code", "",
                                               platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::None,
                                               platform::ui::DialogResult::Ok);
            QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
            EXPECT_TRUE(window_.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), &Box("mw508NAICSCode"));
            EXPECT_EQ(window_.NAICSCode(), "541211");
        }
        Box("mw508NAICSCode").setText(QStringLiteral("722511"));
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(window_.NAICSCode(), "722511");
}

TEST_F(MarylandWindowTest, LookupOpensTheNaicsPage) {
    Preset();
    EXPECT_FALSE(Show([&] {
        QTest::mouseClick(&window_.LookupButton(), Qt::LeftButton);
        QTest::mouseClick(&window_.CancelButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(services_.launcher.Requests(), std::vector<std::string>{"OpenUrl(https://www.census.gov/naics/)"});
}

// Every way out: the result, and the tray message put at the showing and
// cleared on leaving.
TEST_F(MarylandWindowTest, OkAndTheWaysToCancel) {
    struct Case {
        const char* how;
        std::function<void(Tmw508&)> leave;
        bool result;
    };
    const std::vector<Case> cases = {
        {"OK", [](Tmw508& w) { QTest::mouseClick(&w.OkButton(), Qt::LeftButton); }, true},
        {"Cancel", [](Tmw508& w) { QTest::mouseClick(&w.CancelButton(), Qt::LeftButton); }, false},
        {"Escape", [](Tmw508&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
        {"close box", [](Tmw508& w) { w.close(); }, false},
    };
    Preset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mainWindow_.ClearCalls();
        const bool result = Show([&] {
            EXPECT_EQ(mainWindow_.Calls(), std::vector<std::string>{kTrayShown});
            c.leave(window_);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{kTrayShown, kTrayCleared}));
    }
}

TEST_F(MarylandWindowTest, LooksRightWithAnOverpayment) {
    Preset();
    Show([&] {
        TypeInto("mw5082", "1000");
        TypeInto("mw5083A", "1200");
        TypeInto("mw5083B", "50");
        TypeInto("mw5086", "100");
        EXPECT_EQ(Shown("mw5085"), "250.00");
        EXPECT_EQ(Shown("mw5087"), "150.00");
        shell::testing::ExpectWindowLooksRight(window_, "MarylandReconciliation");
        QTest::mouseClick(&window_.OkButton(), Qt::LeftButton);
    });
}

// The client's NAICS code, changed through the reconciliation, is stored
// with the code and the client id bound: quotes in either cannot reach
// another client's row.
class ClientNaicsCodeTest : public datamodel::testing::SharedTablesTest {
protected:
    void SetUp() override {
        SharedTablesTest::SetUp();
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        AddRow(clients, {{"Id", "C1"}, {"NAICSCode", "111110"}});
        AddRow(clients, {{"Id", "C2"}, {"NAICSCode", "222220"}});
        clients.Close();
    }
    std::map<std::string, std::string> Codes() {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        std::map<std::string, std::string> codes;
        for (clients.First(); !clients.Eof(); clients.Next())
            codes[clients.FieldByName("Id").AsString()] = clients.FieldByName("NAICSCode").AsString();
        clients.Close();
        return codes;
    }
};

TEST_F(ClientNaicsCodeTest, StoresTheCodeOfOneClientWithBoundValues) {
    struct Case {
        const char* id;
        const char* code;
        std::map<std::string, std::string> after;
    };
    const std::vector<Case> cases = {
        {"C1", "541211", {{"C1", "541211"}, {"C2", "222220"}}},
        {"C2", "1\"2'3", {{"C1", "541211"}, {"C2", "1\"2'3"}}},
        // An id that would widen a statement made of text matches no one.
        {"C1\" OR \"\"=\"", "999999", {{"C1", "541211"}, {"C2", "1\"2'3"}}},
        {"C1' OR ''='", "999999", {{"C1", "541211"}, {"C2", "1\"2'3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        datamodel::StoreClientNaicsCode(*dm_, c.id, c.code);
        EXPECT_EQ(Codes(), c.after);
        EXPECT_TRUE(dm_->ZODWorkQuery().SQL().empty());
    }
}

} // namespace
} // namespace formkit::mw508_test

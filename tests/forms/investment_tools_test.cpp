// The Tools menu of the 1099-B, 1099-DIV, 1099-INT and 1099-OID windows
// chosen as a person does: Filtering on the 1099-DIV window with two
// conditions voiding only the returns that meet both, and Assign Account
// Numbers giving every return of each window an unused account of its
// name's first letter and nine digits.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/filter_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/support/qt_modal_answer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace investment_tools_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Drives two Tools menu commands from the menu item through to the stored records and checks the
// data set afterwards. Each test opens a window by form number, adds returns, registers the
// answers to the dialogs it expects and only then triggers the item through Choose, because the
// command asks its questions while Choose is still running. Message boxes are scripted through
// dialogs_ and checked with Verify, while the filter dialog is a real modal widget operated by a
// callback.
constexpr int kFormDiv = 2;
constexpr int kFormInt = 3;
constexpr int kFormOid = 5;
constexpr int kFormB = 8;

class InvestmentToolsTest : public TaxChildTest {
protected:
    // Opens the Tools menu and chooses `name`, as a person does.
    static void Choose(TTaxChild& form, std::string_view name) {
        QMenu& tools = *form.Menus().Tools;
        // Showing the menu emits aboutToShow, so an enabled state refreshed there is current
        // before isEnabled is read below.
        tools.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        tools.hide();
        for (QAction* action : tools.actions()) {
            if (action->objectName() != platform::ui::ToQString(name)) continue;
            // Triggering a disabled action does nothing, so this check makes that case fail here
            // by name. A failed ASSERT leaves only this helper, and the calling test carries on.
            ASSERT_TRUE(action->isEnabled()) << name;
            action->trigger();
            QCoreApplication::processEvents();
            return;
        }
        FAIL() << "no item " << name;
    }
    // Must run before Choose, so that the Yes is already waiting when the command asks.
    void ExpectProceed(const std::string& notice) {
        dialogs_.ExpectMessageBox(notice + "\r\n\r\nOkay to proceed?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
    }
    // The returns' names with the value of `field` each holds, in the
    // window's order.
    static std::vector<std::pair<std::string, std::string>> Column(TTaxChild& form, std::string_view field) {
        // Pairs in a vector keep returns with equal names or values apart. The walk starts from
        // First wherever the cursor stood and leaves it past the last return.
        std::vector<std::pair<std::string, std::string>> values;
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            values.emplace_back(returns.FieldByName("Name1").AsString(), returns.FieldByName(field).AsString());
        return values;
    }
};

// In the filter dialog: `field` chosen, the operator button pressed, the
// amount typed and the condition accepted.
void AddCondition(TfmFilterDialog& dialog, const char* field, const char* operatorButton, const char* amount) {
    auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lbFields"));
    ASSERT_NE(fields, nullptr);
    const auto found = fields->findItems(QString::fromLatin1(field), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << field;
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself. The size check above makes front() valid.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, fields->visualItemRect(found.front()).center());
    QTest::mouseClick(dialog.findChild<QToolButton*>(QString::fromLatin1(operatorButton)), Qt::LeftButton);
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("edValue"));
    value->setFocus();
    // Selecting all first makes the typed amount replace the box's text; otherwise a 0 typed after
    // a remaining 10 would read 100.
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(value, QString::fromLatin1(amount));
    QTest::mouseClick(dialog.findChild<QToolButton*>(QStringLiteral("sbAccept")), Qt::LeftButton);
}

TEST_F(InvestmentToolsTest, FilteringTheDividendWindowVoidsOnlyTheReturnsMeetingBothConditions) {
    Start();
    TTaxChild* form = Open(kFormDiv);
    ASSERT_NE(form, nullptr);
    // Tested against Ordinary < 10 and Federal = 0: BOTH passes with 9.99 and 0, WITHHELD fails on
    // Federal alone, LARGE fails because 10 is not below 10, NEITHER fails on both, and ZERO
    // passes with 0 and 0.
    const struct {
        const char* name;
        const char* ordinary;
        const char* federal;
    } returns[] = {
        {"BOTH", "9.99", "0"}, {"WITHHELD", "5", "1"}, {"LARGE", "10", "0"}, {"NEITHER", "50", "2"}, {"ZERO", "0", "0"},
    };
    for (const auto& r : returns) {
        AddReturn(*form, r.name);
        platform::TDataSet& data = form->GetDataSet();
        // Edit acts on the current record, so this relies on AddReturn leaving the new return
        // current.
        data.Edit();
        data.FieldByName("Ordinary").SetAsString(r.ordinary);
        data.FieldByName("Federal").SetAsString(r.federal);
        data.Post();
    }
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmFilterDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "the filter dialog was expected";
        AddCondition(*dialog, "Ordinary", "sbLT", "10");
        AddCondition(*dialog, "Federal", "sbEQ", "0");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
    });
    ExpectProceed("Filtered records will be marked VOID!");
    Choose(*form, "muMainToolsFilterRecords");
    std::set<std::string> voided;
    platform::TDataSet& data = form->GetDataSet();
    for (data.First(); !data.Eof(); data.Next())
        if (data.FieldByName("Void").AsBoolean()) voided.insert(data.FieldByName("Name1").AsString());
    // Comparing whole sets catches a return voided wrongly as well as one missed.
    EXPECT_EQ(voided, (std::set<std::string>{"BOTH", "ZERO"}));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(InvestmentToolsTest, AssignAccountNumbersGivesEachReturnAnUnusedAccountOfItsInitial) {
    Start();
    // regex_match must cover the whole string, so an empty or longer account fails.
    const std::regex account("S[0-9]{9}");
    for (const int formType : {kFormB, kFormDiv, kFormInt, kFormOid}) {
        TTaxChild* form = Open(formType);
        ASSERT_NE(form, nullptr) << formType;
        SCOPED_TRACE(std::string(form->Description().className));
        // All four names share an initial, so only the nine digits can tell their accounts apart.
        for (const char* name : {"SMITH", "SAWYER", "STONE", "SNOW"}) AddReturn(*form, name);
        ExpectProceed("A unique 10 character account number will be assigned to each recipient \r\nfor whom an "
                      "account number has not already been assigned.");
        dialogs_.ExpectMessageBox("Account assignment complete.", "Information", DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        Choose(*form, "muMainToolsAssign");
        std::set<std::string> accounts;
        for (const auto& [name, number] : Column(*form, "Account")) {
            EXPECT_TRUE(std::regex_match(number, account)) << name << " " << number;
            accounts.insert(number);
        }
        // The set drops duplicates: two returns sharing a number would leave three entries.
        EXPECT_EQ(accounts.size(), 4u);
        EXPECT_NO_THROW(dialogs_.Verify());
        window_->MdiArea().closeAllSubWindows();
        // processEvents does not reliably carry out deferred deletes, so they are sent explicitly
        // to destroy closed windows before the next one opens. The form pointer must not be used
        // after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace investment_tools_test
} // namespace formkit::testing

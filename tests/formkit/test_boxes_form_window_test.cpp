// The further box vocabulary and the rule rows in the form window, on the
// second test form of tests/support, driven as a person does: the date box
// refuses a date after its latest one and takes a day from its picker, the
// number boxes take what is typed, the client-column box shows the
// client's contact and the CFSP box shows only for a CFSP client, the
// computed box follows its columns, checking one box of an exclusive pair
// clears the other, the second address block follows the Foreign flag,
// the post refuses a missing date and a detail above its total with the
// rows' messages, the date typed last starts the next new return, and
// Verify reports the same rows for stored returns.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/tax_panel_editors.h"
#include "platform/ui/dialogs.h"
#include "shell/warning_log_window.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/test_form_description.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class TestBoxesFormTest : public TaxChildTest {
protected:
    // The test boxes form of client ACME, whose contact is "PAT LEE" and
    // whose CFSP flag is `cfsp`.
    TTaxChild& OpenBoxes(bool cfsp) {
        Start();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("Contact").SetAsString("PAT LEE");
        client.FieldByName("CFSP").SetAsBoolean(cfsp);
        client.Post();
        TTaxChild* form = Open(qytest::kTestBoxesFormType);
        if (form == nullptr) throw std::logic_error("no test boxes window");
        return *form;
    }

    void Click(std::string_view button) { QTest::mouseClick(&Button(button), Qt::LeftButton); }

    // Types `text` into the edit of `field` in place of what it holds and
    // leaves it with Tab.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        QWidget* editor = form.EditorOf(field);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A state: its code typed, Tab writes it.
            combo->setFocus();
            QTest::keyClicks(combo, platform::ui::ToQString(text));
            QTest::keyClick(combo, Qt::Key_Tab);
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, platform::ui::ToQString(text));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    static void ClickCheck(TTaxChild& form, std::string_view field) {
        auto* check = qobject_cast<QCheckBox*>(form.EditorOf(field));
        ASSERT_NE(check, nullptr) << field;
        QTest::mouseClick(check, Qt::LeftButton);
    }
    // A borrower whom the 1099 rows let through.
    static void TypeBorrower(TTaxChild& form, std::string_view tin) {
        Type(form, "TIN", tin);
        Type(form, "Name1", "JANE DOE");
        Type(form, "Street", "1 MAIN ST");
        Type(form, "City", "SACRAMENTO");
        Type(form, "Zip", "95814");
        // The state's look-up list is not this test's concern.
        form.GetDataSet().FieldByName("State").SetAsString("CA");
    }
    void ExpectError(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    void Save() {
        Click("sbOK");
        QApplication::processEvents();
    }
};

TEST_F(TestBoxesFormTest, EachBoxKindTakesWhatIsTypedAndThePostRunsTheRows) {
    TTaxChild& form = OpenBoxes(false);
    platform::TDataSet& returns = form.GetDataSet();
    // The client-column box shows the client's contact; the CFSP box is
    // hidden for a client outside the combined program.
    auto* contact = form.findChild<QLabel*>(QStringLiteral("lbClientContact"));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->text(), QStringLiteral("PAT LEE"));
    EXPECT_FALSE(form.EditorOf("MntPaidPct")->parentWidget()->isVisible());

    Click("sbNewRecipient");
    ASSERT_EQ(returns.State(), platform::dsInsert);
    TypeBorrower(form, "412345678");
    EXPECT_EQ(returns.FieldByName("State").AsString(), "CA");

    // A date after December 31 of the year after the tax year is refused.
    ExpectError("Date 01/01/2026 exceeds maximum 12/31/2025");
    Type(form, "Origination", "01/01/2026");
    EXPECT_TRUE(returns.FieldByName("Origination").IsNull());
    // The picker offers days up to that date; the day picked is written.
    auto* date = dynamic_cast<TBoxDateEdit*>(form.EditorOf("Origination"));
    ASSERT_NE(date, nullptr);
    QAction* pick = date->findChild<QAction*>(QStringLiteral("pickDate"));
    ASSERT_NE(pick, nullptr);
    pick->trigger();
    QCalendarWidget* calendar = date->Picker();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->maximumDate(), QDate(2025, 12, 31));
    EXPECT_EQ(calendar->minimumDate(), QDate(2023, 1, 1));
    calendar->setSelectedDate(QDate(2024, 3, 15));
    QTest::keyClick(calendar->focusWidget() != nullptr ? calendar->focusWidget() : calendar, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(date->text(), QStringLiteral("03/15/2024"));

    // The number boxes.
    Type(form, "NumProperties", "3");
    EXPECT_EQ(returns.FieldByName("NumProperties").AsInteger(), 3);
    ExpectError("Value must be between 2019 and 2025");
    Type(form, "TotalShares", "2030");
    Type(form, "TotalShares", "2024");
    EXPECT_EQ(returns.FieldByName("TotalShares").AsInteger(), 2024);

    // The computed box follows its columns.
    Type(form, "Desc1", "LOT 7");
    Type(form, "Account", "A-1");
    auto* description = qobject_cast<QLabel*>(form.EditorOf("Description"));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->text(), QStringLiteral("LOT 7 A-1"));

    // An exclusive pair: checking one clears the other.
    ClickCheck(form, "PropertyIndicator");
    EXPECT_TRUE(returns.FieldByName("PropertyIndicator").AsBoolean());
    ClickCheck(form, "Foreign");
    EXPECT_TRUE(returns.FieldByName("Foreign").AsBoolean());
    EXPECT_FALSE(returns.FieldByName("PropertyIndicator").AsBoolean());
    // The second address block follows the Foreign flag: its city edit
    // takes the foreign line, its state and ZIP boxes give way.
    auto* lenderCity = dynamic_cast<platform::ui::TDBEdit*>(form.EditorOf("PropertyAddress3"));
    ASSERT_NE(lenderCity, nullptr);
    EXPECT_EQ(lenderCity->DataField(), "Desc2");
    EXPECT_FALSE(form.EditorOf("PropertyAddress4")->parentWidget()->isVisible());
    ClickCheck(form, "PropertyIndicator");
    EXPECT_FALSE(returns.FieldByName("Foreign").AsBoolean());
    EXPECT_EQ(lenderCity->DataField(), "PropertyAddress3");
    EXPECT_TRUE(form.EditorOf("PropertyAddress4")->parentWidget()->isVisible());

    // The detail above its total is refused with the row's message, and
    // its box takes the focus.
    Type(form, "Interest", "100.00");
    Type(form, "Refund", "100.01");
    ExpectError(std::string(qytest::kTestRefundAboveInterest) + ".");
    Save();
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(form.focusWidget(), form.EditorOf("Refund"));
    Type(form, "Refund", "100.00");
    Save();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    shell::testing::ExpectWindowLooksRight(*window_, "TestBoxesForm");

    // The date posted last starts the next new return; without it the
    // post is refused and the date box takes the focus.
    Click("sbNewRecipient");
    EXPECT_EQ(date->text(), QStringLiteral("03/15/2024"));
    TypeBorrower(form, "512345679");
    Type(form, "Origination", "");
    ExpectError(std::string(qytest::kTestDateRequired) + ".");
    Save();
    EXPECT_EQ(returns.State(), platform::dsInsert);
    EXPECT_EQ(form.focusWidget(), form.EditorOf("Origination"));
}

TEST_F(TestBoxesFormTest, TheCfspBoxShowsForACfspClientAndTakesAFloatingValue) {
    TTaxChild& form = OpenBoxes(true);
    QWidget* share = form.EditorOf("MntPaidPct");
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->parentWidget()->isVisible());
    Click("sbNewRecipient");
    Type(form, "MntPaidPct", "12.5");
    EXPECT_DOUBLE_EQ(form.GetDataSet().FieldByName("MntPaidPct").AsFloat(), 12.5);
    shell::testing::ExpectWindowLooksRight(*window_, "TestBoxesFormCfsp");
}

TEST_F(TestBoxesFormTest, VerifyReportsTheRowsOfStoredReturns) {
    TTaxChild& form = OpenBoxes(false);
    InsertStoredReturns("T003ACME", kClient,
                        {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
                          {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Origination", "03/15/2024"},
                          {"Interest", "10.00"}, {"Refund", "10.00"}},
                         {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"Street", "2 MAIN ST"},
                          {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"Interest", "10.00"},
                          {"Refund", "12.00"}}});
    form.ReturnTable().Refresh();
    dialogs_.ExpectMessageBox("You are requesting to verify file\r\n\r\n1098 - ACME\r\n\r\nOkay to proceed?",
                              "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    form.VerifyCommand();
    std::vector<std::string> lines = form.ErrorLog().Lines();
    std::vector<std::string> returnLines;
    for (const std::string& line : lines)
        if (line.rfind("ID # ", 0) == 0) returnLines.push_back(line);
    EXPECT_EQ(returnLines, (std::vector<std::string>{"ID # 2: " + std::string(qytest::kTestDateRequired),
                                                    "ID # 2: " + std::string(qytest::kTestRefundAboveInterest)}));
}

} // namespace
} // namespace formkit::testing

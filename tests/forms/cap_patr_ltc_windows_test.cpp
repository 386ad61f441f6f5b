// The 1099-CAP, 1099-PATR and 1099-LTC windows driven as a person does,
// every prompt scripted: a 1099-LTC return refused until the insured's TIN,
// name, street and state are typed, then saved; Foreign switched on and off
// by F6 in either city box (the insured's city box writing the foreign line
// with its state and ZIP code hidden); the pairs of check boxes excluding
// each other; a 1099-CAP return without its date refused with the focus on
// box 1 and its box 3 taking eight digits at most; a 1099-PATR return saved
// with box 12 at 0 losing its type. Pictures of each window are kept.
#include "formkit/tax_panel.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/box_typing.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kFormPatr = 6;
constexpr int kFormCap = 10;
constexpr int kFormLtc = 15;

class CapPatrLtcWindowsTest : public TaxChildTest {
protected:
    TTaxChild& Choose(int formType) {
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("the window did not open");
        QApplication::processEvents();
        return *form;
    }
    void Click(std::string_view button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    // OK pressed on a return the post refuses with `message`; the return
    // stays new and `focus` has the focus.
    void ExpectRefusal(TTaxChild& form, std::string_view message, std::string_view focus) {
        dialogs_.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        Click("sbOK");
        EXPECT_EQ(form.GetDataSet().State(), platform::dsInsert) << message;
        EXPECT_EQ(form.focusWidget(), form.EditorOf(focus)) << message << " focus on " << focus;
        EXPECT_EQ(form.GetDataSet().RecordCount(), 0) << message;
        EXPECT_NO_THROW(dialogs_.Verify());
    }
    // A new return with the payee of a complete domestic return.
    void NewPayee(TTaxChild& form) {
        Click("sbNewRecipient");
        TypeIntoBox(form, "TIN", "412345678");
        TypeIntoBox(form, "Name1", "JANE DOE");
        TypeIntoBox(form, "Street", "1 MAIN ST");
        TypeIntoBox(form, "City", "ALBANY");
        TypeIntoBox(form, "State", "NY");
        TypeIntoBox(form, "Zip", "12207");
    }
    static TTaxPanel& PanelOf(TTaxChild& form, std::string_view field) {
        for (QWidget* widget = form.EditorOf(field); widget != nullptr; widget = widget->parentWidget())
            if (auto* panel = dynamic_cast<TTaxPanel*>(widget)) return *panel;
        throw std::logic_error("no box " + std::string(field));
    }
    static std::string BoundField(TTaxChild& form, std::string_view field) {
        auto* edit = dynamic_cast<platform::ui::TDBEdit*>(form.EditorOf(field));
        if (edit == nullptr) throw std::logic_error("no edit " + std::string(field));
        return edit->DataField();
    }
    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
};

TEST_F(CapPatrLtcWindowsTest, ALongTermCareReturnNeedsTheInsuredAndSwitchesBothAddressesAbroad) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormLtc);
    EXPECT_EQ(PanelOf(form, "TIN").Caption(), "POLICYHOLDER'S  TIN");
    NewPayee(form);
    TypeIntoBox(form, "Box1", "1200.00");
    const auto NeedsInput = [](const char* label) { return "Field \"" + std::string(label) + "\" requires input."; };
    ExpectRefusal(form, NeedsInput("Insured's Social Security"), "InsTIN");
    TypeIntoBox(form, "InsTIN", "412345678");
    ExpectRefusal(form, NeedsInput("Insured's Name Line 1"), "InsName1");
    TypeIntoBox(form, "InsName1", "JOHN DOE");
    ExpectRefusal(form, NeedsInput("Insured's Street Address"), "InsStreet");
    TypeIntoBox(form, "InsStreet", "2 ELM ST");
    TypeIntoBox(form, "InsCity", "TROY");
    ExpectRefusal(form, NeedsInput("Insured's State"), "InsState");
    TypeIntoBox(form, "InsState", "NY");
    TypeIntoBox(form, "InsZip", "121800001");

    // The pairs of check boxes: checking one clears its partner.
    for (const auto& [first, second] : {std::pair{"PerDiem", "Reimbursed"}, std::pair{"Chronic", "Terminal"}}) {
        SCOPED_TRACE(first);
        auto* one = qobject_cast<QCheckBox*>(form.EditorOf(first));
        auto* other = qobject_cast<QCheckBox*>(form.EditorOf(second));
        ASSERT_NE(one, nullptr);
        ASSERT_NE(other, nullptr);
        QTest::mouseClick(one, Qt::LeftButton);
        QTest::mouseClick(other, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(form.GetDataSet().FieldByName(first).AsBoolean());
        EXPECT_TRUE(form.GetDataSet().FieldByName(second).AsBoolean());
    }
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099ltc_domestic");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "InsTIN"), "412345678");
    EXPECT_EQ(Text(form, "TypeOfPayment"), "2");
    EXPECT_EQ(Text(form, "TypeOfIllness"), "2");
    EXPECT_EQ(Text(form, "InsuredSSN"), "412-34-5678");

    // F6 in the insured's city box: the return goes abroad, the box writes
    // the foreign line as wide as the street box, state and ZIP hidden.
    QWidget* insuredCity = form.EditorOf("InsCity");
    insuredCity->setFocus();
    QTest::keyClick(insuredCity, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_TRUE(form.GetDataSet().FieldByName("Foreign").AsBoolean());
    EXPECT_EQ(BoundField(form, "InsCity"), "InsStreet3");
    EXPECT_EQ(BoundField(form, "City"), "Street3");
    EXPECT_FALSE(form.EditorOf("InsState")->isVisible());
    EXPECT_FALSE(form.EditorOf("InsZip")->isVisible());
    EXPECT_EQ(PanelOf(form, "InsCity").width(), PanelOf(form, "InsStreet").width());
    EXPECT_NE(PanelOf(form, "InsCity").Caption(), "INSURED'S City");
    TypeIntoBox(form, "InsCity", "LONDON SW1A 1AA UK");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099ltc_foreign");
    Click("sbOK");
    EXPECT_EQ(Text(form, "InsStreet3"), "LONDON SW1A 1AA UK");
    EXPECT_EQ(Text(form, "InsCity"), "TROY");

    // F6 in the policyholder's city box brings both addresses home.
    QWidget* city = form.EditorOf("City");
    city->setFocus();
    QTest::keyClick(city, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_FALSE(form.GetDataSet().FieldByName("Foreign").AsBoolean());
    EXPECT_EQ(BoundField(form, "InsCity"), "InsCity");
    EXPECT_EQ(PanelOf(form, "InsCity").Caption(), "INSURED'S City");
    EXPECT_TRUE(form.EditorOf("InsState")->isVisible());
    EXPECT_TRUE(form.EditorOf("InsZip")->isVisible());
    EXPECT_LT(PanelOf(form, "InsCity").width(), PanelOf(form, "InsStreet").width());
    Click("sbOK");
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(CapPatrLtcWindowsTest, ACapitalStructureReturnNeedsItsDateAndTakesEightDigitsOfShares) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormCap);
    NewPayee(form);
    TypeIntoBox(form, "Receipts", "5000.00");
    TypeIntoBox(form, "Shares", "1234567890");
    EXPECT_EQ(platform::ui::FromQString(qobject_cast<QLineEdit*>(form.EditorOf("Shares"))->text()), "12345678");
    // The date comes before the TIN: without both, the date is asked for.
    TypeIntoBox(form, "TIN", "");
    ExpectRefusal(form, "Date of sale or exchange required.", "TransactionDate");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099cap_refused");
    TypeIntoBox(form, "TransactionDate", "06/30/2024");
    TypeIntoBox(form, "TIN", "412345678");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(form.GetDataSet().FieldByName("Shares").AsInteger(), 12345678);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(CapPatrLtcWindowsTest, ACooperativesReturnLosesTheTypeOfAZeroBoxTwelve) {
    Start();
    OpenStateLists();
    TTaxChild& form = Choose(kFormPatr);
    EXPECT_EQ(PanelOf(form, "Box12Type").Caption(), "Type (F1 for List)");
    NewPayee(form);
    TypeIntoBox(form, "Patronage", "100.00");
    TypeIntoBox(form, "Box12Type", "abc");
    shell::testing::ExpectWindowLooksRight(form, "cap_patr_ltc_1099patr_return");
    Click("sbOK");
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_EQ(Text(form, "Box12Type"), "");

    // An amount keeps its type; set back to 0, the type goes.
    TypeIntoBox(form, "Box12", "25.00");
    TypeIntoBox(form, "Box12Type", "ABC");
    Click("sbOK");
    EXPECT_EQ(Text(form, "Box12Type"), "ABC");
    TypeIntoBox(form, "Box12", "0");
    Click("sbOK");
    EXPECT_EQ(Text(form, "Box12Type"), "");
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing

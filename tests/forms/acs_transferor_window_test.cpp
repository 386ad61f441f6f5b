// The 1099-S window driven as a person does: chosen from the Forms menu,
// returns typed box by box and saved with OK, the closing date a new
// return starts with, the additional-transferor button's refusals (every
// prompt scripted) and the second transferor of a sale it starts, and the
// button hidden on a locked form. Pictures of the window are kept.
#include "engine/access/table.h"
#include "forms/acs/s_transferor_hooks.h"
#include "platform/datetime/date_time.h"
#include "platform/widgets/qt_text.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr int kForm1099S = 14;

class AcsTransferorWindowTest : public TaxChildTest {
protected:
    TTaxChild& Choose() {
        TTaxChild* form = Open(kForm1099S);
        if (form == nullptr) throw std::logic_error("the 1099-S window did not open");
        QApplication::processEvents();
        return *form;
    }
    static QToolButton& TransferorButton(TTaxChild& form) {
        auto* button = form.findChild<QToolButton*>(QStringLiteral("sbNewTransferor"));
        if (button == nullptr) throw std::logic_error("no transferor button");
        return *button;
    }
    // Types `text` into the editor of `field` as a person does: the box
    // entered, what it shows replaced.
    static void Type(TTaxChild& form, std::string_view field, std::string_view text) {
        QWidget* editor = form.EditorOf(field);
        if (editor == nullptr) throw std::logic_error("no editor of " + std::string(field));
        editor->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            if (!edit->text().isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
            edit->setCursorPosition(0);
        }
        if (!text.empty()) QTest::keyClicks(editor, platform::ui::ToQString(std::string(text)));
    }
    // The transferor's own boxes of a complete domestic return.
    static void TypeTransferor(TTaxChild& form, std::string_view tin, std::string_view name) {
        Type(form, "TIN", tin);
        Type(form, "Name1", name);
        Type(form, "Street", "1 MAIN ST");
        Type(form, "City", "ALBANY");
        Type(form, "State", "NY");
        Type(form, "Zip", "12207");
    }
    void Ok() {
        QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
        QApplication::processEvents();
    }
    void New() {
        QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
        QApplication::processEvents();
    }
    void ExpectRefusal(std::string_view text) {
        dialogs_.ExpectMessageBox(text, forms::acs::kTransferorRefusalCaption, DialogButtons::Ok, DialogIcon::Warning,
                                  DialogResult::Ok);
    }
    static std::string Text(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }
    static double Date(TTaxChild& form, std::string_view field) {
        return form.GetDataSet().FieldByName(field).AsDateTime();
    }
};

TEST_F(AcsTransferorWindowTest, ASaleWithTwoTransferors) {
    Start();
    OpenStateLists();
    program_.PrefAutoInsert = true;
    TTaxChild& form = Choose();
    QToolButton& button = TransferorButton(form);
    EXPECT_TRUE(button.isVisible());
    shell::testing::ExpectWindowLooksRight(form, "acs_1099s_button_shown");

    // Nothing to add a transferor to yet.
    ExpectRefusal(forms::acs::kTransferorNoReturns);
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();

    // A fresh window's first return closes on January 1 of the tax year.
    New();
    EXPECT_EQ(Date(form, "Closing"), platform::EncodeDate(2024, 1, 1));
    EXPECT_FALSE(button.isEnabled());
    TypeTransferor(form, "412345678", "JANE DOE");
    // Without a closing date the return is refused, box 1 focused.
    Type(form, "Closing", "");
    dialogs_.ExpectMessageBox("Date of closing required.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    Ok();
    EXPECT_EQ(QApplication::focusWidget(), form.EditorOf("Closing"));
    Type(form, "Closing", "06/30/2024");
    Type(form, "Gross", "250000");
    Type(form, "Description1", "12 ELM ST");
    Type(form, "Description2", "ALBANY NY");
    Type(form, "Description3", "LOT 7");
    Type(form, "Description4", "BLOCK 12");
    Type(form, "Account", "ESC-77");
    Ok();
    EXPECT_EQ(form.GetDataSet().RecordCount(), 1);
    // PrefAutoInsert: the next return starts at once, on the date just saved.
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(Date(form, "Closing"), platform::EncodeDate(2024, 6, 30));
    QTest::mouseClick(&Button("sbCancel"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(form.GetDataSet().RecordCount(), 1);
    EXPECT_TRUE(button.isEnabled());

    // The second transferor of the same sale.
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(form.GetDataSet().State(), platform::dsInsert);
    EXPECT_EQ(Date(form, "Closing"), platform::EncodeDate(2024, 6, 30));
    const std::vector<std::string> carried = {Text(form, "Description1"), Text(form, "Description2"),
                                              Text(form, "Description3"), Text(form, "Description4"),
                                              Text(form, "Account")};
    EXPECT_EQ(carried, (std::vector<std::string>{"12 ELM ST", "ALBANY NY", "LOT 7", "BLOCK 12", "ESC-77"}));
    EXPECT_EQ(Text(form, "TIN"), "");
    EXPECT_EQ(Text(form, "Name1"), "");
    EXPECT_EQ(form.GetDataSet().FieldByName("Gross").AsCurrency(), 0);
    TypeTransferor(form, "512345678", "JOHN DOE");
    Type(form, "Gross", "250000");
    Ok();
    // Its Save starts no further return, whatever PrefAutoInsert says.
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_EQ(form.GetDataSet().RecordCount(), 2);

    // Not from a VOID return: VOID ticked and saved.
    auto* voided = form.findChild<QCheckBox*>(QStringLiteral("chVoid"));
    ASSERT_NE(voided, nullptr);
    QTest::mouseClick(voided, Qt::LeftButton);
    QApplication::processEvents();
    Ok();
    ASSERT_TRUE(form.GetDataSet().FieldByName("Void").AsBoolean());
    ExpectRefusal(forms::acs::kTransferorVoid);
    QTest::mouseClick(&button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(form.GetDataSet().RecordCount(), 2);
}

TEST_F(AcsTransferorWindowTest, ALockedFormShowsNoButton) {
    Start();
    datamodel::TQLDM& module = *dm_;
    zod::TZODTable& client = module.Client();
    client.Edit();
    client.FieldByName("LockedForms").SetAsString(std::string(kForm1099S, '0') + "1");
    client.Post();
    TTaxChild& form = Choose();
    EXPECT_FALSE(TransferorButton(form).isVisible());
    shell::testing::ExpectWindowLooksRight(form, "acs_1099s_button_hidden");
}

} // namespace
} // namespace formkit::testing

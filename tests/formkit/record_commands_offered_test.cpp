// The record commands a form window offers after its form: the test form
// has no control report and does not file electronically, so Control
// Report and Electronic Reporting stay disabled on the main window's panel
// and in the File menu, and asking for them runs nothing, while the
// commands every form has are enabled.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/tax_child_menus.h"
#include "tests/support/test_form_description.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

namespace formkit::testing {
namespace {

TEST_F(TaxChildTest, TheCommandsTheFormLacksStayDisabled) {
    Start();
    TTaxChild* form = Open(qytest::kTestFormType);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "ANN", "10.00");
    struct Case {
        const char* button;
        FileItem item;
        bool offered;
    };
    const Case cases[] = {
        {"sbPrint", FileItem::ControlReport, false},       {"sbMagMedia", FileItem::ElectronicReporting, false},
        {"sbTotals", FileItem::Totals, true},               {"sbPrintForms", FileItem::PrintForms, true},
        {"sbLocateRecipient", FileItem::Locate, true},
    };
    QMenu& file = *form->Menus().File;
    file.popup(QPoint(0, 0));
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Button(c.button).isEnabled(), c.offered);
        EXPECT_EQ(form->Menus().FileAction(c.item)->isEnabled(), c.offered);
    }
    // Asked for all the same, they run nothing: no prompt, no window.
    form->RunRecordCommand(ToolbarSlot::ControlReport);
    form->RunRecordCommand(ToolbarSlot::ElectronicReporting);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace formkit::testing

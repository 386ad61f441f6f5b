// The guard before the forms of the current return alone print, on the
// 1099-NEC window's returns: a voided return and a printed one are refused
// with the error box and the silent abort (the selection untouched); any
// other is confirmed, Yes choosing its Counter and No clearing the
// selection. Also the selection stores.
#include "formkit/printing/print_selected.h"

#include "platform/base/exception.h"
#include "tests/formkit/tax_child_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// ConfirmPrintSelected takes no record argument and judges the form's current return, so the tests
// must position the data set and set its flags before calling it.
class PrintSelectedTest : public TaxChildTest {
protected:
    // Throws instead of asserting, since a gtest ASSERT can't be used in a function that returns a
    // reference.
    TTaxChild& OpenWithReturn() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        AddReturn(*form, "FIRST");
        AddReturn(*form, "SECOND");
        return *form;
    }

    // The current return's Void and Printed indicators.
    static void SetIndicators(TTaxChild& form, bool voided, bool printed) {
        platform::TDataSet& returns = form.GetDataSet();
        // Both flags are written on every call, so a case never inherits one from the case before:
        // after "void", the "printed" case sets Void back to false.
        returns.Edit();
        returns.FieldByName("Void").SetAsBoolean(voided);
        returns.FieldByName("Printed").SetAsBoolean(printed);
        returns.Post();
    }
};

TEST_F(PrintSelectedTest, AVoidedOrPrintedReturnIsRefusedAndNothingIsSelected) {
    struct Case {
        const char* name;
        bool voided;
        bool printed;
        const char* shown;
    };
    // The last row sets both flags and expects only "VOID", which fixes the order of the two
    // checks.
    const Case cases[] = {
        {"void", true, false, "VOID"},
        {"printed", false, true, "Printed"},
        {"void before printed", true, true, "VOID"},
    };
    TTaxChild& form = OpenWithReturn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetIndicators(form, c.voided, c.printed);
        // Seeded afresh for each case with a value other than 0, so that a refusal that cleared
        // the selection would show.
        form.SetSelectedCounter(5);
        const std::string quoted = "\"" + std::string(c.shown) + "\"";
        // Queued before the call because the box opens inside it. For the first case, both
        // sentences carry "VOID" with its quotation marks.
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                        "The selected record has been marked " + quoted +
                                            "\r\n\r\nYou must reset the " + quoted + " indicator and try again.",
                                        DialogButtons::Ok),
            DialogResult::Ok);
        EXPECT_THROW(form.ConfirmPrintSelected(), platform::EAbort);
        EXPECT_EQ(form.Fields().SelectedCounter, 5);
        dialogs_.Verify();
    }
}

TEST_F(PrintSelectedTest, YesSelectsTheReturnAndNoClearsTheSelection) {
    TTaxChild& form = OpenWithReturn();
    // The noun becomes part of the question, here "the selected recipient only".
    form.Fields().RecordNoun = "recipient";
    platform::TDataSet& returns = form.GetDataSet();
    returns.Last();
    const int32_t counter = returns.FieldByName("Counter").AsInteger();
    // 0 stands for no selection, so a Counter of 0 would make the Yes and No results look the
    // same.
    ASSERT_GT(counter, 0);
    const std::string question =
        "You are requesting to print forms for the selected recipient only.\r\n\r\nOkay to proceed?";
    dialogs_.ExpectMessageBox(question, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    EXPECT_TRUE(form.ConfirmPrintSelected());
    EXPECT_EQ(form.Fields().SelectedCounter, counter);
    // No comes after Yes on purpose: the selection still holds the Counter, so the final 0 proves
    // it was cleared and not merely never set.
    dialogs_.ExpectMessageBox(question, "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    EXPECT_FALSE(form.ConfirmPrintSelected());
    EXPECT_EQ(form.Fields().SelectedCounter, 0);
    dialogs_.Verify();
}

// Neither value is read from a record; the setters are checked only for what they leave in
// Fields().
TEST_F(PrintSelectedTest, TheSelectionStores) {
    TTaxChild& form = OpenWithReturn();
    form.SetSelectedCounter(42);
    form.SetSelectedBookmark("BM");
    EXPECT_EQ(form.Fields().SelectedCounter, 42);
    EXPECT_EQ(form.Fields().SelectedBookmark, "BM");
}

} // namespace
} // namespace formkit::testing

// The boxes of the 1099-NEC window opened from the Forms menu: each bound
// to its column of the client's return table, amounts typed as the
// implied-decimal preference says, the amount font for very large amounts,
// and a picture of the window in the main window.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/window/form_box.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/printing/print_window.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

// Two stages share one window. The first checks what opening by form number must set up: name,
// tag, table and field values. The second enters a recipient as a person would and reads the
// record back through the data set. The ASSERT_NE comes first because everything after it
// dereferences the form.
TEST_F(TaxChildTest, TheNecWindowShowsItsBoxesBoundToTheReturnTable) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("qlNEC"));
    EXPECT_EQ(form->property("Tag").toInt(), kFormNEC);
    EXPECT_EQ(form->FormName(), "1099-NEC");
    EXPECT_EQ(form->ReturnTable().GetTableName(), "T0NEACME");
    EXPECT_EQ(form->Fields().RecordNoun, "recipient");
    EXPECT_EQ(form->Fields().ReturnTypeCode, "NE");
    EXPECT_TRUE(form->Fields().TinMatchingApplies);
    EXPECT_FALSE(form->Busy().Creating);
    // The box draws its caption's first line; further lines are labels in it.
    for (std::size_t i = 0; i < forms::misc_nec::kNecDescription.boxes.size(); ++i) {
        // Only the text before the first newline is compared. A caption without a newline makes
        // find() return npos, and substr(0, npos) then keeps the whole caption, so one expression
        // serves both kinds.
        const std::string_view caption = forms::misc_nec::kNecDescription.boxes[i].caption;
        EXPECT_EQ(BoxCaption(*form->BoxWidget(i)), caption.substr(0, caption.find('\n')));
    }

    // A person adds a recipient: New, then the boxes.
    form->GetDataSet().Append();
    form->GetDataSet().FieldByName("Id").SetAsString(kClient);
    auto* tinType = qobject_cast<QComboBox*>(form->EditorOf("TINType"));
    ASSERT_NE(tinType, nullptr);
    EXPECT_EQ(tinType->count(), 3);
    tinType->setFocus();
    QTest::keyClick(tinType, Qt::Key_E); // "EIN", the way a person picks it
    EXPECT_EQ(tinType->currentText(), QStringLiteral("EIN"));
    EXPECT_EQ(form->GetDataSet().FieldByName("TINType").AsString(), "EIN");
    for (const auto& [field, typed] : {std::pair{"TIN", "123456789"}, std::pair{"Name1", "ACME TOOLS"},
                                       std::pair{"Street", "1 MAIN ST"}, std::pair{"Nonemployee", "1500"},
                                       std::pair{"Federal", "12.5"}}) {
        QWidget* editor = form->EditorOf(field);
        ASSERT_NE(editor, nullptr) << field;
        editor->setFocus();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
    }
    form->GetDataSet().FieldByName("State").SetAsString("CA"); // the post requires a state
    // No other editor takes the focus after Federal, so its 12.5 has to reach the record without
    // the help of a later focus change.
    form->GetDataSet().Post();
    platform::TDataSet& returns = form->GetDataSet();
    EXPECT_EQ(returns.FieldByName("TINType").AsString(), "EIN");
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "123456789");
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "ACME TOOLS");
    // AsCurrency() counts in ten-thousandths: the typed 1500 reads back as 1500 x 10000 =
    // 15000000, and 12.5 as 125000.
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 15000000);
    EXPECT_EQ(returns.FieldByName("Federal").AsCurrency(), 125000);
    EXPECT_EQ(form->RecordCount(), 1);
    EXPECT_EQ(form->EditState(), kEditStateBrowse);
    EXPECT_EQ(form->NavRecordCount(), 1);
}

TEST_F(TaxChildTest, TypedAmountsFollowTheImpliedDecimalPreference) {
    struct Case {
        bool impliedDecimal;
        const char* typed;
        int64_t tenThousandths;
    };
    // With the preference on, digits typed without a point are hundredths: 1234 means 12.34, hence
    // 123400. A typed point overrides that, so 12.5 stays 12.5. With it off, 1234 and -7 are whole
    // dollars, 12340000 and -70000.
    const Case cases[] = {{false, "1234", 12340000}, {true, "1234", 123400}, {true, "12.5", 125000},
                          {false, "-7", -70000}};
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "AMOUNTS");
    auto* amount = qobject_cast<QLineEdit*>(form->EditorOf("Nonemployee"));
    ASSERT_NE(amount, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Changed while the window is already open, so the editor must follow the present value
        // and not one remembered from when the window was made.
        program_.PrefImpliedDecimal = c.impliedDecimal;
        amount->setFocus();
        // All cases reuse one record. Selecting the old text makes the first key replace it;
        // otherwise the new digits would join the previous case's amount.
        amount->selectAll();
        QTest::keyClicks(amount, QString::fromLatin1(c.typed));
        form->GetDataSet().Post();
        EXPECT_EQ(form->GetDataSet().FieldByName("Nonemployee").AsCurrency(), c.tenThousandths);
    }
}

TEST_F(TaxChildTest, VeryLargeAmountsShowInASmallerFont) {
    struct Case {
        const char* amount;
        int points;
    };
    // The limit is inclusive and goes by magnitude: 99999999900 keeps 10 points, one cent more
    // drops to 9, and the negative amounts behave alike. The order matters too, since -99999999900
    // follows a 9-point amount and so proves that the font grows back.
    const Case cases[] = {{"0", 10}, {"99999999900", 10}, {"99999999900.01", 9}, {"100000000000", 9},
                          {"-99999999900", 10}, {"-99999999999", 9}};
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "LARGE");
    auto* amount = qobject_cast<QLineEdit*>(form->EditorOf("Nonemployee"));
    ASSERT_NE(amount, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        platform::TDataSet& returns = form->GetDataSet();
        returns.Edit();
        // Written through the data set and not typed, so the font has to follow the field's value,
        // not the keystrokes.
        returns.FieldByName("Nonemployee").SetAsString(c.amount);
        returns.Post();
        EXPECT_EQ(amount->font().pointSize(), c.points);
    }
}

TEST_F(TaxChildTest, TheNecWindowLooksRight) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "ACME TOOLS INC", "1500.00");
    form->GetDataSet().First();
    shell::testing::ExpectWindowLooksRight(*window_, "TaxChild1099NEC");
}


// Tools > Print Window: the screen print of the window on the report
// printer of the print method, the message timer stopped while it shows.
TEST_F(TaxChildTest, PrintWindowUsesTheReportPrinterOfThePrintMethod) {
    datamodel::ProgramValues values;
    values.PrefLaserReportPrinter = "LASER";
    values.PrefGDIReportPrinter = "GDI";
    values.PrefDotReportPrinter = "DOT";
    // Each known method picks its own preference; the unknown "X" must give an empty name and not
    // fall back on one of the three.
    for (const auto& [method, printer] : std::vector<std::pair<std::string, std::string>>{
             {"L", "LASER"}, {"G", "GDI"}, {"D", "DOT"}, {"X", ""}})
        EXPECT_EQ(TTaxChild::ReportPrinterOf(values, method), printer) << method;

    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    program_.PrintMethod = "G";
    program_.PrefGDIReportPrinter.clear();
    window_->StartMessageTimer();
    bool shown = false;
    // Starts as true so that the check after the call fails if the handler never gets as far as
    // reading the timer.
    bool timerRanMeanwhile = true;
    // Armed before PrintWindow(), because the modal window holds that call until it is answered. A
    // failed ASSERT_NE leaves only this lambda, which is why `shown` is checked again outside it.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* print = dynamic_cast<TPrintWindow*>(modal);
        ASSERT_NE(print, nullptr) << "the screen print was expected";
        shown = true;
        EXPECT_EQ(print->windowTitle(), platform::ui::ToQString(TPrintWindow::kCaption));
        timerRanMeanwhile = window_->TimerRunning();
        print->CancelButton().click();
    });
    form->PrintWindow();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(timerRanMeanwhile);
    // Cancelling the print must also restart the timer; a stop without a restart would pass the
    // check above and fail here.
    EXPECT_TRUE(window_->TimerRunning());
}

} // namespace
} // namespace formkit::testing

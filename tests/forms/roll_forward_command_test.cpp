// File > Import > Roll Forward Prior Year... of the 1099-NEC and 1099-MISC
// windows of a real main window over a real year database, with a
// prior-year database file the test writes: the dialog answered as a
// person answers it, the progress window and its closing box, the returns
// that arrive (recipient data, dates, amounts by form, CFSP codes, void
// returns), a second run appending again, the dialog's Cancel, the
// progress window's Cancel rolling every return back, and a missing
// prior-year file refused.
#include "formkit/files/roll_forward_command.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace formkit::testing {
namespace roll_forward_command_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Texts = std::vector<std::string>;

// MakePriorYear passes this one name to the file writer, the table creation and the inserts, so
// that all three work on the prior-year file and not on the year database that the form window has
// open.
constexpr std::string_view kRollPriorWriter = "RollCommandTestPrior";

// Each test calls OpenWindow first, then writes the prior year, then queues its answers and
// expected message boxes, and calls ChooseRollForward last. The command runs modally inside
// ChooseRollForward, so whatever should answer it has to be in place beforehand.
class RollForwardCommandTest : public TaxChildTest {
protected:
    RollForwardCommandTest() {
        // Reads avi_ at each call rather than capturing the pointer, because the progress window
        // does not exist until OpenWindow builds it. Until then, and for other names, the lookup
        // gives null.
        findForm_ = [this](std::string_view name) -> QWidget* {
            return name == "RollForwardAvi" ? avi_.get() : nullptr;
        };
    }
    // The progress window was built with dialogs_ from the base fixture, so it is destroyed while
    // that still exists.
    ~RollForwardCommandTest() override { avi_.reset(); }

    // The window of `formIndex` for ACME over a data module that opened
    // the year database as the program does (its prior-year table connects
    // to PriorYearDatabaseFile).
    TTaxChild& OpenWindow(int formIndex) {
        Start();
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        // Comes before Open, so that the form window is created over the reopened data module.
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000000CD}");
        TTaxChild* form = Open(formIndex);
        // The function returns a reference, so there is no null to hand back, and a fatal ASSERT
        // works only in void functions. The throw ends the test as a failure.
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // The prior-year file with ACME's table of the form holding `returns`.
    void MakePriorYear(int formIndex, const std::vector<ReturnValues>& returns) {
        // Set before the write because the same member gives the writer its path and later tells
        // the command where to look.
        program_.PriorYearDatabaseFile = AppFolder() + "/RA2023.zod";
        WritePriorYearFile(kRollPriorWriter, program_.PriorYearDatabaseFile, [&] {
            if (formIndex == kFormNEC)
                datamodel::CreateT0NETable(kRollPriorWriter, kClient);
            else
                datamodel::CreateT00ATable(kRollPriorWriter, kClient);
            // The table name has to match the table created just above. An empty list inserts
            // nothing and leaves the client's table in the file without returns.
            InsertStoredReturnsInto(kRollPriorWriter, TableOf(formIndex), kClient, returns);
        });
    }

    static std::string TableOf(int formIndex) {
        // The form's prefix followed by the client id. The name is the same in both years, so it
        // serves the prior-year inserts as well as the counts in the current database.
        return (formIndex == kFormNEC ? "T0NE" : "T00A") + std::string(kClient);
    }

    // Three prior-year returns: Jane with everything,
    // John with a CFSP state outside combined filing, and a void one.
    static std::vector<ReturnValues> ThreePriorReturns(const char* amountField) {
        // Jane's amount is 1234.50 and John's 10.00, put in the field the caller names; the void
        // return has none. With voids excluded, the three returns give two imported and one left
        // out.
        return {{{"TINType", "SSN"},
                 {"TIN", "987654321"},
                 {"Name1", "JANE DOE"},
                 {"Street", "12 OAK ST"},
                 {"City", "SACRAMENTO"},
                 {"State", "CA"},
                 {"Zip", "95814"},
                 {"Account", "A-1"},
                 {"CFSP", "CA"},
                 {"W9Date", "05/01/2023"},
                 {"B2Date", "06/02/2023"},
                 {"Notes", "CALLED IN MAY"},
                 {"Printed", "True"},
                 {amountField, "1234.50"},
                 {"State1", "CA"},
                 {"State1Income", "1234.50"}},
                {{"TINType", "EIN"}, {"TIN", "123456780"}, {"Name1", "JOHN ROE"}, {"CFSP", "TX"},
                 {amountField, "10.00"}},
                {{"TINType", "EIN"}, {"TIN", "111111112"}, {"Name1", "VOID CO"}, {"Void", "True"}}};
    }

    // Answers the roll-forward dialog with `step` (which clicks a button).
    void AnswerDialog(std::function<void(TqlRollForwardDlg&)> step) {
        // Only registers the answer and returns at once, so the step is moved into the handler.
        // Locals that a step captures by reference must live until ChooseRollForward has returned.
        qytest::AnswerNextModal([step = std::move(step)](QWidget* modal) {
            auto* dialog = dynamic_cast<TqlRollForwardDlg*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no roll-forward dialog";
                // Another modal window is closed as well as reported, since leaving it open would
                // keep the test waiting in its event loop.
                modal->close();
                return;
            }
            step(*dialog);
        });
    }
    static void Begin(TqlRollForwardDlg& dialog) { QTest::mouseClick(&dialog.BeginButton(), Qt::LeftButton); }

    void ChooseRollForward(TTaxChild& form) {
        // Showing the menu emits aboutToShow, as when a person opens it, so handlers can update
        // the items before the enabled check below. popup returns immediately, where exec would
        // block.
        form.Menus().File->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        form.Menus().File->hide();
        QAction* item = nullptr;
        for (QAction* action : form.Menus().Import->actions())
            if (action->objectName() == QStringLiteral("muMainFileImportRollForward")) item = action;
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // expectations.
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // The dialog, the progress window and the closing box are gone through inside this call;
        // the processEvents after it delivers what is still posted.
        item->trigger();
        QCoreApplication::processEvents();
    }

    static Texts Column(TTaxChild& form, const char* field) {
        Texts values;
        platform::TDataSet& returns = form.GetDataSet();
        // Leaves the dataset past its last record, so tests call GoTo before they read single
        // fields with Text.
        for (returns.First(); !returns.Eof(); returns.Next()) values.push_back(returns.FieldByName(field).AsString());
        // Sorted so that expectations do not depend on record order. Duplicates stay, which is how
        // the second run shows up.
        std::sort(values.begin(), values.end());
        return values;
    }
    static void GoTo(TTaxChild& form, const std::string& name) {
        // Makes the found return the current record, which Text then reads. When two returns share
        // a name, either copy will do, as both runs carry the same data.
        ASSERT_TRUE(form.GetDataSet().Locate("Name1", platform::Variant::FromString(name), {})) << name;
    }
    static std::string Text(TTaxChild& form, const char* field) {
        return form.GetDataSet().FieldByName(field).AsString();
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

TEST_F(RollForwardCommandTest, NecDefaultsCarryTheRecipientWithoutAmountsAndASecondRunAppendsAgain) {
    TTaxChild& form = OpenWindow(kFormNEC);
    MakePriorYear(kFormNEC, ThreePriorReturns("Nonemployee"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The expectations inside the step would pass unnoticed if the dialog never appeared, so
        // this flag proves that it did.
        bool shown = false;
        AnswerDialog([&](TqlRollForwardDlg& dialog) {
            shown = true;
            EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), "Roll Forward 1099-NEC for Filer \"ACME\"");
            // The count covers the void return too, although the ticked exclusion box will leave
            // it out.
            EXPECT_EQ(platform::ui::FromQString(dialog.CountLabel().text()), "3");
            EXPECT_TRUE(dialog.ExcludeVoidsBox().isChecked());
            EXPECT_TRUE(dialog.ZeroNumericsBox().isChecked()) << "1099-NEC starts a new year without amounts";
            EXPECT_FALSE(dialog.EraseNotesBox().isChecked());
            if (run == 1) shell::testing::ExpectWindowLooksRight(dialog, "roll_forward_1099_nec");
            Begin(dialog);
        });
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 1);
        ChooseRollForward(form);
        EXPECT_TRUE(shown);
        // Two returns after the first run and four after the second: rolling forward does not look
        // for recipients that are already there.
        EXPECT_EQ(StoredReturnCount(TableOf(kFormNEC)), 2 * run);
        EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_FALSE(avi_->isVisible());
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected()) << "the prior year is let go";
    }
    Texts expected{"JANE DOE", "JANE DOE", "JOHN ROE", "JOHN ROE"};
    EXPECT_EQ(Column(form, "Name1"), expected);
    GoTo(form, "JANE DOE");
    EXPECT_EQ(Text(form, "Id"), kClient);
    EXPECT_EQ(Text(form, "TIN"), "987654321");
    EXPECT_EQ(Text(form, "Street"), "12 OAK ST");
    EXPECT_EQ(Text(form, "Account"), "A-1");
    // Written with a four-digit year, 05/01/2023, and read back through the field with two digits.
    EXPECT_EQ(Text(form, "W9Date"), "05/01/23");
    EXPECT_EQ(Text(form, "B2Date"), "06/02/23");
    EXPECT_EQ(Text(form, "Notes"), "CALLED IN MAY");
    EXPECT_EQ(Text(form, "CFSP"), "CA") << "California takes part in combined filing";
    // The prior year held 1234.50; the ticked zero box clears it, and the state entry below goes
    // with it.
    EXPECT_EQ(form.GetDataSet().FieldByName("Nonemployee").AsCurrency(), 0);
    EXPECT_EQ(Text(form, "State1"), "");
    // Jane was marked printed in the prior year. Here the mark is gone, whereas the 1099-MISC run,
    // which keeps amounts, also keeps it.
    EXPECT_FALSE(form.GetDataSet().FieldByName("Printed").AsBoolean());
    EXPECT_FALSE(form.GetDataSet().FieldByName("Void").AsBoolean());
    GoTo(form, "JOHN ROE");
    EXPECT_NE(Text(form, "CFSP"), "TX") << "a state outside combined filing is dropped";
}

TEST_F(RollForwardCommandTest, MiscCarriesAmountsAndAVoidReturnArrivesOrdinaryWhenNotExcluded) {
    TTaxChild& form = OpenWindow(kFormMISC);
    MakePriorYear(kFormMISC, ThreePriorReturns("Rents"));
    AnswerDialog([](TqlRollForwardDlg& dialog) {
        EXPECT_FALSE(dialog.ZeroNumericsBox().isChecked()) << "1099-MISC carries amounts by default";
        // Lets the void return through, so the closing message changes from 2 and 1 to 3 and 0.
        dialog.ExcludeVoidsBox().setChecked(false);
        dialog.EraseNotesBox().setChecked(true);
        Begin(dialog);
    });
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 3, 0);
    ChooseRollForward(form);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Column(form, "Name1"), (Texts{"JANE DOE", "JOHN ROE", "VOID CO"}));
    GoTo(form, "JANE DOE");
    EXPECT_EQ(form.GetDataSet().FieldByName("Rents").AsCurrency(), 12345000) << "1,234.50 in ten-thousandths";
    EXPECT_EQ(Text(form, "State1"), "CA");
    EXPECT_TRUE(form.GetDataSet().FieldByName("Printed").AsBoolean()) << "carried as it was";
    EXPECT_EQ(Text(form, "Notes"), "") << "the notes were erased";
    GoTo(form, "VOID CO");
    // The prior-year return was marked void; it arrives with the mark cleared.
    EXPECT_FALSE(form.GetDataSet().FieldByName("Void").AsBoolean());
}

TEST_F(RollForwardCommandTest, CancelInTheDialogOrTheProgressWindowLeavesNoReturn) {
    TTaxChild& form = OpenWindow(kFormNEC);
    MakePriorYear(kFormNEC, ThreePriorReturns("Nonemployee"));

    AnswerDialog([](TqlRollForwardDlg& dialog) {
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button != &dialog.BeginButton() && button->text().contains(QStringLiteral("Cancel"))) cancel = button;
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    ChooseRollForward(form);
    // No closing message is queued for this half, and the zero is also the starting point for the
    // cancelled run that follows.
    EXPECT_EQ(StoredReturnCount(TableOf(kFormNEC)), 0);

    AnswerDialog(Begin);
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    // Has to be alive while ChooseRollForward runs, because it clicks Cancel once the progress
    // window appears. The Yes queued above then confirms the cancellation.
    ProgressWindowWatch watch([](clients::TRollForwardAvi& progress) {
        EXPECT_EQ(platform::ui::FromQString(progress.windowTitle()), "Importing 1099-NEC Information");
        QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton);
    });
    ChooseRollForward(form);
    // Without this check, a run that never showed its progress window could pass for a rolled-back
    // one.
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(StoredReturnCount(TableOf(kFormNEC)), 0) << "the whole run is rolled back";
    EXPECT_EQ(form.RecordCount(), 0);
    EXPECT_FALSE(form.Busy().Importing);
    EXPECT_FALSE(avi_->isVisible());
}

TEST_F(RollForwardCommandTest, AMissingPriorYearIsRefusedAndChangesNothing) {
    TTaxChild& form = OpenWindow(kFormNEC);
    // One return already in place makes a change visible: the count must stay at 1 in both cases.
    AddReturn(form, "CURRENT ONE");
    struct Case {
        const char* name;
        bool file; // a prior-year file without ACME's table
    };
    for (const Case c : {Case{"no prior-year file", false}, Case{"no table of the client", true}}) {
        SCOPED_TRACE(c.name);
        // Nothing writes this file. In the second case MakePriorYear replaces the path with that
        // of a file that does exist.
        program_.PriorYearDatabaseFile = AppFolder() + "/MISSING.zod";
        if (c.file) {
            // Writes a 1099-MISC table while the open window is 1099-NEC, so the file is found but
            // the table this form needs is not in it.
            MakePriorYear(kFormMISC, {});
        }
        // No dialog answer is queued, since the refusal is expected in place of the roll-forward
        // dialog.
        dialogs_.ExpectMessageBox("Prior year information not found.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                  DialogResult::Ok);
        ChooseRollForward(form);
        EXPECT_EQ(StoredReturnCount(TableOf(kFormNEC)), 1);
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
    }
}

} // namespace
} // namespace roll_forward_command_test
} // namespace formkit::testing

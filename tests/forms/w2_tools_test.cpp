// The W-2 window's own Tools items chosen from its menu as a person does:
// the W-3 indicator items in place of the 1096 ones, each with the range
// dialog answered for the whole file, running its UPDATE of the W-2 table
// and changing the rows it names; and Assign Control Numbers, offered only
// to an employer who lets the program assign them, filling the control
// numbers of the W-2s that have none; Update Taxpayer Database into the
// employee master; Kill This File refused while another user edits a
// W-2; and the File menu's State && Local Wage Report in place of State
// Income, ending at "Nothing to report." or at Cancel of its details
// question.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/reports/control_report_dialog.h"
#include "tests/formkit/report_command_fixture.h"

#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/dataset/field.h"
#include "tests/formkit/stored_returns.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/other_user_table.h"
#include "tests/support/second_process.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing::w2_tools_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The W-2 table's name ends in this id: the statements the indicator test expects name T0W2C001. A
// changed id has to be changed in those statements too.
constexpr const char* kW2Client = "C001";
constexpr int kFormW2 = 27;
constexpr int kFormW2c = 28;

class W2ToolsTest : public TaxChildTest {
protected:
    // The main window over the year database, client C001 (who lets the
    // program assign control numbers when `setControl`) active, three W-2s
    // stored (each with a first and last name, as the employee master
    // needs), and the W-2 window.
    TTaxChild& OpenW2(bool setControl) {
        // The client has to exist and be active before the window opens, since the window works on
        // that client's own table.
        StartForClient(setControl);
        TTaxChild* form = Open(kFormW2);
        // A throw stands in for ASSERT_NE, which returns without a value and so compiles only in a
        // void function; this one returns a reference.
        if (form == nullptr) throw std::logic_error("no W-2 window");
        // The rows are mixed on purpose. Summary is True, False, True, Void is False, False, True,
        // Printed is False, True, False and Mag is False, False, True, so each indicator command
        // finds at least one row to change and one already as wanted. Only Jones has a control
        // number, and "smith" is lower case so that the capital in an assigned number can be told
        // from the stored name.
        InsertStoredReturns(form->ReturnTable().GetTableName(), kW2Client,
                            {{{"TIN", "412345678"}, {"FirstName", "PAT"}, {"LastName", "smith"}, {"Summary", "True"}, {"Void", "False"},
                              {"Printed", "False"}, {"Mag", "False"}},
                             {{"TIN", "512345679"}, {"FirstName", "PAT"}, {"LastName", "Jones"}, {"Control", "J000000001"},
                              {"Summary", "False"}, {"Void", "False"}, {"Printed", "True"}, {"Mag", "False"}},
                             {{"TIN", "612345670"}, {"FirstName", "PAT"}, {"LastName", "Void"}, {"Summary", "True"}, {"Void", "True"},
                              {"Printed", "False"}, {"Mag", "True"}}});
        // The rows were stored by table name and not through the window's own table, so it is
        // refreshed to see them, then put on the first W-2.
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // The main window over the year database with client C001 (who lets
    // the program assign control numbers when `setControl`) active.
    void StartForClient(bool setControl) {
        Start();
        // The database path and the folder are set before the data module below is built over
        // program_ and opens the year's database.
        program_.CurrentDatabaseFile = DefaultDatabase();
        program_.AppFolder = AppFolder();
        // make_unique would build the new module before the assignment destroyed the old one. The
        // reset makes sure that two never exist at once.
        dm_.reset();
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, *window_, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        zod::TZODTable& client = dm_->Client();
        client.Insert();
        client.FieldByName("Id").SetAsString(kW2Client);
        client.FieldByName("Name1").SetAsString("C001 EMPLOYER INC");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("W2TypeOfEmployer").SetAsString("R");
        // This field decides whether Assign Control Numbers can be chosen: the tests find the item
        // disabled with false and enabled with true.
        client.FieldByName("W2SetControl").SetAsBoolean(setControl);
        client.Post();
        // Made active only after the Post, when the client's record is stored.
        program_.ActiveClientID = kW2Client;
    }

    // Runs the menu's opening handler before each lookup, so the item is seen in the state a
    // person opening the menu now would find. The match is on the object name, not the text, and
    // nullptr means that the menu has no such item; a disabled item is still returned.
    static QAction* Item(TTaxChild& form, std::string_view name) {
        form.ToolsMenuOpened();
        for (QAction* action : form.Menus().Tools->actions())
            if (action->objectName() == platform::ui::ToQString(name)) return action;
        return nullptr;
    }

    // `column` of every stored W-2 by SSN, read through a cursor of its own.
    // Kill This File chosen and confirmed while another user holds a W-2:
    // refused with every W-2 kept, stored and shown.
    void ExpectKillRefused(TTaxChild& form) {
        // An ASSERT that fails in this helper leaves only the helper, and the calling test goes on
        // to its own checks.
        QAction* item = Item(form, "muMainToolsKillThisFile");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // Both messages are set up before the trigger because the command shows them while
        // trigger() is still running. Yes to the first makes the command really try the delete,
        // and the second is its refusal. The calling test verifies that both were shown.
        dialogs_.ExpectMessageBox(
            "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?", "Confirm",
            DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Unable to erase existing records. Table may be in use by another user.", "Error",
                                  DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        item->trigger();
        QCoreApplication::processEvents();
        // Counts the rows in the table itself, read while the other user still holds the W-2. The
        // three SSNs differ, so three entries mean three rows.
        EXPECT_EQ(Stored(form, "LastName").size(), 3u);
    }
    // Reads through a table object opened just for this, so the window's own record position is
    // not moved and the values are the stored ones, not what the window holds. The map is keyed by
    // TIN, so two rows with the same TIN would become one entry; the stored W-2s have different
    // ones. A blank field comes back as an empty string.
    std::map<std::string, std::string> Stored(TTaxChild& form, std::string_view column) {
        zod::TZODTable table;
        table.SetDatabaseName(form.ReturnTable().GetDatabaseName());
        table.SetTableName(form.ReturnTable().GetTableName());
        table.Open();
        std::map<std::string, std::string> values;
        for (table.First(); !table.Eof(); table.Next())
            values[table.FieldByName("TIN").AsString()] = table.FieldByName(column).AsString();
        return values;
    }

    // The range dialog that `item` opens, answered with the whole file.
    void ChooseForWholeFile(TTaxChild& form, std::string_view item, const std::string& title) {
        // The confirmation, the answer to the range dialog and the trigger must stay in this
        // order: trigger() does not return until the modal range dialog has closed, so whatever
        // answers it has to be in place beforehand.
        QAction* action = Item(form, item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        // The range in this text is what the dialog gives when it is accepted with nothing
        // entered, from the beginning of the file to its end.
        dialogs_.ExpectMessageBox(title + "\r\n\r\nFROM:  BEGINNING OF FILE\r\nTO:  END OF FILE\r\n\r\nOkay to proceed?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        // The button is looked up by object name in whatever modal window comes up. A failed
        // ASSERT here ends only the callback, without a click.
        qytest::AnswerNextModal([](QWidget* modal) {
            auto* begin = modal->findChild<QAbstractButton*>(QStringLiteral("bOkay"));
            ASSERT_NE(begin, nullptr);
            begin->click();
        });
        action->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(W2ToolsTest, W3IndicatorItemsReplaceThe1096Ones) {
    TTaxChild& form = OpenW2(false);
    // nullptr shows that the 1096 items are gone from the W-2 menu, not merely disabled.
    EXPECT_EQ(Item(form, "muMainToolsClear1096Indicators"), nullptr);
    EXPECT_EQ(Item(form, "muMainToolsSet1096Indicators"), nullptr);
    ASSERT_NE(Item(form, "muMainToolsClearW3Indicators"), nullptr);
    EXPECT_EQ(Item(form, "muMainToolsClearW3Indicators")->text(), QStringLiteral("Clear W-3 Indicators..."));
    EXPECT_EQ(Item(form, "muMainToolsSetW3Indicators")->text(), QStringLiteral("Set W-3 Indicators..."));
}

TEST_F(W2ToolsTest, IndicatorItemsRunTheirUpdateOverTheWholeFile) {
    // One after the other on the same three W-2s.
    struct Case {
        const char* item;
        const char* title;
        const char* sql;
        const char* column;
        // The column's value in every W-2 afterwards, by SSN, so rows the UPDATE does not match
        // are checked as well as those it changes.
        std::map<std::string, std::string> after;
    };
    // The order matters, as each case starts from the rows the last one left. Clear W-3 turns
    // Summary from True, False, True to all False, and so Set W-3 has all three rows to change;
    // run first, it would change only 512345679. The other three cases each work on a column no
    // other case touches.
    const Case cases[] = {
        {"muMainToolsClearW3Indicators", "Clear \"W-3\" Indicators",
         "UPDATE T0W2C001 SET SUMMARY=False WHERE SUMMARY=True", "Summary",
         {{"412345678", "False"}, {"512345679", "False"}, {"612345670", "False"}}},
        {"muMainToolsSetW3Indicators", "Set \"W-3\" Indicators",
         "UPDATE T0W2C001 SET SUMMARY=True WHERE SUMMARY=False", "Summary",
         {{"412345678", "True"}, {"512345679", "True"}, {"612345670", "True"}}},
        {"muMainToolsReprintAll", "Clear \"Print\" Indicators", "UPDATE T0W2C001 SET PRINTED=False WHERE PRINTED=True",
         "Printed", {{"412345678", "False"}, {"512345679", "False"}, {"612345670", "False"}}},
        {"muMainToolsSetVoidIndicators", "Set \"Void\" Indicators", "UPDATE T0W2C001 SET VOID=True WHERE VOID=False",
         "Void", {{"412345678", "True"}, {"512345679", "True"}, {"612345670", "True"}}},
        {"muMainToolsClearMagIndicators", "Clear \"Efile\" Indicators",
         "UPDATE T0W2C001 SET MAG=False WHERE MAG=True", "Mag",
         {{"412345678", "False"}, {"512345679", "False"}, {"612345670", "False"}}},
    };
    TTaxChild& form = OpenW2(false);
    // The confirmation's heading is the command's title followed by the window's caption in
    // brackets, so the caption is taken from the window and not written out here.
    const std::string caption = platform::ui::FromQString(form.windowTitle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ChooseForWholeFile(form, c.item, std::string(c.title) + " (" + caption + ")");
        // Each case's statement differs from the one before, so text left over from the previous
        // command cannot pass for this one's.
        EXPECT_EQ(form.Fields().SqlText, c.sql);
        EXPECT_EQ(Stored(form, c.column), c.after);
    }
    // One check after the loop covers the confirmations of all five commands.
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(W2ToolsTest, AssignControlNumbersNeedsTheEmployersLeave) {
    TTaxChild& form = OpenW2(false);
    QAction* item = Item(form, "muMainToolsAssignControlNumbers");
    // The item stays in the menu for such an employer and is only disabled.
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
}

TEST_F(W2ToolsTest, AssignControlNumbersFillsTheEmptyOnesOfW2sThatAreNotVoid) {
    TTaxChild& form = OpenW2(true);
    QAction* item = Item(form, "muMainToolsAssignControlNumbers");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    dialogs_.ExpectMessageBox(
        "IMPORTANT:\r\n\r\nA unique 10 character control number will be assigned to each employee\r\n"
        "for whom a control number has not already been assigned.\r\n\r\nOkay to proceed?",
        "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                               "Control number assignment complete.",
                                                               DialogButtons::Ok),
                                   DialogResult::Ok);
    // The three W-2s cover the three outcomes: smith has no number and is not void, so gets one;
    // Jones keeps the number already there; the void W-2 stays without one.
    item->trigger();
    QCoreApplication::processEvents();
    const std::map<std::string, std::string> controls = Stored(form, "Control");
    // An ASSERT, because at() below throws if an SSN is missing.
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls.at("412345678").size(), 10u);
    // The letter is the capital of the last name's initial: "smith" gives S, where the first name
    // PAT would give P.
    EXPECT_EQ(controls.at("412345678").front(), 'S');
    // The search starts at position 1, after the letter, so npos means the nine characters left
    // are all digits. S000000001 would pass; which number is given is not checked.
    EXPECT_EQ(controls.at("412345678").find_first_not_of("0123456789", 1), std::string::npos);
    EXPECT_EQ(controls.at("512345679"), "J000000001");
    EXPECT_EQ(controls.at("612345670"), "");
    // The command must not leave the window's data set in the middle of an edit.
    EXPECT_EQ(form.GetDataSet().State(), platform::dsBrowse);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(W2ToolsTest, UpdateTaxpayerDatabaseCopiesEveryEmployeeVoidOnesToo) {
    TTaxChild& form = OpenW2(false);
    QAction* item = Item(form, "muMainToolsUpdateTaxpayerDatabase");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    dialogs_.ExpectMessageBox(
        "Each employee's record will be copied to the shared taxpayer database.\r\n\r\nOkay to proceed?", "Confirm",
        DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information, "Update complete.", DialogButtons::Ok),
        DialogResult::Ok);
    item->trigger();
    QCoreApplication::processEvents();
    zod::TZODTable& master = dm_->Employee();
    // Refreshed before the walk so that the rows the command has just written are read.
    master.Refresh();
    std::map<std::string, std::string> copied;
    for (master.First(); !master.Eof(); master.Next())
        copied[master.FieldByName("TIN").AsString()] = master.FieldByName("LastName").AsString();
    // The whole map is compared, so an employee too many fails as well as one missing. The void
    // W-2 is copied here, though control numbers pass it over, and "smith" keeps its lower case.
    EXPECT_EQ(copied, (std::map<std::string, std::string>{
                          {"412345678", "smith"}, {"512345679", "Jones"}, {"612345670", "Void"}}));
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(W2ToolsTest, TheFileMenuOffersTheStateAndLocalWageReportInPlaceOfStateIncome) {
    TTaxChild& form = OpenW2(false);
    form.FileMenuOpened();
    QAction* own = nullptr;
    bool stateIncomeShown = false;
    // The loop has no early exit because it looks for two things: the W-2 item by its name and the
    // State Income item by its text.
    for (QAction* action : form.Menus().File->actions()) {
        if (action->objectName() == QStringLiteral("muMainFileStateWageReport")) own = action;
        // A hidden action is still in the menu's list, so finding the text is not enough; it
        // counts only if visible.
        if (action->text() == QStringLiteral("State Income/Withholding Report") && action->isVisible())
            stateIncomeShown = true;
    }
    ASSERT_NE(own, nullptr);
    // Qt takes a single ampersand as the mark of a shortcut letter, so the doubled one is what
    // shows as "State & Local".
    EXPECT_EQ(own->text(), QStringLiteral("State && Local Wage Report"));
    EXPECT_EQ(own->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(own->isEnabled());
    EXPECT_FALSE(stateIncomeShown);
}

TEST_F(W2ToolsTest, KillThisFileKeepsEveryW2WhileAnotherUserEditsOne) {
    TTaxChild& form = OpenW2(false);
    {
        // The block sets how long the other user is there: the edit is held for the whole of the
        // refused command and its count of the stored rows, and ends before the window is checked
        // below.
        zod::testing::OtherUserTable other(DefaultDatabase(), form.ReturnTable().GetTableName(),
                                           datamodel::kCurrentYearPassword);
        other->Edit();
        ExpectKillRefused(form);
    }
    // Beyond the stored rows, the window itself must come through the refusal with its data set
    // open and still counting three W-2s.
    EXPECT_TRUE(form.GetDataSet().Active());
    EXPECT_EQ(form.RecordCount(), 3);
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(W2ToolsTest, KillThisFileKeepsEveryW2WhileAnotherProcessHoldsOne) {
    TTaxChild& form = OpenW2(false);
    // The path and the table name are copied out first, so that the code run in the other process
    // needs nothing from the window.
    const std::string file = DefaultDatabase();
    const std::string table = form.ReturnTable().GetTableName();
    {
        // Another user of the file, in a process of its own, changing a W-2
        // inside a transaction it has not committed.
        qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
            zod::TZODDatabase database;
            database.SetDatabaseName("Theirs");
            database.SetDatabaseFileName(file);
            database.Password = std::string(datamodel::kCurrentYearPassword);
            database.MultiUser = true;
            database.SilentMode = true;
            database.Open();
            zod::TZODTable theirs;
            // The table finds its database by the name given to it above, so the two must match.
            theirs.SetDatabaseName("Theirs");
            theirs.SetTableName(table);
            theirs.Open();
            // Started before the edit, so that the Post below writes the change but leaves it
            // uncommitted.
            database.StartTransaction();
            theirs.Edit();
            theirs.FieldByName("Control").SetAsString("THEIRS");
            theirs.Post();
            // The process waits here with the change posted and the transaction open, which is the
            // state the kill has to meet.
            holder.HoldUntilReleased();
            // Takes "THEIRS" back, so the other user leaves no change in the W-2.
            database.Rollback();
            theirs.Close();
            database.Close();
            return std::string("released");
        });
        // Without this wait the kill could run before the other process had its change in place,
        // find nobody in the way and delete the rows.
        ASSERT_TRUE(other.WaitUntilHeld());
        ExpectKillRefused(form);
    }
    EXPECT_TRUE(form.GetDataSet().Active());
    EXPECT_EQ(form.RecordCount(), 3);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// Puts the report command helpers on top of W2ToolsTest, so these tests open the same W-2 window
// with the same three W-2s.
class W2WageReportCommandTest : public ReportCommandTest<W2ToolsTest> {
protected:
    // The File item chosen with the report dialog answered Preview and OK.
    void ChooseWageReport(TTaxChild& form) {
        form.FileMenuOpened();
        QAction* item = nullptr;
        for (QAction* action : form.Menus().File->actions())
            if (action->objectName() == QStringLiteral("muMainFileStateWageReport")) item = action;
        ASSERT_NE(item, nullptr);
        // Set before the trigger, as the report dialog is modal and trigger() waits for it. OK is
        // clicked only if ChooseReport succeeded with the dialog that came up.
        qytest::AnswerNextModal([this](QWidget* shown) {
            if (ChooseReport(shown, TfmControlReportDlg::kPreview)) dialog_->OkButton().click();
        });
        item->trigger();
        QCoreApplication::processEvents();
    }
    // The answer steers the command: with No it goes on to look for something to report, with
    // Cancel it ends there.
    void ExpectSuppressQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox("Do you want to suppress details?", "State and Local Wage Report",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, answer);
    }
};

TEST_F(W2WageReportCommandTest, W2sWithoutStatesHaveNothingToReport) {
    TTaxChild& form = OpenW2(false);
    UseReportDialog();
    ExpectReportPrinter();
    // The stored W-2s have no state filled in, so after No the command finds nothing and says so
    // in the message expected next.
    ExpectSuppressQuestion(DialogResult::No);
    dialogs_.ExpectMessageBox("Nothing to report.", "State and Local Wage Report", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    ChooseWageReport(form);
    // Exactly one report dialog was shown, under this caption.
    EXPECT_EQ(captions_, std::vector<std::string>{"State and Local Wage Report"});
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(W2WageReportCommandTest, CancelAtTheDetailsQuestionEndsTheCommand) {
    TTaxChild& form = OpenW2(false);
    UseReportDialog();
    ExpectReportPrinter();
    // No "Nothing to report." is expected after this. The same W-2s bring that message when the
    // answer is No, so its absence shows that Cancel ended the command before it.
    ExpectSuppressQuestion(DialogResult::Cancel);
    ChooseWageReport(form);
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The report printer is asked for before anything else, as by the other
// report commands: its set-up dialog has shown when the report dialog
// shows (cancelled here, which ends the command).
TEST_F(W2WageReportCommandTest, TheReportPrinterIsChosenBeforeTheReportDialog) {
    TTaxChild& form = OpenW2(false);
    UseReportDialog();
    ExpectReportPrinter();
    form.FileMenuOpened();
    QAction* item = nullptr;
    for (QAction* action : form.Menus().File->actions())
        if (action->objectName() == QStringLiteral("muMainFileStateWageReport")) item = action;
    ASSERT_NE(item, nullptr);
    std::size_t setUpsBefore = 0;
    // The set-ups are counted inside the callback, at the moment the report dialog is up. Counted
    // after the trigger, the number would be the same whichever came first. The local counter can
    // be captured by reference because the dialog is answered during the trigger below.
    qytest::AnswerNextModal([this, &setUpsBefore](QWidget* shown) {
        for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
            if (prompt.kind == platform::ui::RecordedPrompt::Kind::PrinterSetup) ++setUpsBefore;
        ChooseReport(shown, std::nullopt);
    });
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(captions_, std::vector<std::string>{"State and Local Wage Report"});
    // 0 would mean that the dialog came before the set-up, 2 that the printer was asked for twice.
    EXPECT_EQ(setUpsBefore, 1U) << "the printer set-up before the report dialog";
    EXPECT_NO_THROW(dialogs_.Verify());
}

// The W-2c window's State && Local Wage Report (the corrected report) asks
// for the report printer before its report dialog too; a cancelled set-up
// ends it before the dialog shows.
TEST_F(W2WageReportCommandTest, TheW2cReportAsksForTheReportPrinterFirst) {
    // No W-2s are stored for this test; it needs only the active client and the W-2c window.
    StartForClient(false);
    TTaxChild* form = Open(kFormW2c);
    ASSERT_NE(form, nullptr) << "no W-2c window";
    UseReportDialog();
    std::size_t setUpsBefore = 0;
    qytest::AnswerNextModal([this, &setUpsBefore](QWidget* shown) {
        for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
            if (prompt.kind == platform::ui::RecordedPrompt::Kind::PrinterSetup) ++setUpsBefore;
        ChooseReport(shown, std::nullopt);
    });
    ExpectReportPrinter();
    Trigger(*form, "muMainFileStateWageReport");
    EXPECT_EQ(captions_, std::vector<std::string>{"State and Local Wage Report"});
    EXPECT_EQ(setUpsBefore, 1U) << "the printer set-up before the report dialog";
    EXPECT_NO_THROW(dialogs_.Verify());

    // Cancel in the set-up: no report dialog.
    ExpectReportPrinter(false);
    Trigger(*form, "muMainFileStateWageReport");
    // captions_ still holds the one caption from the first run, so a size of 1 means that the
    // second run showed no report dialog; had it shown one, there would be 2.
    EXPECT_EQ(captions_.size(), 1U);
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing::w2_tools_test

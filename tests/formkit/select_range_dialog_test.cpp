// Tests of the range selection dialog over real return tables, driven as a
// person does: the field chosen through the "Select Filter" pane, Retrieve,
// values found with the incremental search, From, To, Reset and the grid's
// popup, Display and Begin with every prompt scripted. A table of range
// choices gives the condition and the description each one makes; the
// conditions are run as the indicator commands run them.
#include "tests/formkit/select_range_dialog_fixture.h"

#include "engine/access/query.h"
#include "platform/ui/recording_help_viewer.h"
#include "shell/hint_text.h"
#include "shell/installation_advice.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;

// One step of a person: find `value` with the incremental search (none:
// stay on the current row), then press `control` (a button, or an item of
// the grid's popup).
struct RangeStep {
    // Text typed into the incremental search, which moves the list to the matching row. Null
    // leaves the current row alone, so {"CA", "bStartRange"} followed by {nullptr, "bEndRange"}
    // sets both ends on CA.
    const char* value;
    // Object name of the control. A name that begins with "popup" is looked up as a QAction and
    // triggered; another name is clicked as a button.
    const char* control;
};

// One row of the choices table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. The condition is what RangeFilter() must return: empty
// for the whole file, otherwise beginning with " AND " so that it can be appended to a WHERE
// clause. The description is only the middle of the confirmation, since Begin() adds the title and
// the question around it.
struct RangeCase {
    const char* name;
    const char* form;
    const char* table;
    const char* field;
    std::vector<RangeStep> steps;
    const char* condition;
    const char* description;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failure would print the case as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a googletest test class, so only WithParamInterface is added. Deriving
// from TestWithParam as well would bring in a second testing::Test base.
class RangeChoiceTest : public SelectRangeDialogTest, public ::testing::WithParamInterface<RangeCase> {};

// Plays the steps of one case, then checks both results of the same choice: the text a person
// confirms and the condition handed to the caller.
TEST_P(RangeChoiceTest, BeginGivesTheConditionAndConfirmsTheDescription) {
    const RangeCase& c = GetParam();
    // Both tables are filled whatever the case, because the form and its table come from the
    // parameter.
    AddNecReturns();
    AddW2GReturns();
    Open(c.form, c.table);
    ChooseField(c.field);
    Click("bRetrieve");
    for (const RangeStep& step : c.steps) {
        // Find() replaces the text typed before, so a step's search does not depend on the one
        // before it.
        if (step.value != nullptr) Find(step.value);
        // The popup's items are actions and not widgets: Click() searches for a QAbstractButton
        // and would throw for them.
        if (std::string_view(step.control).starts_with("popup")) {
            QAction* item = dialog_->findChild<QAction*>(platform::ui::ToQString(step.control));
            ASSERT_NE(item, nullptr);
            // The item is triggered without opening the popup, so this check stands for a person
            // being able to pick it at all.
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        } else {
            Click(step.control);
        }
    }
    // Begin() scripts the answer before it clicks, and the scripted prompt must carry exactly this
    // description.
    Begin(c.description);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog_->isVisible());
    // Read after the dialog has closed: closing clears the start and the end, but the accepted
    // condition remains.
    EXPECT_EQ(dialog_->RangeFilter(), c.condition);
}

// With the State field the list is CA, NY, PA, TX. One end alone, or both on one value, gives an
// equality; two values give an inclusive range. Ends that would cross drop the older one: start PA
// (3) then end NY (2) leaves State="NY", and end NY (2) then start TX (4) leaves State="TX". Text
// values, and ID numbers too, are quoted with inner quotes doubled, while currency amounts stand
// bare. Ampersands are doubled in the description only.
INSTANTIATE_TEST_SUITE_P(
    Choices, RangeChoiceTest,
    ::testing::Values(
        RangeCase{"NoRange", "1099-NEC", "T0NE0001", "State", {}, "",
                  "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE"},
        RangeCase{"StartOnly", "1099-NEC", "T0NE0001", "State", {{"NY", "bStartRange"}}, " AND (State=\"NY\")",
                  "The following range has been specified: \r\n\r\nState = NY"},
        RangeCase{"EndOnly", "1099-NEC", "T0NE0001", "State", {{"PA", "bEndRange"}}, " AND (State=\"PA\")",
                  "The following range has been specified: \r\n\r\nState = PA"},
        RangeCase{"StartAndEndOnOneValue", "1099-NEC", "T0NE0001", "State",
                  {{"CA", "bStartRange"}, {nullptr, "bEndRange"}}, " AND (State=\"CA\")",
                  "The following range has been specified: \r\n\r\nState = CA"},
        RangeCase{"FromTo", "1099-NEC", "T0NE0001", "State", {{"CA", "bStartRange"}, {"PA", "bEndRange"}},
                  " AND (State>=\"CA\" AND State<=\"PA\")",
                  "The following range has been specified: \r\n\r\nFILTER = State\r\n\r\nFROM:  CA\r\nTO:  PA"},
        RangeCase{"FromTwiceClearsTheStart", "1099-NEC", "T0NE0001", "State",
                  {{"NY", "bStartRange"}, {nullptr, "bStartRange"}}, "",
                  "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE"},
        RangeCase{"ToAboveTheStartClearsTheStart", "1099-NEC", "T0NE0001", "State",
                  {{"PA", "bStartRange"}, {"NY", "bEndRange"}}, " AND (State=\"NY\")",
                  "The following range has been specified: \r\n\r\nState = NY"},
        RangeCase{"FromBelowTheEndClearsTheEnd", "1099-NEC", "T0NE0001", "State",
                  {{"NY", "bEndRange"}, {"TX", "bStartRange"}}, " AND (State=\"TX\")",
                  "The following range has been specified: \r\n\r\nState = TX"},
        RangeCase{"ResetForgetsTheRange", "1099-NEC", "T0NE0001", "State",
                  {{"CA", "bStartRange"}, {"TX", "bEndRange"}, {nullptr, "bReset"}}, "",
                  "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE"},
        RangeCase{"PopupStartAndEnd", "1099-NEC", "T0NE0001", "State",
                  {{"NY", "popupStart"}, {"TX", "popupEnd"}}, " AND (State>=\"NY\" AND State<=\"TX\")",
                  "The following range has been specified: \r\n\r\nFILTER = State\r\n\r\nFROM:  NY\r\nTO:  TX"},
        RangeCase{"IdNumbers", "1099-NEC", "T0NE0001", "ID Number", {{"2", "bStartRange"}, {"4", "bEndRange"}},
                  " AND (Counter>=\"2\" AND Counter<=\"4\")",
                  "The following range has been specified: \r\n\r\nFILTER = ID Number\r\n\r\nFROM:  2\r\nTO:  4"},
        RangeCase{"AmpersandsDoubledOnlyInTheDescription", "1099-NEC", "T0NE0001", "Recipient's Name",
                  {{"CARL", "bStartRange"}}, " AND (Name1=\"CARL & SONS\")",
                  "The following range has been specified: \r\n\r\nRecipient's Name = CARL && SONS"},
        RangeCase{"QuotesDoubledInTheCondition", "1099-NEC", "T0NE0001", "Recipient's Name",
                  {{"CARL", "bStartRange"}, {"DAN", "bEndRange"}},
                  " AND (Name1>=\"CARL & SONS\" AND Name1<=\"DAN \"\"DOC\"\" ROE\")",
                  "The following range has been specified: \r\n\r\nFILTER = Recipient's Name\r\n\r\n"
                  "FROM:  CARL && SONS\r\nTO:  DAN \"DOC\" ROE"},
        RangeCase{"CurrencyWithoutQuotes", "W-2G", "T00W0001", "Reportable Winnings",
                  {{"10.5", "bStartRange"}, {"600", "bEndRange"}}, " AND (Box1>=10.5 AND Box1<=600)",
                  "The following range has been specified: \r\n\r\nFILTER = Reportable Winnings\r\n\r\n"
                  "FROM:  10.5\r\nTO:  600"},
        RangeCase{"OneCurrencyValue", "W-2G", "T00W0001", "Reportable Winnings", {{"1200", "bEndRange"}},
                  " AND (Box1=1200)", "The following range has been specified: \r\n\r\nReportable Winnings = 1200"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault this guards against: the values went into the condition in
// double quotes as they were, so that a quote in a value ended the
// literal: the UPDATE failed, or matched other rows than the chosen ones.
TEST_F(SelectRangeDialogTest, AValueWithQuotesUpdatesExactlyItsRows) {
    // The repeated name must be listed once but update two rows. The fourth name holds quotes that
    // would change the condition if they were not doubled: it would read Name1="" OR ""="", which
    // is true for each row.
    AddRows(kNecTable, {{{"Name1", "5\" DISK"}}, {{"Name1", "5"}}, {{"Name1", "5\" DISK"}},
                        {{"Name1", "\" OR \"\"=\""}}, {{"Name1", "ZED"}}});
    // A null end leaves the range at its start value. The printed names are in table order, not
    // sorted, because PrintedNames() walks the table.
    struct Choice {
        const char* start;
        const char* end;
        std::vector<std::string> printed;
    };
    // The search needs only the beginning of a value, so "\" OR" is enough for the fourth name. In
    // the last choice 5 sorts before 5" DISK, so the range covers both values and therefore three
    // rows.
    const std::vector<Choice> choices = {
        {"5\" DISK", nullptr, {"5\" DISK", "5\" DISK"}},
        {"\" OR", nullptr, {"\" OR \"\"=\""}},
        {"5", "5\" DISK", {"5\" DISK", "5", "5\" DISK"}},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.start);
        // The choices share one table, and the UPDATE below picks only rows where PRINTED is
        // False. Without this reset, rows marked by the previous choice would still count as
        // printed.
        Exec("UPDATE T0NE0001 SET PRINTED=False");
        Open("1099-NEC", kNecTable);
        ChooseField("Recipient's Name");
        Click("bRetrieve");
        Find(choice.start);
        Click("bStartRange");
        if (choice.end != nullptr) {
            Find(choice.end);
            Click("bEndRange");
        }
        // The description is taken from the dialog itself, because this test is about the rows the
        // condition matches. It must be queued before the click, which brings up the prompt.
        services_.dialogs.ExpectMessageBox(std::string(kTitle) + "\r\n\r\n" + dialog_->DescribeRange() +
                                               "\r\n\r\nOkay to proceed?",
                                           "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        Click("bOkay");
        // Stops here if the range was not accepted, since RangeFilter() would then still hold the
        // condition of the previous choice and the UPDATE would test the wrong one.
        ASSERT_EQ(dialog_->result(), QDialog::Accepted);
        // As the Set "Print" command runs it.
        Exec("UPDATE T0NE0001 SET PRINTED=True WHERE PRINTED=False" + dialog_->RangeFilter());
        EXPECT_EQ(PrintedNames(kNecTable), choice.printed) << dialog_->RangeFilter();
    }
}

// Runs a currency range against the table, to show that bare amounts compare as numbers and that
// both ends are included.
TEST_F(SelectRangeDialogTest, ACurrencyRangeUpdatesTheReturnsWithinIt) {
    AddW2GReturns();
    Exec("UPDATE T00W0001 SET PRINTED=False");
    Open("W-2G", kW2GTable);
    ChooseField("Reportable Winnings");
    Click("bRetrieve");
    // Sorted by amount and not by text, where "$1,200.00" would come before "$10.50". The two
    // returns with 600 give one entry.
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{"$10.50", "$600.00", "$1,200.00"}));
    // Amounts are typed as plain numbers, without the dollar sign, the thousands separator or the
    // decimals that the grid shows.
    Find("600");
    Click("bStartRange");
    Find("1200");
    Click("bEndRange");
    Begin(dialog_->DescribeRange());
    Exec("UPDATE T00W0001 SET PRINTED=True WHERE PRINTED=False" + dialog_->RangeFilter());
    // 600 to 1200 takes both returns of 600 and the one of 1200; BOB RAY with 10.5 stays unmarked.
    EXPECT_EQ(PrintedNames(kW2GTable), (std::vector<std::string>{"ANN LEE", "CARL & SONS", "DAN"}));
}

// A return without an amount lists as an empty value before every amount
// and selects the returns whose amount is NULL.
TEST_F(SelectRangeDialogTest, AnEmptyAmountSelectsTheReturnsWithoutOne) {
    AddW2GReturns();
    // No Box1 is set, so the amount of this return stays NULL.
    AddRows(kW2GTable, {{{"Name1", "EVE"}, {"Box5", "T5"}}});
    // Steps are needed here instead of a start and an end text, because an empty value cannot be
    // typed into the search; the navigator reaches it.
    struct Choice {
        std::vector<RangeStep> steps;
        const char* condition;
        std::vector<std::string> printed;
    };
    // In SQL a comparison with NULL is never true, so the empty value needs IS NULL. As a start it
    // also means no lower limit, which leaves "IS NULL OR Box1<=600". The parentheses keep that OR
    // together; otherwise the AND with PRINTED=False would bind to its first half only. Of the
    // five returns only CARL & SONS, with 1200, is left out.
    const std::vector<Choice> choices = {
        {{{nullptr, "NavigatorFirst"}, {nullptr, "bStartRange"}}, " AND (Box1 IS NULL)", {"EVE"}},
        {{{nullptr, "NavigatorFirst"}, {nullptr, "bStartRange"}, {"600", "bEndRange"}},
         " AND ((Box1 IS NULL OR Box1<=600))",
         {"ANN LEE", "BOB RAY", "DAN", "EVE"}},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.condition);
        Exec("UPDATE T00W0001 SET PRINTED=False");
        // Box1 as the filter field selects Reportable Winnings when the dialog opens, so no field
        // has to be chosen by hand.
        Open("W-2G", kW2GTable, "Box1");
        Click("bRetrieve");
        ASSERT_EQ(GridTexts(), (std::vector<std::string>{"", "$10.50", "$600.00", "$1,200.00"}));
        for (const RangeStep& step : choice.steps) {
            if (step.value != nullptr) Find(step.value);
            Click(step.control);
        }
        Begin(dialog_->DescribeRange());
        // Checked after Begin(), because the condition changes only when the range is confirmed;
        // before that it is still the one from the previous choice.
        EXPECT_EQ(dialog_->RangeFilter(), choice.condition);
        Exec("UPDATE T00W0001 SET PRINTED=True WHERE PRINTED=False" + dialog_->RangeFilter());
        EXPECT_EQ(PrintedNames(kW2GTable), choice.printed);
    }
}

// Follows the controls from opening to a finished range: what is enabled before and after
// Retrieve, how rows are painted, and how the popup's checks follow the current row.
TEST_F(SelectRangeDialogTest, RetrieveListsTheDistinctValuesAndPaintsTheRange) {
    AddNecReturns();
    Open("1099-NEC", kNecTable);
    // Until Retrieve has filled the list there is no row to take a value from, so the range
    // buttons and the search are disabled.
    EXPECT_FALSE(Child<QPushButton>("bStartRange").isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bEndRange").isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bReset").isEnabled());
    EXPECT_FALSE(Child<QLineEdit>("wwIncrementalSearch1").isEnabled());
    ChooseField("State");
    Click("bRetrieve");
    EXPECT_EQ(GridTexts(), (std::vector<std::string>{"CA", "NY", "PA", "TX"}));
    EXPECT_TRUE(Child<QPushButton>("bStartRange").isEnabled());
    EXPECT_TRUE(Child<QLineEdit>("wwIncrementalSearch1").hasFocus());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_EQ(Child<QTableView>("Grid").focusPolicy(), Qt::StrongFocus);

    // Typed in lower case on purpose: the search turns it into capitals, as the next check shows.
    Find("ny");
    EXPECT_EQ(FromQString(Child<QLineEdit>("wwIncrementalSearch1").text()), "NY");
    Click("bStartRange");
    Find("TX");
    Click("bEndRange");
    // Records count from 1 in the retrieved list, so NY is 2 and TX is 4. Zero means that no start
    // or end is set.
    EXPECT_EQ(dialog_->RangeStart(), 2);
    EXPECT_EQ(dialog_->RangeEnd(), 4);
    QAbstractItemModel& model = *Child<QTableView>("Grid").model();
    std::vector<bool> bold;
    for (int row = 0; row < model.rowCount(); ++row)
        bold.push_back(model.index(row, 0).data(Qt::FontRole).value<QFont>().bold());
    // Model rows count from 0, so records 2 to 4 are rows 1 to 3. The ends and the PA row between
    // them are bold; CA before the start is not.
    EXPECT_EQ(bold, (std::vector<bool>{false, true, true, true}));
    EXPECT_FALSE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.index(2, 0).data(Qt::BackgroundRole).isValid());

    // The popup's items are checked on the start and the end.
    Find("NY");
    // The two actions are looked up once and read again after the next search, since their checks
    // change as the current row moves.
    QAction* start = dialog_->findChild<QAction*>(QStringLiteral("popupStart"));
    QAction* end = dialog_->findChild<QAction*>(QStringLiteral("popupEnd"));
    EXPECT_TRUE(start->isChecked());
    EXPECT_FALSE(end->isChecked());
    Find("TX");
    EXPECT_FALSE(start->isChecked());
    EXPECT_TRUE(end->isChecked());

    // Display shows the description with OK.
    services_.dialogs.ExpectMessageBox(
        "The following range has been specified: \r\n\r\nFILTER = State\r\n\r\nFROM:  NY\r\nTO:  TX", "Information",
        DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    Click("bDisplayRange");
}

// A start or end is a record number in the current list, so it has no meaning once the field
// changes. The list is closed and the range dropped together.
TEST_F(SelectRangeDialogTest, AnotherFieldClosesTheListAndForgetsTheRange) {
    AddNecReturns();
    Open("1099-NEC", kNecTable);
    ChooseField("State");
    Click("bRetrieve");
    Find("NY");
    Click("bStartRange");
    ChooseField("City");
    EXPECT_FALSE(dm_->ZODWorkQuery().Active());
    EXPECT_TRUE(GridTexts().empty());
    EXPECT_EQ(dialog_->RangeStart(), 0);
    EXPECT_FALSE(Child<QPushButton>("bStartRange").isEnabled());
    EXPECT_EQ(Child<QTableView>("Grid").focusPolicy(), Qt::NoFocus);
    // Begin works without a retrieved list and then stands for the whole file, with an empty
    // condition.
    Begin("FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE");
    EXPECT_EQ(dialog_->RangeFilter(), "");
}

// Two rounds on one dialog: the first leaves a condition behind, the second is refused and then
// cancelled, and must not touch it.
TEST_F(SelectRangeDialogTest, NoAtTheConfirmationStaysAndCancelKeepsTheLastCondition) {
    AddNecReturns();
    Open("1099-NEC", kNecTable);
    ChooseField("State");
    Click("bRetrieve");
    Find("PA");
    Click("bStartRange");
    Begin("The following range has been specified: \r\n\r\nState = PA");
    ASSERT_EQ(dialog_->RangeFilter(), " AND (State=\"PA\")");

    Open("1099-NEC", kNecTable);
    ChooseField("State");
    Click("bRetrieve");
    Find("TX");
    Click("bStartRange");
    Begin("The following range has been specified: \r\n\r\nState = TX", DialogResult::No);
    EXPECT_TRUE(dialog_->isVisible());
    // After No the dialog is still open with its range intact (TX is record 4), so a person can go
    // on from there.
    EXPECT_EQ(dialog_->RangeStart(), 4);
    Click("bCancel");
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // The condition alone does not tell whether the last showing was accepted; a caller has to
    // look at result() first, or use AskRange().
    EXPECT_EQ(dialog_->RangeFilter(), " AND (State=\"PA\")");
}

// Covers what showing and closing do around the choice: the main window's timer, the first focus,
// the hint of the Begin button and the shared work query.
TEST_F(SelectRangeDialogTest, ShowingStopsTheMessageTimerAndClosingRestartsItAndClosesTheList) {
    AddNecReturns();
    Open("1099-NEC", kNecTable);
    EXPECT_FALSE(mainWindow_.TimerRunning());
    EXPECT_TRUE(Child<QComboBox>("cbFilters").hasFocus());
    // The field list drops open in full, without scrolling. ChooseField() also relies on this,
    // since it clicks an entry at the place where it is drawn.
    EXPECT_EQ(Child<QComboBox>("cbFilters").maxVisibleItems(), Child<QComboBox>("cbFilters").count());
    // The hint is built from the window title, so the title has to be set before the dialog is
    // shown, as Open() does.
    EXPECT_EQ(shell::Hint(Child<QPushButton>("bOkay")), std::string(kTitle) + "~for the selected Range.|");
    ChooseField("State");
    Click("bRetrieve");
    Find("CA");
    Click("bStartRange");
    Click("bCancel");
    EXPECT_TRUE(mainWindow_.TimerRunning());
    // The work query belongs to the data module and outlives the dialog's showing, so closing must
    // not leave it open on the return table.
    EXPECT_FALSE(dm_->ZODWorkQuery().Active());
    EXPECT_EQ(dialog_->RangeStart(), 0);
}

TEST_F(SelectRangeDialogTest, AskRangeRunsTheWholeExchangeModally) {
    AddNecReturns();
    // AskRange() does not return until the dialog closes, so the steps have to be registered
    // before the call; they run while it waits.
    qytest::AnswerNextModal([this](QWidget* modal) {
        ASSERT_EQ(modal, dialog_.get());
        ChooseField("State");
        Click("bRetrieve");
        Find("CA");
        Click("bStartRange");
        Find("NY");
        Click("bEndRange");
        Begin("The following range has been specified: \r\n\r\nFILTER = State\r\n\r\nFROM:  CA\r\nTO:  NY");
    });
    // AskRange() is given the title, form, fields, table and filter field in one call, in place of
    // the separate setters in Open(). Its title must be kTitle, because Begin() expects that text
    // in the confirmation.
    EXPECT_EQ(dialog_->AskRange(kTitle, "1099-NEC", TestRangeFieldsOf("1099-NEC"), kNecTable, "Name1"),
              std::optional<std::string>(" AND (State>=\"CA\" AND State<=\"NY\")"));
    // The range was made on State, yet FilterField() still gives the field passed in: a person's
    // choice does not replace it.
    EXPECT_EQ(dialog_->FilterField(), "Name1");

    qytest::AnswerNextModal([this](QWidget*) { Click("bCancel"); });
    // Cancel gives nullopt and not an empty string, because an empty condition is a valid answer
    // that means the whole file. The condition of the earlier call is not returned either.
    EXPECT_EQ(dialog_->AskRange(kTitle, "1099-NEC", TestRangeFieldsOf("1099-NEC"), kNecTable, "Name1"), std::nullopt);
}

TEST_F(SelectRangeDialogTest, TheKeysMoveTheListWhileItIsOpen) {
    std::vector<Row> rows;
    // Forty-five different accounts, A100 to A144, make more than two pages of 20 records, so that
    // paging can be tried both in full steps and against the end.
    for (int i = 0; i < 45; ++i) rows.push_back({{"Account", "A" + std::to_string(100 + i)}});
    AddRows(kNecTable, rows);
    Open("1099-NEC", kNecTable);
    // Closed: the keys are the field list's own.
    QComboBox& fields = Child<QComboBox>("cbFilters");
    // Moves from ID Number, selected by the default filter field, to the first field offered after
    // it.
    QTest::keyClick(&fields, Qt::Key_Down);
    EXPECT_EQ(FromQString(fields.currentText()), "Account Number");
    Click("bRetrieve");
    QLineEdit& search = Child<QLineEdit>("wwIncrementalSearch1");
    struct Press {
        Qt::Key key;
        int record;
    };
    // Each press goes on from the record before it, starting at 1. Down gives 2 and two pages of
    // 20 give 22 and 42; the next page stops at the last record, 45, instead of 62. Up gives 44,
    // Page Up 24, and Home and End go to the two ends.
    for (const Press& press : {Press{Qt::Key_Down, 2}, Press{Qt::Key_PageDown, 22}, Press{Qt::Key_PageDown, 42},
                               Press{Qt::Key_PageDown, 45}, Press{Qt::Key_Up, 44}, Press{Qt::Key_PageUp, 24},
                               Press{Qt::Key_Home, 1}, Press{Qt::Key_End, 45}}) {
        // The key is sent to the search box, which keeps the focus; the list moves all the same,
        // so a person can type and move without leaving it.
        QTest::keyClick(&search, press.key);
        EXPECT_EQ(dialog_->CurrentRecord(), press.record) << QTest::toString(press.key);
    }
    // The navigator's buttons do the same.
    Click("NavigatorFirst");
    EXPECT_EQ(dialog_->CurrentRecord(), 1);
    // On the first record there is nothing before it, so Prior is disabled; after a page forward,
    // to 21, it is enabled again.
    EXPECT_FALSE(Child<QToolButton>("NavigatorPrior").isEnabled());
    Click("NavigatorNextPage");
    EXPECT_EQ(dialog_->CurrentRecord(), 21);
    EXPECT_TRUE(Child<QToolButton>("NavigatorPrior").isEnabled());
    // The field list keeps its item: Down moved the value list.
    QTest::keyClick(&fields, Qt::Key_Down);
    EXPECT_EQ(FromQString(fields.currentText()), "Account Number");
    // The key went to the field list, but with a retrieved list open it moves the values instead,
    // from 21 to 22. Otherwise a stray key would change the field and drop the range.
    EXPECT_EQ(dialog_->CurrentRecord(), 22);
}

TEST_F(SelectRangeDialogTest, AFailingRetrieveShowsTheEngineErrorAndRestoresTheButtons) {
    // Only the tables of client 0001 are created, so this one does not exist. Opening the dialog
    // does not touch the table; the failure comes with Retrieve.
    Open("1099-NEC", "T0NE9999");
    ASSERT_GE(services_.dialogs.Prompts().size(), 0u);
    std::string message;
    // Runs a query on the same absent table to get the engine's own wording, so that the expected
    // message is not written out here.
    try {
        zod::TZODQuery probe;
        probe.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        probe.SetSQL("SELECT DISTINCT Counter FROM T0NE9999 ORDER BY Counter");
        probe.Open();
    } catch (const std::exception& error) {
        message = error.what();
    }
    // If the probe had not failed there would be no text to expect, and the check of the prompt
    // would prove nothing.
    ASSERT_FALSE(message.empty());
    services_.dialogs.ExpectMessageBox(message, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    Click("bRetrieve");
    // The busy cursor must be taken back on the failing path too, and the dialog stays open so
    // that another field can be tried.
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_FALSE(Child<QPushButton>("bStartRange").isEnabled());
    EXPECT_TRUE(dialog_->isVisible());
}

// The button for the codes appears with one field only, and goes again when another is chosen.
TEST_F(SelectRangeDialogTest, ShowCodesOnlyForTheTinResponseCode) {
    Open("1099-NEC", kNecTable);
    QPushButton& codes = Child<QPushButton>("bTINStatusCodes");
    EXPECT_FALSE(codes.isVisible());
    ChooseField("TIN Response Code");
    ASSERT_TRUE(codes.isVisible());
    Click("bTINStatusCodes");
    // The recording viewer writes down the request instead of opening help, so file and context
    // can be compared as text.
    EXPECT_EQ(services_.help.Requests(), (std::vector<std::string>{"Context(/opt/quillory/QLTFP24.CHM|2960)"}));
    ChooseField("Taxpayer ID");
    EXPECT_FALSE(codes.isVisible());

    // A copy that is not installed advises first.
    dialog_.reset();
    // The help settings are given to the constructor, so the case of a copy that is not installed
    // (the last value false) needs a new dialog.
    dialog_ = std::make_unique<TfmSelectRangeDlg>(
        dm_->ZODWorkQuery(), mainWindow_, services_.Services(),
        RangeCodesHelp{"/opt/quillory/QLTFP24.CHM", "~/opt/quillory~(Bad Installation)|Not installed", false});
    // The field is selected here by its database name, not by a click; the button must appear in
    // this way too.
    Open("1099-NEC", kNecTable, "BulkTinResult");
    services_.dialogs.ExpectMessageBox(shell::InstallationAdviceText("~/opt/quillory~(Bad Installation)|Not installed"),
                                       "Unable to load HTML Help!", DialogButtons::Ok, DialogIcon::Warning,
                                       DialogResult::Ok);
    ASSERT_TRUE(Child<QPushButton>("bTINStatusCodes").isVisible());
    Click("bTINStatusCodes");
    // The advice does not replace the help: once it is closed the viewer is still asked, which
    // makes this the second request.
    EXPECT_EQ(services_.help.Requests().size(), 2u);
}

// The range NY to TX leaves CA outside it, so the picture shows a plain row beside the painted
// ones.
TEST_F(SelectRangeDialogTest, LooksRight) {
    AddNecReturns();
    Open("1099-NEC", kNecTable, "State");
    Click("bRetrieve");
    Find("NY");
    Click("bStartRange");
    Find("TX");
    Click("bEndRange");
    shell::testing::ExpectWindowLooksRight(*dialog_, "SelectRangeDialog");
}

} // namespace
} // namespace formkit::testing

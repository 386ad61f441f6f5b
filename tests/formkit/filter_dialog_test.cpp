// Tests of the filter dialog driven as a person does: fields clicked in the
// list, operator buttons pressed, amounts typed, Accept, Reject, Refresh,
// the type list chosen with the mouse, Begin and Cancel. A table of
// conditions gives the listed lines and the filter text each one makes;
// the filter is run as the form window runs it, on a real W-2G table.
#include "formkit/window/filter_dialog.h"

#include "datamodel/table_writers.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// The same table is created from the client number "0001" and written out again in the UPDATE
// statement of the voiding test, so all three have to agree.
constexpr std::string_view kW2GTable = "T00W0001";
constexpr std::string_view kFilterTitle = "W-2G Client 0001 Filtering Constraints";
// Each entry is a caption, a tab and the value stored in the table. The blanks around Bingo's 2
// are deliberate: the filter must contain "2" without them. The dialog puts an entry for all
// wagers in front, so Bingo is entry 2 of the type list, not entry 1.
constexpr std::string_view kWagerItems[] = {"Horse race\t1", "Bingo\t 2 ", "Keno\t3"};

// Each test gets a fresh dialog built on the inherited main window and on services_. The helpers
// find controls by object name and send real mouse and key events, so renaming a control in the
// dialog breaks them at run time, not at compile time.
class FilterDialogTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        dialog_ = std::make_unique<TfmFilterDialog>(mainWindow_, services_.Services());
    }
    // The dialog goes first because it was built on the main window and services_. An exception
    // from Verify is turned into a test failure here, so the base class still gets to clean up its
    // database.
    void TearDown() override {
        dialog_.reset();
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    // What the form window does before it shows the dialog: `fields` in the
    // list, the wager types when asked.
    void Open(const std::vector<std::string>& fields, bool wagerTypes = false) {
        // The order matters: Reset empties the field list and the type list, so both are filled
        // after it. Showing the window comes last, and the wait is there because the clicks that
        // follow need a window that is really on screen.
        dialog_->setWindowTitle(ToQString(kFilterTitle));
        dialog_->Reset();
        for (const std::string& field : fields) dialog_->AddField(field);
        if (wagerTypes) dialog_->FillWagerTypes("Box3Type", kWagerItems);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }

    // Throws where a GoogleTest ASSERT cannot be used, since those need a function returning void.
    // GoogleTest reports the exception as a failure that names the missing control.
    template <typename T>
    T& Child(std::string_view name) {
        T* child = dialog_->findChild<T*>(ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }
    // Goes through the mouse, not click(), so a disabled or hidden button does not react as it
    // would for a person. QAbstractButton covers tool buttons, push buttons and check boxes alike.
    void Click(std::string_view button) { QTest::mouseClick(&Child<QAbstractButton>(button), Qt::LeftButton); }

    // An exact match is needed because field names share beginnings: a prefix search for "Box1"
    // would also find "Box14" and "Box15". The click goes to the viewport, as item rectangles are
    // given in its coordinates.
    void ClickField(std::string_view field) {
        QListWidget& list = Child<QListWidget>("lbFields");
        const auto found = list.findItems(ToQString(field), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
    }
    void TypeAmount(std::string_view amount) {
        QLineEdit& edit = Child<QLineEdit>("edValue");
        edit.setFocus();
        // Selects the amount already there, such as "0.00", so the typed keys replace it instead
        // of being inserted into it.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, ToQString(amount));
    }
    // Opens the type list with F4 and clicks entry `item`.
    void ChooseType(int item) {
        // Needs a dialog opened with wager types, since the list is hidden otherwise. The final
        // check on the index catches a click that missed the entry, which would otherwise show up
        // later as a wrong filter.
        QComboBox& types = Child<QComboBox>("cbType");
        ASSERT_TRUE(types.isVisible());
        types.setFocus();
        QTest::keyClick(&types, Qt::Key_F4);
        QAbstractItemView* list = types.view();
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(types.model()->index(item, 0)).center());
        ASSERT_EQ(types.currentIndex(), item);
    }
    std::vector<std::string> ListedFields() {
        QListWidget& list = Child<QListWidget>("lbFields");
        std::vector<std::string> fields;
        for (int i = 0; i < list.count(); ++i) fields.push_back(FromQString(list.item(i)->text()));
        return fields;
    }

    // Declared before dialog_, so it is destroyed after the dialog even if TearDown did not run to
    // its end.
    shell::testing::TestServices services_;
    std::unique_ptr<TfmFilterDialog> dialog_;
};

// One step of a person. A field is clicked first when one is named; then
// the operator button when one is named; then the amount typed when one is
// given; then `action`: "sbAccept", "sbReject", "bRefresh", "Enter" (in the
// amount) or nothing.
struct FilterStep {
    const char* field;
    const char* operatorButton;
    const char* amount;
    const char* action;
};

// The filter and the lines are stated separately because they can disagree: a line is added with
// each Accept, while the filter has one condition for each field. The chosen wager type and the
// void check box appear in no line.
struct FilterCase {
    const char* name;
    std::vector<FilterStep> steps;
    bool wagerTypes;
    int type; // the type chosen from the list; -1: none
    bool clearVoids;
    const char* filter;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages, in place of the
// raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterTextTest : public FilterDialogTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTextTest, BeginGivesTheFilterOfTheConditions) {
    const FilterCase& c = GetParam();
    Open({"Box1", "Box2", "Box4"}, c.wagerTypes);
    for (const FilterStep& step : c.steps) {
        if (step.field != nullptr) ClickField(step.field);
        if (step.operatorButton != nullptr) Click(step.operatorButton);
        if (step.amount != nullptr) TypeAmount(step.amount);
        // A null action becomes an empty view first, because a string_view must not be built from
        // a null pointer.
        const std::string_view action = step.action != nullptr ? step.action : "";
        if (action == "Enter") {
            QTest::keyClick(&Child<QLineEdit>("edValue"), Qt::Key_Return);
        } else if (!action.empty()) {
            Click(action);
        }
    }
    // Runs after the steps, so the type is added to conditions already accepted. Cases that give a
    // type also set wagerTypes, or the visibility check in ChooseType would stop them.
    if (c.type >= 0) ChooseType(c.type);
    if (c.clearVoids) Click("chResetVoids");
    EXPECT_EQ(dialog_->FilterLines(), c.lines);
    // A disabled button would ignore the click, and the checks after it would then fail for a
    // reason hard to see.
    ASSERT_TRUE(Child<QPushButton>("bOkay").isEnabled());
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->ResetVoids(), c.clearVoids);
    EXPECT_EQ(dialog_->FilterLineCount(), static_cast<int>(c.lines.size()));
    // Read after the dialog has closed, as its caller does, so accepting must not clear the
    // conditions.
    EXPECT_EQ(dialog_->GetFilterText(), c.filter);
}

// Amounts are listed as currency but filtered as plain numbers: -5 is listed as ($5.00) and
// becomes "Box4 > -5". In the replaced case Box1 is accepted twice, giving three lines but two
// conditions, with 1234.5 in place of 600; Refresh rebuilds the lines from the conditions. With no
// condition the filter is "1 = 0", which matches no row, and choosing a wager type does not change
// that. The case names become part of the test names, so they may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Conditions, FilterTextTest,
    ::testing::Values(
        FilterCase{"OnlyClearVoids", {}, false, -1, true, "1 = 0", {}},
        FilterCase{"TwoConditions",
                   {{"Box1", "sbGE", "600", "sbAccept"}, {"Box2", "sbLT", "10.5", "Enter"}},
                   false, -1, false, "Box1 >= 600 AND Box2 < 10.5", {"Box1 >= $600.00", "Box2 < $10.50"}},
        FilterCase{"EveryOperator",
                   {{"Box1", "sbLE", "1234567.89", "sbAccept"}, {"Box2", "sbEQ", "0", "sbAccept"},
                    {"Box4", "sbGT", "-5", "sbAccept"}},
                   false, -1, false, "Box1 <= 1234567.89 AND Box2 = 0 AND Box4 > -5",
                   {"Box1 <= $1,234,567.89", "Box2 = $0.00", "Box4 > ($5.00)"}},
        FilterCase{"ReplacedConditionListedTwiceUntilRefresh",
                   {{"Box1", "sbGE", "600", "sbAccept"}, {"Box2", "sbLT", "7", "sbAccept"},
                    {"Box1", "sbEQ", "1234.5", "sbAccept"}},
                   false, -1, false, "Box1 = 1234.5 AND Box2 < 7",
                   {"Box1 >= $600.00", "Box2 < $7.00", "Box1 = $1,234.50"}},
        FilterCase{"RefreshListsEachConditionOnce",
                   {{"Box1", "sbGE", "600", "sbAccept"}, {"Box1", "sbEQ", "1234.5", "sbAccept"},
                    {nullptr, nullptr, nullptr, "bRefresh"}},
                   false, -1, false, "Box1 = 1234.5", {"Box1 = $1,234.50"}},
        FilterCase{"RejectRemovesTheCondition",
                   {{"Box1", "sbGE", "600", "sbAccept"}, {"Box2", "sbLT", "10.5", "sbAccept"},
                    {"Box1", nullptr, nullptr, "sbReject"}},
                   false, -1, false, "Box2 < 10.5", {"Box2 < $10.50"}},
        FilterCase{"AllWagersAddsNothing", {{"Box1", "sbGE", "600", "sbAccept"}}, true, 0, false, "Box1 >= 600",
                   {"Box1 >= $600.00"}},
        FilterCase{"AWagerTypeAddsItsTrimmedValue", {{"Box1", "sbGE", "600", "sbAccept"}}, true, 2, false,
                   "Box1 >= 600 AND Box3Type = \"2\"", {"Box1 >= $600.00"}},
        FilterCase{"AWagerTypeWithoutConditionsMatchesNothing", {}, true, 3, true, "1 = 0", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the enabling of the controls step by step: a field enables the operators, an operator
// enables Accept, and an accepted condition enables Begin and, while its field is selected,
// Reject. The message timer is stopped while the dialog is open and runs again after Cancel.
TEST_F(FilterDialogTest, ChoosingAFieldShowsItsConditionAgain) {
    Open({"Box1", "Box2"});
    EXPECT_FALSE(Child<QPushButton>("bOkay").isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>("sbGE").isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>("sbReject").isEnabled());
    EXPECT_FALSE(mainWindow_.TimerRunning());
    ClickField("Box1");
    EXPECT_EQ(mainWindow_.StatusMessage(), "Field Selected = Box1");
    EXPECT_TRUE(Child<QAbstractButton>("sbGE").isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>("sbAccept").isEnabled());
    Click("sbGT");
    EXPECT_TRUE(Child<QLineEdit>("edValue").hasFocus());
    EXPECT_TRUE(Child<QAbstractButton>("sbAccept").isEnabled());
    TypeAmount("2500");
    // Enter does the same as Accept here, then gives the focus back to the list so that the next
    // field can be chosen.
    QTest::keyClick(&Child<QLineEdit>("edValue"), Qt::Key_Return);
    EXPECT_TRUE(Child<QListWidget>("lbFields").hasFocus());
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbFields").title()), "Select A Currency Field");
    EXPECT_TRUE(Child<QPushButton>("bOkay").isEnabled());

    // Box2 has no condition yet, so the amount typed for Box1 must not carry over to it. Going
    // back to Box1 brings back its operator and its 2500, now shown as "2,500.00".
    ClickField("Box2");
    EXPECT_EQ(mainWindow_.StatusMessage(), "Field Selected = Box2");
    EXPECT_EQ(FromQString(Child<QLineEdit>("edValue").text()), "0.00");
    EXPECT_FALSE(Child<QAbstractButton>("sbReject").isEnabled());
    ClickField("Box1");
    EXPECT_TRUE(Child<QAbstractButton>("sbGT").isChecked());
    EXPECT_EQ(FromQString(Child<QLineEdit>("edValue").text()), "2,500.00");
    EXPECT_TRUE(Child<QAbstractButton>("sbReject").isEnabled());

    // Enter in the amount without an operator returns to the list.
    Open({"Box1"});
    // A selected field and an amount are not enough for a condition: without an operator no line
    // is added, and Enter just moves the focus.
    ClickField("Box1");
    TypeAmount("5");
    QTest::keyClick(&Child<QLineEdit>("edValue"), Qt::Key_Return);
    EXPECT_TRUE(Child<QListWidget>("lbFields").hasFocus());
    EXPECT_TRUE(dialog_->FilterLines().empty());
    Click("bCancel");
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_TRUE(mainWindow_.TimerRunning());
}

// Every part of the dialog is given a value first, so each check after Reset has something that
// could have been left behind.
TEST_F(FilterDialogTest, ResetEmptiesEverythingAndHidesTheTypes) {
    Open({"Box1"}, true);
    EXPECT_TRUE(Child<QComboBox>("cbType").isVisible());
    EXPECT_EQ(shell::Hint(Child<QComboBox>("cbType")), "Select the type of wager to be filtered|");
    ClickField("Box1");
    Click("sbLT");
    TypeAmount("600");
    Click("sbAccept");
    Click("chResetVoids");
    Click("bCancel");

    // One dialog serves one opening after another, so this call is what keeps the fields,
    // conditions and wager types of one form out of the next.
    dialog_->Reset();
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    EXPECT_TRUE(ListedFields().empty());
    EXPECT_TRUE(dialog_->FilterLines().empty());
    EXPECT_EQ(dialog_->Conditions().Count(), 0);
    // An emptied dialog still gives a complete condition. "1 = 0" matches no row, so an UPDATE run
    // with it voids nothing.
    EXPECT_EQ(dialog_->GetFilterText(), "1 = 0");
    EXPECT_FALSE(dialog_->ResetVoids());
    EXPECT_EQ(FromQString(Child<QLineEdit>("edValue").text()), "0.00");
    for (const char* button : {"sbLT", "sbLE", "sbEQ", "sbGE", "sbGT"})
        EXPECT_FALSE(Child<QAbstractButton>(button).isChecked()) << button;
    EXPECT_FALSE(Child<QComboBox>("cbType").isVisible());
    EXPECT_EQ(Child<QComboBox>("cbType").count(), 0);
    EXPECT_EQ(shell::Hint(Child<QComboBox>("cbType")), "");
    EXPECT_FALSE(Child<QPushButton>("bOkay").isEnabled());
}

// Opening the list sends the window title with the hint text up to its "|", and closing it by the
// choice sends an empty title and text. That makes two messages for one choice, in that order.
TEST_F(FilterDialogTest, TheTypeListShowsItsHintAsATrayMessageWhileOpen) {
    Open({"Box1"}, true);
    ChooseType(1);
    ASSERT_EQ(mainWindow_.TrayMessages().size(), 2u);
    EXPECT_EQ(mainWindow_.TrayMessages()[0],
              (std::pair<std::string, std::string>{std::string(kFilterTitle), "Select the type of wager to be filtered"}));
    EXPECT_EQ(mainWindow_.TrayMessages()[1], (std::pair<std::string, std::string>{"", ""}));
}

// Runs the filter text in a real UPDATE, which proves that the database accepts its syntax and
// compares the amounts as numbers.
TEST_F(FilterDialogTest, TheFilterVoidsExactlyTheMatchingReturns) {
    datamodel::CreateT00WTable(datamodel::kCurrentYearDatabaseName, "0001");
    zod::TZODTable& table = Table(std::string(kW2GTable));
    table.Open();
    struct Win {
        const char* name;
        const char* box1;
        const char* type;
        const char* box7;
    };
    // The filter will be Box1 >= 600, Box7 < 10.5 and type 2. Each rejected row fails exactly one
    // part: BOB by a cent in Box1, CARL by his type, DAN because 10.5 is not below 10.5. ANN sits
    // on the lower limit with 600 and must match, and EVE matches well inside the limits.
    for (const Win& win : {Win{"ANN", "600", "2", "10"}, Win{"BOB", "599.99", "2", "0"}, Win{"CARL", "1200", "1", "0"},
                           Win{"DAN", "5000", "2", "10.5"}, Win{"EVE", "700", "2", "3"}}) {
        table.Append();
        table.FieldByName("Name1").SetAsString(win.name);
        table.FieldByName("Box1").SetAsString(win.box1);
        table.FieldByName("Box3Type").SetAsString(win.type);
        table.FieldByName("Box7").SetAsString(win.box7);
        table.Post();
    }

    // The W-2G window's list: its currency fields in column order.
    dialog_->setWindowTitle(ToQString(kFilterTitle));
    dialog_->Reset();
    // Takes the names from the table itself. Box3Type is not a currency field and stays out of the
    // list, though the wager type still filters on it.
    dialog_->AddCurrencyFields(table);
    dialog_->FillWagerTypes("Box3Type", kWagerItems);
    EXPECT_EQ(ListedFields(), (std::vector<std::string>{"Box1", "Box3Amount", "Box4", "Box7", "Box14", "Box15",
                                                        "Box16", "Box17"}));
    // Set up before exec(), which does not return until the dialog closes. The steps run while it
    // is open, and the click on bOkay at their end is what lets exec() return.
    qytest::AnswerNextModal([this](QWidget*) {
        ClickField("Box1");
        Click("sbGE");
        TypeAmount("600");
        Click("sbAccept");
        ClickField("Box7");
        Click("sbLT");
        TypeAmount("10.5");
        Click("sbAccept");
        ChooseType(2);
        Click("bOkay");
    });
    ASSERT_EQ(dialog_->exec(), QDialog::Accepted);
    // Closed before the UPDATE and opened again after it, so the loop below reads the rows as the
    // statement left them.
    table.Close();
    Exec("UPDATE T00W0001 SET VOID=TRUE WHERE (" + dialog_->GetFilterText() + ")");
    table.Open();
    std::vector<std::string> voided;
    for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName("Void").AsBoolean()) voided.push_back(table.FieldByName("Name1").AsString());
    EXPECT_EQ(voided, (std::vector<std::string>{"ANN", "EVE"})) << dialog_->GetFilterText();
}

TEST_F(FilterDialogTest, LooksRight) {
    Open({"Box1", "Box3Amount", "Box4", "Box7"}, true);
    ClickField("Box1");
    Click("sbGE");
    TypeAmount("600");
    Click("sbAccept");
    // The window is compared with a condition accepted and the type list visible, so the picture
    // covers the controls that an empty dialog would show disabled or not at all.
    shell::testing::ExpectWindowLooksRight(*dialog_, "FilterDialog");
}

} // namespace
} // namespace formkit

// The Tools menu of the 1099-MISC and 1099-NEC windows over a real main
// window: which items each kind of client and table is offered (also on
// the 1099-K and 1099-G windows), Kill This
// File chosen from the menu (the window then shows an empty table and the
// bulk items go off), and Filtering: the six amount fields of 1099-NEC
// offered, the VOID indicators cleared, and a condition voiding only the
// returns that meet it.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/window/tax_child_menus.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The bulk items that need a modifiable table with returns.
const std::vector<std::string> kReadyItems = {
    "muMainToolsReprintAll",         "muMainToolsReprintNone",       "muMainToolsClear1096Indicators",
    "muMainToolsSet1096Indicators",  "muMainToolsClearMagIndicators", "muMainToolsSetMagIndicators",
    "muMainToolsClearVoidIndicators", "muMainToolsSetVoidIndicators", "muMainToolsKillThisFile",
    "muMainToolsVerify",             "muMainToolsUpdateTaxpayerDatabase"};
// Offered to a client that files no corrections.
const std::vector<std::string> kOriginalItems = {"muMainToolsFilterRecords", "muMainToolsClearCorrectedIndicators",
                                                 "muMainToolsAssign"};
// Offered to a correction client.
const std::vector<std::string> kCorrectionItems = {"muMainToolsSetCorrectedGIndicator",
                                                   "muMainToolsSetCorrectedCIndicator"};

// These numbers go to Open() beside kFormMISC and kFormNEC in the enablement test; the other two
// tests work on kFormNEC alone.
constexpr int kFormK = 4;
constexpr int kFormG = 11;

// The helpers take the window as a parameter and keep no state of their own. A message box or
// dialog answer has to be registered before Choose(), because the chosen command runs inside that
// call.
class ToolsMaintenanceMenuTest : public TaxChildTest {
protected:
    // Looks through the actions placed directly in the Tools menu, so an item inside a submenu
    // would not be found. A missing item throws instead of returning null, which keeps a
    // misspelled name from passing as a disabled item.
    static QAction& Item(TTaxChild& form, std::string_view name) {
        for (QAction* action : form.Menus().Tools->actions())
            if (action->objectName() == platform::ui::ToQString(name)) return *action;
        throw std::logic_error("no item " + std::string(name));
    }
    // popup() emits aboutToShow and returns at once, where exec() would block the test. Call this
    // before reading isEnabled(), so that whatever the menu works out on opening has been applied.
    // Hiding it afterwards keeps the open popup from grabbing later mouse input.
    static void OpenTools(TTaxChild& form) {
        QMenu& tools = *form.Menus().Tools;
        tools.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        tools.hide();
    }
    // Opens the menu and chooses `name`, as a person does.
    static void Choose(TTaxChild& form, std::string_view name) {
        OpenTools(form);
        QAction& item = Item(form, name);
        // trigger() does nothing on a disabled action, so without this check a greyed item would
        // look like a command without effect. The assertion leaves only Choose(); the calling test
        // goes on.
        ASSERT_TRUE(item.isEnabled()) << name;
        item.trigger();
        QCoreApplication::processEvents();
    }
    // Edits the client table's current record and posts it. The value outlives the window, so a
    // test that sets it to true has to set it back.
    void SetCorrectionClient(bool correction) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("CorrectedReturns").SetAsBoolean(correction);
        client.Post();
    }
    // Scans the window's own data set and so moves its current record, stopping at the first
    // return with that name. An unknown name records a failure before returning false, so an
    // EXPECT_FALSE around the call cannot hide it.
    static bool VoidOf(TTaxChild& form, std::string_view name) {
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next())
            if (returns.FieldByName("Name1").AsString() == name) return returns.FieldByName("Void").AsBoolean();
        ADD_FAILURE() << "no return " << name;
        return false;
    }
    void ExpectProceed(const std::string& notice) {
        dialogs_.ExpectMessageBox(notice + "\r\n\r\nOkay to proceed?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
    }
};

TEST_F(ToolsMaintenanceMenuTest, TheItemsFollowTheClientAndTheTable) {
    struct Case {
        const char* what;
        int returns;
        bool correction;
        // The complete set of conditional items expected on; a name from the three lists that is
        // absent here must be off.
        std::vector<std::string> enabled;
    };
    // Both client kinds share the 11 ready items. An original client adds 3, making 14; a
    // correction client adds 2, making 13.
    std::vector<std::string> original = kReadyItems;
    original.insert(original.end(), kOriginalItems.begin(), kOriginalItems.end());
    std::vector<std::string> correction = kReadyItems;
    correction.insert(correction.end(), kCorrectionItems.begin(), kCorrectionItems.end());
    const Case cases[] = {
        {"no returns", 0, false, {}},
        {"no returns, correction client", 0, true, {}},
        {"returns", 2, false, original},
        {"returns, correction client", 2, true, correction},
    };
    Start();
    for (int form : {kFormMISC, kFormNEC, kFormK, kFormG}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " form " + std::to_string(form));
            TTaxChild* window = Open(form);
            ASSERT_NE(window, nullptr);
            // The window is opened and filled while the client flag is still false, so the menu
            // has to pick up the change made below in a window that is already open.
            for (int i = 0; i < c.returns; ++i) AddReturn(*window, "RECIPIENT " + std::to_string(i));
            // The client files corrections from now on.
            SetCorrectionClient(c.correction);
            OpenTools(*window);
            std::vector<std::string> all = kReadyItems;
            all.insert(all.end(), kOriginalItems.begin(), kOriginalItems.end());
            all.insert(all.end(), kCorrectionItems.begin(), kCorrectionItems.end());
            for (const std::string& name : all) {
                // For "returns, correction client", muMainToolsAssign is not in the list, so it is
                // expected disabled, while muMainToolsVerify is expected enabled.
                const bool expected = std::find(c.enabled.begin(), c.enabled.end(), name) != c.enabled.end();
                EXPECT_EQ(Item(*window, name).isEnabled(), expected) << name;
            }
            // These two are in none of the lists because they stay available even when the table
            // is empty.
            EXPECT_TRUE(Item(*window, "muMainToolsPrintWindow").isEnabled());
            EXPECT_TRUE(Item(*window, "muMainToolsAddressVerification").isEnabled());
            // One session serves all 16 combinations, so each must undo its own changes. Cancel()
            // drops a pending edit before the deletes, and the rows go while the window that gives
            // access to the data set is still open.
            SetCorrectionClient(false);
            window->GetDataSet().Cancel();
            while (!window->GetDataSet().IsEmpty()) window->GetDataSet().Delete();
            window_->MdiArea().closeAllSubWindows();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(ToolsMaintenanceMenuTest, KillThisFileLeavesAnEmptyWindow) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    for (const char* name : {"ALPHA", "BRAVO"}) AddReturn(*form, name);
    // Answering No comes first: both returns must survive, which shows that the deletion waits for
    // the answer.
    dialogs_.ExpectMessageBox(
        "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?", "Confirm",
        DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
    Choose(*form, "muMainToolsKillThisFile");
    EXPECT_EQ(form->RecordCount(), 2);

    dialogs_.ExpectMessageBox(
        "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?", "Confirm",
        DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    Choose(*form, "muMainToolsKillThisFile");
    // The table must be open as well as empty; a count of zero alone would not show that it was
    // reopened.
    EXPECT_TRUE(form->GetDataSet().Active());
    EXPECT_EQ(form->RecordCount(), 0);
    OpenTools(*form);
    for (const std::string& name : kReadyItems) EXPECT_FALSE(Item(*form, name).isEnabled()) << name;
    EXPECT_NO_THROW(dialogs_.Verify());
}

TEST_F(ToolsMaintenanceMenuTest, FilteringClearsVoidsAndVoidsTheReturnsThatMeetTheCondition) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    // The amounts lie on both sides of the 500 used in the second run: 100 and 50 below, 900
    // above.
    AddReturn(*form, "SMALL", "100.00");
    AddReturn(*form, "LARGE", "900.00");
    AddReturn(*form, "VOIDED", "50.00");
    platform::TDataSet& returns = form->GetDataSet();
    // VOIDED was added last and also comes last by name, so Last() is expected to land on it.
    returns.Last();
    returns.Edit();
    returns.FieldByName("Void").SetAsBoolean(true);
    returns.Post();

    // First run: no condition, the box checked: the VOID indicators go,
    // nothing is marked ("1 = 0").
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmFilterDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "the filter dialog was expected";
        EXPECT_EQ(dialog->windowTitle(), form->windowTitle() + QStringLiteral(" Filtering Constraints"));
        auto* fields = dialog->findChild<QListWidget*>(QStringLiteral("lbFields"));
        ASSERT_NE(fields, nullptr);
        // A set makes the comparison independent of the order in which the list shows the fields.
        std::set<QString> offered;
        for (int row = 0; row < fields->count(); ++row) offered.insert(fields->item(row)->text());
        EXPECT_EQ(offered, (std::set<QString>{QStringLiteral("Federal"), QStringLiteral("State1Income"),
                                              QStringLiteral("State1IncomeTax"), QStringLiteral("State2Income"),
                                              QStringLiteral("State2IncomeTax"), QStringLiteral("Nonemployee")}));
        // Taken before the clicks, so the picture shows the dialog as it first opens.
        shell::testing::ExpectWindowLooksRight(*dialog, "FilterDialogNEC");
        QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("chResetVoids")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
    });
    ExpectProceed("All VOID indicators will be cleared!");
    Choose(*form, "muMainToolsFilterRecords");
    EXPECT_FALSE(VoidOf(*form, "SMALL"));
    EXPECT_FALSE(VoidOf(*form, "LARGE"));
    // The only one of the three that changes here: it was set to void above.
    EXPECT_FALSE(VoidOf(*form, "VOIDED"));

    // Second run: Nonemployee >= 500 voids LARGE alone.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TfmFilterDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << "the filter dialog was expected";
        auto* fields = dialog->findChild<QListWidget*>(QStringLiteral("lbFields"));
        fields->setCurrentItem(fields->findItems(QStringLiteral("Nonemployee"), Qt::MatchExactly).value(0));
        // Selecting an item from code does not emit a click signal, so the click handler is called
        // directly.
        dialog->FieldClick();
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbGE")), Qt::LeftButton);
        auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("edValue"));
        // Typing replaces selected text; otherwise 500 would be added to whatever the box already
        // holds.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("500"));
        // The condition is accepted before the dialog is confirmed with bOkay.
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbAccept")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bOkay")), Qt::LeftButton);
    });
    ExpectProceed("Filtered records will be marked VOID!");
    Choose(*form, "muMainToolsFilterRecords");
    // With Nonemployee >= 500, 100 and 50 fail and 900 passes. VOIDED stays clear because its
    // indicator went in the first run and its amount does not meet the condition.
    EXPECT_FALSE(VoidOf(*form, "SMALL"));
    EXPECT_TRUE(VoidOf(*form, "LARGE"));
    EXPECT_FALSE(VoidOf(*form, "VOIDED"));
    EXPECT_FALSE(form->Busy().Updating);
    EXPECT_NO_THROW(dialogs_.Verify());
}

} // namespace
} // namespace formkit::testing

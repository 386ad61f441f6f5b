// The shared form window and the main window's record toolbar, over a real
// main window with the 1099-NEC window opened from its Forms menu: which
// buttons each edit state, record count and busy flag enables, the hints
// the binding builds from the form name and record noun, the commands the
// buttons run, navigation through the main window's buttons, the return
// count, the two messages the main window posts, and what the window
// leaves behind when it closes, and the window's own actions on the
// panel.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "shell/main_window/main_window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace formkit::testing {
namespace {

using Buttons = std::vector<std::string>;

const Buttons kAllBrowseButtons = {"sbNewRecipient", "sbLocateRecipient", "sbDeleteRecipient", "sbTotals",
                                   "sbFirst",        "sbPrior",           "sbNext",            "sbLast",
                                   "sbPrint",        "sbPrintForms",      "sbMagMedia"};

TEST_F(TaxChildTest, EachStateAndBusyFlagEnablesItsButtons) {
    struct Case {
        const char* name;
        int records;
        // What the case does to the window after its records exist.
        std::function<void(TTaxChild&)> act;
        Buttons enabled;
        std::string firstHint;
        std::string lastHint;
    };
    const Case cases[] = {
        {"an empty table offers New only", 0, [](TTaxChild&) {}, {"sbNewRecipient"}, "|First (Home)", "|Last (End)"},
        {"records in browse state", 2, [](TTaxChild&) {}, kAllBrowseButtons, "|First (Home)", "|Last (End)"},
        {"edit state keeps navigation and names the record", 2,
         [](TTaxChild& form) { form.GetDataSet().Edit(); },
         {"sbFirst", "sbPrior", "sbNext", "sbLast", "sbOK", "sbCancel"}, "|First record", "|Last record"},
        {"insert state leaves only Save and Cancel", 2, [](TTaxChild& form) { form.GetDataSet().Insert(); },
         {"sbOK", "sbCancel"}, "|First record", "|Last record"},
        {"a busy import freezes the buttons as they were", 2,
         [](TTaxChild& form) {
             form.Busy().Importing = true;
             form.GetDataSet().Edit();
             form.SetNavRecordCount(0);
         },
         kAllBrowseButtons, "|First (Home)", "|Last (End)"},
        {"a busy print freezes them too", 2,
         [](TTaxChild& form) {
             form.Busy().Printing = true;
             form.GetDataSet().Insert();
         },
         kAllBrowseButtons, "|First (Home)", "|Last (End)"},
        {"the open locate dialog freezes them", 0,
         [](TTaxChild& form) {
             // (An insert is refused while locating: the count changes
             // instead.)
             form.SetLocating(true);
             form.SetNavRecordCount(3);
         },
         {"sbNewRecipient"}, "|First (Home)", "|Last (End)"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTaxChild* form = Open(kFormNEC);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < c.records; ++i) AddReturn(*form, "RECIPIENT " + std::to_string(i));
        form->GetDataSet().First();
        c.act(*form);
        EXPECT_EQ(EnabledRecordButtons(), c.enabled);
        EXPECT_EQ(HintOf("sbFirst"), c.firstHint);
        EXPECT_EQ(HintOf("sbLast"), c.lastHint);
        // The values are stored all the same and count once the flags clear.
        form->Busy() = {};
        form->SetLocating(false);
        form->GetDataSet().Cancel();
        // Empty the table for the next case.
        platform::TDataSet& returns = form->GetDataSet();
        while (!returns.IsEmpty()) returns.Delete();
        window_->MdiArea().closeAllSubWindows();
        QCoreApplication::processEvents();
    }
}

TEST_F(TaxChildTest, BindingBuildsTheHintsFromFormNameNounAndPreferences) {
    struct Case {
        const char* noun;
        bool autoInsert;
        bool confirmDeletes;
        std::string newHint;
        std::string locateHint;
        std::string deleteHint;
    };
    const Case cases[] = {
        {"recipient", false, true, "[1099-NEC] Add a new recipient (Ins)|New recipient", "[1099-NEC] Locate a recipient",
         "[1099-NEC] Delete recipient (Ctrl+Del)~(with confirmation)|Delete (with confirmation)"},
        {"employee", true, false, "[1099-NEC] Add a new employee (Ins)~(with automatic insert)|New employee",
         "[1099-NEC] Locate an employee",
         "[1099-NEC] Delete employee (Ctrl+Del)~(without confirmation)|Delete (without confirmation)"},
        {"Employee", false, true, "[1099-NEC] Add a new Employee (Ins)|New Employee", "[1099-NEC] Locate a Employee",
         "[1099-NEC] Delete Employee (Ctrl+Del)~(with confirmation)|Delete (with confirmation)"},
        {"individual", false, true, "[1099-NEC] Add a new individual (Ins)|New individual",
         "[1099-NEC] Locate an individual",
         "[1099-NEC] Delete individual (Ctrl+Del)~(with confirmation)|Delete (with confirmation)"},
    };
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsActiveFormWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noun);
        program_.PrefAutoInsert = c.autoInsert;
        program_.PrefConfirmDeletes = c.confirmDeletes;
        form->Fields().RecordNoun = c.noun;
        form->BindToolbar();
        EXPECT_EQ(HintOf("sbNewRecipient"), c.newHint);
        EXPECT_EQ(HintOf("sbLocateRecipient"), c.locateHint);
        EXPECT_EQ(HintOf("sbDeleteRecipient"), c.deleteHint);
    }
    EXPECT_EQ(HintOf("sbOK"), "|[1099-NEC] Save changes");
    EXPECT_EQ(HintOf("sbCancel"), "|[1099-NEC] Cancel changes");
    EXPECT_EQ(HintOf("sbTotals"), "|[1099-NEC] Totals");
    EXPECT_EQ(HintOf("sbPrint"), "|[1099-NEC] Control report (Ctrl+P)");
    EXPECT_EQ(HintOf("sbPrintForms"), "|[1099-NEC] Print forms (Ctrl+F)");
    EXPECT_EQ(HintOf("sbMagMedia"),
              "Electronic Reporting [1099-NEC]~Create (or append) the IRS transmittal file (Ctrl+E)"
              "|Electronic reporting (Ctrl+E)");
    EXPECT_EQ(HintOf("sbPrior"), "|Prior (Page Up)");
    EXPECT_EQ(HintOf("sbNext"), "|Next (Page Down)");
}

// The preferences dialog switches the glyphs and posts message 0x590: the
// window rebuilds its New and Delete hints.
TEST_F(TaxChildTest, TheHintsMessageRebuildsNewAndDelete) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    program_.PrefAutoInsert = true;
    program_.PrefConfirmDeletes = false;
    window_->UpdateToolbarGlyphs();
    QCoreApplication::sendPostedEvents(form);
    EXPECT_EQ(HintOf("sbNewRecipient"), "[1099-NEC] Add a new recipient (Ins)~(with automatic insert)|New recipient");
    EXPECT_EQ(HintOf("sbDeleteRecipient"),
              "[1099-NEC] Delete recipient (Ctrl+Del)~(without confirmation)|Delete (without confirmation)");
}

TEST_F(TaxChildTest, TheButtonsRunTheWindowsOwnRecordCommands) {
    Start();
    program_.PrefConfirmDeletes = false;
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "ONE");
    AddReturn(*form, "TWO");
    platform::TDataSet& returns = form->GetDataSet();
    const auto click = [this](const char* name) {
        ASSERT_TRUE(Button(name).isEnabled()) << name;
        QTest::mouseClick(&Button(name), Qt::LeftButton);
    };
    // New starts a return; Delete deletes the current one (no question
    // asked with the preference off).
    click("sbNewRecipient");
    EXPECT_EQ(returns.State(), platform::dsInsert);
    returns.Cancel();
    EXPECT_EQ(form->RecordCount(), 2);
    click("sbDeleteRecipient");
    EXPECT_EQ(form->RecordCount(), 1);
    // The NEC window offers every record command: none is disabled for
    // want of one.
    for (const char* name : {"sbLocateRecipient", "sbTotals", "sbPrint", "sbPrintForms", "sbMagMedia"})
        EXPECT_TRUE(Button(name).isEnabled()) << name;
    // Print Forms drops down the menu of the action the panel shows, whose
    // complete-file item runs that action.
    QAction* printForms = Button("sbPrintForms").defaultAction();
    ASSERT_NE(printForms, nullptr);
    ASSERT_NE(printForms->menu<QMenu*>(), nullptr);
    QAction* completeFile = window_->findChild<QAction*>(QStringLiteral("popupPrintForms1"));
    ASSERT_NE(completeFile, nullptr);
    EXPECT_EQ(completeFile->text(), QStringLiteral("Complete File ..."));
    EXPECT_EQ(completeFile->parent(), printForms->menu<QMenu*>());
    EXPECT_TRUE(Button("sbNewRecipient").isEnabled());
}

// The tool panel shows the actions of the active form window only: a
// second window's take the buttons over (the first one's leave no trace
// on them), a command the window cannot run is disabled on the panel, a
// click on the panel runs the command of the window it shows, and the
// first window's come back when the second closes.
TEST_F(TaxChildTest, ThePanelShowsTheActiveFormWindowsActions) {
    const char* const kRecordButtons[] = {"sbNewRecipient", "sbLocateRecipient", "sbDeleteRecipient", "sbTotals",
                                          "sbPrint",        "sbPrintForms",      "sbMagMedia",        "sbOK",
                                          "sbCancel",       "sbFirst",           "sbPrior",           "sbNext",
                                          "sbLast"};
    const auto expectShown = [&](const TTaxChild& form) {
        for (const char* name : kRecordButtons) {
            QAction* shown = Button(name).defaultAction();
            ASSERT_NE(shown, nullptr) << name;
            EXPECT_EQ(shown->parent(), &form) << name;
            EXPECT_EQ(Button(name).isEnabled(), shown->isEnabled()) << name;
            // No other window's action stays on the button.
            int windowActions = 0;
            for (const QAction* onButton : Button(name).actions())
                if (dynamic_cast<const TTaxChild*>(onButton->parent()) != nullptr) ++windowActions;
            EXPECT_EQ(windowActions, 1) << name;
        }
    };
    Start();
    program_.PrefConfirmDeletes = false;
    TTaxChild* nec = Open(kFormNEC);
    ASSERT_NE(nec, nullptr);
    AddReturn(*nec, "NEC ONE");
    AddReturn(*nec, "NEC TWO");
    expectShown(*nec);
    TTaxChild* misc = Open(kFormMISC);
    ASSERT_NE(misc, nullptr);
    ASSERT_NE(misc, nec);
    AddReturn(*misc, "MISC ONE");
    expectShown(*misc);
    EXPECT_TRUE(Button("sbDeleteRecipient").isEnabled());

    // A command the window cannot run now (Save in browse state):
    // disabled on the panel, its action too.
    EXPECT_FALSE(Button("sbOK").isEnabled());
    EXPECT_FALSE(Button("sbOK").defaultAction()->isEnabled());

    // Delete on the panel deletes in the window it shows, not the other.
    QTest::mouseClick(&Button("sbDeleteRecipient"), Qt::LeftButton);
    EXPECT_TRUE(misc->GetDataSet().IsEmpty());
    EXPECT_EQ(nec->GetDataSet().RecordCount(), 2);
    EXPECT_FALSE(Button("sbDeleteRecipient").isEnabled());

    window_->ActivateFormWindow(*misc);
    window_->CloseActiveFormWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window_->FormWindowCount(), 1);
    expectShown(*nec);
    EXPECT_EQ(HintOf("sbDeleteRecipient"),
              "[1099-NEC] Delete recipient (Ctrl+Del)~(without confirmation)|Delete (without confirmation)");
    QTest::mouseClick(&Button("sbDeleteRecipient"), Qt::LeftButton);
    EXPECT_EQ(nec->GetDataSet().RecordCount(), 1);
}

TEST_F(TaxChildTest, TheMainWindowsRecordButtonsMoveThroughTheReturns) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) AddReturn(*form, name);
    struct Step {
        const char* button;
        const char* shown;
        Buttons navigation;
    };
    const Step steps[] = {
        {"sbFirst", "ALPHA", {"sbNext", "sbLast"}},
        {"sbNext", "BRAVO", {"sbFirst", "sbPrior", "sbNext", "sbLast"}},
        {"sbLast", "CHARLIE", {"sbFirst", "sbPrior"}},
        {"sbPrior", "BRAVO", {"sbFirst", "sbPrior", "sbNext", "sbLast"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        QTest::mouseClick(&Button(step.button), Qt::LeftButton);
        EXPECT_EQ(form->GetDataSet().FieldByName("Name1").AsString(), step.shown);
        Buttons navigation;
        for (const char* name : {"sbFirst", "sbPrior", "sbNext", "sbLast"})
            if (Button(name).isEnabled()) navigation.emplace_back(name);
        EXPECT_EQ(navigation, step.navigation);
    }
    // The editor of box "RECIPIENT'S name" follows the record.
    auto* name = qobject_cast<QLineEdit*>(form->EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("BRAVO"));
}

TEST_F(TaxChildTest, TheReturnCountShowsAtEveryIntervalOnly) {
    struct Case {
        int interval;
        int count;
        QString shown;
    };
    const Case cases[] = {{0, 0, {}}, {0, 10, {}}, {5, 10, QStringLiteral("10 Returns")}, {3, 10, {}},
                          {1, 1, QStringLiteral("1 Return")}};
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        window_->ShowReturnCount(0);
        form->ShowReturnCountEvery(c.interval, c.count);
        EXPECT_EQ(window_->ReturnCountPane().text(), c.shown);
    }
}

// Message 0x591: bulk TIN-matching results were posted to the table by
// another part of the program; the window shows them when it browses.
TEST_F(TaxChildTest, TheTinMatchingMessageRefreshesABrowsingWindow) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    AddReturn(*form, "MATCHED");
    zod::TZODTable other;
    other.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    other.SetTableName("T0NEACME");
    other.Open();
    other.Edit();
    other.FieldByName("BulkTinResult").SetAsString("0");
    other.Post();
    QCoreApplication::postEvent(form, new QEvent(shell::kTinMatchingPostedEvent));
    QCoreApplication::sendPostedEvents(form);
    EXPECT_EQ(form->GetDataSet().FieldByName("BulkTinResult").AsString(), "0");
    other.Close();
}

TEST_F(TaxChildTest, ClosingTheWindowUnbindsTheToolbarAndBringsClientManagementBack) {
    Start();
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);
    form->BindToolbar();
    EXPECT_FALSE(clients_.isVisible());
    form->Fields().FetchIndex = "IX_NAME1";
    window_->MdiArea().closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->FormWindowCount(), 0);
    for (const char* name : {"sbNewRecipient", "sbOK", "sbLocateRecipient", "sbPrintForms", "sbFirst"})
        EXPECT_EQ(HintOf(name), "") << name;
    auto* newButton = dynamic_cast<shell::ToolPanelButton*>(&Button("sbNewRecipient"));
    ASSERT_NE(newButton, nullptr);
    EXPECT_FALSE(newButton->HasClickHandler());
    EXPECT_TRUE(clients_.isVisible());
    EXPECT_EQ(StoredPreference("Forms\\RA2024", "TqlNECFetch"), "IX_NAME1");
}

} // namespace
} // namespace formkit::testing

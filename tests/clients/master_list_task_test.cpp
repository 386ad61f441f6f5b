// Tests of the recipient and employee master tasks over a real year
// database: which return tables feed each list, the rebuild that runs only
// while the data module's current flag is cleared (one transaction per
// table, the tables before a failing one kept), the empty list's tray
// message, the options' index on the master table, and the task as the
// client management window runs it: options dialog, then the preview of
// the report's first page, both answered as a person does.
#include "clients/master_list_rebuild.h"
#include "clients/master_list_task.h"
#include "clients/recipient_master_options.h"
#include "clients/reports/report_preview.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"
#include "report/report_printer.h"
#include "tests/clients/master_list_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace clients::testing {
namespace master_list_task_test {
namespace {

TEST(MasterReturnTablesTest, FamilyPrefixesPickTheTables) {
    const std::vector<std::string> tables = {"T0NEACME", "T0NE",     "T00W0001", "T0W20001", "TW2C0001", "T5BM0001",
                                             "Client",   "Recipient", "T0060001", "T00A0001", "T0W2",     "X0NE0001",
                                             "Employee", "T5CD0001", "T0W2ACME", "T00L0001"};
    EXPECT_EQ(MasterReturnTables(MasterKind::Recipients, tables),
              (std::vector<std::string>{"T0060001", "T00A0001", "T00L0001", "T00W0001", "T0NEACME"}));
    EXPECT_EQ(MasterReturnTables(MasterKind::Employees, tables), (std::vector<std::string>{"T0W20001", "T0W2ACME"}));
}

class MasterListTaskTest : public MasterListTest {
protected:
    void SetUp() override {
        MasterListTest::SetUp();
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateT0NETable(database, "0001");
        datamodel::CreateT006Table(database, "ACME");
        datamodel::CreateT0W2Table(database, "0001");
        datamodel::CreateTW2CTable(database, "0001");
        AddReturns("T0NE0001", {Payee("111111111", "Nec Payee"), Payee("222222222", "Both Forms")});
        AddReturns("T006ACME", {Payee("222222222", "Both Forms"), Payee("333333333", "Int Payee")});
        AddReturns("T0W20001", {{{"TIN", "444444444"}, {"TINType", "SSN"}, {"FirstName", "Bo"}, {"LastName", "Diaz"}}});
        AddReturns("TW2C0001", {{{"SSN", "555555555"}, {"FirstName", "Cy"}, {"LastName", "Corr"}}});
    }

    static MasterRow Payee(const std::string& tin, const std::string& name) {
        return {{"TIN", tin}, {"TINType", "SSN"}, {"Name1", name}, {"City", "Erie"}, {"State", "PA"}};
    }

    // Runs the task with a scripted choice (none: the dialog was
    // cancelled); the printed rows of the report, or nothing when none was
    // previewed.
    std::optional<std::vector<std::string>> Run(MasterKind kind, std::optional<MasterListChoice> choice) {
        asked_.clear();
        std::optional<std::vector<std::string>> rows;
        const bool previewed = RunMasterList(
            *dm_, mainWindow_, kind,
            [&](std::string_view kindText) {
                asked_.emplace_back(kindText);
                EXPECT_TRUE(mainWindow_.BusyCursor());
                return choice;
            },
            [] {},
            [&](report::ReportPrinter& printer) {
                EXPECT_FALSE(mainWindow_.BusyCursor());
                printer.GenerateAll();
                rows = RowTexts(PrintedRows(printer.Pages()));
            });
        EXPECT_EQ(previewed, rows.has_value());
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_FALSE(Database().InTransaction());
        return rows;
    }

    std::vector<std::string> asked_;
};

TEST_F(MasterListTaskTest, RebuildRunsOnlyWhileTheListIsNotCurrent) {
    ASSERT_FALSE(dm_->RecipientMasterCurrent());
    const MasterListChoice byTin{"RECIPIENT", 0, false};
    const auto first = Run(MasterKind::Recipients, byTin);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(asked_, std::vector<std::string>{"R"});
    EXPECT_TRUE(dm_->RecipientMasterCurrent());
    // Every payee of both tables once, in taxpayer-id order; no employee.
    EXPECT_EQ(std::vector<std::string>(first->begin() + 3, first->end()),
              (std::vector<std::string>{"NEC PAYEE | 111-11-1111", "BOTH FORMS | 222-22-2222",
                                        "INT PAYEE | 333-33-3333", "Total Recipients Recorded: | 3"}));

    // A return written behind the data module's back is not picked up
    // while the list is current...
    AddReturns("T0NE0001", {Payee("666666666", "Late Payee")});
    ASSERT_TRUE(Run(MasterKind::Recipients, byTin).has_value());
    EXPECT_EQ(MasterColumn(dm_->Recipient(), "RECIPIENT", "TIN"),
              (std::vector<std::string>{"111111111", "222222222", "333333333"}));
    // ...and is once a post clears the flag.
    dm_->SetRecipientMasterCurrent(false);
    const auto third = Run(MasterKind::Recipients, byTin);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->back(), "Total Recipients Recorded: | 4");
    EXPECT_TRUE(dm_->RecipientMasterCurrent());

    // The employee list is rebuilt on its own flag, from the W-2 table.
    EXPECT_FALSE(dm_->EmployeeMasterCurrent());
    const auto employees = Run(MasterKind::Employees, MasterListChoice{"IX_NAME", 0, true});
    ASSERT_TRUE(employees.has_value());
    EXPECT_EQ(asked_, std::vector<std::string>{"E"});
    EXPECT_EQ(std::vector<std::string>(employees->begin() + 3, employees->end()),
              (std::vector<std::string>{"DIAZ, BO | XXX-XX-4444", "Total Employees Recorded: | 1"}));
    EXPECT_TRUE(dm_->EmployeeMasterCurrent());
}

TEST_F(MasterListTaskTest, TheChosenIndexOrdersTheReportAndIsPutBack) {
    dm_->Recipient().SetIndexName("IX_ZIP");
    const auto byName = Run(MasterKind::Recipients, MasterListChoice{"IX_NAME1", 0, false});
    ASSERT_TRUE(byName.has_value());
    EXPECT_EQ((*byName)[1], "Sorted Alphabetically");
    EXPECT_EQ((*byName)[3], "BOTH FORMS | 222-22-2222");
    EXPECT_EQ(dm_->Recipient().GetIndexName(), "IX_ZIP");
    // Cancelled: nothing is previewed, the index stays.
    EXPECT_FALSE(Run(MasterKind::Recipients, std::nullopt).has_value());
    EXPECT_EQ(dm_->Recipient().GetIndexName(), "IX_ZIP");
}

TEST_F(MasterListTaskTest, EmptyListsAreReportedInTheTray) {
    struct Case {
        MasterKind Kind;
        const char* Title;
        const char* Text;
    };
    // W-2c returns only, and no information returns at all.
    Exec("DELETE FROM T0W20001");
    Exec("DELETE FROM T0NE0001");
    Exec("DELETE FROM T006ACME");
    const Case cases[] = {{MasterKind::Employees, "Employee Master", "No employees to report"},
                          {MasterKind::Recipients, "Recipient Master", "No recipients to report"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        const size_t before = mainWindow_.TrayMessages().size();
        EXPECT_FALSE(Run(c.Kind, MasterListChoice{}).has_value());
        EXPECT_TRUE(asked_.empty());
        const std::vector<std::pair<std::string, std::string>> shown(mainWindow_.TrayMessages().begin() + before,
                                                                     mainWindow_.TrayMessages().end());
        EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"", ""}, {c.Title, c.Text}}));
    }
    // The flags stay cleared: the next run looks again.
    EXPECT_FALSE(dm_->EmployeeMasterCurrent());
    EXPECT_FALSE(dm_->RecipientMasterCurrent());
    AddReturns("T0W20001", {{{"TIN", "444444444"}, {"FirstName", "Bo"}, {"LastName", "Diaz"}}});
    EXPECT_TRUE(Run(MasterKind::Employees, MasterListChoice{"EMPLOYEE", 0, false}).has_value());
}

// A return table the rebuild cannot read ends the task with its error: the
// tables read before stay in the list, the flag stays cleared, no
// transaction is left open.
TEST_F(MasterListTaskTest, AnUnreadableTableStopsTheRebuild) {
    Exec("CREATE TABLE T0NEZZZZ (Name1 VARCHAR(10))");
    EXPECT_ANY_THROW(RunMasterList(*dm_, mainWindow_, MasterKind::Recipients,
                                   [](std::string_view) { return std::optional<MasterListChoice>(); }, [] {},
                                   [](report::ReportPrinter&) { ADD_FAILURE() << "previewed"; }));
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_FALSE(dm_->RecipientMasterCurrent());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_EQ(MasterColumn(dm_->Recipient(), "RECIPIENT", "TIN"),
              (std::vector<std::string>{"111111111", "222222222", "333333333"}));
}

// One list of a kind at a time per main window: asked again while the
// report of the first is up, the same main window does nothing (nothing is
// asked), another main window runs its own; the other kind runs meanwhile.
TEST_F(MasterListTaskTest, EachMainWindowRunsOneListOfAKindAtATime) {
    datamodel::RecordingMainWindow otherWindow;
    const auto runOn = [this](datamodel::MainWindowServices& mainWindow, MasterKind kind,
                              const std::function<void()>& whileUp) {
        return RunMasterList(
            *dm_, mainWindow, kind,
            [kind](std::string_view) {
                return std::optional<MasterListChoice>(
                    MasterListChoice{kind == MasterKind::Recipients ? "RECIPIENT" : "IX_NAME", 0, false});
            },
            [] {}, [&whileUp](report::ReportPrinter&) { whileUp(); });
    };
    struct Case {
        const char* Name;
        bool OtherWindow;
        MasterKind Kind;
        bool Runs;
    };
    const Case cases[] = {
        {"same window, same kind", false, MasterKind::Recipients, false},
        {"same window, other kind", false, MasterKind::Employees, true},
        {"other window, same kind", true, MasterKind::Recipients, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool secondRan = false;
        const bool firstRan = runOn(mainWindow_, MasterKind::Recipients, [&] {
            datamodel::MainWindowServices& second =
                c.OtherWindow ? static_cast<datamodel::MainWindowServices&>(otherWindow) : mainWindow_;
            secondRan = runOn(second, c.Kind, [] {});
        });
        EXPECT_TRUE(firstRan);
        EXPECT_EQ(secondRan, c.Runs);
    }
    // Both runs over, the list runs again on the first window.
    EXPECT_TRUE(runOn(mainWindow_, MasterKind::Recipients, [] {}));
}

// The task as the window runs it: the report printer of the print method
// is selected, the options dialog asks (the person picks the Standard
// layout and presses OK), and the preview shows the report while the
// window hides; the person looks at the first page and presses Exit.
class MasterListWindowTaskTest : public MasterListTaskTest {
protected:
    void SetUp() override {
        MasterListTaskTest::SetUp();
        platform::settings::SettingsKey& key = store_.CreateKey("Printers\\Office Laser");
        key.SetValue("Port", platform::settings::SettingsValue::OfString("lpd://10.0.0.5/q"));
        key.SetValue("Default", platform::settings::SettingsValue::OfString("1"));
        printer_ = std::make_unique<platform::print::Printer>(platform::print::PrinterList(store_));
        program_.PdfFolder = folder_.File("PDF");
        program_.PrintMethod = "L";
    }

    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_{folder_.File("settings.qys")};
    std::unique_ptr<platform::print::Printer> printer_;
    platform::ui::FixedScreenProbe screen_{platform::ui::ScreenProfile{1024, 768, 96, true}};
};

TEST_F(MasterListWindowTaskTest, OptionsThenPreviewOfEachMaster) {
    struct Case {
        MasterKind Kind;
        const char* OptionsCaption;
        const char* PreviewCaption;
        const char* Picture;
        std::vector<std::string> FirstRows;
    };
    const Case cases[] = {
        {MasterKind::Recipients, "Recipient Master Reporting Options", "Preview - Recipient Master",
         "recipient_master_preview",
         {"Sorted by Taxpayer ID", "Recipient's Name and Address | Taxpayer ID | Email Address",
          "NEC PAYEE | 111-11-1111", "ERIE PA"}},
        {MasterKind::Employees, "Employee Master Reporting Options", "Preview - Employee Master",
         "employee_master_preview",
         {"Sorted Alphabetically", "Employee's Name and Address | SS Number | Email Address", "DIAZ, BO | 444-44-4444"}},
    };
    QWidget window;
    window.setWindowTitle(QStringLiteral("Client (Filer, Entity) Management"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TfmRecipientMasterOptions dialog(dialogs_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Picture);
        bool previewed = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog);
            EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), c.OptionsCaption);
            QTest::mouseClick(&dialog.LayoutButton(1), Qt::LeftButton, {}, QPoint(8, dialog.LayoutButton(1).height() / 2));
            qytest::AnswerNextModal([&](QWidget* next) {
                auto* preview = dynamic_cast<TrptPreview*>(next);
                ASSERT_NE(preview, nullptr);
                previewed = true;
                EXPECT_FALSE(window.isVisible());
                EXPECT_EQ(platform::ui::FromQString(preview->windowTitle()), c.PreviewCaption);
                EXPECT_TRUE(QTest::qWaitFor([preview] { return preview->Finished(); }, 10000));
                const std::vector<std::string> rows = RowTexts(PrintedRows(preview->Printer().Pages()));
                ASSERT_GE(rows.size(), c.FirstRows.size() + 1);
                EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + c.FirstRows.size()),
                          c.FirstRows);
                shell::testing::ExpectWindowLooksRight(*preview, c.Picture);
                auto* exit = preview->findChild<QToolButton*>(QStringLiteral("sbClose"));
                ASSERT_NE(exit, nullptr);
                QTest::mouseClick(exit, Qt::LeftButton);
            });
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        });
        const ReportPreviewServices preview{dialogs_, *printer_, screen_, program_, &mainWindow_};
        EXPECT_TRUE(RunMasterList(*dm_, c.Kind, dialog, preview, &window));
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
} // namespace master_list_task_test
} // namespace clients::testing

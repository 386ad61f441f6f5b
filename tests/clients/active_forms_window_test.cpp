// Tests of the active forms list over a real year database and a prior-year
// database file made by the test, driven as a person does: the forms
// counted in both years (void returns too, "N/A" for none, the W-2c table
// like the others, another client's tables left out), the form chosen with
// Open for the active client, the refusals for another client with and
// without an active client and open form windows, the glyph pane's box,
// "No activity", a prior year that cannot be reached, the tray messages,
// and a picture of the window.
#include "clients/active_forms_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients {
namespace active_forms_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using Rows = std::vector<std::vector<std::string>>;
using Tray = std::pair<std::string, std::string>;

// The DatabaseName under which the test writes the prior-year file.
constexpr std::string_view kPriorWriter = "ActiveFormsTestPrior";

class ActiveFormsWindowTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.PriorYearDatabaseFile = folder_.File("RA2023.zod");
        CreatePriorYear(program_.PriorYearDatabaseFile, datamodel::kPriorYearPassword);
    }
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // A new, empty database file at `path` with `password`.
    static void CreatePriorYear(const std::string& path, std::string_view password) {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(kPriorWriter));
        prior.SetDatabaseFileName(path);
        prior.Password = std::string(password);
        prior.CreateDatabase();
    }

    // Stores `count` returns, the first `voided` of them void, in the table
    // `prefix` + `clientId` of database `database` that `writer` makes.
    static void StoreReturns(std::string_view database, datamodel::PerClientTableWriter writer,
                             std::string_view prefix, std::string_view clientId, int count, int voided = 0) {
        writer(database, clientId);
        zod::TZODTable table;
        table.SetDatabaseName(std::string(database));
        table.SetTableName(std::string(prefix) + std::string(clientId));
        table.Open();
        for (int i = 0; i < count; ++i) {
            table.Append();
            table.FieldByName("Void").SetAsBoolean(i < voided);
            table.Post();
        }
        table.Close();
    }
    static void StoreCurrentReturns(datamodel::PerClientTableWriter writer, std::string_view prefix,
                                    std::string_view clientId, int count, int voided = 0) {
        StoreReturns(datamodel::kCurrentYearDatabaseName, writer, prefix, clientId, count, voided);
    }
    // The same in the prior-year file, through a connection of the test's
    // own that is closed again afterwards.
    void StorePriorReturns(datamodel::PerClientTableWriter writer, std::string_view prefix, std::string_view clientId,
                           int count) {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(kPriorWriter));
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.Password = std::string(datamodel::kPriorYearPassword);
        prior.MultiUser = true;
        prior.SilentMode = true;
        prior.Open();
        StoreReturns(kPriorWriter, writer, prefix, clientId, count);
        prior.Close();
    }

    // ACME and BETA each with returns of 1099-MISC (one of ACME's void) and
    // W-2c this year, 1099-MISC and 1099-INT the year before; GAMMA has
    // none.
    void StoreActivity() {
        StoreCurrentReturns(datamodel::CreateT00ATable, "T00A", "ACME", 3, 1);
        StoreCurrentReturns(datamodel::CreateTW2CTable, "TW2C", "ACME", 2);
        StorePriorReturns(datamodel::CreateT00ATable, "T00A", "ACME", 1);
        StorePriorReturns(datamodel::CreateT006Table, "T006", "ACME", 4);
        StoreCurrentReturns(datamodel::CreateT00ATable, "T00A", "BETA", 5);
        StorePriorReturns(datamodel::CreateT006Table, "T006", "BETA", 6);
    }

    ActiveFormsServices Services() {
        return ActiveFormsServices{*dm_, program_, mainWindow_, dialogs_, [this] { return formWindows_; }, nullptr};
    }

    // Makes the window as client management does, for client `id`, and
    // shows it.
    TfmActiveForms& ShowWindow(std::string_view id, std::string_view name, std::string_view active) {
        window_ = std::make_unique<TfmActiveForms>(Services());
        window_->SetClientName(name);
        window_->SetActiveClientId(active);
        window_->LoadActivity(id);
        testing::ShowActive(*window_);
        return *window_;
    }

    static Rows ListRows(const TfmActiveForms& window) {
        const QTableWidget& list = window.FormList();
        Rows rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < list.columnCount(); ++column) {
                const QTableWidgetItem* item = list.item(row, column);
                cells.push_back(item != nullptr ? FromQString(item->text()) : std::string());
            }
            rows.push_back(std::move(cells));
        }
        return rows;
    }
    static int RowOf(const TfmActiveForms& window, std::string_view formName) {
        const Rows rows = ListRows(window);
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row][0] == formName) return static_cast<int>(row);
        throw std::logic_error("no row " + std::string(formName));
    }
    static void ClickRow(TfmActiveForms& window, int row) {
        QTableWidget& list = window.FormList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row, 0)).center());
    }
    static void Click(QAbstractButton& button) {
        ASSERT_TRUE(button.isEnabled()) << FromQString(button.text());
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    std::unique_ptr<TfmActiveForms> window_;
    int formWindows_ = 0;
};

// The active client's forms of both years in the registry's order, each
// table counted with its void returns and "N/A" for a year without any;
// a form chosen with Open is the result, and the tray tells what happens.
TEST_F(ActiveFormsWindowTest, ListsTheClientsFormsOfBothYearsAndOpensTheChosenOne) {
    StoreActivity();
    struct Shown {
        std::string caption;
        std::vector<std::string> titles;
        std::string glyph;
        std::string name;
        std::string nameHint;
        Rows rows;
        bool openEnabledAtFirst = true;
        std::string openHint;
        bool visibleAfterOpen = true;
    } shown;
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<TfmActiveForms*>(modal);
        ASSERT_NE(window, nullptr) << "the active forms list was expected";
        shown.caption = FromQString(window->windowTitle());
        for (int column = 0; column < 3; ++column)
            shown.titles.push_back(FromQString(window->FormList().horizontalHeaderItem(column)->text()));
        shown.glyph = FromQString(window->ClientGlyph().text());
        shown.name = FromQString(window->ClientNamePane().text());
        shown.nameHint = shell::Hint(window->ClientNamePane());
        shown.rows = ListRows(*window);
        shown.openEnabledAtFirst = window->OpenButton().isEnabled();
        // The form that has returns only in the prior year opens too.
        ClickRow(*window, RowOf(*window, "1099-INT"));
        shown.openHint = shell::Hint(window->OpenButton());
        Click(window->OpenButton());
        shown.visibleAfterOpen = window->isVisible();
    });
    const int chosen = ShowActiveForms(Services(), "ACME", "Acme Widgets", "ACME");

    EXPECT_EQ(chosen, 3); // 1099-INT
    EXPECT_EQ(shown.caption, "Active Forms List");
    EXPECT_EQ(shown.titles, (std::vector<std::string>{"TAX FORM", "2024", "2023"}));
    EXPECT_EQ(shown.glyph, "ACME");
    EXPECT_EQ(shown.name, "Acme Widgets");
    EXPECT_EQ(shown.nameHint, "Acme Widgets|");
    EXPECT_EQ(shown.rows, (Rows{{"1099-MISC", "3", "1"}, {"1099-INT", "N/A", "4"}, {"W-2C", "2", "N/A"}}));
    EXPECT_FALSE(shown.openEnabledAtFirst);
    EXPECT_EQ(shown.openHint, "Open tax form 1099-INT|");
    EXPECT_FALSE(shown.visibleAfterOpen);
    EXPECT_EQ(mainWindow_.TrayMessages(),
              (std::vector<Tray>{{"Preparing Active Forms for \"ACME\"", "Acme Widgets"},
                                 {"Active Forms for Client \"ACME\"", "Total types of \"Tax Forms\" found = 3"},
                                 {"", ""}}));
    EXPECT_FALSE(mainWindow_.BusyCursor());
    // The prior year is read only while the window lives.
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
}

TEST_F(ActiveFormsWindowTest, CloseChoosesNothing) {
    StoreActivity();
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto& window = dynamic_cast<TfmActiveForms&>(*modal);
        ClickRow(window, RowOf(window, "1099-MISC"));
        Click(window.CloseButton());
    });
    EXPECT_EQ(ShowActiveForms(Services(), "ACME", "Acme Widgets", "ACME"), -1);
    EXPECT_EQ(mainWindow_.TrayMessages().back(), Tray{});
}

// For a client that is not the active one the glyph pane says so, Open is
// enabled for a form but explains how to select or release a client instead
// of opening it, and the window stays.
TEST_F(ActiveFormsWindowTest, OpenForAnotherClientExplainsHowToSelectOrRelease) {
    StoreActivity();
    const std::string unable = "Unable to open tax form 1099-MISC for client \"BETA\".\r\n";
    struct Case {
        const char* name;
        std::string active;
        int formWindows;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"no active client", "", 0,
         unable + "To select \"BETA\", close the 'Active Forms List' window,\r\nthen click the 'Select' button."},
        {"another active client", "ACME", 0,
         unable + "Client \"ACME\" is currently active!\r\nTo release client \"ACME\", close the 'Active Forms List' "
                  "window,\r\n then click the 'Release' button."},
        {"another active client with form windows open", "ACME", 2,
         unable + "Client \"ACME\" is currently active!\r\nTo release client \"ACME\", close the 'Active Forms List' "
                  "window,\r\nclose any open tax forms,  then click the 'Release' button."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formWindows_ = c.formWindows;
        TfmActiveForms& window = ShowWindow("BETA", "Beta Tools", c.active);
        EXPECT_EQ(FromQString(window.ClientGlyph().text()), "BETA (NOT SELECTED)");
        EXPECT_EQ(ListRows(window), (Rows{{"1099-MISC", "5", "N/A"}, {"1099-INT", "N/A", "6"}}));
        ClickRow(window, RowOf(window, "1099-MISC"));
        EXPECT_TRUE(window.OpenButton().isEnabled());
        EXPECT_EQ(shell::Hint(window.OpenButton()), "Open tax form 1099-MISC|");
        EXPECT_EQ(window.SelectedFormType(), -1);
        testing::ExpectErrorBox(dialogs_, c.refusal);
        Click(window.OpenButton());
        ASSERT_NO_THROW(dialogs_.Verify());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ChosenFormType(), -1);
        Click(window.CloseButton());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.ChosenFormType(), -1);
        window_.reset();
    }
}

// A click on the glyph pane of a client that is not the active one says
// which client is on line; for the active client it does nothing.
TEST_F(ActiveFormsWindowTest, ClientGlyphSaysWhichClientIsOnLine) {
    StoreActivity();
    struct Case {
        const char* name;
        std::string shown;
        std::string active;
        std::string text; // empty: no box
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"no client on line", "BETA", "", "Active Client = NO CLIENT ONLINE", "Client BETA is currently OFFLINE"},
        {"another client on line", "BETA", "ACME",
         "Active Client = ACME\r\n\r\nYou can only open a form for the active client.",
         "Client BETA is currently OFFLINE"},
        {"the active client", "ACME", "ACME", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfmActiveForms& window = ShowWindow(c.shown, "Name", c.active);
        if (!c.text.empty())
            dialogs_.ExpectMessageBox(c.text, c.caption, DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        QTest::mouseClick(&window.ClientGlyph(), Qt::LeftButton);
        ASSERT_NO_THROW(dialogs_.Verify());
        window_.reset();
    }
}

// Without returns in either year the list holds "No activity", which opens
// nothing; the tray says so too.
TEST_F(ActiveFormsWindowTest, AClientWithoutReturnsShowsNoActivity) {
    StoreActivity();
    TfmActiveForms& window = ShowWindow("GAMMA", "Gamma Parts", "GAMMA");
    EXPECT_TRUE(window.NoActivity());
    EXPECT_EQ(ListRows(window), (Rows{{"No activity", "", ""}}));
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (Tray{"Active Forms for Client \"GAMMA\"", "No activity"}));
    ClickRow(window, 0);
    EXPECT_EQ(window.FormList().selectedItems().size(), 1);
    EXPECT_FALSE(window.OpenButton().isEnabled());
    EXPECT_EQ(shell::Hint(window.OpenButton()), "");
    Click(window.CloseButton());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), Tray{});
}

// A prior year that cannot be reached (no file, another password, none
// named) is no question to the user: its counts are 0.
TEST_F(ActiveFormsWindowTest, APriorYearThatCannotBeReachedCountsNothing) {
    StoreActivity();
    const std::string otherPassword = folder_.File("other.zod");
    CreatePriorYear(otherPassword, "ANOTHERPASS1");
    struct Case {
        const char* name;
        std::string file;
    };
    for (const Case& c : {Case{"missing file", folder_.File("missing.zod")}, Case{"another password", otherPassword},
                          Case{"none named", ""}}) {
        SCOPED_TRACE(c.name);
        program_.PriorYearDatabaseFile = c.file;
        TfmActiveForms& window = ShowWindow("ACME", "Acme Widgets", "ACME");
        EXPECT_EQ(ListRows(window), (Rows{{"1099-MISC", "3", "N/A"}, {"W-2C", "2", "N/A"}}));
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
        window_.reset();
    }
}

// The hint of the name pane shows unless the name is blank.
TEST_F(ActiveFormsWindowTest, TheNamePaneHintsTheNameUnlessItIsBlank) {
    struct Case {
        std::string name;
        std::string hint;
    };
    for (const Case& c : {Case{"Acme Widgets", "Acme Widgets|"}, Case{"   ", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.name);
        TfmActiveForms window(Services());
        window.SetClientName(c.name);
        EXPECT_EQ(FromQString(window.ClientNamePane().text()), c.name);
        EXPECT_EQ(shell::Hint(window.ClientNamePane()), c.hint);
    }
}

TEST_F(ActiveFormsWindowTest, Screenshot) {
    StoreActivity();
    struct Case {
        const char* picture;
        std::string shown;
        std::string glyph;
    };
    for (const Case& c : {Case{"active_forms_active_client", "ACME", "ACME"},
                          Case{"active_forms_not_selected", "BETA", "BETA (NOT SELECTED)"}}) {
        SCOPED_TRACE(c.picture);
        TfmActiveForms& window = ShowWindow(c.shown, "Widgets and Tools Incorporated", "ACME");
        EXPECT_EQ(FromQString(window.windowTitle()), "Active Forms List");
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(FromQString(window.ClientGlyph().text()), c.glyph);
        EXPECT_FALSE(window.ClientGlyph().icon().isNull());
        EXPECT_EQ(FromQString(window.CloseButton().text()), "Close");
        EXPECT_EQ(FromQString(window.OpenButton().text()), "Open");
        EXPECT_FALSE(window.OpenButton().isEnabled());
        ClickRow(window, 0);
        shell::testing::ExpectWindowLooksRight(window, c.picture);
        window_.reset();
    }
}

} // namespace
} // namespace active_forms_window_test
} // namespace clients

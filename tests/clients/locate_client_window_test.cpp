// Tests of the client management window over a real year database with a
// few filers, driven as a person does: the popup's order and list items,
// the grid's titles, row clicks, the Select and Release buttons and the
// double click, every prompt scripted. Also the settings the window reads
// when it is made and writes at exit, and pictures of the window empty and
// filled.
#include "clients/locate/locate_client_window.h"
#include "clients/filer/filer_window.h"
#include "clients/filer/filer_window_pages.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBox>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace locate_client_window_test {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Marks this run's row in ActiveUsers: SetUp copies it into program_.SessionGuid and SessionClient
// searches MyGuid for it, so both sides have to use this one constant.
constexpr std::string_view kThisRunGuid = "{6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB}";
// The name the window's user callback returns. The settings tests spell it out as "CLERK", and so
// does the active users prompt, so a change here has to be made there too.
constexpr std::string_view kUser = "CLERK";
// The whole title while the complete list is shown; the active list appends " :: ACTIVE CLIENT
// LIST" to it.
constexpr std::string_view kCaption = "Client (Filer, Entity) Management";

// One row that AddFilers writes to the Client table.
struct Filer {
    std::string id;
    std::string name;
    std::string tin;
    // Decides whether a client can be opened: the tests expect "2023" and "2024" to open, and
    // "2026" to be refused as needing another version.
    std::string taxYear;
    // Hides the filer from the active list and makes Select refuse it; only OLD has it set.
    bool inactive;
};

// Names and TINs run in other orders than the Ids.
const std::vector<Filer> kFilers = {
    {"ACME", "Zeta Corp", "300000001", "2024", false}, {"BETA", "Alpha Ltd", "100000002", "2023", false},
    {"OLD", "Midway Inc", "200000003", "2024", true},   {"LATER", "Later Co", "400000004", "2026", false},
    {"ZED", "Bravo LLC", "050000005", "2024", false},
};

// Fixture that owns the settings store, the window and the counters its callbacks update. A test
// fills the tables and settings first, then calls MakeWindow, since the window reads them while it
// is being made. The database, program values, scripted dialogs and main window come from the base
// fixture.
class LocateClientWindowTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base goes first because program_, folder_ and dm_ are used right after it. Both tables
    // have to exist before the data module opens them at the end.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.SessionGuid = std::string(kThisRunGuid);
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        // Kept apart from the window, so that settings written by one window can be read by the
        // next one in the same test.
        store_ = std::make_unique<platform::settings::SettingsStore>(folder_.File("settings.cfg"));
        dm_->Client().Open();
        dm_->ActiveUsers().Open();
    }
    // The window goes first, as its services refer to the store, the dialogs and the data module.
    // A prompt that was scripted but not shown makes Verify throw, which is turned into an
    // ordinary test failure so that the rest of the teardown still runs.
    void TearDown() override {
        window_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        store_.reset();
        YearDatabaseTest::TearDown();
    }

    // Appends the filers through a table object of its own, not through the data module's Client
    // dataset. Call it before MakeWindow, and once per test, because the Ids would repeat.
    void AddFilers() {
        zod::TZODTable& clients = Table("Client");
        clients.Open();
        for (const Filer& filer : kFilers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.id);
            clients.FieldByName("Name1").SetAsString(filer.name);
            clients.FieldByName("TIN").SetAsString(filer.tin);
            clients.FieldByName("TaxYear").SetAsString(filer.taxYear);
            clients.FieldByName("InActive").SetAsBoolean(filer.inactive);
            clients.Post();
        }
        clients.Close();
        // The data module's dataset has been open since SetUp, before these rows were written; the
        // refresh lets it pick them up.
        dm_->Client().Refresh();
    }

    // Stores a value under the section the window reads at creation, so it takes effect only for a
    // window made afterwards.
    void WriteSetting(std::string_view name, std::string_view value) {
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        ini.WriteString("LocateClient", name, value);
    }
    std::string ReadSetting(std::string_view name) {
        const platform::settings::RegIniFile ini(*store_, "QUILLORY");
        return ini.ReadString("LocateClient", name, "<none>");
    }

    // Makes the window and shows it.
    TqlLocateClient& MakeWindow() {
        // The entries are positional and have to follow the field order of LocateClientServices.
        // The callbacks capture the fixture and look at its members when called, so a test can
        // change formWindows_ after the window is made and the window sees the new count.
        LocateClientServices services{*dm_,
                                      program_,
                                      mainWindow_,
                                      dialogs_,
                                      *store_,
                                      [this] { return formWindows_; },
                                      [this] { ++formsMenuShown_; },
                                      [this](int formType) { openedForms_.push_back(formType); },
                                      {},
                                      [] { return std::string(kUser); },
                                      nullptr,
                                      {},
                                      {}};
        // Printer and Screen are passed as pointers to fixture members, which therefore have to
        // outlive the window.
        services.Printer = &printer_;
        services.Screen = &screen_;
        services.OpenTransmitterInformation = [this] { ++transmitterCommands_; };
        // The new window is built before the assignment destroys an old one. Tests that make
        // several windows call window_.reset() first, so that two never exist together.
        window_ = std::make_unique<TqlLocateClient>(std::move(services));
        window_->show();
        // The helpers below take click positions from the grid's and header's geometry, which is
        // dependable only once the window is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    // Finds a descendant of the window by object name and type together, so a right name with the
    // wrong T is not found either. It throws with the name instead of handing back null. The
    // reference is good only until window_ is reset.
    template <typename T>
    T& Child(std::string_view name) {
        T* child = window_->findChild<T*>(ToQString(name));
        if (child == nullptr) throw std::logic_error("no child " + std::string(name));
        return *child;
    }

    // The Ids the grid shows, top to bottom.
    std::vector<std::string> GridIds() {
        // Reads the model and not the painted rows, so rows scrolled out of view count as well.
        // Column 0 holds the Id, and blanks around it are trimmed before comparing.
        QAbstractItemModel& model = *Child<QTableView>("Grid").model();
        std::vector<std::string> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.push_back(FromQString(model.index(row, 0).data().toString().trimmed()));
        return ids;
    }

    // The rectangle of the Id cell in viewport coordinates, which is why the click helpers send
    // their events to the grid's viewport. An Id not in the list throws, so a test can't click on
    // an empty rectangle by mistake.
    QRect CellRect(std::string_view id) {
        QTableView& grid = Child<QTableView>("Grid");
        const std::vector<std::string> ids = GridIds();
        for (size_t row = 0; row < ids.size(); ++row)
            if (ids[row] == id) return grid.visualRect(grid.model()->index(static_cast<int>(row), 0));
        throw std::logic_error("no row " + std::string(id));
    }
    // Makes the row current, and with it the client that the Select button and the task actions
    // work on.
    void ClickRow(std::string_view id) {
        QTest::mouseClick(Child<QTableView>("Grid").viewport(), Qt::LeftButton, {}, CellRect(id).center());
    }
    void DoubleClickRow(std::string_view id) {
        QTest::mouseDClick(Child<QTableView>("Grid").viewport(), Qt::LeftButton, {}, CellRect(id).center());
    }
    // Clicks the middle of a title, away from the section borders where a press would start a
    // resize. A section that starts at 100 and is 60 wide is clicked at x = 100 + 60 / 2 = 130.
    void ClickTitle(int column) {
        QHeaderView& header = *Child<QTableView>("Grid").horizontalHeader();
        const int x = header.sectionViewportPosition(column) + header.sectionSize(column) / 2;
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
    }

    // The ClientID of this run's session row; nullopt when there is none.
    std::optional<std::string> SessionClient() {
        // Reads the table itself rather than the window's state, so it proves what was stored. A
        // row with an empty ClientID gives "", which differs from nullopt: after a release the
        // tests expect the row to remain with its client blanked.
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        std::optional<std::string> client;
        for (users.First(); !users.Eof(); users.Next())
            if (users.FieldByName("MyGuid").AsString() == kThisRunGuid)
                client = users.FieldByName("ClientID").AsString();
        users.Close();
        return client;
    }

    // Queues the error box the next action is expected to show; call it before that action, since
    // the scripted dialogs answer at the moment of the prompt.
    void ExpectError(std::string text) { testing::ExpectErrorBox(dialogs_, std::move(text)); }

    std::unique_ptr<platform::settings::SettingsStore> store_;
    // Declared before printer_ and screen_, so by member order it would be destroyed after them
    // although it holds pointers to both. The reset in TearDown is what ends it in time.
    std::unique_ptr<TqlLocateClient> window_;
    // The number of open form windows reported to the window; a test sets it to make a change of
    // client be refused.
    int formWindows_ = 0;
    // Counts the calls to show the forms menu. It adds up over all windows of a test, so tests
    // with several cases set it back to 0.
    int formsMenuShown_ = 0;
    // The form types the window asked to open, in the order of the requests.
    std::vector<int> openedForms_;
    // Counts the requests to open the transmitter information.
    int transmitterCommands_ = 0;
    // The run's printers (the default printer only) and screen.
    platform::settings::SettingsStore printers_{folder_.File("printers.qys")};
    // Built from printers_, so it has to stay declared after it; members are initialised in the
    // order of declaration.
    platform::print::Printer printer_{platform::print::PrinterList(printers_)};
    platform::ui::FixedScreenProbe screen_;
};

// All cases run on one window, and each asks for another order than the one before it, so none can
// pass on what an earlier case left behind.
TEST_F(LocateClientWindowTest, OrdersFollowThePopupItemsAndTheTitles) {
    AddFilers();
    MakeWindow();
    struct Case {
        const char* how;
        std::string_view actionName; // empty: click the title of `column`
        // Besides naming the title to click, this is the column whose title must be bold
        // afterwards, so the action cases need it too.
        int column;
        std::vector<std::string> ids;
        std::string label;
        std::string indexName;
    };
    // The expected lists follow from kFilers. By name: Alpha, Bravo, Later, Midway, Zeta gives
    // BETA, ZED, LATER, OLD, ACME. By TIN: 050000005, 100000002, 200000003, 300000001, 400000004
    // gives ZED, BETA, OLD, ACME, LATER.
    const std::vector<Case> cases = {
        {"order by name", "acOrderByName", 1, {"BETA", "ZED", "LATER", "OLD", "ACME"}, "Client Name:", "IX_NAME"},
        {"order by taxpayer id", "acOrderByTin", 2, {"ZED", "BETA", "OLD", "ACME", "LATER"}, "Taxpayer ID:", "IX_TIN"},
        {"order by id", "acOrderById", 0, {"ACME", "BETA", "LATER", "OLD", "ZED"}, "Client ID:", "CLIENT"},
        {"name title", "", 1, {"BETA", "ZED", "LATER", "OLD", "ACME"}, "Client Name:", "IX_NAME"},
        {"taxpayer id title", "", 2, {"ZED", "BETA", "OLD", "ACME", "LATER"}, "Taxpayer ID:", "IX_TIN"},
        {"id title", "", 0, {"ACME", "BETA", "LATER", "OLD", "ZED"}, "Client ID:", "CLIENT"},
    };
    QTableView& grid = Child<QTableView>("Grid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Leaves text in the search box so that the check for an empty box below proves that a
        // change of order clears it.
        Child<QLineEdit>("SearchEdit").setText(QStringLiteral("X"));
        if (c.actionName.empty())
            ClickTitle(c.column);
        else
            Child<QAction>(c.actionName).trigger();
        EXPECT_EQ(GridIds(), c.ids);
        EXPECT_EQ(FromQString(Child<QLabel>("LocateLabel").text()), c.label);
        EXPECT_EQ(window_->Activation().Client().GetIndexName(), c.indexName);
        EXPECT_TRUE(Child<QLineEdit>("SearchEdit").text().isEmpty());
        // Exactly one of the four titles may be bold, the one of the active order.
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(grid.model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
                      column == c.column)
                << column;
    }
}

// Covers typing and then moving on from the search box, under the name order, where the neighbours
// differ from those under the Id order.
TEST_F(LocateClientWindowTest, IncrementalSearchUpperCasesAndFindsOnTheActiveIndex) {
    AddFilers();
    MakeWindow();
    Child<QAction>("acOrderByName").trigger();
    QLineEdit& search = Child<QLineEdit>("SearchEdit");
    // The lower-case letters arrive as "MID" in the box, and the current record moves to Midway
    // Inc, which is OLD.
    QTest::keyClicks(&search, QStringLiteral("mid"));
    EXPECT_EQ(search.text(), QStringLiteral("MID"));
    EXPECT_EQ(window_->Activation().Client().FieldByName("Id").AsString(), "OLD");
    // The key goes to the search box, yet it moves the list by one row in name order: after Midway
    // Inc comes Zeta Corp, ACME, the last of five rows and so row 4.
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(window_->Activation().Client().FieldByName("Id").AsString(), "ACME");
    EXPECT_EQ(Child<QTableView>("Grid").currentIndex().row(), 4);
}

// Active only comes first and the complete list second, so the second case also shows that the
// filter can be taken off again. One of the five filers is inactive, hence the counts 4 and 5.
TEST_F(LocateClientWindowTest, ActiveListHidesInactiveFilersAndCountsTheRowsShown) {
    AddFilers();
    MakeWindow();
    struct Case {
        std::string_view actionName;
        std::string filter;
        std::vector<std::string> ids;
        std::string caption;
        std::string tasks;
    };
    const std::vector<Case> cases = {
        {"acActiveOnly", "A", {"ACME", "BETA", "LATER", "ZED"}, std::string(kCaption) + " :: ACTIVE CLIENT LIST",
         "Active Clients (4)"},
        {"acCompleteList", "", {"ACME", "BETA", "LATER", "OLD", "ZED"}, std::string(kCaption), "Total Clients (5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actionName));
        Child<QAction>(c.actionName).trigger();
        // The filter is kept in the program values and not just in the window: "A" for active
        // clients, empty for all.
        EXPECT_EQ(program_.ClientListFilter, c.filter);
        EXPECT_EQ(GridIds(), c.ids);
        EXPECT_EQ(FromQString(window_->windowTitle()), c.caption);
        EXPECT_EQ(FromQString(Child<QToolBox>("SideBar").itemText(0)), c.tasks);
    }
}

// Each case gets a new window with ACME active and then tries to change to another client. The
// table covers success by button and by double click, and the refusals, with what stays active
// after each.
TEST_F(LocateClientWindowTest, SelectMakesTheClientActiveOrRefusesWithoutChange) {
    AddFilers();
    enum class How { SelectButton, DoubleClick };
    struct Case {
        const char* name;
        std::string id;
        How how;
        int formWindows;
        std::string refusal; // the error shown; empty for none
        std::string active;  // ActiveClientID afterwards
    };
    // The wording of the last two refusals depends on the count: one window gives "the tax form
    // that is", two give "the 2 tax forms that are".
    const std::vector<Case> cases = {
        {"another client", "BETA", How::SelectButton, 0, "", "BETA"},
        {"double click", "ZED", How::DoubleClick, 0, "", "ZED"},
        {"inactive", "OLD", How::SelectButton, 0, "\"OLD\" has been marked INACTIVE.", "ACME"},
        // The release comes first: afterwards no client is active.
        {"later tax year", "LATER", How::SelectButton, 0, "Cannot open client \"LATER\" with this version of Quillory.",
         ""},
        {"one form window open", "ZED", How::DoubleClick, 1,
         "To select client \"ZED\" you must close the tax form that is currently open for client \"ACME\".", "ACME"},
        {"two form windows open", "ZED", How::DoubleClick, 2,
         "To select client \"ZED\" you must close the 2 tax forms that are open for client \"ACME\".", "ACME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No form windows while ACME is activated; a count left from the previous case would get
        // in the way of that change of client.
        formWindows_ = 0;
        MakeWindow();
        window_->Activation().ActivateClient("ACME");
        // Set only now that ACME is active. The window asks for the count through its callback.
        formWindows_ = c.formWindows;
        formsMenuShown_ = 0;
        ClickRow(c.id);
        // Called by hand because a changed formWindows_ sends no signal; the button state checked
        // next depends on it.
        window_->UpdateTaskActions();
        QPushButton& select = Child<QPushButton>("SelectButton");
        // With a form window open the button is disabled, so the refusals about open forms are
        // reached by double click only.
        EXPECT_EQ(select.isEnabled(), c.formWindows == 0);
        if (c.formWindows == 0) {
            EXPECT_EQ(FromQString(select.toolTip()), "Select (open) client \"" + c.id + "\"");
        }
        if (!c.refusal.empty()) ExpectError(c.refusal);
        if (c.how == How::SelectButton)
            QTest::mouseClick(&select, Qt::LeftButton);
        else
            DoubleClickRow(c.id);
        EXPECT_EQ(program_.ActiveClientID, c.active);
        // The session row has to agree with the program values in every case. For LATER both are
        // an empty string, not a missing row.
        EXPECT_EQ(SessionClient(), c.active);
        // A client that was opened brings up the forms menu once; a refused one does not.
        EXPECT_EQ(formsMenuShown_, c.refusal.empty() ? 1 : 0);
        // Verified inside the loop so that a prompt that did not appear is reported under this
        // case's name and not at teardown.
        ASSERT_NO_THROW(dialogs_.Verify());
        window_.reset();
    }
}

// Goes through the buttons only, so it also shows that Release turns itself on after a selection
// and off after the release without a call to UpdateTaskActions.
TEST_F(LocateClientWindowTest, ReleaseClearsTheActiveClient) {
    AddFilers();
    MakeWindow();
    ClickRow("BETA");
    QTest::mouseClick(&Child<QPushButton>("SelectButton"), Qt::LeftButton);
    ASSERT_EQ(program_.ActiveClientID, "BETA");
    QPushButton& release = Child<QPushButton>("bRelease");
    EXPECT_TRUE(release.isEnabled());
    QTest::mouseClick(&release, Qt::LeftButton);
    EXPECT_EQ(program_.ActiveClientID, "");
    // The row of this run stays in the table, only its ClientID is blank; a deleted row would give
    // nullopt and fail here.
    EXPECT_EQ(SessionClient(), "");
    EXPECT_FALSE(release.isEnabled());
}

// The client is already active, so there is nothing to release or open. The total of 1 also shows
// that ActivateClient by itself does not bring up the forms menu.
TEST_F(LocateClientWindowTest, DoubleClickOnThisRunsClientOnlyPopsUpTheFormsMenu) {
    AddFilers();
    MakeWindow();
    window_->Activation().ActivateClient("ZED");
    formWindows_ = 2; // the same client: no refusal
    ClickRow("ZED");
    DoubleClickRow("ZED");
    EXPECT_EQ(formsMenuShown_, 1);
    EXPECT_EQ(program_.ActiveClientID, "ZED");
}

// Plants the settings and then makes the window, which is the only step that reads them. The
// stored client comes back only for the same user, and only if it still exists and its tax year
// can be opened.
TEST_F(LocateClientWindowTest, CreationReadsTheStoredSettings) {
    AddFilers();
    struct Case {
        const char* name;
        std::string userName;
        std::string clientOnLine;
        std::string index;
        std::string filter;
        std::string stayOnTop;
        std::string refusal;
        std::string active;
        std::string indexName;
        std::string caption;
        std::vector<int> openedForms;
    };
    const std::string active = std::string(kCaption) + " :: ACTIVE CLIENT LIST";
    // Stored text is tidied when read: "ix_name" becomes IX_NAME and " a " counts as the filter
    // "A", giving the active list caption. The filter "X" is not known and leaves the complete
    // list.
    const std::vector<Case> cases = {
        {"same user gets the client back", "CLERK", "BETA", "ix_name", " a ", "1", "", "BETA", "IX_NAME", active, {1}},
        {"another user gets none", "OTHER", "BETA", "IX_TIN", "", "0", "", "", "IX_TIN", std::string(kCaption), {}},
        {"a client that is gone", "CLERK", "GONE", "CLIENT", "X", "0", "", "", "CLIENT", std::string(kCaption), {}},
        {"a later year", "CLERK", "LATER", "IX_NAME", "A", "0",
         "Cannot open client \"LATER\" with this version of Quillory.", "", "IX_NAME", active, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program values and the list of opened forms outlive each window, so they are emptied
        // before the next case.
        program_.ActiveClientID.clear();
        openedForms_.clear();
        WriteSetting("UserName", c.userName);
        WriteSetting("ClientOnLine", c.clientOnLine);
        WriteSetting("Index", c.index);
        WriteSetting("Filter", c.filter);
        WriteSetting("StayOnTop", c.stayOnTop);
        {
            platform::settings::RegIniFile ini(*store_, "QUILLORY");
            // Written in every case, though only the first expects form type 1 to be opened: a
            // remembered form is opened only when its client came back.
            ini.WriteInteger("LocateClient\\LastForm", "RA2024", 1);
        }
        // The refusal appears while the window is being made, so it has to be scripted before
        // MakeWindow.
        if (!c.refusal.empty()) ExpectError(c.refusal);
        MakeWindow();
        EXPECT_EQ(program_.ActiveClientID, c.active);
        EXPECT_EQ(window_->Activation().Client().GetIndexName(), c.indexName);
        EXPECT_EQ(FromQString(window_->windowTitle()), c.caption);
        EXPECT_EQ(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.stayOnTop == "1");
        EXPECT_EQ(openedForms_, c.openedForms);
        ASSERT_NO_THROW(dialogs_.Verify());
        // Releases through the window while it still exists, so that the next case starts without
        // a client in the session row.
        if (!c.active.empty()) window_->Activation().ReleaseClient();
        window_.reset();
    }
}

// A round trip: settings are changed through the window and saved, the store is checked key by
// key, then a second window has to come up in the same state.
TEST_F(LocateClientWindowTest, SaveSettingsWritesWhatTheNextStartReads) {
    AddFilers();
    MakeWindow();
    // This and the next steps change order, filter, stay on top, client and size, so that the
    // values read back are the ones set here.
    Child<QAction>("acOrderByTin").trigger();
    Child<QAction>("acActiveOnly").trigger();
    Child<QAction>("acStayOnTop").trigger();
    ClickRow("ZED");
    QTest::mouseClick(&Child<QPushButton>("SelectButton"), Qt::LeftButton);
    window_->resize(790, 500);
    window_->SaveSettings();
    EXPECT_EQ(ReadSetting("Index"), "IX_TIN");
    EXPECT_EQ(ReadSetting("Filter"), "A");
    EXPECT_EQ(ReadSetting("StayOnTop"), "1");
    EXPECT_EQ(ReadSetting("ClientOnLine"), "ZED");
    EXPECT_EQ(ReadSetting("UserName"), "CLERK");
    EXPECT_EQ(ReadSetting("Width"), std::to_string(window_->width()));
    EXPECT_EQ(ReadSetting("Height"), std::to_string(window_->height()));

    // Released after saving, so the store still names ZED while the program values do not. Only
    // the stored setting can bring the client back below.
    window_->Activation().ReleaseClient();
    window_.reset();
    // Emptied for the same reason: the "A" expected later has to come from the store.
    program_.ClientListFilter.clear();
    MakeWindow();
    EXPECT_EQ(program_.ActiveClientID, "ZED");
    EXPECT_EQ(window_->Activation().Client().GetIndexName(), "IX_TIN");
    EXPECT_EQ(program_.ClientListFilter, "A");
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window_->size(), QSize(790, 500));
}

// The empty picture comes first because the filers, once added, stay in the database for the rest
// of the test. They are added while no window exists.
TEST_F(LocateClientWindowTest, ScreenshotEmptyAndFilled) {
    struct Case {
        const char* picture;
        bool filled;
        std::string tasks;
    };
    for (const Case& c : {Case{"locate_client_empty", false, "Total Clients (0)"},
                          Case{"locate_client_filled", true, "Total Clients (5)"}}) {
        SCOPED_TRACE(c.picture);
        if (c.filled) AddFilers();
        MakeWindow();
        EXPECT_EQ(FromQString(window_->windowTitle()), kCaption);
        EXPECT_EQ(Child<QLabel>("EmptyListHint").isVisible(), !c.filled);
        // The hint keeps its text in both cases; only its visibility depends on whether there are
        // clients.
        EXPECT_EQ(FromQString(Child<QLabel>("EmptyListHint").text()), "<= Click New... to add your first client (filer).");
        EXPECT_EQ(FromQString(Child<QToolBox>("SideBar").itemText(0)), c.tasks);
        EXPECT_EQ(FromQString(Child<QToolBox>("SideBar").itemText(1)), "Reports");
        EXPECT_EQ(FromQString(Child<QToolBox>("SideBar").itemText(2)), "Import/Export");
        EXPECT_EQ(FromQString(Child<QPushButton>("SelectButton").text()), "&Select");
        EXPECT_EQ(Child<QPushButton>("SelectButton").isEnabled(), c.filled);
        EXPECT_EQ(FromQString(Child<QPushButton>("bRelease").text()), "&Release");
        EXPECT_EQ(FromQString(Child<QPushButton>("HelpButton").text()), "&Help");
        // New needs only the open table; the tasks on a client need a row.
        EXPECT_TRUE(Child<QAction>("acNew").isEnabled());
        for (std::string_view name :
             {"acActiveUsers", "acEdit", "acDelete", "acCopy", "acActiveForms", "acExportClients"})
            EXPECT_EQ(Child<QAction>(name).isEnabled(), c.filled) << name;
        // Unlike the tasks above, this one is available with an empty client list too.
        EXPECT_TRUE(Child<QAction>("acExportRecipients").isEnabled());
        // The jobs need the program's progress window, which this run lacks.
        for (std::string_view name : {"acRollForward", "acImportText"})
            EXPECT_FALSE(Child<QAction>(name).isEnabled()) << name;
        shell::testing::ExpectWindowLooksRight(*window_, c.picture);
        window_.reset();
    }
}

// The same action is run twice on the same row, before and after this run selects the client, so
// the only difference is the session row that Select fills in.
TEST_F(LocateClientWindowTest, ActiveUsersNamesTheUsersOfTheCurrentClient) {
    AddFilers();
    MakeWindow();
    ClickRow("ACME");
    dialogs_.ExpectMessageBox("No activity!", "Users currently working on client \"ACME\"",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                              platform::ui::DialogResult::Ok);
    Child<QAction>("acActiveUsers").trigger();
    // Makes ACME the client of this run, after which the list of users has one name, CLERK.
    QTest::mouseClick(&Child<QPushButton>("SelectButton"), Qt::LeftButton);
    dialogs_.ExpectMessageBox("CLERK", "Users currently working on client \"ACME\"", platform::ui::DialogButtons::Ok,
                              platform::ui::DialogIcon::Information, platform::ui::DialogResult::Ok);
    Child<QAction>("acActiveUsers").trigger();
}

TEST_F(LocateClientWindowTest, LocateLabelPopsUpTheIndexMenu) {
    AddFilers();
    MakeWindow();
    QLabel& label = Child<QLabel>("LocateLabel");
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(window_->IndexMenu().isVisible());
    // Hidden by hand, since a popup that stays open would hold on to the input; the cases below
    // trigger the actions directly.
    window_->IndexMenu().hide();
    struct Case {
        std::string_view action;
        std::vector<std::string> ids;
        std::string label;
    };
    // Cancel has to leave the order alone, so its expected values repeat those of the case before
    // it. Moving it to another place means changing them.
    for (const Case& c : {Case{"acIndexClientName", {"BETA", "ZED", "LATER", "OLD", "ACME"}, "Client Name:"},
                          Case{"acIndexCancel", {"BETA", "ZED", "LATER", "OLD", "ACME"}, "Client Name:"},
                          Case{"acIndexTaxpayerId", {"ZED", "BETA", "OLD", "ACME", "LATER"}, "Taxpayer ID:"},
                          Case{"acIndexClientId", {"ACME", "BETA", "LATER", "OLD", "ZED"}, "Client ID:"}}) {
        SCOPED_TRACE(std::string(c.action));
        Child<QAction>(c.action).trigger();
        EXPECT_EQ(GridIds(), c.ids);
        EXPECT_EQ(FromQString(label.text()), c.label);
    }
}

// Three tries on one window: the active client is refused, No keeps a client and Yes removes it.
// The list is read after each try.
TEST_F(LocateClientWindowTest, DeleteRemovesTheClientOrRefusesTheActiveOne) {
    // The shared tables that hold rows of a client.
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    datamodel::CreateALEGroupTable(datamodel::kCurrentYearDatabaseName);
    AddFilers();
    MakeWindow();
    // The client of this run is refused, and the list stays.
    ClickRow("ACME");
    // Selecting makes ACME this run's client, which is what makes the deletion be refused without
    // asking for confirmation.
    QTest::mouseClick(&Child<QPushButton>("SelectButton"), Qt::LeftButton);
    ASSERT_EQ(program_.ActiveClientID, "ACME");
    ExpectError("Client \"ACME\" is currently active on THIS station.");
    Child<QAction>("acDelete").trigger();
    EXPECT_EQ(GridIds(), (std::vector<std::string>{"ACME", "BETA", "LATER", "OLD", "ZED"}));
    // No to the confirmation keeps the client.
    ClickRow("BETA");
    // Built once and used for both answers, so No and Yes are given to the very same question:
    // text, type and buttons.
    const auto confirm = platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                     "Okay to delete\r\nClient BETA: Alpha Ltd?",
                                                     platform::ui::DialogButtons::YesNo);
    dialogs_.ExpectExactMessageBox(confirm, platform::ui::DialogResult::No);
    Child<QAction>("acDelete").trigger();
    EXPECT_EQ(GridIds().size(), 5U);
    // Yes deletes it; the list and the side bar follow.
    ClickRow("BETA");
    // The box has to be scripted again, as each expectation answers one prompt.
    dialogs_.ExpectExactMessageBox(confirm, platform::ui::DialogResult::Yes);
    Child<QAction>("acDelete").trigger();
    EXPECT_EQ(GridIds(), (std::vector<std::string>{"ACME", "LATER", "OLD", "ZED"}));
    // One of five is gone, so the side bar has to count 4.
    EXPECT_EQ(FromQString(Child<QToolBox>("SideBar").itemText(0)), "Total Clients (4)");
}

// A form window's File > Client: the filer edit window on that client,
// whatever order the list shows; a client the list lacks opens nothing.
TEST_F(LocateClientWindowTest, EditClientOpensTheFilerWindowOnThatClient) {
    datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
    datamodel::CreateALEGroupTable(datamodel::kCurrentYearDatabaseName);
    AddFilers();
    MakeWindow();
    // EditClient takes an Id, so with the list in name order the search can't rely on the active
    // index being the one on Id.
    Child<QAction>("acOrderByName").trigger();
    std::string shownTitle;
    std::string shownId;
    // Registered before EditClient, which does not return until its modal window closes. The texts
    // are copied out here because the filer window can't be relied on afterwards.
    qytest::AnswerNextModal([&](QWidget* modal) {
        auto* filer = dynamic_cast<TqlClient*>(modal);
        ASSERT_NE(filer, nullptr) << "the filer window was expected";
        shownTitle = FromQString(filer->windowTitle());
        shownId = FromQString(filer->Pages().edId->text());
        // Leaves by Cancel, and EditClient still returns true: the result says that the client was
        // found and its window opened, not that something was saved.
        filer->Pages().bCancel->click();
    });
    EXPECT_TRUE(window_->EditClient("BETA"));
    EXPECT_EQ(shownTitle, "Edit Filer");
    EXPECT_EQ(shownId, "BETA");
    // The search by Id must not leave the list in another order.
    EXPECT_EQ(window_->Activation().Client().GetIndexName(), "IX_NAME");
    // No modal answer is prepared for these two, as an unknown or an empty Id has to return false
    // without opening a window.
    EXPECT_FALSE(window_->EditClient("NOPE"));
    EXPECT_FALSE(window_->EditClient(""));
}

// Active Forms, Client Master and Extension of Time to File open their
// windows from the window's actions: the active-forms list of the current
// row (closed without a choice, nothing opens), the client master list in
// the preview while the window hides (shown again once the preview
// closes), and an extension request without a TCC sends the user to the
// transmitter information instead.
TEST_F(LocateClientWindowTest, TheClientReportsOpenFromTheirActions) {
    AddFilers();
    // Created but left without rows, so there is no Transmitter Control Code and the extension
    // request at the end fails as intended.
    datamodel::CreateTransmitterTable(datamodel::kCurrentYearDatabaseName);
    program_.PdfFolder = folder_.File("PDF");
    MakeWindow();

    std::string activeFormsCaption;
    qytest::AnswerNextModal([&](QWidget* modal) {
        activeFormsCaption = FromQString(modal->windowTitle());
        modal->close();
    });
    Child<QAction>("acActiveForms").trigger();
    EXPECT_EQ(activeFormsCaption, "Active Forms List");
    EXPECT_TRUE(openedForms_.empty());

    // Triggering a disabled action does nothing in Qt. Asserting first stops the test here, before
    // a modal answer is prepared that would not be used.
    ASSERT_TRUE(Child<QAction>("acClientMaster").isEnabled());
    std::string previewCaption;
    bool hiddenMeanwhile = false;
    qytest::AnswerNextModal([&](QWidget* modal) {
        previewCaption = FromQString(modal->windowTitle());
        // Has to be read while the preview is open, as the window is visible again by the time the
        // trigger returns.
        hiddenMeanwhile = !window_->isVisible();
        QAbstractButton* closeButton = modal->findChild<QAbstractButton*>(QStringLiteral("sbClose"));
        ASSERT_NE(closeButton, nullptr);
        // Waits up to 10000 ms for the button's text to become "E&xit" and clicks it only after
        // that.
        EXPECT_TRUE(QTest::qWaitFor([closeButton] { return closeButton->text() == QStringLiteral("E&xit"); }, 10000));
        closeButton->click();
    });
    Child<QAction>("acClientMaster").trigger();
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix and leaves the rest of the caption open.
    EXPECT_EQ(previewCaption.rfind("Preview - ", 0), 0u) << previewCaption;
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(window_->isVisible());

    ASSERT_TRUE(Child<QAction>("acExtension").isEnabled());
    dialogs_.ExpectMessageBox(
        "The following required information is missing:\r\rTransmitter Control Code (TCC)\r\rPlease correct and try "
        "again",
        "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error, platform::ui::DialogResult::Ok);
    // The error box is answered first; then the window asks once for the transmitter information.
    Child<QAction>("acExtension").trigger();
    EXPECT_EQ(transmitterCommands_, 1);
}

// Recipient Master and Employee Master from the window's actions: the
// payee list is rebuilt from the filers' returns, the options dialog asks
// (OK with its choices), the preview shows the master while the window
// hides; without W-2 returns the employee master only tells the tray.
TEST_F(LocateClientWindowTest, TheMasterReportsOpenFromTheirActions) {
    AddFilers();
    const std::string database(datamodel::kCurrentYearDatabaseName);
    datamodel::CreateRecipientTable(database);
    datamodel::CreateEmployeeTable(database);
    // The returns of a filer are in a table of their own with the Id at the end of its name, here
    // T0NEACME.
    datamodel::CreateT0NETable(database, "ACME");
    {
        // One return for one payee, Ann Lee, gives the recipient master something to show. The
        // table is closed again before the window is made.
        zod::TZODTable& returns = Table("T0NEACME");
        returns.Open();
        returns.Insert();
        returns.FieldByName("TIN").SetAsString("123456789");
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("Name1").SetAsString("Ann Lee");
        returns.Post();
        returns.Close();
    }
    // SetUp opens only Client and ActiveUsers, so these two are opened here, after their tables
    // were created.
    dm_->Recipient().Open();
    dm_->Employee().Open();
    program_.PdfFolder = folder_.File("PDF");
    MakeWindow();

    ASSERT_TRUE(Child<QAction>("acRecipientMaster").isEnabled());
    ASSERT_TRUE(Child<QAction>("acEmployeeMaster").isEnabled());
    std::string optionsCaption;
    std::string previewCaption;
    bool hiddenMeanwhile = false;
    // Two modals follow each other within one trigger. The answer for the preview is registered
    // inside the answer for the options, before OK is clicked, because that click is what leads on
    // to the preview.
    qytest::AnswerNextModal([&](QWidget* options) {
        optionsCaption = FromQString(options->windowTitle());
        qytest::AnswerNextModal([&](QWidget* preview) {
            previewCaption = FromQString(preview->windowTitle());
            hiddenMeanwhile = !window_->isVisible();
            QAbstractButton* closeButton = preview->findChild<QAbstractButton*>(QStringLiteral("sbClose"));
            ASSERT_NE(closeButton, nullptr);
            EXPECT_TRUE(
                QTest::qWaitFor([closeButton] { return closeButton->text() == QStringLiteral("E&xit"); }, 10000));
            closeButton->click();
        });
        QAbstractButton* ok = options->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Child<QAction>("acRecipientMaster").trigger();
    EXPECT_EQ(optionsCaption, "Recipient Master Reporting Options");
    EXPECT_EQ(previewCaption, "Preview - Recipient Master");
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(window_->isVisible());
    // The report rebuilt the payee list on its way, and the data module now counts it as current.
    EXPECT_TRUE(dm_->RecipientMasterCurrent());

    Child<QAction>("acEmployeeMaster").trigger();
    // An assertion and not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back(),
              (std::pair<std::string, std::string>{"Employee Master", "No employees to report"}));
    // No modal answer was prepared for the employee master; the tray message is all that may
    // appear, with no dialog left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace locate_client_window_test
} // namespace clients

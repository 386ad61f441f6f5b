// Tests of the logged-users window over a real year database: the legend
// and this run's aqua row for one and for several sessions, the refresh
// tick, the main window's tool panel while the window is up, and the
// Session Verification clicked as a user does: refused while a second real
// process (a forked child on the same file) holds its session row, removing
// exactly the other rows when this run is alone, and nothing on No. A
// picture of the window with two sessions.
#include "shell/logged_users_window.h"

#include "datamodel/program_values.h"
#include "datamodel/session_presence.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/second_process.h"
#include "tests/support/year_database_process_fixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kThisRunGuid = "{6F1C2D3E-4A5B-4C6D-8E7F-0123456789AB}";
constexpr std::string_view kOtherGuid = "{99999999-8888-4777-8666-555555555555}";
constexpr std::string_view kStaleGuid = "{11111111-2222-4333-8444-555555555555}";

constexpr std::string_view kConfirmText =
    "Verification requires exclusive access to Quillory!\r\n\r\nOkay to proceed?";
constexpr std::string_view kDeniedText =
    "Exclusive access denied!\r\n\r\nMake sure all users are logged off and try again.";

// Appends a session row through `users` (open).
void AppendSession(zod::TZODTable& users, std::string_view user, std::string_view guid) {
    users.Append();
    users.FieldByName("UserID").SetAsString(user);
    users.FieldByName("ClientID").SetAsString("");
    users.FieldByName("LogonDate").SetAsDateTime(platform::EncodeDate(2024, 12, 30) + platform::EncodeTime(8, 0, 0, 0));
    users.FieldByName("MyGuid").SetAsString(guid);
    users.FieldByName("LogOff").SetAsBoolean(false);
    users.FieldByName("MsgFrom").SetAsString("");
    users.Post();
}

// The session GUIDs stored, sorted, read through a table component of its
// own.
std::vector<std::string> StoredGuids(zod::TZODTable& users) {
    std::vector<std::string> guids;
    users.Open();
    for (users.First(); !users.Eof(); users.Next()) guids.push_back(users.FieldByName("MyGuid").AsString());
    users.Close();
    std::sort(guids.begin(), guids.end());
    return guids;
}

// Scripts the confirmation of the Verify button, answered `answer`.
void ExpectConfirmation(platform::ui::ScriptedDialogs& dialogs, DialogResult answer) {
    dialogs.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Confirmation, std::string(kConfirmText),
                                    DialogButtons::YesNo),
        answer);
}

class LoggedUsersTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.SessionGuid = std::string(kThisRunGuid);
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
    }
    void TearDown() override {
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    // Adds rows through a component of their own and opens the data
    // module's table.
    void AddSessions(const std::vector<std::string_view>& guids) {
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        for (size_t i = 0; i < guids.size(); ++i) AppendSession(users, "USER" + std::to_string(i), guids[i]);
        users.Close();
        if (!dm_->ActiveUsers().Active()) dm_->ActiveUsers().Open();
    }

    std::unique_ptr<TfmLoggedUsers> MakeWindow() {
        return std::make_unique<TfmLoggedUsers>(
            *dm_, services_.Services(),
            LoggedUsersToolPanel{[this] { panelCalls_.push_back("collapse"); },
                                 [this] { panelCalls_.push_back("restore"); }});
    }

    // The rows of the grid whose background is aqua.
    static std::vector<int> AquaRows(TfmLoggedUsers& window) {
        std::vector<int> rows;
        QAbstractItemModel& model = window.GridModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant background = model.index(row, 0).data(Qt::BackgroundRole);
            if (background.isValid() && background.value<QColor>() == QColor(0, 255, 255)) rows.push_back(row);
        }
        return rows;
    }
    static std::string GuidOfRow(TfmLoggedUsers& window, int row) {
        return platform::ui::FromQString(window.GridModel().index(row, 3).data().toString());
    }

    testing::TestServices services_;
    std::vector<std::string> panelCalls_;
};

TEST_F(LoggedUsersTest, ItsGridShowsTheSessionColumns) {
    AddSessions({kThisRunGuid});
    auto window = MakeWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("fmLoggedUsers"));
    EXPECT_EQ(platform::ui::FromQString(window->windowTitle()), "Users Currently Working in Quillory");
    QAbstractItemModel& model = window->GridModel();
    std::vector<std::string> titles;
    for (int i = 0; i < model.columnCount(); ++i)
        titles.push_back(platform::ui::FromQString(model.headerData(i, Qt::Horizontal).toString()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Logged User", "Active Client", "Logon Date", "Session ID"}));
    EXPECT_EQ(platform::ui::FromQString(window->VerifyButton().text()), "&Verify");
    EXPECT_EQ(platform::ui::FromQString(window->CloseButton().text()), "&Close");
    EXPECT_EQ(platform::ui::FromQString(window->Legend().text()), " INDICATES YOUR SESSION ");
    EXPECT_EQ(window->Timer().interval(), 1000);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// The legend shows only with more than one row; this run's row, wherever
// it stands, is the one painted aqua.
TEST_F(LoggedUsersTest, TheLegendShowsWithSeveralSessionsAndThisRunsRowIsAqua) {
    struct Case {
        const char* name;
        std::vector<std::string_view> guids;
        bool legend;
        std::vector<std::string> aquaGuids;
    };
    const std::vector<Case> cases = {
        {"this run alone", {kThisRunGuid}, false, {std::string(kThisRunGuid)}},
        {"this run and another", {kOtherGuid, kThisRunGuid}, true, {std::string(kThisRunGuid)}},
        {"only another run", {kOtherGuid}, false, {}},
        {"three runs", {kStaleGuid, kThisRunGuid, kOtherGuid}, true, {std::string(kThisRunGuid)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm_->ActiveUsers().Close();
        zod::TZODTable& users = Table("ActiveUsers");
        users.Open();
        while (!users.Eof()) users.Delete();
        users.Close();
        AddSessions(c.guids);
        auto window = MakeWindow();
        window->show();
        EXPECT_EQ(window->Legend().isVisible(), c.legend);
        std::vector<std::string> aqua;
        for (const int row : AquaRows(*window)) aqua.push_back(GuidOfRow(*window, row));
        EXPECT_EQ(aqua, c.aquaGuids);
        for (const int row : AquaRows(*window))
            EXPECT_EQ(window->GridModel().index(row, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    }
}

// A session that starts while the window is up shows at the next tick,
// and the legend with it; a tick while the table is exclusive reads
// nothing.
TEST_F(LoggedUsersTest, TheTickReadsTheTableAgainUnlessItIsExclusive) {
    AddSessions({kThisRunGuid});
    auto window = MakeWindow();
    window->show();
    EXPECT_TRUE(window->Timer().isActive());
    ASSERT_EQ(window->GridModel().rowCount(), 1);

    zod::TZODTable& other = Table("ActiveUsers");
    other.Open();
    AppendSession(other, "OTHER", kOtherGuid);
    other.Close();

    dm_->ActiveUsers().SetExclusive(true);
    window->Timer1Timer();
    EXPECT_EQ(window->GridModel().rowCount(), 1);
    EXPECT_FALSE(window->Legend().isVisible());

    dm_->ActiveUsers().SetExclusive(false);
    window->Timer1Timer();
    EXPECT_EQ(window->GridModel().rowCount(), 2);
    EXPECT_TRUE(window->Legend().isVisible());
}

// The tool panel is collapsed once when the window shows and restored once
// when it goes; a window never shown leaves the panel alone.
TEST_F(LoggedUsersTest, TheToolPanelIsCollapsedWhileTheWindowIsUp) {
    AddSessions({kThisRunGuid});
    {
        auto window = MakeWindow();
        EXPECT_TRUE(panelCalls_.empty());
        window->show();
        window->hide();
        window->show();
        EXPECT_EQ(panelCalls_, std::vector<std::string>{"collapse"});
    }
    EXPECT_EQ(panelCalls_, (std::vector<std::string>{"collapse", "restore"}));
    panelCalls_.clear();
    { auto window = MakeWindow(); }
    EXPECT_TRUE(panelCalls_.empty());
}

// Alone, the verification leaves exactly this run's row, says so, and the
// table is shared again; No changes nothing.
TEST_F(LoggedUsersTest, VerificationAloneLeavesOnlyThisRunsRow) {
    AddSessions({kStaleGuid, kThisRunGuid, kOtherGuid});
    auto window = MakeWindow();
    window->show();

    ExpectConfirmation(services_.dialogs, DialogResult::No);
    QTest::mouseClick(&window->VerifyButton(), Qt::LeftButton);
    EXPECT_NO_THROW(services_.dialogs.Verify());
    EXPECT_EQ(StoredGuids(Table("ActiveUsers")),
              (std::vector<std::string>{std::string(kStaleGuid), std::string(kThisRunGuid), std::string(kOtherGuid)}));

    ExpectConfirmation(services_.dialogs, DialogResult::Yes);
    services_.dialogs.ExpectMessageBox("Completed successfully!", "Session Verification", DialogButtons::Ok,
                                       DialogIcon::Information, DialogResult::Ok);
    QTest::mouseClick(&window->VerifyButton(), Qt::LeftButton);
    EXPECT_NO_THROW(services_.dialogs.Verify());
    EXPECT_EQ(StoredGuids(Table("ActiveUsers")), std::vector<std::string>{std::string(kThisRunGuid)});
    EXPECT_EQ(window->GridModel().rowCount(), 1);
    EXPECT_FALSE(window->Legend().isVisible());
    EXPECT_TRUE(dm_->ActiveUsers().Active());
    EXPECT_FALSE(dm_->ActiveUsers().GetExclusive());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    // Each click began with a beep before its question.
    EXPECT_GE(services_.dialogs.Beeps().size(), 2u);
}

TEST_F(LoggedUsersTest, ScreenshotWithTwoSessions) {
    AddSessions({kOtherGuid, kThisRunGuid});
    auto window = MakeWindow();
    window->show();
    testing::ExpectWindowLooksRight(*window, "logged_users_window");
}

// A second program on the same database file: a forked child that opens
// the year database, writes its session row and keeps ActiveUsers open
// until the parent is done.
class LoggedUsersProcessTest : public qytest::YearDatabaseProcessTest {
protected:
    void SetUp() override {
        YearDatabaseProcessTest::SetUp();
        datamodel::CreateActiveUsersTable(datamodel::kCurrentYearDatabaseName);
        Disconnect();
    }
    void TearDown() override {
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseProcessTest::TearDown();
    }

    testing::TestServices services_;
};

TEST_F(LoggedUsersProcessTest, VerificationWhileAnotherUserWorksIsRefusedAndDeletesNothing) {
    qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
        program_.SessionGuid = std::string(kOtherGuid);
        platform::ui::HeadlessDialogs dialogs;
        std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs);
        dm->ActiveUsers().Open();
        AppendSession(dm->ActiveUsers(), "OTHER", kOtherGuid);
        holder.HoldUntilReleased();
        const std::string sessions = std::to_string(dm->CountSessions());
        dm->ActiveUsers().Close();
        return sessions;
    });
    ASSERT_TRUE(other.WaitUntilHeld());

    program_.SessionGuid = std::string(kThisRunGuid);
    std::unique_ptr<datamodel::TQLDM> dm = Connect(services_.dialogs);
    dm->ActiveUsers().Open();
    AppendSession(dm->ActiveUsers(), "THIS", kThisRunGuid);
    {
        TfmLoggedUsers window(*dm, services_.Services(), {});
        window.show();
        ASSERT_EQ(window.GridModel().rowCount(), 2);
        EXPECT_TRUE(window.Legend().isVisible());

        ExpectConfirmation(services_.dialogs, DialogResult::Yes);
        services_.dialogs.ExpectExactMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, std::string(kDeniedText), DialogButtons::Ok),
            DialogResult::Ok);
        QTest::mouseClick(&window.VerifyButton(), Qt::LeftButton);
        EXPECT_NO_THROW(services_.dialogs.Verify());
        // Reopened shared, both rows still there, the hourglass gone.
        EXPECT_TRUE(dm->ActiveUsers().Active());
        EXPECT_FALSE(dm->ActiveUsers().GetExclusive());
        EXPECT_EQ(window.GridModel().rowCount(), 2);
        EXPECT_FALSE(mainWindow_.BusyCursor());
        window.Timer1Timer();
        EXPECT_EQ(window.GridModel().rowCount(), 2);
    }
    EXPECT_EQ(dm->CountSessions(), 2);
    EXPECT_TRUE(qytest::EndedWith(other.Release(), "2"));
}

// A second run that holds its presence file and row, then is killed
// (SIGKILL): the window showed both rows; its next tick clears the row of
// the run that is gone and shows this run alone, without a Verify.
TEST_F(LoggedUsersProcessTest, TheRowOfAKilledRunGoesAtTheNextTick) {
    auto other = std::make_unique<qytest::SecondProcess>([&](qytest::SecondProcess::Holder& holder) {
        program_.SessionGuid = std::string(kOtherGuid);
        platform::ui::HeadlessDialogs dialogs;
        std::unique_ptr<datamodel::TQLDM> dm = Connect(dialogs);
        datamodel::TSessionPresence presence;
        presence.Hold(file_, kOtherGuid, {"OTHER", "DESK-2"});
        dm->ActiveUsers().Open();
        AppendSession(dm->ActiveUsers(), "OTHER", kOtherGuid);
        holder.HoldUntilReleased();
        return std::string("released");
    });
    ASSERT_TRUE(other->WaitUntilHeld());

    program_.SessionGuid = std::string(kThisRunGuid);
    std::unique_ptr<datamodel::TQLDM> dm = Connect(services_.dialogs);
    dm->ActiveUsers().Open();
    AppendSession(dm->ActiveUsers(), "THIS", kThisRunGuid);
    TfmLoggedUsers window(*dm, services_.Services(), {});
    window.show();
    window.Timer1Timer();
    ASSERT_EQ(window.GridModel().rowCount(), 2) << "a run that is there stays";

    other.reset(); // killed while it holds
    window.Timer1Timer();
    EXPECT_EQ(window.GridModel().rowCount(), 1);
    EXPECT_FALSE(window.Legend().isVisible());
    EXPECT_EQ(dm->CountSessions(), 1) << "the row is deleted from the table";
    EXPECT_FALSE(testing::SaveWindowPicture(window, "logged_users_window_after_a_killed_run").empty());
}

} // namespace
} // namespace shell

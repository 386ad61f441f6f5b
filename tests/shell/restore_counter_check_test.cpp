// The record counters of a restored year database: a table whose stored
// counter is below the numbers its rows hold (as a copy of the file taken
// while another desktop committed can leave it) is mended, and only such a
// table; restoring an archive of such a database through the Restore page
// warns once, naming the table, and new returns then post; restoring a
// sound archive warns of nothing. Either way the session rows the archive
// holds (of desktops that ran when it was made, none of which runs on the
// restored file) are cleared, so that they do not count as other users.
// The low counter is made by writing the table's header with a lower value
// through the engine's own table object.
#include "shell/backup/restore_counter_check.h"

#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "engine/storage/disk/disk_table_data.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/backup/backup_file.h"
#include "shell/backup/backup_window.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kNecTable = "T0NEACME01";

class RestoreCounterCheckTest : public datamodel::testing::YearDatabaseTest {
protected:
    // A 1099-NEC return table of client ACME01 holding `rows` returns
    // (Counter 1..rows).
    void MakeNecTable(int rows) {
        datamodel::CreateT0NETable(DatabaseName(), "ACME01");
        AddRows(std::string(kNecTable), rows);
    }

    // Appends `rows` rows to `tableName` and answers the Counter of the
    // last one (0 for none).
    int64_t AddRows(const std::string& tableName, int rows) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        int64_t last = 0;
        for (int row = 0; row < rows; ++row) {
            table.Append();
            table.FieldByName("Nonemployee").SetAsFloat(100.0 + row);
            table.Post();
            last = table.FieldByName("Counter").AsLargeInt();
        }
        table.Close();
        return last;
    }

    // Stores `counter` as the last value of `tableName`'s Counter, below
    // the rows it holds: the table's header written as a torn copy leaves
    // it.
    void WriteLowCounter(const std::string& tableName, int64_t counter) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        zod::TZODCursor& cursor = *table.Cursor();
        auto& disk = dynamic_cast<zod::TZODDiskTableData&>(*cursor.TableData);
        const int32_t session = zod::CursorSessionID(&cursor);
        {
            zod::TZODDatabaseLock lock(disk.DatabaseData);
            disk.ReadTableHeader(session);
            disk.DiskFields()->LastAutoIncValues[static_cast<size_t>(table.FieldByName("Counter").Index())] = counter;
            disk.WriteTableHeader(session);
            disk.ApplyChanges(session, false);
        }
        table.Close();
    }
};

// Each table of the database on its own: only one whose counter is below
// its rows is mended and named; one above its rows keeps its counter.
TEST_F(RestoreCounterCheckTest, OnlyATableWhoseCounterIsBelowItsRowsIsMended) {
    struct Case {
        const char* client;
        int rows;
        int64_t counter; // written over the header; 0: left as the rows left it
        int64_t raiseTo; // raised through the engine's call; 0: not
        bool mended;
        int64_t next;
    };
    const Case cases[] = {
        {"LOW001", 5, 2, 0, true, 6},   {"SOUND1", 5, 0, 0, false, 6}, {"EMPTY1", 0, 0, 0, false, 1},
        {"ABOVE1", 3, 0, 40, false, 41}, {"LOW002", 3, -1, 0, true, 4},
    };
    for (const Case& c : cases) {
        datamodel::CreateT0NETable(DatabaseName(), c.client);
        const std::string name = "T0NE" + std::string(c.client);
        AddRows(name, c.rows);
        if (c.counter != 0) WriteLowCounter(name, c.counter);
        if (c.raiseTo != 0) {
            zod::TZODTable& table = Table(name);
            table.Open();
            table.RaiseLastAutoIncValue(table.FieldByName("Counter").Index(), c.raiseTo);
            table.Close();
        }
    }
    // A table without a counter is passed over.
    Exec("CREATE TABLE PLAIN (Name VARCHAR(20))");
    Exec("INSERT INTO PLAIN (Name) VALUES ('one')");

    const std::vector<std::string> mended = MendRecordCounters(Database());
    EXPECT_EQ(mended, (std::vector<std::string>{"T0NELOW001", "T0NELOW002"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(AddRows("T0NE" + std::string(c.client), 1), c.next);
    }
    // Mended once, sound after.
    EXPECT_TRUE(MendRecordCounters(Database()).empty());
    EXPECT_EQ(RecordCountersMendedText(mended),
              "The restored database had record counters below its records in: 1099-NEC (LOW001), "
              "1099-NEC (LOW002). They were mended, and new returns can be saved.");
    EXPECT_EQ(RecordCountersMendedText({"PLAIN"}),
              "The restored database had record counters below its records in: PLAIN. They were mended, "
              "and new returns can be saved.");
}

// The Restore page, driven as a person does, over an archive of the year
// database: with a table whose counter is below its rows the restore ends
// with one warning naming it, and the next return posts with the number
// after the last; a sound archive restores without a warning.
TEST_F(RestoreCounterCheckTest, RestoringAnArchiveMendsItsCountersAndWarnsOnce) {
    for (const bool lowCounter : {true, false}) {
        SCOPED_TRACE(lowCounter);
        tables_.clear();
        dm_.reset();
        fs::remove(file_);
        {
            zod::TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file_);
            creator.CreateDatabase();
        }
        dm_ = std::make_unique<datamodel::TQLDM>(Collaborators());
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->SetCurrentYearDatabaseFile(file_);
        dm_->ConnectCurrentYearDatabase();
        MakeNecTable(7);
        if (lowCounter) WriteLowCounter(std::string(kNecTable), 3);
        // Two desktops ran on the year when the archive was made.
        datamodel::CreateActiveUsersTable(DatabaseName());
        {
            zod::TZODTable& users = Table("ActiveUsers");
            users.Open();
            for (const char* guid : {"{00000000-0000-4000-8000-00000000000A}", "{00000000-0000-4000-8000-00000000000B}"}) {
                users.Append();
                users.FieldByName("UserID").SetAsString("ROOT");
                users.FieldByName("MyGuid").SetAsString(guid);
                users.Post();
            }
            users.Close();
        }
        // The program closes its databases before the backup window shows.
        tables_.clear();
        dm_->DisconnectDatabases();

        const fs::path backups = fs::path(folder_.Path()) / "Backups";
        fs::create_directories(backups);
        const std::string archive = (backups / "YEAREND.BCK").string();
        {
            platform::ui::ScriptedDialogs quiet;
            TBackupFile component(quiet);
            component.SetBackupTitle("YEAR END");
            ASSERT_TRUE(component.Backup({file_}, archive));
        }

        testing::TestServices services;
        services.clock.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
        datamodel::ProgramValues program;
        program.BackupFolder = backups.string();
        TqlBackup window(BackupWindowContext{services.dialogs, services.clock, program, {}, {}, {}}, nullptr);
        window.SetDescription("2024");
        window.SetSourceFile(file_);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTabBar* bar = window.Pages().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(BackupPage::Restore)).center());
        QListWidget& list = window.ArchiveListBox();
        const auto items = list.findItems(QStringLiteral("YEAREND.BCK"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(items.front()).center());

        services.dialogs
            .ExpectMessageBox("Click OK to restore the selected archive.", "Restore", DialogButtons::OkCancel,
                              DialogIcon::Question, DialogResult::Ok)
            .ExpectMessageBox("Restore complete!\r\n\r\n1 file restored to folder\r\n" +
                                  fs::path(file_).parent_path().string() + "\r\n\r\nArchive:\r\n" + archive,
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        if (lowCounter)
            services.dialogs.ExpectMessageBox(
                "The restored database had record counters below its records in: 1099-NEC (ACME01). They were "
                "mended, and new returns can be saved.",
                "Warning", DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
        auto* restore = window.findChild<QPushButton*>(QStringLiteral("bRestore"));
        ASSERT_NE(restore, nullptr);
        QTest::mouseClick(restore, Qt::LeftButton);
        EXPECT_NO_THROW(services.dialogs.Verify());
        EXPECT_FALSE(window.Pages().isTabVisible(static_cast<int>(BackupPage::Errors)));
        if (lowCounter) testing::SaveWindowPicture(window, "backup_window_restore_counters_mended");
        window.close();

        // The program opens the restored database again; new returns post,
        // and nobody else counts as a user of the year.
        dm_->ConnectCurrentYearDatabase();
        EXPECT_EQ(AddRows(std::string(kNecTable), 2), 9);
        dm_->ActiveUsers().Open();
        EXPECT_EQ(dm_->CountSessions(), 0);
        dm_->ActiveUsers().Close();
    }
}

} // namespace
} // namespace shell

// The backup window over a year database that another process keeps
// saving into: the archive must hold one finished state of the database, so
// that the database restored from it into a fresh folder opens, holds each
// row once through its record order and its primary index, and takes new
// rows without a primary key clash.
#include "shell/backup/backup_file.h"
#include "shell/backup/backup_window.h"

#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/test_services.h"
#include "tests/support/year_database_process_fixture.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace shell {
namespace {

namespace fs = std::filesystem;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

class BackupUnderCommitsTest : public qytest::YearDatabaseProcessTest {
protected:
    void SetUp() override {
        YearDatabaseProcessTest::SetUp();
        // Real pauses: the saving process waits out the backup's hold as a
        // desktop does.
        zod::DatabaseDataList().SetClock(nullptr);
    }

    static std::string Padding(int row) { return std::string(180, static_cast<char>('a' + row % 26)); }

    static void Insert(int row) {
        Exec("INSERT INTO NEC (Name) VALUES ('" + Padding(row) + "')");
    }
};

TEST_F(BackupUnderCommitsTest, ArchiveTakenWhileAnotherProcessSavesRestoresToADatabaseThatTakesNewRows) {
    Exec("CREATE TABLE NEC (ID AUTOINC, Name VARCHAR(200), PRIMARY KEY (ID))");
    for (int row = 0; row < 400; ++row) Insert(row);
    Disconnect();

    const fs::path stop = fs::path(folder_.Path()) / "stop";
    zod::testing::ForkedChild saver([&](const std::function<void(const std::string&)>&) {
        platform::ui::ScriptedDialogs childDialogs;
        auto dm = Connect(childDialogs);
        int row = 400;
        while (!fs::exists(stop) && row < 20000) {
            try {
                Insert(row++);
            } catch (...) {
                // A save refused while the backup holds the file is no
                // concern of this test.
            }
        }
        return 0;
    });
    // The saver is well under way before the backup starts.
    QTest::qWait(300);

    testing::TestServices services;
    services.clock.SetTime({2026, 12, 0, 13, 9, 30, 0, 0});
    datamodel::ProgramValues program;
    platform::testing::TempDir backups;
    const fs::path dest = fs::path(backups.Path());
    fs::create_directories(dest);
    program.BackupFolder = dest.string();
    const std::string archive = (dest / "UNDERWAY.BCK").string();
    {
        TqlBackup window(BackupWindowContext{services.dialogs, services.clock, program, {}, {}, {}}, nullptr);
        window.SetDescription("2024");
        window.SetSourceFile(file_);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        services.dialogs
            .ExpectSaveFile(TqlBackup::kSaveTitle, dest.string(), dest.string() + "/QL2024FULLSAVE_121326",
                            TqlBackup::kSaveFilter, archive)
            .ExpectMessageBox("This backup will be saved in\r\n\r\nArchive Specification = UNDERWAY.BCK"
                              "\r\n\r\nin folder\r\n\r\n" + dest.string(),
                              "Confirm", DialogButtons::OkCancel, DialogIcon::Question, DialogResult::Ok)
            .ExpectMessageBox("Backup successful.\r\n\r\nArchive:\r\n" + archive, "Information",
                              DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        auto* button = window.findChild<QPushButton*>(QStringLiteral("bBackup"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_NO_THROW(services.dialogs.Verify());
    }
    { std::ofstream(stop.string()) << "stop"; }
    const zod::testing::ChildEnd end = saver.Wait();
    EXPECT_EQ(end.ExitCode, 0) << end.Report;
    ASSERT_TRUE(fs::exists(archive));

    // Restored into a fresh folder.
    const fs::path fresh = fs::path(folder_.Path()) / "Fresh";
    fs::create_directories(fresh);
    {
        platform::ui::ScriptedDialogs quiet;
        TBackupFile reader(quiet);
        ASSERT_TRUE(reader.Restore(archive, fresh.string()));
    }
    // Stored names are lower case.
    std::string restored;
    for (const auto& entry : fs::recursive_directory_iterator(fresh))
        if (entry.path().extension() == ".zod") restored = entry.path().string();
    ASSERT_FALSE(restored.empty());

    zod::TZODDatabase database;
    database.SetDatabaseName("Restored");
    database.SetDatabaseFileName(restored);
    database.Open();
    zod::TZODTable table;
    table.SetDatabaseName("Restored");
    table.SetTableName("NEC");
    table.Open();
    std::set<int64_t> ids;
    int64_t rows = 0;
    for (table.First(); !table.Eof(); table.Next(), ++rows) ids.insert(table.FieldByName("ID").AsInteger());
    EXPECT_EQ(static_cast<int64_t>(ids.size()), rows) << "a row twice in the record order";
    EXPECT_GE(rows, 400);
    // Through the primary index the same rows.
    table.SetIndexFieldNames("ID");
    int64_t indexed = 0;
    for (table.First(); !table.Eof(); table.Next()) ++indexed;
    EXPECT_EQ(indexed, rows);
    const int64_t last = table.GetLastAutoIncValueByName("ID");
    EXPECT_GE(last, ids.empty() ? 0 : *ids.rbegin());
    // New rows post.
    for (int row = 0; row < 3; ++row) {
        table.Append();
        table.FieldByName("Name").SetAsString(Padding(row));
        EXPECT_NO_THROW(table.Post());
    }
    table.Close();
    database.Close();
}

} // namespace
} // namespace shell

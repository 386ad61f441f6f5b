// Two first starts at the same moment: two processes run the open sequence
// on one new year database file. Whichever fills the reference lists, the
// other finds them filled, so each list holds its built-in rows once; both
// sessions are registered.
//
// Children are forked while the parent holds no storage object of the file;
// they report through their pipe and never touch the test framework.
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace datamodel::testing {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

class OpenSequenceProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.File("RA2024.zod");
        zod::TZODDatabase creator;
        creator.SetDatabaseName("Creator");
        creator.SetDatabaseFileName(file_);
        creator.Password = std::string(kCurrentYearPassword);
        creator.CreateDatabase();
    }

    // The rows of `tableName` in the file.
    int32_t Rows(const std::string& tableName) {
        zod::TZODDatabase reader;
        reader.SetDatabaseName("Reader");
        reader.SetDatabaseFileName(file_);
        reader.MultiUser = true;
        reader.SilentMode = true;
        reader.Password = std::string(kCurrentYearPassword);
        reader.Open();
        zod::TZODTable table;
        table.SetDatabaseName("Reader");
        table.SetTableName(tableName);
        table.Open();
        const int32_t rows = table.RecordCount();
        table.Close();
        reader.Close();
        return rows;
    }

    platform::testing::TempDir folder_;
    std::string file_;
};

TEST_F(OpenSequenceProcesses, TwoFirstStartsFillEachListOnce) {
    StartGate gate;
    auto start = [&](const std::string& guid) {
        return [&, guid](const std::function<void(const std::string&)>& report) {
            gate.WaitInChild();
            ProgramValues program;
            program.AppFolder = folder_.Path().string();
            program.CurrentDatabaseFile = file_;
            program.SessionGuid = guid;
            RecordingMainWindow mainWindow;
            platform::ui::HeadlessDialogs dialogs;
            platform::ui::HeadlessApplication application;
            TQLDM dm({program, mainWindow, dialogs, application, {}, {}});
            dm.QLDMCreate();
            if (dm.ConnectFailed()) return 2;
            report(dm.SessionRegistered() ? "registered" : "unregistered");
            return 0;
        };
    };
    ForkedChild first(start("{11111111-1111-1111-1111-111111111111}"));
    ForkedChild second(start("{22222222-2222-2222-2222-222222222222}"));
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    gate.Open();
    for (const ChildEnd& end : {first.Wait(), second.Wait()}) {
        EXPECT_TRUE(end.Exited) << end.Report;
        EXPECT_EQ(end.ExitCode, 0) << end.Report;
        EXPECT_EQ(end.Report, "registered");
    }
    EXPECT_EQ(Rows("Country"), 270);
    EXPECT_EQ(Rows("States"), 62);
    EXPECT_EQ(Rows("CFSPPS"), 33);
    EXPECT_EQ(Rows("ProgramSettings"), 1);
}

} // namespace
} // namespace datamodel::testing

// Several processes saving new returns into one return table of a shared
// year database at the same moment, each through the table component's
// Post as the form window saves, followed by the write of the return's
// payee into the shared recipient master: every save either stores its
// return once and shows nothing, or stores nothing and says why. None
// fails, and a master entry another process wrote meanwhile brings no
// message after a stored return.
//
// Children are forked while the parent holds no storage object of the file;
// they report through their pipe and never touch the test framework.
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/engine/storage/disk/process_runner.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

using zod::testing::ChildEnd;
using zod::testing::ForkedChild;
using zod::testing::StartGate;

constexpr const char* kReturnTable = "T0NEACME";

// Keeps the text of every message box, answering OK.
class RecordingDialogs final : public platform::ui::Dialogs {
public:
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        texts.push_back(request.Text);
        return platform::ui::DialogResult::Ok;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest&) override { return std::nullopt; }
    void ShowWait(std::string_view) override {}
    void HideWait() override {}

    std::vector<std::string> texts;
};

class ConcurrentReturnPosts : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.File("RA2024.zod");
        {
            zod::TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file_);
            creator.CreateDatabase();
        }
        std::unique_ptr<TQLDM> dm = Connect();
        CreateT0NETable(std::string(kCurrentYearDatabaseName), "ACME");
        CreateRecipientTable(std::string(kCurrentYearDatabaseName));
    }

    std::unique_ptr<TQLDM> Connect(platform::ui::Dialogs* dialogs = nullptr) {
        auto dm = std::make_unique<TQLDM>(
            TQLDMCollaborators{program_, mainWindow_, dialogs ? *dialogs : dialogs_, application_, {}, {}});
        dm->ZEVIRezuZaduBase().SilentMode = true;
        dm->SetCurrentYearDatabaseFile(file_);
        dm->ConnectCurrentYearDatabase();
        return dm;
    }

    // How often each Name1 of the return table is stored.
    std::map<std::string, int> StoredNames() {
        std::unique_ptr<TQLDM> dm = Connect();
        zod::TZODTable table;
        table.SetDatabaseName(std::string(kCurrentYearDatabaseName));
        table.SetTableName(kReturnTable);
        table.Open();
        std::map<std::string, int> names;
        for (table.First(); !table.Eof(); table.Next()) ++names[table.FieldByName("Name1").AsString()];
        table.Close();
        return names;
    }

    platform::testing::TempDir folder_;
    std::string file_;
    ProgramValues program_;
    RecordingMainWindow mainWindow_;
    platform::ui::HeadlessDialogs dialogs_;
    platform::ui::HeadlessApplication application_;
};

// Four processes each save six new returns as fast as they can, all
// starting together; the returns are told apart by their names.
TEST_F(ConcurrentReturnPosts, EverySaveIsStoredOnceAndNoneIsReportedFailed) {
    constexpr int kProcesses = 4;
    constexpr int kSavesEach = 6;
    StartGate gate;
    std::vector<std::unique_ptr<ForkedChild>> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(std::make_unique<ForkedChild>([&, p](const std::function<void(const std::string&)>& report) {
            RecordingDialogs shown;
            std::unique_ptr<TQLDM> dm = Connect(&shown);
            dm->Recipient().Open();
            zod::TZODTable table;
            table.SetDatabaseName(std::string(kCurrentYearDatabaseName));
            table.SetTableName(kReturnTable);
            table.Open();
            gate.WaitInChild();
            for (int k = 0; k < kSavesEach; ++k) {
                const std::string name = "P" + std::to_string(p) + "-" + std::to_string(k);
                table.Append();
                table.FieldByName("Name1").SetAsString(name);
                // Every process saves a return of the same recipients.
                table.FieldByName("TIN").SetAsString("12345678" + std::to_string(k));
                try {
                    table.Post();
                    shown.texts.clear();
                    // What the form window does once its return is posted.
                    dm->PostToRecipientMaster(table, table.FieldByName("Counter").AsInteger());
                    if (shown.texts.empty())
                        report("ok " + name + "\n");
                    else
                        report("ok " + name + " but shown: " + shown.texts.front() + "\n");
                } catch (const std::exception& error) {
                    report("failed " + name + ": " + error.what() + "\n");
                    table.Cancel();
                }
            }
            table.Close();
            return 0;
        }));
        ASSERT_TRUE(children.back()->Started());
    }
    gate.Open();
    std::vector<std::string> saved, failed;
    for (auto& child : children) {
        const ChildEnd end = child->Wait();
        EXPECT_TRUE(end.Exited && end.ExitCode == 0) << end.Report;
        std::istringstream lines(end.Report);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" but shown: ") != std::string::npos)
                failed.push_back(line);
            else if (line.rfind("ok ", 0) == 0)
                saved.push_back(line.substr(3));
            else
                failed.push_back(line);
        }
    }
    EXPECT_EQ(failed, std::vector<std::string>{});
    const std::map<std::string, int> stored = StoredNames();
    for (const std::string& name : saved) EXPECT_EQ(stored.count(name) ? stored.at(name) : 0, 1) << name;
    for (const std::string& line : failed) {
        const std::string name = line.substr(7, line.find(':') - 7);
        EXPECT_EQ(stored.count(name), 0u) << "reported failed but stored: " << line;
    }
    int total = 0;
    for (const auto& [name, count] : stored) total += count;
    EXPECT_EQ(total, static_cast<int>(saved.size()));
}

} // namespace
} // namespace datamodel::testing

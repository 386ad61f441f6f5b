// Tests of the client activity report's run from the client management
// window, driven as a person does: both years counted per client and form
// on a two-year fixture (void returns left out or not, a client with
// prior-year returns only, an all-void form), the report previewed and the
// saved file with the client's name and taxpayer id on every row and both
// years totalled, the default file name, a stop by a second click of the
// action while counting (the memory table dropped), Cancel at the first
// question, no activity, and a prior year that is missing or damaged.
#include "clients/client_activity_command.h"

#include "tests/clients/client_reports_window_fixture.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

namespace clients::testing {
namespace client_activity_command_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr std::string_view kHeader = R"("CLIENT ID","CLIENT'S NAME","TAXPAYER ID","TAX FORM",2024,2023,TOTAL)";

// Whether `name` is an activity memory table: eight digits and "C".
bool IsActivityTableName(const std::string& name) {
    return name.size() == 9 && name[8] == 'C' &&
           std::all_of(name.begin(), name.end() - 1, [](unsigned char c) { return std::isdigit(c) != 0; });
}

class ClientActivityCommandTest : public ClientReportsWindowTest {
protected:
    // ACME: 1099-MISC this year (3, one void) and the year before (1),
    // 1099-INT the year before (4). BETA: W-2 the year before only (2).
    // GAMMA: 1099-NEC this year, both void.
    void StoreTwoYears() {
        AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"},
                   {"BETA", "Beta Smith", "SSN", "987654321"},
                   {"GAMMA", "Gamma Void", "EIN", "111111111"}});
        StoreCurrent("T00A", "ACME", Returns(3, 1));
        StorePrior("T00A", "ACME", Returns(1));
        StorePrior("T006", "ACME", Returns(4));
        StorePrior("T0W2", "BETA", Returns(2));
        StoreCurrent("T0NE", "GAMMA", Returns(2, 2));
    }

    void ExpectVoidQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox(kActivityVoidQuestion, kActivityCaption, DialogButtons::YesNoCancel,
                                  DialogIcon::Question, answer);
    }

    // Closes the preview once it has generated every page.
    void ClosePreviewWhenDone() {
        qytest::AnswerNextModal([this](QWidget* modal) {
            previewCaption_ = platform::ui::FromQString(modal->windowTitle());
            auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("sbClose"));
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([close] { return close->text() == QStringLiteral("E&xit"); }, 10000));
            close->click();
        });
    }

    // Runs the report, answers `voids` at the first question and saves the
    // file as `path` (chosen with filter `filterIndex`), the default name
    // being `defaultName`; answers the written file's path.
    std::string RunAndSave(DialogResult voids, const std::string& defaultName, const std::string& path,
                           int32_t filterIndex, const std::string& written) {
        ExpectVoidQuestion(voids);
        ClosePreviewWhenDone();
        dialogs_.ExpectMessageBox(kActivitySaveQuestion, kActivityCaption, DialogButtons::YesNo, DialogIcon::Question,
                                  DialogResult::Yes);
        dialogs_.ExpectSaveFile(kActivitySaveTitle, program_.ExportFolder, defaultName, kActivitySaveFilter, path,
                                filterIndex);
        dialogs_.ExpectMessageBox(std::string(kActivityWritten) + written, kActivityWrittenCaption, DialogButtons::Ok,
                                  DialogIcon::Information, DialogResult::Ok);
        Action("acActivityReport").trigger();
        return written;
    }

    // The memory tables of the runs so far that can still be opened.
    std::vector<std::string> ActivityTables() {
        std::vector<std::string> open;
        const ClientActivityReport* report = window_ != nullptr ? window_->ActivityReport() : nullptr;
        if (report != nullptr && !report->MemoryTableName().empty()) names_.insert(report->MemoryTableName());
        for (const std::string& name : names_) {
            zod::TZODTable memory;
            memory.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
            memory.SetInMemory(true);
            memory.SetTableName(name);
            try {
                memory.Open();
                memory.Close();
                open.push_back(name);
            } catch (const std::exception&) {
                // Gone.
            }
        }
        return open;
    }

    std::set<std::string> names_;
    std::string previewCaption_;
};

TEST_F(ClientActivityCommandTest, SavedFileHasBothYearsPerClientAndForm) {
    StoreTwoYears();
    struct Case {
        const char* how;
        DialogResult voids;
        std::string chosen;
        int32_t filterIndex;
        std::string written;
        std::string defaultName;
        std::vector<std::string> lines;
    };
    const std::string out = folder_.File("out");
    const std::vector<Case> cases = {
        {"voids excluded, text filter",
         DialogResult::Yes,
         out + "1",
         2,
         out + "1.txt",
         "RA2024 Client Activity VOIDS Excluded",
         {std::string(kHeader), R"(ACME,"ACME WIDGETS",12-3456789,1099-MISC,2,1,3)",
          R"(ACME,"ACME WIDGETS",12-3456789,1099-INT,0,4,4)", R"(BETA,"BETA SMITH",987-65-4321,W-2,0,2,2)"}},
        {"voids counted, csv filter",
         DialogResult::No,
         out + "2",
         1,
         out + "2.csv",
         "RA2024 Client Activity",
         {std::string(kHeader), R"(ACME,"ACME WIDGETS",12-3456789,1099-MISC,3,1,4)",
          R"(ACME,"ACME WIDGETS",12-3456789,1099-INT,0,4,4)", R"(BETA,"BETA SMITH",987-65-4321,W-2,0,2,2)",
          R"(GAMMA,"GAMMA VOID",11-1111111,1099-NEC,2,0,2)"}},
        {"extension typed",
         DialogResult::No,
         out + "3.dat",
         2,
         out + "3.dat",
         "RA2024 Client Activity",
         {std::string(kHeader), R"(ACME,"ACME WIDGETS",12-3456789,1099-MISC,3,1,4)",
          R"(ACME,"ACME WIDGETS",12-3456789,1099-INT,0,4,4)", R"(BETA,"BETA SMITH",987-65-4321,W-2,0,2,2)",
          R"(GAMMA,"GAMMA VOID",11-1111111,1099-NEC,2,0,2)"}},
    };
    MakeWindow();
    ASSERT_TRUE(Action("acActivityReport").isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        previewCaption_.clear();
        const std::string written = RunAndSave(c.voids, c.defaultName, c.chosen, c.filterIndex, c.written);
        dialogs_.Verify();
        EXPECT_EQ(previewCaption_.rfind("Preview - ", 0), 0u) << previewCaption_;
        EXPECT_EQ(FileText(written), CrLfLines(c.lines));
        ASSERT_FALSE(explored_.empty());
        EXPECT_EQ(explored_.back(), std::filesystem::path(written).parent_path().string());
        EXPECT_TRUE(ActivityTables().empty());
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
        EXPECT_FALSE(mainWindow_.BusyCursor());
        EXPECT_TRUE(mainWindow_.StatusMessage().empty());
        EXPECT_EQ(dm_->Client().GetIndexName(), "CLIENT");
    }
}

TEST_F(ClientActivityCommandTest, ASecondClickAndYesStopsTheCountAndDropsTheMemoryTable) {
    StoreTwoYears();
    MakeWindow();
    ExpectVoidQuestion(DialogResult::Yes);
    dialogs_.ExpectMessageBox("Activity report\r\nhas not finished!\r\n\r\nDo you want to abort?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    ExpectErrorBox(dialogs_, "Activity report has been terminated.");
    std::vector<std::string> tablesWhileCounting;
    std::string statusWhileCounting;
    // The second click arrives while the count lets pending events run.
    QTimer::singleShot(0, [&] {
        tablesWhileCounting = ActivityTables();
        statusWhileCounting = mainWindow_.StatusMessage();
        Action("acActivityReport").trigger();
    });
    Action("acActivityReport").trigger();
    dialogs_.Verify();
    ASSERT_EQ(tablesWhileCounting.size(), 1u);
    EXPECT_TRUE(IsActivityTableName(tablesWhileCounting[0])) << tablesWhileCounting[0];
    EXPECT_EQ(statusWhileCounting, "Working on Client ID: ACME");
    EXPECT_TRUE(ActivityTables().empty());
    EXPECT_TRUE(mainWindow_.StatusMessage().empty());
    EXPECT_FALSE(mainWindow_.BusyCursor());
    EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());
    EXPECT_EQ(dialogs_.Beeps().size(), 2u); // the stop question's and the error box's

    // The next run counts afresh and is not stopped.
    RunAndSave(DialogResult::Yes, "RA2024 Client Activity VOIDS Excluded", folder_.File("again.csv"), 1,
               folder_.File("again.csv"));
    EXPECT_NE(FileText(folder_.File("again.csv")).find("BETA,"), std::string::npos);
}

TEST_F(ClientActivityCommandTest, CancelOrNoActivityEndWithoutAReport) {
    AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"}});
    StoreCurrent("T00A", "ACME", Returns(2, 2));
    MakeWindow();
    struct Case {
        const char* how;
        DialogResult voids;
        bool noActivity;
    };
    for (const Case& c : {Case{"cancel", DialogResult::Cancel, false}, Case{"all void", DialogResult::Yes, true}}) {
        SCOPED_TRACE(c.how);
        mainWindow_.ClearCalls();
        ExpectVoidQuestion(c.voids);
        if (c.noActivity) {
            dialogs_.ExpectMessageBox(kActivityNoRows, kActivityNoRowsCaption, DialogButtons::Ok,
                                      DialogIcon::Information, DialogResult::Ok);
        }
        Action("acActivityReport").trigger();
        dialogs_.Verify();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(std::count(mainWindow_.Calls().begin(), mainWindow_.Calls().end(), "SetBusyCursor(1)"),
                  c.noActivity ? 1 : 0);
        EXPECT_TRUE(ActivityTables().empty());
    }
}

// A file that cannot take the report's place stays as it was, and no other
// file is left behind.
TEST_F(ClientActivityCommandTest, AFailedSaveLeavesTheOldFile) {
    AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"}});
    StoreCurrent("T00A", "ACME", Returns(2));
    const std::string target = folder_.File("taken.csv");
    std::filesystem::create_directories(target);
    std::ofstream(target + "/keep.txt") << "old";
    MakeWindow();
    const auto entries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.File("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    ExpectVoidQuestion(DialogResult::No);
    ClosePreviewWhenDone();
    dialogs_.ExpectMessageBox(kActivitySaveQuestion, kActivityCaption, DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    dialogs_.ExpectSaveFile(kActivitySaveTitle, program_.ExportFolder, "RA2024 Client Activity", kActivitySaveFilter,
                            target, 1);
    ExpectErrorBox(dialogs_, std::string(kActivityWriteFailed) + ".");
    Action("acActivityReport").trigger();
    dialogs_.Verify();
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(FileText(target + "/keep.txt"), "old");
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(ActivityTables().empty());
    EXPECT_TRUE(explored_.empty());
}

// A prior year that is missing or not a database counts 0 in that year.
TEST_F(ClientActivityCommandTest, AnUnreachablePriorYearCountsZero) {
    AddFilers({{"ACME", "Acme Widgets", "EIN", "123456789"}});
    StoreCurrent("T00A", "ACME", Returns(2));
    MakeWindow();
    struct Case {
        const char* how;
        std::string priorFile;
        std::string content; // written first unless empty
    };
    const std::vector<Case> cases = {{"missing", folder_.File("NONE.zod"), ""},
                                     {"damaged", folder_.File("BAD.zod"), std::string(4096, 'x')}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (!c.content.empty()) std::ofstream(c.priorFile, std::ios::binary) << c.content;
        program_.PriorYearDatabaseFile = c.priorFile;
        const std::string path = folder_.File("prior" + std::to_string(++run) + ".csv");
        RunAndSave(DialogResult::No, "RA2024 Client Activity", path, 1, path);
        dialogs_.Verify();
        EXPECT_EQ(FileText(path), CrLfLines({std::string(kHeader), R"(ACME,"ACME WIDGETS",12-3456789,1099-MISC,2,0,2)"}));
    }
}

} // namespace
} // namespace client_activity_command_test
} // namespace clients::testing

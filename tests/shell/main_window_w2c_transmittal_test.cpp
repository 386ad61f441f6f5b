// Tests of Module > View/Delete Filers from a Transmittal > W2REPORT (W-2c)
// through the real main window, as a person uses it: the submenu opened,
// the item chosen, the open dialog scripted in the W-2c folder of the
// settings. A file not named W2REPORT.TXT is refused; a W-2c corrections
// file of three employers, written by the writer, is listed in the
// existing-filers window (the scripted stand-in the form-window factory
// makes) with the W-2c columns, the second employer removed, the rest
// listed again and closed.
#include "efile/efw2c_existing_file.h"
#include "efile/efw2c_writer.h"
#include "efile/existing_filers_dialog.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/form_windows.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::w2c_view_testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// Follows a W-2c file from the writer, through the menu and the scripted list, back to the file on
// disk. The fixture's factory supplies the list window and keeps its showings, while the writer
// helper uses a separate set of scripted filers, so its own questions never mix with the showings
// under test. The settings, the open dialog and the answers have to be in place before the menu
// item is chosen, since that call runs the whole exchange. Afterwards the file is scanned again to
// confirm what the removal left behind.
class W2cScriptedFormWindows final : public FormWindowFactory {
public:
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    std::unique_ptr<efile::ExistingFilersDialog> MakeExistingFilersDialog() override { return filers.Make(); }

    // Shared by the window and the test: the answers go in here and the recorded showings are read
    // from here.
    efile::testing::ScriptedFilersDialogs filers;
};

constexpr const char* kW2cTitle = "Locate (W2C) Transmittal W2REPORT.TXT";
constexpr const char* kW2cFilter = "W2C Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";

class MainWindowW2cTransmittalTest : public shell::testing::MainWindowTest {
protected:
    // The environment is filled in before the window starts, as it is moved into it. The timer is
    // set running because the tests compare its state during and after the showing.
    MainWindowW2cTransmittalTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        environment.FormWindows = &formWindows_;
        StartMainWindow(std::move(environment));
        Main().StartMessageTimer();
    }
    TqlMain& Main() { return *window_; }

    // Uses the key W2CREPORTDIR, apart from the W2REPORTDIR of the W-2 item, so the two items can
    // point to different folders although their files share one name.
    void StoreW2cFolder(const std::string& folder) {
        platform::settings::RegIniFile(*store_, "QUILLORY").WriteString("Efile\\RA2024", "W2CREPORTDIR", folder);
    }

    void ChooseViewW2c() {
        auto* submenu = Main().ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleViewFilers"));
        ASSERT_NE(submenu, nullptr);
        Main().ModuleMenu().popup(QPoint(0, 0));
        submenu->popup(QPoint(0, 0));
        // Lets the popups open, including whatever the window does when they are about to show,
        // before the item's state is read.
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String("muMainModuleViewW2C")) item = action;
        submenu->hide();
        Main().ModuleMenu().hide();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("W2REPORT (W-2c)"));
        // A disabled action ignores trigger, and the test would then fail far from the cause.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    // A corrections file of employers (name, employees), one run each.
    static void WriteFile(const std::string& folder, const std::vector<std::pair<std::string, int>>& employers) {
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        // Stands in for the window the writer shows when it meets an existing file. It must
        // outlive the writers, which get their factory from it.
        efile::testing::ScriptedFilersDialogs filers;
        for (const auto& [name, employees] : employers) {
            // The first employer finds no file and needs no answer. From the second on, Append is
            // queued before the writer opens, so the new employer joins the earlier ones.
            if (std::filesystem::exists(folder + "/W2REPORT.TXT"))
                filers.Answers.push_back({efile::kExistingFilersAppend, 0});
            // The writer is destroyed at the end of each pass, before the next pass looks for the
            // file.
            efile::TMagW2C writer(efile::MagServices{dialogs, mainWindow, filers.Factory()});
            writer.SetFileName(folder);
            writer.Open();
            writer.SubmitterEIN = "123456789";
            writer.TaxYear = "2024";
            // All employers share this number, so just the name and the employee count tell them
            // apart.
            writer.EmployerEIN = "987654321";
            writer.EmployerName = name;
            writer.EmploymentCode = "R";
            writer.WriteRCARecord();
            writer.WriteRCERecord();
            for (int i = 0; i < employees; ++i) {
                // Stays at nine digits for i from 0 to 9, for example 111223332 for i = 2.
                writer.EmployeeSSN = "11122333" + std::to_string(i);
                // A pair of differing amounts in cents: for i = 1 they are 1.00 and 2.01.
                writer.Wages = {platform::Currency::FromCents(100), platform::Currency::FromCents(200 + i)};
                writer.WriteRCWRecord();
            }
            writer.WriteRCFRecord();
        }
        dialogs.Verify();
    }

    static std::string ReadFile(const std::string& path) {
        // Text mode could turn CR LF into a single character on some platforms and upset the size
        // check.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    W2cScriptedFormWindows formWindows_;
    platform::testing::TempDir transmittals_;
};

TEST_F(MainWindowW2cTransmittalTest, RefusesAFileNotNamedW2report) {
    const std::string folder = transmittals_.Path().string();
    StoreW2cFolder(folder);
    // Cancelling the open dialog must end the command with no message and no list.
    dialogs_.ExpectOpenFile(kW2cTitle, folder, "", kW2cFilter, std::nullopt);
    ChooseViewW2c();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    // Wrong extension, unrelated name and missing extension are all refused. The file content is
    // the same each time, so the name alone varies.
    for (const char* name : {"W2REPORT.DAT", "RIRIDE", "W2REPORT"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "RCA";
        dialogs_.ExpectOpenFile(kW2cTitle, folder, "", kW2cFilter, path);
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(DialogType::Error,
                                        std::string(name) + " is not a \"W2REPORT.TXT\" transmittal.",
                                        DialogButtons::Ok),
            DialogResult::Ok);
        ChooseViewW2c();
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
    EXPECT_TRUE(formWindows_.filers.Showings.empty());
    EXPECT_TRUE(Main().TimerRunning());
}

TEST_F(MainWindowW2cTransmittalTest, RemovesTheChosenEmployer) {
    const std::string folder = transmittals_.Path().string();
    // The different employee counts 2, 3 and 1 let the later checks show which employer was
    // removed.
    WriteFile(folder, {{"Alpha Co", 2}, {"Bravo Co", 3}, {"Charlie Co", 1}});
    const std::string path = folder + "/W2REPORT.TXT";
    StoreW2cFolder(folder);
    const int32_t panelWidth = Main().ToolPanelWidth();
    // Answer 2 removes the second employer in the list, after which it is shown again; answer 0
    // leaves the rest alone and closes.
    formWindows_.filers.Answers = {{efile::kExistingFilersCancel, 2}, {efile::kExistingFilersCancel, 0}};
    formWindows_.filers.WhileShown = [this, panelWidth] {
        EXPECT_LT(Main().ToolPanelWidth(), panelWidth) << "tool panel collapsed";
        EXPECT_FALSE(Main().TimerRunning());
    };
    dialogs_.ExpectOpenFile(kW2cTitle, folder, "", kW2cFilter, path);
    ChooseViewW2c();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    ASSERT_EQ(formWindows_.filers.Showings.size(), 2u);
    const efile::testing::FilersShowing& first = formWindows_.filers.Showings[0];
    EXPECT_EQ(first.Caption, path);
    EXPECT_EQ(first.Total, "Total employers: 3");
    EXPECT_EQ(first.Columns, (std::vector<std::string>{"Employer's Name", "Estab", "Year", "EIN", "Employees", "Type",
                                                       "Employer Kind"}));
    EXPECT_EQ(first.Names(), (std::vector<std::string>{"ALPHA CO", "BRAVO CO", "CHARLIE CO"}));
    // The count 3 is Bravo's own, not the file's total of 6. Employment code R appears as 941, and
    // the establishment, never set, is listed as four blanks.
    EXPECT_EQ(first.Cells[1], (std::vector<std::string>{"BRAVO CO", "    ", "2024", "987654321", "3", "941", ""}));
    EXPECT_EQ(first.Mode, efile::kExistingFilersViewMode);
    const efile::testing::FilersShowing& second = formWindows_.filers.Showings[1];
    EXPECT_EQ(second.Total, "Total employers: 2");
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"ALPHA CO", "CHARLIE CO"}));

    const std::string bytes = ReadFile(path);
    const efile::W2cFileScan scan = efile::ScanW2cFile(bytes, path);
    // Two employees of Alpha and one of Charlie remain.
    EXPECT_EQ(scan.FileRCWCount, 3);
    // Nine records of 1024 bytes with CR LF: RCA, two each of RCE and RCT, three RCW and RCF. The
    // last has no CR LF, hence the 2 bytes less.
    EXPECT_EQ(bytes.size(), 9u * 1026 - 2);
    // Counts the folder's entries: the transmittal must be the sole one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
    EXPECT_EQ(Main().ToolPanelWidth(), panelWidth);
    EXPECT_TRUE(Main().TimerRunning());
}

} // namespace
} // namespace shell::w2c_view_testing

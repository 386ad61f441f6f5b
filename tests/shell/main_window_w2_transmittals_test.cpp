// Tests of Module > View/Delete Filers from a Transmittal > W2REPORT (W-2)
// through the real main window, as a person uses it: the submenu opened
// (which reads the wage file's folder from the settings, else the
// program's SSA W-2 folder), the item chosen, the open dialog scripted. A
// file not named W2REPORT.TXT is refused; a three-employer wage file
// written by the wage-file writer is listed in the existing-filers window
// (a scripted stand-in the form-window factory makes) under the employer
// columns, the second employer removed, the rest listed again and closed.
#include "efile/efw2_existing_file.h"
#include "efile/efw2_writer.h"
#include "efile/existing_filers_dialog.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/form_windows.h"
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

namespace shell::w2_view_testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// Drives the viewer from the Module menu down to the bytes on disk. The fixture gives the main
// window a factory whose existing-filers window takes its answers from a script and records what
// it was shown, so a test can check both directions. A test stores the folder in the settings,
// scripts the dialogs and answers, and chooses the item last, because the whole exchange runs
// inside that one trigger. The wage file comes from the real writer, which tests the viewer
// against the format the program itself produces.
class W2ViewFormWindows final : public FormWindowFactory {
public:
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    std::unique_ptr<efile::ExistingFilersDialog> MakeExistingFilersDialog() override { return filers.Make(); }

    // Public so that a test can queue Answers before the item is chosen and read Showings
    // afterwards.
    efile::testing::ScriptedFilersDialogs filers;
};

constexpr const char* kW2ViewTitle = "Locate (W2) Transmittal W2REPORT.TXT";
constexpr const char* kW2ViewFilter = "W2 Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";

class MainWindowW2ViewTest : public testing::MainWindowTest {
protected:
    // The window receives the address of formWindows_, which is already constructed when this body
    // runs. The message timer is started so that the tests can tell that it stops while the list
    // is shown and runs again afterwards.
    MainWindowW2ViewTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        environment.FormWindows = &formWindows_;
        StartMainWindow(std::move(environment));
        Main().StartMessageTimer();
    }
    TqlMain& Main() { return *window_; }

    // Takes effect although the window is already up, because the folder is read when the submenu
    // opens. Call it before ChooseViewW2.
    void StoreW2Folder(const std::string& folder) {
        platform::settings::RegIniFile(*store_, "QUILLORY").WriteString("Efile\\RA2024", "W2REPORTDIR", folder);
    }

    // Opens the Module menu's submenu as a person does and chooses the
    // W2REPORT (W-2) item.
    void ChooseViewW2() {
        // A failed ASSERT in this helper returns from the helper alone; the calling test carries
        // on.
        auto* submenu = Main().ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleViewFilers"));
        ASSERT_NE(submenu, nullptr);
        Main().ModuleMenu().popup(QPoint(0, 0));
        submenu->popup(QPoint(0, 0));
        // popup returns at once, unlike exec, so pending events are processed to let the menus
        // open before the item is looked up.
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String("muMainModuleViewW2")) item = action;
        // The menus are closed before the trigger so that neither popup is still open when the
        // dialogs follow.
        submenu->hide();
        Main().ModuleMenu().hide();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("W2REPORT (W-2)"));
        // Triggering a disabled action does nothing, so without this check the failure would show
        // up later as an unused dialog expectation.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    // A wage file of one employer per name, each with `employees` RW
    // records, written by the writer run after run.
    static void WriteWageFile(const std::string& folder, const std::vector<std::string>& names, int employees) {
        // Employers are numbered 111111111, 222222222, 333333333 and so on. A tenth name would get
        // a number of ten digits.
        int ein = 111111111;
        for (const std::string& name : names) {
            platform::ui::ScriptedDialogs dialogs;
            // A new writer runs for each name on the same folder, so the later runs add their
            // employer to the W2REPORT.TXT that the first one made.
            efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs});
            writer.SetFileName(folder);
            writer.SubmitterEIN = "123456789";
            writer.CompanyName = "Payroll Office";
            writer.TaxYear = "2024";
            writer.EmployerEIN = std::to_string(ein);
            ein += 111111111;
            writer.EmployerName = name;
            writer.EmploymentCode = "R";
            writer.Open();
            writer.WriteRARecord();
            writer.WriteRERecord();
            for (int i = 0; i < employees; ++i) {
                // Gives nine digits while i is below 10, for example 400000001 for i = 1, so
                // employees should not exceed ten.
                writer.EmployeeSSN = "40000000" + std::to_string(i);
                writer.EmployeeLastName = "Roe";
                // The amount is in cents: 10'000 is 100.00.
                writer.RWAmounts[efile::kRWWages] = platform::Currency::FromCents(10'000);
                writer.WriteRWRecord();
            }
            writer.WriteRFRecord();
            writer.CloseFile();
            dialogs.Verify();
        }
    }

    static std::string ReadFile(const std::string& path) {
        // Binary mode keeps the CR LF pairs as stored, so offsets counted in whole records hold on
        // every platform.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    W2ViewFormWindows formWindows_;
    platform::testing::TempDir transmittals_;
};

TEST_F(MainWindowW2ViewTest, RefusesAFileNotNamedW2Report) {
    const std::string folder = transmittals_.Path().string();
    StoreW2Folder(folder);
    // First the open dialog is cancelled: no message box is scripted, and the folder taken from
    // the settings is checked.
    dialogs_.ExpectOpenFile(kW2ViewTitle, folder, "", kW2ViewFilter, std::nullopt);
    ChooseViewW2();
    EXPECT_EQ(Main().ViewW2Folder(), folder);

    // The names miss in different ways: a longer stem with the right extension, another name
    // altogether, and the right stem without an extension.
    for (const char* name : {"W2REPORT_C1_OH.TXT", "RIRIDE", "W2REPORT"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the item is chosen.
        std::ofstream(path) << "RA";
        dialogs_.ExpectOpenFile(kW2ViewTitle, folder, "", kW2ViewFilter, path);
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(DialogType::Error,
                                        std::string(name) + " is not a \"W2REPORT.TXT\" transmittal.",
                                        DialogButtons::Ok),
            DialogResult::Ok);
        ChooseViewW2();
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
    EXPECT_TRUE(formWindows_.filers.Showings.empty());
    EXPECT_TRUE(Main().TimerRunning());
}

TEST_F(MainWindowW2ViewTest, RemovesTheChosenEmployer) {
    const std::string folder = transmittals_.Path().string();
    WriteWageFile(folder, {"Alpha Co", "Bravo Co", "Charlie Co"}, 2);
    const std::string path = folder + "/W2REPORT.TXT";
    StoreW2Folder(folder);

    const int32_t panelWidth = Main().ToolPanelWidth();
    ASSERT_GT(panelWidth, 0);
    // The number counts employers from 1: 2 takes out Bravo Co, and 0 in the second showing
    // removes nothing and ends the run.
    formWindows_.filers.Answers = {{efile::kExistingFilersCancel, 2}, {efile::kExistingFilersCancel, 0}};
    // These states are restored once the window closes, so they can be observed only while it is
    // up.
    formWindows_.filers.WhileShown = [this, panelWidth] {
        EXPECT_LT(Main().ToolPanelWidth(), panelWidth) << "tool panel collapsed";
        EXPECT_FALSE(Main().TimerRunning());
    };
    dialogs_.ExpectOpenFile(kW2ViewTitle, folder, "", kW2ViewFilter, path);
    ChooseViewW2();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    // Must stop the test on failure, since entries 0 and 1 are read below.
    ASSERT_EQ(formWindows_.filers.Showings.size(), 2u);
    const efile::testing::FilersShowing& first = formWindows_.filers.Showings[0];
    EXPECT_EQ(first.Caption, path);
    EXPECT_EQ(first.Total, "Total employers: 3");
    EXPECT_EQ(first.Columns, (std::vector<std::string>{"Employer's Name", "Estab", "Year", "EIN", "Employees",
                                                       "Jurisdiction", "Employer Kind"}));
    EXPECT_EQ(first.Names(), (std::vector<std::string>{"ALPHA CO", "BRAVO CO", "CHARLIE CO"}));
    EXPECT_EQ(first.Mode, efile::kExistingFilersViewMode);
    EXPECT_FALSE(first.OnFile);
    EXPECT_EQ(formWindows_.filers.Showings[1].Names(), (std::vector<std::string>{"ALPHA CO", "CHARLIE CO"}));

    const std::string bytes = ReadFile(path);
    // RA, two employers of RE, two RW and RT each, and RF without CR LF.
    ASSERT_EQ(bytes.size(), 9 * 514 + 512u);
    // The final record is rewritten, not just kept: two employers with two employees give 4, where
    // the full file had 6.
    EXPECT_EQ(bytes.substr(9 * 514, 16), "RF     000000004");
    EXPECT_EQ(bytes.substr(5 * 514, 2), "RE");
    // Charlie's RE record moved up from index 9 to index 5, the place where Bravo's was.
    EXPECT_EQ(bytes.substr(5 * 514 + 39, 10), "CHARLIE CO");
    EXPECT_EQ(Main().ToolPanelWidth(), panelWidth);
    EXPECT_TRUE(Main().TimerRunning());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

} // namespace
} // namespace shell::w2_view_testing

// Tests of Module > View/Delete Filers from a Transmittal > RIRIDE through
// the real main window, as a person uses it: the submenu opened (which
// reads the transmittal folder from the settings), the item chosen, the
// open dialog scripted. A file not named RIRIDE is refused; a real
// three-payer IRS FIRE file is listed in the existing-filers window (a
// scripted stand-in the form-window factory makes), the second payer
// removed, the rest listed again and closed, and the file left renumbered
// and sound by the independent layout checker.
#include "datamodel/main_window_services.h"
#include "efile/existing_filers_dialog.h"
#include "efile/fire_records_1099_income.h"
#include "efile/fire_writer.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/form_windows.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/efile/fire_layout_checker.h"
#include "tests/efile/fire_test_support.h"
#include "tests/efile/scripted_filers_dialog.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;

// The form windows' factory of these tests: no form windows, and the
// scripted existing-filers window.
class ScriptedFormWindows final : public FormWindowFactory {
public:
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    std::unique_ptr<efile::ExistingFilersDialog> MakeExistingFilersDialog() override { return filers.Make(); }

    efile::testing::ScriptedFilersDialogs filers;
};

constexpr const char* kIrsFilter = "IRS Transmittal (\"RIRIDE\")|RIRIDE";

// A payer of the test file and its payees' names.
struct TestPayer {
    std::string Name;
    std::string Tin;
    std::vector<std::string> Payees;
};

class MainWindowTransmittalsTest : public MainWindowTest {
protected:
    MainWindowTransmittalsTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        environment.FormWindows = &formWindows_;
        StartMainWindow(std::move(environment));
        // The program runs with the message timer on.
        Main().StartMessageTimer();
    }
    TqlMain& Main() { return *window_; }

    // The folder of the IRS transmittal in the settings, as the e-file
    // options keep it.
    void StoreIrsFolder(const std::string& folder) {
        platform::settings::RegIniFile(*store_, "QUILLORY").WriteString("Efile\\RA2024", "RIRIDEDIR", folder);
    }

    // Opens the Module menu's submenu as a person does and chooses RIRIDE.
    void ChooseViewRiride() {
        auto* submenu = Main().ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleViewFilers"));
        ASSERT_NE(submenu, nullptr);
        Main().ModuleMenu().popup(QPoint(0, 0));
        submenu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String("muMainModuleViewIRS")) item = action;
        submenu->hide();
        Main().ModuleMenu().hide();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    // Writes an IRS FIRE file of `payers` (form 1099-NEC) into `folder`
    // with the writer itself, one payer after the other.
    static void WriteFile(const std::string& folder, const std::vector<TestPayer>& payers) {
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        efile::TMag1099NEC writer(efile::MagServices{dialogs, mainWindow});
        writer.SetFileName(folder);
        efile::testing::FillFireTestTransmitter(writer);
        writer.Open();
        int payeeNumber = 0;
        for (const TestPayer& payer : payers) {
            writer.PayerPaymentYear = "2024";
            writer.PayerTIN = payer.Tin;
            writer.PayerNameControl = payer.Name.substr(0, 4);
            writer.PayerName1 = payer.Name;
            writer.PayerAddress = "200 Elm St";
            writer.PayerCity = "Columbus";
            writer.PayerState = "OH";
            writer.PayerZip = "43215";
            writer.PayerPhone = "6145550100";
            writer.PayerTotals.fill(platform::Currency());
            writer.WriteARecord();
            for (const std::string& payee : payer.Payees) {
                ++payeeNumber;
                writer.PayeePaymentYear = "2024";
                writer.PayeeNameControl = payee.substr(0, 4);
                writer.PayeeTINType = "SSN";
                writer.PayeeTIN = std::to_string(400'000'000 + payeeNumber);
                writer.PayeeName1 = payee;
                writer.PayeeAddress = "12 Oak Ave";
                writer.PayeeCity = "Akron";
                writer.PayeeState = "OH";
                writer.PayeeZip = "44301";
                writer.Amounts.fill(platform::Currency());
                writer.Amounts[1] = platform::Currency::FromCents(10'000 * payeeNumber);
                writer.WriteBRecord();
            }
            writer.WriteCRecord();
            writer.WriteKRecords();
        }
        writer.WriteFRecord();
        writer.CloseFile();
        dialogs.Verify();
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> Records(const std::string& bytes) {
        std::vector<std::string> records;
        for (std::size_t at = 0; at < bytes.size(); at += 750) records.push_back(bytes.substr(at, 750));
        return records;
    }
    static std::string Field(const std::string& record, std::size_t position, std::size_t length) {
        return record.substr(position - 1, length);
    }

    ScriptedFormWindows formWindows_;
    platform::testing::TempDir transmittals_;
};

// The open dialog starts in the folder the settings name, also shown as
// the item's hint; cancelling it ends the command; a file not named RIRIDE
// is refused with its name and no window is made.
TEST_F(MainWindowTransmittalsTest, RefusesAFileNotNamedRiride) {
    const std::string folder = transmittals_.Path().string();
    StoreIrsFolder(folder);
    dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", folder, "", kIrsFilter, std::nullopt);
    ChooseViewRiride();
    EXPECT_EQ(Main().ViewIrsFolder(), folder);

    for (const char* name : {"RIRIDE.TXT", "RIRIDE_2024", "IRS8809"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "T";
        dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", folder, "", kIrsFilter, path);
        dialogs_.ExpectExactMessageBox(
            platform::ui::MessageDialog(DialogType::Error,
                                        std::string(name) + " is not an \"RIRIDE\" transmittal.", DialogButtons::Ok),
            DialogResult::Ok);
        ChooseViewRiride();
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    }
    EXPECT_TRUE(formWindows_.filers.Showings.empty());
    EXPECT_TRUE(Main().TimerRunning());
}

// A file of three payers: listed in view mode under its name and total;
// removing the second lists the other two again; Close ends silently. The
// file keeps T, the first and third payers and F, numbered 1, 2, 3 ...,
// with the payee and payer totals of what is left, and passes the layout
// check. The tool panel is collapsed and the timer off while the list
// shows, both back afterwards.
TEST_F(MainWindowTransmittalsTest, RemovesTheChosenPayerAndRenumbersTheFile) {
    const std::string folder = transmittals_.Path().string();
    WriteFile(folder, {{"Alpha Co", "111111111", {"Ann One", "Al Two"}},
                       {"Bravo Co", "222222222", {"Bea One", "Bo Two", "Bud Three"}},
                       {"Charlie Co", "333333333", {"Cy One"}}});
    const std::string path = folder + "/RIRIDE";
    ASSERT_EQ(efile::testing::CheckFireFile(ReadFile(path)), std::vector<std::string>{});
    StoreIrsFolder(folder);

    const int32_t panelWidth = Main().ToolPanelWidth();
    ASSERT_GT(panelWidth, 0);
    ASSERT_TRUE(Main().TimerRunning());
    formWindows_.filers.Answers = {{efile::kExistingFilersCancel, 2}, {efile::kExistingFilersCancel, 0}};
    formWindows_.filers.WhileShown = [this, panelWidth] {
        EXPECT_LT(Main().ToolPanelWidth(), panelWidth) << "tool panel collapsed";
        EXPECT_FALSE(Main().TimerRunning());
    };
    dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", folder, "", kIrsFilter, path);
    ChooseViewRiride();
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());

    ASSERT_EQ(formWindows_.filers.Showings.size(), 2u);
    const efile::testing::FilersShowing& first = formWindows_.filers.Showings[0];
    EXPECT_EQ(first.Caption, path);
    EXPECT_EQ(first.Total, "Total filers: 3");
    EXPECT_EQ(first.Names(), (std::vector<std::string>{"ALPHA CO", "BRAVO CO", "CHARLIE CO"}));
    EXPECT_EQ(first.Mode, efile::kExistingFilersViewMode);
    EXPECT_FALSE(first.OnFile) << "no filer of a run in view mode";
    const efile::testing::FilersShowing& second = formWindows_.filers.Showings[1];
    EXPECT_EQ(second.Total, "Total filers: 2");
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"ALPHA CO", "CHARLIE CO"}));
    EXPECT_EQ(second.Mode, efile::kExistingFilersViewMode);
    EXPECT_TRUE(formWindows_.filers.Answers.empty());

    const std::string bytes = ReadFile(path);
    EXPECT_EQ(efile::testing::CheckFireFile(bytes), std::vector<std::string>{});
    const std::vector<std::string> records = Records(bytes);
    ASSERT_EQ(records.size(), 9u);
    const std::string kinds = "TABBCABCF";
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i][0], kinds[i]);
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(Field(records[i], 500, 8), std::string(8 - number.size(), '0') + number);
    }
    EXPECT_EQ(Field(records[5], 53, 10), "CHARLIE CO");
    EXPECT_EQ(Field(records[0], 296, 8), "00000003");
    EXPECT_EQ(Field(records[8], 2, 8), "00000002");
    EXPECT_EQ(Field(records[8], 50, 8), "00000003");

    EXPECT_EQ(Main().ToolPanelWidth(), panelWidth);
    EXPECT_TRUE(Main().TimerRunning());
}

// Closing the list without removing anyone leaves the file as it was.
TEST_F(MainWindowTransmittalsTest, ClosingTheListLeavesTheFileAsItWas) {
    const std::string folder = transmittals_.Path().string();
    WriteFile(folder, {{"Alpha Co", "111111111", {"Ann One"}}, {"Bravo Co", "222222222", {"Bea One"}}});
    const std::string path = folder + "/RIRIDE";
    const std::string before = ReadFile(path);
    StoreIrsFolder(folder);
    formWindows_.filers.Answers = {{efile::kExistingFilersCancel, 0}};
    dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", folder, "", kIrsFilter, path);
    ChooseViewRiride();
    ASSERT_EQ(formWindows_.filers.Showings.size(), 1u);
    EXPECT_EQ(formWindows_.filers.Showings[0].Names(), (std::vector<std::string>{"ALPHA CO", "BRAVO CO"}));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

} // namespace
} // namespace shell::testing

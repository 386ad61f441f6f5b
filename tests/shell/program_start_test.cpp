// Tests of the program start, headless: the 35 forms in their order with
// the main window first and the data module second, the stand-ins' names
// and captions, a run that ends when the main window closes, the forms
// freed in the reverse order, a second copy that ends at once, and the
// password prompt shown in the program's own password window.
#include "shell/program_start.h"

#include "datamodel/data_module.h"
#include "platform/base/version_info.h"
#include "platform/widgets/qt_text.h"
#include "shell/get_password_dialog.h"
#include "shell/password_window_dialogs.h"
#include "shell/stand_in_dialogs.h"
#include "shell/stand_in_form_window.h"
#include "platform/widgets/qt_single_instance.h"
#include "tests/shell/fake_client_management_window.h"
#include "tests/shell/main_window_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

class ProgramStartTest : public MainWindowTest {
protected:
    ProgramStartTest() { WriteIniForDefaultDatabase(); }
};

std::vector<std::string> ExpectedFormNames() {
    std::vector<std::string> names;
    for (const AutoCreatedForm& form : kAutoCreatedForms) names.push_back(FormObjectName(form.ClassName));
    return names;
}

TEST_F(ProgramStartTest, CreatesTheThirtyFiveFormsInOrderAndFreesThemInReverse) {
    std::vector<std::string> freed;
    bool loopRan = false;
    ProgramStartOptions options = Options();
    options.RunLoop = [&](ApplicationForms& forms) {
        loopRan = true;
        EXPECT_EQ(forms.Count(), 35U);
        const std::vector<std::string> names = forms.Names();
        EXPECT_EQ(names, ExpectedFormNames());
        EXPECT_EQ(names.front(), "qlMain");
        EXPECT_EQ(names[1], "QLDM");
        EXPECT_EQ(names[2], "fmGetPasswordDlg");
        EXPECT_EQ(names[9], "fmPasswordDlg");
        EXPECT_EQ(names.back(), "fmReceiptID");

        TqlMain* main = forms.Find<TqlMain>("qlMain");
        EXPECT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(platform::ui::FromQString(main->windowTitle()), "QUILLORY - Tax Form Preparation for 2024");
        // The data module works on the run's values and the main window,
        // and the main window reaches the module's year database.
        if (datamodel::TQLDM* module = forms.Find<datamodel::TQLDM>("QLDM"); main != nullptr && module != nullptr) {
            EXPECT_EQ(&module->Program(), &main->Program());
            EXPECT_EQ(&module->MainWindow(), static_cast<datamodel::MainWindowServices*>(main));
            EXPECT_EQ(main->YearDatabase(), &module->ZEVIRezuZaduBase());
        } else {
            ADD_FAILURE() << "no main window or data module";
        }
        EXPECT_EQ(platform::ui::FromQString(forms.Find<TfmGetPasswordDlg>("fmGetPasswordDlg")->windowTitle()), "Security");

        // Every stand-in carries its object name and caption, hidden.
        for (const AutoCreatedForm& form : kAutoCreatedForms) {
            if (form.Kind != AutoFormKind::StandIn && form.Kind != AutoFormKind::ClientManagement) continue;
            const auto* dialog = forms.Find<StandInDialog>(FormObjectName(form.ClassName));
            EXPECT_NE(dialog, nullptr) << form.ClassName;
            if (dialog == nullptr) continue;
            EXPECT_EQ(platform::ui::FromQString(dialog->objectName()), FormObjectName(form.ClassName));
            EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), form.Caption);
            EXPECT_FALSE(dialog->isVisible());
        }
        EXPECT_EQ(platform::ui::FromQString(forms.Find<StandInDialog>("fmXMLOptionsDlg")->windowTitle()), "XML Output Options ");

        forms.SetFreeObserver([&freed](const std::string& name) { freed.push_back(name); });
        main->Program().PrefOkayToExit = false;
        // This run is the database's only session: the reminder is offered.
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::No);
        EXPECT_TRUE(main->close());
        return 0;
    };
    EXPECT_EQ(RunProgram(Services(), std::move(options)), 0);
    EXPECT_TRUE(loopRan);
    std::vector<std::string> reversed = ExpectedFormNames();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(freed, reversed);
    // The lock is let go at the end: a next start runs.
    EXPECT_FALSE(platform::ui::AnotherInstanceRuns(kSingleInstanceName, instanceFolder_.Path().string()));
    platform::ui::ReleaseHeldInstanceLock();
}

// The form windows' layer makes its long-lived dialogs in their places
// (a class it does not make stays a stand-in) and the form windows'
// factory, over the run's main window and data module; a form window's
// File > Client goes to client management's Edit, or shows client
// management when the client is not in its list.
TEST_F(ProgramStartTest, TheFormLayerMakesItsDialogsAndItsFormWindowsThroughItsFactories) {
    std::vector<std::string> log;
    std::vector<std::string> asked;
    const FormWindowsContext* seen = nullptr;
    FakeClientManagementWindow* clients = nullptr;
    int factoriesMade = 0;
    ProgramStartOptions options = Options();
    options.MakeClientManagement =
        [&](const ClientManagementContext&) -> std::unique_ptr<ClientManagementWindow> {
        auto window = std::make_unique<FakeClientManagementWindow>(log);
        clients = window.get();
        return window;
    };
    options.MakeFormWindowDialog = [&](const AutoCreatedForm& form,
                                       const FormWindowsContext& context) -> std::unique_ptr<QWidget> {
        asked.emplace_back(form.ClassName);
        seen = &context;
        if (form.ClassName == "TfmBNotice") return nullptr;
        return std::make_unique<QDialog>();
    };
    options.MakeFormWindows = [&](const FormWindowsContext&) -> std::unique_ptr<FormWindowFactory> {
        ++factoriesMade;
        return std::make_unique<StandInFormWindows>();
    };
    bool loopRan = false;
    options.RunLoop = [&](ApplicationForms& forms) {
        loopRan = true;
        EXPECT_EQ(factoriesMade, 1);
        EXPECT_EQ(asked, (std::vector<std::string>{"TfmSelectDrive", "TfmSelectDriveW2", "TRollForwardAvi",
                                                   "TfmControlReportDlg", "TfmCustomizeTabStops", "TfmRIRIDE",
                                                   "TfmW2REPORT", "TfmTwoPass", "TfmParse", "TfmASCImportDialog",
                                                   "TfmFilterDialog", "TfmSelectDriveW2c", "TfmUserInfo", "Tmw508",
                                                   "TIDW2", "TWVW2", "TfmSelectRangeDlg", "TfmLocateFilers",
                                                   "TfmRecipientMasterOptions", "TfmBNotice", "TfmXMLOptionsDlg",
                                                   "TfmReceiptID"}));
        EXPECT_EQ(forms.Names(), ExpectedFormNames());
        for (const char* name : {"fmSelectDrive", "fmControlReportDlg", "fmCustomizeTabStops", "fmFilterDialog",
                                 "fmUserInfo", "mw508", "IDW2", "WVW2", "fmSelectRangeDlg"}) {
            const QWidget* made = forms.Find<QWidget>(name);
            if (made == nullptr) {
                ADD_FAILURE() << "no " << name;
                continue;
            }
            EXPECT_EQ(platform::ui::FromQString(made->objectName()), name);
        }
        EXPECT_NE(forms.Find<StandInDialog>("fmBNotice"), nullptr);
        TqlMain* main = forms.Find<TqlMain>("qlMain");
        if (main == nullptr || seen == nullptr || clients == nullptr) {
            ADD_FAILURE() << "no main window, context or client management";
            return 0;
        }
        EXPECT_EQ(seen->MainWindow(), main);
        EXPECT_EQ(seen->DataModule(), forms.Find<datamodel::TQLDM>("QLDM"));
        EXPECT_EQ(&seen->Program, &main->Program());

        main->Program().ActiveClientID = "ACME";
        clients->editFinds = true;
        seen->EditClient();
        EXPECT_FALSE(clients->dialog.isVisible());
        clients->editFinds = false;
        seen->EditClient();
        EXPECT_TRUE(clients->dialog.isVisible());
        EXPECT_EQ(std::count(log.begin(), log.end(), "EditClient(ACME)"), 2);
        main->Program().ActiveClientID.clear();

        main->Program().PrefOkayToExit = false;
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::No);
        EXPECT_TRUE(main->close());
        EXPECT_TRUE(main->Closing());
        return 0;
    };
    EXPECT_EQ(RunProgram(Services(), std::move(options)), 0);
    EXPECT_TRUE(loopRan);
    platform::ui::ReleaseHeldInstanceLock();
}

// The program's factory makes client management in its place among the
// forms, over the run's data module, values and main window; the main
// window shows that window and releases its client at the exit.
TEST_F(ProgramStartTest, TheFactoryMakesTheClientManagementWindowTheMainWindowShows) {
    std::vector<std::string> log;
    FakeClientManagementWindow* made = nullptr;
    const datamodel::TQLDM* contextModule = nullptr;
    const datamodel::ProgramValues* contextProgram = nullptr;
    const datamodel::MainWindowServices* contextMain = nullptr;
    int formsWhenMade = -1;
    ClientPageRequests* contextPages = nullptr;
    int32_t activeFormWhenMade = 0;
    ProgramStartOptions options = Options();
    options.MakeClientManagement =
        [&](const ClientManagementContext& context) -> std::unique_ptr<ClientManagementWindow> {
        auto window = std::make_unique<FakeClientManagementWindow>(log);
        made = window.get();
        contextModule = &context.DataModule;
        contextProgram = &context.Program;
        contextMain = &context.MainWindow;
        formsWhenMade = context.FormWindowCount();
        contextPages = &context.PageRequests;
        activeFormWhenMade = context.ActiveFormIndex();
        return window;
    };
    bool loopRan = false;
    options.RunLoop = [&](ApplicationForms& forms) {
        loopRan = true;
        EXPECT_EQ(forms.Names(), ExpectedFormNames()) << "made at its place in the order";
        EXPECT_EQ(forms.Find<ClientManagementWindow>("qlLocateClient"), made);
        EXPECT_EQ(forms.Find<StandInDialog>("qlLocateClient"), nullptr);
        TqlMain* main = forms.Find<TqlMain>("qlMain");
        if (main == nullptr || made == nullptr) {
            ADD_FAILURE() << "no main window or client management";
            return 0;
        }
        EXPECT_EQ(contextModule, forms.Find<datamodel::TQLDM>("QLDM"));
        EXPECT_EQ(contextProgram, &main->Program());
        EXPECT_EQ(contextMain, static_cast<datamodel::MainWindowServices*>(main));
        EXPECT_EQ(formsWhenMade, 0);
        EXPECT_EQ(contextPages, &main->ClientPages());
        EXPECT_EQ(activeFormWhenMade, -1);

        // The tool panel's button shows the factory's window.
        QToolButton* button = main->ToolButton("sbClientManagement");
        EXPECT_NE(button, nullptr);
        if (button != nullptr) button->click();
        EXPECT_TRUE(made->dialog.isVisible());

        log.clear();
        main->Program().PrefOkayToExit = false;
        dialogs_.ExpectMessageBox("BACKUP REMINDER!\r\n\r\nDo you want to backup your 2024 database?", "Confirm",
                                  platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                                  platform::ui::DialogResult::No);
        EXPECT_TRUE(main->close());
        EXPECT_EQ(log, (std::vector<std::string>{"SaveSettings", "ReleaseClient", "SetShuttingDown(true)"}));
        EXPECT_FALSE(made->dialog.isVisible());
        return 0;
    };
    EXPECT_EQ(RunProgram(Services(), std::move(options)), 0);
    EXPECT_TRUE(loopRan);
    platform::ui::ReleaseHeldInstanceLock();
}

TEST_F(ProgramStartTest, TheFirstStartWelcomesAndTheSecondDoesNot) {
    std::filesystem::remove(AppFolder() + "/VOV.INI");
    ExpectWelcome();
    ProgramStartOptions first = Options();
    first.RunLoop = [](ApplicationForms&) { return 0; };
    EXPECT_EQ(RunProgram(Services(), first), 0);
    ASSERT_NO_THROW(dialogs_.Verify());
    EXPECT_TRUE(std::filesystem::is_regular_file(DefaultDatabase()));

    ProgramStartOptions second = Options();
    second.RunLoop = [](ApplicationForms&) { return 7; };
    EXPECT_EQ(RunProgram(Services(), second), 7);
}

TEST_F(ProgramStartTest, ASecondCopyEndsAtOnceWithoutCreatingAnything) {
    auto held = platform::ui::SingleInstanceLock::TryAcquire(kSingleInstanceName, instanceFolder_.Path().string());
    ASSERT_NE(held, nullptr);
    bool loopRan = false;
    ProgramStartOptions options = Options();
    options.RunLoop = [&loopRan](ApplicationForms&) {
        loopRan = true;
        return 0;
    };
    EXPECT_EQ(RunProgram(Services(), options), 0);
    EXPECT_FALSE(loopRan);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_FALSE(std::filesystem::exists(AppFolder() + "/2024DATA"));
    platform::ui::ReleaseHeldInstanceLock();
}

TEST_F(ProgramStartTest, WithoutVersionDataTheStartStopsBeforeTheMainWindow) {
    platform::SetProgramVersionInfo(std::nullopt);
    dialogs_.ExpectMessageBox("Version information unavailable?", "QUILLORY - Tax Form Preparation for 2024",
                              platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::None,
                              platform::ui::DialogResult::Ok);
    bool loopRan = false;
    ProgramStartOptions options = Options();
    options.RunLoop = [&loopRan](ApplicationForms&) {
        loopRan = true;
        return 0;
    };
    EXPECT_THROW(RunProgram(Services(), options), platform::ui::ApplicationHalted);
    platform::ResetProgramVersionInfo();
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(application_.Calls(), std::vector<std::string>{"Halt(1)"});
    EXPECT_FALSE(std::filesystem::exists(AppFolder() + "/2024DATA")) << "no main window was created";
    platform::ui::ReleaseHeldInstanceLock();
}

// The password prompt of the program's dialog service.
class PasswordWindowDialogsTest : public ::testing::Test {
protected:
    // Answers the next prompt from inside its modal loop.
    void AnswerNextPrompt(std::string typed, bool ok) {
        QTimer::singleShot(0, &window_, [this, typed, ok] {
            captionShown_ = platform::ui::FromQString(window_.windowTitle());
            QTest::keyClicks(window_.Password(), platform::ui::ToQString(typed));
            if (ok) window_.OKBtn()->click();
            else window_.CancelBtn()->click();
        });
    }

    platform::ui::ScriptedDialogs inner_;
    TfmGetPasswordDlg window_{inner_};
    PasswordWindowDialogs dialogs_{inner_, [this]() -> TfmGetPasswordDlg& { return window_; }};
    std::string captionShown_;
};

TEST_F(PasswordWindowDialogsTest, ShowsTheProgramsPasswordWindowWithTheRequestsCaption) {
    AnswerNextPrompt("KV5839KV5839", true);
    EXPECT_EQ(dialogs_.AskPassword({"RA2024 Password", "", ""}), std::optional<std::string>("KV5839KV5839"));
    EXPECT_EQ(captionShown_, "RA2024 Password");
    EXPECT_EQ(platform::ui::FromQString(window_.windowTitle()), "Security"); // restored on close

    AnswerNextPrompt("typed", false);
    EXPECT_EQ(dialogs_.AskPassword({"RA2024 Password", "", ""}), std::nullopt);
}

TEST_F(PasswordWindowDialogsTest, MessageBoxesGoToTheOtherService) {
    inner_.ExpectMessageBox("Text", "Caption", platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                            platform::ui::DialogResult::No);
    EXPECT_EQ(dialogs_.ShowMessageBox({"Text", "Caption", platform::ui::DialogButtons::YesNo, 1,
                                       platform::ui::DialogIcon::Question}),
              platform::ui::DialogResult::No);
    inner_.Verify();
}

TEST_F(PasswordWindowDialogsTest, CommonDialogsGoToTheOtherService) {
    using namespace platform::ui;
    const PrintRequest print{"Warning Log", {"PDF"}, 0, 1, 1, 1, false, "/tmp/log.pdf"};
    const PrinterSetupRequest setup{{"PDF"}, 0, 1, false};
    const FontChoice font{"Arial", 10};
    inner_.ExpectOpenFile("Import", "/in", "a.txt", "", "/in/a.txt")
        .ExpectSaveFile("Export", "/out", "b.csv", "", "/out/b.csv")
        .ExpectFolder("Backup", "/bk", "/bk/2024")
        .ExpectFont(font, FontChoice{"Arial", 12})
        .ExpectPrint(print, PrintChoice{0, 1, true, 1, 1, "/tmp/log.pdf"})
        .ExpectPrinterSetup(setup, PrinterSetupChoice{0, 5, true});
    EXPECT_EQ(dialogs_.AskOpenFile({.Title = "Import", .Folder = "/in", .FileName = "a.txt"}), std::optional<std::string>("/in/a.txt"));
    EXPECT_EQ(dialogs_.AskSaveFile({.Title = "Export", .Folder = "/out", .FileName = "b.csv"}), std::optional<std::string>("/out/b.csv"));
    EXPECT_EQ(dialogs_.AskFolder({"Backup", "/bk"}), std::optional<std::string>("/bk/2024"));
    EXPECT_EQ(dialogs_.AskFont(font), (FontChoice{"Arial", 12}));
    EXPECT_EQ(dialogs_.AskPrint(print), (PrintChoice{0, 1, true, 1, 1, "/tmp/log.pdf"}));
    EXPECT_EQ(dialogs_.AskPrinterSetup(setup), (PrinterSetupChoice{0, 5, true}));
    inner_.Verify();
}

} // namespace
} // namespace shell::testing

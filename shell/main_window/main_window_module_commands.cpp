// TqlMain's other Module menu commands and the tool buttons that share
// them: the file manager, the Import Mapping and Bulk Import utilities,
// logged users, backup and restore, the ACA and SSA pages, XML Notepad, the
// calculator, the due dates and the recent changes of the active form, and
// client management when no form window is open. User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/launcher/launcher.h"
#include "platform/launcher/program_search.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "quillory/tax_year.h"
#include "shell/client_management_window.h"
#include "shell/form_windows.h"
#include "shell/hint_text.h"
#include "shell/logged_users_window.h"
#include "shell/others_logged_in.h"
#include "shell/preferences/preferences_storage.h"
#include "shell/program_shortcuts.h"
#include "shell/server_constants.h"

#include <QAction>
#include <QDialog>
#include <QEventLoopLocker>
#include <QMdiArea>
#include <QWidget>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The desktop calculators looked for, in order of preference.
constexpr std::array<std::string_view, 6> kModuleCalculatorPrograms = {
    "gnome-calculator", "kcalc", "qalculate-gtk", "galculator", "mate-calc", "xcalc"};

// The Import Mapping Utility's program file, as the open dialog offers it.
constexpr std::string_view kModuleImportMappingFilter = "Import Mapping (impmap.exe)|impmap.exe";

bool ModuleFileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// `folder` with the folder separator of this system at its end.
std::string ModuleWithFinalSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

DialogResult ModuleAsk(platform::ui::Dialogs& dialogs, std::string text, std::string caption,
                       DialogButtons buttons, DialogIcon icon, int32_t defaultButton = 1) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = buttons;
    request.Icon = icon;
    request.DefaultButton = defaultButton;
    return dialogs.ShowMessageBox(request);
}

// Starts the message timer again however the bracketed step ends.
class ModuleTimerBracket {
public:
    explicit ModuleTimerBracket(TqlMain& window) : window_(window) { window_.StopMessageTimer(); }
    ~ModuleTimerBracket() { window_.StartMessageTimer(); }
    ModuleTimerBracket(const ModuleTimerBracket&) = delete;
    ModuleTimerBracket& operator=(const ModuleTimerBracket&) = delete;

private:
    TqlMain& window_;
};

} // namespace

void TqlMain::RefreshModuleCommandItems() {
    const bool formOpen = FormWindowCount() > 0;
    backupAction_->setEnabled(!formOpen);
    SetHint(*backupAction_, formOpen ? std::string() : std::string("Backup/Restore Utility"));
    datamodel::TQLDM* dm = environment_.DataModule ? environment_.DataModule() : nullptr;
    loggedUsersAction_->setEnabled(dm != nullptr && dm->ActiveUsers().Active());
    // The ACA items are always offered.
}

void TqlMain::ShowClientManagementIfIdle() {
    if (FormWindowCount() > 0) return;
    try {
        muMainModuleClientManagementClick();
    } catch (const std::exception&) {
        // Client management that cannot show now stays where it is.
    }
}

// ---- The file manager and the utilities

void TqlMain::muMainModuleLaunchExplorerClick() {
    const std::string folder = explorerFolder_.empty() ? program_.AppFolder : explorerFolder_;
    explorerFolder_.clear();
    services_.launcher.ExploreFolder(folder);
}

void TqlMain::muMainModuleLaunchImportMappingClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // 1. A program file that went away is forgotten.
    if (!program_.PrefImportFolder.empty() && !ModuleFileExists(program_.PrefImportFolder))
        program_.PrefImportFolder.clear();
    // 2. Ask where it is.
    if (program_.PrefImportFolder.empty()) {
        const DialogResult installed =
            ModuleAsk(dialogs, "Have you installed the Import Mapping Utility on this workstation?",
                      "Import Mapping Utility for " + std::string(quillory::kTaxYear), DialogButtons::YesNoCancel,
                      DialogIcon::Question);
        if (installed == DialogResult::Cancel || installed == DialogResult::None) return;
        if (installed == DialogResult::No) {
            const std::string setupFolder = program_.AppFolder + "/Import";
            explorerFolder_ = setupFolder;
            ModuleAsk(dialogs,
                      "Installation Instructions:\r\n\r\n"
                      "The Import Mapping Utility does not come with Quillory on this system.\r\n"
                      "1) Install the utility on this workstation\r\n"
                      "2) Select 'Import Mapping Utility' on the 'Module' menu again\r\n"
                      "3) Answer 'Yes' and locate the utility's program file.",
                      "Import Mapping Utility", DialogButtons::Ok, DialogIcon::Information);
            return;
        }
        // Another workstation's setting may have arrived meanwhile.
        LoadPreferences();
        if (ModuleFileExists(program_.PrefImportFolder)) {
            SaveSettings("Desktop");
        } else {
            dialogs.Beep(platform::ui::DialogBeep::Default);
            platform::ui::FileRequest request;
            request.Title = "Locate the \"Import Mapping Utility\"...";
            request.Filter = std::string(kModuleImportMappingFilter);
            request.Folder = program_.AppFolder;
            const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
            if (!chosen) return;
            program_.PrefImportFolder = *chosen;
            SaveSettings("Desktop");
        }
    }
    // 3. Start it; a program this system cannot run is the launcher's error.
    services_.launcher.StartProgram(program_.PrefImportFolder, {});
}

void TqlMain::muMainModuleReallocateClick() {
    reallocateImportMappingAction_->setEnabled(!program_.PrefImportFolder.empty());
}

void TqlMain::muMainModuleReallocateImportMappingUtilityClick() {
    program_.PrefImportFolder.clear();
    SaveSettings("Desktop");
    muMainModuleLaunchImportMappingClick();
}

void TqlMain::muMainModuleBulkImportUtilityClick() {
    const DialogResult answer = ModuleAsk(services_.dialogs,
                                          "To run the Bulk Import Utility,\r\n\r\n"
                                          "1) Exit Quillory \r\n"
                                          "2) Run BI.exe from folder\r\n\r\n" +
                                              program_.ResourcesFolder,
                                          "Bulk Import Utility (BI.exe)", DialogButtons::OkCancel,
                                          DialogIcon::Information, 2);
    bulkImportRequested_ = answer == DialogResult::Ok;
    if (!bulkImportRequested_) return;
    // The utility starts the program again through its shortcut beside it.
    try {
        if (!ModuleFileExists(ProgramShortcutFile(program_.ResourcesFolder)))
            WriteProgramShortcut(program_.ResourcesFolder, {RunningProgramFile(), program_.AppFolder});
    } catch (const std::exception&) {
        // Without the shortcut the user starts the program as usual.
    }
}

// ---- Windows of other parts

void TqlMain::muMainModuleLoggedUsersClick() {
    datamodel::TQLDM& dm = FormsDataModule();
    {
        ModuleTimerBracket timerOff(*this);
        TfmLoggedUsers window(dm, services_,
                              LoggedUsersToolPanel{[this] { CollapseToolPanel(); }, [this] { RestoreToolPanel(); }},
                              this);
        window.exec();
    }
    ShowClientManagementIfIdle();
}

void TqlMain::muMainModuleBackupClick() {
    // This window is hidden from the backup window's showing until it shows
    // again below; meanwhile the program does not end when a message box
    // closes (see ShowBackupWindow).
    const QEventLoopLocker keepRunning;
    // 1. The backup needs the database for itself.
    if (CountSessions() > 1) RaiseOthersLoggedIn("Backup or Restore");
    // 2. The client is remembered; client management releases it before
    //    the databases close.
    const std::string activeClient = program_.ActiveClientID;
    ClientManagementWindow* clients = environment_.ClientWindow ? environment_.ClientWindow() : nullptr;
    if (clients != nullptr) clients->ReleaseClient();
    CloseDatabasesForBackup();
    // 3. and 4. The backup window, then the year database again (also when
    //    the window failed, so that the program goes on with its data).
    StopMessageTimer();
    datamodel::TQLDM* dm = environment_.DataModule ? environment_.DataModule() : nullptr;
    try {
        ShowBackupWindow(false);
    } catch (...) {
        if (dm != nullptr) dm->OpenCurrentYearDatabase();
        StartMessageTimer();
        throw;
    }
    if (dm != nullptr) dm->OpenCurrentYearDatabase();
    StartMessageTimer();
    if (dm == nullptr || dm->ZEVIRezuZaduBase().Password.empty()) return;
    // 5. Client management makes the remembered client active again; its
    //    error reaches the person once the windows show again.
    std::exception_ptr activationError;
    if (clients != nullptr) {
        try {
            clients->ActivateClient(activeClient);
        } catch (...) {
            activationError = std::current_exception();
        }
    }
    show();
    raise();
    activateWindow();
    if (clients != nullptr) clients->Widget().show();
    if (activationError) std::rethrow_exception(activationError);
}

void TqlMain::muMainModuleManifestingClick() {
    if (!environment_.ShowManifesting) return;
    StopMessageTimer();
    struct TimerRestart {
        TqlMain& window;
        ~TimerRestart() { window.StartMessageTimer(); }
    } restart{*this};
    environment_.ShowManifesting();
}

void TqlMain::muMainModuleRev1667Click() {
    FormWindowFactory* factory = environment_.FormWindows;
    if (factory == nullptr) return;
    const std::unique_ptr<QDialog> picker = factory->MakeRev1667Start();
    if (picker == nullptr) return;
    StopMessageTimer();
    struct TimerRestart {
        TqlMain& window;
        ~TimerRestart() { window.StartMessageTimer(); }
    } restart{*this};
    picker->exec();
}

// ---- ACA and SSA pages

namespace {

std::string ModuleAirOutputFolder(platform::settings::SettingsStore& store, const datamodel::ProgramValues& program) {
    return datamodel::ReadStoredTransmittalFolder(store, program, datamodel::TransmittalFolderKind::Air);
}

} // namespace

void TqlMain::muMainModuleAIRProgramOverviewClick() {
    CopyToClipboard(ModuleWithFinalSeparator(ModuleAirOutputFolder(services_.settings, program_)));
    services_.launcher.OpenUrl(kIrsAirProgramPage);
}

void TqlMain::CopyAirFolderOnce() {
    if (!skipFolderCopy_)
        CopyToClipboard(ModuleWithFinalSeparator(ModuleAirOutputFolder(services_.settings, program_)));
    skipFolderCopy_ = false;
}

void TqlMain::muMainModuleAIRLoginClick() {
    CopyAirFolderOnce();
    services_.launcher.OpenUrl(kIrsAcaServicesPage);
}

void TqlMain::OpenAirLogin() {
    CopyAirFolderOnce();
    std::string_view page = kIrsAirProgramPage;
    if (airProductionLink_)
        page = kAirUiProductionPage;
    else if (airTestLink_)
        page = kAirUiTestPage;
    services_.launcher.OpenUrl(page);
}

void TqlMain::muMainModuleXMLNotepadClick() {
    // No shortcut of the editor exists on this system: it is offered for
    // download.
    const DialogResult answer = ModuleAsk(services_.dialogs, "Do you want to download?", "Microsoft XML Notepad",
                                          DialogButtons::YesNoCancel, DialogIcon::Question);
    if (answer == DialogResult::Yes) services_.launcher.OpenUrl(kXmlNotepadDownloadPage);
}

void TqlMain::muMainModuleAccuwageClick() {
    SetBusyCursor(true);
    try {
        services_.launcher.OpenUrl(kSsaAccuWagePage);
    } catch (...) {
        SetBusyCursor(false);
        throw;
    }
    SetBusyCursor(false);
}

// ---- Tool buttons

void TqlMain::LaunchCalculator() {
    // Another program's calculator window cannot be looked for here: the
    // desktop's calculator is started, which brings up its window itself.
    const std::string searchPath =
        environment_.ProgramSearchPath.empty() ? platform::launcher::ProcessSearchPath() : environment_.ProgramSearchPath;
    for (const std::string_view name : kModuleCalculatorPrograms) {
        const std::optional<std::string> program = platform::launcher::FindProgram(name, searchPath);
        if (!program) continue;
        try {
            services_.launcher.StartProgram(*program, {});
            return;
        } catch (const platform::launcher::ELaunchError&) {
            break;
        }
    }
    throw platform::Exception("Calculator not found");
}

void TqlMain::sbDueDatesClick() {
    const std::string formName = ActiveFormName();
    if (formName.empty()) return;
    const std::string path =
        program_.AppFolder + "/INSTRUCTIONS/" + std::string(quillory::kTaxYear) + "/" + formName + "D.PDF";
    const std::string found = platform::FindPathIgnoringCase(path);
    if (found.empty() || !ModuleFileExists(found)) throw platform::Exception("File not found: \r\n" + path);
    services_.launcher.OpenDocument(found);
}

void TqlMain::sbIRSInformationClick() {
    const std::string formName = ActiveFormName();
    if (formName.empty()) return;
    const datamodel::TFormTypeInfo* form = datamodel::FormTypeByNumber(datamodel::FindFormTypeByName(formName));
    const std::string_view code = form == nullptr ? std::string_view() : form->IrsPageCode;
    if (code.empty() || code == "^")
        throw platform::Exception("Recent developments related to Form " + formName + " is not available");
    const std::string page = code.front() == '^' ? std::string(code.substr(1)) : "form" + std::string(code);
    services_.launcher.OpenUrl(std::string(kIrsPageBase) + page);
}

} // namespace shell

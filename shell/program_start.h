// The program start: makes sure one copy runs on the machine, shows the
// splash window, creates the program's 35 long-lived forms in their fixed
// order (the main window, the data module, then the dialogs), runs the
// message loop, and frees the forms in the reverse order at the end.
// Qt's user-interface thread; the QApplication must exist.
#pragma once

#include "platform/ui/services.h"
#include "quillory/tax_year.h"
#include "shell/application_forms.h"
#include "shell/client_management_window.h"
#include "shell/main_window/main_window.h"
#include "shell/manifesting_context.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
struct ProgramValues;
class MainWindowServices;
} // namespace datamodel
namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace shell {

struct AutoCreatedForm;

// The name of the single-instance lock.
inline constexpr std::string_view kSingleInstanceName = quillory::kSingleInstanceName;

// What the program start hands the factory of the client management
// window, all borrowed from the run (they outlive the window).
struct ClientManagementContext {
    // The year database, made before the window.
    datamodel::TQLDM& DataModule;
    datamodel::ProgramValues& Program;
    // The main window, made first of all forms.
    datamodel::MainWindowServices& MainWindow;
    platform::ui::Dialogs& Dialogs;
    platform::settings::SettingsStore& Settings;
    // The primary screen (the notes editor's size).
    platform::ui::ScreenProbe& Screen;
    // The number of the main window's open form windows.
    std::function<int()> FormWindowCount;
    // Pops up the main window's forms menu.
    std::function<void()> ShowFormsMenu;
    // The form command of a form index (the main window's Forms menu).
    std::function<void(int formIndex)> OpenFormCommand;
    // A topic of the program's help file.
    std::function<void(int32_t helpContext)> ShowHelp;
    // The form index of the active form window, -1 when none.
    std::function<int32_t()> ActiveFormIndex;
    // Plays a sound file without waiting for it.
    std::function<void(std::string_view path)> PlaySound;
    // The main window's one-shot requests for the filer window's pages.
    ClientPageRequests& PageRequests;
    // Opens a web page in the default browser (the main window's
    // launcher).
    std::function<void(std::string_view url)> OpenUrl = {};
    // Shows a text in the main window's message window (hides it for an
    // empty text).
    std::function<void(std::string_view text)> ShowMessageWindow = {};
    // The printers and the selected one (client management's reports).
    platform::print::Printer* Printer = nullptr;
    // The desktop services (client management's warning log).
    const platform::ui::Services* Desktop = nullptr;
    // The main window's Module > "Transmitter / Submitter Information..."
    // command.
    std::function<void()> OpenTransmitterInformation = {};
    // The run's long-lived form of object name `objectName` (the progress
    // window, made after client management), or nullptr.
    std::function<QWidget*(std::string_view objectName)> FindForm = {};
    // The caption of the first open form window, and the main window's
    // next Explore folder (client management's saved reports).
    std::function<std::string()> FirstFormWindowCaption = {};
    std::function<void(std::string_view folder)> SetExplorerFolder = {};
};

struct ProgramStartOptions {
    // What the main window reaches outside (its folder, ...).
    ShellEnvironment Environment;
    // The folder of the single-instance lock; empty: the user's runtime
    // folder.
    std::string InstanceFolder;
    // Password prompts show the program's own password window (over the
    // dialog service's other windows); off, they go to the dialog service
    // as they are (tests script them there).
    bool ProgramPasswordWindow = false;
    // Makes the client management window in its place among the forms;
    // empty: a stand-in takes its place (the environment then has no
    // client window).
    std::function<std::unique_ptr<ClientManagementWindow>(const ClientManagementContext&)> MakeClientManagement;
    // Makes the form windows of the Forms menu (when the environment names
    // no factory); empty: the environment's factory, if any.
    std::function<std::unique_ptr<FormWindowFactory>(const FormWindowsContext&)> MakeFormWindows;
    // Makes a long-lived dialog of the form windows' layer in its place
    // among the forms; empty: a stand-in takes its place.
    std::function<std::unique_ptr<QWidget>(const AutoCreatedForm&, const FormWindowsContext&)> MakeFormWindowDialog;
    // Runs the message loop; empty: QApplication::exec. Tests drive the
    // program here and close the main window.
    std::function<int(ApplicationForms&)> RunLoop;
    // Makes the transmission management window each time the Module menu
    // opens it; empty (and no ShowManifesting in the environment): the
    // command does nothing.
    ManifestingWindowFactory MakeManifesting;
};

// Runs the program; answers the exit code (0 also when another copy runs
// and was asked to come forward).
// `services` are the desktop's, handed to every form; they must outlive
// the call.
int RunProgram(const platform::ui::Services& services, ProgramStartOptions options);

} // namespace shell

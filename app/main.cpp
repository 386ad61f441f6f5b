// Program entry: makes the Qt application and the desktop's real services
// (message boxes and prompts, the application's end, help, HTTP, the
// launcher, the clock, the screen, the user's settings, installed programs
// and printers), then runs the program start (shell/program_start.h) with
// them, which owns everything else. The guarded application shows an error
// leaving any window's event handler and goes on. The one option of our
// own, --data-folder <folder>, names the user's data folder
// (shell/data_folder.h). The client management window of the client layer
// and the form windows of the form layer are handed to the program start
// through their factories, and the integrated browser's control, where the
// build has one.
#include "aca/manifesting_factory.h"
#include "app/aca_filing_commands.h"
#include "clients/client_management_factory.h"
#include "forms/catalog/program_form_windows.h"
#include "shell/data_folder.h"
#include "shell/program_start.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/http/curl_http_client.h"
#include "platform/print/printer.h"
#include "platform/settings/installed_programs.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/user_settings.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/services.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_desktop_launcher.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_screen_probe.h"

#if defined(QY_HAVE_WEBENGINE)
#include "platform/browser/webengine/web_engine_setup.h"
#include "platform/browser/webengine/web_engine_view.h"
#endif

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
#if defined(QY_HAVE_WEBENGINE)
    // The browser control's settings must be in place before the
    // application object exists.
    platform::browser::PrepareWebEngine();
#endif
    platform::ui::QtGuardedApplication application(argc, argv);
    // Qt has taken its own options out of argv by now.
    const std::vector<std::string> arguments(argv, argv + argc);

    platform::ui::QtDialogs dialogs;
    platform::ui::QtApplication ending;
    platform::widgets::QtDesktopLauncher launcher;
    platform::ui::DesktopHelpViewer help(launcher);
    platform::http::CurlHttpClient http;
    platform::widgets::QtScreenProbe screen;
    std::unique_ptr<platform::settings::SettingsStore> opened;
    try {
        opened = std::make_unique<platform::settings::SettingsStore>(platform::settings::UserSettingsFilePath());
    } catch (const platform::Exception& error) {
        // A settings file that cannot be read at all (a damaged one is set
        // aside by the store itself): nothing can be kept, so say why.
        dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error, error.what(),
                                                           platform::ui::DialogButtons::Ok));
        return 1;
    }
    platform::settings::SettingsStore& settings = *opened;
    platform::settings::DesktopInstalledPrograms installedPrograms;
    platform::print::Printer printer{platform::print::PrinterList(settings)};
    const platform::ui::Services services{
        .dialogs = dialogs,
        .application = ending,
        .help = help,
        .http = http,
        .launcher = launcher,
        .clock = platform::SystemClock(),
        .screen = screen,
        .settings = settings,
        .installedPrograms = installedPrograms,
        .printer = printer,
    };

    shell::ProgramStartOptions options;
    options.Environment.DataFolder = shell::DataFolderOptionValue(arguments);
    options.ProgramPasswordWindow = true;
    // Client management is the client layer's window; the form windows and
    // their dialogs are the form layer's, the forms they run the program's
    // catalog.
    options.MakeClientManagement = clients::MakeClientManagementWindow;
    // The transmission management window is the ACA layer's.
    options.MakeManifesting = [](const shell::ManifestingContext& context) {
        return aca::MakeManifestingWindow(context, app::AcaFilingCommands(context));
    };
    options.MakeFormWindows = forms::MakeProgramFormWindows;
    options.MakeFormWindowDialog = forms::MakeProgramFormWindowDialog;
#if defined(QY_HAVE_WEBENGINE)
    // The integrated browser's control; without it the FIRE sites open in
    // the default browser.
    options.Environment.MakeWebView = [] { return platform::browser::MakeWebEngineView(nullptr); };
#endif
    return shell::RunProgram(services, std::move(options));
}

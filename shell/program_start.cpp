// The program start (see program_start.h): single instance, splash, the
// long-lived forms in their order, the message loop, and the forms freed in
// the reverse order.
#include "shell/program_start.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_single_instance.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/qt_screen_probe.h"
#include "platform/widgets/window_placement.h"
#include "shell/about_window.h"
#include "shell/get_password_dialog.h"
#include "shell/master_lookup_dialog.h"
#include "shell/message_window.h"
#include "shell/okay_to_exit_window.h"
#include "shell/menu_images.h"
#include "shell/password_dialog.h"
#include "shell/password_window_dialogs.h"
#include "shell/stand_in_dialogs.h"
#include "shell/state_codes_window.h"
#include "shell/country_codes_window.h"
#include "shell/state_error_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "shell/ltc_option_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <stdexcept>
#include <string>

namespace shell {

ApplicationForms::ApplicationForms() = default;

ApplicationForms::~ApplicationForms() { FreeAll(); }

std::vector<std::string> ApplicationForms::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(entry.Name);
    return names;
}

void ApplicationForms::FreeAll() {
    while (!entries_.empty()) {
        if (observer_) observer_(entries_.back().Name);
        // Moved out first, so that a destructor that looks at the list no
        // longer finds the form being freed.
        Form form = std::move(entries_.back().Object);
        entries_.pop_back();
        std::visit([](auto& owned) { owned.reset(); }, form);
    }
}

namespace {

// The object name of the client management window among the forms.
constexpr std::string_view kClientManagementName = "qlLocateClient";

// The main window, which the forms after it are handed; made first of all
// forms, so a missing one is a mistake in the list of forms.
TqlMain& MadeMainWindow(const ApplicationForms& forms) {
    TqlMain* main = forms.Find<TqlMain>("qlMain");
    if (main == nullptr) throw std::logic_error("the main window is made before the forms that use it");
    return *main;
}

} // namespace

int RunProgram(const platform::ui::Services& services, ProgramStartOptions options) {
    // 2. One copy per machine and user: a later copy brings the first
    //    forward and ends. The caller has made the application by now, so
    //    its event loop serves the later copies' requests.
    if (platform::ui::AnotherInstanceRuns(kSingleInstanceName, options.InstanceFolder)) return 0;
    struct InstanceRelease {
        ~InstanceRelease() { platform::ui::ReleaseHeldInstanceLock(); }
    } instanceRelease;

    // The password window is made first, so that the dialogs handed to the
    // forms can show it to the data module; it takes its place in the list
    // of forms below.
    auto passwordWindow = std::make_unique<TfmGetPasswordDlg>(services.dialogs);
    TfmGetPasswordDlg* passwordWindowPointer = passwordWindow.get();
    std::unique_ptr<PasswordWindowDialogs> programDialogs;
    if (options.ProgramPasswordWindow)
        programDialogs = std::make_unique<PasswordWindowDialogs>(
            services.dialogs, [passwordWindowPointer]() -> TfmGetPasswordDlg& { return *passwordWindowPointer; });
    const platform::ui::Services formServices{
        .dialogs = programDialogs != nullptr ? *programDialogs : services.dialogs,
        .application = services.application,
        .help = services.help,
        .http = services.http,
        .launcher = services.launcher,
        .clock = services.clock,
        .screen = services.screen,
        .settings = services.settings,
        .installedPrograms = services.installedPrograms,
        .printer = services.printer,
    };

    QApplication::setWindowIcon(ProgramIcon());

    // 3-4. The splash: the about window in its splash role, painted before
    //      the slow work begins. A program without version data stops here.
    //      The window frees itself when it closes (Qt owns it until then).
    QPointer<TqlAbout> splash = new TqlAbout(formServices, nullptr);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 5. The forms, in their order. The run's values outlive them; the main
    //    window, made before the data module, reaches the module through
    //    the environment's functions, which find it among the forms (and no
    //    longer once it is freed).
    datamodel::ProgramValues program;
    ApplicationForms forms;
    std::string dataModuleName;
    const auto dataModule = [&forms, &dataModuleName]() -> datamodel::TQLDM* {
        return dataModuleName.empty() ? nullptr : forms.Find<datamodel::TQLDM>(dataModuleName);
    };
    std::unique_ptr<QObject> instanceWatcher;
    ShellEnvironment environment = options.Environment;
    // The form windows' layer: the context its factories are handed, and
    // the factory of the form windows, which the main window uses until the
    // forms are freed.
    const FormWindowsContext formWindowsContext{
        .Desktop = formServices,
        .Program = program,
        .MainWindow = [&forms] { return forms.Find<TqlMain>("qlMain"); },
        .DataModule = dataModule,
        .Forms = forms,
        .EditClient =
            [&forms, &program] {
                TqlMain* main = forms.Find<TqlMain>("qlMain");
                ClientManagementWindow* clients = forms.Find<ClientManagementWindow>(kClientManagementName);
                if (clients != nullptr && clients->EditClient(program.ActiveClientID)) return;
                if (main != nullptr) main->ShowClientManagement();
            },
    };
    std::unique_ptr<FormWindowFactory> formWindows;
    if (environment.FormWindows == nullptr && options.MakeFormWindows) {
        formWindows = options.MakeFormWindows(formWindowsContext);
        environment.FormWindows = formWindows.get();
    }
    environment.Splash = splash.data();
    if (!environment.DatabaseConnected)
        environment.DatabaseConnected = [dataModule] {
            datamodel::TQLDM* module = dataModule();
            return module != nullptr && module->ZEVIRezuZaduBase().GetConnected();
        };
    if (!environment.CountSessions)
        environment.CountSessions = [dataModule] {
            datamodel::TQLDM* module = dataModule();
            return module != nullptr ? module->CountSessions() : 0;
        };
    if (!environment.OtherSessions)
        environment.OtherSessions = [dataModule] {
            datamodel::TQLDM* module = dataModule();
            return module != nullptr ? module->OtherSessions() : std::vector<datamodel::SessionPresenceOwner>{};
        };
    if (!environment.DeleteSession)
        environment.DeleteSession = [dataModule] {
            if (datamodel::TQLDM* module = dataModule()) module->DeleteSession();
        };
    if (!environment.DisconnectDatabases)
        environment.DisconnectDatabases = [dataModule] {
            if (datamodel::TQLDM* module = dataModule()) module->DisconnectDatabases();
        };
    if (!environment.YearDatabase)
        environment.YearDatabase = [dataModule]() -> zod::TZODDatabase* {
            datamodel::TQLDM* module = dataModule();
            return module != nullptr ? &module->ZEVIRezuZaduBase() : nullptr;
        };
    if (!environment.DataModule) environment.DataModule = dataModule;
    if (!environment.OkayToExit)
        environment.OkayToExit = [&forms] { return forms.Find<TfmOkayToExit>("fmOkayToExit"); };
    if (!environment.StateCodesWindow)
        environment.StateCodesWindow = [&forms] { return forms.Find<TqlStateInformation>("qlStateInformation"); };
    if (!environment.MessageWindow)
        environment.MessageWindow = [&forms] { return forms.Find<TfmMsgWindow>("fmMsgWindow"); };
    if (!environment.ClientWindow)
        environment.ClientWindow = [&forms] { return forms.Find<ClientManagementWindow>(kClientManagementName); };
    if (!environment.ClientManagement)
        environment.ClientManagement = [&forms]() -> QWidget* {
            if (auto* window = forms.Find<ClientManagementWindow>(kClientManagementName)) return &window->Widget();
            return forms.Find<StandInDialog>(kClientManagementName);
        };
    if (!environment.ShowManifesting && options.MakeManifesting)
        environment.ShowManifesting = [&forms, &program, &formServices, dataModule,
                                       make = options.MakeManifesting] {
            datamodel::TQLDM* module = dataModule();
            TqlMain* main = forms.Find<TqlMain>("qlMain");
            if (module == nullptr || main == nullptr) return;
            const std::unique_ptr<QDialog> window = make(ManifestingContext{*module, program, *main, formServices});
            if (window != nullptr) window->exec();
        };
    for (const AutoCreatedForm& form : kAutoCreatedForms) {
        const std::string name = FormObjectName(form.ClassName);
        switch (form.Kind) {
        case AutoFormKind::MainWindow: {
            TqlMain& main = forms.Add(name, std::make_unique<TqlMain>(formServices, program, environment));
            // Its normal size, too, on the screen at any display scale.
            main.resize(main.sizeHint());
            platform::widgets::FitToScreen(main);
            main.setWindowState(Qt::WindowMaximized);
            main.show();
            if (platform::ui::SingleInstanceLock* lock = platform::ui::HeldInstanceLock())
                instanceWatcher = platform::ui::WatchSingleInstance(*lock, main);
            break;
        }
        case AutoFormKind::DataModule: {
            TqlMain& main = MadeMainWindow(forms);
            // The masters' lookup windows, over the main window.
            const MasterLookupHelp help{main.HelpFile(), main.InstallationHint(), program.InstalledProgram};
            datamodel::TQLDM& made = forms.Add(
                name, std::make_unique<datamodel::TQLDM>(datamodel::TQLDMCollaborators{
                          program, main, formServices.dialogs, formServices.application,
                          RecipientLookup(formServices, &main, help), EmployeeLookup(formServices, &main, help)}));
            dataModuleName = name;
            made.QLDMCreate();
            break;
        }
        case AutoFormKind::GetPasswordDialog:
            forms.Add(name, std::move(passwordWindow));
            break;
        case AutoFormKind::PasswordDialog:
            forms.Add(name, std::make_unique<TfmPasswordDlg>(MadeMainWindow(forms), formServices.dialogs));
            break;
        case AutoFormKind::StateError:
            forms.Add(name, std::make_unique<TfmStateError>());
            break;
        case AutoFormKind::OkayToExit:
            forms.Add(name, std::make_unique<TfmOkayToExit>(program, formServices.dialogs));
            break;
        case AutoFormKind::MessageWindow:
            forms.Add(name, std::make_unique<TfmMsgWindow>(formServices.screen));
            break;
        case AutoFormKind::StateCodes:
            forms.Add(name, std::make_unique<TqlStateInformation>(dataModule(), formServices));
            break;
        case AutoFormKind::CountryCodes:
            forms.Add(name, std::make_unique<TqlCountryCodes>(dataModule(), formServices));
            break;
        case AutoFormKind::PdfOptions: {
            TqlMain& main = MadeMainWindow(forms);
            forms.Add(name, std::make_unique<TfmPDFOptions>(
                                formServices.dialogs, formServices.help,
                                PdfOptionsHelp{main.HelpFile(), main.InstallationHint(), program.InstalledProgram}));
            break;
        }
        case AutoFormKind::LtcOption:
            forms.Add(name, std::make_unique<TfmLTCOption>(formServices.dialogs, formServices.screen));
            break;
        case AutoFormKind::ClientManagement: {
            if (!options.MakeClientManagement) {
                forms.Add(name, std::make_unique<StandInDialog>(form));
                break;
            }
            TqlMain& main = MadeMainWindow(forms);
            datamodel::TQLDM* module = dataModule();
            if (module == nullptr) throw std::logic_error("the data module is made before client management");
            const ClientManagementContext context{
                .DataModule = *module,
                .Program = program,
                .MainWindow = main,
                .Dialogs = formServices.dialogs,
                .Settings = formServices.settings,
                .Screen = formServices.screen,
                .FormWindowCount = [&main] { return static_cast<int>(main.FormWindowCount()); },
                .ShowFormsMenu = [&main] { main.ShowFormsPopup(); },
                .OpenFormCommand = [&main](int formIndex) { main.OpenFormWindow(formIndex); },
                .ShowHelp = [&main](int32_t topic) { main.ShowHelpContext(topic); },
                .ActiveFormIndex = [&main] { return main.ActiveFormIndex(); },
                .PlaySound = [&main](std::string_view path) { main.PlaySoundFile(path); },
                .PageRequests = main.ClientPages(),
                .OpenUrl = [&launcher = formServices.launcher](std::string_view url) { launcher.OpenUrl(url); },
                .ShowMessageWindow = [&main](std::string_view text) { main.ShowMessageWindow(text); },
                .Printer = &formServices.printer,
                .Desktop = &formServices,
                .OpenTransmitterInformation = [&main] { main.EditTransmitter({}); },
                .FindForm = [&forms](std::string_view objectName) { return forms.Find<QWidget>(objectName); },
                .FirstFormWindowCaption =
                    [&main] {
                        const QList<QMdiSubWindow*> windows = main.MdiArea().subWindowList();
                        return windows.isEmpty() ? std::string()
                                                 : platform::ui::FromQString(windows.constFirst()->windowTitle());
                    },
                .SetExplorerFolder = [&main](std::string_view folder) { main.SetExplorerFolder(folder); },
            };
            std::unique_ptr<ClientManagementWindow> made = options.MakeClientManagement(context);
            if (made == nullptr) throw std::logic_error("the client management factory made no window");
            forms.Add(name, std::move(made));
            break;
        }
        case AutoFormKind::FormWindowDialog: {
            std::unique_ptr<QWidget> made;
            if (options.MakeFormWindowDialog) made = options.MakeFormWindowDialog(form, formWindowsContext);
            if (made == nullptr) {
                forms.Add(name, std::make_unique<StandInDialog>(form));
                break;
            }
            made->setObjectName(platform::ui::ToQString(name));
            forms.Add(name, std::move(made));
            break;
        }
        case AutoFormKind::StandIn:
            forms.Add(name, std::make_unique<StandInDialog>(form));
            break;
        }
    }

    // 6. The splash goes.
    TqlMain* main = forms.Find<TqlMain>("qlMain");
    if (main != nullptr) main->SetSplashWindow(nullptr);
    if (splash != nullptr) {
        splash->hide();
        splash->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (main != nullptr) main->activateWindow();

    // 7. The message loop, until the main window closes.
    int exitCode = 0;
    if (options.RunLoop) {
        exitCode = options.RunLoop(forms);
    } else {
        QApplication::setQuitOnLastWindowClosed(true);
        exitCode = QApplication::exec();
    }

    // 8. The forms, the dialogs first and the main window last.
    instanceWatcher.reset();
    forms.FreeAll();
    formWindows.reset();
    return exitCode;
}

} // namespace shell

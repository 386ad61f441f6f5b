// The program start (see program_start.h): single instance, splash, the
// long-lived forms in their order, the message loop, and the forms freed in
// the reverse order.
#include "shell/program_start.h"

#include "datamodel/data_module.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/single_instance.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_single_instance.h"
#include "platform/widgets/qt_screen_probe.h"
#include "shell/about_window.h"
#include "shell/get_password_dialog.h"
#include "shell/master_lookup_dialog.h"
#include "shell/password_dialog.h"
#include "shell/password_window_dialogs.h"
#include "shell/stand_in_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>

namespace shell {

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
        std::shared_ptr<void> form = std::move(entries_.back().Object);
        entries_.pop_back();
        form.reset();
    }
}

int RunProgram(ProgramStartOptions options) {
    // 2. One copy per machine and user: a later copy brings the first
    //    forward and ends.
    if (platform::ui::AnotherInstanceRuns(kSingleInstanceName, options.InstanceFolder)) return 0;
    struct InstanceRelease {
        ~InstanceRelease() { platform::ui::ReleaseHeldInstanceLock(); }
    } instanceRelease;

    std::unique_ptr<platform::ui::QtApplication> qtApplication;
    if (options.Application == nullptr) {
        qtApplication = std::make_unique<platform::ui::QtApplication>();
        options.Application = qtApplication.get();
    }
    platform::ui::ScopedApplication useApplication(*options.Application);

    // The password window is made first, so that the dialog service can
    // show it to the data module; it takes its place in the list of forms
    // below.
    auto passwordWindow = std::make_unique<TfmGetPasswordDlg>();
    TfmGetPasswordDlg* passwordWindowPointer = passwordWindow.get();
    std::unique_ptr<platform::ui::QtDialogs> qtDialogs;
    std::unique_ptr<PasswordWindowDialogs> programDialogs;
    if (options.Dialogs == nullptr) {
        qtDialogs = std::make_unique<platform::ui::QtDialogs>();
        programDialogs = std::make_unique<PasswordWindowDialogs>(
            *qtDialogs, [passwordWindowPointer]() -> TfmGetPasswordDlg& { return *passwordWindowPointer; });
        options.Dialogs = programDialogs.get();
    }
    platform::ui::ScopedDialogs useDialogs(*options.Dialogs);

    platform::widgets::InstallQtScreenProbe();

    // 3-4. The splash: the about window in its splash role, painted before
    //      the slow work begins. A program without version data stops here.
    //      The window frees itself when it closes (Qt owns it until then).
    QPointer<TqlAbout> splash = new TqlAbout(nullptr);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    ApplicationTitle() = std::string(kStartupApplicationTitle);

    // 5. The forms, in their order.
    ApplicationForms forms;
    std::unique_ptr<QSocketNotifier> instanceWatcher;
    ShellEnvironment environment = options.Environment;
    environment.Splash = splash.data();
    for (const AutoCreatedForm& form : kAutoCreatedForms) {
        const std::string name = FormObjectName(form.ClassName);
        switch (form.Kind) {
        case AutoFormKind::MainWindow: {
            TqlMain& main = forms.Add(name, std::make_unique<TqlMain>(environment));
            main.setWindowState(Qt::WindowMaximized);
            main.show();
            if (platform::ui::SingleInstanceLock* lock = platform::ui::HeldInstanceLock())
                instanceWatcher = platform::ui::WatchSingleInstance(*lock, main);
            break;
        }
        case AutoFormKind::DataModule: {
            datamodel::TQLDM& dataModule = forms.Add(name, std::make_unique<datamodel::TQLDM>());
            // The masters' lookup windows, over the main window.
            if (TqlMain* main = forms.Find<TqlMain>("qlMain")) {
                const MasterLookupHelp help{main->HelpFile(), main->InstallationHint()};
                dataModule.SetRecipientLookup(RecipientLookup(main, help));
                dataModule.SetEmployeeLookup(EmployeeLookup(main, help));
            }
            dataModule.QLDMCreate();
            break;
        }
        case AutoFormKind::GetPasswordDialog:
            forms.Add(name, std::move(passwordWindow));
            break;
        case AutoFormKind::PasswordDialog:
            forms.Add(name, std::make_unique<TfmPasswordDlg>());
            break;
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
    return exitCode;
}

} // namespace shell

// TqlMain's exit path: the close request (confirmation, settings, the
// backup reminder) and the destroy handler (timer, private fonts, lists).
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/private_fonts.h"
#include "shell/client_management_window.h"
#include "shell/okay_to_exit_window.h"

#include <QWidget>

#include <exception>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;

} // namespace

bool TqlMain::FormCloseQuery() {
    // 1-2. Balloon away; the help viewer closed (it never raises).
    HideBalloon();
    services_.help.Quit(helpFile_);

    // 3. The exit confirmation; anything but Yes keeps the program running.
    if (program_.PrefOkayToExit) {
        TfmOkayToExit* confirm = environment_.OkayToExit ? environment_.OkayToExit() : nullptr;
        if (confirm == nullptr) {
            if (ownOkayToExit_ == nullptr) ownOkayToExit_ = std::make_unique<TfmOkayToExit>(program_, services_.dialogs);
            confirm = ownOkayToExit_.get();
        }
        if (confirm->AskToExit() != DialogResult::Yes) {
            show();
            return false;
        }
    }

    // 4. From here on the exit goes through.
    closing_ = true;
    SaveSettings("Windows");
    SaveSettings("Import");
    // What was typed on the filing sites is stored while the database is open.
    StoreIntegratedBrowserValues();

    // 5.
    if (!DatabaseConnected()) return true;

    // 6. Client management releases the active client (a release that
    //    fails leaves the backup unoffered) and closes for good.
    if (ClientManagementWindow* clients = environment_.ClientWindow ? environment_.ClientWindow() : nullptr) {
        try {
            clients->ReleaseClient();
        } catch (...) {
            program_.SkipBackupReminder = true;
        }
        clients->SetShuttingDown(true);
        clients->Widget().close();
    }

    // 7-8.
    StopMessageTimer();
    if (!program_.SkipBackupReminder && program_.PrefBackupReminder && CountSessions() == 1 && FormWindowCount() <= 1)
        OfferBackup();
    return true;
}

void TqlMain::OfferBackup() {
    auto& dialogs = services_.dialogs;
    dialogs.Beep(platform::ui::DialogBeep::Default);
    const DialogResult answer = dialogs.ShowMessageBox(platform::ui::MessageDialog(
        platform::ui::DialogType::Confirmation,
        "BACKUP REMINDER!\r\n\r\nDo you want to backup your " + std::string(kTaxYear) + " database?",
        DialogButtons::YesNo));
    if (answer != DialogResult::Yes) return;

    CloseDatabasesForBackup();
    ShowBackupWindow(true);
    // The backup window hid this window, and the closing of a hidden window
    // does not end the message loop: the program is ended here.
    services_.application.Terminate();
}

void TqlMain::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // 1. The PDF writer's settings back to their defaults (a store that
    //    cannot be written does not stop the end); the timer stops.
    try {
        ResetPdfWriterSettings();
    } catch (...) {
    }
    StopMessageTimer();
    SetBusyCursor(false);
    // 2. Private fonts, in the reverse order of registration.
    for (auto font = registeredFonts_.rbegin(); font != registeredFonts_.rend(); ++font)
        platform::widgets::RemovePrivateFont(*font);
    registeredFonts_.clear();
    // 3.
    enteredFormPasswords_.clear();
    pdfOutputLog_.clear();
    workList_.clear();
    // 4. The bulk import asked for: the file manager opens on the folder
    //    that holds its program once this program is gone (errors ignored).
    if (bulkImportRequested_) {
        try {
            services_.launcher.ExploreFolder(program_.ResourcesFolder);
        } catch (...) {
        }
    }
    // The browser's download folder, a calculator left open and mail
    // sessions have no counterpart on this platform.
}

} // namespace shell

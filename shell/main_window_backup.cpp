// TqlMain's side of the backup window: makes TqlBackup over the year
// database's folder, shows it modally and keeps the backup folder the user
// confirmed; the program is not ended by the last window closing while it
// shows. The exit reminder shows it with its Backup page only. Also the
// help topics and sounds that the windows of higher layers ask for.
#include "shell/main_window.h"

#include "datamodel/program_values.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/help_viewer.h"
#include "quillory/tax_year.h"
#include "shell/backup_window.h"
#include "shell/help_menu.h"

#include <QEventLoopLocker>

#include <memory>
#include <string>

namespace shell {
namespace {

constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";

} // namespace

void TqlMain::CloseDatabasesForBackup() {
    // The hourglass covers the closing of the databases; the backup window
    // shows its own while it works.
    SetBusyCursor(true);
    try {
        if (environment_.DeleteSession) environment_.DeleteSession();
        if (environment_.DisconnectDatabases) environment_.DisconnectDatabases();
    } catch (...) {
        SetBusyCursor(false);
        throw;
    }
    SetBusyCursor(false);
}

void TqlMain::ShowHelpContext(int32_t topic) {
    shell::CheckInstallation(services_.dialogs, program_.InstalledProgram, kHelpUnavailableCaption,
                             InstallationHint());
    services_.help.ShowContext(helpFile_, topic);
}

void TqlMain::PlaySoundFile(std::string_view path) { services_.launcher.PlaySound(path); }

void TqlMain::ShowBackupWindow(bool backupOnly) {
    const std::string backupFolder = program_.PrefBackupFolder;
    BackupWindowContext context{
        .Dialogs = services_.dialogs,
        .Clock = services_.clock,
        .Program = program_,
        .ShowHelp = [this](int32_t topic) { ShowHelpContext(topic); },
        .TargetWritable = {},
    };
    auto window = std::make_unique<TqlBackup>(std::move(context), this);
    // The description is the last four characters of the year alias.
    const std::string_view alias = quillory::kYearDatabaseAlias;
    window->SetDescription(alias.substr(alias.size() >= 4 ? alias.size() - 4 : 0));
    window->SetSourceFile(program_.CurrentDatabaseFile);
    if (backupOnly) window->ShowBackupOnly();
    // The backup window hides this window while it shows, and the message
    // boxes over it have no owner: without the lock, Qt takes the closing
    // of such a box for the last window closed and ends the program, and
    // closing the backup window on the way cancels a backup that runs.
    const QEventLoopLocker keepRunning;
    if (environment_.RunBackupWindow)
        environment_.RunBackupWindow(*window);
    else
        window->exec();
    window.reset();
    if (program_.PrefBackupFolder != backupFolder) SaveSettings("Import");
}

} // namespace shell

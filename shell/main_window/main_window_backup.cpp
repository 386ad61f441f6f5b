// TqlMain's side of the backup window: makes TqlBackup over the year
// database's folder, shows it modally and keeps the backup folder the user
// confirmed; the program is not ended by the last window closing while it
// shows. The exit reminder shows it with its Backup page only. Also the
// help topics and sounds that the windows of higher layers ask for.
#include "shell/main_window/main_window.h"

#include "datamodel/program_values.h"
#include "datamodel/session_presence.h"
#include "datamodel/system_routines.h"
#include "platform/base/machine_name.h"
#include "platform/files/file_errors.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/help_viewer.h"
#include "quillory/tax_year.h"
#include "shell/backup/backup_window.h"
#include "shell/help_menu.h"
#include "shell/installation_advice.h"
#include "shell/others_logged_in.h"

#include <QEventLoopLocker>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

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
    if (!shell::PrepareHelpFile(services_.dialogs, services_.help, helpFile_, program_.InstalledProgram,
                                kHelpUnavailableCaption, InstallationHint()))
        return;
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
        // The databases are closed while the window shows: the others are
        // found by their presence files beside the year database.
        .RequireDatabaseAlone =
            [this](std::string_view action) {
                if (program_.CurrentDatabaseFile.empty()) return;
                const std::vector<datamodel::SessionPresenceOwner> others =
                    datamodel::RunningSessionsBeside(program_.CurrentDatabaseFile, program_.SessionGuid);
                if (!others.empty()) shell::RaiseOthersLoggedIn(action, others);
            },
    };
    // The database is this window's for as long as it shows: a run that
    // starts meanwhile finds the claim and stays out. A claim another
    // window holds refuses this one.
    datamodel::TSessionPresence claim;
    try {
        if (!program_.CurrentDatabaseFile.empty())
            claim.Hold(program_.CurrentDatabaseFile, datamodel::kWholeDatabaseClaim,
                       {datamodel::GetLogonUserName(), platform::MachineName()});
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() == EACCES) {
            datamodel::SessionPresenceOwner claimant;
            datamodel::LookAtSessionPresence(program_.CurrentDatabaseFile, datamodel::kWholeDatabaseClaim, &claimant);
            shell::RaiseOthersLoggedIn("Backup or Restore", {claimant});
        }
        // A folder where the claim cannot be written: the checks at the
        // buttons and before each restored file still hold.
    }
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

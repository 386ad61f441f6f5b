// TqlMain's rename commands of the Module menu (and of the Electronic
// Reporting drop-down): a transmittal gets the name the agency assigned to
// it, the FIRE file name for RIRIDE and IRS8809, the wage file identifier
// for W2REPORT.TXT, the tracking number for a BULKTIN file, inside its own
// folder. User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "platform/base/format.h"
#include "platform/files/file_errors.h"
#include "platform/files/os_file_system.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {
namespace {

constexpr std::string_view kRenameTitleFormat = "Locate the %s transmittal to be renamed...";
constexpr std::string_view kRenameW2FilterFormat = "W2REPORT (%s compliant)|W2REPORT.TXT|All files (*.*)|*.*";
constexpr std::string_view kRenameFailedFormat = "Unable to rename %s";

// One kind of transmittal to rename.
struct RenameTransmittalKind {
    datamodel::TransmittalFolderKind Folder;
    std::string Title;
    std::string Filter;
    std::string_view Prompt;
    // The agency's names are upper case; a BULKTIN tracking number keeps
    // the case the user typed.
    bool UpperCase = true;
};

// Starts the message timer again however the command ends.
class RenameTimerBracket {
public:
    explicit RenameTimerBracket(TqlMain& window) : window_(window) { window_.StopMessageTimer(); }
    ~RenameTimerBracket() { window_.StartMessageTimer(); }
    RenameTimerBracket(const RenameTimerBracket&) = delete;
    RenameTimerBracket& operator=(const RenameTimerBracket&) = delete;

private:
    TqlMain& window_;
};

// Whether `name` would lead out of the file's folder.
bool RenameLeavesFolder(std::string_view name) {
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos;
}

// Whether anything (a file, a folder, a dangling link) has the path `path`.
bool RenamePathTaken(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return status.type() != std::filesystem::file_type::not_found;
}

// The rename steps shared by the three commands.
void RenameTransmittalFile(TqlMain& window, const platform::ui::Services& services, const datamodel::ProgramValues& program,
                       platform::FileSystem* files, const RenameTransmittalKind& kind) {
    platform::ui::Dialogs& dialogs = services.dialogs;
    RenameTimerBracket timer(window);
    // 1. The transmittal, in its folder (the program's own when the stored
    // one is gone).
    platform::ui::FileRequest request;
    request.Title = kind.Title;
    request.Filter = kind.Filter;
    request.Folder = datamodel::ReadTransmittalFolder(services.settings, program, kind.Folder);
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path oldPath(*chosen);
    const std::string oldName = oldPath.filename().string();
    // 2. The assigned name.
    const std::optional<std::string> typed =
        dialogs.AskText(platform::ui::TextRequest{"Rename " + oldName, std::string(kind.Prompt), oldName});
    if (!typed) return;
    const std::string answer = kind.UpperCase ? platform::AnsiUpperCase(platform::TrimView(*typed))
                                              : platform::TrimStr(*typed);
    if (answer.empty()) return;
    if (RenameLeavesFolder(answer))
        datamodel::ErrorAbort(dialogs, answer + " is not a valid file name (\"/\", \"\\\" and \"..\" are not allowed)");
    // 3. The same name does nothing; another file of the new name stays.
    const std::filesystem::path newPath = oldPath.parent_path() / answer;
    if (newPath == oldPath) return;
    if (RenamePathTaken(newPath)) datamodel::ErrorAbort(dialogs, newPath.string() + " already exists");
    // 4.
    // The rename itself refuses a name taken since the check above.
    platform::OsFileSystem systemFiles;
    bool taken = false;
    try {
        (files != nullptr ? *files : systemFiles).RenameNoReplace(oldPath.string(), newPath.string());
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() != EEXIST)
            datamodel::ErrorAbort(dialogs, platform::Format(kRenameFailedFormat, oldPath.string()));
        taken = true;
    } catch (const std::exception&) {
        datamodel::ErrorAbort(dialogs, platform::Format(kRenameFailedFormat, oldPath.string()));
    }
    if (taken) datamodel::ErrorAbort(dialogs, newPath.string() + " already exists");
    // 5.
    platform::ui::MessageBoxRequest success;
    success.Text = oldName + " renamed to " + answer;
    success.Caption = "Success";
    success.Buttons = platform::ui::DialogButtons::Ok;
    success.Icon = platform::ui::DialogIcon::Information;
    dialogs.ShowMessageBox(success);
}

} // namespace

void TqlMain::muMainModuleRenameRIRIDEClick() {
    RenameTransmittalFile(*this, services_, program_, environment_.Files,
                      {.Folder = datamodel::TransmittalFolderKind::Irs,
                       .Title = platform::Format(kRenameTitleFormat, "RIRIDE or IRS8809"),
                       .Filter = "RIRIDE or IRS8809|RIRIDE; IRS8809|All files (*.*)|*.*",
                       .Prompt = "Enter the FILE NAME assigned by IRS:"});
}

void TqlMain::muMainModuleRenameW2REPORTClick(bool corrections) {
    RenameTransmittalFile(*this, services_, program_, environment_.Files,
                      {.Folder = corrections ? datamodel::TransmittalFolderKind::SsaW2c
                                             : datamodel::TransmittalFolderKind::SsaW2,
                       .Title = platform::Format(kRenameTitleFormat, "W2REPORT.TXT"),
                       .Filter = platform::Format(kRenameW2FilterFormat, corrections ? "EFW2C" : "EFW2"),
                       .Prompt = "Enter the WAGE FILE IDENTIFIER (WFID):"});
}

void TqlMain::muMainModuleRenameBULKTINClick() {
    RenameTransmittalFile(*this, services_, program_, environment_.Files,
                      {.Folder = datamodel::TransmittalFolderKind::BulkTin,
                       .Title = platform::Format(kRenameTitleFormat, "BULKTIN"),
                       .Filter = "BULKTIN (Pub. 2108A compliant)|BULKTIN*.TXT|Text files (*.txt)|*.txt|All files "
                                 "(*.*)|*.*",
                       .Prompt = "Enter the TRACKING number:",
                       .UpperCase = false});
}

} // namespace shell

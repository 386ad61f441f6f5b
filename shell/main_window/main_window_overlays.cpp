// TqlMain's forms-overlay download: the Preferences menu's two overlay
// items run TfmDownloadOverlays and put the file it fetched in place of
// the forms-overlay database.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "platform/base/exception.h"
#include "platform/base/version_info.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/files/file.h"
#include "platform/files/os_file_system.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/download_overlays_window.h"
#include "shell/server_constants.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {
namespace {

constexpr std::string_view kOverlaysNotSuccessful = "Download was not successful";
constexpr std::string_view kOverlaysSavedPrefix = "X";

// The folder of `path` without its final "/", and the name after it.
std::string OverlaysFolderOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash));
}
std::string OverlaysNameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// `guid` without its braces.
std::string OverlaysBareGuid(std::string_view guid) {
    if (guid.starts_with('{')) guid.remove_prefix(1);
    if (guid.ends_with('}')) guid.remove_suffix(1);
    return std::string(guid);
}

// Removes `path` when it is there; errors ignored.
void OverlaysDeleteQuietly(platform::FileSystem& files, const std::string& path) {
    try {
        if (files.SizeOf(path) >= 0) files.Delete(path);
    } catch (const platform::Exception&) {
        // Left behind; the next download deletes it first.
    }
}

} // namespace

void TqlMain::muMainPreferencesDownloadOverlaysClick(bool restore) {
    // 1.
    if (FormWindowCount() > 0) {
        QMdiSubWindow* form = mdiArea_->currentSubWindow();
        if (form == nullptr) form = mdiArea_->subWindowList().constLast();
        datamodel::ErrorAbort(services_.dialogs,
                              "Please close Form \"" + platform::ui::FromQString(form->windowTitle()) +
                                  "\" and try again");
    }
    // 2.
    try {
        if (QWidget* clients = environment_.ClientManagement ? environment_.ClientManagement() : nullptr)
            clients->close();
    } catch (...) {
        // Closing the client list is no condition of the download.
    }

    // 3. The overlay database under the name it has on the disk (the
    // program's files were named on a case-blind system).
    const std::string year =
        restore ? std::string(quillory::kTaxYear) : std::to_string(quillory::kTaxYearNumber + 1);
    const std::optional<platform::VersionInfo> version = platform::ProgramVersionInfo();
    const std::string overlay = platform::ResolvePathIgnoringCase(datamodel::FormsOverlayFileName(program_.AppFolder));
    const std::string folder = OverlaysFolderOf(overlay);
    const std::string target = folder + "/" + OverlaysBareGuid(program_.SessionGuid);
    {
        // The folder is the program's; a missing one is made for the file.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }

    // 4. The destination pane explores its folder directly (the Module
    // menu's Explore would open it only once the request is made).
    int result = QDialog::Rejected;
    {
        auto window = std::make_unique<TfmDownloadOverlays>(
            services_, *this, [this](std::string_view explore) { services_.launcher.ExploreFolder(explore); },
            environment_.OverlayHost.empty() ? std::string(kOverlayHost) : environment_.OverlayHost, this);
        window->SetYearText(year);
        window->SetSourceFolder(version ? version->ProductVersion : std::string());
        window->SetDestination(target);
        lower();
        result = window->ShowModal();
        raise();
    }

    // 5.
    platform::OsFileSystem systemFiles;
    platform::FileSystem& files = environment_.Files != nullptr ? *environment_.Files : systemFiles;
    const int64_t size = files.SizeOf(target);
    if (size <= 0 || result != QDialog::Accepted) {
        if (size == 0) OverlaysDeleteQuietly(files, target);
        ShowClientManagementIfIdle();
        return;
    }
    const std::string saved = folder + "/" + std::string(kOverlaysSavedPrefix) + OverlaysNameOf(overlay);
    bool kept = false;
    try {
        OverlaysDeleteQuietly(files, saved);
        if (files.SizeOf(overlay) >= 0) {
            files.Rename(overlay, saved);
            kept = true;
        }
        files.Rename(target, overlay);
    } catch (const platform::Exception&) {
        // The old database goes back under its name, so that printing
        // keeps its images; the download is given up.
        if (kept) {
            try {
                files.Rename(saved, overlay);
            } catch (const platform::Exception&) {
                // It stays as the saved copy, which the next download
                // deletes before its renames.
            }
        }
        OverlaysDeleteQuietly(files, target);
        ShowClientManagementIfIdle();
        datamodel::ErrorAbort(services_.dialogs, kOverlaysNotSuccessful);
    }
    OverlaysDeleteQuietly(files, saved);
    ShowClientManagementIfIdle();
    if (files.SizeOf(overlay) >= 0) ShowTrayMessage(year + " Overlays", "Successfully downloaded");
}

} // namespace shell

// TqlMain's commands that hand a transmittal's folder to the upload pages:
// Module > Copy a Transmittal's Path (its refresh, shared with View/Delete
// Filers from a Transmittal, and its four "Path to" items), IRS FIRE System
// and its test site, and SSA Business Services Online. User-interface
// thread.
#include "shell/main_window/main_window.h"

#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/launcher/launcher.h"
#include "platform/text/ansi_case.h"
#include "shell/hint_text.h"
#include "shell/server_constants.h"

#include <QAction>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace shell {
namespace {

using datamodel::TransmittalFolderKind;

// `folder` with the folder separator at its end.
std::string TransmittalPathWithFinalSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

// Whether `folder` holds a file named `name`, in any case.
bool TransmittalPathFolderHolds(const std::string& folder, std::string_view name) {
    if (folder.empty()) return false;
    const std::string found = platform::FindPathIgnoringCase(folder + "/" + std::string(name));
    std::error_code error;
    return !found.empty() && std::filesystem::is_regular_file(found, error);
}

// Whether `folder` holds a file matching BULKTIN*.TXT (any case). A folder
// that cannot be read answers true: the item stays offered.
bool TransmittalPathFolderHoldsBulkTin(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return true;
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return true;
        const std::string name = platform::AnsiUpperCase(entries->path().filename().string());
        if (name.size() >= 11 && name.starts_with("BULKTIN") && name.ends_with(".TXT")) return true;
    }
    return !!error;
}

} // namespace

void TqlMain::CopyPathToClipboard(std::string_view path) {
    CopyToClipboard(path);
    ShowTrayMessage("Copied to Clipboard", path);
}

QAction& TqlMain::CopyPathAction(TransmittalFolderKind kind) const {
    switch (kind) {
    case TransmittalFolderKind::Irs: return *copyPathIrsAction_;
    case TransmittalFolderKind::SsaW2: return *copyPathW2Action_;
    case TransmittalFolderKind::SsaW2c: return *copyPathW2cAction_;
    case TransmittalFolderKind::BulkTin: return *copyPathBulkTinAction_;
    case TransmittalFolderKind::Air: break; // no copy-path command
    }
    return *copyPathIrsAction_;
}

void TqlMain::muMainModuleCopyPathClick() {
    constexpr TransmittalFolderKind kinds[] = {TransmittalFolderKind::Irs, TransmittalFolderKind::SsaW2,
                                               TransmittalFolderKind::SsaW2c, TransmittalFolderKind::BulkTin};
    for (const TransmittalFolderKind kind : kinds) SetHint(CopyPathAction(kind), {});
    for (const TransmittalFolderKind kind : kinds) {
        const std::string folder = datamodel::ReadTransmittalFolder(services_.settings, program_, kind);
        QAction& item = CopyPathAction(kind);
        SetHint(item, folder);
        switch (kind) {
        case TransmittalFolderKind::Irs: item.setEnabled(TransmittalPathFolderHolds(folder, "RIRIDE")); break;
        case TransmittalFolderKind::SsaW2:
        case TransmittalFolderKind::SsaW2c: item.setEnabled(TransmittalPathFolderHolds(folder, "W2REPORT.TXT")); break;
        case TransmittalFolderKind::BulkTin: item.setEnabled(TransmittalPathFolderHoldsBulkTin(folder)); break;
        case TransmittalFolderKind::Air: break;
        }
    }
}

void TqlMain::muMainModuleCopyPathIRSClick() { CopyPathToClipboard(Hint(*copyPathIrsAction_)); }

void TqlMain::muMainModuleCopyPathW2Click() { CopyPathToClipboard(Hint(*copyPathW2Action_)); }

void TqlMain::muMainModuleCopyPathW2CClick() { CopyPathToClipboard(Hint(*copyPathW2cAction_)); }

void TqlMain::muMainModuleCopyPathBulkTinClick() { CopyPathToClipboard(Hint(*copyPathBulkTinAction_)); }

void TqlMain::muMainModuleIRSFIREClick(bool test) {
    const std::string folder = TransmittalPathWithFinalSlash(
        datamodel::ReadTransmittalFolder(services_.settings, program_, TransmittalFolderKind::Irs));
    CopyToClipboard(folder);
    const std::string_view site = test ? kIrsFireTestSite : kIrsFireProductionSite;
    if (program_.PrefIntegratedBrowser) ShowIntegratedBrowser(folder, test, site);
    else services_.launcher.OpenUrl(site);
}

void TqlMain::muMainModuleSSABSOClick() {
    std::string folder = TransmittalPathWithFinalSlash(
        datamodel::ReadTransmittalFolder(services_.settings, program_, TransmittalFolderKind::SsaW2));
    // The program's own W-2 folder lies below the program folder, which the
    // upload page is better started in.
    constexpr std::string_view kOwnFolder = "SSA_W2/";
    if (const std::size_t at = folder.find(kOwnFolder); at != std::string::npos) folder.erase(at, kOwnFolder.size());
    CopyToClipboard(folder);
    services_.launcher.OpenUrl(kSsaBusinessServicesOnline);
}

} // namespace shell

// TqlMain's transmittal commands of the Module menu: View/Delete Filers
// from a Transmittal, its folder refresh and its "RIRIDE", "W2REPORT
// (W-2)" and "W2REPORT (W-2c)" items, which open the IRS FIRE file, the
// SSA wage file or the SSA corrections file in the writer's view mode so
// that the user sees its payers (employers) and removes those he chooses.
// User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "efile/efw2_writer.h"
#include "efile/efw2c_writer.h"
#include "efile/existing_filers_dialog.h"
#include "efile/fire_writer.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/form_windows.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_storage.h"

#include <QAction>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace shell {
namespace {

constexpr std::string_view kTransmittalIrsTitle = "Locate Transmittal RIRIDE";
constexpr std::string_view kTransmittalIrsFilter = "IRS Transmittal (\"RIRIDE\")|RIRIDE";

// The SSA wage file's open dialog and filter.
constexpr std::string_view kTransmittalW2Title = "Locate (W2) Transmittal W2REPORT.TXT";
constexpr std::string_view kTransmittalW2Filter = "W2 Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";
// The W-2c corrections file's open dialog and filter.
constexpr std::string_view kTransmittalW2cTitle = "Locate (W2C) Transmittal W2REPORT.TXT";
constexpr std::string_view kTransmittalW2cFilter = "W2C Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";

// While the writer shows the file: the tool panel collapsed and the
// message timer off, both restored and the writer's file closed however
// the run ends.
template <typename Writer>
class TransmittalViewBracket {
public:
    TransmittalViewBracket(TqlMain& window, Writer& writer) : window_(window), writer_(writer) {
        window_.CollapseToolPanel();
        window_.StopMessageTimer();
    }
    ~TransmittalViewBracket() {
        window_.StartMessageTimer();
        writer_.CloseFile();
        window_.RestoreToolPanel();
    }
    TransmittalViewBracket(const TransmittalViewBracket&) = delete;
    TransmittalViewBracket& operator=(const TransmittalViewBracket&) = delete;

private:
    TqlMain& window_;
    Writer& writer_;
};

// The existing-filers window of the form-window factory; without one there
// is nothing to show and the command ends.
efile::ExistingFilersDialogFactory TransmittalFilersDialogs(FormWindowFactory* factory) {
    if (factory == nullptr) return {};
    return [factory]() -> std::unique_ptr<efile::ExistingFilersDialog> {
        std::unique_ptr<efile::ExistingFilersDialog> dialog = factory->MakeExistingFilersDialog();
        if (dialog == nullptr) throw platform::EAbort();
        return dialog;
    };
}

// The transmittal the user picks in the open dialog `title` / `filter`,
// starting in `folder`; std::nullopt when he cancels. A file of another
// name than `fileName` (trimmed, any case) is refused with its name +
// `refusal`.
std::optional<std::filesystem::path> ChooseTransmittal(platform::ui::Dialogs& dialogs, std::string_view title,
                                                       std::string_view filter, const std::string& folder,
                                                       std::string_view fileName, std::string_view refusal) {
    platform::ui::FileRequest request;
    request.Title = std::string(title);
    request.Filter = std::string(filter);
    request.Folder = folder;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    std::filesystem::path path(*chosen);
    const std::string name = path.filename().string();
    if (platform::AnsiUpperCase(platform::TrimView(name)) != fileName)
        datamodel::ErrorAbort(dialogs, name + std::string(refusal));
    return path;
}

// The file `path` opened by `writer` in view mode: the writer lists its
// filers and removes the chosen ones until the user closes the list, which
// ends the command silently.
template <typename Writer>
void ViewTransmittal(TqlMain& window, Writer& writer, const std::filesystem::path& path) {
    writer.SetViewMode(true);
    TransmittalViewBracket<Writer> bracket(window, writer);
    writer.SetFileName(path.parent_path().string());
    // The file as chosen, where the system's names differ in case.
    writer.FileName = path.string();
    try {
        writer.Open();
    } catch (const platform::EAbort&) {
        // Close, or a message the writer has shown: the run ends here.
    }
}

} // namespace

void TqlMain::muMainModuleViewFilersClick() {
    // The folders of the "Path to" items, read again.
    muMainModuleCopyPathClick();
    viewIrsFolder_ = Hint(CopyPathAction(datamodel::TransmittalFolderKind::Irs));
    SetHint(*viewIrsAction_, viewIrsFolder_);
    viewW2Folder_ = Hint(CopyPathAction(datamodel::TransmittalFolderKind::SsaW2));
    if (viewW2Action_ != nullptr) SetHint(*viewW2Action_, viewW2Folder_);
}

void TqlMain::muMainModuleViewIRSClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // Read again: the drop-down of the Electronic Reporting button comes
    // here without the submenu's refresh.
    viewIrsFolder_ = datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::Irs);
    const std::optional<std::filesystem::path> path =
        ChooseTransmittal(dialogs, kTransmittalIrsTitle, kTransmittalIrsFilter, viewIrsFolder_, efile::kFireFileName,
                          " is not an \"RIRIDE\" transmittal");
    if (!path) return;
    efile::TMagBase writer(efile::MagServices{dialogs, *this, TransmittalFilersDialogs(environment_.FormWindows)});
    writer.EfileState.clear();
    ViewTransmittal(*this, writer, *path);
}

void TqlMain::muMainModuleViewW2Click() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    viewW2Folder_ =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::SsaW2);
    const std::optional<std::filesystem::path> path =
        ChooseTransmittal(dialogs, kTransmittalW2Title, kTransmittalW2Filter, viewW2Folder_, efile::kEfw2FileName,
                          " is not a \"W2REPORT.TXT\" transmittal");
    if (!path) return;
    efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs,
                                             .MakeExistingFilersDialog =
                                                 TransmittalFilersDialogs(environment_.FormWindows)});
    writer.EfileState.clear();
    ViewTransmittal(*this, writer, *path);
}

void TqlMain::muMainModuleViewW2CClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // The W-2c transmittal's folder is read as the command starts.
    const std::string folder =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::SsaW2c);
    const std::optional<std::filesystem::path> path =
        ChooseTransmittal(dialogs, kTransmittalW2cTitle, kTransmittalW2cFilter, folder, efile::kW2cFileName,
                          " is not a \"W2REPORT.TXT\" transmittal");
    if (!path) return;
    efile::TMagW2C writer(efile::MagServices{dialogs, *this, TransmittalFilersDialogs(environment_.FormWindows)});
    ViewTransmittal(*this, writer, *path);
}

} // namespace shell

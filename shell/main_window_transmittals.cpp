// TqlMain's transmittal commands of the Module menu: View/Delete Filers
// from a Transmittal, its folder refresh and its "RIRIDE" and "W2REPORT
// (W-2)" items, which open the IRS FIRE file or the SSA wage file in the
// writer's view mode so that the user sees its payers (employers) and
// removes those he chooses. User-interface thread.
#include "shell/main_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/efw2_writer.h"
#include "efile/existing_filers_dialog.h"
#include "efile/fire_writer.h"
#include "platform/base/exception.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "shell/form_windows.h"
#include "shell/hint_text.h"
#include "shell/preferences_storage.h"

#include <QAction>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace shell {
namespace {

// The registry section and value of the IRS transmittal's folder.
constexpr std::string_view kTransmittalEfileSection = "Efile\\RA2024";
constexpr std::string_view kTransmittalIrsFolderValue = "RIRIDEDIR";

constexpr std::string_view kTransmittalIrsTitle = "Locate Transmittal RIRIDE";
constexpr std::string_view kTransmittalIrsFilter = "IRS Transmittal (\"RIRIDE\")|RIRIDE";

// The SSA wage file's folder value, open dialog and filter.
constexpr std::string_view kTransmittalW2FolderValue = "W2REPORTDIR";
constexpr std::string_view kTransmittalW2Title = "Locate (W2) Transmittal W2REPORT.TXT";
constexpr std::string_view kTransmittalW2Filter = "W2 Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";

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

} // namespace

void TqlMain::muMainModuleViewFilersClick() {
    viewIrsFolder_.clear();
    SetHint(*viewIrsAction_, {});
    const platform::settings::RegIniFile ini(services_.settings, kPreferencesRootKey);
    viewIrsFolder_ = ini.ReadString(kTransmittalEfileSection, kTransmittalIrsFolderValue, program_.IrsFolder);
    SetHint(*viewIrsAction_, viewIrsFolder_);
    viewW2Folder_ = ini.ReadString(kTransmittalEfileSection, kTransmittalW2FolderValue, program_.SsaW2Folder);
    if (viewW2Action_ != nullptr) SetHint(*viewW2Action_, viewW2Folder_);
}

void TqlMain::muMainModuleViewIRSClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // 1. The file, in the folder the submenu read.
    platform::ui::FileRequest request;
    request.Title = std::string(kTransmittalIrsTitle);
    request.Filter = std::string(kTransmittalIrsFilter);
    request.Folder = viewIrsFolder_;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    // 2. Cancel ends; only the file RIRIDE is a transmittal of this kind.
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path path(*chosen);
    const std::string name = path.filename().string();
    if (platform::AnsiUpperCase(platform::TrimView(name)) != efile::kFireFileName)
        datamodel::ErrorAbort(dialogs, name + " is not an \"RIRIDE\" transmittal");
    // 3. The federal file in view mode: the writer lists its payers and
    //    removes the chosen ones until the user closes the list.
    efile::TMagBase writer(efile::MagServices{dialogs, *this, TransmittalFilersDialogs(environment_.FormWindows)});
    writer.EfileState.clear();
    writer.SetViewMode(true);
    TransmittalViewBracket<efile::TMagBase> bracket(*this, writer);
    writer.SetFileName(path.parent_path().string());
    // The file as chosen, where the system's names differ in case.
    writer.FileName = path.string();
    try {
        writer.Open();
    } catch (const platform::EAbort&) {
        // Close, or a message the writer has shown: the run ends here.
    }
}

void TqlMain::muMainModuleViewW2Click() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    platform::ui::FileRequest request;
    request.Title = std::string(kTransmittalW2Title);
    request.Filter = std::string(kTransmittalW2Filter);
    request.Folder = viewW2Folder_;
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path path(*chosen);
    const std::string name = path.filename().string();
    if (platform::AnsiUpperCase(platform::TrimView(name)) != efile::kEfw2FileName)
        datamodel::ErrorAbort(dialogs, name + " is not a \"W2REPORT.TXT\" transmittal");
    // The wage file in view mode: the writer lists its employers and removes
    // the chosen ones until the user closes the list.
    efile::TMagW2 writer(efile::Efw2Services{.Dialogs = dialogs,
                                             .MakeExistingFilersDialog =
                                                 TransmittalFilersDialogs(environment_.FormWindows)});
    writer.EfileState.clear();
    writer.SetViewMode(true);
    TransmittalViewBracket<efile::TMagW2> bracket(*this, writer);
    writer.SetFileName(path.parent_path().string());
    // The file as chosen, where the system's names differ in case.
    writer.FileName = path.string();
    try {
        writer.Open();
    } catch (const platform::EAbort&) {
        // Close, or a message the writer has shown: the run ends here.
    }
}

} // namespace shell

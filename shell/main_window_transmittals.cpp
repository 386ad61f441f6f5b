// TqlMain's transmittal commands of the Module menu: View/Delete Filers
// from a Transmittal, its folder refresh and its "RIRIDE" item, which opens
// the IRS FIRE file in the writer's view mode so that the user sees its
// payers and removes those he chooses. User-interface thread.
#include "shell/main_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/efw2c_writer.h"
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

// The W-2c corrections file's folder value, open dialog and name.
constexpr std::string_view kTransmittalW2cFolderValue = "W2CREPORTDIR";
constexpr std::string_view kTransmittalW2cTitle = "Locate (W2C) Transmittal W2REPORT.TXT";
constexpr std::string_view kTransmittalW2cFilter = "W2C Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT";

// While the writer shows the file: the tool panel collapsed and the
// message timer off, both restored and the writer's file closed however
// the run ends.
class TransmittalViewBracket {
public:
    TransmittalViewBracket(TqlMain& window, efile::TMagBase& writer) : window_(window), writer_(writer) {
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
    efile::TMagBase& writer_;
};

// The same for the W-2c corrections writer.
class TransmittalW2cViewBracket {
public:
    TransmittalW2cViewBracket(TqlMain& window, efile::TMagW2C& writer) : window_(window), writer_(writer) {
        window_.CollapseToolPanel();
        window_.StopMessageTimer();
    }
    ~TransmittalW2cViewBracket() {
        window_.StartMessageTimer();
        writer_.CloseFile();
        window_.RestoreToolPanel();
    }
    TransmittalW2cViewBracket(const TransmittalW2cViewBracket&) = delete;
    TransmittalW2cViewBracket& operator=(const TransmittalW2cViewBracket&) = delete;

private:
    TqlMain& window_;
    efile::TMagW2C& writer_;
};

} // namespace

void TqlMain::muMainModuleViewFilersClick() {
    viewIrsFolder_.clear();
    SetHint(*viewIrsAction_, {});
    const platform::settings::RegIniFile ini(services_.settings, kPreferencesRootKey);
    viewIrsFolder_ = ini.ReadString(kTransmittalEfileSection, kTransmittalIrsFolderValue, program_.IrsFolder);
    SetHint(*viewIrsAction_, viewIrsFolder_);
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
    FormWindowFactory* factory = environment_.FormWindows;
    efile::ExistingFilersDialogFactory makeDialog;
    if (factory != nullptr) {
        makeDialog = [factory]() -> std::unique_ptr<efile::ExistingFilersDialog> {
            std::unique_ptr<efile::ExistingFilersDialog> dialog = factory->MakeExistingFilersDialog();
            // Without the window there is nothing to show.
            if (dialog == nullptr) throw platform::EAbort();
            return dialog;
        };
    }
    efile::TMagBase writer(efile::MagServices{dialogs, *this, std::move(makeDialog)});
    writer.EfileState.clear();
    writer.SetViewMode(true);
    TransmittalViewBracket bracket(*this, writer);
    writer.SetFileName(path.parent_path().string());
    // The file as chosen, where the system's names differ in case.
    writer.FileName = path.string();
    try {
        writer.Open();
    } catch (const platform::EAbort&) {
        // Close, or a message the writer has shown: the run ends here.
    }
}

void TqlMain::muMainModuleViewW2CClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // 1. The file, in the W-2c transmittal's folder.
    const platform::settings::RegIniFile ini(services_.settings, kPreferencesRootKey);
    platform::ui::FileRequest request;
    request.Title = std::string(kTransmittalW2cTitle);
    request.Filter = std::string(kTransmittalW2cFilter);
    request.Folder = ini.ReadString(kTransmittalEfileSection, kTransmittalW2cFolderValue, program_.SsaW2cFolder);
    const std::optional<std::string> chosen = dialogs.AskOpenFile(request);
    // 2. Cancel ends; only a file named W2REPORT.TXT is a transmittal.
    if (!chosen || chosen->empty()) return;
    const std::filesystem::path path(*chosen);
    const std::string name = path.filename().string();
    if (platform::AnsiUpperCase(platform::TrimView(name)) != efile::kW2cFileName)
        datamodel::ErrorAbort(dialogs, name + " is not a \"W2REPORT.TXT\" transmittal");
    // 3. The corrections writer in view mode lists the file's employers and
    //    removes the chosen ones until the user closes the list.
    FormWindowFactory* factory = environment_.FormWindows;
    efile::ExistingFilersDialogFactory makeDialog;
    if (factory != nullptr) makeDialog = [factory] { return factory->MakeExistingFilersDialog(); };
    efile::TMagW2C writer(efile::MagServices{dialogs, *this, std::move(makeDialog)});
    writer.SetViewMode(true);
    TransmittalW2cViewBracket bracket(*this, writer);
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

// The client management window's "Client/State Distribution" (see
// client_state_distribution_command.h).
#include "clients/client_state_distribution_command.h"

#include "clients/client_export_file.h"
#include "clients/client_state_distribution.h"
#include "clients/client_state_distribution_dialog.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "platform/files/file_errors.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_file_dialogs.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <numeric>
#include <optional>

namespace clients {
namespace state_distribution_command {
namespace {

// Takes the user from a form choice to a saved table of returns per client and state.
// RunClientStateDistribution first refuses while a form window is open and stops when no offered
// form has return tables. ChooseCountAndSave then asks for form and year, collects the states,
// asks for the file, and only after that counts and writes. A DistributionRunState object spans
// that function, so early returns and exceptions alike restore window, tray message and cursor
// before the closing message appears.
void InformDistribution(platform::ui::Dialogs& dialogs, std::string text) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::string(kDistributionCaption);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Information;
    dialogs.ShowMessageBox(request);
}

// Puts the window, the cursor and the tray message back when it goes.
class DistributionRunState {
public:
    DistributionRunState(datamodel::MainWindowServices& mainWindow, QWidget* window)
        : mainWindow_(mainWindow), window_(window) {}
    // Runs on normal return and on unwinding alike. Showing the window again after ShowWindow has
    // no effect on a visible widget; tray and cursor are touched only if this object changed them.
    ~DistributionRunState() {
        if (window_ != nullptr) window_->show();
        if (trayShown_) mainWindow_.ShowTrayMessage({}, {});
        if (busy_) mainWindow_.SetBusyCursor(false);
    }
    DistributionRunState(const DistributionRunState&) = delete;
    DistributionRunState& operator=(const DistributionRunState&) = delete;

    void HideWindow() {
        if (window_ != nullptr) window_->hide();
    }
    void ShowWindow() {
        if (window_ != nullptr) window_->show();
    }
    void Busy() {
        busy_ = true;
        mainWindow_.SetBusyCursor(true);
    }
    void Tray(std::string_view title, std::string_view text) {
        trayShown_ = true;
        mainWindow_.ShowTrayMessage(title, text);
    }

private:
    datamodel::MainWindowServices& mainWindow_;
    QWidget* window_;
    bool busy_ = false;
    bool trayShown_ = false;
};

// The extension of the chosen file type: ".txt" for the text file,
// ".csv" for any other.
std::string_view DistributionExtension(int32_t filterIndex) { return filterIndex == 2 ? "txt" : "csv"; }

// Steps 4 to 12: the form chosen, the states collected, the file chosen,
// counted and saved; answers the file's name, or nothing when the user
// stopped or there was nothing to save. The window, the cursor and the
// tray message are back when it returns.
std::optional<std::string> ChooseCountAndSave(const StateDistributionServices& services, QWidget* window,
                                              const std::array<int32_t, kDistributionForms.size()>& counts) {
    // Declared before the dialog, so it is destroyed after it: the dialog is gone by the time the
    // window comes back.
    DistributionRunState state(services.MainWindow, window);
    // The parent is the window's own parent, so the dialog does not hang on the window that is
    // about to be hidden.
    TfmClientStateDistribution dialog(window != nullptr ? window->parentWidget() : nullptr);
    std::array<bool, kDistributionForms.size()> enabled{};
    // A form without return tables is still listed but cannot be picked: counts starting 0, 3
    // disable the first form and enable the second.
    for (size_t i = 0; i < counts.size(); ++i) enabled[i] = counts[i] > 0;
    dialog.SetForms(kDistributionForms, enabled);
    state.HideWindow();
    const bool ok = services.ShowDialog ? services.ShowDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok || dialog.ChosenForm().empty()) return std::nullopt;
    const std::string form = dialog.ChosenForm();
    const std::string yearFilter = dialog.YearFilter();
    state.ShowWindow();
    state.Busy();
    if (services.ProcessEvents) services.ProcessEvents();

    // 5-6.
    std::vector<std::string> states = DistributionStates(services.DataModule, form, yearFilter);
    // Having tables does not guarantee states: the returns may all be void, name no state or
    // belong to clients of another year.
    if (states.empty()) {
        InformDistribution(services.Dialogs, std::string(kDistributionNoStates));
        return std::nullopt;
    }

    // 7.
    const std::string defaultName = DistributionFileName(yearFilter, form);
    platform::ui::FileRequest request;
    request.Title = std::string(kDistributionSaveTitle);
    request.Folder = services.Program.ExportFolder;
    request.FileName = defaultName;
    request.Filter = std::string(kDistributionSaveFilter);
    // Index 1 is the csv entry of kDistributionSaveFilter and index 2 the txt entry.
    // DistributionExtension relies on that order, so the two must change together.
    request.FilterIndex = 1;
    request.OverwritePrompt = true;
    const std::optional<platform::ui::SavedFileChoice> chosen = services.Dialogs.AskSaveFileAndFilter(request);
    if (!chosen) return std::nullopt;

    // 8-10.
    state.Tray(kDistributionTrayTitle, defaultName);
    // Counting finishes before the file is opened, so an engine error leaves here with nothing
    // written. The states are moved because they are not used again.
    const std::vector<std::string> lines =
        StateDistributionLines(CountStateDistribution(services.DataModule, form, yearFilter, std::move(states)));

    // 11-12.
    const std::string fileName = platform::ui::WithDefaultExtension(
        chosen->Path, DistributionExtension(chosen->FilterIndex));
    try {
        ExportFileWriter file(fileName);
        for (const std::string& line : lines) file.WriteLine(line);
        // Reached only after the last line was written; a failure in the loop skips it, and the
        // target is then not replaced.
        file.Commit();
    } catch (const platform::EInOutError&) {
        // Shows the text and raises EAbort, so the lines below run only after a successful save.
        datamodel::ErrorAbort(services.Dialogs, kDistributionWriteFailed);
    }
    if (services.SetExplorerFolder)
        services.SetExplorerFolder(std::filesystem::path(fileName).parent_path().string());
    return fileName;
}

} // namespace
} // namespace state_distribution_command

// With "2024" and "1099-R" the name is "2024 1099-R State Distribution"; with an empty year the
// leading space is trimmed, leaving "1099-R State Distribution".
std::string DistributionFileName(std::string_view yearFilter, std::string_view form) {
    return platform::TrimStr(std::string(yearFilter) + " " + std::string(form) + std::string(kDistributionFileSuffix));
}

void RunClientStateDistribution(const StateDistributionServices& services, QWidget* window) {
    namespace command = state_distribution_command;
    // 1.
    if (services.FormWindowCount && services.FormWindowCount() > 0) {
        const std::string caption = services.FirstFormWindowCaption ? services.FirstFormWindowCaption() : std::string();
        datamodel::ErrorAbort(services.Dialogs, "Please close Form \"" + caption + "\" and try again");
    }
    // 2-3.
    zod::TZODStringList listed;
    services.DataModule.ZEVIRezuZaduBase().GetTablesList(listed);
    const std::vector<std::string> tables(listed.begin(), listed.end());
    const std::array<int32_t, kDistributionForms.size()> counts = CountDistributionTables(tables);
    // With a total of 0 the dialog would offer nothing but disabled forms, so the message takes
    // its place.
    if (std::accumulate(counts.begin(), counts.end(), 0) == 0) {
        command::InformDistribution(services.Dialogs, std::string(kDistributionNoStates));
        return;
    }

    // 4-12.
    const std::optional<std::string> saved = command::ChooseCountAndSave(services, window, counts);
    // 13.
    if (saved) command::InformDistribution(services.Dialogs, std::string(kDistributionSaved) + *saved);
}

} // namespace clients

// The "Client/State Distribution" action of the client management window:
// refused while a form window is open; offers the forms that have return
// tables in TfmClientStateDistribution, counts the chosen form's returns
// per client and state (client_state_distribution.h) and saves the lines
// as comma text where the user chooses. The file is written beside its
// target and takes its place only once complete, so a failed or cancelled
// run leaves an existing file as it was.
//
// User-interface thread only; the services must outlive the call.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

class TfmClientStateDistribution;

inline constexpr std::string_view kDistributionCaption = "Client/State Distribution";
inline constexpr std::string_view kDistributionNoStates = "There are no states to report!";
inline constexpr std::string_view kDistributionSaveTitle = "Save Output As";
inline constexpr std::string_view kDistributionSaveFilter =
    "Comma separated text (*.csv)|*.csv|Text file (*.txt)|*.txt";
inline constexpr std::string_view kDistributionFileSuffix = " State Distribution";
inline constexpr std::string_view kDistributionTrayTitle = "Preparing...";
inline constexpr std::string_view kDistributionSaved = "Has been saved to \r\n\r\n";
inline constexpr std::string_view kDistributionWriteFailed = "Unable to write record. Disk may be full";

// What the action works with, all borrowed.
struct StateDistributionServices {
    // The current-year database.
    datamodel::TQLDM& DataModule;
    // ExportFolder.
    datamodel::ProgramValues& Program;
    // The cursor and the tray message.
    datamodel::MainWindowServices& MainWindow;
    // Every prompt.
    platform::ui::Dialogs& Dialogs;
    // The number of open form windows; may be empty (none).
    std::function<int()> FormWindowCount = {};
    // The caption of the first open form window.
    std::function<std::string()> FirstFormWindowCaption = {};
    // Lets pending events run; may be empty.
    std::function<void()> ProcessEvents = {};
    // Makes a folder the main window's next Explore folder; may be empty.
    std::function<void(std::string_view folder)> SetExplorerFolder = {};
    // Shows the dialog modally and answers whether OK closed it; empty:
    // its own exec.
    std::function<bool(TfmClientStateDistribution& dialog)> ShowDialog = {};
};

// The action. `window` (the client management window; may be null) hides
// while the dialog shows. Raises platform::EAbort after a refusal has been
// shown; the engine's errors pass on (nothing is saved then).
void RunClientStateDistribution(const StateDistributionServices& services, QWidget* window);

// The default file name: the year filter, " ", the form, " State
// Distribution", trimmed.
std::string DistributionFileName(std::string_view yearFilter, std::string_view form);

} // namespace clients

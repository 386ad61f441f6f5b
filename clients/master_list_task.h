// The "Recipient Master" and "Employee Master" tasks of the client
// management window: the shared list is brought up to date
// (master_list_rebuild.h), the options dialog asks for the layout, the
// order and the truncation of taxpayer ids, and the report
// (TrptRecipientMaster or TrptEmployeeMaster) is previewed in that order.
// An empty list shows the tray message "No recipients to report" (or "No
// employees to report") and clears the current flag. The main window's
// cursor shows the hourglass while the list is rebuilt; the tray message is
// hidden first.
//
// Qt's user-interface thread only.
#pragma once

#include "clients/master_list_rebuild.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace datamodel {
class MainWindowServices;
class TQLDM;
} // namespace datamodel

namespace report {
class ReportPrinter;
} // namespace report

namespace clients {

class TfmRecipientMasterOptions;
struct ReportPreviewServices;

// What the options dialog gave.
struct MasterListChoice {
    std::string IndexName;
    int Layout = 1;
    bool TruncateTINs = false;
};

// Shows the options for a master kind ("R" or "E"); std::nullopt when the
// dialog was not closed with OK.
using MasterListAsk = std::function<std::optional<MasterListChoice>(std::string_view kind)>;
// Selects the report printer of the print method; raises to stop.
using MasterListPrinterChoice = std::function<void()>;
// Shows a generated report and returns once its window has closed.
using MasterListPreviewRun = std::function<void(report::ReportPrinter& printer)>;

// The tray message title and text of an empty list.
std::string_view MasterListTitle(MasterKind kind);
std::string_view NoMasterRowsText(MasterKind kind);

// Prepares `dialog` with SetMaster(`kind`), shows it modally and reads its
// choice.
std::optional<MasterListChoice> AskMasterListOptions(TfmRecipientMasterOptions& dialog, std::string_view kind);

// The task: does nothing (answering false) while a master report of this
// kind runs already; rebuilds the list, stops on an empty one, selects the
// printer, asks for the options (anything but OK stops), gives the table
// the chosen index and hands the report's printer to `runPreview`. Answers
// whether a report was previewed. Errors pass on after the cursor, the
// table's index and any open transaction were put back.
bool RunMasterList(datamodel::TQLDM& dataModule, datamodel::MainWindowServices& mainWindow, MasterKind kind,
                   const MasterListAsk& ask, const MasterListPrinterChoice& selectPrinter,
                   const MasterListPreviewRun& runPreview);

// The task as the window runs it: the report printer of the print method,
// `dialog` for the options, the preview window (modal) over `window`'s
// parent.
bool RunMasterList(datamodel::TQLDM& dataModule, MasterKind kind, TfmRecipientMasterOptions& dialog,
                   const ReportPreviewServices& preview, QWidget* window);

} // namespace clients

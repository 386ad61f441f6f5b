// File > Export of a form window: sets up the export options dialog
// (clients/export_options_dialog.h) with the window's fields and the lists
// of the last export of the form, and writes the file when the user
// presses Begin (return_export_file.h), with the progress window showing
// "Exporting...".
//
// Default lists: the form's own lists when it names them (exportSelected,
// and exportAvailable in the data set's field order); else the export
// columns of the form (its import columns, by column number) are
// selected, and when the form names none, the recipient's TIN, names and
// address and the form's amounts are; every other field of the window's
// data set is available, in field order.
//
// Qt's user-interface thread only; the services must outlive the call.
#pragma once

#include "formkit/files/return_export_file.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace clients {
class TfmExportOptions;
class TRollForwardAvi;
} // namespace clients

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct FormDescription;

// What the export of one form window works with, all borrowed.
struct ReturnExportServices {
    platform::ui::Dialogs& Dialogs;
    datamodel::MainWindowServices& MainWindow;
    datamodel::ProgramValues& Program;
    // The stored field lists ("Export\RA2024\" + form name).
    platform::settings::SettingsStore& Settings;
    // The window's data set of returns.
    platform::TDataSet& Returns;
    const FormDescription& Form;
    // The form's name ("1099-NEC"), the window's caption, the active client.
    std::string FormName;
    std::string Caption;
    std::string ClientId;
    // The window: the dialog's parent and icon; may be null.
    QWidget* Parent = nullptr;
    std::function<void(int32_t helpContext)> ShowHelp = {};
    // Called with the dialog before it is shown (tests answer it here);
    // empty: shown modally.
    std::function<void(clients::TfmExportOptions&)> Show = {};
};

// The default lists of the dialog for `returns` and `form` (see the top of
// the file).
struct ReturnExportLists {
    std::vector<std::string> Selected;
    std::vector<std::string> Available;
};
ReturnExportLists ReturnExportDefaultLists(const platform::TDataSet& returns, const FormDescription& form);

// The return columns of the form's print-and-mail lines: its own list
// (printAndMailColumns) where the data set has them, else the export's
// first selection.
std::vector<std::string> PrintAndMailColumnsOf(const platform::TDataSet& returns, const FormDescription& form);

// The name the Save dialog proposes: "RA2024 " + client id + " " + form name.
std::string ReturnExportFileName(std::string_view clientId, std::string_view formName);

// File > Export: the dialog, and the export when Begin is pressed. Does
// nothing unless the data set is open. Raises what the export raises
// (platform::EAbort after an error box the user has seen).
void ExportRecords(const ReturnExportServices& services);

// The Begin handler: stores the dialog's lists, then writes `fileName`
// with the progress window. Does nothing unless the data set is open. A
// run the user cancels in the progress window leaves the file as it was
// and raises the silent platform::EAbort.
void ExportRecordsProc(const ReturnExportServices& services, clients::TfmExportOptions& dialog,
                       const std::string& fileName, bool includeHeader, const std::vector<std::string>& fields);

} // namespace formkit

// FormDialogs: the program's long-lived dialogs that a form window opens,
// each handed in typed (the e-file options, the reconciliation windows of
// the state wage files, the control report choices, the record filter, the
// B-notice information, the filers of a TIN, the import option prompts, the
// name-parsing dialog and the progress window of long jobs), and the forms'
// own dialogs found by object name (a family's dialogs under forms/, which
// the shared window never names). The program start fills them from its
// forms; tests hand in the ones they drive. An accessor left empty, or
// answering nullptr, means the program has no such dialog: a command that
// needs it raises std::logic_error through RequiredDialog, and the few that
// make a dialog of their own instead say so at their call through
// OptionalDialog.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class QWidget;

namespace clients {
class TfmLocateFilers;
class TRollForwardAvi;
} // namespace clients
namespace efile {
class IdahoReconciliation;
class MarylandReconciliation;
class WestVirginiaReconciliation;
} // namespace efile

namespace formkit {

class TfmASCImportDialog;
class TfmBNotice;
class TfmControlReportDlg;
class TfmFilterDialog;
class TfmParse;
class TfmRIRIDE;
class TfmSelectDrive;
class TfmTwoPass;
class SsaEfileOptionsDialog;

// The object names under which the program start keeps the state
// reconciliation windows.
inline constexpr std::string_view kWestVirginiaWindowName = "WVW2";
inline constexpr std::string_view kMarylandWindowName = "mw508";
inline constexpr std::string_view kIdahoWindowName = "IDW2";

struct FormDialogs {
    // The e-file options of the IRS file, of the SSA wage file (EFW2) and
    // of its corrections file (EFW2C).
    std::function<TfmSelectDrive*()> SelectDrive = {};
    std::function<SsaEfileOptionsDialog*()> Efw2Options = {};
    std::function<SsaEfileOptionsDialog*()> Efw2cOptions = {};
    // The state reconciliation windows the state wage files ask at each
    // employer.
    std::function<efile::WestVirginiaReconciliation*()> WestVirginia = {};
    std::function<efile::MarylandReconciliation*()> Maryland = {};
    std::function<efile::IdahoReconciliation*()> Idaho = {};
    // The choices of the control report and the registers.
    std::function<TfmControlReportDlg*()> ControlReport = {};
    // The record filter of Tools > Filter.
    std::function<TfmFilterDialog*()> Filter = {};
    // The B-notice information of the W-9 and B-notice letters.
    std::function<TfmBNotice*()> BNotice = {};
    // The list of the filers of a TIN.
    std::function<clients::TfmLocateFilers*()> LocateFilers = {};
    // The import option prompts: the two-pass question, the RIRIDE and the
    // SSA wage (EFW2) files, the text files.
    std::function<TfmTwoPass*()> TwoPass = {};
    std::function<TfmRIRIDE*()> Riride = {};
    std::function<TfmRIRIDE*()> Efw2Import = {};
    std::function<TfmASCImportDialog*()> TextImport = {};
    // The name-parsing dialog of the text imports.
    std::function<TfmParse*()> NameParse = {};
    // The progress window of the roll forward and the imports.
    std::function<clients::TRollForwardAvi*()> Progress = {};
    // Any of the program's long-lived dialogs by object name: the forms'
    // own dialogs (FormDialog below); nullptr for none.
    std::function<QWidget*(std::string_view objectName)> Find = {};
};

// The dialog `get` answers; raises std::logic_error "the program has no
// <what>" when none was handed in.
template <class Dialog>
Dialog& RequiredDialog(const std::function<Dialog*()>& get, std::string_view what) {
    Dialog* dialog = get ? get() : nullptr;
    if (dialog == nullptr) throw std::logic_error("the program has no " + std::string(what));
    return *dialog;
}

// The dialog `get` answers, or nullptr when none was handed in: for the
// callers that do without it (they make their own, or skip its step).
template <class Dialog>
Dialog* OptionalDialog(const std::function<Dialog*()>& get) {
    return get ? get() : nullptr;
}

// The form's own dialog kept under `objectName` among `dialogs`, when it is
// a Dialog; raises std::logic_error "the program has no <what>" otherwise.
template <class Dialog>
Dialog& FormDialog(const FormDialogs& dialogs, std::string_view objectName, std::string_view what) {
    Dialog* dialog = dialogs.Find ? dynamic_cast<Dialog*>(dialogs.Find(objectName)) : nullptr;
    if (dialog == nullptr) throw std::logic_error("the program has no " + std::string(what));
    return *dialog;
}

// The dialogs among forms kept by object name (the program's forms), each
// answered by `find` under its object name and typed; a form of another
// type answers none. `find` must outlive the answer's use.
FormDialogs FormDialogsByName(std::function<QWidget*(std::string_view objectName)> find);

} // namespace formkit

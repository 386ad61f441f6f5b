// FormDialogs: the program's long-lived dialogs that a form window opens,
// each handed in typed (the e-file options, the reconciliation windows of
// the W-2 files, the control report choices, the record filter, the
// B-notice information, the filers of a TIN, the import option prompts, the
// name-parsing dialog and the progress window of long jobs). The program
// start fills them from its forms; tests hand in the ones they drive. An
// accessor left empty, or answering nullptr, means the program has no such
// dialog: a command that needs it raises std::logic_error through
// RequiredDialog, and the few that make a dialog of their own instead say
// so at their call through OptionalDialog.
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

namespace formkit {

class TfmASCImportDialog;
class TfmBNotice;
class TfmControlReportDlg;
class TfmFilterDialog;
class TfmParse;
class TfmReceiptID;
class TfmRIRIDE;
class TfmSelectDrive;
class TfmSelectDriveW2;
class TfmSelectDriveW2c;
class TfmTwoPass;
class TfmW2REPORT;
class TIDW2;
class Tmw508;
class TWVW2;
class TfmXMLOptionsDlg;

struct FormDialogs {
    // The e-file options of the IRS file, of the W-2 and of the W-2c file.
    std::function<TfmSelectDrive*()> SelectDrive = {};
    std::function<TfmSelectDriveW2*()> SelectDriveW2 = {};
    std::function<TfmSelectDriveW2c*()> SelectDriveW2c = {};
    // The output options of the ACA AIR file and the receipt ID of the
    // transmission an ACA correction refers to.
    std::function<TfmXMLOptionsDlg*()> XmlOptions = {};
    std::function<TfmReceiptID*()> ReceiptId = {};
    // The state reconciliation windows the W-2 files ask at each employer.
    std::function<TWVW2*()> WestVirginia = {};
    std::function<Tmw508*()> Maryland = {};
    std::function<TIDW2*()> Idaho = {};
    // The choices of the control report and the registers.
    std::function<TfmControlReportDlg*()> ControlReport = {};
    // The record filter of Tools > Filter.
    std::function<TfmFilterDialog*()> Filter = {};
    // The B-notice information of the W-9 and B-notice letters.
    std::function<TfmBNotice*()> BNotice = {};
    // The list of the filers of a TIN.
    std::function<clients::TfmLocateFilers*()> LocateFilers = {};
    // The import option prompts: the two-pass question, the RIRIDE and W-2
    // report files, the text files.
    std::function<TfmTwoPass*()> TwoPass = {};
    std::function<TfmRIRIDE*()> Riride = {};
    std::function<TfmW2REPORT*()> W2Report = {};
    std::function<TfmASCImportDialog*()> TextImport = {};
    // The name-parsing dialog of the text imports.
    std::function<TfmParse*()> NameParse = {};
    // The progress window of the roll forward and the imports.
    std::function<clients::TRollForwardAvi*()> Progress = {};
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

// The dialogs among forms kept by object name (the program's forms), each
// answered by `find` under its object name and typed; a form of another
// type answers none. `find` must outlive the answer's use.
FormDialogs FormDialogsByName(std::function<QWidget*(std::string_view objectName)> find);

} // namespace formkit

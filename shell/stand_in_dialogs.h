// The program's long-lived windows that the start creates, in their order,
// and StandInDialog: the stand-in for each of those whose own window is not
// built yet. A stand-in is an empty modal dialog that carries the window's
// object name and caption, so that the program's list of forms, its
// look-ups by name and its captions are already those of the finished
// program. User-interface thread; a QApplication must exist.
#pragma once

#include "quillory/tax_year.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>

namespace shell {

// How the program start makes a form: the main window, the data module, one
// of the windows that exist, or a stand-in. ClientManagement is made by the
// factory the program hands the start, and is a stand-in without one.
enum class AutoFormKind : uint8_t {
    MainWindow,
    DataModule,
    GetPasswordDialog,
    PasswordDialog,
    StateError,
    OkayToExit,
    MessageWindow,
    StateCodes,
    CountryCodes,
    PdfOptions,
    LtcOption,
    ClientManagement,
    // A dialog of the form windows' layer, made through the program's
    // factory (a stand-in without one).
    FormWindowDialog,
    StandIn
};

struct AutoCreatedForm {
    std::string_view ClassName;
    std::string_view Caption;
    AutoFormKind Kind;
};

// The 35 forms in the order of creation (the program frees them in reverse).
inline constexpr std::array<AutoCreatedForm, 35> kAutoCreatedForms = {{
    {"TqlMain", quillory::kProgramTitle, AutoFormKind::MainWindow},
    {"TQLDM", "", AutoFormKind::DataModule},
    {"TfmGetPasswordDlg", "Security", AutoFormKind::GetPasswordDialog},
    {"TqlLocateClient", "Client (Filer, Entity) Management", AutoFormKind::ClientManagement},
    {"TqlStateInformation", "CFSP/FIPS Codes", AutoFormKind::StateCodes},
    {"TfmSelectDrive", "IRS Electronic Filing Options", AutoFormKind::FormWindowDialog},
    {"TfmSelectDriveW2", "SSA W-2 Electronic Filing Options", AutoFormKind::FormWindowDialog},
    {"TRollForwardAvi", "Importing", AutoFormKind::FormWindowDialog},
    {"TfmControlReportDlg", "Control Report", AutoFormKind::FormWindowDialog},
    {"TfmPasswordDlg", "Password Dialog", AutoFormKind::PasswordDialog},
    {"TfmCustomizeTabStops", "Designate Tab Stop", AutoFormKind::FormWindowDialog},
    {"TfmRIRIDE", "RIRIDE Import Options", AutoFormKind::FormWindowDialog},
    {"TfmW2REPORT", "W2REPORT (EFW2) Import Options", AutoFormKind::FormWindowDialog},
    {"TfmTwoPass", "Rollup Option", AutoFormKind::FormWindowDialog},
    {"TfmParse", "Quillory Name Parsing Utility", AutoFormKind::FormWindowDialog},
    {"TfmStateError", "State Error", AutoFormKind::StateError},
    {"TfmASCImportDialog", "Filtering Option", AutoFormKind::FormWindowDialog},
    {"TfmStateLocalDialog", "State/Local Reporting Filter", AutoFormKind::StandIn},
    {"TfmFilterDialog", "Record Filter", AutoFormKind::FormWindowDialog},
    {"TfmSelectDriveW2c", "SSA W-2c Electronic Filing Options", AutoFormKind::FormWindowDialog},
    {"TfmUserInfo", "User Information", AutoFormKind::FormWindowDialog},
    {"Tmw508", "Maryland MW508 Reconciliation", AutoFormKind::FormWindowDialog},
    {"TIDW2", "State of Idaho - Reconciliation", AutoFormKind::FormWindowDialog},
    {"TWVW2", "West Virginia IT-103 Reconciliation", AutoFormKind::FormWindowDialog},
    {"TqlCountryCodes", "FIPS Country Codes", AutoFormKind::CountryCodes},
    {"TfmSelectRangeDlg", "Select Range Dialog", AutoFormKind::FormWindowDialog},
    {"TfmPDFOptions", "PDF Output Options", AutoFormKind::PdfOptions},
    {"TfmLTCOption", "1099-LTC Addressee Option", AutoFormKind::LtcOption},
    {"TfmLocateFilers", "Filers That Issued Returns to a TIN", AutoFormKind::FormWindowDialog},
    {"TfmRecipientMasterOptions", "Reporting Options", AutoFormKind::FormWindowDialog},
    {"TfmOkayToExit", "Confirm", AutoFormKind::OkayToExit},
    {"TfmMsgWindow", "Message Window", AutoFormKind::MessageWindow},
    {"TfmBNotice", "B-Notice Information", AutoFormKind::FormWindowDialog},
    {"TfmXMLOptionsDlg", "XML Output Options ", AutoFormKind::FormWindowDialog},
    {"TfmReceiptID", "Receipt ID", AutoFormKind::FormWindowDialog},
}};

// The object name of a form of class `className`: the class name without
// its leading "T" ("TqlMain" -> "qlMain").
std::string FormObjectName(std::string_view className);

class StandInDialog : public QDialog {
public:
    explicit StandInDialog(const AutoCreatedForm& form, QWidget* parent = nullptr);
    const std::string& ClassName() const noexcept { return className_; }

private:
    std::string className_;
};

} // namespace shell

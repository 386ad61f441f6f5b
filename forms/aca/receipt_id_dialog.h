// TfmReceiptID: the "Receipt ID" dialog of an ACA correction. It lists the
// receipt IDs of the active client's earlier production transmissions of
// one form type ("1094/1095" + "B" or "C") and the client's tax year that
// the IRS accepted, with or without errors (TStatus "A" or "E"), sorted;
// Select takes the chosen one and finds its form-data file and the
// cross-reference file beside it (receipt ID + ".csv"). The corrected
// 1094-C reads its earlier payer through ReadCorrectedSubmissionInfo.
//
// Made once by the program start and kept until the program ends; callers
// call SetFormType before every exec(). Qt's user-interface thread only;
// the data module, the program values and the dialogs must outlive it.
#pragma once

#include "efile/air_1095c_writer.h"

#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QToolButton;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// One accepted transmission: its receipt ID and its form-data file (folder
// and file name as logged).
struct AcaReceiptRow {
    std::string ReceiptId;
    std::string File;
};

// The accepted production transmissions of `clientId`, `formType` and
// `taxYear` from the Transmissions table, those accepted with errors
// first, each group in table order; the values are bound, not spliced.
std::vector<AcaReceiptRow> AcceptedAcaReceipts(datamodel::TQLDM& dataModule, std::string_view clientId,
                                               std::string_view formType, std::string_view taxYear);

class TfmReceiptID : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmReceiptID";
    static constexpr std::string_view kCaption = "Receipt ID";
    static constexpr std::string_view kReceiptRequired = "A Receipt ID is required!";
    static constexpr int kVisibleRows = 10;

    TfmReceiptID(datamodel::TQLDM& dataModule, datamodel::ProgramValues& program, platform::ui::Dialogs& dialogs,
                 QWidget* parent = nullptr);
    ~TfmReceiptID() override;

    // Keeps `formType`, shows it as the caption and loads the list.
    void SetFormType(std::string_view formType);
    const std::string& FormType() const noexcept { return formType_; }
    // The list again from the table; the entry chosen before stays chosen
    // while it is still listed.
    void LoadReceiptIds();

    // After Select: the chosen receipt ID, its form-data file and its
    // cross-reference file (both empty when no file was logged for it).
    const std::string& ReceiptId() const noexcept { return receiptId_; }
    const std::string& ReceiptFile() const noexcept { return receiptFile_; }
    const std::string& XrefFile() const noexcept { return xrefFile_; }

    // The employer's name lines and EIN of ReceiptFile (see
    // efile::ReadCorrectedSubmissionInfo for its refusals).
    efile::TCorrectedSubmissionInfoGrp ReadCorrectedSubmissionInfo() const;

    // ---- The buttons.
    void btRefreshListClick();
    // Ends with "A Receipt ID is required!" (the dialog stays) when no
    // receipt ID is chosen.
    void btnOKClick();
    void btnCancelClick();

    // Cancel, Escape and closing: nothing chosen.
    void reject() override;

private:
    datamodel::TQLDM& dataModule_;
    datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    std::string formType_;
    std::string receiptId_;
    std::string receiptFile_;
    std::string xrefFile_;
    // Receipt ID + folder + file name of each listed transmission, sorted.
    std::vector<std::string> receiptList_;

    QComboBox* cbReceiptID_ = nullptr;
    QToolButton* btRefreshList_ = nullptr;
    QToolButton* btnOK_ = nullptr;
    QToolButton* btnCancel_ = nullptr;
};

} // namespace formkit

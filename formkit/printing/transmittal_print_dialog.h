// Tfrm4804Opts: the print options dialog of a transmittal, shown by the
// e-file viewer's Print command for the file it has loaded. The panel
// names the form ("4804" for an IRS FIRE file, "W-2" or "W-2C" for an SSA
// file) and the caption reads "Form " + that + " Options"; the user picks
// the type of transmittal and Print prints the form's image
// (transmittal_form_print.h) on the printer the viewer's print dialog
// chose.
//
// The type items: for Form 4804 the file's TransmittalType is selected
// and "Original" is disabled for a file of corrections. For the SSA sheets
// the third item reads "Resubmission", "Test" and "Correction" are
// disabled, and the file's resubmission indicator selects one of
// "Original" ("0") and "Resubmission" ("1") and disables the other.
//
// Enter moves the focus to the next control; Cancel and Escape close the
// dialog. Print stores the chosen type in the transmittal, prints and
// closes the dialog whether the job succeeded or not; an error reaches
// the user in the error box of the dialog service.
//
// Made by ShowTransmittalPrintOptions for one showing. Qt's user-interface
// thread only; the services and the transmittal must outlive the dialog.
#pragma once

#include "efile/transmittal_options.h"
#include "formkit/printing/transmittal_form_print.h"
#include "platform/ui/dialogs.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class FormKeyPreview;
} // namespace platform::ui

namespace formkit {

class Tfrm4804Opts final : public QDialog {
public:
    static constexpr std::string_view kObjectName = "frm4804Opts";
    static constexpr std::string_view kIrsPanelCaption = "4804";
    static constexpr std::string_view kW2PanelCaption = "W-2";
    static constexpr std::string_view kW2cPanelCaption = "W-2C";
    static constexpr std::string_view kGroupCaption = " &Type of Transmittal ";
    static constexpr std::array<std::string_view, 4> kTypeCaptions = {"Original", "Test", "Replacement",
                                                                      "Correction"};
    static constexpr std::string_view kResubmissionCaption = "Resubmission";
    static constexpr std::string_view kPrintCaption = "&Print";
    static constexpr std::string_view kCancelCaption = "Cancel";

    // Sets the dialog up for the transmittal of `data` (FormCreate): the
    // panel, the items and, for the SSA kinds, data.Options.FormCaption.
    Tfrm4804Opts(TransmittalPrintServices services, efile::TransmittalData& data,
                 platform::ui::PrintChoice printer, QWidget* parent = nullptr);
    ~Tfrm4804Opts() override;
    Tfrm4804Opts(const Tfrm4804Opts&) = delete;
    Tfrm4804Opts& operator=(const Tfrm4804Opts&) = delete;

    // The loaded file's full name: its serial, code and sub-folder parts
    // (efile::SetTransmittalFileName) go into the transmittal.
    void SetFileName(std::string_view name);

    // The selected type (efile::kTransmittalOriginal ...), -1 for none.
    int SelectedType() const;

    // Print: the selected type becomes the transmittal's, the form is
    // printed and the dialog closes (Accepted after a printed job,
    // Rejected after a failure, which then passes to the caller).
    void btnPrintClick();
    // The file the last Print wrote; empty before.
    const std::string& PrintedFile() const noexcept { return printedFile_; }

    QLabel& Panel() const noexcept { return *RzPanel1_; }
    QGroupBox& TypeGroup() const noexcept { return *rgpType_; }
    QRadioButton& TypeItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    QPushButton& PrintButton() const noexcept { return *btnPrint_; }
    QPushButton& CancelButton() const noexcept { return *btnCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FormCreate();

    TransmittalPrintServices services_;
    efile::TransmittalData& data_;
    platform::ui::PrintChoice printer_;
    std::string printedFile_;
    QLabel* RzPanel1_ = nullptr;
    QGroupBox* rgpType_ = nullptr;
    QButtonGroup* typeGroup_ = nullptr;
    std::array<QRadioButton*, 4> items_{};
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
};

// What the e-file viewer's Print command does once its print dialog has
// chosen `printer`: makes the dialog over `parent` for `data` and the file
// `fileName`, shows it modally and frees it. An error of the print job is
// shown in the error box of services.Dialogs and ends there.
void ShowTransmittalPrintOptions(QWidget* parent, const TransmittalPrintServices& services,
                                 efile::TransmittalData& data, const std::string& fileName,
                                 const platform::ui::PrintChoice& printer);

// The e-file viewer's print command as it holds it: for the file it has
// loaded (its transmittal gathered into `data`), ShowTransmittalPrintOptions
// with `services`. `data` and the services must outlive the answer.
using TransmittalPrintCommand =
    std::function<void(QWidget* parent, const std::string& fileName, const platform::ui::PrintChoice& printer)>;
TransmittalPrintCommand MakeTransmittalPrintCommand(TransmittalPrintServices services, efile::TransmittalData& data);

} // namespace formkit

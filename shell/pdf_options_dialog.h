// TfmPDFOptions: "PDF Output Options", asked by the GDI print dialog of the
// form windows before it writes PDF copies: whether the whole run goes to
// one PDF, whether a recipient's returns share one PDF, and by which field
// of the return each PDF file is named (taxpayer identification number,
// account number, control number, an encrypted file per recipient, or the
// kiosk and DRAV/DRAH names). The account choice follows the form's
// account column; the others are the form's own (PdfNamingChoices, from its
// description; SetFormName).
//
// The program makes it once at start and keeps it; SetFormName resets it
// for each use, ShowModal asks, and the print dialog then reads the check
// boxes and GetFileNameField. Qt's user-interface thread only; a
// QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"
#include "shell/pdf_naming_choices.h"

#include <QDialog>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class HelpViewer;
} // namespace platform::ui

namespace shell {

// What the Help button needs from the main window.
struct PdfOptionsHelp {
    std::string HelpFile;          // the help file's installed location ("" when none)
    std::string InstallationHint;  // the installation glyph's hint ("~folder~" prefix included)
    bool InstalledProgram = true;  // ProgramValues::InstalledProgram: no installation advice
};

// The naming choices, in the order of the window.
enum class PdfNaming : uint8_t { TIN, Account, Control, Encrypted, Kiosk, DRAV };
inline constexpr size_t kPdfNamingCount = 6;

class TfmPDFOptions : public QDialog {
public:
    static constexpr std::string_view kCaption = "PDF Output Options";
    static constexpr std::string_view kGroupCaption = " Select a File Naming Convention ";
    static constexpr std::string_view kSingleFileCaption = "Write the entire file to a single PDF";
    static constexpr std::string_view kCombineCaption = "Write all of a recipient's returns to a single PDF";
    static constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";
    static constexpr int kHelpContext = 2870;
    // The main window's picture of the Help button.
    static constexpr int kHelpImage = 37;

    // The beep and the installation advice go through `dialogs`, the help
    // topic through `help`; both must outlive the dialog.
    TfmPDFOptions(platform::ui::Dialogs& dialogs, platform::ui::HelpViewer& help, PdfOptionsHelp helpSource,
                  QWidget* parent = nullptr);
    ~TfmPDFOptions() override;
    TfmPDFOptions(const TfmPDFOptions&) = delete;
    TfmPDFOptions& operator=(const TfmPDFOptions&) = delete;

    // Resets the dialog for form `formName` ("W-2", "1099-MISC", ...),
    // whose recipient's account number is in column `accountColumn` (""
    // when the form has none: no account choice) and which offers the
    // namings `choices`: the caption becomes formName + " - PDF Output
    // Options", "Write all of a recipient's returns" is ticked and "Write
    // the entire file" cleared, the choices the form offers are enabled
    // and the others disabled, and the taxpayer identification number
    // (which every form offers) is checked, so that OK is enabled.
    void SetFormName(std::string_view formName, std::string_view accountColumn, const PdfNamingChoices& choices);
    const std::string& FormName() const noexcept { return formName_; }
    // Replaces what the Help button knows of the help file.
    void SetHelp(PdfOptionsHelp helpSource) { helpSource_ = std::move(helpSource); }

    // Shows the dialog modally (in front, the focus on the first choice,
    // with a beep); answers DialogResult::Ok for OK, Cancel otherwise.
    platform::ui::DialogResult ShowModal();

    // The field by which the checked choice names each file: "TIN" ("SSN"
    // for the W-2C), the form's account column, "Control", "RGuid",
    // "Kiosk" or "DRAV".
    // `fieldName` is left as it was when no choice is checked.
    void GetFileNameField(std::string& fieldName) const;

    // What the print dialog reads after OK.
    bool CombineChecked() const;
    bool SingleFileChecked() const;
    bool EncryptedChecked() const;

    // The controls' steps, as a click runs them.
    // A naming choice was clicked: OK follows whether any is checked; an
    // encrypted file clears and disables both check boxes, any other
    // choice enables them and ticks "Write all of a recipient's returns".
    void NamingClick();
    // "Write the entire file to a single PDF" was clicked: ticked, it
    // disables the choices and the other box; cleared, it resets the
    // dialog for the same form.
    void SingleFileClick();
    // The installation advice when the copy is not installed, then the
    // help topic of this dialog. The help viewer's failures pass on (the
    // button shows them).
    void HelpClick();

    QRadioButton& Choice(PdfNaming naming) const noexcept { return *choices_[static_cast<size_t>(naming)]; }
    QCheckBox& SingleFile() const noexcept { return *chSingleFile_; }
    QCheckBox& Combine() const noexcept { return *chCombine_; }
    QGroupBox& NamingGroup() const noexcept { return *group_; }
    QPushButton& OkButton() const noexcept { return *bOK_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QPushButton& HelpButton() const noexcept { return *bHelp_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    const QRadioButton* CheckedChoice() const;

    platform::ui::Dialogs& dialogs_;
    platform::ui::HelpViewer& help_;
    PdfOptionsHelp helpSource_;
    std::string formName_;
    std::string accountColumn_;
    PdfNamingChoices namings_;

    std::array<QRadioButton*, kPdfNamingCount> choices_{};
    QCheckBox* chSingleFile_ = nullptr;
    QCheckBox* chCombine_ = nullptr;
    QGroupBox* group_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
};

// Whether a form whose account number is in `accountColumn` ("" none) and
// whose own namings are `choices` offers `naming` (what the dialog enables
// its choices by).
bool PdfNamingOffered(std::string_view accountColumn, const PdfNamingChoices& choices, PdfNaming naming);

} // namespace shell

// TfmRIRIDE: "RIRIDE Import Options", asked before a form window imports
// an IRS FIRE file: what the file holds (its name, the number of "A" and
// "B" records) and whether payment amounts are imported too, which they
// are unless the user unchecks the box (each showing checks it again).
// A click on the file's name shows it in full. TfmW2REPORT
// (w2_report_import_dialog.h) is the same dialog relabelled for an SSA
// EFW2 file.
//
// The program makes it once at start ("fmRIRIDE") and keeps it; the window
// calls AskRirideOptions (or SetFileSpec, SetARecordCount,
// SetBRecordCount, ShowModal and IncludePaymentInfo). Qt's user-interface
// thread only; the services must outlive the dialog.
#pragma once

#include "formkit/window/import_dialog_parts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;

namespace formkit {

// The object name under which the program start keeps the import options
// dialog of an SSA wage file (EFW2).
inline constexpr std::string_view kEfw2ImportDialogName = "fmW2REPORT";

// The texts that tell the FIRE dialog from the EFW2 one.
struct ElectronicImportTexts {
    std::string_view ObjectName;
    std::string_view Caption;
    std::string_view ARecordsCaption;      // Label1, before the first count
    std::string_view BRecordsCaption;      // Label5, before the second count
    std::string_view FileCaption;          // Label2, before the file
    std::array<std::string_view, 3> Explanation;
    std::string_view IncludeCaption;       // chIncludePaymentInfo
};

class TfmRIRIDE : public ImportOptionDialog {
public:
    static constexpr ElectronicImportTexts kTexts = {
        .ObjectName = "fmRIRIDE",
        .Caption = "RIRIDE Import Options",
        .ARecordsCaption = "Total \"A\" Records:",
        .BRecordsCaption = "Total \"B\" Records:",
        .FileCaption = "RIRIDE File Specification:",
        .Explanation = {"General recipient information (name, address, taxpayer id) will be ",
                        "imported. Payment amount information will not be imported unless",
                        "the \"Include payment amount information\" indicator is checked."},
        .IncludeCaption = "Include payment amount information",
    };
    // The main window's picture of Begin.
    static constexpr int kBeginImage = 31;
    // The characters of the file label; a longer name shows shortened in
    // the middle (a click shows it in full).
    static constexpr int kFileChars = 48;

    explicit TfmRIRIDE(ImportDialogServices services, QWidget* parent = nullptr);

    // The file: shown in Label3, with the name as its hint.
    void SetFileSpec(std::string_view fileName);
    // The counts: the FIRE file's "A" and "B" records (the EFW2 file's RE
    // and RW records).
    void SetARecordCount(int64_t count);
    void SetBRecordCount(int64_t count);
    const std::string& FileSpec() const noexcept { return fileSpec_; }
    int64_t ARecordCount() const noexcept { return aRecordCount_; }
    int64_t BRecordCount() const noexcept { return bRecordCount_; }

    // Begin is ShowModal's OK; it has no Help. Each showing checks and
    // focuses the payment box.
    bool IncludePaymentInfo() const;

    // A click on the file label: the name in full in an information box
    // titled with Label2's caption.
    void FileLabelClick();

    QLabel& ARecordsLabel() const noexcept { return *Label4_; }
    QLabel& BRecordsLabel() const noexcept { return *Label6_; }
    QLabel& FileCaptionLabel() const noexcept { return *Label2_; }
    LinkLabel& FileLabel() const noexcept { return *Label3_; }
    QLabel& ExplanationLine(int index) const noexcept { return *explanation_.at(static_cast<size_t>(index)); }
    QCheckBox& IncludeBox() const noexcept { return *chIncludePaymentInfo_; }
    QPushButton& BeginButton() const noexcept { return *OKBtn_; }
    // It has no Help button.
    QPushButton& HelpButton() const noexcept = delete;

protected:
    // The dialog with the texts of `texts` (TfmW2REPORT).
    TfmRIRIDE(ImportDialogServices services, const ElectronicImportTexts& texts, QWidget* parent);
    void FormShow() override;

private:
    void Build(const ElectronicImportTexts& texts);

    std::string fileSpec_;
    int64_t aRecordCount_ = 0;
    int64_t bRecordCount_ = 0;
    QLabel* Label1_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* Label2_ = nullptr;
    LinkLabel* Label3_ = nullptr;
    std::array<QLabel*, 3> explanation_{};
    QCheckBox* chIncludePaymentInfo_ = nullptr;
};

// What the window's import reads: whether amounts come along; std::nullopt
// when the user did not Begin.
std::optional<bool> AskRirideOptions(TfmRIRIDE& dialog, std::string_view fileName, int64_t aRecordCount,
                                     int64_t bRecordCount);

} // namespace formkit

// TfmASCImportDialog: "Filtering Option", asked before a form window
// imports a delimited text file whose lines carry client ids: the form,
// the file's folder (a click shows it in full) and name, the number of its
// lines and of those of the active client, and whether only those are
// imported. Filtering is offered (checked and enabled) exactly when the
// file holds lines of the active client; without any, "All records
// selected" shows and "Filtered:" blinks. While filtering is unchecked
// "All records selected" shows.
//
// The program makes it once at start ("fmASCImportDialog") and keeps it;
// the window calls AskAscImportFilter (or the setters, ShowModal and
// Filtered). Qt's user-interface thread only; the services must outlive
// the dialog.
#pragma once

#include "formkit/window/import_dialog_parts.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QFrame;
class QLabel;

namespace formkit {

class TfmASCImportDialog : public ImportOptionDialog {
public:
    static constexpr std::string_view kObjectName = "fmASCImportDialog";
    static constexpr std::string_view kCaption = "Filtering Option";
    static constexpr std::string_view kAllRecordsCaption = "All records selected";
    static constexpr std::string_view kFilteredCaption = "Filtered:";
    static constexpr std::string_view kFilterBoxPrefix = "Enable filtering for selected client ";
    static constexpr std::string_view kImportFileHintPrefix = "Import File:~";
    static constexpr std::string_view kFolderInfoCaption = "Folder";
    static constexpr int32_t kHelpContext = 1980;
    static constexpr int32_t kFilteredHelp = 864;
    // "Filtered:" is lit this long, then dark as long.
    static constexpr int kBlinkMs = 500;
    // The characters of the folder label; a longer folder shows shortened
    // in the middle (a click shows it in full).
    static constexpr int kPathChars = 48;

    explicit TfmASCImportDialog(ImportDialogServices services, QWidget* parent = nullptr);

    // ---- What the window sets before showing it.
    void SetTaxForm(std::string_view formName);
    // The folder: its text and hint.
    void SetImportPath(std::string_view folder);
    // The file name: its text and the hint "Import File:~" + name + "|".
    void SetImportFile(std::string_view fileName);
    // The active client's id: the filter box says "Enable filtering for
    // selected client " + the id in double quotes.
    void SetClientName(std::string_view clientId);
    // The lines of the file.
    void SetTotalRecords(int64_t count);
    // The lines of the active client: filtering checked and enabled exactly
    // when there are any; without any "All records selected" shows and
    // "Filtered:" blinks.
    void SetFilteredCount(int64_t count);

    const std::string& TaxForm() const noexcept { return taxForm_; }
    const std::string& ImportPath() const noexcept { return importPath_; }
    const std::string& ImportFile() const noexcept { return importFile_; }
    const std::string& ClientName() const noexcept { return clientName_; }
    int64_t TotalRecords() const noexcept { return totalRecords_; }
    int64_t FilteredCount() const noexcept { return filteredCount_; }

    // ShowModal shows it centred, with a beep, OK focused (the filter box
    // when it is enabled). Every way out stops the blinking.
    // Whether only the active client's lines are imported.
    bool Filtered() const;

    // The filter box was toggled: "All records selected" shows exactly
    // while it is unchecked.
    void FilteredClick();
    // A click on the folder: in full in an information box titled "Folder".
    void ImportPathClick();

    bool FilteredBlinking() const;
    LabelBlinker& FilteredBlinker() const noexcept { return *filteredBlinker_; }

    QLabel& TaxFormLabel() const noexcept { return *lbTaxForm_; }
    LinkLabel& ImportPathLabel() const noexcept { return *lbImportPath_; }
    QLabel& ImportFileLabel() const noexcept { return *lbImportFile_; }
    QLabel& TotalRecordsLabel() const noexcept { return *lbTotalRecords_; }
    QLabel& FilteredLabel() const noexcept { return *lbFiltered_; }
    QLabel& FilteredRecordsLabel() const noexcept { return *lbFilteredRecords_; }
    QCheckBox& FilterBox() const noexcept { return *cbFiltered_; }
    QLabel& AllRecordsPanel() const noexcept { return *pnAllRecords_; }

protected:
    void FormShow() override;

private:
    void BuildControls();
    void LayOut();

    std::string taxForm_;
    std::string importPath_;
    std::string importFile_;
    std::string clientName_;
    int64_t totalRecords_ = 0;
    int64_t filteredCount_ = 0;
    QFrame* Bevel1_ = nullptr;
    QLabel* taxFormCaption_ = nullptr;
    QLabel* lbTaxForm_ = nullptr;
    QLabel* importPathCaption_ = nullptr;
    LinkLabel* lbImportPath_ = nullptr;
    QLabel* importFileCaption_ = nullptr;
    QLabel* lbImportFile_ = nullptr;
    QLabel* totalRecordsCaption_ = nullptr;
    QLabel* lbTotalRecords_ = nullptr;
    QLabel* lbFiltered_ = nullptr;
    QLabel* lbFilteredRecords_ = nullptr;
    LabelBlinker* filteredBlinker_ = nullptr;
    QCheckBox* cbFiltered_ = nullptr;
    QLabel* pnAllRecords_ = nullptr;
};

// What a form window hands the question.
struct AscImportRequest {
    std::string TaxForm;
    std::string ImportPath;  // the file's folder
    std::string ImportFile;  // the file's name
    std::string ClientName;  // the active client's id
    int64_t TotalRecords = 0;
    int64_t FilteredCount = 0; // lines whose client column is the active client's id
};

// The caller's side: fills the dialog in, shows it and answers whether
// only the counted lines are imported; std::nullopt when it was not left
// with OK (the import is then abandoned).
std::optional<bool> AskAscImportFilter(TfmASCImportDialog& dialog, const AscImportRequest& request);

} // namespace formkit

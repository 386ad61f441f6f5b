// TfmExtensionOfTime ("Extension of Time to File"): the window in which the
// user asks the IRS for more time to file information returns for many
// filers at once. It offers the types of returns and the active filers
// that have a TIN (or are foreign), shows the transmitter's control code
// and address, and writes one request record (extension_request_record.h)
// per checked filer and checked type into the file "IRS8809" in a folder
// the user picks; the control report (extension_report_printing.h) can
// follow.
//
// OK, step by step: the folder dialog (Cancel ends), the question "Do you
// want an IRS8809 Control Report?", the folder kept in the settings, the
// records of the checked filers still on file in list order (each filer's
// types in list order, the Client table ordered by "CLIENT" meanwhile and
// its index put back in every case), the file written through a temporary
// file renamed over the old one only when complete. Filers that have left
// the Client table since the list was read are named in a warning, taken
// off the list and not counted; when none is left no file is written. Then
// the tray message "Transmittal successfully written to" or the control
// report. From the folder on, the cancel button reads "Close" however the
// run ends. A failed write leaves the old file as it was, shows the error
// and prints no report.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "clients/extension_of_time_services.h"
#include "datamodel/transmittal_folders.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace clients {

struct ExtensionReportJob;

class TfmExtensionOfTime : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmExtensionOfTime";
    static constexpr std::string_view kCaption = "Extension of Time to File";
    static constexpr std::string_view kTypesCaption = " &Type of Returns ";
    static constexpr std::string_view kTransmitterCaption = " Transmitter Information ";
    static constexpr std::string_view kTccCaption = "Transmitter Control Code (TCC):";
    static constexpr std::string_view kNote = "If you need to file an extension of time to furnish statements to "
                                              "recipients, click the 'Help' button below for instructions.";
    // The status panes: their design captions are the format templates.
    static constexpr std::string_view kFilersTemplate = "Total clients selected = %s";
    static constexpr std::string_view kFilersHint = "Number of clients selected below|";
    static constexpr std::string_view kRecordsTemplate = "Extension file record count = %s";
    static constexpr std::string_view kRecordsHint = "Number of extension records in this transmittal|";
    // The filer list's columns; the first at most 100 pixels wide.
    static constexpr std::string_view kIdColumnCaption = "Client ID";
    static constexpr std::string_view kNameColumnCaption = "Name";
    static constexpr std::string_view kTinColumnCaption = "Taxpayer ID";
    static constexpr int kIdColumnMaxWidth = 100;
    static constexpr int kIdColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kTinColumn = 2;
    static constexpr std::string_view kSelectAllItem = "Select &All";
    static constexpr std::string_view kSelectNoneItem = "Select &None";
    // The bottom bar.
    static constexpr std::string_view kSearchPictureHint = "Locate a Client ID|Incremental Search Utility";
    static constexpr std::string_view kSearchLabel = "&Client ID:";
    static constexpr std::string_view kSelectAllHint = "Select all clients|";
    static constexpr std::string_view kDeselectAllHint = "Deselect all clients|";
    static constexpr std::string_view kPrintHint = "Preview/Print a Control Report|";
    static constexpr std::string_view kCancelCaption = "Cancel";
    static constexpr std::string_view kCloseCaption = "Close";
    // The run.
    static constexpr std::string_view kFolderDialogTitle = "Select a folder for transmittal IRS8809";
    static constexpr std::string_view kReportQuestion = "Do you want an IRS8809 Control Report?";
    static constexpr std::string_view kWrittenTray = "Transmittal successfully written to";
    static constexpr std::string_view kMissingFilersText =
        "The following clients are no longer on file and were left out of IRS8809:\r\r";
    static constexpr std::string_view kNothingWrittenText = "\r\rNo transmittal was written.";
    // Where the folder is kept: the section and value the IRS e-file
    // options keep their output folder in, under the key "QUILLORY".
    static constexpr std::string_view kEfileSection = datamodel::kTransmittalSettingsSection;
    static constexpr std::string_view kFolderValue =
        datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::Irs);
    // Help topics: the window, the type list, the search edit.
    static constexpr int32_t kHelpContext = 3690;
    static constexpr int32_t kTypesHelpContext = 3710;
    static constexpr int32_t kSearchHelpContext = 3730;

    // Makes the window (not shown): LoadDestinationFolder, the list of the
    // types with the paper-only first type disabled. Showing it reads the
    // transmitter and the filers.
    explicit TfmExtensionOfTime(ExtensionOfTimeServices services, QWidget* parent = nullptr);
    ~TfmExtensionOfTime() override;
    TfmExtensionOfTime(const TfmExtensionOfTime&) = delete;
    TfmExtensionOfTime& operator=(const TfmExtensionOfTime&) = delete;

    // The trimmed Transmitter.TCC, or the trimmed TCC42 when it is blank;
    // "" without a transmitter row.
    std::string GetTCC();
    // Counts the checked types and filers: OK enabled when both are
    // non-zero, the panes and RecordCount, the selection buttons enabled
    // when the list has filers, the tray message hidden, the cancel
    // button reading "Cancel".
    void UpdateCounts();
    // The request record of the current Client row for the type at
    // `index` (0-based); empty when that type is not checked.
    std::string BuildRequestRecord(int index);
    // The folder dialog's start folder: the stored folder when it exists,
    // else the program's IRS folder (made when missing).
    void LoadDestinationFolder();
    // Stores the folder chosen last.
    void SaveDestinationFolder();
    // Checks or unchecks every filer, then UpdateCounts.
    void SelectAllFilers(bool checked);

    const std::string& StartFolder() const noexcept { return startFolder_; }
    const std::vector<std::string>& Lines() const noexcept { return lines_; }
    const std::string& FileName() const noexcept { return fileName_; }
    int32_t RecordCount() const noexcept { return recordCount_; }

    QListWidget& TypeList() const { return *typeList_; }
    QTableWidget& FilerList() const { return *filerList_; }
    QMenu& FilerPopup() const { return *popup_; }
    QLabel& FilersPane() const { return *filersPane_; }
    QLabel& RecordsPane() const { return *recordsPane_; }
    QLineEdit& SearchEdit() const { return *searchEdit_; }
    QPushButton& SelectAllButton() const { return *selectAllButton_; }
    QPushButton& DeselectAllButton() const { return *deselectAllButton_; }
    QPushButton& PrintButton() const { return *printButton_; }
    QPushButton& OkButton() const { return *okButton_; }
    QPushButton& CancelButton() const { return *cancelButton_; }
    QPushButton& HelpButton() const { return *helpButton_; }

    // Closing: the work query closed, the tray message hidden.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTypeGroup();
    QWidget* BuildTransmitterGroup();
    void BuildFilerList();
    void BuildBottomBar();
    // Showing: the transmitter, the emptied panes, the filers.
    void ShowData();
    void ReadTransmitter();
    void ReadFilers();
    void ShowCounts(int32_t filers, int32_t records);
    int32_t CheckedTypeCount() const;
    int32_t CheckedFilerCount() const;
    bool TypeChecked(int index) const;
    void SearchEdited(const QString& text);
    // OK (extension_of_time_window_run.cpp).
    void OkClick();
    // Makes the records of the checked filers still on file and writes
    // them (nothing is written when none is left); answers the ids of the
    // checked filers no longer found.
    std::vector<std::string> WriteRequests();
    // Takes those filers off the list and shows the counts of what was
    // written.
    void DropVanishedFilers(const std::vector<std::string>& ids);
    // The control report of the filers and types written.
    ExtensionReportJob ReportJob();
    void HelpClick();

    ExtensionOfTimeServices services_;
    std::string startFolder_;
    std::string chosenFolder_;
    std::vector<std::string> lines_;
    std::string fileName_;
    int32_t recordCount_ = 0;
    bool shownOnce_ = false;

    QListWidget* typeList_ = nullptr;
    QTableWidget* filerList_ = nullptr;
    QMenu* popup_ = nullptr;
    QLabel* tccValue_ = nullptr;
    QLabel* transmitterName_ = nullptr;
    QLabel* transmitterAddress_ = nullptr;
    QLabel* transmitterCity_ = nullptr;
    QLabel* transmitterState_ = nullptr;
    QLabel* transmitterZip_ = nullptr;
    QLabel* filersPane_ = nullptr;
    QLabel* recordsPane_ = nullptr;
    QLabel* searchPicture_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QPushButton* deselectAllButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

} // namespace clients

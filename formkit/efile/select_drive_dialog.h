// TfmSelectDrive: the options dialog every IRS form window shows before it
// writes the RIRIDE file. The user checks the transmitter and
// correspondence data of the T record (and edits them through the main
// window's transmitter command), chooses the destination folder, sees and
// confirms the reporting year, marks a test file, chooses the type of file
// (originals or one of the two kinds of corrections) and excludes states
// and foreign entities. The form window reads the choices through the
// queries below during its run.
//
// How a form window uses it: SetTitle(TitleFor(its caption)), SetFormName,
// SetDefaultYear, SetReturnCounts, then exec(); Rejected stops the run.
// After Accepted it reads GetDestinationFolder, ReportingYear,
// IsPriorYear, IsTestFile, the type of file, EfileState and, per return,
// IsExcluded.
//
// Each show starts afresh (the folder from the settings store, no state
// excluded, foreign entities included, the year and test flag from the
// folder's RIRIDE file); the type of file and the counts stay as the
// caller set them. EfileState keeps what the last UpdateEFileState set
// until the next run.
//
// Made once by the program start (object name "fmSelectDrive") and kept
// until the program ends. Qt's user-interface thread only; the main
// window, the data module and the services `services` refers to must
// outlive the dialog.
#pragma once

#include "datamodel/transmittal_folders.h"
#include "formkit/efile/efile_options_controls.h"
#include "formkit/window/form_host.h"
#include "platform/ui/services.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPoint;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTimer;
class QToolButton;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform::ui {
class FormKeyPreview;
} // namespace platform::ui
namespace formkit {

// The dialog's exclusions as they stood when taken: a run reads them once
// per return, so it asks a copy rather than the dialog's list.
struct StateExclusions {
    bool excludeForeign = false;
    // Whether any state is checked; with none, only foreign returns may
    // be left out.
    bool anyChecked = false;
    // The two-letter codes of the list, each with its checked state.
    std::vector<std::pair<std::string, bool>> states;
    // As TfmSelectDrive::IsExcluded below.
    bool IsExcluded(std::string_view state, bool foreign) const;
};

class TfmSelectDrive : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fmSelectDrive";
    // The caption the program start gives it, and the one a form window
    // puts before its own caption.
    static constexpr std::string_view kCreationCaption = "IRS Electronic Filing Options";
    static constexpr std::string_view kCaption = "Electronic Reporting Options";
    static constexpr std::string_view kTransmitterCaption = " Transmitter Information ";
    static constexpr std::string_view kCorrespondenceCaption = " Correspondence Information ";
    static constexpr std::string_view kFolderDialogTitle = "Select a folder for RIRIDE";
    static constexpr std::string_view kCfspCaption = "[ COMBINED FED/STATE FILER ]";
    static constexpr std::string_view kSuggestionCaption = "Suggestion...";
    // Where the chosen folder is kept: section and value of the program's
    // key in the settings store.
    static constexpr std::string_view kEfileSection = datamodel::kTransmittalSettingsSection;
    static constexpr std::string_view kFolderValue = "RIRIDEDIR";
    // The federal file and the part of it the dialog reads: the T record.
    static constexpr std::string_view kFileName = "RIRIDE";
    static constexpr size_t kRecordLength = 750;
    static constexpr int kHelpContext = 2680;
    static constexpr int kStateCount = 62;
    // The items of the type of file.
    static constexpr int kOriginals = 0;
    static constexpr int kCorrectedG = 1;
    static constexpr int kCorrectedC = 2;

    TfmSelectDrive(FormHost& mainWindow, datamodel::TQLDM& dataModule, const platform::ui::Services& services,
                   QWidget* parent = nullptr);
    ~TfmSelectDrive() override;
    TfmSelectDrive(const TfmSelectDrive&) = delete;
    TfmSelectDrive& operator=(const TfmSelectDrive&) = delete;

    // "Electronic Reporting Options (<windowCaption>)".
    static std::string TitleFor(std::string_view windowCaption);
    // The text of state list item `id`, `name`: the id, two blanks and the
    // name (its first 26 characters) in parentheses.
    static std::string StateItemText(std::string_view id, std::string_view name);

    // ---- What the calling form window sets.
    void SetTitle(std::string_view title);
    // The display name of the calling form ("1099-NEC" ...).
    void SetFormName(std::string_view formName) { formName_ = std::string(formName); }
    const std::string& FormName() const noexcept { return formName_; }
    // Whether the calling form takes part in the Combined Federal/State
    // Filing Program (its description's filing.combinedFederalState): only
    // then is a combined filer shown as such.
    void SetCombinedFederalState(bool form) { combinedFederalState_ = form; }
    // The tax year the run reports.
    void SetDefaultYear(std::string_view year) { defaultYear_ = std::string(year); }
    const std::string& DefaultYear() const noexcept { return defaultYear_; }
    // Shows the three counts; each type of file is enabled only when its
    // count is above 0; preselects Originals when there are originals,
    // else Correction (G) when there are G returns, else Correction (C)
    // when there are C returns, none otherwise.
    void SetReturnCounts(int originals, int correctedG, int correctedC);

    // ---- What the run reads.
    // The folder of the edit with a final "/" (a file name of this system).
    std::string GetDestinationFolder() const;
    bool IsTestFile() const;
    void SetTestFile(bool value);
    // The year shown and written into the T record.
    const std::string& ReportingYear() const noexcept { return reportingYear_; }
    // Sets and shows it (the year edit red when it is not the program's
    // tax year; OK enabled as the year allows).
    void SetReportingYear(std::string_view year);
    // The reporting year differs from the program's tax year.
    bool IsPriorYear() const;
    // The chosen type of file (-1 for none) and the three tests of it.
    int FileTypeIndex() const;
    bool IsOriginalFile() const { return FileTypeIndex() == kOriginals; }
    bool IsCorrectedGFile() const { return FileTypeIndex() == kCorrectedG; }
    bool IsCorrectedCFile() const { return FileTypeIndex() == kCorrectedC; }
    // Whether a return of `state` (foreign or not) is left out: a foreign
    // return exactly when foreign entities are excluded; with no state
    // checked nothing else; otherwise a return without a state, and one
    // whose state's item is checked (a state not in the list never).
    bool IsExcluded(std::string_view state, bool foreign) const;
    // The exclusions as they stand now, for a run that asks them per return.
    StateExclusions Exclusions() const;
    // The state of a state-only file (the one state left unchecked when 61
    // are checked), empty for the federal file; as the last
    // UpdateEFileState set it.
    const std::string& EfileState() const noexcept { return efileState_; }
    void UpdateEFileState();
    // With the hourglass: UpdateEFileState; for the federal file the year
    // and test flag of the folder's RIRIDE file (its first 750 bytes), or
    // DefaultYear and no test flag when there is no such file. A state-only
    // file leaves both as they are.
    void LoadFileSettings();

    // ---- The commands of the controls.
    // The main window's transmitter command (at the correspondence page
    // for the second button), then the labels read again.
    void bEditTransmitterClick();
    void bEditCorrespondenceClick();
    // The folder dialog; a chosen folder is shown, saved to the settings
    // store and its file read.
    void bSelectFolderClick();
    void bExploreFolderClick();
    void bRefreshClick();
    void bHelpClick();
    // The checks of OK in order; each failure shows its error message and
    // raises platform::EAbort with the dialog still open. Closes with
    // Accepted when all pass.
    void bOkayClick();
    // The state list's pop-up commands: check every state, uncheck every
    // state, check every state but the one of item `row`; each then runs
    // LoadFileSettings.
    void ExcludeAllStates();
    void IncludeAllStates();
    void ReportOnlyState(int row);
    // Opens the pop-up menu of the state list at `position` (the list's
    // viewport coordinates): the item there becomes the current one, and
    // "Specific State" is shown for it, captioned "\"<id>\" State
    // Reporting" (hidden when no item is current).
    void StatePopupAt(const QPoint& position);
    QMenu& StatePopup() const noexcept { return *states_.popup; }

    // The CFSP label is blinking.
    bool CfspBlinking() const;

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildTransmitterGroups(QWidget* parent);
    void BuildFolderGroup(QWidget* parent);
    void BuildStateList(QWidget* parent);
    void BuildFileGroups(QWidget* parent);
    void ConnectCommands();

    void SetFolder(const std::string& folder);
    std::string Folder() const;
    std::string StartFolder() const;
    void RefreshTransmitterLabels();
    void UpdateOkButton();
    void SetFileTypeIndex(int index);
    void ShowFileTypeFlag(bool flagged);
    void FileTypeLeft();
    void ShowCfspLabel();
    void HideCfspLabel();
    void SetAllStates(bool checked);
    int CheckedStateCount() const;
    // The year of the folder's RIRIDE file (positions 2-5 of its first 750
    // bytes) and its test flag; Found false when there is no such file.
    struct FileSettings {
        bool Found = false;
        std::string Year;
        bool Test = false;
    };
    FileSettings ReadFileSettings() const;
    // The active client's Boolean column `name` (false without a client).
    bool ActiveClientFlag(std::string_view name) const;

    FormHost& mainWindow_;
    datamodel::TQLDM& dataModule_;
    datamodel::ProgramValues& program_;
    // A copy of the references handed in (the struct itself may be a
    // temporary).
    platform::ui::Services services_;
    std::string formName_;
    bool combinedFederalState_ = false;
    std::string defaultYear_;
    std::string reportingYear_;
    std::string efileState_;
    bool stateListLoading_ = false;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;

    QGroupBox* gbTransmitter_ = nullptr;
    QGroupBox* gbCorrespondence_ = nullptr;
    QGroupBox* gbDestination_ = nullptr;
    QLineEdit* edDestinationFolder_ = nullptr;
    QToolButton* bSelectFolder_ = nullptr;
    QToolButton* bExploreFolder_ = nullptr;
    QLineEdit* edReportingYear_ = nullptr;
    QCheckBox* cbTestMedia_ = nullptr;
    QToolButton* bRefresh_ = nullptr;
    QLabel* lbCFSP_ = nullptr;
    QTimer* cfspBlink_ = nullptr;
    bool cfspLit_ = true;
    // The state list, its label, popup and "Exclude foreign entities".
    EfileStateList states_;
    QLabel* lbOriginals_ = nullptr;
    QLabel* lbCorrectedG_ = nullptr;
    QLabel* lbCorrectedC_ = nullptr;
    QGroupBox* rgPayerFileIndicator_ = nullptr;
    QButtonGroup* fileTypes_ = nullptr;
    std::array<QRadioButton*, 3> fileTypeButtons_{};
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QLabel* StatusBar_ = nullptr;
    // The data-bound labels of the two groups, by column of Transmitter.
    struct BoundLabel {
        std::string_view Column;
        QLabel* Label;
    };
    std::array<BoundLabel, 16> boundLabels_{};
};

} // namespace formkit

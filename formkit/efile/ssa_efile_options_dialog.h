// SsaEfileOptionsDialog: what the two SSA e-file options dialogs
// (TfmSelectDriveW2 for the EFW2 wage file, TfmSelectDriveW2c for the
// EFW2C corrections file) have in common. The submitter and correspondence
// groups show the SSA columns of the Transmitter table (and edit them
// through the main window's transmitter command); the destination folder
// group keeps its folder in the settings store and falls back on the
// program's SSA folder; the resubmittal group holds the resubmission flag
// and the wage file identifier (WFID) read from the folder's
// "W2REPORT.TXT"; the check list of the 62 built-in states excludes
// states (a checked item is an excluded state) beside "Exclude foreign
// entities"; OK is disabled only when everything is excluded.
//
// Each dialog adds what is its own: how it reads the existing file, which
// W-2s it leaves out, and the checks of OK. Made once by the program
// start and kept until the program ends. Qt's user-interface thread only;
// the main window, the data module and the services handed in must
// outlive the dialog.
#pragma once

#include "datamodel/program_values.h"
#include "datamodel/transmittal_folders.h"
#include "formkit/efile/efile_options_controls.h"
#include "formkit/window/form_host.h"
#include "platform/ui/services.h"

#include <QDialog>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class FormKeyPreview;
} // namespace platform::ui
namespace formkit {

// A submitter column that OK requires, and what a missing one is called
// after its group's caption.
struct SsaRequiredColumn {
    std::string_view Column;
    bool Correspondence;
    std::string_view Label;
};

// What tells the two dialogs apart where they share code.
// The object names under which the program start keeps the options dialog
// of the SSA wage file and of its corrections file.
inline constexpr std::string_view kEfw2OptionsDialogName = "fmSelectDriveW2";
inline constexpr std::string_view kEfw2cOptionsDialogName = "fmSelectDriveW2c";

struct SsaEfileOptionsSetup {
    std::string_view ObjectName;
    std::string_view CreationCaption;
    // The value under "Efile\RA2024" that keeps the folder.
    std::string_view FolderValue;
    // The program's folder used when the kept one does not exist.
    std::string datamodel::ProgramValues::*FallbackFolder = nullptr;
    int HelpContext = 0;
    std::string_view ResubmittalCaption;
    // The state list's hint, and whether its pop-up offers "Specific State".
    std::string_view StateListHint;
    bool SpecificState = false;
    // The longest state item text before its ")" (0: no limit).
    size_t StateItemLength = 0;
    // The submitter data OK requires, in the order they are checked.
    std::span<const SsaRequiredColumn> Required;
};

class SsaEfileOptionsDialog : public QDialog {
public:
    static constexpr std::string_view kCaption = "Electronic Reporting Options";
    static constexpr std::string_view kSubmitterCaption = " Submitter Information ";
    static constexpr std::string_view kCorrespondenceCaption = " Correspondence Information ";
    static constexpr std::string_view kFolderDialogTitle = "Select a folder for W2REPORT.TXT";
    static constexpr std::string_view kEfileSection = datamodel::kTransmittalSettingsSection;
    static constexpr std::string_view kFileName = "W2REPORT.TXT";
    static constexpr std::string_view kBsoHint = "Visit the SSA Business Services Online (BSO) website|";
    static constexpr int kStateCount = 62;

    ~SsaEfileOptionsDialog() override;
    SsaEfileOptionsDialog(const SsaEfileOptionsDialog&) = delete;
    SsaEfileOptionsDialog& operator=(const SsaEfileOptionsDialog&) = delete;

    // "<form name>s = <count>": what the returns pane shows.
    static std::string ReturnsPaneText(std::string_view formName, int count);
    // The text of a state list item: the id, two blanks, "(" and the name,
    // that part cut to `length` characters (0: not cut), then ")".
    static std::string StateItemText(std::string_view id, std::string_view name, size_t length);

    // ---- What the calling form window sets.
    void SetTitle(std::string_view title);
    void SetFormName(std::string_view formName) { formName_ = std::string(formName); }
    const std::string& FormName() const noexcept { return formName_; }
    // Shows ReturnsPaneText(FormName(), count) in the returns pane.
    void SetReturnCount(int count);

    // ---- What the run reads.
    // The folder of the edit with a final "/" (a file name of this system).
    std::string GetDestinationFolder() const;
    bool IsResubmission() const;
    // The WFID when the resubmission box is checked, else "".
    std::string GetResubmissionWFID() const;
    // A state line is left out: `state` is blank, or its item is checked
    // (a state without an item: false).
    bool IsStateExcluded(std::string_view state) const;
    // A return of the two states (foreign or not) is left out; each dialog
    // has its own rule.
    virtual bool IsExcluded(std::string_view state1, std::string_view state2, bool foreign) const = 0;
    // The state of a state-only run, empty for the federal file (and for
    // a dialog whose file has no state-only run); set by OK.
    const std::string& EfileState() const noexcept { return efileState_; }

    // ---- The commands of the controls.
    void bEditSubmitterClick();
    void bEditSubmitterContactClick();
    // The folder dialog; a chosen folder is saved to the settings store,
    // shown and its file read.
    void bSelectFolderClick();
    void bExploreFolderClick();
    // "Refresh" and F5: the existing file read again.
    void bFetchSubmitterRecordClick();
    void bHelpClick();
    void Image2Click();
    // The state list's pop-up commands.
    void ExcludeAllStates();
    void IncludeAllStates();
    // Checks every state but the one of item `row`.
    void ReportOnlyState(int row);
    // Opens the pop-up at `position` (the list's viewport coordinates);
    // the item there becomes the current one, and "Specific State" (when
    // the dialog has it) is shown for it, captioned "\"<id>\" State
    // Reporting" (hidden when no item is selected).
    void StatePopupAt(const QPoint& position);
    QMenu& StatePopup() const noexcept { return *states_.popup; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    SsaEfileOptionsDialog(const SsaEfileOptionsSetup& setup, FormHost& mainWindow,
                          datamodel::TQLDM& dataModule, const platform::ui::Services& services, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // Reads the folder's file: the resubmission box and the WFID. Run on
    // showing, after a change of folder, on Refresh and F5. May end
    // through platform::EAbort after its message.
    virtual void ReadResubmissionInfo() = 0;
    // The checks of OK in order; accept() when all pass.
    virtual void bOkayClick() = 0;

    // The folder's "W2REPORT.TXT" (found whatever its case) and its first
    // `bytes` bytes ("" when there is none).
    std::string ExistingFilePath() const;
    std::string ReadExistingFileStart(int bytes) const;
    // Refreshes the Transmitter table and raises resource 1028 with the
    // first required column that is blank.
    void RequireSubmitterData();
    // Sets the resubmission box and the WFID edit (trimmed).
    void SetResubmission(bool checked, std::string_view wfid);

    int CheckedStateCount() const;
    // The item whose first two characters are `state` trimmed and upper
    // case; nullptr for none (and for a blank state).
    const QListWidgetItem* StateItem(std::string_view state) const;
    bool StateChecked(std::string_view state) const;
    // The id of the one unchecked item when exactly 61 are checked, else "".
    std::string SingleIncludedState() const;
    bool ForeignExcluded() const;
    // The folder of the edit as typed (no final "/").
    std::string Folder() const;
    // The active client's column `name` ("" without a client).
    std::string ActiveClientText(std::string_view name) const;

    FormHost& mainWindow_;
    datamodel::TQLDM& dataModule_;
    datamodel::ProgramValues& program_;
    platform::ui::Services services_;
    // What EfileState answers.
    std::string efileState_;

private:
    void BuildControls();
    void BuildSubmitterGroups();
    void BuildFolderGroup();
    void BuildStateList();
    void BuildFoot();
    void ConnectCommands();

    std::string StartFolder() const;
    void ShowDestinationFolder(const std::string& folder);
    void RefreshSubmitterLabels();
    void UpdateOkButton();
    void SetAllStates(bool checked);
    void ResubmissionClicked(bool checked);

    SsaEfileOptionsSetup setup_;
    std::string formName_;
    bool stateListLoading_ = false;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;

    QGroupBox* gbSubmitterInformation_ = nullptr;
    QGroupBox* gbContactInformation_ = nullptr;
    QGroupBox* gbDriveInfo_ = nullptr;
    QLineEdit* edDestinationFolder_ = nullptr;
    QToolButton* bSelectFolder_ = nullptr;
    QToolButton* bExploreFolder_ = nullptr;
    QToolButton* bFetchSubmitterRecord_ = nullptr;
    QGroupBox* gbResub_ = nullptr;
    QCheckBox* chWFID_ = nullptr;
    QLabel* lbWFID_ = nullptr;
    QLineEdit* edWFID_ = nullptr;
    // The state list, its label, popup and "Exclude foreign entities".
    EfileStateList states_;
    QLabel* pnOriginals_ = nullptr;
    QToolButton* Image2_ = nullptr;
    QPushButton* bOkay_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QLabel* statbarDestinationFolder_ = nullptr;
    struct BoundLabel {
        std::string_view Column;
        QLabel* Label;
    };
    std::vector<BoundLabel> boundLabels_;
};

} // namespace formkit

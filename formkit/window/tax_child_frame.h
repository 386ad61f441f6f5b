// TTaxChild's frame (see tax_child.h): the widgets around the boxes that
// show the client, the record and the window's state, which the frame's
// own file makes and keeps current, and what the frame remembers between
// its steps.
//
// The strip above the boxes (44 pixels high): the mode icon `PaintBox`, the
// data-set state pane `RzDBStateStatus1`, the record line `lbRecNo`, the
// six indicator check boxes, `lbCorrectionStatus`, the correction
// `Locator`, and the tool buttons `sbLock`, `sbNotes` and `sbW9`. Inside
// the frame's boxes: `bLocateFilers` in the recipient's TIN edit, the payer memo
// `memoClientInformation` with `lbTelephone`, `lbPayerFederalId`, the OMB
// box's labels `lbTaxYear` and `lbFormType`, and the two due-date labels.
//
// Qt's user-interface thread only.
#pragma once

#include "platform/dataset/dataset_types.h"
#include "quillory/tax_year.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace formkit {

class TTaxPanel;

// The settings section below the program's key ("QUILLORY") where the form
// windows keep their locate and fetch indexes ("Forms\" and the year tag),
// and the prior year's program's section, from which tab stops are taken
// over once.
inline constexpr std::string_view kFormsSettingsRoot = "QUILLORY";
inline constexpr std::string_view kFormsSettingsPrefix = "Forms\\";
// The value below the section that keeps a master/detail window's detail
// order: the window's class name + this suffix.
inline constexpr std::string_view kFormsDetailIndexSuffix = "D";
inline constexpr std::string_view kFormsSettingsSection = quillory::kJoined<kFormsSettingsPrefix, quillory::kYearDatabaseAlias>;
inline constexpr std::string_view kPriorFormsSettingsSection = quillory::kJoined<kFormsSettingsPrefix, quillory::kPriorYearTag>;

// The texts of the frame that a person reads.
inline constexpr std::string_view kFrameFileClosed = "(FILE IS CLOSED)";
inline constexpr std::string_view kFrameNewRecord = "New...";
inline constexpr std::string_view kFrameFileEmpty = "File is empty";
inline constexpr std::string_view kFrameRecordId = "ID # %d";
inline constexpr std::string_view kFrameRecordHint =
    "System assigned ID~(Natural Order)|See \"Natural Order\" on the 'Order By' menu";
inline constexpr std::string_view kFramePriorYearHint = "Prior year reporting is active";
inline constexpr std::string_view kFrameClickToEdit = "Click to Edit";
inline constexpr std::string_view kFrameLockedPaneHint = "File is locked and cannot be altered";
inline constexpr std::string_view kFrameLockedHint = "File is locked~(click to unlock)|";
inline constexpr std::string_view kFrameUnlockedHint = "File is unlocked~(click to lock)|";
inline constexpr std::string_view kFrameLocateFilersHint = "Find all filers who issued a return to this recipient|";
inline constexpr std::string_view kFrameLocatorHint = "Locate the return to be corrected...|";
inline constexpr std::string_view kFrameEditModeHint = "Edit mode|";
inline constexpr std::string_view kFrameAddModeHint = "Add mode|";
inline constexpr std::string_view kFrameBrowseModeHint = "Browse mode|";
inline constexpr std::string_view kFrameForeignCityHint =
    "City or town, province or state, country, ZIP or foreign postal code|";
inline constexpr std::string_view kFrameForeignCityCaption =
    "City, province or state, country, ZIP or foreign postal code";
inline constexpr std::string_view kFrameStateIdHint = "|State ID: ";
inline constexpr std::string_view kFrameStateIdQuestion =
    "The payer's state ID numbers are kept with the filer, on the State ID tab of Edit Filer.\n\n"
    "Open Edit Filer there to enter or change them?";

// The state pane's colours.
inline const QColor kFramePaneSilver{192, 192, 192};
inline const QColor kFramePaneYellow{255, 255, 0};
inline const QColor kFramePaneMoneyGreen{192, 220, 192};
inline const QColor kFramePaneSkyBlue{166, 202, 240};
inline const QColor kFramePaneButtonFace{240, 240, 240};

struct TaxChildFrame {
    // The strip above the boxes.
    QLabel* PaintBox = nullptr;
    QLabel* StatePane = nullptr;
    QLabel* RecNo = nullptr;
    // The indicators; nullptr for a role the form has no column for
    // (form_description.h, RoleColumns).
    QCheckBox* Void = nullptr;
    QCheckBox* CorrectedG = nullptr;
    QCheckBox* CorrectedC = nullptr;
    QCheckBox* Mag = nullptr;
    QCheckBox* Summary = nullptr;
    QCheckBox* Printed = nullptr;
    QLabel* CorrectionStatus = nullptr;
    QLabel* Locator = nullptr;
    QToolButton* Lock = nullptr;
    QToolButton* Notes = nullptr;
    // nullptr for a form without a W-9 date role.
    QToolButton* W9 = nullptr;
    // Inside the recipient's TIN edit, at its right end.
    QAction* LocateFilers = nullptr;

    // The frame's boxes and their labels (nullptr when the form has none).
    TTaxPanel* PayerBox = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* Telephone = nullptr;
    QLabel* PayerFederalId = nullptr;
    TTaxPanel* OmbBox = nullptr;
    QLabel* TaxYear = nullptr;
    QLabel* FormType = nullptr;
    QLabel* FurnishDue = nullptr;
    QLabel* FileDue = nullptr;
    // The state ID labels of the state lines; a click edits the client on
    // its State ID page.
    std::vector<QWidget*> StateIdLabels;

    // The mode icon's resource number now (14-17, 30-33).
    int ModeIcon = 14;
    // The table is read-only (the form is locked for the client).
    bool ReadOnly = false;
    // The widths of the city box and its edit at creation.
    int CityBoxWidth = 0;
    int CityEditWidth = 0;
    // The width of the second address block's city box while domestic.
    int SecondCityBoxWidth = 0;
    // The current foreign layout.
    bool Foreign = false;
    // The client is a correction client (the last client header).
    bool CorrectionClient = false;
};

// The state pane while the record dialog of the detail rows shows: the
// rows' state (`state`) on button face, yellow while the form is locked.
void ShowRowsStateInPane(TaxChildFrame& frame, platform::TDataSetState state);

} // namespace formkit

// The e-file options dialog (see select_drive_dialog.h): its state, the
// queries of the run, the commands of its controls and its life as a modal
// dialog. The controls are made in select_drive_dialog_controls.cpp.
#include "formkit/efile/select_drive_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/wait_cursor.h"
#include "platform/dataset/field.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/launcher/launcher.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/services.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_storage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace formkit {
namespace {

// The most characters of a state's name in its item.
constexpr size_t kSdStateNameLength = 26;

constexpr std::string_view kSdNoFileType = "You must specify the \"Type of File\" being reported";
// Filled in bOkayClick with the folder, the year found, the default year and the year found again;
// the order of the arguments there must match.
constexpr std::string_view kSdYearMismatch =
    "Destination folder\r\r%s\r\ralready contains an RIRIDE file for reporting year %s.\r\r"
    "You cannot report tax year %s on a %s RIRIDE file";
constexpr std::string_view kSdMissing = "The following required information is missing:\r\r%s\r\rPlease correct and "
                                        "try again";
// FileTypeLeft puts "CORRECTED" or "ORIGINAL" here.
constexpr std::string_view kSdTypeAdvice =
    "Confirm your choice for \"Type of File\"\r\n\r\nFiler has been marked for %s returns only!";

// The transmitter data the T record needs, in the order they are checked,
// and what a missing one is called after its group's caption.
struct SdRequiredField {
    std::string_view Column;
    // Chooses only the group caption in the message; both groups are columns of the one
    // transmitter table.
    bool Correspondence;
    std::string_view Label;
};
// "Name" stands here for two columns, so the message is clear only with the group caption in front
// of it.
constexpr std::array<SdRequiredField, 10> kSdRequiredFields = {{
    {"TIN", false, "Taxpayer ID (TIN)"},
    {"TCC", false, "TCC Number"},
    {"Name1", false, "Name"},
    {"CompanyName1", true, "Name"},
    {"CompanyAddress", true, "Address"},
    {"CompanyCity", true, "City"},
    {"CompanyState", true, "State"},
    {"CompanyZip", true, "Zip Code"},
    {"ContactName", true, "Contact"},
    {"ContactTelephone", true, "Contact telephone"},
}};

std::string SdItemText(const QListWidgetItem& item) { return platform::ui::FromQString(item.text()); }

} // namespace

TfmSelectDrive::TfmSelectDrive(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                               const platform::ui::Services& services, QWidget* parent)
    : QDialog(parent),
      mainWindow_(mainWindow),
      dataModule_(dataModule),
      program_(mainWindow.Program()),
      services_(services) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCreationCaption));
    setModal(true);
    // The controls must exist before UpdateOkButton, which reads the state list and the foreign
    // box and sets the OK button.
    BuildControls();
    UpdateOkButton();
}

TfmSelectDrive::~TfmSelectDrive() = default;

std::string TfmSelectDrive::TitleFor(std::string_view windowCaption) {
    return std::string(kCaption) + " (" + std::string(windowCaption) + ")";
}

// Exclusions, UpdateEFileState and StatePopupAt take the first two characters of this text as the
// state's code, so the id must come first and be two characters long: "PA" and "Pennsylvania" give
// "PA  (Pennsylvania)".
std::string TfmSelectDrive::StateItemText(std::string_view id, std::string_view name) {
    return std::string(id) + "  (" + std::string(name.substr(0, kSdStateNameLength)) + ")";
}

// ---- What the caller sets ---------------------------------------------------------

void TfmSelectDrive::SetTitle(std::string_view title) { setWindowTitle(platform::ui::ToQString(title)); }

void TfmSelectDrive::SetReturnCounts(int originals, int correctedG, int correctedC) {
    const std::array<int, 3> counts = {originals, correctedG, correctedC};
    const std::array<QLabel*, 3> labels = {lbOriginals_, lbCorrectedG_, lbCorrectedC_};
    // One index serves counts, labels and buttons, so fileTypeButtons_ must be in the order
    // originals, corrected G, corrected C. A kind with no returns can't be picked by the user.
    for (size_t i = 0; i < counts.size(); ++i) {
        labels[i]->setText(QString::number(counts[i]));
        fileTypeButtons_[i]->setEnabled(counts[i] > 0);
    }
    // Originals when there are any; else one kind of correction only when
    // it is the only kind there is; with both kinds nothing.
    if (originals > 0)
        SetFileTypeIndex(kOriginals);
    else if (correctedG > 0 && correctedC <= 0)
        SetFileTypeIndex(kCorrectedG);
    else if (correctedC > 0 && correctedG <= 0)
        SetFileTypeIndex(kCorrectedC);
    else
        SetFileTypeIndex(-1);
}

// ---- What the run reads -----------------------------------------------------------

std::string TfmSelectDrive::Folder() const { return platform::ui::PathFromQString(edDestinationFolder_->text()); }

std::string TfmSelectDrive::GetDestinationFolder() const {
    std::string folder = Folder();
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

bool TfmSelectDrive::IsTestFile() const { return cbTestMedia_->isChecked(); }

void TfmSelectDrive::SetTestFile(bool value) { cbTestMedia_->setChecked(value); }

// The year turns red when it differs from the program's own tax year. The OK button depends on the
// length of the year, so it is brought up to date here too.
void TfmSelectDrive::SetReportingYear(std::string_view year) {
    reportingYear_ = std::string(year);
    edReportingYear_->setText(platform::ui::ToQString(reportingYear_));
    QPalette palette = edReportingYear_->palette();
    palette.setColor(QPalette::Text,
                     reportingYear_ != quillory::kTaxYear ? QColor(Qt::red) : this->palette().color(QPalette::Text));
    edReportingYear_->setPalette(palette);
    UpdateOkButton();
}

bool TfmSelectDrive::IsPriorYear() const { return reportingYear_ != quillory::kTaxYear; }

// The button group answers -1 when nothing is checked, which bOkayClick and FileTypeLeft read as
// no choice made.
int TfmSelectDrive::FileTypeIndex() const { return fileTypes_->checkedId(); }

void TfmSelectDrive::SetFileTypeIndex(int index) {
    if (index < 0) {
        // An exclusive group won't let its checked button be unchecked, so the rule is lifted
        // while all are cleared.
        fileTypes_->setExclusive(false);
        for (QRadioButton* button : fileTypeButtons_) button->setChecked(false);
        fileTypes_->setExclusive(true);
        return;
    }
    fileTypeButtons_[static_cast<size_t>(index)]->setChecked(true);
}

// A checked state is one left out of the run, so this counts exclusions.
int TfmSelectDrive::CheckedStateCount() const {
    int checked = 0;
    for (int row = 0; row < states_.list->count(); ++row)
        if (states_.list->item(row)->checkState() == Qt::Checked) ++checked;
    return checked;
}

// The foreign flag decides alone for a foreign address, whatever its state. Otherwise the states
// count only once one is checked: with "PA" checked, " pa " is excluded and an unchecked "NJ" is
// not.
bool StateExclusions::IsExcluded(std::string_view state, bool foreign) const {
    if (foreign) return excludeForeign;
    if (!anyChecked) return false;
    const std::string wanted = platform::AnsiUpperCase(platform::TrimStr(state));
    // A blank state can't be matched to a code; it is excluded as soon as any state is checked.
    if (wanted.empty()) return true;
    for (const auto& [code, checked] : states)
        if (code == wanted) return checked;
    // A code that isn't in the list stays in the run.
    return false;
}

// Takes the choices out of the controls once, so that the answers for many returns need not go
// through the widgets each time.
StateExclusions TfmSelectDrive::Exclusions() const {
    StateExclusions exclusions;
    exclusions.excludeForeign = states_.excludeForeign->isChecked();
    exclusions.states.reserve(static_cast<size_t>(states_.list->count()));
    for (int row = 0; row < states_.list->count(); ++row) {
        const QListWidgetItem& item = *states_.list->item(row);
        const bool checked = item.checkState() == Qt::Checked;
        exclusions.anyChecked = exclusions.anyChecked || checked;
        exclusions.states.emplace_back(SdItemText(item).substr(0, 2), checked);
    }
    return exclusions;
}

// Builds the whole snapshot anew on each call; a loop over returns does better to call Exclusions
// once and ask the result.
bool TfmSelectDrive::IsExcluded(std::string_view state, bool foreign) const {
    return Exclusions().IsExcluded(state, foreign);
}

void TfmSelectDrive::UpdateEFileState() {
    efileState_.clear();
    // Exactly one unchecked state makes a state-only run for it. In any other case efileState_
    // stays empty, which the rest of the dialog takes as a federal run: with 50 items, 49 checks
    // name a state, while 48 or 50 don't.
    if (CheckedStateCount() != states_.list->count() - 1) return;
    for (int row = 0; row < states_.list->count(); ++row) {
        const QListWidgetItem& item = *states_.list->item(row);
        if (item.checkState() != Qt::Checked) efileState_ = SdItemText(item).substr(0, 2);
    }
}

TfmSelectDrive::FileSettings TfmSelectDrive::ReadFileSettings() const {
    FileSettings settings;
    // The lookup ignores case, so a file whose name is stored in other letter case is still found.
    // Each failure below returns the settings without setting Found.
    const std::string path = platform::FindPathIgnoringCase(GetDestinationFolder() + std::string(kFileName));
    if (path.empty()) return settings;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return settings;
    std::ifstream file(path, std::ios::binary);
    std::string record(kRecordLength, ' ');
    file.read(record.data(), static_cast<std::streamsize>(record.size()));
    // A file shorter than one record is treated like no file at all.
    if (file.gcount() != static_cast<std::streamsize>(kRecordLength)) return settings;
    // T record: payment year at positions 2-5, test indicator at 28.
    settings.Found = true;
    // The positions count from 1 and the string from 0, so position 2 is index 1 and position 28
    // is index 27.
    settings.Year = record.substr(1, 4);
    settings.Test = record[27] == 'T';
    return settings;
}

void TfmSelectDrive::LoadFileSettings() {
    const WaitCursor wait;
    UpdateEFileState();
    // Only a federal run takes its year and test mark from the file in the folder, or from the
    // defaults when there is none. A state-only run keeps what the controls show.
    if (efileState_.empty()) {
        const FileSettings file = ReadFileSettings();
        if (file.Found) {
            SetReportingYear(file.Year);
            cbTestMedia_->setChecked(file.Test);
        } else {
            SetReportingYear(defaultYear_);
            cbTestMedia_->setChecked(false);
        }
    }
    // Needed for the state-only case, where SetReportingYear isn't called although the checked
    // states may have changed.
    UpdateOkButton();
}

void TfmSelectDrive::UpdateOkButton() {
    // With all states and foreign addresses excluded nothing is left to report, so OK is off even
    // when the year has its four characters.
    const bool everything = CheckedStateCount() == states_.list->count() && states_.excludeForeign->isChecked();
    bOkay_->setEnabled(reportingYear_.size() == 4 && !everything);
}

bool TfmSelectDrive::CfspBlinking() const { return lbCFSP_->isVisible() && cfspBlink_->isActive(); }

// ---- The folder -----------------------------------------------------------------

std::string TfmSelectDrive::StartFolder() const {
    const platform::settings::RegIniFile ini(services_.settings, shell::kPreferencesRootKey);
    const std::string stored = ini.ReadString(kEfileSection, kFolderValue, "");
    std::error_code error;
    // A stored folder that no longer exists, such as one on a removed drive, is passed over for
    // the IRS folder.
    if (!stored.empty() && std::filesystem::is_directory(stored, error)) return stored;
    // The error code keeps a failure from raising, and the path is returned whether or not the
    // folder could be made.
    if (!program_.IrsFolder.empty()) std::filesystem::create_directories(program_.IrsFolder, error);
    return program_.IrsFolder;
}

void TfmSelectDrive::SetFolder(const std::string& folder) {
    // Comes before LoadFileSettings, which finds the folder by reading this edit's text.
    edDestinationFolder_->setText(platform::ui::PathToQString(folder));
    shell::SetHint(*edDestinationFolder_, folder);
    StatusBar_->setText(platform::ui::PathToQString(folder));
    LoadFileSettings();
}

// ---- The transmitter --------------------------------------------------------------

void TfmSelectDrive::RefreshTransmitterLabels() {
    zod::TZODTable& table = dataModule_.Transmitter();
    // The table is opened on first need. An empty table or an unknown column gives a blank label,
    // not an error.
    if (!table.Active()) table.Open();
    for (const BoundLabel& bound : boundLabels_) {
        const platform::TField* field = table.IsEmpty() ? nullptr : table.FindField(bound.Column);
        bound.Label->setText(field != nullptr ? platform::ui::ToQString(field->AsString()) : QString());
    }
    // Longer texts widen the dialog at once.
    layout()->activate();
    // expandedTo only enlarges, so a size the user has chosen is not reduced when texts get
    // shorter.
    if (isVisible()) resize(size().expandedTo(minimumSizeHint()));
}

// Answers false whenever the flag can't be read: no active client, a closed or empty table, a
// client not found, a missing or null field. It may move the shared client table to the active
// client and leaves it there.
bool TfmSelectDrive::ActiveClientFlag(std::string_view name) const {
    if (program_.ActiveClientID.empty()) return false;
    zod::TZODTable& client = dataModule_.Client();
    if (!client.Active() || client.IsEmpty()) return false;
    const platform::TField* id = client.FindField("Id");
    if (id == nullptr) return false;
    if (id->AsString() != program_.ActiveClientID &&
        !client.Locate("Id", platform::Variant::FromString(program_.ActiveClientID), {}))
        return false;
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

// ---- Commands ---------------------------------------------------------------------

void TfmSelectDrive::bEditTransmitterClick() {
    // The labels are read again afterwards because the edit may have changed the data they show.
    mainWindow_.EditTransmitter({});
    RefreshTransmitterLabels();
}

void TfmSelectDrive::bEditCorrespondenceClick() {
    mainWindow_.EditTransmitter("bEditCorrespondenceInformation");
    RefreshTransmitterLabels();
}

void TfmSelectDrive::bSelectFolderClick() {
    const std::optional<std::string> chosen = services_.dialogs.AskFolder(
        platform::ui::FolderRequest{.Title = std::string(kFolderDialogTitle), .Folder = Folder()});
    // A cancelled choice leaves the folder and the stored setting as they were.
    if (!chosen) return;
    SetFolder(*chosen);
    platform::settings::RegIniFile ini(services_.settings, shell::kPreferencesRootKey);
    // StartFolder reads this same value at the next showing. SetFolder itself doesn't store, so
    // showing the IRS folder as a fallback leaves the setting alone.
    ini.WriteString(kEfileSection, kFolderValue, *chosen);
    ini.UpdateFile();
}

void TfmSelectDrive::bExploreFolderClick() { services_.launcher.ExploreFolder(Folder()); }

void TfmSelectDrive::bRefreshClick() { LoadFileSettings(); }

void TfmSelectDrive::bHelpClick() { mainWindow_.ShowHelpContext(kHelpContext); }

void TfmSelectDrive::ShowFileTypeFlag(bool flagged) {
    QPalette palette = rgPayerFileIndicator_->palette();
    palette.setColor(QPalette::WindowText, flagged ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    rgPayerFileIndicator_->setPalette(palette);
}

// Compares the chosen type with the active client's CorrectedReturns flag. Originals for a client
// with the flag advise "CORRECTED", and a correction for one without it advises "ORIGINAL". A flag
// that can't be read counts as not set.
void TfmSelectDrive::FileTypeLeft() {
    const int type = FileTypeIndex();
    if (type < 0) return;
    const bool corrected = ActiveClientFlag("CorrectedReturns");
    std::string_view marked;
    if (type == kOriginals && corrected) marked = "CORRECTED";
    if (type != kOriginals && !corrected) marked = "ORIGINAL";
    if (marked.empty()) return;
    // Advice only: an OK box with the information icon.
    datamodel::MessageBoxFmt(services_.dialogs, kSdTypeAdvice, kSuggestionCaption, 1, 0, 2, {marked}, {});
}

// Runs the checks in order and closes the dialog only after the last. The failing branches have no
// return of their own, so they count on ErrorAbort and ErrorAbortFmt to leave by raising;
// otherwise accept() would still be reached.
void TfmSelectDrive::bOkayClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // 1. Federal or state-only.
    UpdateEFileState();
    // 2. A type of file.
    if (FileTypeIndex() < 0) {
        // The red caption and the focus are set before the message, because nothing after
        // ErrorAbort runs.
        ShowFileTypeFlag(true);
        for (QRadioButton* button : fileTypeButtons_) {
            // A disabled button can't take the focus, so the first kind that has returns gets it.
            if (!button->isEnabled()) continue;
            button->setFocus();
            break;
        }
        datamodel::ErrorAbort(dialogs, kSdNoFileType);
    }
    zod::TZODTable& transmitter = dataModule_.Transmitter();
    if (!transmitter.Active()) transmitter.Open();
    // 3. A federal file reports the default year in its folder.
    if (efileState_.empty()) {
        transmitter.Refresh();
        // Read again here, since the file may have changed since the dialog last showed its year.
        // No file means the default year, which passes the test below.
        const FileSettings file = ReadFileSettings();
        const std::string year = file.Found ? file.Year : defaultYear_;
        if (year != defaultYear_)
            datamodel::ErrorAbortFmt(dialogs, kSdYearMismatch, Folder(), year, defaultYear_, year);
        SetReportingYear(year);
    }
    // 4. The transmitter data the T record needs.
    for (const SdRequiredField& required : kSdRequiredFields) {
        // In an empty table every field counts as missing, so the message names the first entry,
        // the TIN. A field of blanks counts as missing too.
        const platform::TField* field = transmitter.IsEmpty() ? nullptr : transmitter.FindField(required.Column);
        if (field != nullptr && !platform::TrimStr(field->AsString()).empty()) continue;
        const std::string group =
            platform::TrimStr(required.Correspondence ? kCorrespondenceCaption : kTransmitterCaption);
        datamodel::ErrorAbortFmt(dialogs, kSdMissing, group + ": " + std::string(required.Label));
    }
    // Ends in done(), which also stops the blinking label.
    accept();
}

// ---- The state list ---------------------------------------------------------------

void TfmSelectDrive::SetAllStates(bool checked) {
    // Each change of a check mark makes the list emit a signal. The flag is up during the loop to
    // mark a bulk change, and the callers load the file settings once at its end.
    stateListLoading_ = true;
    for (int row = 0; row < states_.list->count(); ++row)
        states_.list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    stateListLoading_ = false;
}

void TfmSelectDrive::ExcludeAllStates() {
    // With every state checked the run is not state-only, and OK stays on only while foreign
    // addresses are included.
    SetAllStates(true);
    LoadFileSettings();
}

void TfmSelectDrive::IncludeAllStates() {
    SetAllStates(false);
    LoadFileSettings();
}

// Leaves one state unchecked, which is just the pattern UpdateEFileState recognises as a
// state-only run for it.
void TfmSelectDrive::ReportOnlyState(int row) {
    stateListLoading_ = true;
    for (int i = 0; i < states_.list->count(); ++i)
        states_.list->item(i)->setCheckState(i == row ? Qt::Unchecked : Qt::Checked);
    stateListLoading_ = false;
    LoadFileSettings();
}

void TfmSelectDrive::StatePopupAt(const QPoint& position) {
    // The item under the mouse becomes current first, so the menu speaks of the state clicked on.
    // A click on empty space keeps the earlier item.
    if (QListWidgetItem* under = states_.list->itemAt(position)) {
        states_.list->setCurrentItem(under);
        under->setSelected(true);
    }
    const QListWidgetItem* current = states_.list->currentItem();
    // An item can be current without being selected; the single-state entry is shown only when
    // both hold.
    const bool specific = current != nullptr && current->isSelected();
    states_.specificState->setVisible(specific);
    if (specific)
        states_.specificState->setText(
            platform::ui::ToQString("\"" + SdItemText(*current).substr(0, 2) + "\" State Reporting"));
    // The position is in the viewport's coordinates, as itemAt expects above, so it is mapped from
    // the viewport and not from the list.
    states_.popup->popup(states_.list->viewport()->mapToGlobal(position));
}

// ---- The CFSP label ---------------------------------------------------------------

void TfmSelectDrive::ShowCfspLabel() {
    if (!combinedFederalState_ || !ActiveClientFlag("CFSP")) return;
    shell::SetHint(*lbCFSP_, "|Client \"" + program_.ActiveClientID + "\" is a combined federal/state filer");
    // Flag and colour start out agreeing, lit and red, before the timer begins to run.
    cfspLit_ = true;
    QPalette palette = lbCFSP_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lbCFSP_->setPalette(palette);
    lbCFSP_->show();
    cfspBlink_->start();
}

void TfmSelectDrive::HideCfspLabel() {
    cfspBlink_->stop();
    lbCFSP_->hide();
}

// ---- The dialog's life ------------------------------------------------------------

void TfmSelectDrive::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Resetting then would lose the user's choices.
    if (event->spontaneous()) return;
    // 1. The folder: the one kept in the settings, else the IRS folder.
    const std::string folder = StartFolder();
    // 2. Everything included, no year, no test file, the type of file in
    // its normal colour, the folder edit focused.
    SetAllStates(false);
    // Without a current or selected item the popup offers no single state until one is clicked.
    states_.list->setCurrentItem(nullptr);
    states_.list->clearSelection();
    reportingYear_.clear();
    SetReportingYear("");
    // Year and test mark are blank only until SetFolder below: with no state checked the run
    // counts as federal, so LoadFileSettings fills both from the folder's file or the defaults.
    // The states must therefore be cleared before the folder is set.
    cbTestMedia_->setChecked(false);
    states_.excludeForeign->setChecked(false);
    ShowFileTypeFlag(false);
    edDestinationFolder_->setFocus();
    RefreshTransmitterLabels();
    // 3. The folder shown, its file read.
    SetFolder(folder);
    // 4. The combined federal/state filer.
    HideCfspLabel();
    // Hidden first, so a label left from an earlier client doesn't stay when the present one is no
    // combined filer.
    ShowCfspLabel();
}

// Accepting, rejecting and closing the window all pass through here, so the timer doesn't run on
// behind a closed dialog.
void TfmSelectDrive::done(int result) {
    HideCfspLabel();
    QDialog::done(result);
}

bool TfmSelectDrive::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusOut && watched->parent() == rgPayerFileIndicator_) {
        // Leaving the type of file for another control of this dialog.
        QWidget* next = QApplication::focusWidget();
        // By now Qt names the new focus holder. There is no advice when the focus leaves the
        // program, goes to another window such as a message box, or only moves between the buttons
        // of the group.
        if (next != nullptr && next->window() == this && !rgPayerFileIndicator_->isAncestorOf(next))
            platform::ui::RunGuarded(services_.dialogs, [this] { FileTypeLeft(); });
    } else if (type == QEvent::MouseButtonPress && watched == gbDestination_) {
        // A click on the group box or, below, on the list's label is handed on to the control it
        // belongs to.
        edDestinationFolder_->setFocus(Qt::MouseFocusReason);
    } else if (type == QEvent::MouseButtonPress && watched == states_.label) {
        states_.list->setFocus(Qt::MouseFocusReason);
    } else if (type == QEvent::KeyPress && watched == edDestinationFolder_ && edDestinationFolder_->hasFocus()) {
        platform::ui::ParkMouseAtEditEnd(edDestinationFolder_);
    }
    // The filter only watches: no branch swallows an event, so the controls still get their own
    // handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit

// The shared part of the SSA e-file options dialogs (see
// ssa_efile_options_dialog.h): the queries of the run, the folder, the
// submitter data, the state list and the dialog's life. The controls are
// made in ssa_efile_options_controls.cpp.
#include "formkit/efile/ssa_efile_options_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/system_routines.h"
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
#include "platform/variant/variant.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_storage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace formkit {
namespace {

// Relies on the layout StateItemText gives: "CA  (California)" yields "CA". A change to the start
// of that text breaks every lookup by state.
std::string SsaOptItemId(const QListWidgetItem& item) {
    return platform::ui::FromQString(item.text()).substr(0, 2);
}

} // namespace

// The setup is copied, but its string views and the span of required columns still point at the
// caller's data, which must outlive the dialog. The body needs setup_ and services_ ready, since
// BuildControls reads both.
SsaEfileOptionsDialog::SsaEfileOptionsDialog(const SsaEfileOptionsSetup& setup, FormHost& mainWindow,
                                             datamodel::TQLDM& dataModule, const platform::ui::Services& services,
                                             QWidget* parent)
    : QDialog(parent),
      mainWindow_(mainWindow),
      dataModule_(dataModule),
      program_(mainWindow.Program()),
      services_(services),
      setup_(setup) {
    setObjectName(platform::ui::ToQString(setup_.ObjectName));
    setWindowTitle(platform::ui::ToQString(setup_.CreationCaption));
    setModal(true);
    BuildControls();
    // Can run only after BuildControls, as it reads the state list and the OK button.
    UpdateOkButton();
}

// Defined here, where FormKeyPreview is a complete type. The header only declares that class, and
// the unique_ptr member could not be destroyed there.
SsaEfileOptionsDialog::~SsaEfileOptionsDialog() = default;

// "W-2" and 12 give "W-2s = 12". The plural "s" stays for a count of 1 as well.
std::string SsaEfileOptionsDialog::ReturnsPaneText(std::string_view formName, int count) {
    return std::string(formName) + "s = " + std::to_string(count);
}

// The limit counts the id, the blanks and the opening bracket but not the closing one. With "CA",
// "California" and 10, "CA  (California" is cut to "CA  (Calif" and the result is "CA  (Calif)". A
// limit below 2 would cut into the id that SsaOptItemId needs.
std::string SsaEfileOptionsDialog::StateItemText(std::string_view id, std::string_view name, size_t length) {
    std::string text = std::string(id) + "  (" + std::string(name);
    if (length > 0 && text.size() > length) text.resize(length);
    return text + ")";
}

// ---- What the caller sets ---------------------------------------------------------

void SsaEfileOptionsDialog::SetTitle(std::string_view title) { setWindowTitle(platform::ui::ToQString(title)); }

// Uses the form name as it is now, so SetFormName has to come first; a later change of name does
// not redraw the pane.
void SsaEfileOptionsDialog::SetReturnCount(int count) {
    pnOriginals_->setText(platform::ui::ToQString(ReturnsPaneText(formName_, count)));
}

// ---- What the run reads -----------------------------------------------------------

std::string SsaEfileOptionsDialog::Folder() const {
    return platform::ui::PathFromQString(edDestinationFolder_->text());
}

// "/out" becomes "/out/" and "/out/" stays as it is, so callers can append a file name directly.
// An empty edit gives "/".
std::string SsaEfileOptionsDialog::GetDestinationFolder() const {
    std::string folder = Folder();
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

bool SsaEfileOptionsDialog::IsResubmission() const { return chWFID_->isChecked(); }

// The edit keeps its text when the box is unchecked, so the box decides whether that text counts.
std::string SsaEfileOptionsDialog::GetResubmissionWFID() const {
    return chWFID_->isChecked() ? platform::ui::FromQString(edWFID_->text()) : std::string();
}

bool SsaEfileOptionsDialog::ForeignExcluded() const { return states_.excludeForeign->isChecked(); }

int SsaEfileOptionsDialog::CheckedStateCount() const {
    int checked = 0;
    for (int row = 0; row < states_.list->count(); ++row)
        if (states_.list->item(row)->checkState() == Qt::Checked) ++checked;
    return checked;
}

// The wanted state is trimmed and put in upper case, so " ca " finds the item of "CA". Item ids
// have at most two characters, so a longer state name finds nothing.
const QListWidgetItem* SsaEfileOptionsDialog::StateItem(std::string_view state) const {
    const std::string wanted = platform::AnsiUpperCase(platform::TrimStr(state));
    if (wanted.empty()) return nullptr;
    for (int row = 0; row < states_.list->count(); ++row)
        if (SsaOptItemId(*states_.list->item(row)) == wanted) return states_.list->item(row);
    return nullptr;
}

bool SsaEfileOptionsDialog::StateChecked(std::string_view state) const {
    const QListWidgetItem* item = StateItem(state);
    return item != nullptr && item->checkState() == Qt::Checked;
}

bool SsaEfileOptionsDialog::IsStateExcluded(std::string_view state) const {
    // The blank test must come first: StateChecked answers false for a blank state, which would
    // keep the line in.
    if (platform::TrimStr(state).empty()) return true;
    return StateChecked(state);
}

// A checked item is an excluded state, so one unchecked item out of 62 means a single state is
// reported. With 61 checked the second loop returns the id of the remaining one; with 60 or 62
// checked the answer is empty.
std::string SsaEfileOptionsDialog::SingleIncludedState() const {
    if (CheckedStateCount() != states_.list->count() - 1) return {};
    for (int row = 0; row < states_.list->count(); ++row)
        if (states_.list->item(row)->checkState() != Qt::Checked) return SsaOptItemId(*states_.list->item(row));
    return {};
}

// Checking all states is not enough to disable OK, because foreign entities can still be reported.
// Every path that changes either choice must end here.
void SsaEfileOptionsDialog::UpdateOkButton() {
    bOkay_->setEnabled(!(CheckedStateCount() == states_.list->count() && states_.excludeForeign->isChecked()));
}

// ---- The existing file ------------------------------------------------------------

std::string SsaEfileOptionsDialog::ExistingFilePath() const {
    // The folder already ends in "/", so the name is simply appended before the search that
    // ignores case.
    return platform::FindPathIgnoringCase(GetDestinationFolder() + std::string(kFileName));
}

std::string SsaEfileOptionsDialog::ReadExistingFileStart(int bytes) const {
    const std::string path = ExistingFilePath();
    if (path.empty()) return {};
    std::error_code error;
    // A directory that bears the file's name also counts as no file. The overload with an error
    // code returns false on failure instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    return datamodel::ReadFileStart(path, bytes);
}

// Setting the box fires toggled, which enables or disables the edit, but not clicked, so the focus
// stays where it was. The WFID is written even when the box is cleared, and the edit cuts it to
// its maximum length.
void SsaEfileOptionsDialog::SetResubmission(bool checked, std::string_view wfid) {
    chWFID_->setChecked(checked);
    edWFID_->setText(platform::ui::ToQString(platform::TrimStr(wfid)));
}

// When the user checks the box, the next step is to type the WFID, so focus and mouse go to the
// edit. Unchecking moves neither.
void SsaEfileOptionsDialog::ResubmissionClicked(bool checked) {
    if (!checked) return;
    edWFID_->setFocus(Qt::OtherFocusReason);
    platform::ui::MoveMouseToControl(edWFID_);
}

// ---- The folder -------------------------------------------------------------------

std::string SsaEfileOptionsDialog::StartFolder() const {
    const platform::settings::RegIniFile ini(services_.settings, shell::kPreferencesRootKey);
    const std::string stored = ini.ReadString(kEfileSection, setup_.FolderValue, "");
    std::error_code error;
    // The stored folder is used only if it is a directory right now. If it was deleted or its
    // drive is absent, the program's folder serves for this showing and the stored value is left
    // alone.
    if (!stored.empty() && std::filesystem::is_directory(stored, error)) return stored;
    // The setup names a member of ProgramValues, and this reads that member from the live program
    // values. The pointer defaults to null, so each dialog's setup must fill it.
    const std::string& fallback = program_.*setup_.FallbackFolder;
    if (!fallback.empty()) datamodel::ForceFolder(fallback);
    return fallback;
}

// The edit must be set before the file is read, because the file's path is built from the edit's
// text. Reading comes last since it may end through EAbort, and by then edit, hint and status bar
// already agree.
void SsaEfileOptionsDialog::ShowDestinationFolder(const std::string& folder) {
    edDestinationFolder_->setText(platform::ui::PathToQString(folder));
    shell::SetHint(*edDestinationFolder_, folder + "|");
    statbarDestinationFolder_->setText(platform::ui::PathToQString(folder));
    ReadResubmissionInfo();
}

// ---- The submitter ----------------------------------------------------------------

void SsaEfileOptionsDialog::RefreshSubmitterLabels() {
    zod::TZODTable& table = dataModule_.Transmitter();
    if (!table.Active()) table.Open();
    for (const BoundLabel& bound : boundLabels_) {
        // An empty table or an unknown column gives a blank label, so text from an earlier refresh
        // does not linger.
        const platform::TField* field = table.IsEmpty() ? nullptr : table.FindField(bound.Column);
        bound.Label->setText(field != nullptr ? platform::ui::ToQString(field->AsString()) : QString());
    }
    // The new texts may need more room. Activating the layout first makes minimumSizeHint count
    // them.
    layout()->activate();
    // The dialog only grows: at 600 by 400 with a minimum of 640 by 380 it becomes 640 by 400, so
    // a size chosen by the user is not reduced.
    if (isVisible()) resize(size().expandedTo(minimumSizeHint()));
}

// Checks the columns in the order of the setup and reports the first blank one. In a table without
// records, the first required column is the one reported.
void SsaEfileOptionsDialog::RequireSubmitterData() {
    zod::TZODTable& transmitter = dataModule_.Transmitter();
    if (!transmitter.Active()) transmitter.Open();
    // Rereads the table so that the check works on the stored data and not on what the labels last
    // showed.
    transmitter.Refresh();
    for (const SsaRequiredColumn& required : setup_.Required) {
        const platform::TField* field = transmitter.IsEmpty() ? nullptr : transmitter.FindField(required.Column);
        if (field != nullptr && !platform::TrimStr(field->AsString()).empty()) continue;
        // The captions carry blanks for the group box title; trimmed, they start a text such as
        // "Submitter Information: EIN".
        const std::string group =
            platform::TrimStr(required.Correspondence ? kCorrespondenceCaption : kSubmitterCaption);
        datamodel::ErrorAbortResFmt(services_.dialogs, datamodel::kStrRequiredInformationMissing,
                                    group + ": " + std::string(required.Label));
    }
}

// Although const, this may move the shared client table to the active client's record, and it does
// not move it back. A closed or empty table, an unknown client, a missing column and a null value
// all give "".
std::string SsaEfileOptionsDialog::ActiveClientText(std::string_view name) const {
    if (program_.ActiveClientID.empty()) return {};
    zod::TZODTable& client = dataModule_.Client();
    if (!client.Active() || client.IsEmpty()) return {};
    const platform::TField* id = client.FindField("Id");
    if (id == nullptr) return {};
    // Locate runs only when the table is not already on the active client, so the usual call
    // leaves the cursor alone.
    if (id->AsString() != program_.ActiveClientID &&
        !client.Locate("Id", platform::Variant::FromString(program_.ActiveClientID), {}))
        return {};
    const platform::TField* field = client.FindField(name);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

// ---- Commands ---------------------------------------------------------------------

void SsaEfileOptionsDialog::bEditSubmitterClick() {
    mainWindow_.EditTransmitter("bEditSubmitter");
    // The labels hold copies of the column texts, so they are read again after the edit, whether
    // or not anything changed.
    RefreshSubmitterLabels();
}

void SsaEfileOptionsDialog::bEditSubmitterContactClick() {
    mainWindow_.EditTransmitter("bEditSubmitterContact");
    RefreshSubmitterLabels();
}

void SsaEfileOptionsDialog::bSelectFolderClick() {
    const std::optional<std::string> chosen = services_.dialogs.AskFolder(
        platform::ui::FolderRequest{.Title = std::string(kFolderDialogTitle), .Folder = Folder()});
    if (chosen) {
        // Saved before the folder is shown, because showing it reads the file and may end through
        // EAbort; the choice is then already stored. A folder typed by hand is not saved here.
        platform::settings::RegIniFile ini(services_.settings, shell::kPreferencesRootKey);
        ini.WriteString(kEfileSection, setup_.FolderValue, *chosen);
        ini.UpdateFile();
    }
    // After a cancel the edit's own folder is shown again, which also reads the file of a folder
    // typed by hand.
    ShowDestinationFolder(chosen ? *chosen : Folder());
}

void SsaEfileOptionsDialog::bExploreFolderClick() {
    // The wait cursor lasts as long as this object, so it must stay a named local.
    const WaitCursor wait;
    services_.launcher.ExploreFolder(Folder());
}

void SsaEfileOptionsDialog::bFetchSubmitterRecordClick() { ReadResubmissionInfo(); }

void SsaEfileOptionsDialog::bHelpClick() { mainWindow_.ShowHelpContext(setup_.HelpContext); }

void SsaEfileOptionsDialog::Image2Click() {
    services_.launcher.OpenUrl(shell::WebPageAddress(shell::kSsaBusinessServicesOnlinePage));
}

// ---- The state list ---------------------------------------------------------------

void SsaEfileOptionsDialog::SetAllStates(bool checked) {
    // Each item that changes sends itemChanged, whose handler would recount the list: up to 62
    // counts of 62 items. The flag holds these back, and the single UpdateOkButton at the end
    // replaces them.
    stateListLoading_ = true;
    for (int row = 0; row < states_.list->count(); ++row)
        states_.list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    stateListLoading_ = false;
    UpdateOkButton();
}

void SsaEfileOptionsDialog::ExcludeAllStates() { SetAllStates(true); }

void SsaEfileOptionsDialog::IncludeAllStates() { SetAllStates(false); }

// Leaves exactly one state unchecked, so SingleIncludedState then answers with that row's id. A
// row outside the list, such as -1, matches no item and all states end up excluded.
void SsaEfileOptionsDialog::ReportOnlyState(int row) {
    stateListLoading_ = true;
    for (int i = 0; i < states_.list->count(); ++i)
        states_.list->item(i)->setCheckState(i == row ? Qt::Unchecked : Qt::Checked);
    stateListLoading_ = false;
    UpdateOkButton();
}

void SsaEfileOptionsDialog::StatePopupAt(const QPoint& position) {
    // A click below the last item finds nothing here, and the earlier current item, if still
    // selected, remains the one the menu refers to.
    if (QListWidgetItem* under = states_.list->itemAt(position)) {
        states_.list->setCurrentItem(under);
        under->setSelected(true);
    }
    const QListWidgetItem* current = states_.list->currentItem();
    // An item can be current without being selected, so both are asked; otherwise the menu could
    // name a state that is not highlighted.
    const bool specific = setup_.SpecificState && current != nullptr && current->isSelected();
    states_.specificState->setVisible(specific);
    states_.specificState->setEnabled(specific);
    if (specific)
        states_.specificState->setText(platform::ui::ToQString("\"" + SsaOptItemId(*current) + "\" State Reporting"));
    // The list's hint stays away while the menu is open.
    states_.list->setToolTip(QString());
    // popup returns at once and does not wait for a choice. The commands arrive later through the
    // actions' triggered signals.
    states_.popup->popup(states_.list->viewport()->mapToGlobal(position));
}

// ---- The dialog's life ------------------------------------------------------------

void SsaEfileOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // They must not reset what the user has already chosen.
    if (event->spontaneous()) return;
    raise();
    const std::string folder = StartFolder();
    // The same dialog object is shown again and again, so each showing starts with nothing
    // excluded.
    SetAllStates(false);
    states_.list->setCurrentItem(nullptr);
    states_.list->clearSelection();
    // An earlier pop-up may have left the hint empty.
    shell::SetHint(*states_.list, setup_.StateListHint);
    states_.excludeForeign->setChecked(false);
    RefreshSubmitterLabels();
    edDestinationFolder_->setFocus();
    // The existing file may refuse itself with a message; the dialog still
    // shows.
    platform::ui::RunGuarded(services_.dialogs, [&] { ShowDestinationFolder(folder); });
    // Clearing the foreign box in code sends no click, and SetAllStates updated OK while the box
    // still had its old value, so the button is worked out once more.
    UpdateOkButton();
}

// Adds side effects to a few watched events and consumes none: each branch falls through to the
// base class, so the control still handles its press or key.
bool SsaEfileOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == gbDriveInfo_) {
        edDestinationFolder_->setFocus(Qt::MouseFocusReason);
    } else if (type == QEvent::MouseButtonPress && watched == states_.label) {
        states_.list->setFocus(Qt::MouseFocusReason);
    } else if ((type == QEvent::MouseMove || type == QEvent::Enter) && watched == states_.list->viewport()) {
        // Restores the hint only when StatePopupAt has cleared it, so it is not set anew with each
        // mouse move.
        if (states_.list->toolTip().isEmpty()) shell::SetHint(*states_.list, setup_.StateListHint);
    } else if (type == QEvent::KeyPress && (watched == edDestinationFolder_ || watched == edWFID_)) {
        // The cast holds because watched was just compared with the two line edits.
        platform::ui::ParkMouseAtEditEnd(static_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit

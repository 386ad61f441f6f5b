// The range selection dialog (see select_range_dialog.h): its state, the
// commands of its controls and its life as a modal dialog. The controls are
// made in select_range_dialog_controls.cpp.
#include "formkit/window/select_range_dialog.h"

#include "datamodel/main_window_services.h"
#include "engine/access/query.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/window/range_value_model.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/services.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace formkit {
namespace {

// Equal without regard to the case of ASCII letters.
bool SrSameName(std::string_view a, std::string_view b) {
    // Given both ends, std::equal reports names of different length as unequal instead of reading
    // past the shorter one. Bytes outside A to Z must match exactly, whatever the locale.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Restores the default cursor and the buttons when a retrieve ends, also
// when it fails.
class SrRetrieveEnd {
public:
    SrRetrieveEnd(datamodel::MainWindowServices& mainWindow, TfmSelectRangeDlg& dialog)
        : mainWindow_(mainWindow), dialog_(dialog) {}
    // Being a destructor, it also runs when opening the query throws, so the busy cursor cannot
    // stay behind. The buttons are worked out from the state reached by then.
    ~SrRetrieveEnd() {
        mainWindow_.SetBusyCursor(false);
        dialog_.UpdateRangeButtons();
    }
    SrRetrieveEnd(const SrRetrieveEnd&) = delete;
    SrRetrieveEnd& operator=(const SrRetrieveEnd&) = delete;

private:
    datamodel::MainWindowServices& mainWindow_;
    TfmSelectRangeDlg& dialog_;
};

} // namespace

// The query, the main window and the dialog services are borrowed and must outlive the dialog. The
// controls have to be built first, because the two calls after it already use the combo box and
// the buttons.
TfmSelectRangeDlg::TfmSelectRangeDlg(zod::TZODQuery& workQuery, datamodel::MainWindowServices& mainWindow,
                                     const platform::ui::Services& services, RangeCodesHelp help, QWidget* parent)
    : QDialog(parent),
      workQuery_(workQuery),
      mainWindow_(mainWindow),
      dialogs_(services.dialogs),
      help_(services.help),
      codesHelp_(std::move(help)) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    BuildControls();
    // With no fields given, the list holds just the ID number, so there is a selectable column
    // from the start.
    SetFormType({}, {});
    UpdateRangeButtons();
}

TfmSelectRangeDlg::~TfmSelectRangeDlg() = default;

// ---- What the form window sets ---------------------------------------------

std::optional<std::string> TfmSelectRangeDlg::AskRange(std::string_view caption, std::string_view formType,
                                                       std::span<const RangeField> fields, std::string_view tableName,
                                                       std::string_view filterField) {
    // One dialog object serves many questions, so caption, field list, table and preselected field
    // are set anew each time. SetFormType must come before SetFilterField, which searches the list
    // it builds.
    setWindowTitle(platform::ui::ToQString(caption));
    SetFormType(formType, fields);
    SetTableName(tableName);
    SetFilterField(filterField);
    // Cancelling gives no value at all, which callers can tell apart from an accepted range whose
    // filter text is empty.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return rangeFilter_;
}

// Keeps the combo box and `fieldNames_` in step: item i shows the caption of the column at index
// i. Item 0 is the ID number, so the second of the given fields is item 2.
void TfmSelectRangeDlg::SetFormType(std::string_view formName, std::span<const RangeField> fields) {
    formType_ = std::string(formName);
    // Rebuilding the list would otherwise signal a change of selection for every intermediate
    // state. As the signals are off, UpdateShowCodes is called by hand at the end.
    const QSignalBlocker quiet(cbFilters_);
    cbFilters_->clear();
    fieldNames_.clear();
    cbFilters_->addItem(platform::ui::ToQString(kRangeIdNumber.Caption));
    fieldNames_.emplace_back(kRangeIdNumber.FieldName);
    cbFilters_->setCurrentIndex(0);
    for (const RangeField& field : fields) {
        cbFilters_->addItem(platform::ui::ToQString(RangeFieldCaption(field)));
        fieldNames_.emplace_back(field.FieldName);
    }
    UpdateShowCodes();
}

void TfmSelectRangeDlg::SetTableName(std::string_view tableName) { tableName_ = std::string(tableName); }

// Preselects the column, ignoring ASCII case. A name that is not in the list is still remembered,
// but the selection stays where it was.
void TfmSelectRangeDlg::SetFilterField(std::string_view fieldName) {
    filterField_ = std::string(fieldName);
    const auto found = std::find_if(fieldNames_.begin(), fieldNames_.end(),
                                    [&](const std::string& name) { return SrSameName(name, fieldName); });
    if (found == fieldNames_.end()) return;
    const QSignalBlocker quiet(cbFilters_);
    cbFilters_->setCurrentIndex(static_cast<int>(found - fieldNames_.begin()));
    UpdateShowCodes();
}

// ---- The range ---------------------------------------------------------------

void TfmSelectRangeDlg::SetRangeStart(int recordNo) {
    // Record numbers count from 1 in the order of the value list; 0 means that this side of the
    // range is open.
    rangeStart_ = recordNo;
    model_->SetRange(rangeStart_, rangeEnd_);
    UpdatePopup();
}

void TfmSelectRangeDlg::SetRangeEnd(int recordNo) {
    rangeEnd_ = recordNo;
    model_->SetRange(rangeStart_, rangeEnd_);
    UpdatePopup();
}

// Clears both bounds before telling the model once, so the grid never shows half a range.
void TfmSelectRangeDlg::ResetRange() {
    rangeStart_ = 0;
    rangeEnd_ = 0;
    model_->SetRange(0, 0);
    UpdatePopup();
}

bool TfmSelectRangeDlg::ValuesOpen() const { return workQuery_.Active(); }

// Brings the buttons into line with the query and the current row. It has to be called after
// anything that opens or closes the values.
void TfmSelectRangeDlg::UpdateRangeButtons() {
    const bool open = ValuesOpen();
    bStartRange_->setEnabled(open);
    bEndRange_->setEnabled(open);
    bReset_->setEnabled(open);
    // An empty, closed grid is taken out of the tab order.
    grid_->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    const int rows = open ? model_->rowCount() : 0;
    // With no current row this is -1, which disables moving back but still allows moving forward
    // while there are rows.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    navFirst_->setEnabled(rows > 0 && row > 0);
    navPriorPage_->setEnabled(rows > 0 && row > 0);
    navPrior_->setEnabled(rows > 0 && row > 0);
    // With 5 rows the last one is row 4, where 4 < 4 fails and the forward buttons go grey.
    navNext_->setEnabled(rows > 0 && row < rows - 1);
    navNextPage_->setEnabled(rows > 0 && row < rows - 1);
    navLast_->setEnabled(rows > 0 && row < rows - 1);
    UpdatePopup();
}

void TfmSelectRangeDlg::UpdatePopup() {
    const bool open = ValuesOpen();
    popupStart_->setEnabled(open);
    popupEnd_->setEnabled(open);
    // CurrentRecord gives 0 when there is no record, and 0 also stands for an unset bound. The
    // tests for non-zero below keep those two from matching and ticking a menu entry.
    const int current = CurrentRecord();
    popupStart_->setChecked(open && current != 0 && current == rangeStart_);
    popupEnd_->setChecked(open && current != 0 && current == rangeEnd_);
}

std::string TfmSelectRangeDlg::RecordValue(int recordNo) const {
    const auto& values = model_->Values();
    // Record numbers are 1-based while the vector is 0-based: record 1 is element 0. Anything
    // outside the list gives an empty text.
    if (recordNo < 1 || recordNo > static_cast<int>(values.size())) return {};
    return values[static_cast<size_t>(recordNo - 1)].Text;
}

// Turns the grid's 0-based row into a 1-based record number, leaving 0 free to mean no record.
int TfmSelectRangeDlg::CurrentRecord() const {
    if (!ValuesOpen() || model_->rowCount() == 0) return 0;
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

std::string TfmSelectRangeDlg::DescribeRange() const {
    RangeBounds range;
    // An unset bound is left out rather than filled with an empty text, so the wording can tell an
    // open side from a blank value.
    if (rangeStart_ != 0) range.Start = RecordValue(rangeStart_);
    if (rangeEnd_ != 0) range.End = RecordValue(rangeEnd_);
    return DescribeRangeText(platform::ui::FromQString(cbFilters_->currentText()), range);
}

std::string TfmSelectRangeDlg::SelectedField() const {
    const int item = cbFilters_->currentIndex();
    // The combo box reports -1 when nothing is selected, hence the test of both ends.
    return item >= 0 && item < static_cast<int>(fieldNames_.size()) ? fieldNames_[static_cast<size_t>(item)]
                                                                     : std::string();
}

// Turns the chosen records into the condition the caller receives. It needs the value list and the
// open query, so it must run before CloseValues.
void TfmSelectRangeDlg::BuildRangeFilter() {
    const std::string field = SelectedField();
    RangeBounds range;
    if (rangeStart_ != 0) range.Start = RecordValue(rangeStart_);
    if (rangeEnd_ != 0) range.End = RecordValue(rangeEnd_);
    bool currency = false;
    if (ValuesOpen()) {
        const platform::TField* column = workQuery_.FindField(field);
        // The column type comes from the result set itself; RangeConditionText is told when the
        // values are currency.
        currency = column != nullptr && column->DataType() == platform::ftCurrency;
    }
    SetRangeFilter(RangeConditionText(field, range, currency));
}

// ---- Commands ----------------------------------------------------------------

void TfmSelectRangeDlg::CloseValues() {
    // Query and model are emptied together, so that ValuesOpen and the row count do not contradict
    // each other.
    workQuery_.Close();
    model_->SetValues({});
}

// Loads the distinct values of the selected column into the model. The old bounds are dropped as
// well, since record numbers from an earlier list would point at other values.
void TfmSelectRangeDlg::RetrieveClick() {
    const std::string field = SelectedField();
    CloseValues();
    workQuery_.ClearSQL();
    // DISTINCT gives each value one record number, and ORDER BY gives the order on which both the
    // start and end logic and the incremental search rely.
    workQuery_.SetSQL("SELECT DISTINCT " + field + " FROM " + tableName_ + " ORDER BY " + field);
    // Created before the busy cursor is set, so that each way out of this method, an exception
    // included, restores it.
    SrRetrieveEnd end(mainWindow_, *this);
    mainWindow_.SetBusyCursor(true);
    ResetRange();
    workQuery_.Open();
    std::vector<RangeValueModel::Value> values;
    workQuery_.First();
    while (!workQuery_.Eof()) {
        const platform::TField& column = workQuery_.Fields()[0];
        // Both forms are kept: the field's text is what range and search work with, through
        // `Text`, and the display text goes along with it.
        values.push_back({column.AsString(), column.DisplayText()});
        workQuery_.Next();
    }
    workQuery_.First();
    model_->SetValues(std::move(values));
    // The only column is stretched to the full width of the grid.
    grid_->horizontalHeader()->resizeSection(0, grid_->viewport()->width());
    if (model_->rowCount() > 0) MoveTo(0);
    // Reached only when the retrieve succeeded, so the search box stays disabled while there is
    // nothing to search.
    search_->setEnabled(true);
    search_->setFocus();
}

// Acts as a toggle: choosing the record that already is the start clears it.
void TfmSelectRangeDlg::StartRangeClick() {
    const int current = CurrentRecord();
    if (current == 0) return;
    if (current == rangeStart_) {
        SetRangeStart(0);
        return;
    }
    // An end before the new start is dropped, so the range never runs backwards: with 3 to 5 set,
    // a start at 8 leaves 8 with an open end. The field is set directly because SetRangeStart then
    // passes both bounds to the model.
    if (rangeEnd_ < current) rangeEnd_ = 0;
    SetRangeStart(current);
}

void TfmSelectRangeDlg::EndRangeClick() {
    const int current = CurrentRecord();
    if (current == 0) return;
    if (current == rangeEnd_) {
        SetRangeEnd(0);
        return;
    }
    // The mirror case: with the start at 5, an end at 2 leaves an open start up to 2. Equal
    // numbers are allowed and select a single value.
    if (current < rangeStart_) rangeStart_ = 0;
    SetRangeEnd(current);
}

void TfmSelectRangeDlg::ResetClick() { ResetRange(); }

void TfmSelectRangeDlg::DisplayClick() {
    dialogs_.ShowMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information, DescribeRange(), platform::ui::DialogButtons::Ok));
}

// Shows the range in words before it takes effect. Answering No leaves the dialog open with the
// range as it was.
void TfmSelectRangeDlg::OkayClick() {
    const std::string question = platform::ui::FromQString(windowTitle()) + "\r\n\r\n" + DescribeRange() +
                                 "\r\n\r\nOkay to proceed?";
    const platform::ui::DialogResult answer = dialogs_.ShowMessageBox(platform::ui::MessageDialog(
        platform::ui::DialogType::Confirmation, question, platform::ui::DialogButtons::YesNo));
    if (answer != platform::ui::DialogResult::Yes) return;
    // Must come before accept(), which goes through done(), where the values are closed and the
    // range is reset.
    BuildRangeFilter();
    accept();
}

void TfmSelectRangeDlg::ShowCodesClick() {
    // The help topic is opened only when the help file could be prepared; otherwise the command
    // ends here.
    if (!shell::PrepareHelpFile(dialogs_, help_, codesHelp_.HelpFile, codesHelp_.InstalledProgram,
                                kHelpUnavailableCaption, codesHelp_.InstallationHint))
        return;
    help_.ShowContext(codesHelp_.HelpFile, kTinCodesHelpContext);
}

// The loaded values and bounds belong to the column selected before, so they are discarded. The
// user has to retrieve again before a new range can be set.
void TfmSelectRangeDlg::FilterChange() {
    CloseValues();
    ResetRange();
    search_->clear();
    search_->setEnabled(false);
    UpdateShowCodes();
    UpdateRangeButtons();
}

void TfmSelectRangeDlg::UpdateShowCodes() {
    // Decided by the caption shown, not by position, because the order of the fields differs with
    // the caller's list.
    bTinCodes_->setVisible(platform::ui::FromQString(cbFilters_->currentText()) == kShowCodesCaption);
}

// ---- Moving in the value list ------------------------------------------------

void TfmSelectRangeDlg::MoveTo(int row) {
    const int rows = model_->rowCount();
    if (rows == 0) return;
    // Callers may pass a row beyond either end: with 10 rows, a page down from row 5 by 20 records
    // lands on row 9.
    row = std::clamp(row, 0, rows - 1);
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

void TfmSelectRangeDlg::MoveBy(int records) {
    const QModelIndex current = grid_->currentIndex();
    // Without a current row the count starts at the first one.
    MoveTo((current.isValid() ? current.row() : 0) + records);
}

void TfmSelectRangeDlg::IncrementalSearch(const QString& typed) {
    const QString upper = typed.toUpper();
    if (upper != typed) {
        // Setting the text puts the cursor at the end, so its position is kept for someone typing
        // in the middle of the text.
        const int cursor = search_->cursorPosition();
        search_->setText(upper);
        search_->setCursorPosition(cursor);
    }
    if (upper.isEmpty() || !ValuesOpen()) return;
    const auto& values = model_->Values();
    // The values come sorted: the first one that starts with the text, or
    // else the first one that sorts after it.
    int nearest = -1;
    // A value with the typed prefix wins over the nearest one. With ADAMS, BAKER and COLE, typing
    // "BA" goes to BAKER, while "BO" has no match and goes to COLE, the first value after it.
    for (size_t row = 0; row < values.size(); ++row) {
        const QString value = platform::ui::ToQString(values[row].Text).toUpper();
        if (value.startsWith(upper)) {
            MoveTo(static_cast<int>(row));
            return;
        }
        if (nearest < 0 && value > upper) nearest = static_cast<int>(row);
    }
    // When no value sorts after the text either, the current row stays where it is.
    if (nearest >= 0) MoveTo(nearest);
}

// ---- The dialog's life -------------------------------------------------------

void TfmSelectRangeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window. The
    // setup below belongs to the opening only.
    if (event->spontaneous()) return;
    // Paired with the restart in done(), which ends every run of the dialog.
    mainWindow_.StopMessageTimer();
    raise();
    activateWindow();
    cbFilters_->setMaxVisibleItems(std::max(1, cbFilters_->count()));
    cbFilters_->setFocus();
    // Set here and not in the constructor, because the hint contains the caption that AskRange
    // gives for this question.
    shell::SetHint(*bOkay_, platform::ui::FromQString(windowTitle()) + "~for the selected Range.|");
}

// Accepting and rejecting both pass through here, so this is the one place that returns the dialog
// to its empty state for the next question. The filter text is not touched, as AskRange still
// reads it afterwards.
void TfmSelectRangeDlg::done(int result) {
    mainWindow_.StartMessageTimer();
    CloseValues();
    ResetRange();
    search_->clear();
    search_->setEnabled(false);
    UpdateRangeButtons();
    // Comes last, since it hides the dialog and lets exec() return.
    QDialog::done(result);
}

// Lets the navigation keys move in the value list while the focus is on another control. While no
// values are loaded the keys keep their normal meaning.
bool TfmSelectRangeDlg::PreviewKey(int key) {
    if (!ValuesOpen()) return false;
    QToolButton* button = nullptr;
    switch (key) {
    case Qt::Key_PageUp: button = navPriorPage_; break;
    case Qt::Key_PageDown: button = navNextPage_; break;
    case Qt::Key_End: button = navLast_; break;
    case Qt::Key_Home: button = navFirst_; break;
    case Qt::Key_Up: button = navPrior_; break;
    case Qt::Key_Down: button = navNext_; break;
    default: return false;
    }
    // The key counts as handled even when its button is disabled, so at the end of the list it
    // does not fall through to the focused control.
    if (button->isEnabled()) button->click();
    return true;
}

bool TfmSelectRangeDlg::eventFilter(QObject* watched, QEvent* event) {
    // The grid and its viewport are left out because the grid handles these keys itself when it
    // has the focus.
    if (event->type() == QEvent::KeyPress && watched != grid_ && watched != grid_->viewport()) {
        if (PreviewKey(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    // Makes the pane behave like a button: it is highlighted under the mouse, and releasing a
    // mouse button on it drops down the field list.
    if (watched == paneSelectFilter_) {
        switch (event->type()) {
        case QEvent::Enter:
            paneSelectFilter_->setForegroundRole(QPalette::HighlightedText);
            paneSelectFilter_->setBackgroundRole(QPalette::Highlight);
            break;
        case QEvent::Leave:
            paneSelectFilter_->setForegroundRole(QPalette::WindowText);
            paneSelectFilter_->setBackgroundRole(QPalette::Window);
            break;
        case QEvent::MouseButtonRelease:
            cbFilters_->showPopup();
            // The release is consumed here, whereas the enter and leave events go on to the base
            // class.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit

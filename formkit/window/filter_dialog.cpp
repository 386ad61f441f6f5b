// The filter dialog (see filter_dialog.h): its state, the commands of its
// controls and its life as a modal dialog. The controls are made in
// filter_dialog_controls.cpp.
#include "formkit/window/filter_dialog.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/filter_dialog_type_combo.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/fields.h"
#include "platform/datetime/number_text.h"
#include "platform/ui/services.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <string>

namespace formkit {
namespace {

// The amount edit's text as cents: ",0.00" and "(,0.00)" as shown, or
// as typed ("1234.5", "-3"); nullopt for other text.
std::optional<int64_t> FdAmountOfText(std::string text) {
    bool negative = false;
    std::string plain;
    for (const char c : text) {
        // Grouping commas, blanks and the dollar sign carry no value and are dropped before the
        // number is read.
        if (c == ',' || c == ' ' || c == '$') continue;
        // An opening parenthesis marks a negative amount: "(1,234.50)" leaves "1234.50" in `plain`
        // and comes back as -123450 cents.
        if (c == '(' || c == ')') {
            negative = negative || c == '(';
            continue;
        }
        plain.push_back(c);
    }
    // An emptied edit reads as zero, not as text that is no amount.
    if (plain.empty()) return int64_t{0};
    const std::optional<int64_t> cents = AmountFromGeneralText(plain);
    if (!cents) return std::nullopt;
    return negative ? -*cents : *cents;
}

// `cents` as the amount edit shows it: ",0.00;(,0.00)".
std::string FdAmountShown(int64_t cents) {
    std::string money = AmountMoneyText(cents);
    // The edit shows no currency sign, so the first dollar sign is cut out wherever it stands,
    // also behind an opening parenthesis.
    const size_t dollar = money.find('$');
    if (dollar != std::string::npos) money.erase(dollar, 1);
    return money;
}

} // namespace

TfmFilterDialog::TfmFilterDialog(datamodel::MainWindowServices& mainWindow, const platform::ui::Services& services,
                                 QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow), dialogs_(services.dialogs) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    // Must come before Reset, which uses the controls through their pointers; these are null until
    // BuildControls has run.
    BuildControls();
    Reset();
}

TfmFilterDialog::~TfmFilterDialog() {
    // The type list closes its list as it goes, after this part of the
    // dialog is gone: it must not report that any more.
    if (auto* types = dynamic_cast<PopupReportingComboBox*>(cbType_)) types->SetPopupReport({});
}

// ---- What the form window does ------------------------------------------------

void TfmFilterDialog::Reset() {
    lbFields_->clear();
    memoFilter_->clear();
    conditions_.Clear();
    SetAmount(0);
    ReleaseOperators();
    chResetVoids_->setChecked(false);
    cbType_->clear();
    // Cleared together with the combo's items, because typeValues_ is read by the combo's row
    // number.
    typeValues_.clear();
    typeColumn_.clear();
    typeHint_.clear();
    shell::SetHint(*cbType_, "");
    // The type list stays hidden and out of the tab order until showEvent finds items in it.
    cbType_->hide();
    cbType_->setFocusPolicy(Qt::NoFocus);
    // Comes last, since the enabled states are worked out from the list, the operators and the
    // conditions just cleared.
    UpdateButtons();
}

void TfmFilterDialog::AddField(std::string_view field) { lbFields_->addItem(platform::ui::ToQString(field)); }

void TfmFilterDialog::AddCurrencyFields(const platform::TDataSet& dataSet) {
    const platform::TFields& fields = dataSet.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const platform::TField& field = fields[i];
        if (field.DataType() == platform::ftCurrency && !field.Calculated()) AddField(field.FieldName());
    }
}

// Caption and value are appended together, so that row n of the combo belongs to typeValues_[n];
// GetFilterText relies on this.
void TfmFilterDialog::AddTypeItem(std::string_view caption, std::string_view value) {
    cbType_->addItem(platform::ui::ToQString(caption));
    typeValues_.emplace_back(value);
}

void TfmFilterDialog::SetTypeHint(std::string_view hint) {
    typeHint_ = std::string(hint);
    shell::SetHint(*cbType_, hint);
}

// Appends to whatever the type list holds, so Reset has to come first: "All Wagers" must land on
// row 0, the row GetFilterText takes as no type.
void TfmFilterDialog::FillWagerTypes(std::string_view typeColumn, std::span<const std::string_view> boxItems) {
    typeColumn_ = std::string(typeColumn);
    AddTypeItem(kAllWagers, "");
    for (const std::string_view item : boxItems) {
        const size_t tab = item.find('\t');
        // "Slots<TAB>2" gives caption "Slots" and value "2". Without a tab, `tab` is npos, the
        // whole item becomes the caption and the value stays empty.
        AddTypeItem(item.substr(0, tab), tab == std::string_view::npos ? std::string_view() : item.substr(tab + 1));
    }
    SetTypeHint(kWagerTypeHint);
    cbType_->setCurrentIndex(0);
}

// ---- What the form window reads -------------------------------------------------

bool TfmFilterDialog::ResetVoids() const { return chResetVoids_->isChecked(); }

std::vector<std::string> TfmFilterDialog::FilterLines() const {
    std::vector<std::string> lines;
    const QString text = memoFilter_->toPlainText();
    // Splitting an empty text would still give one empty line; returning early makes
    // FilterLineCount 0, which UpdateBeginButton needs.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(platform::ui::FromQString(line));
    return lines;
}

int TfmFilterDialog::FilterLineCount() const { return static_cast<int>(FilterLines().size()); }

std::string TfmFilterDialog::GetFilterText() const {
    const int type = cbType_->currentIndex();
    // Row 0 means all types, and a combo without a choice has row -1; both fall through to the
    // filter without a type. The upper bound protects the index into typeValues_.
    if (cbType_->count() > 0 && type > 0 && type < static_cast<int>(typeValues_.size()))
        return conditions_.FilterText(typeColumn_, typeValues_[static_cast<size_t>(type)]);
    return conditions_.FilterText();
}

// ---- The amount -------------------------------------------------------------------

int64_t TfmFilterDialog::Amount() const {
    return FdAmountOfText(platform::ui::FromQString(edValue_->text())).value_or(0);
}

void TfmFilterDialog::SetAmount(int64_t cents) { edValue_->setText(platform::ui::ToQString(FdAmountShown(cents))); }

// ---- Commands -------------------------------------------------------------------

std::string TfmFilterDialog::SelectedField() const {
    // A list can keep a current item that is not selected, so both are asked. An empty result
    // means that no field is chosen, and the callers test for that.
    const QListWidgetItem* item = lbFields_->currentItem();
    return item != nullptr && item->isSelected() ? platform::ui::FromQString(item->text()) : std::string();
}

// The group gives -1 when no button is down. Code 0 is a real operator ("<"), so callers compare
// with 0 and do not test for nonzero.
int TfmFilterDialog::DownOperator() const { return operators_->checkedId(); }

void TfmFilterDialog::ReleaseOperators() {
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // while the buttons are released and then restored.
    operators_->setExclusive(false);
    for (QAbstractButton* button : operators_->buttons()) button->setChecked(false);
    operators_->setExclusive(true);
}

// Recomputes the enabled states from the selection, the pressed operator and the conditions. Call
// it after a change to one of them: Accept needs a field and an operator, Reject a field that
// already has a condition.
void TfmFilterDialog::UpdateButtons() {
    const std::string field = SelectedField();
    for (QAbstractButton* button : operators_->buttons()) button->setEnabled(!field.empty());
    sbAccept_->setEnabled(!field.empty() && DownOperator() >= 0);
    sbReject_->setEnabled(!field.empty() && conditions_.Find(field) >= 0);
    UpdateBeginButton();
}

void TfmFilterDialog::UpdateBeginButton() {
    bOkay_->setEnabled((FilterLineCount() > 0 && conditions_.Count() > 0) || chResetVoids_->isChecked());
}

void TfmFilterDialog::FieldClick() {
    mainWindow_.ClearStatusMessage();
    const std::string field = SelectedField();
    if (!field.empty()) {
        mainWindow_.ShowStatusMessage("Field Selected = " + field);
        const int entry = conditions_.Find(field);
        // A field with a condition brings back its operator and amount for editing. For a field
        // without one the amount returns to 0, but the pressed operator stays down.
        if (entry >= 0) {
            // The stored operator code is also the button's id in the group. setChecked does not
            // send idClicked, so OperatorClick does not run and the focus stays in the list.
            if (QAbstractButton* button = operators_->button(conditions_.OperatorOf(entry))) button->setChecked(true);
            SetAmount(conditions_.CentsOf(entry));
        } else {
            SetAmount(0);
        }
    }
    // Accept depends on the operator that may just have been restored, so this follows it.
    UpdateButtons();
}

void TfmFilterDialog::OperatorClick(int code) {
    UpdateButtons();
    QAbstractButton* button = operators_->button(code);
    if (button != nullptr && button->isChecked()) {
        // With the old amount selected, the first key typed replaces it.
        edValue_->setFocus();
        edValue_->selectAll();
    }
}

void TfmFilterDialog::AcceptClick() {
    const std::string field = SelectedField();
    const int code = DownOperator();
    if (field.empty() || code < 0) return;
    const int64_t cents = Amount();
    // Writes back the amount as it was understood, so the edit agrees with the stored condition:
    // "1234.5" is stored as 123450 cents and shown as "1,234.50".
    SetAmount(cents);
    // Set returns the entry's index, whose line is appended; lines listed earlier stay until
    // RefreshClick rebuilds the list.
    ShowCondition(conditions_.Set(field, code, cents));
    UpdateButtons();
    lbFields_->setFocus();
}

void TfmFilterDialog::RejectClick() {
    conditions_.Remove(SelectedField());
    // The listed text is not tied to the entries, so removing a condition means writing all
    // remaining lines anew.
    RefreshClick();
    UpdateButtons();
}

void TfmFilterDialog::RefreshClick() {
    memoFilter_->clear();
    for (int entry = 0; entry < conditions_.Count(); ++entry) ShowCondition(entry);
    UpdateBeginButton();
}

void TfmFilterDialog::ShowCondition(int entry) {
    memoFilter_->appendPlainText(platform::ui::ToQString(conditions_.Line(entry)));
}

void TfmFilterDialog::AmountEnter() {
    SetAmount(Amount());
    if (sbAccept_->isEnabled()) {
        // Goes through the button's clicked signal, so Enter takes the same guarded path to
        // AcceptClick as the mouse.
        sbAccept_->click();
    } else {
        // Accept is disabled while the field or the operator is missing, so the user is sent back
        // to the list.
        lbFields_->setFocus();
    }
}

void TfmFilterDialog::TypeListShown(bool shown) {
    if (shown) {
        std::string hint = typeHint_;
        // The closing bar belongs to the hint's notation and is not shown: "Select the type of
        // wager to be filtered|" loses its last character.
        if (!hint.empty() && hint.back() == '|') hint.pop_back();
        mainWindow_.ShowTrayMessage(platform::ui::FromQString(windowTitle()), hint);
    } else {
        mainWindow_.ShowTrayMessage("", "");
    }
}

// ---- The dialog's life ------------------------------------------------------------

void TfmFilterDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system also sends show events, for instance when a minimised window is restored;
    // these must not move the focus or uncheck the box in the middle of a session.
    if (event->spontaneous()) return;
    // Paired with StartMessageTimer in done().
    mainWindow_.StopMessageTimer();
    raise();
    activateWindow();
    lbFields_->setFocus();
    chResetVoids_->setChecked(false);
    // Decided here because the types are added between Reset, which hides the list, and exec().
    const bool types = cbType_->count() > 0;
    cbType_->setVisible(types);
    cbType_->setFocusPolicy(types ? Qt::StrongFocus : Qt::NoFocus);
    shell::SetHint(*cbType_, types ? typeHint_ : std::string());
    UpdateButtons();
}

// Qt leads both accept() and reject() through done(), so the timer stopped in showEvent starts
// again whether the user chose Begin, Cancel or Escape.
void TfmFilterDialog::done(int result) {
    mainWindow_.StartMessageTimer();
    QDialog::done(result);
}

bool TfmFilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbFields_) {
        if (event->type() == QEvent::FocusIn) gbFields_->setTitle(platform::ui::ToQString(kFieldsFocusedCaption));
        if (event->type() == QEvent::FocusOut) gbFields_->setTitle(platform::ui::ToQString(kFieldsCaption));
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                edValue_->setFocus();
                edValue_->selectAll();
                // Consumes the key. Otherwise Enter would travel on to the dialog, which answers
                // it by pressing its default button.
                return true;
            }
        }
    } else if (watched == edValue_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                AmountEnter();
                return true;
            }
        }
        // Shows the typed amount in its full form on leaving the edit; text that is no amount
        // turns into 0. The event is not consumed, as the edit must still handle losing the focus.
        if (event->type() == QEvent::FocusOut) SetAmount(Amount());
    } else if (watched == bOkay_ && event->type() == QEvent::FocusIn) {
        mainWindow_.ClearStatusMessage();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit

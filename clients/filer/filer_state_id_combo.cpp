// The "State" box of the filer window's State ID page (see
// filer_state_id_combo.h).
#include "clients/filer/filer_state_id_combo.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/qt_text.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>


namespace clients {

namespace {

// Letters typed become capitals; longer texts are refused.
class StateIdComboUpperCase final : public QValidator {
public:
    StateIdComboUpperCase(int maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}

    // Rewrites the input in place, so the line edit shows the capitals. The length is tested after
    // the conversion because capitals can be longer: "ß" becomes "SS". Invalid makes the line edit
    // refuse the change, and shorter texts are accepted as they are.
    State validate(QString& input, int& position) const override {
        (void)position;
        input = input.toUpper();
        return input.size() <= maxLength_ ? Acceptable : Invalid;
    }

private:
    int maxLength_;
};

// Keeps the data set's controls disabled for a scope.
class StateIdComboControlsOff {
public:
    // Pairs DisableControls with EnableControls through the destructor, so the controls come back
    // on even when reading the data set throws.
    explicit StateIdComboControlsOff(platform::TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~StateIdComboControlsOff() { dataSet_.EnableControls(); }
    StateIdComboControlsOff(const StateIdComboControlsOff&) = delete;
    StateIdComboControlsOff& operator=(const StateIdComboControlsOff&) = delete;

private:
    platform::TDataSet& dataSet_;
};

constexpr int kStateIdComboCodeColumn = 0;
constexpr int kStateIdComboNameColumn = 1;

} // namespace

void SetUpperCaseInput(QLineEdit& edit, int maxLength) {
    edit.setMaxLength(maxLength);
    // The line edit is the validator's parent and deletes it.
    edit.setValidator(new StateIdComboUpperCase(maxLength, &edit));
}

FilerStateIdCombo::FilerStateIdCombo(QWidget* parent) : QComboBox(parent) {
    // Must come first: a combo box has no line edit until it is editable, and the completer and
    // the input rule below both need one.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The code is typed whole; completing it would pick a state not meant.
    setCompleter(nullptr);
    SetUpperCaseInput(*lineEdit(), 2);
    setMaxVisibleItems(kListRows);

    states_ = new QStandardItemModel(0, 2, this);
    auto* list = new QTableView(this);
    list->setObjectName(QStringLiteral("StateList"));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setShowGrid(false);
    list->setWordWrap(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setStretchLastSection(true);
    setModel(states_);
    setView(list);
    // The column whose text goes into the box when a row is picked, so picking a state enters its
    // code and not its name.
    setModelColumn(kStateIdComboCodeColumn);
    SetText({});
    // Wide enough for a code and two blanks.
    setMinimumContentsLength(4);
}

// Rebuilds the list from scratch. The typed text is saved first because changing the rows can make
// the combo box select an entry and overwrite the text; SetText puts it back at the end.
void FilerStateIdCombo::ReadStates(platform::TDataSet* states) {
    const QString typed = lineEdit()->text();
    states_->removeRows(0, states_->rowCount());
    names_.clear();
    // Requires browse state as well as an open data set, since the loop moves the cursor. In
    // another state, such as an edit in progress, the list stays empty.
    if (states != nullptr && states->Active() && states->State() == platform::dsBrowse) {
        const platform::TField& code = states->FieldByName("Id");
        const platform::TField& name = states->FieldByName("Name");
        // Stands before the first move and lasts until after the bookmark is restored, so bound
        // controls do not follow the cursor through the records.
        StateIdComboControlsOff controlsOff(*states);
        const platform::TBookmark place = states->GetBookmark();
        for (states->First(); !states->Eof(); states->Next()) {
            const std::string id = code.AsString();
            const std::string text = name.AsString();
            // For a repeated code emplace keeps the first name, while the list below shows both
            // rows.
            names_.emplace(id, text);
            states_->appendRow({new QStandardItem(platform::ui::ToQString(id)),
                                new QStandardItem(platform::ui::ToQString(text))});
        }
        if (!place.empty() && states->BookmarkValid(place)) states->GotoBookmark(place);
    }
    auto* list = static_cast<QTableView*>(view());
    list->resizeColumnToContents(kStateIdComboCodeColumn);
    list->resizeColumnToContents(kStateIdComboNameColumn);
    const int width = list->columnWidth(kStateIdComboCodeColumn) + list->columnWidth(kStateIdComboNameColumn) +
                      list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth() + 8;
    // Set on the list, not the box, so the open list can be wider than the box and show codes and
    // names in full.
    list->setMinimumWidth(width);
    SetText(platform::ui::FromQString(typed));
}

// Exact match, case included. The box makes its text capitals, so a code stored in small letters
// would not be found from typed text.
std::string FilerStateIdCombo::StateName(std::string_view state) const {
    const auto found = names_.find(std::string(state));
    return found == names_.end() ? std::string() : found->second;
}

std::string FilerStateIdCombo::Text() const { return platform::ui::FromQString(lineEdit()->text()); }

void FilerStateIdCombo::SetText(std::string_view text) {
    // Has to precede setText: dropping the current entry also clears the line edit, which would
    // wipe a text set before it.
    setCurrentIndex(-1);
    lineEdit()->setText(platform::ui::ToQString(text));
}

void FilerStateIdCombo::showPopup() {
    QComboBox::showPopup();
    if (OnListOpened) OnListOpened();
}

// Qt also calls this itself, for instance when the box is hidden, so OnListClosed can run without
// a matching OnListOpened.
void FilerStateIdCombo::hidePopup() {
    QComboBox::hidePopup();
    if (OnListClosed) OnListClosed();
}

} // namespace clients

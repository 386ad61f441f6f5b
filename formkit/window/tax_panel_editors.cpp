// The box editors of tax_panel_editors.h: the capitalising name edit, the
// state combo, the column label, the date edit and the number edit.
#include "formkit/window/tax_panel_editors.h"

#include "formkit/description/box_value_rules.h"

#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QStandardItemModel>
#include <QTreeView>
#include <QValidator>

namespace formkit {
namespace {

// Room the state combo's code takes: two capitals and the edit's margins.
constexpr int kStateComboMinimumWidth = 24;

// The picker button's picture: the calendar.
constexpr int kEditorsCalendarImage = 45;

// The date form used in the range message of TBoxDateEdit::StoreText: 4 March 2021 gives
// 03/04/2021.
std::string EditorsDateText(platform::TDateTime date) {
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(date, year, month, day);
    return platform::Format("%.2d/%.2d/%.4d", month, day, year);
}

// Whether a letter typed at `cursor` starts a word: after a blank, or with
// `punctuation` also after one of . , ; : [ ] ( ).
bool EditorsWordStart(const QString& text, int cursor, bool punctuation) {
    // The start of the text counts as a word start; returning here also keeps at(cursor - 1)
    // inside the text.
    if (cursor <= 0) return true;
    const QChar before = text.at(cursor - 1);
    return before.isSpace() || (punctuation && QStringLiteral(".,;:[]()").contains(before));
}

} // namespace

// ---- TBoxNameEdit ---------------------------------------------------------

TBoxNameEdit::TBoxNameEdit(QWidget* parent) : TDBEdit(parent) {}

void TBoxNameEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool words = property(kCapitalizeWordsProperty).toBool();
    // Only a single lower-case letter typed without Ctrl or Alt qualifies. A selection is about to
    // be replaced, so the text before it decides: with "smith" selected in "john smith", the
    // character before is a blank and a typed s becomes S. After "a." a typed b becomes B only
    // when kCapitalizeWordsProperty is set, as the other property does not count punctuation.
    if ((words || property(kCapitalizeFirstProperty).toBool()) && typed.size() == 1 && typed.at(0).isLower() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
        EditorsWordStart(selectedText().isEmpty() ? text() : text().left(selectionStart()),
                         selectedText().isEmpty() ? cursorPosition() : selectionStart(), words)) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(), event->isAutoRepeat());
        TDBEdit::keyPressEvent(&upper);
        // Qt looks at the original event to decide whether the key goes on to the parent, so the
        // answer given to the copy is carried back.
        event->setAccepted(upper.isAccepted());
        return;
    }
    TDBEdit::keyPressEvent(event);
}

// ---- TStateCombo ----------------------------------------------------------

// Hears the list data set's changes and has the combo read it again.
class TStateCombo::ListLink final : public platform::TDataLink {
public:
    explicit ListLink(TStateCombo& combo) : combo_(combo) {}

protected:
    void ActiveChanged() override { combo_.ReadList(); }
    void DataSetChanged() override { combo_.ReadList(); }
    // Moving through the list changes none of its rows, so there is nothing to read again.
    void DataSetScrolled(int distance) override { (void)distance; }

private:
    TStateCombo& combo_;
};

TStateCombo::TStateCombo(QWidget* parent) : QComboBox(parent), listLink_(std::make_unique<ListLink>(*this)) {
    setEditable(true);
    // Enter on an unknown code must not add a row: the rows of model_ and the entries of codes_
    // have to stay in step, because Pick uses the row as an index into codes_.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Two characters until SetDataField finds a string field that states its own size.
    lineEdit()->setMaxLength(2);
    // Keys and double clicks in an editable combo arrive at its line edit, not at the combo, so
    // eventFilter has to watch the line edit.
    lineEdit()->installEventFilter(this);
    // No drop-down button: the list opens on a double click.
    setStyleSheet(QStringLiteral("QComboBox { padding: 0px 1px; border: 0px; }"
                                 "QComboBox::drop-down { width: 0px; border: 0px; }"
                                 "QComboBox::down-arrow { image: none; width: 0px; }"));
    // Column 0 holds the code, which is what the edit shows, and column 1 the name, which appears
    // only in the opened list.
    model_ = new QStandardItemModel(0, 2, this);
    auto* view = new QTreeView(this);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    setModel(model_);
    setView(view);
    setModelColumn(0);
    // The combo itself may be as narrow as kStateComboMinimumWidth, which would leave the names no
    // room in the list.
    view->setMinimumWidth(160);
    // The first three callbacks bring the field's value into the edit; OnUpdateData goes the other
    // way and writes the edit's text to the field.
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnEditingChange = [this] { ShowField(); };
    link_.OnActiveChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { WriteField(); };
    // textEdited comes from the user's typing and not from setText, so the upper-casing below does
    // not call this handler again. setText moves the cursor to the end, so its place is put back
    // for typing in the middle of the code.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (showing_) return;
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = lineEdit()->cursorPosition();
            lineEdit()->setText(upper);
            lineEdit()->setCursorPosition(cursor);
        }
        // From here on ShowField leaves the typed text alone, until the link no longer counts as
        // modified.
        link_.Modified();
    });
    // activated is sent for a choice by the user, not for the setCurrentIndex call in ReadList.
    connect(this, &QComboBox::activated, this, [this](int index) { Pick(index); });
    listSource_.SetDataSet(nullptr);
    // Attached last, because ReadList, which this link calls, needs model_ in place.
    listLink_->SetDataSource(&listSource_);
}

// The new style sheet replaces the constructor's, and with it the rules that gave the button no
// width. A double click then goes to the line edit as usual instead of opening the list.
void TStateCombo::ShowDropDownButton() {
    DoubleClickDrops = false;
    setStyleSheet(QStringLiteral("QComboBox { padding: 0px 1px; border: 0px; }"));
}

TStateCombo::~TStateCombo() {
    // The callbacks of both links use this combo, so they are detached while its members still
    // exist.
    listLink_->SetDataSource(nullptr);
    link_.SetDataSource(nullptr);
}

void TStateCombo::SetDataSource(platform::TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TStateCombo::SetDataField(std::string_view name) {
    link_.SetFieldName(name);
    // The limit changes only if the field is found now and is a string with a size. SetDataSource
    // does not look at it again, so a field that becomes available later leaves the limit as it
    // was.
    if (const platform::TField* field = link_.Field();
        field != nullptr && field->DataType() == platform::ftString && field->Size() > 0)
        lineEdit()->setMaxLength(field->Size());
    ShowField();
}

void TStateCombo::SetList(platform::TDataSet* list, std::string_view codeColumn, std::string_view nameColumn) {
    // The column names are set before the data set, because attaching it may already make
    // listLink_ call ReadList, which looks them up.
    codeColumn_ = codeColumn;
    nameColumn_ = nameColumn;
    listSource_.SetDataSet(list);
    ReadList();
}

void TStateCombo::showPopup() {
    if (codes_.empty() && EmptyList) {
        // The window it opens may fill the list; the list is read again
        // when its data set changes.
        try {
            // EmptyList is the owner's callback and may throw; the error is dealt with here so
            // that it does not pass through Qt's event handling.
            EmptyList();
        } catch (...) {
            platform::ui::HandleControlError(OnError);
        }
        return;
    }
    QComboBox::showPopup();
}

bool TStateCombo::InList(std::string_view code) const {
    for (const std::string& known : codes_)
        if (platform::AnsiSameText(known, code)) return true;
    return false;
}

std::string TStateCombo::Text() const { return platform::ui::FromQString(currentText()); }

QSize TStateCombo::minimumSizeHint() const {
    // The width is fixed, so neither long codes nor names in the list make the combo ask for more
    // room in its box.
    return QSize(kStateComboMinimumWidth, lineEdit()->minimumSizeHint().height());
}

QSize TStateCombo::sizeHint() const { return minimumSizeHint(); }

namespace {

// The state lists some combo is walking (the interface thread's only). The
// walk makes a list tell every link of a change once more; another combo of
// the same list must not walk it again then, or each of the many combos of
// a year's windows would start the others' walks over, without end.
std::vector<const platform::TDataSet*>& StateListsWalked() {
    // One vector for all combos, so that a combo can see that another one is walking the same
    // list.
    static std::vector<const platform::TDataSet*> walked;
    return walked;
}

} // namespace

void TStateCombo::ReadList() {
    // The walk moves the list's cursor and switches its controls off and on, which can make this
    // combo's own link call back in here.
    if (reading_) return;
    platform::TDataSet* list = listSource_.DataSet();
    std::vector<const platform::TDataSet*>& walked = StateListsWalked();
    if (list != nullptr && std::find(walked.begin(), walked.end(), list) != walked.end()) return;
    // Moving the cursor would disturb a record that is being edited or inserted, so the combo
    // keeps the codes it has until the list reports a change in browse state.
    if (list != nullptr && list->Active() && list->State() != platform::dsBrowse) return;
    struct Reading {
        bool& flag;
        std::vector<const platform::TDataSet*>& walked;
        explicit Reading(bool& f, std::vector<const platform::TDataSet*>& w, const platform::TDataSet* list)
            : flag(f), walked(w) {
            flag = true;
            walked.push_back(list);
        }
        // As a destructor this also runs when the walk throws; otherwise the list would stay
        // marked and no combo would read it again. Nested readings end in reverse order, so the
        // last entry is this one's own.
        ~Reading() {
            flag = false;
            walked.pop_back();
        }
    } reading(reading_, walked, list);
    // The rows are gathered in locals first, so an exception during the walk leaves codes_ and
    // model_ as they were and still matching.
    std::vector<std::string> codes;
    std::vector<std::string> names;
    if (list != nullptr && list->Active()) {
        const platform::TField* id = list->FindField(codeColumn_);
        const platform::TField* name = list->FindField(nameColumn_);
        if (id != nullptr) {
            list->DisableControls();
            try {
                // The place is taken before First() and restored after the walk, so the user's row
                // in the list stays current. An empty bookmark means there is no row to go back
                // to.
                const platform::TBookmark place = list->GetBookmark();
                for (list->First(); !list->Eof(); list->Next()) {
                    codes.push_back(id->AsString());
                    // A missing name column gives empty names, which keeps both vectors the same
                    // length for the loop that fills the model.
                    names.push_back(name != nullptr ? name->AsString() : std::string());
                }
                if (!place.empty()) list->GotoBookmark(place);
            } catch (...) {
                // DisableControls needs its counterpart on both ways out, or the list's other
                // controls would stay frozen after an error.
                list->EnableControls();
                throw;
            }
            list->EnableControls();
        }
    }
    showing_ = true;
    // Emptying and refilling the model changes the text in the edit, so a code the user is in the
    // middle of typing is kept here and put back below.
    const QString shown = currentText();
    model_->removeRows(0, model_->rowCount());
    for (std::size_t row = 0; row < codes.size(); ++row)
        model_->appendRow({new QStandardItem(platform::ui::ToQString(codes[row])),
                           new QStandardItem(platform::ui::ToQString(names[row]))});
    codes_ = std::move(codes);
    // QComboBox makes the first row current when rows come into an empty list; this takes that
    // back, so the combo does not show a state nobody chose.
    setCurrentIndex(-1);
    setEditText(shown);
    showing_ = false;
    ShowField();
}

void TStateCombo::ShowField() {
    // Text the user has typed and not yet written wins over the field's value.
    if (link_.IsModified()) return;
    const platform::TField* field = link_.Field();
    const QString text = field != nullptr ? platform::ui::ToQString(field->AsString()) : QString();
    // The same text again would drop the user's selection.
    if (text == currentText()) return;
    showing_ = true;
    setEditText(text);
    showing_ = false;
}

void TStateCombo::WriteField() {
    platform::TField* field = link_.Field();
    if (field == nullptr) return;
    const std::string code = platform::ui::FromQString(currentText().trimmed().toUpper());
    // An empty code passes without a look at the list, so the box can be cleared. For instance "
    // nj " is looked up and stored as "NJ". With an empty list every other code is refused, unless
    // Quiet answers true. Refuse ends in a throw, so a refused code never reaches the field.
    if (!code.empty() && !InList(code) && !(Quiet && Quiet())) Refuse();
    platform::ui::StoreChosenText(*field, code);
}

void TStateCombo::Refuse() {
    if (Beep) Beep();
    else QApplication::beep();
    setFocus();
    showing_ = true;
    setEditText(QString());
    showing_ = false;
    // The base class's version, so that an empty list does not call EmptyList from here. The list
    // has to open before the throw, and while it is visible focusOutEvent does not try to write.
    QComboBox::showPopup();
    throw platform::EAbort();
}

void TStateCombo::Pick(int index) {
    // Qt may pass -1 for no row, and codes_ is the list that the row must lie in.
    if (index < 0 || index >= static_cast<int>(codes_.size())) return;
    // Copied out before the pick starts, because a change to the list during it may make ReadList
    // replace codes_.
    const QString code = platform::ui::ToQString(codes_[static_cast<std::size_t>(index)]);
    platform::ui::PickInBoundControl(
        link_, [this] { ShowField(); },
        [this, code] {
            showing_ = true;
            setEditText(code);
            showing_ = false;
        },
        OnError);
}

bool TStateCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonDblClick && DoubleClickDrops) {
            // The combo's own showPopup, so a double click on an empty list calls EmptyList.
            showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key that changes the text first puts the data set into edit
            // mode; a refusal swallows the key.
            if (!platform::ui::AcceptTextKey(link_, *key, false, OnError)) return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TStateCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The list dropping down takes the focus for a moment: the code is
    // written when the focus leaves the combo for another control.
    if (view()->isVisible()) return;
    try {
        // Writing can throw, as Refuse does for an unknown code, and an exception must not leave a
        // Qt event handler.
        UpdateRecord();
    } catch (...) {
        platform::ui::HandleControlError(OnError);
    }
}

// ---- TDBFieldLabel --------------------------------------------------------

class TDBFieldLabel::Link final : public platform::TDataLink {
public:
    explicit Link(TDBFieldLabel& label) : label_(label) {}

protected:
    void ActiveChanged() override { label_.ShowField(); }
    // Which field changed does not matter: ShowField reads the label's own field afresh.
    void RecordChanged(platform::TField* field) override {
        (void)field;
        label_.ShowField();
    }
    void LayoutChanged() override { label_.ShowField(); }

private:
    TDBFieldLabel& label_;
};

TDBFieldLabel::TDBFieldLabel(QWidget* parent) : QLabel(parent), link_(std::make_unique<Link>(*this)) {}

// The link holds a reference to this label, so it is detached before the label's members go.
TDBFieldLabel::~TDBFieldLabel() { link_->SetDataSource(nullptr); }

void TDBFieldLabel::SetDataSource(platform::TDataSource* source) {
    link_->SetDataSource(source);
    ShowField();
}

void TDBFieldLabel::SetDataField(std::string_view name) {
    field_ = std::string(name);
    ShowField();
}

void TDBFieldLabel::ShowField() {
    const platform::TDataSet* dataSet = link_->DataSet();
    // The field is looked up by name each time instead of being kept, so no pointer can go stale
    // when the data set closes or its layout changes. No data set, a closed one, an empty name or
    // an unknown one all give an empty label.
    const platform::TField* field =
        dataSet != nullptr && link_->Active() && !field_.empty() ? dataSet->FindField(field_) : nullptr;
    setText(field != nullptr ? platform::ui::ToQString(field->DisplayText()) : QString());
}

} // namespace formkit

// ---- TBoxDateEdit ---------------------------------------------------------

namespace formkit {

TBoxDateEdit::TBoxDateEdit(QWidget* parent) : TDBDateEdit(parent) {
    QAction* pick = addAction(shell::MenuImage(kEditorsCalendarImage), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("pickDate"));
    QObject::connect(pick, &QAction::triggered, this, [this] {
        try {
            ShowPicker();
        } catch (...) {
            platform::ui::HandleControlError(OnError);
        }
    });
}

void TBoxDateEdit::SetRange(int firstYear, platform::TDateTime latest) {
    // Stored only: the calendar takes both limits the next time it opens, and StoreText checks
    // typed dates against the latest one. A latest date of 0 means no limit.
    firstYear_ = firstYear;
    latest_ = latest;
}

void TBoxDateEdit::ShowPicker() {
    // Built on first use and then kept for later openings; as a child of the edit it is destroyed
    // with it.
    if (picker_ == nullptr) {
        picker_ = new QCalendarWidget(this);
        picker_->setObjectName(QStringLiteral("calendar"));
        // A popup is a window of its own that closes on a click outside it, which is why it is
        // placed in global coordinates below.
        picker_->setWindowFlags(Qt::Popup);
        const auto chosen = [this](QDate date) {
            try {
                Pick(platform::EncodeDate(date.year(), date.month(), date.day()));
            } catch (...) {
                platform::ui::HandleControlError(OnError);
            }
        };
        // clicked covers the mouse and activated also the Enter key; both lead to the same Pick.
        QObject::connect(picker_, &QCalendarWidget::clicked, this, chosen);
        QObject::connect(picker_, &QCalendarWidget::activated, this, chosen);
    }
    // The limits are set at every opening, as SetRange may have been called since, and before the
    // selected date, which has to lie within them.
    picker_->setMinimumDate(QDate(firstYear_, 1, 1));
    if (latest_ != 0) {
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(latest_, year, month, day);
        picker_->setMaximumDate(QDate(year, month, day));
    } else if (pickerLastYear_ > 0) {
        picker_->setMaximumDate(QDate(pickerLastYear_, 12, 31));
    }
    const platform::TField* field = Field();
    // A date of 0 counts as no date, as in FieldText; the calendar then keeps the selection it
    // has.
    if (field != nullptr && !field->IsNull() && field->AsDateTime() != 0) {
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(field->AsDateTime(), year, month, day);
        picker_->setSelectedDate(QDate(year, month, day));
    }
    picker_->move(mapToGlobal(QPoint(0, height())));
    picker_->show();
    picker_->setFocus(Qt::PopupFocusReason);
}

void TBoxDateEdit::Pick(platform::TDateTime date) {
    // Hidden first, so the calendar also closes when the checks below store nothing.
    if (picker_ != nullptr) picker_->hide();
    platform::TField* field = Field();
    platform::TDataSet* dataSet = DataSource() != nullptr ? DataSource()->DataSet() : nullptr;
    if (field == nullptr || dataSet == nullptr || ReadOnly()) return;
    // A data set that is already editing or inserting stays in that state. The date goes to the
    // field without passing StoreText, since the calendar's maximum already keeps to latest_.
    if (dataSet->State() == platform::dsBrowse) dataSet->Edit();
    field->SetAsDateTime(date);
    setFocus(Qt::OtherFocusReason);
}

std::string TBoxDateEdit::FieldText(const platform::TField& field, bool display) const {
    // A stored date of 0 shows as an empty box instead of as the calendar's base date; null is
    // left to the base class.
    if (!field.IsNull() && field.AsDateTime() == 0) return {};
    return TDBDateEdit::FieldText(field, display);
}

namespace {

// `text` with a last part of one or two digits (the year) written in full
// in the 100 years from `epoch`; any other text as it is.
std::string EditorsYearInEpoch(std::string_view text, int epoch) {
    std::string full(text);
    const std::size_t end = full.find_last_not_of(' ');
    // An epoch of 0 switches the completion off, and a text of nothing but blanks has no year to
    // complete.
    if (epoch == 0 || end == std::string::npos) return full;
    std::size_t start = end + 1;
    while (start > 0 && full[start - 1] >= '0' && full[start - 1] <= '9') --start;
    const std::size_t digits = end + 1 - start;
    // Only one or two digits after the second slash count as a short year: "3/4" and "3/4/2021"
    // both come back as they are.
    if (digits == 0 || digits > 2 || start == 0 || full[start - 1] != '/' ||
        std::count(full.begin(), full.end(), '/') != 2)
        return full;
    const int typed = std::stoi(full.substr(start, digits));
    const int century = epoch / 100 * 100;
    // With an epoch of 1950, "3/4/50" gives 1950, while "3/4/49" would give 1949, which lies
    // before the epoch, and so becomes 2049.
    const int year = century + typed < epoch ? century + 100 + typed : century + typed;
    return full.replace(start, digits, std::to_string(year));
}

} // namespace

void TBoxDateEdit::StoreText(platform::TField& field, std::string_view text) const {
    // The base class converts the text by storing it, so the old value has to be read first to be
    // put back if the date turns out too late.
    const platform::Variant before = field.AsVariant();
    TDBDateEdit::StoreText(field, EditorsYearInEpoch(text, yearEpoch_));
    if (latest_ == 0 || field.IsNull() || field.AsDateTime() <= latest_) return;
    // Formatted before the next line, which takes the refused date out of the field again.
    const std::string typed = EditorsDateText(field.AsDateTime());
    field.SetAsVariant(before);
    throw platform::EConvertError(platform::Format("Date %s exceeds maximum %s", typed, EditorsDateText(latest_)));
}

// ---- TBoxNumberEdit -------------------------------------------------------

TBoxNumberEdit::TBoxNumberEdit(QWidget* parent) : TDBEdit(parent) { setAlignment(Qt::AlignRight); }

void TBoxNumberEdit::SetNumber(int32_t low, int32_t high, int decimals) {
    low_ = low;
    high_ = high;
    decimals_ = decimals;
    // Both bounds at 0 mean no bounds, here and in StoreText.
    const bool bounded = low != 0 || high != 0;
    if (decimals == 0) {
        // Digits only; the bounds are checked when the value is written.
        auto* validator = new QIntValidator(this);
        // With a low bound of 0 or more a minus sign cannot be typed. For a range of 10 to 50 a 7
        // can still be typed; StoreText refuses it.
        if (bounded && low >= 0) validator->setBottom(0);
        setValidator(validator);
    } else {
        auto* validator = new QDoubleValidator(this);
        validator->setDecimals(decimals);
        validator->setNotation(QDoubleValidator::StandardNotation);
        // The C locale fixes the decimal sign as a point, whatever the machine's regional settings
        // are.
        validator->setLocale(QLocale::c());
        setValidator(validator);
    }
}

void TBoxNumberEdit::SetMaxCharacters(int length) {
    // Set before the next line, because MaxTextLength reads it. A length of 0 or less goes back to
    // the field's own limit.
    maxCharacters_ = length;
    setMaxLength(MaxTextLength(Field()));
}

int TBoxNumberEdit::MaxTextLength(const platform::TField* field) const {
    return maxCharacters_ > 0 ? maxCharacters_ : TDBEdit::MaxTextLength(field);
}

void TBoxNumberEdit::StoreText(platform::TField& field, std::string_view text) const {
    const platform::Variant before = field.AsVariant();
    TDBEdit::StoreText(field, text);
    // Clearing the box is allowed whatever the bounds are.
    if ((low_ == 0 && high_ == 0) || field.IsNull()) return;
    if (NumberWithin(field.AsFloat(), low_, high_)) return;
    // The value was already stored for the comparison. In a box for 1 to 12 a typed 13 sits in the
    // field for a moment, then the earlier value returns and the message is raised.
    field.SetAsVariant(before);
    throw platform::EConvertError(platform::Format("Value must be between %d and %d", low_, high_));
}

// ---- TBoxAmountEdit -------------------------------------------------------

namespace {

// Whether `text` shows an amount of zero ("0", "0.00", "0,000.00", "-0").
bool EditorsZeroAmount(const QString& text) {
    // At least one 0 is required, so an empty text or a lone "-" is not a zero amount. "10.00"
    // fails at its first character.
    bool zero = false;
    for (const QChar c : text) {
        if (c == u'0') zero = true;
        else if (c != u'.' && c != u',' && c != u'-' && c != u' ' && c != u'$') return false;
    }
    return zero;
}

} // namespace

TBoxAmountEdit::TBoxAmountEdit(std::string_view boxName, QWidget* parent) : TDBEdit(parent), boxName_(boxName) {
    setAlignment(Qt::AlignRight);
}

void TBoxAmountEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // The first key in an untouched box that shows zero replaces the zero: 5 typed over "0.00"
    // gives "5", not "0.005". Once a key has modified the text the test fails, so "0.5" can be
    // typed one character after another.
    if (!isModified() && !hasSelectedText() && !typed.isEmpty() && typed.at(0).isPrint() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 &&
        EditorsZeroAmount(text()))
        selectAll();
    TDBEdit::keyPressEvent(event);
}

void TBoxAmountEdit::StoreText(platform::TField& field, std::string_view text) const {
    try {
        TDBEdit::StoreText(field, text);
    } catch (const platform::EConvertError&) {
        // Tells focusOutEvent that the text was refused, since the exception itself may be dealt
        // with before control gets back there.
        refused_ = true;
        const std::string box = boxName_.empty() ? std::string("This box") : "Box \"" + boxName_ + "\"";
        throw platform::EConvertError(platform::Format("%s takes an amount, such as 1234.56: \"%s\" is not an amount.",
                                                       box, std::string(text)));
    }
}

void TBoxAmountEdit::focusOutEvent(QFocusEvent* event) {
    // Cleared first, so that only a refusal during this loss of focus counts and not one left from
    // an earlier write.
    refused_ = false;
    TDBEdit::focusOutEvent(event);
    if (!refused_) return;
    refused_ = false;
    // The last good value again, and the focus back in the box.
    if (const platform::TField* field = Field()) setText(platform::ui::ToQString(FieldText(*field, false)));
    setModified(false);
    // A focus reason after which nothing else selects: the amount is
    // selected here, once, for what is typed next to replace it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setFocus(Qt::ActiveWindowFocusReason);
            selectAll();
        },
        Qt::QueuedConnection);
}

// ---- TBoxCodeListEdit -----------------------------------------------------

namespace {

// Accepts a text that is one of the codes, and, while it is typed, one
// that begins one; upper-cases what is typed.
class CodeListValidator final : public QValidator {
public:
    CodeListValidator(std::span<const std::string_view> codes, QObject* parent) : QValidator(parent), codes_(codes) {}
    State validate(QString& input, int& /*position*/) const override {
        // The input is changed in place, and the line edit takes over the changed text.
        input = input.toUpper();
        const std::string text = platform::ui::FromQString(input);
        if (text.empty()) return Acceptable;
        bool begins = false;
        for (const std::string_view code : codes_) {
            // A full match wins at once, even if a longer code begins the same way. With the codes
            // "A" and "BC1", "A" is acceptable, "BC" intermediate, and "X" invalid, so that key is
            // refused.
            if (code == text) return Acceptable;
            begins = begins || code.starts_with(text);
        }
        return begins ? Intermediate : Invalid;
    }

private:
    std::span<const std::string_view> codes_;
};

} // namespace

// The span is kept, not the codes, both here and in the validator, so the table behind it must
// outlive the edit.
TBoxCodeListEdit::TBoxCodeListEdit(std::span<const std::string_view> codes, QWidget* parent)
    : TDBEdit(parent), codes_(codes) {
    SetCharCase(platform::ui::TEditCharCase::Upper);
    setValidator(new CodeListValidator(codes, this));
}

void TBoxCodeListEdit::StoreText(platform::TField& field, std::string_view text) const {
    const std::string code = platform::AnsiUpperCase(text);
    // The validator lets an unfinished code such as "BC" stand in the edit, so the whole code is
    // checked here before anything is stored.
    if (!CodeListTakes(codes_, code))
        throw platform::EConvertError(platform::Format("\"%s\" is not one of the box's codes", code));
    TDBEdit::StoreText(field, code);
}

// ---- TBoxMaskedEdit -------------------------------------------------------

TBoxMaskedEdit::TBoxMaskedEdit(QWidget* parent) : TDBEdit(parent) {}

void TBoxMaskedEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                           (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0;
    const QString shown = text();
    // Judged by letters and digits, so the mask's blanks and punctuation, such as "(   )    -",
    // still count as an empty box.
    const bool empty = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isLetterOrNumber(); });
    // A click can leave the cursor in the middle of an empty mask, where the first character would
    // then land; it goes to the start instead. A box with something in it keeps the cursor where
    // the user put it.
    if (character && empty && !inputMask().isEmpty() && !hasSelectedText() && cursorPosition() != 0)
        setCursorPosition(0);
    TDBEdit::keyPressEvent(event);
}

void TBoxMaskedEdit::StoreText(platform::TField& field, std::string_view text) const {
    // Checked on the text before the field is touched, so unlike the date and number edits there
    // is no earlier value to put back.
    if (!MaskTakes(EditMask(), text))
        throw platform::EConvertError(platform::Format("\"%s\" does not fill the box", std::string(text)));
    TDBEdit::StoreText(field, text);
}

} // namespace formkit

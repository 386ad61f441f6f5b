// The roll-forward options dialog (see roll_client_dialog.h): its controls
// and layout, the combo's events, the database label and the buttons.
#include "clients/roll_forward/roll_client_dialog.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "platform/text/ansi_case.h"
#include "platform/text/collation.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace clients {

namespace roll_client_dialog {
namespace {

using platform::ui::ToQString;

// The main window's pictures of Begin and Help.
constexpr int kBeginImage = 32;
constexpr int kHelpImage = 37;
// The characters of an item that hold the client's Id.
constexpr int kIdChars = 8;

// The label is a child of `owner`, which deletes it, so the pointers the dialog keeps need no
// cleanup of their own.
QLabel* MakeLabel(QWidget& owner, const char* name, std::string_view caption) {
    auto* label = platform::ui::Named(new QLabel(ToQString(caption), &owner), name);
    return label;
}

// The start state is passed in rather than fixed here, so that BuildControls can take it from the
// defaults of ClientRollForwardOptions.
QCheckBox* MakeCheckBox(QWidget& owner, const char* name, std::string_view caption, bool checked) {
    auto* box = platform::ui::Named(new QCheckBox(ToQString(caption), &owner), name);
    box->setChecked(checked);
    return box;
}

// `format` with its one "%s" replaced by the prior year.
std::string WithPriorYear(std::string_view format) {
    // Only the first "%s" is replaced, and a format without one comes back unchanged.
    std::string text(format);
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, quillory::kPriorTaxYear);
    return text;
}

// The Id an item holds: its first eight characters, trimmed.
std::string ItemId(std::string_view item) {
    // ChoiceTexts pads the Id to eight characters before " : ", so "ACME     : ACME CORP" is cut
    // to "ACME    " and trimmed to "ACME". An item shorter than eight is taken whole, and the
    // blank item gives an empty Id.
    return datamodel::TrimStr(item.substr(0, std::min<size_t>(item.size(), kIdChars)));
}

} // namespace
} // namespace roll_client_dialog

using platform::ui::FromQString;
using platform::ui::ToQString;

// The line edit exists only once the combo is editable, so setEditable comes before anything that
// uses lineEdit(). NoInsert keeps Enter from adding typed text to the list, which therefore holds
// only what SetChoices put there.
RollClientCombo::RollClientCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A double click lands on the line edit, a child widget, and not on the combo, so it has to be
    // caught by a filter.
    lineEdit()->installEventFilter(this);
    // Typed text is upper case, as the items are.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // Text that is already upper case is left untouched, because setText would drop the
        // selection and move the caret.
        if (upper == text) return;
        // The caret is read before setText, which moves it to the end; without this, typing in the
        // middle of the text would jump away after each lower-case letter. setText does not emit
        // textEdited, so the handler does not call itself again.
        const int caret = lineEdit()->cursorPosition();
        lineEdit()->setText(upper);
        lineEdit()->setCursorPosition(caret);
    });
}

// A handler that answers false keeps the list closed; with no handler set the list opens as usual.
// The double click in eventFilter comes through here too, so it passes the same test.
void RollClientCombo::showPopup() {
    if (OnDropDown && !OnDropDown()) return;
    QComboBox::showPopup();
}

void RollClientCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The combo's own list takes the focus while it is open.
    if (event->reason() == Qt::PopupFocusReason) return;
    // An open list means that the user is still choosing, whatever reason the focus event gives,
    // so the exit check waits.
    if (view() != nullptr && view()->isVisible()) return;
    // The widget that now has the focus is handed on as the next one. It can be null, which
    // ComboExit takes as a case with nothing to check.
    if (OnExit) OnExit(QApplication::focusWidget(), event->reason());
}

// Returning true consumes the double click, so the line edit does not also select a word. With the
// combo disabled, the event goes the normal way.
bool RollClientCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick && isEnabled()) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// The order of the last three calls matters: LayOut places the widgets that BuildControls creates,
// and SetChoices fills the combo. Until the caller supplies choices the combo holds just the blank
// item, so SelectedClientId is empty, which stands for every client.
TqlRollClientDlg::TqlRollClientDlg(RollClientDialogServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("qlRollClientDlg"));
    setWindowTitle(ToQString("Roll Forward " + std::string(quillory::kPriorTaxYear) + " Clients (Filers)"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    LayOut();
    SetChoices({});
}

TqlRollClientDlg::~TqlRollClientDlg() {
    // The combo outlives this part of the dialog while Qt takes it down,
    // and the focus leaving it then is no user's doing.
    cbSpecificClient_->OnDropDown = nullptr;
    cbSpecificClient_->OnExit = nullptr;
}

// Each control is created with the dialog as its parent, so Qt deletes it. The handlers set here
// capture `this`, which is why the destructor clears those of the combo.
void TqlRollClientDlg::BuildControls() {
    using namespace roll_client_dialog;
    fileNameLabel_ = MakeLabel(*this, "lbFileName", "File Name: ");
    fileNameValue_ = MakeLabel(*this, "lbFileNameValue", "");
    databaseLabel_ = MakeLabel(*this, "lbDatabase", "Database: ");
    databaseValue_ = MakeLabel(*this, "lbDatabaseValue", "");
    databaseValue_->setCursor(Qt::PointingHandCursor);
    // The same width is used in SetPriorYear to shorten the path, so the label keeps its size
    // whatever path is shown.
    databaseValue_->setMinimumWidth(kPathChars * databaseValue_->fontMetrics().averageCharWidth());
    // A QLabel has no clicked signal; the dialog's eventFilter makes this one act as a link.
    databaseValue_->installEventFilter(this);
    recordsLabel_ = MakeLabel(*this, "lbRecords", "Records:");
    recordsValue_ = MakeLabel(*this, "lbRecordsValue", "");

    // A default-constructed value supplies the start state of each check box, so changing a
    // default in the struct changes the dialog with it.
    const ClientRollForwardOptions defaults;
    chExcludeInactive_ = MakeCheckBox(*this, "chExcludeInactive", WithPriorYear("Exclude filers who were inactive in %s."),
                                      defaults.ExcludeInactive);
    chExcludeTerminated_ = MakeCheckBox(*this, "chExcludeTerminated",
                                        "Exclude filers who terminated business last year.", defaults.ExcludeTerminated);
    chExcludeFinalReturn_ = MakeCheckBox(*this, "chExcludeFinalReturn",
                                         "Exclude filers who filed a final return last year.", defaults.ExcludeFinalReturn);
    chExcludeTaxReportPrior_ =
        MakeCheckBox(*this, "chExcludeTaxReportPrior", WithPriorYear("Exclude filers with a tax reporting year prior to %s."),
                     defaults.ExcludeTaxReportPrior);
    chExcludeCorrectedReturns_ = MakeCheckBox(*this, "chExcludeCorrectedReturns",
                                              "Exclude filers marked for corrected returns only.",
                                              defaults.ExcludeCorrectedReturns);
    chDoNotCopyNotes_ =
        MakeCheckBox(*this, "chDoNotCopyNotes", "Erase each filer's note register.", defaults.DoNotCopyNotes);
    chMaintainSecurity_ = MakeCheckBox(*this, "chMaintainSecurity",
                                       WithPriorYear("(SECURITY)  Roll forward passwords used in %s."),
                                       defaults.MaintainSecurity);

    selectLabel_ = MakeLabel(*this, "lbSelect", kSelectPrompt);
    cbSpecificClient_ = new RollClientCombo(this);
    cbSpecificClient_->setObjectName(QStringLiteral("cbSpecificClient"));
    cbSpecificClient_->setMinimumContentsLength(kPathChars);
    // The width follows the minimum contents length and not the longest item, so loading long
    // client names does not widen the dialog.
    cbSpecificClient_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The items are upper case while the user may type lower case, so completion has to ignore
    // case. Inline completion fills in the line edit itself and opens no second list.
    cbSpecificClient_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cbSpecificClient_->completer()->setCompletionMode(QCompleter::InlineCompletion);
    selectLabel_->setBuddy(cbSpecificClient_);
    cbSpecificClient_->OnDropDown = [this] {
        // `open` starts as false, so when ComboDropDown is left by an exception the list stays
        // closed.
        bool open = false;
        platform::ui::RunGuarded(services_.Dialogs, [&] { open = ComboDropDown(); });
        return open;
    };
    cbSpecificClient_->OnExit = [this](QWidget* next, Qt::FocusReason reason) {
        platform::ui::RunGuarded(services_.Dialogs, [&] { ComboExit(next, reason); });
    };

    okBtn_ = new QPushButton(shell::MenuImage(kBeginImage), QStringLiteral("&Begin"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    helpBtn_ = new QPushButton(shell::MenuImage(kHelpImage), QStringLiteral("&Help"), this);
    helpBtn_->setObjectName(QStringLiteral("HelpBtn"));
    // Without a help service the button is greyed. HelpClick tests the service again because F1
    // reaches it without the button.
    helpBtn_->setEnabled(static_cast<bool>(services_.ShowHelp));
    // In a QDialog, buttons are auto-default and would take over Enter when focused. With that
    // off, Enter goes to Begin even while Cancel or Help has the focus.
    for (QPushButton* button : {okBtn_, cancelBtn_, helpBtn_}) button->setAutoDefault(false);
    okBtn_->setDefault(true);

    // Qt does not support exceptions that leave a slot or an event handler, so work that can raise
    // is run through RunGuarded. Cancel only rejects and goes without it.
    connect(okBtn_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { BeginClick(); }); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { reject(); });
    connect(helpBtn_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); }); });
}

void TqlRollClientDlg::LayOut() {
    auto* labels = new QGridLayout;
    labels->addWidget(fileNameLabel_, 0, 0);
    labels->addWidget(fileNameValue_, 0, 1);
    labels->addWidget(databaseLabel_, 1, 0);
    labels->addWidget(databaseValue_, 1, 1);
    labels->addWidget(recordsLabel_, 2, 0);
    labels->addWidget(recordsValue_, 2, 1);
    // The value column takes the spare width, so the captions stay next to their values.
    labels->setColumnStretch(1, 1);

    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {chExcludeInactive_, chExcludeTerminated_, chExcludeFinalReturn_, chExcludeTaxReportPrior_,
                           chExcludeCorrectedReturns_, chDoNotCopyNotes_, chMaintainSecurity_})
        checks->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    buttons->addWidget(helpBtn_);

    // Built with the dialog as parent, this becomes its top layout and takes ownership of the
    // layouts added to it.
    auto* frame = new QVBoxLayout(this);
    frame->addLayout(labels);
    // The gaps are half a text line, so they grow with the font.
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(checks);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addWidget(selectLabel_);
    frame->addWidget(cbSpecificClient_);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(buttons);
    // The dialog is held at its size hint: the user cannot resize it, and it adapts when its
    // contents change.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TqlRollClientDlg::SetPriorYear(std::string_view tableName, std::string_view databaseFile, int32_t recordCount) {
    // The full path is kept because the label may show a shortened one; the hint and the message
    // box use this copy.
    databaseFile_ = std::string(databaseFile);
    fileNameValue_->setText(ToQString(tableName));
    const QString path = platform::ui::PathToQString(databaseFile_);
    const int width = kPathChars * databaseValue_->fontMetrics().averageCharWidth();
    // Cutting in the middle keeps both the start of the path and the file name readable.
    databaseValue_->setText(databaseValue_->fontMetrics().elidedText(path, Qt::ElideMiddle, width));
    recordsValue_->setText(QString::number(recordCount));
}

// Replaces the whole list. The items are upper-cased before sorting, so that the order is that of
// the texts shown, and the result is the blank item followed by the clients. An empty span leaves
// the blank item alone.
void TqlRollClientDlg::SetChoices(std::span<const std::string> items) {
    std::vector<std::string> sorted;
    sorted.reserve(items.size());
    for (const std::string& item : items) sorted.push_back(platform::AnsiUpperCase(item));
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareAnsi(a, b, true) < 0;
    });
    cbSpecificClient_->clear();
    // Index 0 must stay the blank item: SelectedClientId reads it as no single client,
    // FindTypedItem skips it when matching Ids, and CheckTypedClient returns to it after a failed
    // match.
    cbSpecificClient_->addItem(QString());
    for (const std::string& item : sorted) cbSpecificClient_->addItem(ToQString(item));
    cbSpecificClient_->setCurrentIndex(0);
}

// The answer comes from the current index and not from the text in the line edit, so typed text
// counts only after CheckTypedClient has matched it to an item.
std::string TqlRollClientDlg::SelectedClientId() const {
    const int index = cbSpecificClient_->currentIndex();
    // Index 0 is the blank item and -1 means no current item; both give an empty Id.
    if (index <= 0) return {};
    return roll_client_dialog::ItemId(FromQString(cbSpecificClient_->itemText(index)));
}

ClientRollForwardOptions TqlRollClientDlg::Options() const {
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new option goes in the same place in both.
    return ClientRollForwardOptions{
        .ExcludeInactive = chExcludeInactive_->isChecked(),
        .ExcludeTerminated = chExcludeTerminated_->isChecked(),
        .ExcludeFinalReturn = chExcludeFinalReturn_->isChecked(),
        .ExcludeTaxReportPrior = chExcludeTaxReportPrior_->isChecked(),
        .ExcludeCorrectedReturns = chExcludeCorrectedReturns_->isChecked(),
        .DoNotCopyNotes = chDoNotCopyNotes_->isChecked(),
        .MaintainSecurity = chMaintainSecurity_->isChecked(),
        .SpecificClientId = SelectedClientId(),
    };
}

// Empty texts replace the not-found message that CheckTypedClient may have left showing.
void TqlRollClientDlg::HideTrayMessage() { services_.MainWindow.ShowTrayMessage("", ""); }

bool TqlRollClientDlg::ComboDropDown() {
    HideTrayMessage();
    bool anyClient = false;
    // The count alone cannot tell whether there are clients, since the blank item is counted too,
    // so the loop looks for an item with text and stops at the first.
    for (int i = 0; i < cbSpecificClient_->count() && !anyClient; ++i)
        anyClient = datamodel::HasText(FromQString(cbSpecificClient_->itemText(i)));
    if (!anyClient) {
        // The focus moves before the error is raised, because this function relies on ErrorAbort
        // not returning: going on would answer true and open a list with nothing in it.
        cancelBtn_->setFocus(Qt::OtherFocusReason);
        datamodel::ErrorAbort(services_.Dialogs, kAllAssigned);
    }
    return true;
}

void TqlRollClientDlg::ComboExit(QWidget* next, Qt::FocusReason reason) {
    HideTrayMessage();
    // Another window took the focus, or the dialog closes: nothing to check.
    if (reason == Qt::ActiveWindowFocusReason || next == nullptr || !isVisible() || !isAncestorOf(next)) return;
    // A click on Begin checks the text itself (and refuses to start); a
    // click on Cancel needs no check.
    if (reason == Qt::MouseFocusReason && (next == okBtn_ || next == cancelBtn_)) return;
    // The result is not needed here: on a failed match CheckTypedClient has already emptied the
    // combo and taken the focus back.
    CheckTypedClient();
}

// Matches the whole item first and the Id alone second, both trimmed and regardless of case; the
// first hit wins and -1 means none. With the item "ACME     : ACME CORP", typing "acme" fails the
// first pass and matches in the second. Blank text matches item 0 in the first pass, so leaving
// the combo empty is valid.
int TqlRollClientDlg::FindTypedItem(const QString& typed) const {
    const std::string text = datamodel::TrimStr(FromQString(typed));
    for (int i = 0; i < cbSpecificClient_->count(); ++i) {
        const std::string item = FromQString(cbSpecificClient_->itemText(i));
        if (platform::AnsiSameText(datamodel::TrimStr(item), text)) return i;
    }
    // Starts at 1 because the blank item has no Id.
    for (int i = 1; i < cbSpecificClient_->count(); ++i) {
        if (platform::AnsiSameText(roll_client_dialog::ItemId(FromQString(cbSpecificClient_->itemText(i))), text))
            return i;
    }
    return -1;
}

// On true, the index and the text name the same item, so SelectedClientId can be relied on. For
// example, "acme" typed while the blank item is current moves the index to that client and
// completes the text.
bool TqlRollClientDlg::CheckTypedClient() {
    const QString typed = cbSpecificClient_->currentText();
    const int index = FindTypedItem(typed);
    if (index >= 0) {
        if (index != cbSpecificClient_->currentIndex() || cbSpecificClient_->itemText(index) != typed)
            cbSpecificClient_->setCurrentIndex(index);
        // setCurrentIndex leaves the text alone when the index stays.
        cbSpecificClient_->setEditText(cbSpecificClient_->itemText(index));
        return true;
    }
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    services_.MainWindow.ShowTrayMessage(std::string(kNotFoundTitlePrefix) + FromQString(typed), kNotFoundText);
    // Going back to the blank item drops an earlier choice, which would otherwise still be current
    // behind the rejected text. The text is cleared separately because the index may already be 0.
    cbSpecificClient_->setCurrentIndex(0);
    cbSpecificClient_->setEditText(QString());
    cbSpecificClient_->setFocus(Qt::OtherFocusReason);
    return false;
}

void TqlRollClientDlg::BeginClick() {
    // Pressing Enter in the combo starts Begin without the focus leaving it, so ComboExit has not
    // run and the text must be checked here. After a failed check the dialog stays open.
    if (!CheckTypedClient()) return;
    accept();
}

void TqlRollClientDlg::HelpClick() {
    if (services_.ShowHelp) services_.ShowHelp(kHelpContext);
}

void TqlRollClientDlg::DatabaseLabelClick() {
    // The message box with OK (buttons 1), the first button the default
    // (0) and the information icon (2).
    datamodel::ShowMessageBox(services_.Dialogs, databaseFile_,
                              std::string(quillory::kPriorTaxYear) + std::string(kLocationSuffix), 1, 0, 2);
}

bool TqlRollClientDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == databaseValue_) {
        switch (event->type()) {
        case QEvent::Enter: {
            // The hint is built on each entry, so it shows the path last given to SetPriorYear.
            shell::SetHint(*databaseValue_, std::string(quillory::kPriorTaxYear) + std::string(kLocationSuffix) +
                                                ":\r\n" + databaseFile_ + "|");
            // font() gives no way to change the label's font in place; a copy is altered and set
            // again. The Leave case undoes only the underline in the same way.
            QFont font = databaseValue_->font();
            font.setUnderline(true);
            databaseValue_->setFont(font);
            break;
        }
        case QEvent::Leave: {
            QFont font = databaseValue_->font();
            font.setUnderline(false);
            databaseValue_->setFont(font);
            break;
        }
        case QEvent::MouseButtonRelease:
            // As with a button, the click counts only if the left button is released within the
            // label, so dragging off it cancels. The other cases go on to the base class and are
            // not consumed.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                databaseValue_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                platform::ui::RunGuarded(services_.Dialogs, [this] { DatabaseLabelClick(); });
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// F1 works as the Help button does and goes no further. Other keys must reach QDialog, which
// handles Escape and passes Enter to the default button.
void TqlRollClientDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace clients
